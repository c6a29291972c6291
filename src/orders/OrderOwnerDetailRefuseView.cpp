#include "orders/OrderOwnerDetailRefuseView.h"

#include "controls/EndEditing.h"
#include "controls/Style.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

constexpr double kReasonSide = 29;
const char* const kReasonTexts[] = {"车辆维修中", "车辆使用中", "车辆已被预约", "交接车时间不合适"};

std::shared_ptr<ui::Label> refuseLabel(const ui::Rect& frame, const std::string& text, double size, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(colour);
    return label;
}

std::shared_ptr<ui::Button> refuseSheetButton(const ui::Rect& frame, const std::string& title, const char* image) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->titleLabel()->setFont(style::headingFont());
    button->setBackgroundImage(ui::imageNamed(image));
    button->setBackgroundImage(ui::imageNamed(std::string(image) + "_click"), ui::ControlState::Highlighted);
    return button;
}

}  // namespace

std::shared_ptr<OrderOwnerDetailRefuseView> OrderOwnerDetailRefuseView::create(const ui::Rect& frame) {
    auto sheet = std::make_shared<OrderOwnerDetailRefuseView>(frame);
    sheet->otherReason->setDelegate(sheet);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(sheet, ui::kKeyboardWillShowNotification,
                       bindWeak(*sheet, [](OrderOwnerDetailRefuseView& view, const platform::Notification& news) {
                           view.keyboardWillShow(KeyboardNews::of(news).height,
                                                 KeyboardNews::of(news).duration);
                       }));
    center.addObserver(sheet, ui::kKeyboardWillHideNotification,
                       bindWeak(*sheet, [](OrderOwnerDetailRefuseView& view, const platform::Notification& news) {
                           view.keyboardWillHide(KeyboardNews::of(news).duration);
                       }));
    return sheet;
}

// The buttons and recognisers are the sheet's own children and call it only while it lives (see docs/structure.md).
OrderOwnerDetailRefuseView::OrderOwnerDetailRefuseView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(style::shade());
    const double w = frame.width(), h = frame.height();
    const double ph = h / 2 + 80;
    panelFrame_ = {15, (h - ph) / 2, w - 30, ph};
    resuseReasonView = std::make_shared<ui::View>(panelFrame_);
    resuseReasonView->setBackgroundColor(ui::Color::whiteColor());
    resuseReasonView->setCornerRadius(5);
    resuseReasonView->setClipsToBounds(true);
    addSubview(resuseReasonView);
    auto& panel = *resuseReasonView;
    const double pw = panelFrame_.width();

    const ui::Font titleFont = style::headingFont();
    resuseTitle = refuseLabel({0, 28, pw, ui::text::lineHeight(titleFont)}, "请选择拒绝理由", 18, style::noteText());
    resuseTitle->setTextAlignment(ui::TextAlignment::Center);
    panel.addSubview(resuseTitle);

    std::shared_ptr<RefuseReasonButton>* buttons[] = {&carInRepairing, &carInUsing, &carReservationed,
                                                      &byCarTimeImproper};
    std::shared_ptr<ui::Label>* labels[] = {&carInRepairingLabel, &carInUsingLabel, &carReservationedLabel,
                                            &byCarTimeImproperLabel};
    const double firstRow = resuseTitle->frame().maxY() + 22;
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 == 0 ? 5 : pw / 2 - 10;
        const double y = firstRow + (i / 2) * (kReasonSide + 15);
        auto button = std::make_shared<RefuseReasonButton>(ui::Rect{x, y, kReasonSide, kReasonSide});
        button->setImage(ui::imageNamed("choose"));
        button->setImage(ui::imageNamed("choose_click"), ui::ControlState::Selected);
        button->setImageEdgeInsets({4, 4, 4, 4});
        button->addTarget(this, "chooseReason:", ui::ControlEvent::TouchDown, [this](ui::Control& control) {
            chooseReason(static_cast<RefuseReasonButton&>(control));
        });
        panel.addSubview(button);
        // The text runs to the next column's button, or to 5 points short of the panel's edge as the left column
        // starts: "交接车时间不合适" stays whole on a 320-point screen.
        const double textRight = i % 2 == 0 ? pw / 2 - 10 : pw - 5;
        auto label = refuseLabel({x + kReasonSide, y, textRight - x - kReasonSide, kReasonSide}, kReasonTexts[i], 15,
                                 style::timeText());
        // The reason's text chooses like its button.
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [this, target = button.get()](ui::GestureRecognizer&) { chooseReason(*target); }));
        panel.addSubview(label);
        *buttons[i] = std::move(button);
        *labels[i] = std::move(label);
    }

    dashlineImageView = std::make_shared<ui::ImageView>(ui::imageNamed("manager_line"));
    dashlineImageView->setFrame({15, byCarTimeImproper->frame().maxY() + 25, pw - 30, 0.5});
    panel.addSubview(dashlineImageView);

    const ui::Font captionFont = style::bodyFont();
    otherReasonTitle =
        refuseLabel({15, dashlineImageView->frame().maxY() + 25, pw - 30, ui::text::lineHeight(captionFont)}, "其他原因",
                    15, style::noteText());
    panel.addSubview(otherReasonTitle);

    const double buttonsTop = ph - style::kButtonHeight;
    const double textTop = otherReasonTitle->frame().maxY() + 10;
    otherReason = std::make_shared<ui::TextView>(ui::Rect{15, textTop, pw - 30, buttonsTop - 33 - textTop});
    otherReason->setFont(style::smallFont());
    otherReason->setTextColor(style::noteText());
    otherReason->setBackgroundColor(ui::Color::clear());
    otherReason->setBorderWidth(1);
    otherReason->setBorderColor(style::inputBorder());
    otherReason->setCornerRadius(3);
    otherReason->setReturnKeyType(ui::ReturnKeyType::Done);
    panel.addSubview(otherReason);

    cancleClick = refuseSheetButton({0, buttonsTop, pw / 2, style::kButtonHeight}, "取消", "button_2_01");
    cancleClick->addTarget(this, "cancle", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto target = delegate.lock()) target->OrderOwnerDetailRefuseViewDidClickCancleButton(*this);
    });
    panel.addSubview(cancleClick);
    refuseClick = refuseSheetButton({pw / 2, buttonsTop, pw / 2, style::kButtonHeight}, "拒绝", "button_2_02");
    refuseClick->addTarget(this, "refuse", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto target = delegate.lock()) target->OrderOwnerDetailRefuseViewDidClickRefuseButton(*this);
    });
    panel.addSubview(refuseClick);
}

