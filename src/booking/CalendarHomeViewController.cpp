/*
 * Shows a month-grid calendar for one car in two modes chosen by calendarSelectetType: 1 lets the
 * owner mark and unmark days not for rent and save them with "完成"; any other value lets a renter
 * pick a day and then a time. setNotRentToDay gathers the holiday, vacation, not-rent and booked
 * dates into parallel arrays, builds calendarMonth with Logic.reloadCalendarView, and rebuilds the
 * week header and the collection view. collectionViewCellForItemAtIndexPath paints each day, and a
 * tap reaches collectionViewDidSelectItemAtIndexPath, which either toggles the mark or opens the
 * time sheet through selectTimeWithDate. timeChanged veils a booked time. The owner's days go out
 * through saveNotRentDays and calendarArrayblock; the renter's choice goes out through
 * calendarblock.
 */
#include "booking/CalendarHomeViewController.h"

#include <algorithm>

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Singleton/GlobalModel.h"
#include "booking/CalendarRules.h"
#include "controls/Style.h"
#include "controls/TimePickerViewActionSheet.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

constexpr const char* kDayCell = "DayCell";
// Each day row is 45 points tall, and each month header is 50 points tall.
constexpr double kDayHeight = 45, kMonthHeaderHeight = 50;

// Entries that are not strings, or that do not parse to a date, give nullopt and are skipped by
// the callers.
std::optional<double> dayDate(const mapping::json& entry) {
    if (!entry.is_string()) return std::nullopt;
    return ZRCalendarLogic::stringToNsDateWithString(entry.get<std::string>());
}

// One day of the month grid: its number (or a holiday text), a second line and the dot behind them. The number is
// a button that takes touches only on a day whose tap does something, so that a finger on any other day reaches
// nothing of it.
class CalendarDayCell : public ui::CollectionViewCell {
public:
    // The subviews are added as dot, number, second, so the dot lies under the number.
    explicit CalendarDayCell(const std::string& identifier) : ui::CollectionViewCell(identifier) {
        dot = std::make_shared<ui::ImageView>();
        number = std::make_shared<ui::Button>();
        // The button is the cell's own child: it calls only while the cell lives.
        number->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
            if (onTap) onTap();
        });
        second = std::make_shared<ui::Label>();
        second->setTextAlignment(ui::TextAlignment::Center);
        second->setFont(style::tinyFont());
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{dot, number, second}) {
            contentView()->addSubview(view);
        }
    }
    std::string className() const override { return "CalendarDayCell"; }

    // Example: on a 375-wide screen a day is about 53.6 wide and 45 tall. The number is about 43.6
    // tall, or 30.6 when a holiday price shows, leaving room for the second line. The second line
    // sits at y = 25, or at y = 20 on screens 320 wide or narrower.
    void layoutSubviews() override {
        ui::CollectionViewCell::layoutSubviews();
        const double w = bounds().width(), h = bounds().height();
        const bool narrow = ui::Application::shared().screenBounds().width() <= 320;
        number->setFrame({0, 0, w, holidayPrice ? w - 23 : w - 10});
        second->setFrame({0, h - (narrow ? 25 : 20), w, 12});
        dot->setFrame(narrow ? ui::Rect{5, 0, w - 10, w - 10} : ui::Rect{10, 5, w - 20, w - 20});
    }

    void setNumber(const std::string& text, const ui::Font& font) {
        number->setTitle(text);
        number->titleLabel()->setFont(font);
    }

    std::shared_ptr<ui::ImageView> dot;
    std::shared_ptr<ui::Button> number;
    std::shared_ptr<ui::Label> second;
    // Replaced on every dequeue with a handler for the cell's current index path.
    std::function<void()> onTap;
    // Reset on every dequeue. It shortens the number so the price line fits under it.
    bool holidayPrice = false;
};

}  // namespace

