#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "owner/ZVScrollSlider.h"
#include "platform/ui/TableView.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

class CarManageNoRentCell;

// A car's monthly rent. When the service has opened monthly rent for the car ("isLongRent" "2") the owner switches
// it on or off and sets the monthly price on the price ruler within the range the server gives for the car's model;
// otherwise the screen shows the service's offer page ("0") or its check page. The opener sets the car and a block
// told the new "longRentState" ("1" or "0") after a save.
class LongRentSetViewController : public CommonWebViewController,
                                  public ZVScrollSliderDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    LongRentSetViewController() { setTitle("长租设置"); }
    std::string className() const override { return "LongRentSetViewController"; }

    // The car record shared with car management: a save changes it in place.
    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::function<void(const std::string& longRentState)> saveCompletion;

    bool isLongRentState = false;
    int rentPrice = 0;
    int realMinRentPrice = 0, realMaxRentPrice = 0;
    int minRentPrice = 0, maxRentPrice = 0;
    std::string rentPriceString;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarManageNoRentCell> switchCell;
    std::shared_ptr<ui::View> footerView;
    std::shared_ptr<ZVScrollSlider> slider;
    std::shared_ptr<ui::Label> titleText;
    std::shared_ptr<ui::Label> detailText;
    std::shared_ptr<ui::Button> saveButton;

    // Whether the screen shows the settings (else a page).
    bool showsSettings() const { return carDetailModel->isLongRent == "2"; }

    void viewDidLoad() override;
    void onRightButtonPress() override;
    void changeMonthMoney(int value) override;
    void setRentPriceString(std::string text);
    void saveAction();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0; }

    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;

protected:
    std::optional<std::string> firstPageAddress() const override;
    std::optional<std::string> initialTitle() const override { return std::string("长租设置"); }
    WebPageSupport::Options pageOptions() const override { return {true, true, true}; }

private:
    void buildSettings();
    void getBounds();
    void addSlider();
    void layoutFooter();
    void updateSaveButton();
    // "CarWebDetail": the page named after "shareUrl=", when it is one of the service's https pages.
    void openCarWebDetail(ui::WebView& webView, const std::string& url);
};

}  // namespace mulan
