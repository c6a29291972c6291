#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of the user's account: login and registration, verification codes, social login and binding, passwords,
// profile and head picture, the emergency contact, red-dot prompts and the fuel grades of the user's cars.
class NWUserInfo : public BaseNetwork {
public:
    // Without token and failure tip; the loading overlay only when `showLoading` holds.
    void loginService(const RequestText& phone, const RequestText& password, const RequestText& deviceToken,
                      const RequestText& appType, bool showLoading, const RequestText& version);
    // A GET with the phone in the path's query.
    void validateCodeService(const RequestText& phone);
    void listCarWithoutGasolineNum();
    void saveGasolineNumRequestWithList(const RequestText& gasolineNums);
    void resetPasswordService(const RequestText& phone, const RequestText& password, const RequestText& authCode);
    void updatePasswordRequest(const RequestText& phone, const RequestText& oldPwd, const RequestText& newPwd);
    void validateCodeForgetPasswordService(const RequestText& phone);
    // "key" is the MD5 of the configured voice-code constant followed by the phone; the token is sent only for
    // action type "3" (the emergency contact).
    void getVoiceCodeServiceWithPhone(const RequestText& phone, const RequestText& actionType);
    void userDetailRequest();
    void uploadUserImgRequestWithUserImg(const platform::Image& userImg);
    void searchUserInfo();
    void saveUserInfoWithNickName(const RequestText& nickName, const RequestText& sex, const RequestText& idiograph);
    void getEmergentPhoneValidateCode(const RequestText& emergentPhone);
    void saveEmergentPhone(const RequestText& emergentPhone, const RequestText& validateCode);
    void updateRedDotState(const RequestText& userId, const RequestText& promptType);
    void securityCodeLoginOrRegisterWithPhone(const RequestText& phone, const RequestText& autoCode,
                                              const RequestText& appType, const RequestText& deviceNum,
                                              const RequestText& invitecode, const RequestText& channel,
                                              const RequestText& version);
    void getSecurityCodeForBindWechat(const RequestText& phone);
    void bindPhoneNumberForWechatWithPhone(const RequestText& phone, const RequestText& authCode,
                                           const RequestText& appType, const RequestText& deviceNum,
                                           const RequestText& openid, const RequestText& channel,
                                           const RequestText& headimgurl, const RequestText& sex,
                                           const RequestText& nickname);
    void loginForWechatWithOpenid(const RequestText& openid, const RequestText& appType, const RequestText& deviceNum);
    void bindOrUnbindWechatWithOpenid(const RequestText& openid, const RequestText& headimgurl, const RequestText& sex,
                                      const RequestText& nickname, const RequestText& actionType);
    // The head picture is uploaded only with head-picture type "1".
    void registerService(const RequestText& phone, const RequestText& password, const RequestText& autoCode,
                         const RequestText& channel, const RequestText& appType, const RequestText& deviceNum,
                         const RequestText& invitecode, const RequestText& headpicType,
                         const RequestText& defaultPicId, const platform::Image& headPic);
    void getActiveImageAndContentForRegisterPage();
};

}  // namespace mulan
