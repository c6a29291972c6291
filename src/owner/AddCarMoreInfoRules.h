#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"

// The rules of the add-car wizard's second step: what each of its seven rows shows, and the checks of the
// submission in their order.
namespace mulan::morecarinfo {

inline constexpr int kRowCount = 7;

struct RowDescription {
    std::string content;  // the row's title
    std::string tip;      // shown while the piece is missing, and in red after a failed check
};
const std::vector<RowDescription>& rows();

// The owner relations by code ("不限", "本人", "非本人") and the choices the picker offers.
const std::vector<std::string>& ownerNames();
const std::vector<std::string>& ownerChoices();
// The fuel grades by code, from "不限" to "插电", and the picker's six choices (codes 1 to 6).
const std::vector<std::string>& fuelNames();
const std::vector<std::string>& fuelChoices();

// What a row's detail label shows: its text, and whether it is a review remark (#F08400) rather than the usual
// #999999.
struct RowDetail {
    std::string text;
    bool remark = false;
};
RowDetail rowDetail(int row, const CarDetailModel& car);

// The first check the car fails, with its message and the row to mark; none when the car may be submitted.
struct Failure {
    std::string message;
    int row = 0;
};
std::optional<Failure> firstFailure(const CarDetailModel& car);

// The declaration page for a car that is not the owner's own, on the web site `webSite` ("https://host").
std::string declarationAddress(const std::string& webSite, const std::optional<std::string>& plateNum);

}  // namespace mulan::morecarinfo
