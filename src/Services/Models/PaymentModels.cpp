/*
 * Defines the field tables of the payment and wallet records. Each fields() builds its static
 * table on first use and sorts it by key, and fromJson, listFromJson and toJson read through it.
 */
#include "Services/Models/PaymentModels.h"

namespace mulan {

// TKitingModel's money is the only required field in this file. A missing or null key drops the
// application, while "12.50" reads as 12.5 and true as 1. billMoney is text, so a number 100
// becomes "100" and 12.5 stays "12.5".
MULAN_RECORD(ReletOrderModel,
             MULAN_FIELD(order_state), MULAN_FIELD(id), MULAN_FIELD(xOrderNum), MULAN_FIELD(appTime),
             MULAN_FIELD(backCarTime), MULAN_FIELD(lastTime), MULAN_FIELD(xRentCost), MULAN_FIELD(xInsuranceCost),
             MULAN_FIELD(xTotalCost), MULAN_FIELD(xOrderStatus), MULAN_FIELD(xExpirationDate), MULAN_FIELD(tradeNum),
             MULAN_FIELD(xPayType), MULAN_FIELD(xStartTime), MULAN_FIELD(xEndTime), MULAN_FIELD(createTime),
             MULAN_FIELD(xParentId))

MULAN_RECORD(CardModel,
             MULAN_FIELD(bankName), MULAN_FIELD(bankInfo), MULAN_FIELD(cardMonth), MULAN_FIELD(cardFlag),
             MULAN_FIELD(cardNum), MULAN_FIELD(bankAcct), MULAN_FIELD(cardType), MULAN_FIELD(certificateNum),
             MULAN_FIELD(certificateType), MULAN_FIELD(createTime), MULAN_FIELD(id), MULAN_FIELD(phone),
             MULAN_FIELD(userName), MULAN_FIELD(accName), MULAN_FIELD(userId), MULAN_FIELD(bankId),
             MULAN_FIELD(iconPath), MULAN_FIELD(backgroundPath))

MULAN_RECORD(BankModel, MULAN_FIELD(id), MULAN_FIELD(name), MULAN_FIELD(code))

MULAN_RECORD(PresentHistoryAccountModel,
             MULAN_FIELD(id), MULAN_FIELD(bankName), MULAN_FIELD(cardNum), MULAN_FIELD(cardType),
             MULAN_FIELD(isDefault), MULAN_FIELD(iconPath), MULAN_FIELD(backgroundPath), MULAN_FIELD(presentState))

MULAN_RECORD(TKitingModel, MULAN_FIELD(adminTime), MULAN_FIELD(applyState), MULAN_FIELD_REQUIRED(money))

MULAN_RECORD(BillRecordModel, MULAN_FIELD(createTime), MULAN_FIELD(billName), MULAN_FIELD(billMoney), MULAN_FIELD(type))

}  // namespace mulan
