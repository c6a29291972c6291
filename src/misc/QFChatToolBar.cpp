/*
 * Builds the feedback chat's input bar and the text view inside it. QFTextView creates its
 * placeholder label on first need and hides it while there is text. It recomputes its content size
 * from the measured text after every text or frame change, and posts the content-size notification
 * only when that size really differs. QFChatToolBar lays out the text view with the send, photo,
 * record and optional voice-toggle buttons. It listens for the text-did-change notification from
 * its own text view to choose between the send and photo buttons, and it switches between text and
 * voice input.
 */
#include "misc/QFChatToolBar.h"

#include <algorithm>
#include <any>

#include "Utils/TextRules.h"
#include "controls/Style.h"
#include "misc/FeedbackRules.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/NotificationCenter.h"
#include "platform/image/NamedImages.h"
#include "platform/ui/TextMetrics.h"
#include "platform/outside/Microphone.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

// The text view's font size; the placeholder label copies the font when it is created, so it
// matches this size.
constexpr double kTextFontSize = 17;
// The text's inner margins: the content insets (-4 top and bottom) over the platform's 8-point text inset.
constexpr double kTextVerticalPadding = 8;
// Subtracted from the frame width to get the width the text is wrapped and measured in.
constexpr double kTextHorizontalPadding = 10;

}  // namespace

// --- QFTextView ---

QFTextView::QFTextView(const ui::Rect& frame) : ui::TextView(frame) {
    setFont(ui::Font::system(kTextFontSize));
    setContentInset({-4, 1, -4, -1});
    // With the empty text this sets the starting content height to one line height plus twice the
    // vertical padding.
    updateContentSize();
}

// The label takes the font and placeholder colour current at creation; of the setters shown, only
// setPlaceholderColor updates it afterwards.
const std::shared_ptr<ui::Label>& QFTextView::placeholderLabel() {
    if (!placeholderLabel_) {
        // One line of the text's font from (8, 4), where the first typed line stands: 28 points high it would centre
        // its words 4 points lower, on the bottom border of the 28-point bar field.
        placeholderLabel_ = std::make_shared<ui::Label>(ui::Rect{8, 4, 250, ui::text::lineHeight(font())});
        placeholderLabel_->setNumberOfLines(1);
        placeholderLabel_->setBackgroundColor(ui::Color::clear());
        placeholderLabel_->setTextColor(placeholderColor_);
        placeholderLabel_->setFont(font());
        // Touches pass through the label to the text view beneath it.
        placeholderLabel_->setUserInteractionEnabled(false);
        addSubview(placeholderLabel_);
    }
    return placeholderLabel_;
}

void QFTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    // The label is created only for a non-empty placeholder; once it exists, an empty placeholder
    // also clears its text.
    if (!placeholder_.empty() || placeholderLabel_) placeholderLabel()->setText(placeholder_);
    updatePlaceholder();
}

void QFTextView::setPlaceholderColor(const ui::Color& color) {
    placeholderColor_ = color;
    if (placeholderLabel_) placeholderLabel_->setTextColor(color);
}

void QFTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    // textDidChange runs before the post, so a content-size notification caused by this text goes
    // out before the text-did-change one.
    textDidChange();
    // A text set in code is news like a typed one.
    platform::NotificationCenter::defaultCenter().post(ui::kTextViewTextDidChangeNotification,
                                                       std::any(static_cast<ui::TextView*>(this)));
}

void QFTextView::setFrame(const ui::Rect& frame) {
    ui::TextView::setFrame(frame);
    // The measuring width follows the frame width, so a new frame can change the wrapped height
    // and with it the content size.
    updateContentSize();
}

void QFTextView::textDidChange() {
    updatePlaceholder();
    updateContentSize();
}

void QFTextView::updatePlaceholder() {
    // With no placeholder or no label nothing changes, so a label emptied by setPlaceholder keeps
    // its last hidden state.
    if (placeholder_.empty() || !placeholderLabel_) return;
    placeholderLabel_->setHidden(!text().empty());
}

