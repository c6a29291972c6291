#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Utils/ZRCalendarLogic.h"
#include "platform/ui/CollectionView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Label;
}  // namespace mulan::ui

namespace mulan {

class TimePickerViewActionSheet;

// The rent-date calendar. The opener sets its title, modes, the car and the block that receives the chosen date
// and time; the calendar closes itself before it calls the block.
//
// Renter mode (selection type 0): months from today, with the days not rentable all day, the partly booked days,
// holidays and the holiday price; a selectable day opens a time sheet in quarter hours. Owner mode (selection
// type 1): days toggle between rentable and not; "完成" saves them for the car and closes the screen.
class CalendarHomeViewController : public AbsViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    // The chosen date ("yyyy-MM-dd") and the chosen date and time ("yyyy-MM-dd HH:mm").
    using CalendarBlock = std::function<void(const std::string& date, const std::string& dateTime)>;
    // The saved text ("yyyy-MM-dd" days joined by commas) and the same days as a list.
    using CalendarArrayBlock = std::function<void(const std::string& notRentTime, const std::vector<std::string>& days)>;

    CalendarHomeViewController() = default;
    std::string className() const override { return "CalendarHomeViewController"; }
    void viewDidLoad() override;

    std::string calendartitle;
    int calendarSelectetType = 0;  // 0 renter: a date, then a time; 1 owner: not-rentable days
    std::optional<CarDetailModel> receiveCarModel;
    int calendarEnterType = 0;  // 0 from the car detail; 1 from an order screen (may ask a return time)
    long indexRow = 0;          // 1 the pick-up time, 2 the return time
    int notRentToDay = 0;       // days shown
    std::optional<std::string> toDateforString;
    std::optional<double> getCarDateTime;  // the chosen pick-up, the lowest return time today
    CalendarBlock calendarblock;
    CalendarArrayBlock calendarArrayblock;

    // Loaded lists.
    std::vector<std::vector<CalendarDayModel>> calendarMonth;
    CalendarLogic Logic;
    std::vector<double> allNotRentDates;
    std::vector<int> imageTypeArray;  // 0 not rentable all day, 1 partly booked
    std::vector<double> vacationArray;
    std::vector<HolidayModel> holidayArray;
    std::vector<double> holidayDateArray;
    std::string selectedDateStr;
    std::string dateTimeStr;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<TimePickerViewActionSheet> timeSheet;
    std::shared_ptr<ui::View> spansBand;             // the booked spans above the sheet
    std::shared_ptr<ui::View> partTimeNotRentBgView;  // the red band over the picker's row

    void setNotRentToDay(int days);
    void selectTimeWithDate(const CalendarDayModel& day);
    void saveNotRentDays();

    long numberOfSectionsInCollectionView(ui::CollectionView&) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&,
                                                                                const ui::IndexPath&) override;
    std::shared_ptr<ui::View> collectionViewHeaderForSection(ui::CollectionView&, long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<ui::View> weekHeader() const;
    // The whole-day (0) or booked (1) type of a date, when it is in the list.
    std::optional<int> notRentType(double date) const;
    bool dayTakesTouches(const CalendarDayModel& day) const;
    void timeChanged();
    double now_ = 0;
};

}  // namespace mulan
