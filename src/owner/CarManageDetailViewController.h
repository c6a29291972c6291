#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/CarModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarBaseInfoView;
class RatingBar;
class RentDateView;
class RentSettingView;

// The owner's management of one listed car: it loads the owner's record of the car and shows a header (photo,
// acceptance stars, views and rentals), three tabs (rent settings, rent dates, the car menu "基本信息") with the
// selected tab's view below, the platform's reason when the car was taken offline and, for a listed car, the traffic
// violations. The opener sets both records (the same car) before pushing it; every successful load, also after
// "RefreshCarManageDetailInfo", draws everything anew on the first tab. The one car record is shared with the tab
// views and through them with every editor, which change it in place.
class CarManageDetailViewController : public AbsViewController {
public:
    static constexpr std::array<const char*, 3> kTabTitles{"出租设置", "租期设置", "基本信息"};

    CarManageDetailViewController() = default;
    std::string className() const override { return "CarManageDetailViewController"; }

    CarManageModel carManageModel;  // carId set by the opener
    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<RatingBar> ratingBar;
    std::shared_ptr<ui::Label> intentionLabel;
    std::shared_ptr<ui::Label> rentTimesLabel;
    std::shared_ptr<ui::View> tabStrip;
    std::array<std::shared_ptr<ui::Button>, 3> tabButtons;
    std::shared_ptr<ui::Button> selectedButton;
    std::shared_ptr<ui::ImageView> pointView;
    std::shared_ptr<ui::Label> offlineBanner;
    std::shared_ptr<RentSettingView> rentSettingView;
    std::shared_ptr<RentDateView> rentDateView;
    std::shared_ptr<CarBaseInfoView> carBaseInfoView;

    void viewDidLoad() override;
    void getDetailInfo();
    // Selects a tab (0 to 2) and shows its view, made anew.
    void selectButtonAction(int index);
    void thePeccancy();
    void previewAction();
    void onRightButtonPress() override;
    // After a rent plan was saved: the car is no longer paused; its dates follow the answer.
    void changeCarStateComplete(const nlohmann::json& data);

private:
    void buildHeader();
    void buildTabStrip();
    void showOfflineBanner(const std::string& text);
    bool offersViolations_ = false;
};

}  // namespace mulan