void QFTextView::updateContentSize() {
    // Clamped at 0 so that a frame narrower than the padding still gives a valid measuring width.
    const double width = std::max(0.0, frame().width() - kTextHorizontalPadding);
    const ui::Font textFont = font();
    // Empty text counts as one line; otherwise the measured height counts, but never less than one
    // line. The tall measuring box means only the width causes wrapping.
    const double lines = text().empty() ? ui::text::lineHeight(textFont)
                                        : std::max(ui::text::lineHeight(textFont),
                                                   ui::text::measure(text(), textFont, {width, 100000}).height);
    // E.g. a line height of 20 and a text measuring 40 give max(20, 40) + 2 × 8 = 56.
    const ui::Size size{frame().width(), lines + 2 * kTextVerticalPadding};
    // An unchanged size posts nothing, so observers of the content-size news see only real
    // changes.
    if (size == contentSize()) return;
    setContentSize(size);
    platform::NotificationCenter::defaultCenter().post(kDidChangeContentSizeNotification,
                                                       std::any(static_cast<ui::TextView*>(this)));
}

void QFTextView::scrollToBottom(bool animated) {
    // The computed offset is negative when the content is shorter than the frame; it is passed on
    // as it is.
    setContentOffset({contentOffset().x, contentSize().height - frame().height()}, animated);
}

// --- QFChatToolBar ---

QFChatToolBar::QFChatToolBar(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(style::toolbarPaper());
    setBorderWidth(0.5);
    setBorderColor(style::chatLine());

    recordButton = std::make_shared<ui::Button>();
    recordButton->setTitle(feedbackRules::localized("Hold to speak"));
    recordButton->setTitleColor(style::bodyText());
    recordButton->setBorderWidth(0.5);
    recordButton->setBorderColor(ui::Color::lightGray());
    recordButton->setCornerRadius(5);
    // Hidden until the voice toggle switches to voice input.
    recordButton->setHidden(true);
    addSubview(recordButton);

    rightButton = std::make_shared<ui::Button>(ui::Rect{}, ui::ButtonType::System);
    rightButton->setTitle(feedbackRules::localized("Send"));
    rightButton->setTitleColor(style::systemBlue());
    rightButton->setTitleColor(style::disabledTitle(), ui::ControlState::Disabled);
    // Stays disabled until textDidUpdate finds the text sendable.
    rightButton->setEnabled(false);
    addSubview(rightButton);

    plusButton = std::make_shared<ui::Button>();
    plusButton->setImage(platform::imageNamed("tolvar_add_photo@2x.png"));
    plusButton->setHidden(true);
    addSubview(plusButton);

    inputTextView = std::make_shared<QFTextView>();
    inputTextView->setBorderWidth(0.5);
    inputTextView->setBorderColor(ui::Color::lightGray());
    inputTextView->setCornerRadius(5);
    inputTextView->setPlaceholder(feedbackRules::localized("Feedback"));
    addSubview(inputTextView);  // the last one added: drawn above the others

    // The bar's own text view only; the observation ends with the bar.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::kTextViewTextDidChangeNotification, [this](const platform::Notification& news) {
            // any_cast on a pointer yields null when the notification's object is not a TextView
            // pointer, so such posts are ignored.
            const auto* sender = std::any_cast<ui::TextView*>(&news.object);
            if (sender && *sender == static_cast<ui::TextView*>(inputTextView.get())) textDidUpdate();
        });
    setNeedsLayout();
}

