#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class AlertView;
class Window;

// Told when a button of an alert is pressed (before the alert goes) and when the alert has gone.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was pressed.
    virtual void alertView(AlertView& alert, long buttonIndex) = 0;
    virtual void didDismissWithButtonIndex(AlertView&, long) {}
};

// The platform's alert: a title, a message and buttons, shown in a window of its own at the alert level over
// everything else (that window becomes the key window while the alert is up). Button indices: the cancel button,
// when a cancel title is given, is 0; the other buttons follow in the order their titles were given (with no
// cancel title the first other button is 0). Pressing a button tells the delegate the index, then the alert
// goes. The platform keeps a shown alert alive; the caller may drop it after show().
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);
    ~AlertView() override;
    std::string className() const override { return "AlertView"; }

    const std::string& title() const { return titleLabel_->text(); }
    void setTitle(std::string title);
    const std::string& message() const { return messageLabel_->text(); }
    void setMessage(std::string message);

    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelIndex_; }
    long firstOtherButtonIndex() const;
    // The button with that index, for hit-testing and the outline.
    std::shared_ptr<Button> buttonAtIndex(long index) const;

    void show();
    bool isVisible() const { return visible_; }
    // What a tap on a button does: tells the delegate, then dismisses.
    void pressButtonAtIndex(long index);
    // Takes the alert away without telling the delegate about a press.
    void dismissWithClickedButtonIndex(long index, bool animated);

    void layoutSubviews() override;

private:
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::weak_ptr<Window> window_;  // the application keeps it while the alert is up
    long cancelIndex_ = -1;
    bool visible_ = false;
};

// The alerts on screen, bottom first.
std::vector<std::shared_ptr<AlertView>> visibleAlerts();

}  // namespace mulan::ui
