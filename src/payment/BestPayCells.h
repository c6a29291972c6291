#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace mulan {

// A signed account drawn as a bank card: blue, the bank's icon, name, account type and masked number in white, the
// card picture at the right and a check mark while the card is chosen.
class CommonBankCardCell : public ui::TableViewCell {
public:
    explicit CommonBankCardCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CommonBankCardCell"; }

    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> bankName;
    std::shared_ptr<ui::Label> cardType;
    std::shared_ptr<ui::Label> cardNum;
    std::shared_ptr<ui::ImageView> selectImageView;

    // The k-th label (bank name, type, number) takes the k-th text when the list has one; the number shows as
    // "**** **** **** " and the text's last four characters.
    void updateContentViewsWithStrArray(const std::vector<std::string>& texts);
};

// A white row of a tip at the left and a text field sized to what is left, with an arrow at the right; the field
// is hidden while it has neither placeholder nor text.
class CommonEditCell : public ui::TableViewCell {
public:
    explicit CommonEditCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CommonEditCell"; }

    std::shared_ptr<ui::Label> tip;
    std::shared_ptr<ui::TextField> detailText;
    std::shared_ptr<ui::ImageView> arrowImg;

    void updateContentViewsWithTipStr(const std::string& tipText, const std::string& placeHolder,
                                      const std::string& textStr);
};

// A row of the signing form: the title at the left, the value field right-aligned beside it.
class DrawCashTableViewCell : public ui::TableViewCell {
public:
    explicit DrawCashTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "DrawCashTableViewCell"; }

    std::shared_ptr<ui::Label> cashTitleLabel;
    std::shared_ptr<ui::TextField> cashValueField;
};

}  // namespace mulan
