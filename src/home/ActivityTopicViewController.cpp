/*
 * Shows the selected city's featured topics as cover pictures in a table with pull to refresh, and
 * opens a topic's car list on a tap. viewDidLoad builds the table and sends the first request.
 * Every later request, pull or retry goes through getFeatureList, whose completion fills
 * tableArray, ends the refresh and chooses between the failure view, the empty message and the
 * list. tableArray stays unset until a list comes, which the row count and the tap handler both
 * check.
 */
#include "home/ActivityTopicViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWHomeService.h"
#include "Utils/RemoteImage.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "home/CarListViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Refresh.h"
#include "rules/SearchListRules.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {
constexpr double kTopicPictureRatio = 1.52;

double topicScreenWidth() { return ui::Application::shared().screenBounds().width(); }
}  // namespace

ActivityTopicCell::ActivityTopicCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    topicImageView = std::make_shared<ui::ImageView>();
    topicImageView->setContentMode(ui::ContentMode::AspectFill);
    topicImageView->setClipsToBounds(true);
    contentView()->addSubview(topicImageView);
}

double ActivityTopicCell::pictureHeight(double width) { return width / kTopicPictureRatio; }

// The margin is added once, for the space kept above the picture in layoutSubviews.
double ActivityTopicCell::rowHeight(double width) { return pictureHeight(width) + style::kMargin; }

void ActivityTopicCell::setFeature(const FeatureModel& feature) {
    remoteImage::setImageWithURL(feature.featureCoverImg, *topicImageView, "banner_01");
}

void ActivityTopicCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = topicScreenWidth();
    // The height follows the full screen width while the frame is two margins narrower; AspectFill
    // with clipping crops the cover to fit.
    topicImageView->setFrame({0, style::kMargin, width - 2 * style::kMargin, pictureHeight(width)});
}

void ActivityTopicViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    addTableView();
    getFeatureList();
}

void ActivityTopicViewController::addTableView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{style::kMargin, style::kBarHeight, screen.width() - 2 * style::kMargin,
                                                         screen.height() - style::kBarHeight});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->registerCellFactory(ActivityTopicCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<ActivityTopicCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Pulling down calls getFeatureList again through bindWeak, as the completion does.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &ActivityTopicViewController::getFeatureList));
    refreshHeader->attachTo(*tableView);
    view()->addSubview(tableView);
}

void ActivityTopicViewController::getFeatureList() {
    auto features = std::make_shared<NWHomeService>();
    features->setCompletion(bindWeak(*this, [](ActivityTopicViewController& screen, const ApiAnswer& answer) {
        if (answer.ok()) {
            if (auto topics = answer.records<FeatureModel>("featureList")) {
                // A good answer with "featureList" replaces the topics; one without it leaves the
                // earlier list in place.
                screen.tableArray = std::move(*topics);
                screen.tableView->reloadData();
            }
        }
        // Ends the pull spinner whatever the answer.
        screen.refreshHeader->endRefreshing();
        if (!answer.ok() && !screen.tableArray) {
            // Not "no cars": the failure is told in place of the topics, with a new ask.
            return CommonNoDataView::showFailureIn(*screen.tableView, answer.failureTip(),
                                                   bindWeak(screen, &ActivityTopicViewController::getFeatureList));
        }
        // The message shows only while no list has ever come; an arrived empty list shows no rows
        // and no message.
        screen.showNoDataView(!screen.tableArray);
    }));
    features->showAlert = tableArray.has_value();  // a page without topics tells a failure in their place
    features->getFeatureListRequest(selectedCityName(*globalModel));
}

void ActivityTopicViewController::showNoDataView(bool show) {
    CommonNoDataView::showIn(*tableView, show, "未找到合适的车辆哦!");
}

long ActivityTopicViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return tableArray ? static_cast<long>(tableArray->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ActivityTopicViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ActivityTopicCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(ActivityTopicCell::kReuseIdentifier, path));
    // The row count comes from tableArray's size, so here tableArray is set and the row is in
    // range.
    cell->setFeature((*tableArray)[static_cast<std::size_t>(path.row)]);
    return cell;
}

double ActivityTopicViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ActivityTopicCell::rowHeight(topicScreenWidth());
}

void ActivityTopicViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // Ignores a tap while no list is set or a row past the list's end.
    if (!tableArray || static_cast<std::size_t>(path.row) >= tableArray->size()) return;
    const FeatureModel& topic = (*tableArray)[static_cast<std::size_t>(path.row)];
    auto list = std::make_shared<CarListViewController>();
    list->titleStr = topic.featureTitle;
    list->sceneId = topic.id;
    list->viewType = "2";
    push(list);
}

}  // namespace mulan
