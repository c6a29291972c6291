#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "controls/EndEditing.h"
#include "device/JXBotRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The in-car device of one car: applying for it with a delivery address, following the review and the delivery,
// and activating the delivered device by scanning its code. What it shows is chosen once from what the opener
// gives: the car, the address already stored and the device state.
class JXBotBindViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    static constexpr double kTopHeight = 204;
    static constexpr double kAddressHeight = 214;
    // Screens at most this high move up while the lower fields edit, by kLift points.
    static constexpr double kShortScreen = 600;
    static constexpr double kLift = 166;

    JXBotBindViewController() { setTitle("JXBot"); }
    std::string className() const override { return "JXBotBindViewController"; }

    mapping::Text carId;
    mapping::Text jxbotLocation;
    mapping::Text obdState;

    jxbot::BindScreenState screenState = jxbot::BindScreenState::AddressForm;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::View> addressInfoView;
    std::shared_ptr<ui::View> statePanel;  // the waiting, activation or not-installed panel
    std::shared_ptr<ui::TextField> nameTextField;
    std::shared_ptr<ui::TextField> phoneNumTextField;
    std::shared_ptr<ui::TextField> areaTextField;
    std::shared_ptr<ui::TextField> detailAddressTextField;
    std::vector<std::string> titleArray;
    std::shared_ptr<ui::Button> scanButton;
    std::shared_ptr<ui::Label> bottomTips;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void setScanButton(const std::string& title, int withButtonTag);
    void scanButtonClick();
    void saveJXBotAddress();
    void addAreaPickerView();
    void callBtnDidPressed();
    void howInstallDidPressed();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textField(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void addScanButton();
    void initTopView();
    void initAddressInfoView();
    void addBottomTips();
    void addWaitingView();
    void addActiveView();
    void addNoInstallView();
    // The hotline line of the panels, centred at `y`.
    void addHotline(ui::View& panel, double y);
    std::shared_ptr<ui::View> makePanel(double height);
    KeyboardLift lift_{kLift, kShortScreen};
};

}  // namespace mulan
