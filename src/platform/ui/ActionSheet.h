#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class ActionSheet;
class Window;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    // A button was pressed; the sheet then goes (will-dismiss, did-dismiss).
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long buttonIndex) = 0;
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, long) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, long) {}
};

// The platform's action sheet: a title over a column of buttons rising from the bottom of the screen, in a window
// of its own at the alert level. Button indices: the destructive button (when given) is 0, the other buttons follow
// in order, the cancel button (when given) comes last, set apart. The platform keeps a shown sheet alive.
class ActionSheet : public View {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                const std::vector<std::string>& otherButtonTitles);
    ~ActionSheet() override;
    std::string className() const override { return "ActionSheet"; }

    const std::string& title() const { return titleLabel_->text(); }
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelIndex_; }
    long destructiveButtonIndex() const { return destructiveIndex_; }
    std::shared_ptr<Button> buttonAtIndex(long index) const;

    // Shows the sheet; `view` only names the screen it belongs to (the sheet covers the whole screen).
    void showInView(View& view);
    bool isVisible() const { return visible_; }
    void pressButtonAtIndex(long index);
    void dismissWithClickedButtonIndex(long index, bool animated);

    void layoutSubviews() override;

private:
    long addButton(std::string title, bool cancel);

    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::weak_ptr<Window> window_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
    bool visible_ = false;
};

// The action sheets on screen, bottom first.
std::vector<std::shared_ptr<ActionSheet>> visibleActionSheets();

}  // namespace mulan::ui
