#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/JXCoverWindow.h"
#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mulan {

// What the cover popups (JXActiveMenu, JXActiveView) share: a white rounded card as wide as 0.8 of the key window
// plus 10 points, a 44-point strip at its bottom with one or two buttons, and its own cover window while shown.
//
// A shown card and its cover window hold each other, so the caller may drop its reference right after show().
// A button tells the card's delegate, then closes the card: the card leaves the window and the window hides; the
// two go when the last other reference to the card goes.
class JXPopupCard : public ui::View {
public:
    static constexpr double kStripHeight = 44;

    std::optional<std::string> cancelButtonTitle;
    std::optional<std::string> destructiveButtonTitle;
    std::shared_ptr<JXCoverWindow> coverWindow;
    std::shared_ptr<ui::View> bottomView;

    // The buttons, made on first use with their title, colours, the system font of 18 and their tap action.
    const std::shared_ptr<ui::Button>& cancelButton();
    const std::shared_ptr<ui::Button>& destructiveButton();

    // Shows the card in the middle of a new cover window (key, visible, dimmed), as high as its button strip's
    // bottom, at once and without animation.
    void show();
    // Closes: takes every popup of this card's class off the cover window and hides the window, at once.
    void removeWindow();

    // The strip's content: one button across it, or the cancel button on the left half and the other button on
    // the right half with a one-point separator between them.
    void getCancelButtonItem();
    void getDestructiveButtonItem();
    void getCancelAndDestructiveButtonItem();

    // The buttons' taps: tell the delegate, when it answers, then close.
    void clickCancelBtn();
    void clickDestructiveBtn();

    static ui::Color separatorColor() { return style::separator(); }

protected:
    JXPopupCard(std::optional<std::string> cancelTitle, std::optional<std::string> destructiveTitle);

    // Fills the strip for the titles that are given.
    void fillButtonStrip();

    virtual ui::Color buttonTitleColor(bool cancel) = 0;
    virtual std::optional<ui::Color> buttonBackgroundColor(bool cancel) = 0;
    virtual void tellDelegate(bool cancel) = 0;
    virtual bool isSameKind(const ui::View& view) const = 0;

private:
    std::shared_ptr<ui::Button> makeButton(bool cancel);

    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> destructiveButton_;
};

}  // namespace mulan
