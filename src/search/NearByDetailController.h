#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/SearchModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"
#include "search/NearbyRules.h"

namespace mulan {

class CommonNoDataView;
class NearByDetailParts;
namespace ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

// The list's header: the pick-up time on the left, the return time on the right, the slide handle between them.
class NearByTimeView : public ui::View {
public:
    static constexpr double kHeight = 50;

    NearByTimeView(const ui::Rect& frame, const std::string& byTime, const std::string& backTime);
    std::string className() const override { return "NearByTimeView"; }

    std::shared_ptr<ui::Label> byTimeLabel, backTimeLabel;
    std::shared_ptr<ui::Button> slider;
};

// The list's footer: "n/N" between "上一页" and "下一页", and on the last page the link to the full result list.
class NearbyFooterView : public ui::View {
public:
    static constexpr double kHeight = 70;

    NearbyFooterView();
    std::string className() const override { return "NearbyFooterView"; }

    // The page label, the buttons' states and where they lie.
    void show(const nearby::NearbyPages::Footer& footer);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> labelOfSum;
    std::shared_ptr<ui::Button> previousBtn, nextBtn, noResult;

private:
    std::shared_ptr<ui::Label> linkLabel_;
    std::shared_ptr<ui::View> linkUnderline_;
};

// The cars near the chosen place for the chosen times, twenty a page: pins on a map and rows of a list laid over its
// lower half. The list is dragged up over the map or down to its time strip and paged with "上一页" and "下一页"; a
// row or a pin's callout opens the car; the last page links to the full result list of the same conditions.
class NearByDetailController : public AbsViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kPlacePinIdentifier = "userLocationStyleReuseIndetifier";
    static constexpr double kStripHeight = 50;
    static constexpr double kAnimationSeconds = 0.3;

    NearByDetailController();
    ~NearByDetailController() override;
    std::string className() const override { return "NearByDetailController"; }

    // Inputs, set before the push.
    void setSearchModel(std::shared_ptr<CustomSearchModel> model) { searchModel = std::move(model); }
    void setCity(std::string name) { city = std::move(name); }
    std::shared_ptr<CustomSearchModel> searchModel;
    std::string city;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void getDataWithServer();
    void updateTableViewAndMapViewData();
    void updateFootViewState();
    void clickPreviousBtn();
    void clickNextBtn();
    void clickNoResultBtn();
    void tapTheDragView();
    void tapTheMapView();
    void panEndChangeTableViewFrame();
    void toCarDetailView(int index);
    void createNoDataTipsView();
    // In place of the empty page when nothing was shown and the answer failed: its failure and "重新加载".
    void createLoadFailureView(const std::string& text);
    void clearMap();
    // The state the list's frame stands for.
    nearby::ListState listState() const;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

    nearby::NearbyPages pages;  // `currentPage`, `sumOfCar`, the page cache and the cars shown (`arrOfCarList`)
    std::vector<std::shared_ptr<ui::PointAnnotation>> mapAnnotations;
    std::shared_ptr<ui::MapView> mapViewNearByCar;
    std::shared_ptr<ui::TableView> tableViewCarList;
    std::shared_ptr<NearbyFooterView> tableFootView;
    std::shared_ptr<ui::View> dragView;
    std::shared_ptr<ui::Button> btnOfShutter;
    std::shared_ptr<CommonNoDataView> noDataView;
    double beforeDragY = 0;

private:
    friend class NearByDetailParts;
    void didLoadPage(int page, const class ApiAnswer& answer);
    void createMapView();
    void createNearByCarTableView();
    void addViewOfShutter();
    void addDragView();
    void addAnnotations();
    void panDragView(ui::PanGestureRecognizer& pan);
    // Lays the list, the map and the drag layer out for a state (not for Free).
    void placeFor(nearby::ListState state);
    std::shared_ptr<ui::AnnotationView> viewForAnnotation(ui::MapView& map, const std::shared_ptr<ui::Annotation>& pin);

    std::shared_ptr<NearByDetailParts> parts_;
    std::shared_ptr<ui::PanGestureRecognizer> dragPan_;
    struct DragStart {
        double listTop = 0, listHeight = 0, finger = 0;
    };
    std::optional<DragStart> dragStart_;
};

}  // namespace mulan