void CalendarHomeViewController::viewDidLoad() {
    // The title is set before the base viewDidLoad, and the bar title repeats it.
    setTitle(calendartitle);
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    mCustomBar()->addNavigationBarTitle(calendartitle);
    setNotRentToDay(notRentToDay);
}

void CalendarHomeViewController::setNotRentToDay(int days) {
    // Captured once. Greying of past days and the tap rules use this time until the next call.
    now_ = platform::Services::current().clock().now();
    // Works on a copy of the car, or an empty model when none was given.
    const CarDetailModel car = receiveCarModel.value_or(CarDetailModel{});
    // All lists are cleared so that a repeated call does not stack dates.
    vacationArray.clear();
    holidayArray.clear();
    holidayDateArray.clear();
    allNotRentDates.clear();
    imageTypeArray.clear();
    // A holiday whose date does not parse is dropped from both lists together, which keeps
    // holidayArray[i] matching holidayDateArray[i].
    if (const auto& holidays = globalModel->holidaysModel) {
        for (const auto& entry : holidays->vacations.value_or(mapping::List{})) {
            if (auto date = dayDate(entry)) vacationArray.push_back(*date);
        }
        for (const auto& entry : holidays->holiday.value_or(mapping::List{})) {
            auto holiday = HolidayModel::fromJson(entry);
            if (!holiday) continue;
            auto date = ZRCalendarLogic::stringToNsDateWithString(holiday->vacation.value_or(""));
            if (!date) continue;
            holidayDateArray.push_back(*date);
            holidayArray.push_back(*holiday);
        }
    }
    // Whole-day not-rent dates get type 0 in imageTypeArray, which stays parallel to
    // allNotRentDates.
    for (const auto& entry : car.notRentDate.value_or(mapping::List{})) {
        if (auto date = dayDate(entry)) {
            allNotRentDates.push_back(*date);
            imageTypeArray.push_back(0);
        }
    }
    // Owner mode adds "完成". Renter mode instead appends the booked dates with type 1, so the owner
    // never sees bookings as marks.
    if (calendarSelectetType == 1) {
        mCustomBar()->addRightTitle("完成", this, bindWeak(*this, [](CalendarHomeViewController& screen, ui::Control&) {
                                        screen.saveNotRentDays();
                                    }),
                                    std::nullopt, std::nullopt);
    } else {
        for (const auto& entry : car.occupyTime.value_or(mapping::List{})) {
            auto booked = OccupyTimeModel::fromJson(entry);
            if (!booked) continue;
            if (auto date = ZRCalendarLogic::stringToNsDateWithString(booked->date.value_or(""))) {
                allNotRentDates.push_back(*date);
                imageTypeArray.push_back(1);
            }
        }
    }
    // The days argument goes to the calendar logic together with now_ and the collected dates.
    calendarMonth = Logic.reloadCalendarView(now_, allNotRentDates, days);

    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto header = weekHeader();
    view()->addSubview(header);
    // The grid starts at the header's bottom, which sits at style::kBarHeight.
    const double top = header->frame().maxY();
    ui::CollectionViewFlowLayout layout;
    // Seven equal columns make one week per row.
    layout.itemSize = {screen.width() / 7, kDayHeight};
    layout.minimumLineSpacing = layout.minimumInteritemSpacing = 0;
    layout.headerHeight = kMonthHeaderHeight;
    layout.sectionHeadersPinToVisibleBounds = true;
    // A collection view from an earlier call is removed before the new one replaces it.
    if (collectionView) collectionView->removeFromSuperview();
    collectionView = std::make_shared<ui::CollectionView>(ui::Rect{0, top, screen.width(), screen.height() - top}, layout);
    collectionView->setBackgroundColor(ui::Color::whiteColor());
    collectionView->registerCellFactory(kDayCell, [](const std::string& id) { return std::make_shared<CalendarDayCell>(id); });
    collectionView->setDataSource(weakOf(*this));
    collectionView->setCollectionDelegate(weakOf(*this));
    view()->addSubview(collectionView);
    collectionView->reloadData();
}

