#pragma once

// Records of the user: the logged-in user, the profile, document pictures and balances.

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

using mapping::Text;

// The authentication state of a renter (`tenantType`) or an owner (`carownerType`).
enum class AuthState { NotAuthenticated, Failed, Authenticated, InReview };
// "0" not authenticated, "3" failed, "4" authenticated; any other value, the empty text and none: in review.
AuthState authStateOf(const Text& code);

// The logged-in user.
struct UserModel : mapping::Record<UserModel> {
    Text id;
    Text phone;
    Text password;
    Text userName;
    Text nickname;
    Text idCard;
    Text sex;
    Text headPic;
    Text authCode;
    Text validtime;
    Text idcardPic1;
    Text idcardPic2;
    Text idCardPic1LocalPath;
    Text idCardPic2LocalPath;
    Text loginTime;
    Text loginType;
    Text userType;
    Text token;
    Text userMoney;
    Text withdrawalAmount;
    Text unfreeMoney;
    Text jifen;
    Text credit;
    Text appType;
    Text deviceNum;
    Text driverNum;
    Text tenantType;
    Text carownerType;
    Text driverLicenseState;
    Text userState;
    Text shareCode;
    Text baifenbi;
    Text rejectState;
    Text discountDeposit;
    Text depositReducedWay;
    Text depositReduceDescription;
    Text isBindWeiXin;
    MULAN_FIELDS(UserModel);

    AuthState tenantState() const { return authStateOf(tenantType); }
    AuthState carownerState() const { return authStateOf(carownerType); }

    // The user table of the per-user database, which is never opened: these do nothing.
    void save() const {}
    static std::optional<UserModel> getUser() { return std::nullopt; }
    static void updateUserheadImage(const std::string&) {}
};

// The profile of the personal centre.
struct UserSearchInfoModel : mapping::Record<UserSearchInfoModel> {
    Text nickname;
    Text sex;
    Text idiograph;
    Text emergentPhone;
    Text certificationStatus;
    MULAN_FIELDS(UserSearchInfoModel);
};

// One document picture with its review state.
struct UserPicturesModel : mapping::Record<UserPicturesModel> {
    Text pic;
    Text type;  // "1" identity card, "2"/"3" driving licence front/back, "4" vehicle licence, "5" insurance policy
    Text state;
    Text desc;
    MULAN_FIELDS(UserPicturesModel);

    enum class State { Approved, NotApproved, InReview, AboutToExpire, NoPicture };
    // `state` read as a number: 1 approved, 2 or 4 not approved, 3 in review, 5 about to expire; anything else
    // ("-1", 0, none) means there is no picture yet.
    State pictureState() const;
};

// The document pictures a document screen hands on for submission.
struct UserRentAuthCustomModel : mapping::Record<UserRentAuthCustomModel> {
    Text idcardPic1;
    Text driverLicensePic;
    Text driverLicensePicBack;
    Text vehicleLicense;
    Text insurancePic;
    MULAN_FIELDS(UserRentAuthCustomModel);

    // The renter's set: type "1" into idcardPic1, "2" into driverLicensePic, any other into driverLicensePicBack.
    static UserRentAuthCustomModel renterPictures(const std::vector<UserPicturesModel>& pictures);
    // The owner's set: "1" into idcardPic1, "4" into vehicleLicense, "5" into insurancePic, others skipped.
    // In both, a later picture of a type overwrites an earlier one.
    static UserRentAuthCustomModel ownerPictures(const std::vector<UserPicturesModel>& pictures);
};

// The balances of the wallet.
struct UserMoneyModel : mapping::Record<UserMoneyModel> {
    Text userMoney;
    Text availableMoney;
    Text unfreeMoney;
    Text couponCount;
    MULAN_FIELDS(UserMoneyModel);
};

}  // namespace mulan
