/*
 * Sends the payment requests. Each method looks up its NWPay row at compile time and forwards its
 * text values to run in selector order. Several channels share the same three values, order id,
 * type and isBalance, but each has its own row, so the row rather than the values tells the
 * channels apart.
 */
#include "Services/Requests/NWPay.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWPay", name); }
using request::run;
}  // namespace

void NWPay::applePayPurchaseRequestWithOrderId(const RequestText& orderId, const RequestText& type,
                                               const RequestText& isBalance) {
    // Same three values as purchaseRequestWithOrderId and getWxPayInfo; only the row differs.
    run(*this, row("applePayPurchaseRequestWithOrderId:withType:withIsBalance:"), {orderId, type, isBalance});
}

void NWPay::purchaseRequestWithOrderId(const RequestText& orderId, const RequestText& type,
                                       const RequestText& isBalance) {
    run(*this, row("purchaseRequestWithOrderId:withType:withIsBalance:"), {orderId, type, isBalance});
}

void NWPay::aliayAliExpiredTimeWithOrderNum(const RequestText& orderNum, const RequestText& orderType) {
    // Takes the order number, not the order id, followed by its type.
    run(*this, row("aliayAliExpiredTimeWithOrderNum:withOrderType:"), {orderNum, orderType});
}

void NWPay::getWxPayInfo(const RequestText& orderId, const RequestText& type, const RequestText& isBalance) {
    run(*this, row("getWxPayInfo:withType:withIsBalance:"), {orderId, type, isBalance});
}

// Looks up by order number alone.
void NWPay::getWxOrderInfo(const RequestText& orderNum) { run(*this, row("getWxOrderInfo:"), {orderNum}); }

void NWPay::balancePayWithOrderId(const RequestText& orderId, const RequestText& type) {
    // No isBalance value here, only the order id and the type.
    run(*this, row("balancePayWithOrderId:withType:"), {orderId, type});
}

void NWPay::payReturnUserMoney(const RequestText& orderNum, const RequestText& orderType) {
    // The row name keeps the selector's withType even though the parameter is orderType.
    run(*this, row("payReturnUserMoney:withType:"), {orderNum, orderType});
}

void NWPay::bestPayWithOrderId(const RequestText& orderId, const RequestText& verify, const RequestText& orderType,
                               const RequestText& bankAcct) {
    // verify is passed second, between the order id and the order type, with bankAcct last.
    run(*this, row("bestPayWithOrderId:verify:orderType:bankAcct:"), {orderId, verify, orderType, bankAcct});
}

void NWPay::signBestpayWithBankAcct(const RequestText& bankAcct, const RequestText& accName,
                                    const RequestText& bankInfo, const RequestText& bankArea,
                                    const RequestText& bankCode, const RequestText& cardFlag,
                                    const RequestText& certCode, const RequestText& certNo,
                                    const RequestText& contactPhone, const RequestText& contactAddr) {
    // Ten values in selector order, bank account first and contact address last.
    run(*this,
        row("signBestpayWithBankAcct:accName:bankInfo:bankArea:bankCode:cardFlag:certCode:certNo:contactPhone:"
            "contactAddr:"),
        {bankAcct, accName, bankInfo, bankArea, bankCode, cardFlag, certCode, certNo, contactPhone, contactAddr});
}

void NWPay::unBindBestPayRequestWithCardId(const RequestText& cardId) {
    run(*this, row("unBindBestPayRequestWithCardId:"), {cardId});
}

void NWPay::isBankAcctBindWithBankAcct(const RequestText& bankAcct) {
    run(*this, row("isBankAcctBindWithBankAcct:"), {bankAcct});
}

// No values; the row alone defines the request.
void NWPay::getBestpayCardList() { run(*this, row("getBestpayCardList"), {}); }

void NWPay::bestPayCardInfo(const RequestText& dicType) { run(*this, row("bestPayCardInfo:"), {dicType}); }

}  // namespace mulan