QFChatToolBar::~QFChatToolBar() {
    // The observer is removed only while the platform services are still installed.
    if (platform::Services::isInstalled()) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QFChatToolBar::setIsAudioEnabled(bool enabled) {
    isAudioEnabled_ = enabled;
    // The toggle button is made on the first enabling only; disabling afterwards just hides it,
    // and layout still reserves its room from isAudioEnabled_.
    if (enabled && !leftButton) {
        leftButton = std::make_shared<ui::Button>();
        leftButton->setTitleColor(style::systemBlue());
        leftButton->setImage(platform::imageNamed("ToolViewInputVoice"));
        leftButton->addTarget(this, "toggleInputTypeButtonPressed:", ui::ControlEvent::TouchUpInside,
                              [this](ui::Control&) { toggleInputTypeButtonPressed(); });  // the bar's own button
        addSubview(leftButton);
    }
    if (leftButton) leftButton->setHidden(!enabled);
    setNeedsLayout();
}

std::string QFChatToolBar::textContent() const { return textRules::getStringByTrimming(inputTextView->text()); }

void QFChatToolBar::cleanInputText() { inputTextView->setText(""); }

void QFChatToolBar::setIsEditMode(bool editMode) {
    if (editMode) return;  // the screen only ever leaves edit mode
    isAudioInput_ = false;
    if (leftButton) {
        leftButton->setImage(platform::imageNamed("ToolViewInputVoice"));
        leftButton->setTitle(std::nullopt);
    }
    inputTextView->setPlaceholder(feedbackRules::localized("Feedback"));
    rightButton->setTitle(feedbackRules::localized("Send"));
    recordButton->setHidden(true);
    inputTextView->setHidden(false);
    showTextInputButtons();
    const ui::Rect now = frame();
    setFrame({now.x(), now.y(), now.width(), kHeight});
    setNeedsLayout();
}

// This is the only place that sets textValid_; textDidUpdate and showTextInputButtons read it.
void QFChatToolBar::checkRightButton() { textValid_ = feedbackRules::isSendableText(inputTextView->text()); }

// Sendable text shows the enabled send button. Otherwise, in voice input neither button shows, and
// in text input the photo button takes the send button's place.
void QFChatToolBar::textDidUpdate() {
    checkRightButton();
    if (textValid_) {
        rightButton->setHidden(false);
        rightButton->setEnabled(true);
        rightButton->setTitle(feedbackRules::localized("Send"));
        rightButton->setTitleColor(style::systemBlue());
        plusButton->setHidden(true);
    } else if (isAudioInput_) {
        plusButton->setHidden(true);
        rightButton->setHidden(true);
    } else {
        plusButton->setHidden(false);
        rightButton->setHidden(true);
    }
}

void QFChatToolBar::showTextInputButtons() {
    // The send and photo buttons are mutually exclusive on textValid_, which keeps the value from
    // the last text change.
    rightButton->setHidden(!textValid_);
    if (textValid_) rightButton->setEnabled(true);
    plusButton->setHidden(textValid_);
}

void QFChatToolBar::toggleInputTypeButtonPressed() {
    // Without voice enabled the left button may not exist, so the toggle does nothing.
    if (!isAudioEnabled_) return;
    isAudioInput_ = !isAudioInput_;
    if (isAudioInput_) {
        // Clearing the text posts a text change, so textValid_ is recomputed before the buttons
        // are hidden.
        cleanInputText();
        leftButton->setImage(platform::imageNamed("ToolViewInputText"));
        recordButton->setHidden(false);
        inputTextView->setHidden(true);
        inputTextView->resignFirstResponder();
        rightButton->setHidden(true);
        plusButton->setHidden(true);
        // The permission answer is not used here; only the fact that it was asked is stored.
        platform::Microphone::shared().requestRecordPermission([](bool) {
            platform::Defaults::standard().setBool("audioAuthAlreadyRequested", true);
        });
    } else {
        leftButton->setImage(platform::imageNamed("ToolViewInputVoice"));
        recordButton->setHidden(true);
        inputTextView->setHidden(false);
        inputTextView->becomeFirstResponder();
        showTextInputButtons();
    }
    setNeedsLayout();
}

void QFChatToolBar::layoutSubviews() {
    // Every frame derives from the bounds, so when the bar grows with its text, the
    // bottom-anchored buttons follow its bottom edge.
    const double w = bounds().width();
    const double h = bounds().height();
    const bool voice = isAudioEnabled_;
    if (leftButton) leftButton->setFrame({5, h - 35, 30, 30});
    // Voice on leaves room for the toggle at the left. E.g. w = 320 and h = 44 give a text view at
    // (43, 8), 208 × 28, against (5, 8), 246 × 28 without voice.
    const ui::Rect text = voice ? ui::Rect{43, 8, w - 112, h - 16} : ui::Rect{5, 8, w - 74, h - 16};
    inputTextView->setFrame(text);
    // The record button takes the text view's place and is 50 points wider, reaching into the
    // hidden send button's area.
    recordButton->setFrame({text.x(), text.y(), text.width() + 50, text.height()});
    rightButton->setFrame({w - 71, h - 42, 60, 40});
    plusButton->setFrame({w - 55, h - 35, 25, 25});
}

}  // namespace mulan
