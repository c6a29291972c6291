#pragma once

// Records of payments and the wallet: a renewal order, the signed cards of the card-payment channel, banks, the
// withdrawal accounts and applications.

#include <optional>

#include "Services/Models/Mapping.h"

namespace mulan {

// A renewal of an order.
struct ReletOrderModel : mapping::Record<ReletOrderModel> {
    mapping::Text order_state, id, xOrderNum, appTime, backCarTime, lastTime, xRentCost, xInsuranceCost, xTotalCost,
        xOrderStatus, xExpirationDate, tradeNum, xPayType, xStartTime, xEndTime, createTime, xParentId;
    MULAN_FIELDS(ReletOrderModel);
};

// A card signed for the card-payment channel.
struct CardModel : mapping::Record<CardModel> {
    mapping::Text bankName, bankInfo, cardMonth, cardFlag, cardNum, bankAcct, cardType, certificateNum,
        certificateType, createTime, id, phone, userName, accName, userId, bankId, iconPath, backgroundPath;
    MULAN_FIELDS(CardModel);
};

// A bank of the bank list, or an entry of a card-payment dictionary.
struct BankModel : mapping::Record<BankModel> {
    mapping::Text id, name, code;
    MULAN_FIELDS(BankModel);
};

// A withdrawal account; `cardNum` arrives enciphered.
struct PresentHistoryAccountModel : mapping::Record<PresentHistoryAccountModel> {
    mapping::Text id, bankName, cardNum, cardType, isDefault, iconPath, backgroundPath, presentState;
    MULAN_FIELDS(PresentHistoryAccountModel);
};

// A withdrawal application.
struct TKitingModel : mapping::Record<TKitingModel> {
    mapping::Text adminTime;
    mapping::Text applyState;  // "0" in process, "1" paid out, "2" failed
    std::optional<double> money;  // required
    MULAN_FIELDS(TKitingModel);
};

// An entry of the wallet's bills; "billMoney" arrives as a number, "type" 0 income, 1 expense.
struct BillRecordModel : mapping::Record<BillRecordModel> {
    mapping::Text createTime, billName, billMoney, type;
    MULAN_FIELDS(BillRecordModel);
};

}  // namespace mulan
