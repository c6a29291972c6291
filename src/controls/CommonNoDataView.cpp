#include "controls/CommonNoDataView.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

CommonNoDataView::CommonNoDataView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

void CommonNoDataView::showIn(ui::View& parent, bool show, const std::string& text) {
    for (const auto& subview : std::vector(parent.subviews())) {  // removing changes the list
        if (dynamic_cast<CommonNoDataView*>(subview.get())) subview->removeFromSuperview();
    }
    if (!show) return;
    const double width = ui::Application::shared().screenBounds().width();
    auto empty = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, width, parent.frame().height()});
    empty->showNoDataViewWithText(text, "");
    parent.addSubview(empty);
}

// The picture is centred in the view's own width; the labels span the screen's width.
void CommonNoDataView::showNoDataViewWithText(const std::string& text, const std::string& subtext) {
    const double screenWidth = ui::Application::shared().screenBounds().width();

    auto image = std::make_shared<ui::ImageView>(ui::Rect{(frame().width() - 97) / 2, 79, 97, 103});
    image->setImage(ui::imageNamed("default-nodata"));
    image->setBackgroundColor(ui::Color::clear());
    addSubview(image);

    auto makeLabel = [&](const std::string& value, double y, double fontSize) {
        auto label = std::make_shared<ui::Label>(ui::Rect{0, y, screenWidth, 20});
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(ui::Color::lightGray());
        label->setFont(ui::Font::system(fontSize));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(value);
        addSubview(label);
        return label;
    };
    auto main = makeLabel(text, image->frame().maxY() + 10, 15);
    makeLabel(subtext, main->frame().maxY() + 10, 12);
}

}  // namespace mulan
