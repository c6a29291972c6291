/*
 * Builds a dimmed full-screen popup with a white box of three stacked labels and a close button
 * under the box. create wires the views and sets the fixed title and intro. layoutBox measures
 * each label's text to stack the labels, then sizes and centres the box; setAlertString sets the
 * list and runs layoutBox again. The close button removes the popup from its superview.
 */
#include "owner/CustomAlertView.h"

#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr double kBoxMargin = 30;
constexpr double kPadding = 15;
constexpr double kCloseSize = 39;
}  // namespace

// The constructor is private, so every popup is built through create and is owned by a shared_ptr
// from the start.
CustomAlertView::CustomAlertView() : ui::View(ui::Application::shared().screenBounds()) {}

std::shared_ptr<CustomAlertView> CustomAlertView::create() {
    std::shared_ptr<CustomAlertView> popup(new CustomAlertView());
    popup->setBackgroundColor(style::dimmer());
    popup->boxView = std::make_shared<ui::View>();
    popup->boxView->setBackgroundColor(style::white());
    popup->boxView->setCornerRadius(10);
    popup->addSubview(popup->boxView);
    // The lambda captures popup by reference and is used only inside create, while popup is alive.
    auto label = [&popup](double size, ui::TextAlignment alignment) {
        auto made = std::make_shared<ui::Label>();
        made->setFont(ui::Font::system(size));
        made->setTextColor(style::ink());
        made->setTextAlignment(alignment);
        made->setNumberOfLines(0);
        popup->boxView->addSubview(made);
        return made;
    };
    popup->titleLabel = label(20, ui::TextAlignment::Center);
    popup->titleLabel->setText("节日价格");
    popup->introLabel = label(13, ui::TextAlignment::Left);
    popup->introLabel->setText("节日是指国家法定节假日,包括以下已公布节假日:");
    popup->listLabel = label(13, ui::TextAlignment::Left);
    popup->closeButton = std::make_shared<ui::Button>();
    popup->closeButton->setImage(ui::imageNamed("manager_cancel"));
    popup->closeButton->addAction(ui::ControlEvent::TouchUpInside,
                                  bindWeak(*popup, [](CustomAlertView& view) { view.removeFromSuperview(); }));
    popup->addSubview(popup->closeButton);
    // The first layout has an empty list, so the list label gets zero height.
    popup->layoutBox();
    return popup;
}

void CustomAlertView::setAlertString(const std::string& text) {
    listLabel->setText(text);
    layoutBox();
}

void CustomAlertView::layoutBox() {
    const ui::Rect screen = bounds();
    const double width = screen.width() - 2 * kBoxMargin, inner = width - 2 * kPadding;
    double y = kPadding;
    for (const auto& label : {titleLabel, introLabel, listLabel}) {
        // An empty label takes no height and no gap, so the box closes around the labels that have
        // text.
        const double height = label->text().empty()
                                  ? 0
                                  : textLayout::calculateTextHeight(label->text(), inner, label->font().size);
        label->setFrame(ui::Rect(kPadding, y, inner, height));
        y += height + (height > 0 ? 10 : 0);
    }
    // The last label's 10-point gap is replaced by the bottom padding. With a title 24 high, an
    // intro 32 high and an empty list, y = 15 + 34 + 42 = 91 and the box is 91 + 15 − 10 = 96
    // high.
    const double boxHeight = y + kPadding - 10;
    // The box and the close button are centred together, counting the 20-point gap and the
    // 39-point button.
    boxView->setFrame(ui::Rect(kBoxMargin, (screen.height() - boxHeight - kCloseSize - 20) / 2, width, boxHeight));
    closeButton->setFrame(ui::Rect((screen.width() - kCloseSize) / 2, boxView->frame().maxY() + 20, kCloseSize,
                                   kCloseSize));
}

}  // namespace mulan
