#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/JXPopupCard.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

class JXActiveMenu;

// Every operation is optional: the defaults say what an unanswered one gives.
class JXActiveMenuDelegate {
public:
    virtual ~JXActiveMenuDelegate() = default;
    // The header image's height; 100 when not answered.
    virtual std::optional<double> heightForHeaderImageViewInActiveMenu(JXActiveMenu&) { return std::nullopt; }
    // The buttons' title colours; the menu's blue when not answered.
    virtual std::optional<ui::Color> colorForCancelButtonTitleInActiveMenu(JXActiveMenu&) { return std::nullopt; }
    virtual std::optional<ui::Color> colorForDestructiveButtonTitleInActiveMenu(JXActiveMenu&) { return std::nullopt; }
    virtual void activeMenuDidClickCancelButton(JXActiveMenu&) {}
    virtual void activeMenuDidClickDestructiveButton(JXActiveMenu&) {}
    // A view shown between the title and the message; none when not answered.
    virtual std::shared_ptr<ui::View> headerMessageViewForActiveMenu(JXActiveMenu&) { return nullptr; }
};

// The service's own alert: a white card with an optional header image, a title, an optional view of the delegate,
// a message of any length and one or two buttons, on its own dimmed cover window.
class JXActiveMenu : public JXPopupCard {
public:
    static constexpr double kDefaultHeaderHeight = 100;

    // Keeps the values and lays the card out at once. Either button title may be absent, but one is given.
    JXActiveMenu(std::optional<std::string> headerImageName, std::optional<std::string> title,
                 std::optional<std::string> message, std::weak_ptr<JXActiveMenuDelegate> delegate,
                 std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle);
    std::string className() const override { return "JXActiveMenu"; }

    std::shared_ptr<ui::Label> titleLabel;           // absent without a title
    std::shared_ptr<ui::ImageView> headerImageView;  // absent without a header image
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::View> headerMessageView;
    std::shared_ptr<ui::View> topLine;
    std::optional<std::string> headerImageName;
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::weak_ptr<JXActiveMenuDelegate> delegate;

    void setupChildView();
    double getMessageLabelHeight() const;
    double getHeaderMessageViewY() const;
    double heightForHeaderImageView();
    ui::Color colorForCancelButtonTitle();
    ui::Color colorForDestructiveButtonTitle();

protected:
    ui::Color buttonTitleColor(bool cancel) override;
    std::optional<ui::Color> buttonBackgroundColor(bool) override { return std::nullopt; }
    void tellDelegate(bool cancel) override;
    bool isSameKind(const ui::View& view) const override { return dynamic_cast<const JXActiveMenu*>(&view) != nullptr; }
};

}  // namespace mulan
