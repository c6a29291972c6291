/*
 * Describes the pick-up and return hours to the shared time-window screen: its texts and pictures,
 * its two row titles, the car record's flag, start and end fields as member pointers, and a send
 * step that saves the three values through NWCarManage under the car's id.
 */
#include "owner/OwnerRentTimeController.h"

#include "Services/Requests/NWCarManage.h"

namespace mulan {

namespace {

TimeWindowViewController::Kind rentTimeKind() {
    TimeWindowViewController::Kind kind;
    kind.title = "取还车时间";
    kind.switchTitle = "取还车时间";
    kind.marks = {"manager_time_choose", "manager_time_cancel"};
    kind.note = "设置后，租客只能在您允许的时间段里取还车。";
    kind.headerHeight = 20;
    kind.footerHeight = 30;
    kind.rowTitles = {"最早时间", "最晚时间"};
    // The screen reads and writes these three fields of the car record directly through the member
    // pointers.
    kind.flag = &CarDetailModel::isSetTakeCarPeriod;
    kind.start = &CarDetailModel::byCarPeriod;
    kind.end = &CarDetailModel::backCarPeriod;
    kind.send = [](NWCarManage& request, const std::string& carId, const timewindow::Save& save) {
        request.saveTakeCarPeriodWithCarID(carId, save.flag, save.start, save.end);
    };
    return kind;
}

}  // namespace

OwnerRentTimeController::OwnerRentTimeController() : TimeWindowViewController(rentTimeKind()) {}

}  // namespace mulan
