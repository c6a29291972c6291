/*
 * Pairs each of the three reminder records with its field list for the mapping macros. Every
 * member declared in the header appears once, in declared order, including the nested car and
 * order.
 */
#include "home/HomeOrderRemindModel.h"

namespace mulan {

MULAN_RECORD(RemindCarModel,
             MULAN_FIELD(id), MULAN_FIELD(address), MULAN_FIELD(carName), MULAN_FIELD(latitude),
             MULAN_FIELD(longitude), MULAN_FIELD(plateNum), MULAN_FIELD(obdCode), MULAN_FIELD(userPhone),
             MULAN_FIELD(userName))

MULAN_RECORD(RemindOrderModel,
             MULAN_FIELD(id), MULAN_FIELD(backCarTime), MULAN_FIELD(surplusTime), MULAN_FIELD(orderState),
             MULAN_FIELD(rentPhone), MULAN_FIELD(rentUserName), MULAN_FIELD(car))

MULAN_RECORD(HomeOrderRemindModel,
             MULAN_FIELD(loginType), MULAN_FIELD(order), MULAN_FIELD(isComment), MULAN_FIELD(orderId))

}  // namespace mulan
