#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car's equipment ("车辆配置"): a grid of option buttons titled by the server's item list, nine at first with
// the ninth as "more", twelve once expanded; "完成" saves the chosen item numbers and closes. The opener hands over
// the shared car record, which takes the choice once the server accepted it.
class CarConfigurationViewController : public AbsViewController {
public:
    static constexpr double kButtonHeight = 44;
    static constexpr double kRowStep = 59;

    CarConfigurationViewController() { setTitle("车辆配置"); }
    std::string className() const override { return "CarConfigurationViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::vector<std::string> CarConfigListArray;
    std::set<int> chosen;  // what `carConfig` holds, as numbers
    bool isOpen = false;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> carConfigView;
    std::vector<std::shared_ptr<ui::Button>> buttons;  // button k at k − 1
    std::shared_ptr<ui::Button> finishButton;

    // carConfig: the choice as stored and sent.
    std::string carConfig() const;
    void getCarfigListArray();
    void configViews();
    void buttonDidClick(int tag);
    void save();

private:
    void addButton(int tag);
    void showTitles();
};

}  // namespace mulan
