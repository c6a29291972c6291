/*
 * Edits one daily time window of a car, such as the order voice reminder, and takes its fields,
 * texts and request from a Kind. The Kind's member pointers choose which of the record's flag,
 * start and end fields are read and written. viewDidLoad loads the window through
 * timewindow::load; the switch row (a real switch, or an image mark when switchRow is off) toggles
 * it, and the two time rows open a picker whose choice goes through timewindow::choose. Nothing is
 * sent until the screen disappears: save then sends timewindow::leaving's values, and its
 * completion updates the record and the block only on success.
 */
#include "owner/TimeWindowViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/AppHooks.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/DatePattern.h"
#include "controls/JXProgressHUD.h"
#include "controls/PersonInfoCell.h"
#include "controls/Style.h"
#include "controls/TimePickerViewActionSheet.h"
#include "owner/CarManageNoRentCell.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Section 1's header height when the Kind gives it a title: the label at y 20, 15 high, ends at 35
// within this 40.
constexpr double kWindowHeaderWithTitle = 40;

std::shared_ptr<ui::Label> windowNoteLabel(const ui::Rect& frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(style::smallFont());
    label->setTextColor(style::settingNote());
    label->setText(text);
    return label;
}

}  // namespace

TimeWindowViewController::TimeWindowViewController(Kind kind) : kind_(std::move(kind)) { setTitle(kind_.title); }

void TimeWindowViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Color background = style::formPaper();
    view()->setBackgroundColor(background);
    mCustomBar()->addNavigationBarTitle(kind_.title);
    const CarDetailModel& car = *carDetailModel;
    // The Kind's member pointers choose which three fields of the car this screen reads.
    window = timewindow::load(car.*kind_.flag, car.*kind_.start, car.*kind_.end);

    const ui::Rect bounds = view()->bounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, kind_.tableTop, bounds.width(), bounds.height() - kind_.tableTop), ui::TableViewStyle::Grouped);
    tableView->setBackgroundColor(background);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

void TimeWindowViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // Kept for the tip of a failed save, which comes after this screen has left the stack.
    if (auto* navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        // Finds this screen in the stack and keeps the screen below it as the opener; if this
        // screen is not found, opener_ keeps its previous value.
        for (std::size_t i = 1; i < stack.size(); ++i) {
            if (stack[i].get() == this) opener_ = stack[i - 1];
        }
    }
}

void TimeWindowViewController::toggle() {
    // Changes only the local window; the record changes only after a successful save.
    window.on = !window.on;
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> TimeWindowViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // With switchRow, section 0 is a real switch made once and kept, so its action is attached
    // only once; without it, section 0 is a plain row with an image mark that toggles when
    // selected.
    if (indexPath.section == 0 && kind_.switchRow) {
        if (!switchCell) {
            switchCell = std::make_shared<CarManageNoRentCell>("timeWindowSwitch");
            switchCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            switchCell->textLabel()->setText(kind_.switchTitle);
            switchCell->rentSwitch->addAction(ui::ControlEvent::ValueChanged,
                                              bindWeak(*this, &TimeWindowViewController::toggle));
        }
        switchCell->rentSwitch->setOn(window.on);
        return switchCell;
    }
    auto cell = std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, "timeWindowRow");
    if (indexPath.section == 0) {
        cell->leftLabel->setText(kind_.switchTitle);
        auto mark = std::make_shared<ui::ImageView>(ui::Rect(table.bounds().width() - 30, 15, 20, 20));
        // marks[0] is shown while on and marks[1] while off.
        mark->setImage(ui::imageNamed(kind_.marks[window.on ? 0 : 1]));
        cell->contentView()->addSubview(mark);
        return cell;
    }
    // Row 0 is the start and row 1 the end, and the end carries its next-day mark when it has one.
    cell->leftLabel->setText(kind_.rowTitles[static_cast<std::size_t>(indexPath.row)]);
    cell->rightLabel->setText(indexPath.row == 0 ? window.start : window.end);
    return cell;
}

double TimeWindowViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    // Only section 1 can have a titled header; every other case uses the Kind's plain header
    // height.
    return section == 1 && !kind_.sectionHeader.empty() ? kWindowHeaderWithTitle : kind_.headerHeight;
}

