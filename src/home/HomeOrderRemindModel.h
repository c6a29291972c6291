#pragma once

// The records of the home screen's order reminder ("data" of the reminder answer).

#include <optional>

#include "Services/Models/Mapping.h"

namespace mulan {

// The car of a reminded order.
struct RemindCarModel : mapping::Record<RemindCarModel> {
    mapping::Text id;
    mapping::Text address;    // the pick-up place
    mapping::Text carName;
    mapping::Text latitude;   // the pick-up place, decimal degrees
    mapping::Text longitude;
    mapping::Text plateNum;
    mapping::Text obdCode;    // the in-car device; empty or absent: none
    mapping::Text userPhone;  // the owner's
    mapping::Text userName;
    MULAN_FIELDS(RemindCarModel);
};

// The order that needs an action now.
struct RemindOrderModel : mapping::Record<RemindOrderModel> {
    mapping::Text id;
    mapping::Text backCarTime;  // the agreed return, whole seconds since 1970
    mapping::Text surplusTime;  // sent by the server; nothing reads it
    mapping::Text orderState;
    mapping::Text rentPhone;
    mapping::Text rentUserName;
    std::optional<RemindCarModel> car;
    MULAN_FIELDS(RemindOrderModel);
};

// The reminder: the order with the role in which the user sees it, or a comment that is due.
struct HomeOrderRemindModel : mapping::Record<HomeOrderRemindModel> {
    mapping::Text loginType;  // "0" renter, "1" owner
    std::optional<RemindOrderModel> order;
    mapping::Text isComment;  // "1": the comment prompt instead of the card
    mapping::Text orderId;    // the order of the comment prompt
    MULAN_FIELDS(HomeOrderRemindModel);
};

}  // namespace mulan
