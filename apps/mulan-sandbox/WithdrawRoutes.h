#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class WalletBook;
struct RouteSettings;

// Cash withdrawal (withdrawals.json): the users' withdrawal accounts, their numbers DES-enciphered with the
// configured key and initial value ("getPresentHistoryAccount.do", "unBindCreditCard.do"), the banks
// ("getBankList.do"), binding a bank card or a payment account ("bindCreditCard.do"), applying for a withdrawal,
// which takes the amount from the wallet at once and adds a bill ("saveTKitingApply.do"), and the applications
// ("listTKitingApply.do").
void registerWithdrawRoutes(Api& api, Accounts& accounts, const std::shared_ptr<WalletBook>& book,
                            const RouteSettings& settings);

}  // namespace mulan::sandbox
