/*
 * Builds a city cell for the city panel. The cell is clear and holds one button, a third of
 * (screen width − 60) wide and 44 high; on a 375-point screen that is 105. The button shows a grey
 * title on "city_button", and a white title on "city_button_click" when it is selected or
 * highlighted.
 */
#include "home/CityCollectionViewCell.h"

#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

CityCollectionViewCell::CityCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier), cityButton(std::make_shared<ui::Button>()) {
    setBackgroundColor(ui::Color::clear());
    const double w = ui::Application::shared().screenBounds().width();
    cityButton->setFrame({0, 0, (w - 60) / 3, 44});
    cityButton->setTitleColor(style::grey());
    // Both pressed states share one look, so a held tap and the chosen city look the same.
    for (unsigned state : {ui::ControlState::Selected, ui::ControlState::Highlighted}) {
        cityButton->setTitleColor(ui::Color::whiteColor(), state);
        cityButton->setBackgroundImage(ui::imageNamed("city_button_click"), state);
    }
    cityButton->setBackgroundImage(ui::imageNamed("city_button"));
    contentView()->addSubview(cityButton);
}

}  // namespace mulan
