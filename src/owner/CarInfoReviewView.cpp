/*
 * Shows the car's review status: a header with logo and line, a one-row table and a footer with
 * the hotline. isFormerTrial fixes the mode at construction. In that mode the row shows the
 * server's rejection reason and ignores taps. Otherwise the row offers the device activation,
 * which pushes the bind screen through the weak parent controller. build runs once from
 * initWithFrame, and setCarDetailModel must get a record that outlives this view, since only its
 * address is kept.
 */
#include "owner/CarInfoReviewView.h"

#include "controls/Style.h"
#include "device/JXBotBindViewController.h"
#include "owner/AddCarFormCells.h"
#include "owner/OwnerHotline.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {
constexpr const char* kDeviceCell = "reviewDeviceCell";
constexpr const char* kReasonCell = "reviewReasonCell";
}  // namespace

std::shared_ptr<CarInfoReviewView> CarInfoReviewView::initWithFrame(const ui::Rect& frame, bool isFormerTrial) {
    auto view = std::make_shared<CarInfoReviewView>(frame, isFormerTrial);
    view->build();
    return view;
}

CarInfoReviewView::CarInfoReviewView(const ui::Rect& frame, bool formerTrial) : ui::View(frame), isFormerTrial(formerTrial) {
    setBackgroundColor(style::paper());
}

void CarInfoReviewView::build() {
    const double width = bounds().width(), height = bounds().height();
    // Inset 10 points on each side; the header and footer use the same width − 20.
    tableView = std::make_shared<ui::TableView>(ui::Rect(10, 0, width - 20, height), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setScrollEnabled(false);
    tableView->registerCellFactory(kDeviceCell, [](const std::string& id) { return std::make_shared<AddCarTableViewCell>(id); });
    tableView->registerCellFactory(kReasonCell, [](const std::string& id) {
        return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    });

    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width - 20, kHeaderHeight));
    // The 59-point logo is centred horizontally 30 points down, and the label sits 20 points under
    // it at y = 109.
    auto logo = std::make_shared<ui::ImageView>(ui::Rect((width - 20 - 59) / 2, 30, 59, 59));
    logo->setImage(ui::imageNamed(isFormerTrial ? "manager_notpass_logo" : "manager_review_logo"));
    header->addSubview(logo);
    headerLabel = std::make_shared<ui::Label>(ui::Rect(0, 30 + 59 + 20, width - 20, 20));
    headerLabel->setText(isFormerTrial ? "审核不通过" : "客服正在加速审核中");
    headerLabel->setFont(style::bodyFont());
    headerLabel->setTextColor(style::noteText());
    headerLabel->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(headerLabel);
    tableView->setTableHeaderView(header);

    // The footer takes whatever height the header and the one row leave, clamped at zero, so the
    // hotline line ends up 80 points above the footer's bottom.
    const double footerHeight = std::max(0.0, height - kHeaderHeight - kRowHeight);
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width - 20, footerHeight));
    if (!isFormerTrial) {
        auto note = std::make_shared<ui::Label>(ui::Rect(5, 8, width - 30, 34));
        note->setText("安装激活智能车载盒子JXBot，价值499元，沐岚车主免费使用。");
        note->setFont(style::smallFont());
        note->setTextColor(style::grey());
        note->setNumberOfLines(0);
        footer->addSubview(note);
    }
    hotlineLabel = ownerhotline::makeLabel(ui::Rect(0, footerHeight - 80, width - 20, 20),
                                           bindWeak(*this, &CarInfoReviewView::phoneTouchUpInside));
    footer->addSubview(hotlineLabel);
    tableView->setTableFooterView(footer);

    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    addSubview(tableView);
}

void CarInfoReviewView::setCarDetailModel(CarDetailModel& model) {
    // Only the address is kept: the caller's record must outlive every later use here, and changes
    // made to it show on the next reload.
    carDetailModel = &model;
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> CarInfoReviewView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    if (isFormerTrial) {
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath(kReasonCell, indexPath);
        cell->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto label = cell->textLabel();
        // Without a record, or without a reason in it, the row is blank.
        label->setText(carDetailModel ? carDetailModel->preAuditReasonDesc.value_or("") : "");
        label->setFont(style::bodyFont());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setFrame(ui::Rect(15, 0, table.bounds().width() - 30, 60));
        return cell;
    }
    auto cell = std::static_pointer_cast<AddCarTableViewCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kDeviceCell, indexPath));
    cell->setType(2);
    cell->titleLabel->setText("激活JXBot");
    cell->detailLabel->setText("待寄送");
    return cell;
}

void CarInfoReviewView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // In the rejection mode a tap only clears the highlight.
    if (!isFormerTrial) theActivateJXBot();
}

void CarInfoReviewView::theActivateJXBot() {
    // The event is logged before the parent check, so a tap is counted even when nothing is
    // pushed.
    platform::AnalyticsService::shared().event("OwnerCertification_Check_JXbotClick");
    auto parent = parentVC.lock();
    if (!parent || !parent->navigationController()) return;
    auto bind = std::make_shared<JXBotBindViewController>();
    // Without a record the bind screen gets neither a car id nor a location.
    bind->carId = carDetailModel ? carDetailModel->id : std::nullopt;
    bind->jxbotLocation = carDetailModel ? carDetailModel->jxbotLocation : std::nullopt;
    parent->navigationController()->pushViewController(bind, true);
}

void CarInfoReviewView::phoneTouchUpInside() { ownerhotline::askToCall(); }

}  // namespace mulan
