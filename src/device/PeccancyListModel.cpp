/*
 * Maps a violation record from the answer and turns its raw fields into the texts shown on screen:
 * the handling state with its colour, the date and time pieces, and the fine and points with their
 * units.
 */
#include "device/PeccancyListModel.h"

#include "Utils/Utf16.h"
#include "controls/Style.h"

namespace mulan {

// Lists each of the struct's 21 members, in the struct's order.
MULAN_RECORD(PeccancyListModel, MULAN_FIELD(id), MULAN_FIELD(unique), MULAN_FIELD(hphm), MULAN_FIELD(catchCity),
             MULAN_FIELD(catchUnit), MULAN_FIELD(handleAddress), MULAN_FIELD(handleAddressTel), MULAN_FIELD(infoSource),
             MULAN_FIELD(wDate), MULAN_FIELD(wArea), MULAN_FIELD(wAct), MULAN_FIELD(wCode), MULAN_FIELD(wFen),
             MULAN_FIELD(wMoney), MULAN_FIELD(wLastUpdate), MULAN_FIELD(wChuli), MULAN_FIELD(wChuliDate),
             MULAN_FIELD(lastupdate_code), MULAN_FIELD(lastupdate_desc), MULAN_FIELD(createTime), MULAN_FIELD(lists))

namespace peccancy {

State state(const std::optional<std::string>& wChuli) {
    const std::string code = wChuli.value_or("");
    if (code == "0") return {"未处理", style::penalty()};
    if (code == "3") return {"已处理", style::settled()};
    if (code == "4") return {"自行处理", style::noteText()};
    // Any other code, and a missing one, gives an empty text and no colour.
    return {};
}

std::string datePiece(const std::optional<std::string>& wDate) {
    const std::string text = wDate.value_or("");
    // With no space, find gives npos and substr keeps the whole text; a missing date gives an
    // empty text.
    return text.substr(0, text.find(' '));
}

std::string timePiece(const std::optional<std::string>& wDate) {
    const std::string text = wDate.value_or("");
    const std::size_t space = text.rfind(' ');
    return space == std::string::npos ? text : text.substr(space + 1);
}

// For "HH:mm:ss" the five-unit prefix is "HH:mm".
std::string shortTime(const std::optional<std::string>& wDate) { return utf16::prefix(timePiece(wDate), 5); }

std::string fine(const std::optional<std::string>& wMoney) { return wMoney.value_or("") + "元"; }

std::string points(const std::optional<std::string>& wFen) { return wFen.value_or("") + "分"; }

}  // namespace peccancy

}  // namespace mulan
