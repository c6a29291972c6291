/*
 * Sends the withdrawal-account requests: each NWBankCard method resolves its row under
 * "NWBankCard" and passes a value list to request::run. Integers go through request::number first.
 * Two binding methods add a fixed card type to the list themselves instead of taking it from the
 * caller.
 */
#include "Services/Requests/NWBankCard.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWBankCard", name); }
using request::number;
using request::run;
}  // namespace

void NWBankCard::unBindCreditCardRequestWithUserId(const RequestText& accountId) {
    run(*this, row("unBindCreditCardRequestWithUserId:"), {accountId});
}

void NWBankCard::bindDepositCardRequestWithBankId(const RequestText& bankId, const RequestText& bankName,
                                                  const RequestText& cardNum, const RequestText& userName,
                                                  const RequestText& city, const RequestText& accountBranch,
                                                  int isDefault, const RequestText& cardType) {
    // Eight values; isDefault is an int turned into request text by number, and cardType comes
    // from the caller, unlike the overload below, which fixes it to "2".
    run(*this, row("bindDepositCardRequestWithBankId:bankName:cardNum:userName:city:accountBranch:isDefault:cardType:"),
        {bankId, bankName, cardNum, userName, city, accountBranch, number(isDefault), cardType});
}

void NWBankCard::bindAlipayRequestWithUserName(const RequestText& userName, const RequestText& cardNum, int isDefault,
                                               const RequestText& cardType) {
    run(*this, row("bindAlipayRequestWithUserName:cardNum:isDefault:cardType:"),
        {userName, cardNum, number(isDefault), cardType});
}

// No values are passed; the request carries only what the row and run add.
void NWBankCard::getBankListRequestBankList() { run(*this, row("getBankListRequestBankList"), {}); }

void NWBankCard::getPresentHistoryAccountRequestListWithUserId(const RequestText& userId) {
    run(*this, row("getPresentHistoryAccountRequestListWithUserId:"), {userId});
}

void NWBankCard::bindCreditCardRequestBindCreditCardWithBankId(const RequestText& bankId, const RequestText& bankName,
                                                               const RequestText& cardNumber,
                                                               const RequestText& validDate, const RequestText& cvn2,
                                                               const RequestText& phoneNumber) {
    // Eight values for six parameters: validDate fills two consecutive slots and the literal "1"
    // fills the last, so the value list, not the operation name, sets how many values go out.
    run(*this,
        row("bindCreditCardRequestBindCreditCardWithBankId:bankName:cardNumber:ValidDate:CVN2:PhoneNumber:"),
        {bankId, bankName, cardNumber, validDate, validDate, cvn2, phoneNumber, "1"});
}

void NWBankCard::bindDepositCardRequestWithBankId(const RequestText& bankId, const RequestText& bankName,
                                                  const RequestText& cardNumber, const RequestText& userName,
                                                  const RequestText& certificateType,
                                                  const RequestText& certificateNum, const RequestText& phoneNumber) {
    // Seven parameters plus the literal "2" make eight values; the two
    // bindDepositCardRequestWithBankId overloads use different row strings, and that is how each
    // finds its own catalog row.
    run(*this,
        row("bindDepositCardRequestWithBankId:bankName:cardNumber:userName:certificateType:certificateNum:"
            "PhoneNumber:"),
        {bankId, bankName, cardNumber, userName, certificateType, certificateNum, phoneNumber, "2"});
}

void NWBankCard::startRequestWithCardType(int cardType) {
    run(*this, row("startRequestWithCardType:"), {number(cardType)});
}

}  // namespace mulan
