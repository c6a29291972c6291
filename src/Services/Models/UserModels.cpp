/*
 * Registers the member lists the mapping helper uses for each user record, then turns the server's
 * code texts into the authentication and picture-review enums. It also sorts a flat list of
 * document pictures into the set a renter or an owner submits. The three functions only read their
 * inputs and build new values; they share no state and need no order of calls.
 */
#include "Services/Models/UserModels.h"

namespace mulan {

// The names in each list must be members declared in the record's own struct in the header, which
// pairs them through MULAN_FIELDS.
MULAN_RECORD(UserModel,
             MULAN_FIELD(id), MULAN_FIELD(phone), MULAN_FIELD(password), MULAN_FIELD(userName),
             MULAN_FIELD(nickname), MULAN_FIELD(idCard), MULAN_FIELD(sex), MULAN_FIELD(headPic),
             MULAN_FIELD(authCode), MULAN_FIELD(validtime), MULAN_FIELD(idcardPic1), MULAN_FIELD(idcardPic2),
             MULAN_FIELD(idCardPic1LocalPath), MULAN_FIELD(idCardPic2LocalPath), MULAN_FIELD(loginTime),
             MULAN_FIELD(loginType), MULAN_FIELD(userType), MULAN_FIELD(token), MULAN_FIELD(userMoney),
             MULAN_FIELD(withdrawalAmount), MULAN_FIELD(unfreeMoney), MULAN_FIELD(jifen), MULAN_FIELD(credit),
             MULAN_FIELD(appType), MULAN_FIELD(deviceNum), MULAN_FIELD(driverNum), MULAN_FIELD(tenantType),
             MULAN_FIELD(carownerType), MULAN_FIELD(driverLicenseState), MULAN_FIELD(userState),
             MULAN_FIELD(shareCode), MULAN_FIELD(baifenbi), MULAN_FIELD(rejectState), MULAN_FIELD(discountDeposit),
             MULAN_FIELD(depositReducedWay), MULAN_FIELD(depositReduceDescription), MULAN_FIELD(isBindWeiXin))

MULAN_RECORD(UserSearchInfoModel,
             MULAN_FIELD(nickname), MULAN_FIELD(sex), MULAN_FIELD(idiograph), MULAN_FIELD(emergentPhone),
             MULAN_FIELD(certificationStatus))

MULAN_RECORD(UserPicturesModel,
             MULAN_FIELD(pic), MULAN_FIELD(type), MULAN_FIELD(state), MULAN_FIELD(desc))

MULAN_RECORD(UserRentAuthCustomModel,
             MULAN_FIELD(idcardPic1), MULAN_FIELD(driverLicensePic), MULAN_FIELD(driverLicensePicBack),
             MULAN_FIELD(vehicleLicense), MULAN_FIELD(insurancePic))

MULAN_RECORD(UserMoneyModel,
             MULAN_FIELD(userMoney), MULAN_FIELD(availableMoney), MULAN_FIELD(unfreeMoney), MULAN_FIELD(couponCount))

AuthState authStateOf(const mapping::Text& code) {
    // Each test compares the whole text, so a missing code and an unlisted one such as "1" or "2"
    // both miss every test and end as InReview.
    if (code == "0") return AuthState::NotAuthenticated;
    if (code == "3") return AuthState::Failed;
    if (code == "4") return AuthState::Authenticated;
    return AuthState::InReview;
}

UserPicturesModel::State UserPicturesModel::pictureState() const {
    // A missing state is handed over as the empty text; it, and any number outside 1 to 5, lands
    // in the default branch as NoPicture.
    switch (mapping::leadingInteger(state.value_or(""))) {
        case 1: return State::Approved;
        case 2:
        case 4: return State::NotApproved;
        case 3: return State::InReview;
        case 5: return State::AboutToExpire;
        default: return State::NoPicture;
    }
}

// The result starts with every field unset and fills only the renter fields. With pictures of
// types "1", "4", "1", the "4" is skipped and idcardPic1 ends up holding the third picture's path.
UserRentAuthCustomModel UserRentAuthCustomModel::renterPictures(const std::vector<UserPicturesModel>& pictures) {
    UserRentAuthCustomModel set;
    for (const auto& picture : pictures) {
        if (picture.type == "1") set.idcardPic1 = picture.pic;
        else if (picture.type == "2") set.driverLicensePic = picture.pic;
        else if (picture.type == "3") set.driverLicensePicBack = picture.pic;
    }
    return set;
}

// Built the same way as renterPictures with the owner types. Type "1" fills idcardPic1 in both
// sets, so one identity-card picture serves either role.
UserRentAuthCustomModel UserRentAuthCustomModel::ownerPictures(const std::vector<UserPicturesModel>& pictures) {
    UserRentAuthCustomModel set;
    for (const auto& picture : pictures) {
        if (picture.type == "1") set.idcardPic1 = picture.pic;
        else if (picture.type == "4") set.vehicleLicense = picture.pic;
        else if (picture.type == "5") set.insurancePic = picture.pic;
    }
    return set;
}

}  // namespace mulan
