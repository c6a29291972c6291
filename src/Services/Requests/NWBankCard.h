#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of the withdrawal accounts: bank cards and payment accounts.
class NWBankCard : public BaseNetwork {
public:
    void unBindCreditCardRequestWithUserId(const RequestText& accountId);
    void bindDepositCardRequestWithBankId(const RequestText& bankId, const RequestText& bankName,
                                          const RequestText& cardNum, const RequestText& userName,
                                          const RequestText& city, const RequestText& accountBranch, int isDefault,
                                          const RequestText& cardType);
    void bindAlipayRequestWithUserName(const RequestText& userName, const RequestText& cardNum, int isDefault,
                                       const RequestText& cardType);
    void getBankListRequestBankList();
    void getPresentHistoryAccountRequestListWithUserId(const RequestText& userId);
    // A credit card: "year" and "month" both carry the valid date; "cardType" is "1".
    void bindCreditCardRequestBindCreditCardWithBankId(const RequestText& bankId, const RequestText& bankName,
                                                       const RequestText& cardNumber, const RequestText& validDate,
                                                       const RequestText& cvn2, const RequestText& phoneNumber);
    // A deposit card with the holder's certificate; "cardType" is "2".
    void bindDepositCardRequestWithBankId(const RequestText& bankId, const RequestText& bankName,
                                          const RequestText& cardNumber, const RequestText& userName,
                                          const RequestText& certificateType, const RequestText& certificateNum,
                                          const RequestText& phoneNumber);
    // A GET with the card type in the path's query.
    void startRequestWithCardType(int cardType);
};

}  // namespace mulan
