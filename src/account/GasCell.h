#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/FuelButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The row of one car in the fuel-grade popup: a strip with the car's name and plate, and the six grades in two rows
// of three.
class GasCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellIidentifer";
    static constexpr double kRowHeight = 122;
    static constexpr int kFirstTag = 100;  // the grade buttons carry the tags 100 to 105; the code is tag − 99

    explicit GasCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "GasCell"; }

    // The grade texts by code − 1.
    static const std::array<const char*, 6>& gradeTitles();

    std::shared_ptr<ui::View> stripView;
    std::shared_ptr<ui::Label> carNameLabel;
    std::shared_ptr<ui::Label> plateLabel;
    std::array<std::shared_ptr<FuelButton>, 6> gradeButtons;

    // Shows the car's "carName" and "plateNum".
    void configueContentWith(const nlohmann::json& car);
    // Marks the chosen grade (1 to 6), or none.
    void showChoice(std::optional<int> code);
    // Told the tapped grade button, after the row has toggled its mark.
    void setBtnClick(std::function<void(ui::Button&)> block) { btnClick_ = std::move(block); }

private:
    void gradeTapped(FuelButton& button);
    std::function<void(ui::Button&)> btnClick_;
};

}  // namespace mulan
