/*
 * Lists, for each record declared in AnswerParts.h, the members the mapping layer fills from and
 * writes to JSON. Each member is listed with MULAN_FIELD, so its JSON key is the member's own
 * name.
 */
#include "Services/Models/AnswerParts.h"

namespace mulan {

// Records with two spellings of one value, such as TradeNumber's tn and tradeNumer, list both
// members, so whichever key an answer carries is read.
MULAN_RECORD(CarPeriods, MULAN_FIELD(byCarPeriod), MULAN_FIELD(backCarPeriod), MULAN_FIELD(carIntentionCount))

MULAN_RECORD(CommentSummary, MULAN_FIELD(commentCount), MULAN_FIELD(comprehensiveScoreAvg))

MULAN_RECORD(PriceSuggestion, MULAN_FIELD(rent), MULAN_FIELD(minRent), MULAN_FIELD(maxRent))

MULAN_RECORD(CampaignPage, MULAN_FIELD(subjectName), MULAN_FIELD(bannerImg))

MULAN_RECORD(TradeNumber, MULAN_FIELD(tn), MULAN_FIELD(tradeNumer))

MULAN_RECORD(OrderTotal, MULAN_FIELD(totalMoney))

MULAN_RECORD(CarDoorFee, MULAN_FIELD(carDoorMoney))

MULAN_RECORD(PayExpiry, MULAN_FIELD(expiredTime))

MULAN_RECORD(WalletCounts, MULAN_FIELD(couponCount))

MULAN_RECORD(WithdrawalState, MULAN_FIELD(presentState), MULAN_FIELD(isDisplayAlipay))

MULAN_RECORD(CreditSign, MULAN_FIELD(sign), MULAN_FIELD(params))

MULAN_RECORD(UploadedPicture, MULAN_FIELD(path), MULAN_FIELD(carId))

MULAN_RECORD(HeadPicture, MULAN_FIELD(headpic), MULAN_FIELD(headPic))

MULAN_RECORD(NearbyTotal, MULAN_FIELD(sum))

MULAN_RECORD(OwnerPlates, MULAN_FIELD(plateNumList))

MULAN_RECORD(PlanningRefusal, MULAN_FIELD(type))

MULAN_RECORD(CarPictures, MULAN_FIELD(mapimages))

MULAN_RECORD(RecommendedCars, MULAN_FIELD(recommendCarList))

MULAN_RECORD(CarConfigList, MULAN_FIELD(carConfigList))

MULAN_RECORD(PushMessagePage, MULAN_FIELD(pushMessageList))

MULAN_RECORD(BootPages, MULAN_FIELD(bootPageList))

MULAN_RECORD(CarsWithoutGasoline, MULAN_FIELD(list))

}  // namespace mulan
