#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "platform/ui/Color.h"

namespace mulan {

// One traffic violation of "data"."list". Every field is carried; the screens show the date, place, act, fine,
// points, handling state and plate.
struct PeccancyListModel : mapping::Record<PeccancyListModel> {
    mapping::Text id;
    mapping::Text unique;
    mapping::Text hphm;  // the plate
    mapping::Text catchCity;
    mapping::Text catchUnit;
    mapping::Text handleAddress;
    mapping::Text handleAddressTel;
    mapping::Text infoSource;
    mapping::Text wDate;  // "yyyy-MM-dd HH:mm:ss"
    mapping::Text wArea;
    mapping::Text wAct;
    mapping::Text wCode;
    mapping::Text wFen;    // points
    mapping::Text wMoney;  // fine in yuan
    mapping::Text wLastUpdate;
    mapping::Text wChuli;  // "0" open, "3" handled, "4" handled by the party itself
    mapping::Text wChuliDate;
    mapping::Text lastupdate_code;
    mapping::Text lastupdate_desc;
    mapping::Text createTime;
    mapping::Text lists;
    MULAN_FIELDS(PeccancyListModel);
};

namespace peccancy {

struct State {
    std::string text;
    std::optional<ui::Color> color;  // of the text and the card's top stripe; none for an unknown state
};
// "未处理" #DD335A, "已处理" #4E7BFF, "自行处理" #555555; nothing for any other value.
State state(const std::optional<std::string>& wChuli);

// The date and time of a "date time" text: the first and the last space-separated piece (a text without a space
// gives itself twice).
std::string datePiece(const std::optional<std::string>& wDate);
std::string timePiece(const std::optional<std::string>& wDate);
// The detail's time: the first five characters of the last piece (hours and minutes); a shorter piece whole.
std::string shortTime(const std::optional<std::string>& wDate);

std::string fine(const std::optional<std::string>& wMoney);   // "%@元"
std::string points(const std::optional<std::string>& wFen);   // "%@分"

inline constexpr const char* kOrderEmpty =
    "您好，订单期间我们没有查询到违章。如果您自行查询到违章记录，请及时联系我们。";
inline constexpr const char* kCarEmpty =
    "您好，我们会定时进行违章查询，查询结果将在这里显示，并协调租客进行违章处理，如您提前获知违章信息，请及时与我们进行联系，我们将协助处理。";
// A list that could not be fetched says only this.
inline constexpr const char* kNoData = "暂无数据";
inline constexpr const char* kNotice =
    "温馨提示：在收到平台通知有违章行为后，租客应及时办理违章。若逾期办理，平台将扣押租客的预授权。";

}  // namespace peccancy

}  // namespace mulan
