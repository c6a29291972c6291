#pragma once

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/PayRoutes.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;

// The telecom wallet's card payment, kept in memory from bestpay.json ({"accounts": [{"id", "owner" (phone),
// "accName", "bankAcct" (plain), "bankInfo", "bankCode", "bankArea", "cardFlag", "certCode", "certNo",
// "contactPhone", "contactAddr", "createTime"}], "dictionaries": {"1" areas, "2" banks (with their "iconPath" and
// "backgroundPath"), "3" certificate types}}): the caller's signed accounts with their numbers enciphered
// ("bestpayCardList.do"), the dictionaries ("bestPayDic.do"), the bound-account check ("isBankAcctBind.do"),
// signing ("signing.do"), unbinding ("unBind.do") and paying an order from a signed account ("purchase.do").
void registerBestPayRoutes(Api& api, Accounts& accounts, AccountPayment pay, const RouteSettings& settings);

}  // namespace mulan::sandbox