std::shared_ptr<ui::View> TimeWindowViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                  long section) {
    auto header = std::make_shared<ui::View>();
    if (section == 1 && !kind_.sectionHeader.empty()) {
        header->addSubview(windowNoteLabel(ui::Rect(10, 20, table.bounds().width() - 20, 15), kind_.sectionHeader));
    }
    return header;
}

std::shared_ptr<ui::View> TimeWindowViewController::tableViewViewForFooterInSection(ui::TableView& table,
                                                                                  long section) {
    auto footer = std::make_shared<ui::View>();
    // The note sits under section 0, and only when the Kind gives one.
    if (section == 0 && !kind_.note.empty()) {
        footer->addSubview(windowNoteLabel(ui::Rect(10, 0, table.bounds().width() - 20, 30), kind_.note));
    }
    return footer;
}

void TimeWindowViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Section 0 toggles both as the switch cell and as the mark row; the time rows open the
    // picker.
    if (indexPath.section == 0) return toggle();
    timeCellClick(indexPath.row);
}

void TimeWindowViewController::timeCellClick(long row) {
    // Row 0 picks the start; any other row picks the end.
    const bool start = row == 0;
    const ui::Rect bounds = view()->bounds();
    pickerSheet = std::make_shared<TimePickerViewActionSheet>(
        ui::Rect(0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight));
    pickerSheet->customView(nullptr, start ? "最早时间" : "最晚时间", std::nullopt, false, std::nullopt);
    pickerSheet->setBackgroundColor(ui::Color::whiteColor());
    // The end is shown without its mark so it parses; a time that fails to parse leaves the picker
    // at its own default date.
    const std::string shown = start ? window.start : timewindow::withoutNextDay(window.end);
    if (auto seconds = dates::parse(shown, "HH:mm", dates::Zone::Beijing)) {
        pickerSheet->timePicker->setDate(static_cast<double>(*seconds));
    }
    // The table takes no touches while the sheet is up; touchView turns them back on.
    tableView->setUserInteractionEnabled(false);
    pickerSheet->touchView = bindWeak(*this, [](TimeWindowViewController& screen) {
        screen.tableView->setUserInteractionEnabled(true);
    });
    pickerSheet->finishTimePicker = bindWeak(*this, [start](TimeWindowViewController& screen, const std::string& time) {
        // A time equal to the other edge is refused: the window stays as it was and a tip asks for
        // different times.
        if (!timewindow::choose(screen.window, start ? timewindow::Edge::Start : timewindow::Edge::End, time)) {
            JXProgressHUD::getProgressHUDInstance()->showMessageTip(std::string(timewindow::kSameTimesTip),
                                                                    screen.view());
            return;
        }
        screen.tableView->reloadData();
    });
    pickerSheet->showInView(view());
}

void TimeWindowViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Saves each time the screen disappears, not only when it is popped.
    save();
}

void TimeWindowViewController::save() {
    // The table is made in viewDidLoad, so a screen whose view never loaded has nothing to save.
    if (!tableView) return;  // never shown
    const CarDetailModel& car = *carDetailModel;
    const auto values = timewindow::leaving(window, car.*kind_.start, car.*kind_.end);
    // No request when leaving gives nothing to send or the Kind has no send function.
    if (!values || !kind_.send) return;
    auto request = std::make_shared<NWCarManage>();
    // The answer comes after the screen has gone: the completion keeps the record, the block and the opener.
    request->setCompletion([record = carDetailModel, kind = kind_, values = *values, block = savedBlock(),
                            opener = opener_](const ApiAnswer& answer) {
        if (!answer.ok()) {
            // When the Kind says the request layer already tipped a refusal, no second tip is
            // shown.
            if (kind.layerTipsRefusals) return;  // the request layer told it
            const std::string text = answer.failureTip();
            // The tip goes on the opener's view if it is alive and loaded, otherwise through
            // AppHooks::tip.
            if (auto screen = opener.lock(); screen && screen->isViewLoaded()) {
                JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, screen->view());
            } else {
                AppHooks::tip(text);
            }
            return;
        }
        (*record).*kind.flag = values.flag;
        // The times are written only when the switch is on; while off, the record's own times were
        // sent and are kept as they are.
        if (values.flag == "1") {
            (*record).*kind.start = values.start;
            (*record).*kind.end = values.end;
        }
        // The block is told the saved flag, "1" or "0".
        if (block) block(values.flag);
    });
    // Sends with the car's id, or an empty id when it has none.
    kind_.send(*request, car.id.value_or(""), *values);
}

}  // namespace mulan
