#pragma once

// Records of the small parts that answers carry beside their main records (the values of "data" a screen reads
// besides its list or its car).

#include "Services/Models/Mapping.h"

namespace mulan {

// The car's hand-over hours sent beside the car in its detail answers, and how many renters asked for it.
struct CarPeriods : mapping::Record<CarPeriods> {
    mapping::Text byCarPeriod;
    mapping::Text backCarPeriod;
    mapping::Text carIntentionCount;
    MULAN_FIELDS(CarPeriods);
};

// The comment summary beside a car's first comments.
struct CommentSummary : mapping::Record<CommentSummary> {
    mapping::Text commentCount;
    mapping::Text comprehensiveScoreAvg;  // empty: no score shown
    MULAN_FIELDS(CommentSummary);
};

// The rent the server suggests for a car and the range the owner may set, in yuan.
struct PriceSuggestion : mapping::Record<PriceSuggestion> {
    mapping::Text rent;
    mapping::Text minRent;
    mapping::Text maxRent;
    MULAN_FIELDS(PriceSuggestion);
};

// What a campaign's car list shows above its cars.
struct CampaignPage : mapping::Record<CampaignPage> {
    mapping::Text subjectName;
    mapping::Text bannerImg;
    MULAN_FIELDS(CampaignPage);
};

// The trade number a card payment starts with: the device wallet's answer names it "tn", the card form's
// "tradeNumer".
struct TradeNumber : mapping::Record<TradeNumber> {
    mapping::Text tn;
    mapping::Text tradeNumer;
    MULAN_FIELDS(TradeNumber);
};

// The order's total the server worked out for the chosen dates and options, in yuan.
struct OrderTotal : mapping::Record<OrderTotal> {
    mapping::Text totalMoney;
    MULAN_FIELDS(OrderTotal);
};

// The fee for bringing the car to the renter's door, in yuan.
struct CarDoorFee : mapping::Record<CarDoorFee> {
    mapping::Text carDoorMoney;
    MULAN_FIELDS(CarDoorFee);
};

// When an unpaid order's payment runs out, as the payment app is told it.
struct PayExpiry : mapping::Record<PayExpiry> {
    mapping::Text expiredTime;
    MULAN_FIELDS(PayExpiry);
};

// The wallet's counts beside the balance.
struct WalletCounts : mapping::Record<WalletCounts> {
    mapping::Text couponCount;
    MULAN_FIELDS(WalletCounts);
};

// Whether the user may withdraw now and whether the payment-app account is offered, beside the past accounts.
struct WithdrawalState : mapping::Record<WithdrawalState> {
    mapping::Text presentState;
    mapping::Text isDisplayAlipay;
    MULAN_FIELDS(WithdrawalState);
};

// The signed request the credit-score service is opened with.
struct CreditSign : mapping::Record<CreditSign> {
    mapping::Text sign;
    mapping::Text params;
    MULAN_FIELDS(CreditSign);
};

// Where an uploaded material picture now lies, and the car it was filed under (owner materials only).
struct UploadedPicture : mapping::Record<UploadedPicture> {
    mapping::Text path;
    mapping::Text carId;
    MULAN_FIELDS(UploadedPicture);
};

// The user's head picture: the picture upload names it "headpic", the social-account binding "headPic".
struct HeadPicture : mapping::Record<HeadPicture> {
    mapping::Text headpic;
    mapping::Text headPic;
    MULAN_FIELDS(HeadPicture);
};

// How many cars a nearby search found in all, beside the page of them.
struct NearbyTotal : mapping::Record<NearbyTotal> {
    mapping::Text sum;
    MULAN_FIELDS(NearbyTotal);
};

// The plates of the owner's cars, to filter the owner's orders by.
struct OwnerPlates : mapping::Record<OwnerPlates> {
    std::optional<mapping::List> plateNumList;
    MULAN_FIELDS(OwnerPlates);
};

// Why the server refused a rent plan: a number naming the kind of refusal.
struct PlanningRefusal : mapping::Record<PlanningRefusal> {
    mapping::Text type;
    MULAN_FIELDS(PlanningRefusal);
};

// The pictures of an owner's car as its management answer sends them under "car".
struct CarPictures : mapping::Record<CarPictures> {
    std::optional<mapping::List> mapimages;
    MULAN_FIELDS(CarPictures);
};

// The cars recommended for one rent request of the user's list.
struct RecommendedCars : mapping::Record<RecommendedCars> {
    std::optional<mapping::List> recommendCarList;
    MULAN_FIELDS(RecommendedCars);
};

// The names of the car configurations an owner picks from.
struct CarConfigList : mapping::Record<CarConfigList> {
    std::optional<mapping::List> carConfigList;
    MULAN_FIELDS(CarConfigList);
};

// A page of the user's messages.
struct PushMessagePage : mapping::Record<PushMessagePage> {
    std::optional<mapping::List> pushMessageList;
    MULAN_FIELDS(PushMessagePage);
};

// The boot pages on offer; the last one is the one shown.
struct BootPages : mapping::Record<BootPages> {
    std::optional<mapping::List> bootPageList;
    MULAN_FIELDS(BootPages);
};

// The user's cars whose fuel grade is not known yet.
struct CarsWithoutGasoline : mapping::Record<CarsWithoutGasoline> {
    std::optional<mapping::List> list;
    MULAN_FIELDS(CarsWithoutGasoline);
};

}  // namespace mulan
