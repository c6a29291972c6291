#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "Services/Singleton/GlobalModel.h"

namespace mulan::credit {

// The page addresses of the deposit reduction on the service's web site.
std::string rulesPageAddress();
std::string jobPageAddress(const std::string& userId);

// Takes the server's reading of a credit authorisation into the global state: the user's reduction way and amount
// and its description (each kept when the answer has none) and the authorisation record. True when the deposit
// was reduced.
bool applyAuthorization(GlobalModel& global, const nlohmann::json& data);

// The footer under the two rows: the server's text, or the built-in one when it has none.
std::string footerText(const UserModel& user);

// What the result screen shows for a score.
struct ResultTexts {
    std::string tip;
    std::string aboutTitle;
    std::string aboutText;
    bool showsPositionButton = false;
};
ResultTexts resultTexts(int grade, const std::string& discountDeposit);

// The integer value of a score text, as the result screen reads it (0 for none or no number).
int gradeOf(const std::string& zmScore);

}  // namespace mulan::credit
