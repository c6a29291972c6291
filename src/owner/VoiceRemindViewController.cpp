/*
 * Gives the shared time-window editor the voice reminder's settings: a title-and-switch row and
 * its texts, the car record's isVoiceToOrder flag and voice start and end times as the fields it
 * reads and writes, and a send that passes the save to saveVoiceRemindWithCarId.
 */
#include "owner/VoiceRemindViewController.h"

#include "Services/Requests/NWCarManage.h"

namespace mulan {

namespace {

TimeWindowViewController::Kind voiceRemindKind() {
    TimeWindowViewController::Kind kind;
    kind.title = "接单语音提醒";
    kind.tableTop = 79;
    kind.switchRow = true;
    kind.switchTitle = "  接单语音提醒";
    kind.sectionHeader = "设置语音提醒时段";
    kind.headerHeight = 0.01;
    kind.footerHeight = 0.01;
    kind.rowTitles = {"开始时间", "结束时间"};
    // The request layer shows every failure as a tip, so the editor adds none of its own.
    kind.layerTipsRefusals = true;
    kind.flag = &CarDetailModel::isVoiceToOrder;
    kind.start = &CarDetailModel::voiceStartTime;
    kind.end = &CarDetailModel::voiceEndTime;
    kind.send = [](NWCarManage& request, const std::string& carId, const timewindow::Save& save) {
        request.saveVoiceRemindWithCarId(carId, save.start, save.end, save.flag);
    };
    return kind;
}

}  // namespace

VoiceRemindViewController::VoiceRemindViewController() : TimeWindowViewController(voiceRemindKind()) {}

}  // namespace mulan
