/*
 * Builds the account requests. Each method names its row under the owner "NWUserInfo" and passes
 * its values in key order to run(), which resolves them and starts the request. A few methods do
 * work before run(). The voice-code method derives an MD5 key from a configured constant and the
 * phone. The head-picture and registration methods place images in BaseNetwork's files. Booleans
 * reach the request through the rows' ByArgument flags: loginService's showLoading drives the
 * overlay, and the voice-code action type decides whether the token goes out.
 */
#include "Services/Requests/NWUserInfo.h"

#include "Services/Requests/RequestCatalog.h"
#include "platform/Services.h"
#include "platform/crypto/Crypto.h"

namespace mulan {

namespace {
// Fixes the owner to "NWUserInfo". Being consteval, every row lookup below is checked against the
// table while compiling.
consteval const request::Operation& row(std::string_view name) { return request::find("NWUserInfo", name); }
using request::run;
}  // namespace

void NWUserInfo::loginService(const RequestText& phone, const RequestText& password, const RequestText& deviceToken,
                              const RequestText& appType, bool showLoading, const RequestText& version) {
    // showLoading is not among the values. It becomes run()'s argument, which the row's
    // OverlayByArgument turns into the overlay setting. deviceToken goes out under the key
    // "deviceNum".
    run(*this, row("loginService:password:deviceToken:withAppType:withShowLoading:withVersion:"),
        {phone, password, deviceToken, appType, version}, showLoading);
}

void NWUserInfo::validateCodeService(const RequestText& phone) {
    // This is a GET with QueryInPath and NoToken. An absent phone is warned about, and the bare
    // path is requested.
    run(*this, row("validateCodeService:"), {phone});
}

// This is a GET whose row has no keys and no QueryInPath, so the bare path goes out and params are
// left alone.
void NWUserInfo::listCarWithoutGasolineNum() { run(*this, row("listCarWithoutGasolineNum"), {}); }

void NWUserInfo::saveGasolineNumRequestWithList(const RequestText& gasolineNums) {
    run(*this, row("saveGasolineNumRequestWithList:"), {gasolineNums});
}

void NWUserInfo::resetPasswordService(const RequestText& phone, const RequestText& password,
                                      const RequestText& authCode) {
    // All three keys are List. An absent phone sends none of them, and an absent password sends
    // only phone.
    run(*this, row("resetPasswordService:password:authCode:"), {phone, password, authCode});
}

void NWUserInfo::updatePasswordRequest(const RequestText& phone, const RequestText& oldPwd,
                                       const RequestText& newPwd) {
    // oldPwd goes out as "oldPassword" and newPwd as "password"; these List keys cut off the same
    // way as in resetPasswordService.
    run(*this, row("updatePasswordRequest:oldPwd:newPwd:"), {phone, oldPwd, newPwd});
}

void NWUserInfo::validateCodeForgetPasswordService(const RequestText& phone) {
    run(*this, row("validateCodeForgetPasswordService:"), {phone});
}

void NWUserInfo::getVoiceCodeServiceWithPhone(const RequestText& phone, const RequestText& actionType) {
    // Stays absent when the phone is absent. Both "phone" and "key" are Required, so both are then
    // left out with warnings.
    RequestText key;
    if (phone) {
        // Read from the platform configuration on each call that has a phone. The digest covers
        // the constant followed directly by the phone text, with nothing between them.
        const std::string constant = platform::Services::current().config().string("voiceCodeConstant");
        key = platform::crypto::md5Hex(constant + *phone);
    }
    // Only an action type of "3" makes the argument true. Any other or absent type sends no token,
    // and an absent type is also left out as a Required key.
    run(*this, row("getVoiceCodeServiceWithPhone:withActionType:"), {phone, key, actionType}, actionType == "3");
}

void NWUserInfo::userDetailRequest() { run(*this, row("userDetailRequest"), {}); }

void NWUserInfo::uploadUserImgRequestWithUserImg(const platform::Image& userImg) {
    // Replaces whatever files held with this single image. The row has no keys, so run() writes
    // only the path and starts the POST.
    files = {UploadFile{userImg}};
    run(*this, row("uploadUserImgRequestWithUserImg:"), {});
}

void NWUserInfo::searchUserInfo() { run(*this, row("searchUserInfo"), {}); }

void NWUserInfo::saveUserInfoWithNickName(const RequestText& nickName, const RequestText& sex,
                                          const RequestText& idiograph) {
    // nickName goes out as "nickname". All three keys are List, so an absent sex also drops
    // idiograph.
    run(*this, row("saveUserInfoWithNickName:withSex:withIdiograph:"), {nickName, sex, idiograph});
}

void NWUserInfo::getEmergentPhoneValidateCode(const RequestText& emergentPhone) {
    run(*this, row("getEmergentPhoneValidateCode:"), {emergentPhone});
}

void NWUserInfo::saveEmergentPhone(const RequestText& emergentPhone, const RequestText& validateCode) {
    run(*this, row("saveEmergentPhone:validateCode:"), {emergentPhone, validateCode});
}

void NWUserInfo::updateRedDotState(const RequestText& userId, const RequestText& promptType) {
    run(*this, row("updateRedDotState:validateCode:"), {userId, promptType});
}

void NWUserInfo::securityCodeLoginOrRegisterWithPhone(const RequestText& phone, const RequestText& autoCode,
                                                      const RequestText& appType, const RequestText& deviceNum,
                                                      const RequestText& invitecode, const RequestText& channel,
                                                      const RequestText& version) {
    // autoCode is sent as "authCode" and invitecode as "inviteCode". The row's NoToken and NoTip
    // apply.
    run(*this,
        row("securityCodeLoginOrRegisterWithPhone:withAutoCode:withAppType:withDeviceNum:withInvitecode:withChannel:"
            "withVersion:"),
        {phone, autoCode, appType, deviceNum, invitecode, channel, version});
}

void NWUserInfo::getSecurityCodeForBindWechat(const RequestText& phone) {
    run(*this, row("getSecurityCodeForBindWechat:"), {phone});
}

void NWUserInfo::bindPhoneNumberForWechatWithPhone(const RequestText& phone, const RequestText& authCode,
                                                   const RequestText& appType, const RequestText& deviceNum,
                                                   const RequestText& openid, const RequestText& channel,
                                                   const RequestText& headimgurl, const RequestText& sex,
                                                   const RequestText& nickname) {
    run(*this,
        row("bindPhoneNumberForWechatWithPhone:withAuthCode:withAppType:withDeviceNum:withOpenid:withChannel:"
            "withHeadimgurl:withSex:withNickname:"),
        {phone, authCode, appType, deviceNum, openid, channel, headimgurl, sex, nickname});
}

void NWUserInfo::loginForWechatWithOpenid(const RequestText& openid, const RequestText& appType,
                                          const RequestText& deviceNum) {
    run(*this, row("loginForWechatWithOpenid:withAppType:withDeviceNum:"), {openid, appType, deviceNum});
}

void NWUserInfo::bindOrUnbindWechatWithOpenid(const RequestText& openid, const RequestText& headimgurl,
                                              const RequestText& sex, const RequestText& nickname,
                                              const RequestText& actionType) {
    // Unlike the other WeChat rows, this row has no NoToken, so the session token is sent.
    run(*this, row("bindOrUnbindWechatWithOpenid:withHeadimgurl:withSex:withNickname:withActionType:"),
        {openid, headimgurl, sex, nickname, actionType});
}

void NWUserInfo::registerService(const RequestText& phone, const RequestText& password, const RequestText& autoCode,
                                 const RequestText& channel, const RequestText& appType, const RequestText& deviceNum,
                                 const RequestText& invitecode, const RequestText& headpicType,
                                 const RequestText& defaultPicId, const platform::Image& headPic) {
    // Any other head-picture type, including an absent one, leaves files as it is. The image
    // itself is never one of the values.
    if (headpicType == "1") files = {UploadFile{headPic}};
    // invitecode goes out as "inviteCode". headPic has no key, so the nine values match the row's
    // nine keys.
    run(*this,
        row("registerService:withPassword:withAutoCode:withChannel:withAppType:withDeviceNum:withInvitecode:"
            "withHeadpicType:withDefaultPicId:withHeadPic:"),
        {phone, password, autoCode, channel, appType, deviceNum, invitecode, headpicType, defaultPicId});
}

void NWUserInfo::getActiveImageAndContentForRegisterPage() {
    run(*this, row("getActiveImageAndContentForRegisterPage"), {});
}

}  // namespace mulan