std::shared_ptr<ui::View> CalendarHomeViewController::weekHeader() const {
    const double width = ui::Application::shared().screenBounds().width();
    // The renter header is 64 tall so a legend fits above the weekday row at y = 32. The owner
    // header is 44 tall, with the row at y = 10.
    const bool renter = calendarSelectetType == 0;
    auto header = std::make_shared<ui::View>(ui::Rect{0, style::kBarHeight, width, renter ? 64.0 : 44.0});
    header->setBackgroundColor(style::headerPaper());
    header->setClipsToBounds(true);
    // Example: with a width of 375 each label is 335 / 7 ≈ 47.9 wide, and label i starts at 5 + i
    // × 52.9.
    const double rowY = renter ? 32 : 10, labelWidth = (width - 40) / 7;
    const char* names[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 7; ++i) {
        auto label = std::make_shared<ui::Label>(ui::Rect{5 + i * (labelWidth + 5), rowY, labelWidth, 32});
        label->setText(names[i]);
        label->setFont(style::bodyFont());
        label->setTextColor(style::ink());
        label->setTextAlignment(ui::TextAlignment::Center);
        header->addSubview(label);
    }
    auto line = std::make_shared<ui::ImageView>(ui::Rect{0, header->frame().height() - 1, width, 1});
    line->setImage(ui::imageNamed("search_car_line_02"));
    header->addSubview(line);
    if (!renter) return header;
    // The two legend items sit 100 points left and 20 points right of the center.
    const struct {
        const char* image;
        const char* text;
        double x;
    } legend[] = {{"calendar_point", " 全天不可租", width / 2 - 100}, {"calendar_circle", " 部分时间可租", width / 2 + 20}};
    for (const auto& item : legend) {
        auto image = std::make_shared<ui::ImageView>(ui::Rect{item.x, 7, 18, 18});
        image->setImage(ui::imageNamed(item.image));
        header->addSubview(image);
        auto label = std::make_shared<ui::Label>(ui::Rect{item.x + 18, 7, 100, 18});
        label->setText(item.text);
        label->setFont(style::detailFont());
        label->setTextColor(ui::Color::black());
        header->addSubview(label);
    }
    return header;
}

// Returns the type of the first entry with this date, or nullopt when the date is neither marked
// nor booked.
std::optional<int> CalendarHomeViewController::notRentType(double date) const {
    auto it = std::find(allNotRentDates.begin(), allNotRentDates.end(), date);
    if (it == allNotRentDates.end()) return std::nullopt;
    return imageTypeArray[static_cast<std::size_t>(it - allNotRentDates.begin())];
}

bool CalendarHomeViewController::dayTakesTouches(const CalendarDayModel& day) const {
    // In owner mode every day that is neither blank nor out of range takes a tap.
    if (calendarSelectetType == 1) return day.style != CalendarDayModel::kBlank && day.style != CalendarDayModel::kOutOfRange;
    // Collects the distinct whole-day (type 0) dates for the renter rules.
    std::vector<double> wholeDay;
    for (std::size_t i = 0; i < allNotRentDates.size(); ++i) {
        if (imageTypeArray[i] == 0 && std::find(wholeDay.begin(), wholeDay.end(), allNotRentDates[i]) == wholeDay.end()) {
            wholeDay.push_back(allNotRentDates[i]);
        }
    }
    // The first entry of a date wins: a booked entry after a whole-day one changes nothing.
    if (notRentType(day.date()) == 0) return false;
    // The remaining renter cases are decided by CalendarRules from now_, Logic.before and the
    // whole-day dates.
    return CalendarRules::renterTapOpensSheet(day, now_, Logic.before, wholeDay);
}

long CalendarHomeViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    // There is one section per month in calendarMonth.
    return static_cast<long>(calendarMonth.size());
}

long CalendarHomeViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    return static_cast<long>(calendarMonth[section].size());
}

