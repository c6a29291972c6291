/*
 * Hosts the earlier comment form. CommentViewController places a CommentTableViewController's
 * table under the 64-point bar. That controller titles its rows by login type, builds head rows
 * through a factory, fetches the order detail and serves five one-row sections: head, three
 * growing text rows and a submit row. It keeps the star scores, texts and row heights itself,
 * reloading the table when a text row reports a new height. Submitting checks only that all three
 * rows are rated.
 */
#include "orders/CommentViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/BlockButton.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

// Marks the submit button so a reused submit row is not given a second one.
constexpr int kSubmitTag = 99;

}  // namespace

void CommentViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("发表评价");
    view()->setBackgroundColor(style::paper());
    tableViewController = std::make_shared<CommentTableViewController>();
    // Must be set before the table controller's viewDidLoad runs, since that sends the detail
    // request with it.
    tableViewController->orderId = OrderId;
    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto& table = tableViewController->view();
    // On a 375 by 667 screen this is {10, 64, 355, 593}: 10-point side margins, the 64-point bar
    // above and 10 points below.
    table->setFrame({10, 64, screen.width() - 20, screen.height() - 64 - 10});
    view()->addSubview(table);
}

void CommentTableViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A missing loginType counts as "0", the renter; any other value gets the owner's titles.
    const bool owner = JXSingleton::shareInstance().global.userModel.loginType.value_or("0") != "0";
    sectionTitles = owner ? std::array<std::string, 3>{"综合评价(300字以内)", "车况维护度(300字以内)", "租客评价(300字以内)"}
                          : std::array<std::string, 3>{"综合评价", "车况评价", "车主评价"};
    sectionPlaceholders = {"请输入综合评价...", "请对车辆情况进行评价...",
                           owner ? "请对租客进行评价，如：守时度..." : "请对车主进行评价，如：守时度..."};
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, 0, screen.width() - 20, screen.height() - 74},
                                                ui::TableViewStyle::Grouped);
    // The factory holds the controller weakly, so head rows get a null star delegate if the
    // controller is already gone.
    tableView->registerCellFactory(CommentHeaderCell::kReuseIdentifier, [weak = weakOf(*this)](const std::string& id) {
        return std::make_shared<CommentHeaderCell>(id, std::static_pointer_cast<RateViewDelegate>(weak.lock()));
    });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
    tableView->setFrame(view()->bounds());

    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &CommentTableViewController::didLoadOrder));
    request->getOrderDetailWithOrderId(orderId);
}

void CommentTableViewController::didLoadOrder(const ApiAnswer& answer) {
    // On failure nothing changes; the head row keeps showing empty values.
    if (!answer.ok()) return;
    orderDetail = answer.record<OrderDetailModel>();
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> CommentTableViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& path) {
    if (path.section == 0) {
        auto head = std::dynamic_pointer_cast<CommentHeaderCell>(
            table.dequeueReusableCellWithIdentifierForIndexPath(CommentHeaderCell::kReuseIdentifier, path));
        const OrderDetailModel order = orderDetail.value_or(OrderDetailModel{});
        const OrderCarModel car = order.car.value_or(OrderCarModel{});
        const auto& images = car.tCarImages;
        std::optional<std::string> picture;
        // Only the first car image is used, and only when it has a picture address.
        if (images && !images->empty() && images->front().imagePic) picture = images->front().imagePic;
        head->updateContentViewsWithImg(picture, car.carName.value_or(""), car.plateNum.value_or(""),
                                        order.orderNum.value_or(""));
        return head;
    }
    if (path.section <= 3) {
        const auto index = static_cast<std::size_t>(path.section - 1);
        // Each of sections 1 to 3 uses its own identifier, "cellId1" to "cellId3", so a row is
        // only ever reused for its own section.
        auto cell = CommentCell::expandableTextCellWithId(table, "cellId" + std::to_string(path.section), path);
        cell->delegate = weakOf(*this).lock();
        cell->setTitle(sectionTitles[index], sectionPlaceholders[index]);
        // Texts are keyed by the section less one as a string, "0" to "2"; a missing key reads as
        // "".
        cell->setText(texts[std::to_string(index)]);
        return cell;
    }
    // Section 4 and any later section get the plain submit row.
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    // The button is added only when the tag lookup finds none, so a reused row keeps its one
    // button.
    if (!cell->contentView()->viewWithTag(kSubmitTag)) {
        auto submit = std::make_shared<BlockButton>(ui::Rect{0, 0, table.frame().width(), 45});
        submit->setTag(kSubmitTag);
        submit->setBackgroundImage(ui::imageNamed("common_button_blue"));
        submit->setBackgroundImage(ui::imageNamed("common_button_blueclick"), ui::ControlState::Highlighted);
        submit->setTitle("提交");
        submit->setTitleColor(ui::Color::whiteColor());
        submit->setClickActionBlock(bindWeak(*this, [](CommentTableViewController& form, BlockButton&) { form.submitClick(); }));
        cell->contentView()->addSubview(submit);
    }
    return cell;
}

double CommentTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) return 190;
    // rowHeights starts at zero, so a row is 100 points until its text reports more.
    if (path.section <= 3) return std::max(rowHeights[static_cast<std::size_t>(path.section - 1)], CommentCell::kMinHeight);
    return 45;
}

void CommentTableViewController::rateView(RateStarView& view, float changedToNewRate) {
    // Only tags 1000 to 1002 map to a score slot; other views are ignored.
    const int index = view.tag() - 1000;
    if (index < 0 || index > 2) return;
    // The rate is truncated, so 3.6 stores "3"; a rate of 0 stores "0", which counts as rated.
    scores[static_cast<std::size_t>(index)] = std::to_string(static_cast<int>(changedToNewRate));
}

void CommentTableViewController::tableViewUpdatedText(ui::TableView&, const std::string& text,
                                                      const ui::IndexPath& path) {
    // Stored under the same key that tableViewCellForRowAtIndexPath reads back when the row is
    // rebuilt.
    texts[std::to_string(path.section - 1)] = text;
}

void CommentTableViewController::tableViewUpdatedHeight(ui::TableView& table, double height, const ui::IndexPath& path) {
    if (path.section < 1 || path.section > 3) return;
    rowHeights[static_cast<std::size_t>(path.section - 1)] = height;
    // The whole table is reloaded so the height stored above takes effect.
    table.reloadData();
}

void CommentTableViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Dragging the table closes the keyboard of every visible text row.
    for (const auto& cell : tableView->visibleCells()) {
        if (auto text = std::dynamic_pointer_cast<CommentCell>(cell)) text->commentTextView->resignFirstResponder();
    }
}

void CommentTableViewController::submitClick() {
    // The first unrated row stops the submit with a tip.
    for (const auto& score : scores) {
        if (score.empty()) {
            JXProgressHUD::getProgressHUDInstance()->showMessageTip("请确认星级评价全部已评", view());
            return;
        }
    }
    commenOrder();
}

}  // namespace mulan
