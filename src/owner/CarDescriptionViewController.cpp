/*
 * Edits the description renters read for a car, in a text view with a length counter, and saves it
 * through the server. viewDidLoad builds the tip, the editor box and the finish button in that
 * order, and viewDidAppear then focuses the editor. Each edit is trimmed by cardescription::cut on
 * a later run-loop turn, and the counter follows the trimmed text. Both "完成" and the return key
 * call finishChangeDesc. Only on success does it update the shared record, post RefreshCarInfo and
 * pop the screen.
 */
#include "owner/CarDescriptionViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "controls/Style.h"
#include "owner/CarSettingRules.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

// A touch on the background hides the keyboard.
void CarDescriptionViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void CarDescriptionViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆描述");
    createTipsLabel();
    createTextView();
    createFinishButton();
}

void CarDescriptionViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // Focusing once the screen is shown brings the keyboard up as the screen opens.
    descTextView->becomeFirstResponder();
}

void CarDescriptionViewController::createTipsLabel() {
    auto tips = std::make_shared<ui::Label>(ui::Rect(10, 64, view()->bounds().width() - 20, 45));
    tips->setText("描述一下爱车的特点吧~有需要叮嘱租客的话都可以写在这里哦！");
    tips->setFont(style::captionFont());
    tips->setTextColor(style::hint());
    tips->setNumberOfLines(0);  // two lines of its 45 points where the screen is too narrow for one
    view()->addSubview(tips);
}

void CarDescriptionViewController::createTextView() {
    const double boxWidth = view()->bounds().width() - 20;
    auto box = std::make_shared<ui::ImageView>(ui::Rect(10, 109, boxWidth, 200));
    box->setImage(ui::imageNamed("person_textView_bg"));
    // Enabled so that touches reach the text view placed inside the image view.
    box->setUserInteractionEnabled(true);
    view()->addSubview(box);

    const std::string stored = carDetailModel->carDesc.value_or("");
    descTextView = std::make_shared<ui::TextView>(ui::Rect(10, 10, boxWidth - 20, 160));
    descTextView->setFont(style::bodyFont());
    descTextView->setTextColor(style::ink());
    descTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    descTextView->setDelegate(
        std::weak_ptr<ui::TextViewDelegate>(std::static_pointer_cast<CarDescriptionViewController>(shared_from_this())));
    descTextView->setText(stored);
    box->addSubview(descTextView);

    textCountLabel = std::make_shared<ui::Label>(ui::Rect(boxWidth - 70, 170, 60, 30));
    textCountLabel->setTextAlignment(ui::TextAlignment::Right);
    textCountLabel->setFont(style::tinyFont());
    textCountLabel->setTextColor(style::hint());
    // The counter starts from the stored text as it is; trimming first happens when an edit runs
    // changeText.
    textCountLabel->setText(cardescription::counter(stored));
    box->addSubview(textCountLabel);
}

void CarDescriptionViewController::createFinishButton() {
    const ui::Rect bounds = view()->bounds();
    finishButton = std::make_shared<ui::Button>(ui::Rect(0, bounds.height() - 44, bounds.width(), 44));
    finishButton->setTitle("完成");
    finishButton->setTitleColor(ui::Color::whiteColor());
    finishButton->titleLabel()->setFont(style::titleFont());
    finishButton->setBackgroundImage(ui::imageNamed("person_finish_bg"));
    finishButton->setBackgroundImage(ui::imageNamed("person_finish_bg_click"), ui::ControlState::Highlighted);
    view()->addSubview(finishButton);
    finishButton->addAction(ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &CarDescriptionViewController::finishChangeDesc));
}

void CarDescriptionViewController::finishChangeDesc() {
    // Taken when the save starts and captured, so the record gets the text that was sent, not what
    // the editor holds when the answer arrives.
    const std::string text = descTextView->text();
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [text](CarDescriptionViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());  // stays open with its text
        screen.carDetailModel->carDesc = text;
        notify::post(notify::RefreshCarInfo);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->saveDesc(carDetailModel->id.value_or(""), text);
}

void CarDescriptionViewController::textViewDidChange(ui::TextView&) {
    // After the change has been applied.
    platform::RunLoop::main().post(bindWeak(*this, &CarDescriptionViewController::changeText));
}

void CarDescriptionViewController::changeText() {
    const std::string cut = cardescription::cut(descTextView->text());
    // Sets the editor again only when trimming removed something; the counter is updated either
    // way.
    if (cut != descTextView->text()) descTextView->setText(cut);
    textCountLabel->setText(cardescription::counter(cut));
}

bool CarDescriptionViewController::textView(ui::TextView& view, ui::Range, const std::string& replacement) {
    // Only a replacement that is exactly one newline counts as the return key; any other text,
    // including pasted text with line breaks inside, goes in.
    if (replacement != "\n") return true;
    // A description has no line breaks: the return key saves like "完成".
    view.resignFirstResponder();
    finishChangeDesc();
    // Returning false keeps the newline out of the text.
    return false;
}

}  // namespace mulan
