/*
 * Builds the page that a search with no results shows: a header explaining why, a grouped table of
 * suggested cars, and a footer banner leading to online customer service. initWithCarModels
 * constructs the table and makes it its own data source and delegate. It then attaches the header
 * and footer and wires the banner button to openOnlineService. A row tap and the banner both push
 * onto a navigation controller held weakly, and do nothing once it is gone.
 */
#include "search/SearchNoResultTableView.h"

#include "Services/Singleton/JXSingleton.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/BlockButton.h"
#include "controls/NearByDetailCell.h"
#include "controls/Style.h"
#include "misc/HelpOnlineServiceController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "rules/SearchListRules.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

double screenWidth_SearchNoResultTableView() { return ui::Application::shared().screenBounds().width(); }

// Makes a label with centred text in the system font at the given size and colour.
std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, const std::string& text, double size,
                                        const ui::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

ContactView::ContactView(const ui::Rect& frame) : ui::View(frame) {
    // The button spans the width less 15 on each side and is 44 high.
    contactButton = std::make_shared<BlockButton>(ui::Rect{15, 0, frame.width() - 30, 44});
    contactButton->setBackgroundColor(style::brand());
    contactButton->setCornerRadius(6);
    contactButton->setTitle("客服推荐");
    contactButton->setTitleColor(ui::Color::whiteColor());
    contactButton->titleLabel()->setFont(style::bodyFont());
    addSubview(contactButton);
    // The line sits 10 below the button (44 + 10 = 54) and is 16 high, ending at 70 inside the
    // 80-high banner.
    addSubview(centredLabel({0, 54, frame.width(), 16}, "车辆不合适？在线客服可为念推荐哦~", 13, ui::Color::lightGray()));
}

SearchNoResultHeaderView::SearchNoResultHeaderView() {
    const double width = screenWidth_SearchNoResultTableView();
    // The picture is centred: for a width of 375, x = (375 − 100) / 2 = 137.5.
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{(width - 100) / 2, 20, 100, 100});
    picture->setImage(ui::imageNamed("search_no_result_car"));
    picture->setContentMode(ui::ContentMode::AspectFit);
    addSubview(picture);
    // The explanation gets the measured height of its text and unlimited lines, so every line
    // shows. The hint is then placed at its bottom.
    const double textHeight = AbsViewControllerToolbox::calculateTextHeight(kExplanation, width - 120, 12);
    auto explanation = centredLabel({40, 130, width - 80, textHeight}, kExplanation, 12, ui::Color::lightGray());
    explanation->setNumberOfLines(0);
    addSubview(explanation);
    const double hintTop = explanation->frame().maxY();
    addSubview(centredLabel({40, hintTop, width - 80, 20}, "修改搜索条件,马上能找到心仪的车辆!", 13,
                            ui::Color::darkGray()));
    // The header ends 30 below the hint's top: 20 for the hint and a 10 gap. With a measured
    // height of 60, the hint starts at 190 and the header is 220 high.
    setFrame({0, 0, width, hintTop + 20 + 10});
}

SearchNoResultTableView::SearchNoResultTableView(std::vector<CarModel> carModels_,
                                                 std::weak_ptr<ui::NavigationController> navigation)
    : ui::TableView(ui::Rect{0, 64, screenWidth_SearchNoResultTableView(), ui::Application::shared().screenBounds().height() - 64},
                    ui::TableViewStyle::Grouped),
      carModels(std::move(carModels_)),
      navigation_(std::move(navigation)) {}

std::shared_ptr<SearchNoResultTableView> SearchNoResultTableView::initWithCarModels(
    std::vector<CarModel> carModels, const std::shared_ptr<ui::NavigationController>& navigation) {
    auto page = std::make_shared<SearchNoResultTableView>(std::move(carModels), navigation);
    // The page becomes its own data source and delegate. This needs its shared pointer, so it is
    // done here rather than in the constructor.
    page->setDataSource(page);
    page->setTableDelegate(page);
    page->setTableHeaderView(std::make_shared<SearchNoResultHeaderView>());
    page->contactView = std::make_shared<ContactView>(ui::Rect{0, 0, screenWidth_SearchNoResultTableView(), 80});
    // The page owns the banner, which owns the button. Its click action goes through bindWeak
    // rather than capturing the page.
    page->contactView->contactButton->setClickActionBlock(
        bindWeak(*page, [](SearchNoResultTableView& self) { self.openOnlineService(); }));
    page->setTableFooterView(page->contactView);
    return page;
}

long SearchNoResultTableView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The row count is the number of suggested cars, whatever the section.
    return static_cast<long>(carModels.size());
}

std::shared_ptr<ui::TableViewCell> SearchNoResultTableView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<NearByDetailCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    // A cell is made when none can be reused; every row uses the same compact car cell.
    if (!cell) cell = std::make_shared<NearByDetailCell>(kReuseIdentifier);
    cell->setCarModel(carModels[static_cast<std::size_t>(path.row)]);
    return cell;
}

double SearchNoResultTableView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return NearByDetailCell::rowHeight();
}

std::shared_ptr<ui::View> SearchNoResultTableView::tableViewViewForHeaderInSection(ui::TableView&, long) {
    // A new header view is made on each call. Its title fills 10–40 of the 40-high header.
    auto header = std::make_shared<ui::View>();
    auto title = std::make_shared<ui::Label>(ui::Rect{15, 10, screenWidth_SearchNoResultTableView() - 30, 30});
    title->setText("猜您还喜欢");
    title->setFont(style::bodyFont());
    title->setTextColor(ui::Color::darkGray());
    header->addSubview(title);
    return header;
}

void SearchNoResultTableView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto navigation = navigation_.lock();
    if (!navigation) return;
    // The row's car opens in its detail screen on the stored navigation stack.
    auto detail = carDetailScreen(carModels[static_cast<std::size_t>(path.row)]);
    navigation->pushViewController(detail, true);
}

void SearchNoResultTableView::openOnlineService() {
    auto navigation = navigation_.lock();
    if (!navigation) return;
    auto page = std::make_shared<HelpOnlineServiceController>();
    // The chat address is built from the configured service address, the current user's id and
    // "1".
    page->onlineServiceUrl = onlineServiceChatUrl(platform::Services::current().config().string("onlineServiceChatUrl"),
                                                  JXSingleton::shareInstance().global.userModel.id, "1");
    navigation->pushViewController(page, true);
}

}  // namespace mulan
