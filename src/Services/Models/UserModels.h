#pragma once

// Records of the user: the logged-in user, the profile, document pictures and balances.

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// The authentication state of a renter (`tenantType`) or an owner (`carownerType`).
enum class AuthState { NotAuthenticated, Failed, Authenticated, InReview };
// "0" not authenticated, "3" failed, "4" authenticated; any other value, the empty text and none: in review.
AuthState authStateOf(const mapping::Text& code);

// The logged-in user.
struct UserModel : mapping::Record<UserModel> {
    mapping::Text id;
    mapping::Text phone;
    mapping::Text password;
    mapping::Text userName;
    mapping::Text nickname;
    mapping::Text idCard;
    mapping::Text sex;
    mapping::Text headPic;
    mapping::Text authCode;
    mapping::Text validtime;
    mapping::Text idcardPic1;
    mapping::Text idcardPic2;
    mapping::Text idCardPic1LocalPath;
    mapping::Text idCardPic2LocalPath;
    mapping::Text loginTime;
    mapping::Text loginType;
    mapping::Text userType;
    mapping::Text token;
    mapping::Text userMoney;
    mapping::Text withdrawalAmount;
    mapping::Text unfreeMoney;
    mapping::Text jifen;
    mapping::Text credit;
    mapping::Text appType;
    mapping::Text deviceNum;
    mapping::Text driverNum;
    mapping::Text tenantType;
    mapping::Text carownerType;
    mapping::Text driverLicenseState;
    mapping::Text userState;
    mapping::Text shareCode;
    mapping::Text baifenbi;
    mapping::Text rejectState;
    mapping::Text discountDeposit;
    mapping::Text depositReducedWay;
    mapping::Text depositReduceDescription;
    mapping::Text isBindWeiXin;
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
    mapping::Text nickname;
    mapping::Text sex;
    mapping::Text idiograph;
    mapping::Text emergentPhone;
    mapping::Text certificationStatus;
    MULAN_FIELDS(UserSearchInfoModel);
};

// One document picture with its review state.
struct UserPicturesModel : mapping::Record<UserPicturesModel> {
    mapping::Text pic;
    // "1" identity card, "2" and "3" driving licence front and back, "4" vehicle licence, "5" insurance policy
    mapping::Text type;
    mapping::Text state;
    mapping::Text desc;
    MULAN_FIELDS(UserPicturesModel);

    enum class State { Approved, NotApproved, InReview, AboutToExpire, NoPicture };
    // `state` read as a number: 1 approved, 2 or 4 not approved, 3 in review, 5 about to expire; anything else
    // ("-1", 0, none) means there is no picture yet.
    State pictureState() const;
};

// The document pictures a document screen hands on for submission.
struct UserRentAuthCustomModel : mapping::Record<UserRentAuthCustomModel> {
    mapping::Text idcardPic1;
    mapping::Text driverLicensePic;
    mapping::Text driverLicensePicBack;
    mapping::Text vehicleLicense;
    mapping::Text insurancePic;
    MULAN_FIELDS(UserRentAuthCustomModel);

    // The renter's set: type "1" into idcardPic1, "2" into driverLicensePic, "3" into driverLicensePicBack; other
    // types are no renter document and are skipped.
    static UserRentAuthCustomModel renterPictures(const std::vector<UserPicturesModel>& pictures);
    // The owner's set: "1" into idcardPic1, "4" into vehicleLicense, "5" into insurancePic, others skipped.
    // In both, a later picture of a type overwrites an earlier one.
    static UserRentAuthCustomModel ownerPictures(const std::vector<UserPicturesModel>& pictures);
};

// The balances of the wallet.
struct UserMoneyModel : mapping::Record<UserMoneyModel> {
    mapping::Text userMoney;
    mapping::Text availableMoney;
    mapping::Text unfreeMoney;
    mapping::Text couponCount;
    MULAN_FIELDS(UserMoneyModel);
};

}  // namespace mulan
