#pragma once

#include <memory>

namespace mulan {

struct CarModel;

namespace ui {
class ViewController;
}

// The renter's car detail, made for a screen of another folder to push without including the screen itself: `car`
// is what the caller knows of the car (its id at least), `longRent` opens the monthly-rent view.
std::shared_ptr<ui::ViewController> carDetailScreen(const CarModel& car, bool longRent = false);

}  // namespace mulan
