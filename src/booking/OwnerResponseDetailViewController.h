#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/BookingModels.h"
#include "platform/base/RunLoop.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// One renter's one-key rent request as an owner sees it: the requested times, the owner's car it is for, the
// renter, the expected income and the insurance note. While the request awaits this owner ("state" "1") the bar
// offers "放弃" and "立即响应" under a countdown; either answer tells the owner's list to reload and goes back to it.
// The opener sets `transitId` before pushing.
class OwnerResponseDetailViewController : public AbsViewController {
public:
    OwnerResponseDetailViewController() { setTitle("一键租车"); }
    ~OwnerResponseDetailViewController() override;
    std::string className() const override { return "OwnerResponseDetailViewController"; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void responseAction();
    void giveUpAction();
    void tick();

    std::string transitId;
    std::optional<AKeyRentSearchCarModel> returnModel;
    platform::Timer tableTimer;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Label> byCarTimeLabel, backCarTimeLabel, carNameLabel, plateNumLabel, renterNameLabel,
        renterPhoneLabel, renterDescLabel, moneyLabel;
    std::shared_ptr<ui::ImageView> carImageView, renterHeadView;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Button> giveUpButton, responseButton;

private:
    double addPanel(double top, const char* header, double height, std::shared_ptr<ui::View>& panel);
    void buildPage();
    void buildBottomBar();
    void getRentalRequest();
    void didLoad(const ApiAnswer& answer);
    void startCountdown();
};

}  // namespace mulan