std::shared_ptr<ui::View> CalendarHomeViewController::collectionViewHeaderForSection(ui::CollectionView&, long section) {
    const double width = ui::Application::shared().screenBounds().width();
    const auto& month = calendarMonth[section];
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kMonthHeaderHeight});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto title = std::make_shared<ui::Label>(ui::Rect{0, 20, width, 30});
    // The month title is taken from the section's sixteenth entry. A section with 15 or fewer
    // entries gets no title.
    if (month.size() > 15) title->setText(std::to_string(month[15].year) + "年 " + std::to_string(month[15].month) + "月");
    title->setFont(style::largeFont());
    title->setTextColor(style::ink());
    title->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(title);
    auto line = std::make_shared<ui::ImageView>(ui::Rect{15, kMonthHeaderHeight - 1, width - 30, 1});
    line->setImage(ui::imageNamed("search_car_line_02"));
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::CollectionViewCell> CalendarHomeViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    // A static cast, which relies on the factory registered in setNotRentToDay making only
    // CalendarDayCell.
    auto cell = std::static_pointer_cast<CalendarDayCell>(view.dequeueReusableCellWithReuseIdentifier(kDayCell, path));
    const CalendarDayModel& day = calendarMonth[path.section][path.row];
    const ui::Color grey = ui::Color::lightGray();
    // Clears everything a reused cell may still carry from another day.
    cell->holidayPrice = false;
    cell->second->setText("");
    cell->dot->setHidden(true);
    cell->number->setHidden(day.style == CalendarDayModel::kBlank);
    // A day.holiday text replaces the number, in the smaller footnote font.
    cell->setNumber(day.holiday.empty() ? std::to_string(day.day) : day.holiday,
                    day.holiday.empty() ? style::bodyFont() : style::footnoteFont());
    switch (day.style) {
        case CalendarDayModel::kOutOfRange:
            cell->number->setTitleColor(grey);
            cell->second->setTextColor(grey);
            break;
        case CalendarDayModel::kMarked:
            cell->number->setTitleColor(ui::Color::whiteColor());
            cell->dot->setImage(ui::imageNamed("calendar_point"));
            cell->dot->setHidden(false);
            break;
        default:
            cell->number->setTitleColor(style::ink());
            cell->second->setTextColor(style::ink());
            break;
    }
    const double date = day.date();
    if (day.style != CalendarDayModel::kBlank) {
        // A price shows only when the car has a non-empty holidayMoney and the date is in
        // vacationArray. The number then gets the bold tiny font.
        const std::string price = receiveCarModel ? receiveCarModel->holidayMoney.value_or("") : std::string();
        if (!price.empty() && std::find(vacationArray.begin(), vacationArray.end(), date) != vacationArray.end()) {
            cell->second->setText("￥" + price);
            cell->number->titleLabel()->setFont(style::boldTinyFont());
            cell->holidayPrice = true;
        }
        // A holiday name from the global list overrides the number or the day.holiday text.
        auto holiday = std::find(holidayDateArray.begin(), holidayDateArray.end(), date);
        if (holiday != holidayDateArray.end()) {
            cell->setNumber(holidayArray[static_cast<std::size_t>(holiday - holidayDateArray.begin())]
                                .holidayName.value_or(""),
                            style::footnoteFont());
        }
        // Only the renter sees not-rent dots: a filled dot with a white number for type 0, and a
        // circle for type 1.
        const auto type = notRentType(date);
        if (type && calendarSelectetType == 0) {
            cell->dot->setHidden(false);
            if (*type == 0) {
                cell->number->setTitleColor(ui::Color::whiteColor());
                cell->dot->setImage(ui::imageNamed("calendar_point"));
            } else {
                cell->number->setTitleColor(style::ink());
                cell->second->setTextColor(style::ink());
                cell->dot->setImage(ui::imageNamed("calendar_circle"));
            }
        }
    }
    // A day already past looks as unavailable as it is, whatever it was marked or booked.
    if (day.style != CalendarDayModel::kBlank && CalendarRules::isBeforeToday(day, now_)) {
        cell->number->setTitleColor(grey);
        cell->second->setTextColor(grey);
        cell->dot->setHidden(true);
    }
    // The button takes touches only on non-blank days that pass dayTakesTouches. Other taps fall
    // through to nothing.
    cell->number->setUserInteractionEnabled(day.style != CalendarDayModel::kBlank && dayTakesTouches(day));
    // Captures the path by value and routes the tap through the same method as the collection
    // delegate.
    cell->onTap = bindWeak(*this, [path](CalendarHomeViewController& calendar) {
        if (calendar.collectionView) calendar.collectionViewDidSelectItemAtIndexPath(*calendar.collectionView, path);
    });
    // Layout is requested because holidayPrice changes the number's height.
    cell->setNeedsLayout();
    return cell;
}

void CalendarHomeViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view,
                                                                       const ui::IndexPath& path) {
    // Taken by reference, so the owner's toggle changes calendarMonth itself.
    CalendarDayModel& day = calendarMonth[path.section][path.row];
    // Checked again because the delegate path can arrive for any cell.
    if (!dayTakesTouches(day)) return;
    if (calendarSelectetType == 1) {
        // A marked day becomes unmarked, and any other style becomes marked.
        day.style = day.style == CalendarDayModel::kMarked ? CalendarDayModel::kUnmarked : CalendarDayModel::kMarked;
        view.reloadData();
        return;
    }
    // The first ten characters of the day's text are kept. The booked-span lookups and the result
    // texts use them.
    selectedDateStr = day.toString().substr(0, 10);
    selectTimeWithDate(day);
    view.reloadData();
}

void CalendarHomeViewController::selectTimeWithDate(const CalendarDayModel& day) {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The grid is disabled while the sheet is open. The touchView handler enables it again.
    collectionView->setUserInteractionEnabled(false);
    const double now = platform::Services::current().clock().now();
    // CalendarRules returns the sheet title, the earliest selectable time and the starting time,
    // based on the day, indexRow, calendarEnterType, the current time and getCarDateTime.
    const auto setup = CalendarRules::sheetSetup(day.toString().substr(0, 10), indexRow, calendarEnterType, now,
                                                 getCarDateTime);
    timeSheet = std::make_shared<TimePickerViewActionSheet>(
        ui::Rect{0, screen.height(), screen.width(), CustomActionSheetBase::kSheetHeight});
    timeSheet->customView(nullptr, setup.title, std::nullopt, false, std::nullopt);
    timeSheet->timePicker->setMinimumDate(setup.minimum);
    timeSheet->timePicker->setDate(setup.start);
    timeSheet->timePicker->addAction(ui::ControlEvent::ValueChanged,
                                     bindWeak(*this, [](CalendarHomeViewController& calendar, ui::Control&) {
                                         calendar.timeChanged();
                                     }));
    // A 34-point veil inside the sheet at y = 135. It ignores touches and stays hidden until
    // timeChanged finds the chosen time booked.
    partTimeNotRentBgView = std::make_shared<ui::View>(ui::Rect{0, 135, screen.width(), 34});
    partTimeNotRentBgView->setBackgroundColor(style::busyVeil());
    partTimeNotRentBgView->setUserInteractionEnabled(false);
    partTimeNotRentBgView->setHidden(true);
    timeSheet->addSubview(partTimeNotRentBgView);

    const auto lines = CalendarRules::bandLines(CalendarRules::bookedSpans(receiveCarModel.value_or(CarDetailModel{}),
                                                                           selectedDateStr));
    // Any band left from an earlier sheet is removed first.
    if (spansBand) spansBand->removeFromSuperview();
    spansBand.reset();
    if (!lines.empty()) {
        // Example: three booked spans give a 3 × 25 + 10 = 85-point band placed just above the
        // sheet's height from the bottom.
        const double height = static_cast<double>(lines.size()) * 25 + 10;
        spansBand = std::make_shared<ui::View>(
            ui::Rect{0, screen.height() - CustomActionSheetBase::kSheetHeight - height, screen.width(), height});
        spansBand->setBackgroundColor(ui::Color::whiteColor());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto label = std::make_shared<ui::Label>(ui::Rect{0, 10 + 25.0 * static_cast<double>(i), screen.width(), 20});
            label->setText(lines[i]);
            label->setFont(style::bodyFont());
            label->setTextColor(style::busy());
            label->setTextAlignment(ui::TextAlignment::Center);
            spansBand->addSubview(label);
        }
    }
    timeSheet->showInView(view());
    // Added after the sheet, so the band lies above it.
    if (spansBand) view()->addSubview(spansBand);
    timeSheet->touchView = bindWeak(*this, [](CalendarHomeViewController& calendar) {
        calendar.collectionView->setUserInteractionEnabled(true);
        if (calendar.spansBand) calendar.spansBand->removeFromSuperview();
        calendar.spansBand.reset();
    });
    timeSheet->finishTimePicker = bindWeak(*this, [](CalendarHomeViewController& calendar, const std::string& time) {
        // The result is the chosen date, a space, and the time the sheet returned.
        calendar.dateTimeStr = calendar.selectedDateStr + " " + time;
        // The block runs after the screen has left; keep it and the texts past the pop.
        auto block = calendar.calendarblock;
        const std::string date = calendar.selectedDateStr, dateTime = calendar.dateTimeStr;
        // The screen is popped without animation before the block runs.
        if (auto* navigation = calendar.navigationController()) navigation->popViewControllerAnimated(false);
        if (block) block(date, dateTime);
    });
    // Sets the veil for the starting time before any change.
    timeChanged();
}

