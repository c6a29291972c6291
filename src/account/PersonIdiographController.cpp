/*
 * Builds and runs the signature editor. viewDidLoad creates the tip line, the framed text view
 * with its counter, and the bottom finish button, and viewDidAppear brings up the keyboard. After
 * each edit, the text is cut by personcenter::cutSignature on a later run-loop turn and the
 * counter is redrawn. The return key and the finish button both go through handBack, which gives
 * the text to finishChange when it is set and pops the screen.
 */
#include "account/PersonIdiographController.h"

#include "account/BottomButton.h"
#include "account/PersonCenterRules.h"
#include "controls/Style.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

// Ends editing only in the signature view, which is the screen's only editable view.
void PersonIdiographController::touchesBegan(const ui::Touch&) { idiographTextView->resignFirstResponder(); }

// The tip, the text view and the button are built in this order. viewDidAppear, touchesBegan and
// changeText all dereference the text view and the counter, so both must exist by the time the
// screen appears.
void PersonIdiographController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(title());
    createTipsLabel();
    createTextView();
    createFinishButton();
}

void PersonIdiographController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    idiographTextView->becomeFirstResponder();
}

void PersonIdiographController::createTipsLabel() {
    // The tip is 45 points tall, starts at y 64 and has 10-point side margins.
    auto tips = std::make_shared<ui::Label>(ui::Rect{10, 64, view()->bounds().width() - 20, 45});
    tips->setText(tipText);
    tips->setFont(style::captionFont());
    tips->setTextColor(style::hint());
    tips->setNumberOfLines(0);  // a longer tip (the message to an owner) takes a second line of its 45 points
    view()->addSubview(tips);
}

void PersonIdiographController::createTextView() {
    const double boxWidth = view()->bounds().width() - 20;
    // The frame starts at y 109, which is 64 + 45, so it sits directly under the tip.
    auto box = std::make_shared<ui::ImageView>(ui::Rect{10, 109, boxWidth, 120});
    box->setImage(ui::imageNamed("person_textView_bg"));
    // Interaction is enabled here because the text view and the counter are added inside this
    // image view, not to the screen's view.
    box->setUserInteractionEnabled(true);
    view()->addSubview(box);

    // This frame is relative to the box: a 10-point inset with 80 points of height, which leaves
    // the strip from 90 to 120 for the counter.
    idiographTextView = std::make_shared<ui::TextView>(ui::Rect{10, 10, boxWidth - 20, 80});
    idiographTextView->setFont(style::bodyFont());
    idiographTextView->setTextColor(style::ink());
    idiographTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    // The delegate is a weak pointer to this controller. It is obtained through shared_from_this,
    // so the controller must already be owned by a shared_ptr when the view loads.
    idiographTextView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(
        std::static_pointer_cast<PersonIdiographController>(shared_from_this())));
    // With no starting signature the editor opens empty, and the counter below is computed from
    // the same empty text.
    idiographTextView->setText(idiographString.value_or(""));
    box->addSubview(idiographTextView);

    // A longer signature from the server is shown whole, with its whole length, until the first edit cuts it.
    textCountLabel = std::make_shared<ui::Label>(ui::Rect{boxWidth - 70, 90, 60, 30});
    textCountLabel->setTextAlignment(ui::TextAlignment::Right);
    textCountLabel->setFont(style::tinyFont());
    textCountLabel->setTextColor(style::hint());
    textCountLabel->setText(personcenter::signatureCounter(idiographString.value_or("")));
    box->addSubview(textCountLabel);
}

void PersonIdiographController::createFinishButton() {
    finishButton = addBottomButton(*view(), "完成", "person_finish_bg", "person_finish_bg_click",
                                   ui::ControlState::Highlighted);
    finishButton->addTarget(this, "finishChangeIdiograph", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &PersonIdiographController::finishChangeIdiograph));
}

void PersonIdiographController::handBack() {
    // The text is handed over even when it was never edited. Nothing is handed over when no
    // receiver was set.
    if (finishChange) finishChange(idiographTextView->text());
    // The screen closes only when it sits in a navigation stack.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PersonIdiographController::finishChangeIdiograph() { handBack(); }

// Only the follow-up is posted, bound weakly to this screen. The cutting and counting happen in
// changeText.
void PersonIdiographController::textViewDidChange(ui::TextView&) {
    // After the change has been applied.
    platform::RunLoop::main().post(bindWeak(*this, &PersonIdiographController::changeText));
}

void PersonIdiographController::changeText() {
    // For text within the limit, cutSignature gives back the same text.
    const std::string cut = personcenter::cutSignature(idiographTextView->text());
    // The text is replaced only when cutting removed something, so an edit that stays within the
    // limit leaves the view's text alone.
    if (cut != idiographTextView->text()) idiographTextView->setText(cut);
    textCountLabel->setText(personcenter::signatureCounter(cut));
}

// Every replacement other than a lone newline is allowed. A lone newline is refused, and it closes
// the keyboard and finishes the edit the same way the finish button does.
bool PersonIdiographController::textView(ui::TextView& view, ui::Range, const std::string& replacement) {
    if (replacement != "\n") return true;
    view.resignFirstResponder();
    handBack();
    return false;
}

}  // namespace mulan
