#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace mulan {

// The feedback bar's text view: a placeholder shown while it is empty, the text-did-change notification also for a
// text set in code, and news of every change of its content size (the bar grows with it).
class QFTextView : public ui::TextView {
public:
    static constexpr const char* kDidChangeContentSizeNotification =
        "com.tolvar.TextViewController.TextView.DidChangeContentSize";

    explicit QFTextView(const ui::Rect& frame = {});
    std::string className() const override { return "QFTextView"; }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const ui::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const ui::Color& color);
    // Made on first use.
    const std::shared_ptr<ui::Label>& placeholderLabel();

    void setText(std::string text) override;
    void setFrame(const ui::Rect& frame) override;

    // Puts the end of the text in view: the vertical offset becomes the content height less the view's height.
    void scrollToBottom(bool animated);

protected:
    void textDidChange() override;

private:
    void updatePlaceholder();
    void updateContentSize();

    std::string placeholder_;
    ui::Color placeholderColor_ = ui::Color::lightGray();
    std::shared_ptr<ui::Label> placeholderLabel_;
};

// The feedback chat's input bar: the text view with the photo and send buttons, and with voice messages on, the
// toggle to a hold-to-speak button. The screen attaches its own actions to the buttons and reads the text and flags.
class QFChatToolBar : public ui::View {
public:
    static constexpr double kHeight = 44;

    explicit QFChatToolBar(const ui::Rect& frame);
    ~QFChatToolBar() override;
    std::string className() const override { return "QFChatToolBar"; }

    void setIsAudioEnabled(bool enabled);
    bool isAudioEnabled() const { return isAudioEnabled_; }
    bool isAudioInput() const { return isAudioInput_; }
    bool textValid() const { return textValid_; }

    // The text with white space trimmed at both ends (line breaks stay).
    std::string textContent() const;
    void cleanInputText();
    // False puts the bar back to text input, one line high, its top edge kept.
    void setIsEditMode(bool editMode);
    void checkRightButton();
    void textDidUpdate();
    void toggleInputTypeButtonPressed();

    void layoutSubviews() override;

    std::shared_ptr<QFTextView> inputTextView;
    std::shared_ptr<ui::Button> leftButton;  // only with voice messages on
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::Button> plusButton;
    std::shared_ptr<ui::Button> recordButton;

private:
    void showTextInputButtons();

    bool isAudioEnabled_ = false;
    bool isAudioInput_ = false;
    bool textValid_ = false;
};

}  // namespace mulan
