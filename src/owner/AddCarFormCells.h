#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace mulan {

// A form row of the owner's forms: a rounded white box with the title on the left and the value on the right, and
// either the disclosure mark (type 2) or a switch. The owner fills it and attaches the actions.
class AddCarTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 55;
    explicit AddCarTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "AddCarTableViewCell"; }

    std::shared_ptr<ui::View> boxView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::Button> tipsButton;  // hidden unless the owner shows it
    std::shared_ptr<ui::Switch> rentSwitch;  // hidden unless the row type asks for it
    std::shared_ptr<ui::ImageView> indicatorView;
    int type = 0;

    // 2 adds the disclosure mark; any other type shows the switch.
    void setType(int rowType);
    // The help button's alert about the car's owner.
    void tipsAlerts();
    void layoutSubviews() override;
};

// The plate row: the prefix button (province character and letter) and the field of the other five characters.
// The field keeps its five-character limit; the form that owns the row is the field's delegate. Over the keyboard
// the field has a tool bar whose "完成" ends the editing.
class ChoosePlateNumberCell : public ui::TableViewCell {
public:
    static constexpr int kPlateLength = 5;
    static constexpr double kToolbarHeight = 35;
    explicit ChoosePlateNumberCell(const std::string& reuseIdentifier);
    std::string className() const override { return "ChoosePlateNumberCell"; }

    std::shared_ptr<ui::View> boxView;
    std::shared_ptr<ui::Button> selectBtn;
    std::shared_ptr<ui::TextField> textField;

    // Ends the editing of the field, as the tool bar's done item does.
    void textFieldDone();

private:
    std::shared_ptr<ui::Toolbar> createToolbar();
};

}  // namespace mulan
