/*
 * Makes a CarDetailViewController holding the given car and monthly flag, without showing it.
 */
#include "cardetail/OpenCarDetail.h"

#include "cardetail/CarDetailViewController.h"

namespace mulan {

std::shared_ptr<ui::ViewController> carDetailScreen(const CarModel& car, bool longRent) {
    auto screen = std::make_shared<CarDetailViewController>();
    screen->carModel = car;
    screen->isLongRent = longRent;
    return screen;
}

}  // namespace mulan
