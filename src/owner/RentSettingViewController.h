#pragma once

#include <array>
#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// "出租设置" as a screen of its own: delivery to the door, automatic acceptance, the rent plan and the voice reminder
// of one car, each row with its note under it. The screens it opens report a new switch value through a block; the
// value goes into the shared record and the rows are drawn again at once.
class RentSettingViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr std::array<const char*, 4> kTitles{"送车上门", "自动响应接单", "出租计划", "接单语音提醒"};
    static constexpr std::array<const char*, 4> tipArray{
        "设置后，您将默认向租客提供市区范围内的有偿送车上门服务。",
        "设置后，您将默认接受在可租日期内的所有订单，平台将会为您省去确认流程，在租客支付租金后会短信通知您相关的订单信息。",
        "发布后，可提高爱车的曝光率，让租客更容易发现您的爱车",
        "开启后，当有租客向您的车辆下单，5分钟内您未查看订单，沐岚平台会通过电话语音提醒您查看并响应订单。语音提醒时段：8:00-22:00"};
    static constexpr double kRowHeight = 50, kNoteFont = 12;

    RentSettingViewController() { setTitle("出租设置"); }
    std::string className() const override { return "RentSettingViewController"; }

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void openRow(long section);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(kTitles.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override { return section == 0 ? 20 : 10; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void redraw();
};

}  // namespace mulan
