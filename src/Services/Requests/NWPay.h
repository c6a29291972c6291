#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of payment: payment numbers and information per payment channel, the card contracts of the card-payment
// channel, balance payment and the return of money to the balance.
class NWPay : public BaseNetwork {
public:
    void applePayPurchaseRequestWithOrderId(const RequestText& orderId, const RequestText& type,
                                            const RequestText& isBalance);
    void purchaseRequestWithOrderId(const RequestText& orderId, const RequestText& type, const RequestText& isBalance);
    void aliayAliExpiredTimeWithOrderNum(const RequestText& orderNum, const RequestText& orderType);
    void getWxPayInfo(const RequestText& orderId, const RequestText& type, const RequestText& isBalance);
    void getWxOrderInfo(const RequestText& orderNum);
    void balancePayWithOrderId(const RequestText& orderId, const RequestText& type);
    void payReturnUserMoney(const RequestText& orderNum, const RequestText& orderType);
    // `verify` is the verification text that the paying screen computes.
    void bestPayWithOrderId(const RequestText& orderId, const RequestText& verify, const RequestText& orderType,
                            const RequestText& bankAcct);
    void signBestpayWithBankAcct(const RequestText& bankAcct, const RequestText& accName, const RequestText& bankInfo,
                                 const RequestText& bankArea, const RequestText& bankCode,
                                 const RequestText& cardFlag, const RequestText& certCode, const RequestText& certNo,
                                 const RequestText& contactPhone, const RequestText& contactAddr);
    // The card goes out as "bankAcct".
    void unBindBestPayRequestWithCardId(const RequestText& cardId);
    void isBankAcctBindWithBankAcct(const RequestText& bankAcct);
    void getBestpayCardList();
    void bestPayCardInfo(const RequestText& dicType);
};

}  // namespace mulan