void CalendarHomeViewController::timeChanged() {
    if (!timeSheet || !timeSheet->timePicker || !partTimeNotRentBgView) return;
    // The picker date is cut to whole seconds, and characters 11 to 15 of its formatted text are
    // taken as the time.
    const auto seconds = static_cast<std::int64_t>(timeSheet->timePicker->date());
    const std::string time = ZRCalendarLogic::stringFromDate(static_cast<double>(seconds)).substr(11, 5);
    const auto spans = CalendarRules::bookedSpans(receiveCarModel.value_or(CarDetailModel{}), selectedDateStr);
    // The veil shows only while that time falls in one of the day's booked spans.
    partTimeNotRentBgView->setHidden(!CalendarRules::isBooked(spans, time));
}

void CalendarHomeViewController::saveNotRentDays() {
    // Nothing is sent without a car or without shown months.
    if (!receiveCarModel || calendarMonth.empty()) return;
    // The range runs from day 01 of the first shown month, built from the first eight characters
    // of entry 15, to the last day of the last shown month.
    const std::string shownFirst = calendarMonth.front()[15].toString().substr(0, 8) + "01";
    const auto& lastMonth = calendarMonth.back();
    const std::string shownLast = ZRCalendarLogic::dateToStringWithDate(ZRCalendarLogic::lastDayOfCurrentMonth(lastMonth[15].date()));
    const auto days = CalendarRules::ownerSavedDays(calendarMonth, *receiveCarModel, shownFirst, shownLast);
    const std::string text = CalendarRules::joinDays(days);
    auto request = std::make_shared<NWCarManage>();
    // The answer comes after the screen has closed: the completion keeps what it needs by value.
    request->setCompletion([car = *receiveCarModel, block = calendarArrayblock, text, days](const ApiAnswer& answer) mutable {
        if (!answer.ok()) return;  // the request layer told why
        car.notRentTime = text;
        // The saved days are stored on the car copy as a mapping::List before update and the
        // RefreshCarInfo notice.
        mapping::List list(days.begin(), days.end());
        car.notRentDate = list;
        car.update();
        notify::post(notify::RefreshCarInfo);
        if (block) block(text, days);
    });
    // The request is sent and the screen pops right away, without waiting for the answer.
    request->setNotRentTimeWithCarId(receiveCarModel->id, text);
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
