#pragma once

#include <vector>

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of the personal centre: the message list, wallet balance, bills and withdrawals, invitations, the
// renter's and owner's document photos and the parameters of the credit-score authorisation.
class NWPersonCenter : public BaseNetwork {
public:
    void pushMessageListRequestForPushMessageListWithPage(int page, int pageSize);
    // A GET with page and page size in the path's query.
    void listTKitingApplyRequestForApplyList(int page, int pageSize);
    void getUserMoneyRequestWithToken();
    // "selectType" only when a bill type is given.
    void userBillListRequestWithBillType(const RequestText& billType, const RequestText& page,
                                         const RequestText& pageSize);
    void listTKitingApplyRequestForDrawCashWithCashMoney(const RequestText& cashMoney, const RequestText& cardId,
                                                         int isDefault);
    void getUserInviteCodeWithToken();
    void getUserInviteInfoWithToken();
    void userAuthenUpdateTenantTypeWithIdcardPic1(const RequestText& idcardPic1, const RequestText& driverLicensePic,
                                                  const RequestText& driverLicensePicBack);
    void userGetTenantPicturesInfo();
    // Uploads `images`; "isReUpload" is "0" when not given.
    void userAuthenUploadPictureWithImages(const std::vector<UploadFile>& images, const RequestText& type,
                                           const RequestText& carId, const RequestText& isReUpload);
    void getZmxyParamsAndSign();
    void parseParams(const RequestText& zmxyParams);
    void updateCarownerType(const RequestText& carId);
    void carAuthPictures(const RequestText& carId);
    void getShareLinkRequestWithIdentity(const RequestText& identity, const RequestText& channel,
                                         const RequestText& phone, const RequestText& valicode);
    void uploadImageRequestWithFiles(const std::vector<UploadFile>& images, const RequestText& carId,
                                     const RequestText& usertype);
    void carownerPictures();
};

}  // namespace mulan
