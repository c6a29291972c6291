#pragma once

#include <memory>
#include <string>

#include "Services/Models/PaymentModels.h"
#include "payment/WithdrawRules.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// A withdrawal account: the bank's icon, its name and the masked number.
class JXDrawCashCardCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "drawCashCard";
    explicit JXDrawCashCardCell(const std::string& reuseIdentifier);
    std::string className() const override { return "JXDrawCashCardCell"; }

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> bankNameLabel;
    std::shared_ptr<ui::Label> bankNumLabel;

    void configWithModel(const PresentHistoryAccountModel& account);
};

// A row that adds an account: its icon and title, with a line along the bottom.
class JXDrawCashCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "drawCash";
    explicit JXDrawCashCell(const std::string& reuseIdentifier);
    std::string className() const override { return "JXDrawCashCell"; }

    std::shared_ptr<ui::ImageView> cardIconImageView;
    std::shared_ptr<ui::Label> titleLabel;

    void configWithRow(const withdrawrules::AddRow& row);
};

// A row with one title; nothing shows it.
class DrawHeadTableViewCell : public ui::TableViewCell {
public:
    explicit DrawHeadTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "DrawHeadTableViewCell"; }

    std::shared_ptr<ui::Label> titleLabel;
};

}  // namespace mulan
