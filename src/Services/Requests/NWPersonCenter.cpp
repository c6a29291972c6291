/*
 * Sends the personal center requests: messages, withdrawals, balance and bills, invitations,
 * identity and car pictures, parameters and share links. Each method looks up its NWPersonCenter
 * row at compile time and passes run its values in selector order. Integer paging and flags go
 * through number. The two upload methods also place their images in the files member before
 * calling run.
 */
#include "Services/Requests/NWPersonCenter.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWPersonCenter", name); }
using request::number;
using request::run;
}  // namespace

void NWPersonCenter::pushMessageListRequestForPushMessageListWithPage(int page, int pageSize) {
    // Both paging values are ints wrapped with number; page 1 with pageSize 20 becomes two values
    // in that order.
    run(*this, row("pushMessageListRequestForPushMessageListWithPage:pageSize:"), {number(page), number(pageSize)});
}

void NWPersonCenter::listTKitingApplyRequestForApplyList(int page, int pageSize) {
    run(*this, row("listTKitingApplyRequestForApplyList:pageSize:"), {number(page), number(pageSize)});
}

void NWPersonCenter::getUserMoneyRequestWithToken() { run(*this, row("getUserMoneyRequestWithToken"), {}); }

void NWPersonCenter::userBillListRequestWithBillType(const RequestText& billType, const RequestText& page,
                                                     const RequestText& pageSize) {
    run(*this, row("userBillListRequestWithBillType:page:pageSize:"), {billType, page, pageSize});
}

void NWPersonCenter::listTKitingApplyRequestForDrawCashWithCashMoney(const RequestText& cashMoney,
                                                                     const RequestText& cardId, int isDefault) {
    // isDefault arrives as an int and goes through number, as the third value after the cash
    // amount and the card id.
    run(*this, row("listTKitingApplyRequestForDrawCashWithCashMoney:withCardId:isDefault:"),
        {cashMoney, cardId, number(isDefault)});
}

void NWPersonCenter::getUserInviteCodeWithToken() { run(*this, row("getUserInviteCodeWithToken"), {}); }

void NWPersonCenter::getUserInviteInfoWithToken() { run(*this, row("getUserInviteInfoWithToken"), {}); }

void NWPersonCenter::userAuthenUpdateTenantTypeWithIdcardPic1(const RequestText& idcardPic1,
                                                              const RequestText& driverLicensePic,
                                                              const RequestText& driverLicensePicBack) {
    // Three picture values: idcardPic1, then the front and back of the driver licence picture.
    run(*this, row("userAuthenUpdateTenantTypeWithIdcardPic1:andDriverLicensePic:andDriverLicensePicBack:"),
        {idcardPic1, driverLicensePic, driverLicensePicBack});
}

void NWPersonCenter::userGetTenantPicturesInfo() { run(*this, row("userGetTenantPicturesInfo"), {}); }

void NWPersonCenter::userAuthenUploadPictureWithImages(const std::vector<UploadFile>& images, const RequestText& type,
                                                       const RequestText& carId, const RequestText& isReUpload) {
    // The images are not in the value list; they travel through files, so that assignment comes
    // before run. The list holds only the type, the car id and isReUpload.
    files = images;
    run(*this, row("userAuthenUploadPictureWithImages:andType:andCarId:isReUpload:"), {type, carId, isReUpload});
}

void NWPersonCenter::getZmxyParamsAndSign() { run(*this, row("getZmxyParamsAndSign"), {}); }

void NWPersonCenter::parseParams(const RequestText& zmxyParams) {
    // zmxyParams is the only value, while getZmxyParamsAndSign takes none.
    run(*this, row("parseParams:"), {zmxyParams});
}

void NWPersonCenter::updateCarownerType(const RequestText& carId) {
    run(*this, row("updateCarownerType:"), {carId});
}

void NWPersonCenter::carAuthPictures(const RequestText& carId) { run(*this, row("carAuthPictures:"), {carId}); }

void NWPersonCenter::getShareLinkRequestWithIdentity(const RequestText& identity, const RequestText& channel,
                                                     const RequestText& phone, const RequestText& valicode) {
    run(*this, row("getShareLinkRequestWithIdentity:andChannel:andPhone:andValicode:"),
        {identity, channel, phone, valicode});
}

void NWPersonCenter::uploadImageRequestWithFiles(const std::vector<UploadFile>& images, const RequestText& carId,
                                                 const RequestText& usertype) {
    // Same pattern as the authentication upload: files first, then run with the car id and the
    // user type.
    files = images;
    run(*this, row("uploadImageRequestWithFiles:carId:withUsertype:"), {carId, usertype});
}

// Takes no values, unlike carAuthPictures, which sends a car id.
void NWPersonCenter::carownerPictures() { run(*this, row("carownerPictures"), {}); }

}  // namespace mulan