std::array<std::shared_ptr<RefuseReasonButton>, 4> OrderOwnerDetailRefuseView::reasons() const {
    return {carInRepairing, carInUsing, carReservationed, byCarTimeImproper};
}

std::array<std::shared_ptr<ui::Label>, 4> OrderOwnerDetailRefuseView::reasonLabels() const {
    return {carInRepairingLabel, carInUsingLabel, carReservationedLabel, byCarTimeImproperLabel};
}

void OrderOwnerDetailRefuseView::chooseReason(RefuseReasonButton& button) {
    button.setSelected(!button.isSelected());
    if (!button.isSelected()) return;
    for (const auto& other : reasons()) {
        if (other.get() != &button) other->setSelected(false);
    }
}

std::optional<OrderOwnerDetailRefuseView::Reason> OrderOwnerDetailRefuseView::refuseReason() const {
    const auto buttons = reasons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]->isSelected()) continue;
        const std::string choice = kReasonTexts[i];
        const std::string text = otherReason->text();
        return Reason{choice, text.empty() ? choice : choice + "，" + text};
    }
    return std::nullopt;
}

bool OrderOwnerDetailRefuseView::textView(ui::TextView& view, ui::Range range, const std::string& replacement) {
    if (replacement == "\n") {
        view.resignFirstResponder();
        return false;
    }
    return range.location < kLastEditStart;
}

void OrderOwnerDetailRefuseView::keyboardWillShow(double height, double duration) {
    const double keyboardTop = frame().height() - height;
    ui::animate(duration, [this, keyboardTop] {
        const auto panel = resuseReasonView->frame();
        resuseReasonView->setFrame({panel.x(), keyboardTop - panel.height(), panel.width(), panel.height()});
    });
}

void OrderOwnerDetailRefuseView::keyboardWillHide(double duration) {
    ui::animate(duration, [this] { resuseReasonView->setFrame(panelFrame_); });
}

}  // namespace mulan
