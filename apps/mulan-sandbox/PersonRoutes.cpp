// The personal centre and the renter's documents: profile, head picture, emergency phone, document pictures and
// their submission. State lives in memory as long as the server; the demo data comes from profiles.json and
// documents.json (keyed by phone), the pictures uploaded are kept in Uploads and served by the web host.

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/OwnerPictureRoutes.h"
#include "mulan-sandbox/Uploads.h"
#include "platform/base/Log.h"
#include "platform/base/Utf16.h"
#include "platform/image/ImageCodec.h"

namespace mulan::sandbox {

using nlohmann::json;

json catalogueObject(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A missing or unreadable file gives an empty object without a warning.
    if (!in) return json::object();
    // Parses without throwing. Broken JSON becomes a discarded value, which fails is_object below
    // and is ignored with a warning, the same as a valid array or number.
    json data = json::parse(in, nullptr, false);
    if (!data.is_object()) {
        platform::log::warn("sandbox: " + file.filename().string() + " is not a JSON object; ignored");
        return json::object();
    }
    return data;
}

std::string catalogueText(const json& object, const char* key) {
    auto it = object.find(key);
    // A missing key or a non-string value gives "". For example, a phone stored as a number reads
    // as "".
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

namespace {

// Counted in UTF-16 units, so ten Chinese characters pass, but a character outside the BMP counts
// as two units.
constexpr std::size_t kNicknameLimit = 10;  // UTF-16 units

json readCatalogue(const std::filesystem::path& file) { return catalogueObject(file); }
std::string fieldText(const json& object, const char* key) { return catalogueText(object, key); }

// type is "1", "2" or "3" for renter documents. state is "0" after an upload and "3" once
// submitted for review. Fields missing in kept state read back as empty.
struct Picture {
    std::string type, state, desc, pic;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Picture, type, state, desc, pic)

// Profiles and document pictures by phone, kept in the sandbox's state; what a user's own record holds (nickname,
// sex, head picture, renter state) stays in Accounts.
class PersonData : public KeptStore<PersonData> {
public:
    // Seeds the demo data. Non-object profiles, non-array document lists and non-object items are
    // skipped, and a missing picture field becomes "".
    PersonData(const std::filesystem::path& dataDir) {
        const json profiles = readCatalogue(dataDir / "profiles.json");
        for (const auto& [phone, entry] : profiles.items()) {
            if (entry.is_object()) profiles_[phone] = entry;
        }
        const json documents = readCatalogue(dataDir / "documents.json");
        for (const auto& [phone, list] : documents.items()) {
            if (!list.is_array()) continue;
            for (const auto& item : list) {
                if (!item.is_object()) continue;
                pictures_[phone].push_back(
                    {fieldText(item, "type"), fieldText(item, "state"), fieldText(item, "desc"), fieldText(item, "pic")});
            }
        }
    }

    json profile(const std::string& phone) const {
        auto it = profiles_.find(phone);
        // Returns a copy. An unknown phone gives an empty object, so callers can test contains()
        // on it.
        return it == profiles_.end() ? json::object() : it->second;
    }
    void setProfileText(const std::string& phone, const char* key, const std::string& value) {
        const auto writeBack = changing();
        // Creates the profile if needed: a default null json becomes an object on the first key
        // written.
        profiles_[phone][key] = value;
    }

    json pictures(const std::string& phone) const {
        json list = json::array();
        // An unknown phone gives an empty array rather than null.
        if (auto it = pictures_.find(phone); it != pictures_.end()) {
            for (const auto& p : it->second) {
                list.push_back({{"type", p.type}, {"state", p.state}, {"desc", p.desc}, {"pic", p.pic}});
            }
        }
        return list;
    }
    // A new upload of a type: its picture is the upload, waiting for submission ("0").
    void uploaded(const std::string& phone, const std::string& type, const std::string& path) {
        const auto writeBack = changing();
        auto& list = pictures_[phone];
        bool found = false;
        // Every entry of the type is reset, not just the first. Its state returns to "0" and its
        // review text is cleared.
        for (auto& p : list) {
            if (p.type != type) continue;
            p = {type, "0", "", path};
            found = true;
        }
        if (!found) list.push_back({type, "0", "", path});
    }
    // Submits the three renter pictures when the paths are the user's current ones of types 1, 2 and 3: they go
    // into review.
    bool submit(const std::string& phone, const std::vector<std::string>& paths) {
        const auto writeBack = changing();
        // Builds three types from the caller's three paths: index 0 is type 1, 1 is type 2, and 2
        // is type 3.
        auto& list = pictures_[phone];
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string type = std::to_string(i + 1);
            std::string latest;
            for (const auto& p : list) {
                // The last entry of the type in list order is the current picture.
                if (p.type == type) latest = p.pic;
            }
            // All paths are checked before anything changes, so a failed submission leaves every
            // state as it was.
            if (paths[i].empty() || paths[i] != latest) return false;
        }
        for (auto& p : list) {
            // Moves every type 1–3 entry into review, with state "3" and the review text as desc.
            if (p.type == "1" || p.type == "2" || p.type == "3") {
                p.state = "3";
                p.desc = "资料审核中";
            }
        }
        return true;
    }

    NLOHMANN_DEFINE_TYPE_INTRUSIVE(PersonData, profiles_, pictures_)
    // Each profile is a record of texts.
    bool wellFormed() const {
        return std::ranges::all_of(profiles_,
                                   [](const auto& entry) { return holdsOnly(entry.second, &json::is_string); });
    }

private:
    // The profiles, keyed by phone, hold texts such as idiograph, emergentPhone and
    // certificationStatus.
    std::map<std::string, json> profiles_;
    // The document pictures, keyed by phone, in upload order.
    std::map<std::string, std::vector<Picture>> pictures_;
};

// The uploaded picture of the "file" part, or nothing when there is none or it is neither PNG nor JPEG.
std::optional<std::string> uploadedPicture(const ApiCall& call) {
    auto it = call.request.files.find("file");
    // Returns the raw bytes of the "file" part.
    if (it == call.request.files.end() || !pictureType(it->second)) return std::nullopt;
    return it->second;
}

// Shared answer for a missing picture or one that is neither PNG nor JPEG.
json badPicture() { return envelope::failure(envelope::kBadParameter, "图片格式错误"); }

void registerProfileRoutes(Api& api, Accounts& accounts, Uploads& uploads, std::shared_ptr<PersonData> data) {
    // Gives "" for a user whose record has no phone. The profile data is keyed by this value.
    auto phoneOf = [&accounts](const std::string& user) { return fieldText(accounts.userRecord(user), "phone"); };

    api.handle(clientPath("NWUserInfo", "searchUserInfo"),
               forUser([&accounts, data](const ApiCall&, const std::string& user) {
                   // The nickname and sex come from the account record. The other three fields are
                   // copied only when the profile has them.
                   const json record = accounts.userRecord(user);
                   json profile = data->profile(fieldText(record, "phone"));
                   json baseUser = {{"nickname", fieldText(record, "nickname")}, {"sex", fieldText(record, "sex")}};
                   for (const char* key : {"idiograph", "emergentPhone", "certificationStatus"}) {
                       if (profile.contains(key)) baseUser[key] = profile[key];
                   }
                   return envelope::success({{"baseUser", std::move(baseUser)}});
               }));

    api.handle(clientPath("NWUserInfo", "saveUserInfoWithNickName:"),
               forUser([&accounts, data, phoneOf](const ApiCall& call, const std::string& user) {
                   const std::string nickname = call.param("nickname"), sex = call.param("sex");
                   if (utf16::length(nickname) > kNicknameLimit) {
                       return envelope::failure(envelope::kBadParameter, "昵称不能超过10个字");
                   }
                   // An empty sex is accepted and stored as "".
                   if (!sex.empty() && sex != "0" && sex != "1") {
                       return envelope::failure(envelope::kBadParameter, "性别参数错误");
                   }
                   accounts.updateRecord(user, {{"nickname", nickname}, {"sex", sex}});
                   // The idiograph is written on every save to whatever the request carries, after
                   // the account record has been updated.
                   data->setProfileText(phoneOf(user), "idiograph", call.param("idiograph"));
                   return envelope::success(json::object(), "保存成功");
               }));

    api.handle(clientPath("NWUserInfo", "uploadUserImgRequestWithUserImg:"),
               forUser([&accounts, &uploads](const ApiCall& call,
                                                                              const std::string& user) {
                   auto picture = uploadedPicture(call);
                   if (!picture) return badPicture();
                   const std::string prefix = "/upload/head/" + user;
                   // The head picture is saved as "/upload/head/<user>-<n>.png", with n supplied
                   // by keep(). A failed keep leaves the record untouched.
                   const auto kept = uploads.keep(
                       [&](int n) { return prefix + "-" + std::to_string(n) + ".png"; }, *picture, user);
                   if (!kept) return envelope::failure(code::kServerFailure, "上传失败");
                   const std::string& path = *kept;
                   // The returned path becomes the user's headPic.
                   accounts.updateRecord(user, {{"headPic", path}});
                   return envelope::success({{"headpic", path}}, "上传成功");
               }));

    // The emergency phone: a mobile number other than the user's own, proven by the demo code.
    auto emergencyPhoneProblem = [phoneOf](const std::string& user, const std::string& phone) -> std::optional<json> {
        if (!isMobile(phone)) return envelope::failure(envelope::kBadParameter, "请输入正确的手机号");
        if (phone == phoneOf(user)) return envelope::failure(code::kOwnPhoneAsContact, "紧急联系电话不能是本人手机号");
        return std::nullopt;
    };
    api.handle(clientPath("NWUserInfo", "getEmergentPhoneValidateCode:"),
               forUser([emergencyPhoneProblem](const ApiCall& call, const std::string& user) {
                   if (auto problem = emergencyPhoneProblem(user, call.param("emergentPhone"))) return *problem;
                   // Nothing is sent here. Only the phone checks decide the answer.
                   return envelope::success(json::object(), "验证码已发送，请注意查收");
               }));
    api.handle(clientPath("NWUserInfo", "saveEmergentPhone:"),
               forUser([&accounts, data, phoneOf, emergencyPhoneProblem](const ApiCall& call, const std::string& user) {
                   const std::string phone = call.param("emergentPhone");
                   if (auto problem = emergencyPhoneProblem(user, phone)) return *problem;
                   // An empty demo code rejects every attempt, so an empty validateCode can never
                   // match it.
                   if (accounts.demoCode().empty() || call.param("validateCode") != accounts.demoCode()) {
                       return envelope::failure(code::kWrongCode, "验证码错误或已失效");
                   }
                   data->setProfileText(phoneOf(user), "emergentPhone", phone);
                   return envelope::success(json::object(), "保存成功");
               }));
}

void registerDocumentRoutes(Api& api, Accounts& accounts, Uploads& uploads, std::shared_ptr<PersonData> data,
                            std::shared_ptr<Garage> garage) {
    auto phoneOf = [&accounts](const std::string& user) { return fieldText(accounts.userRecord(user), "phone"); };

    api.handle(clientPath("NWPersonCenter", "userGetTenantPicturesInfo"),
               forUser([data, phoneOf](const ApiCall&, const std::string& user) {
                   return envelope::success({{"images", data->pictures(phoneOf(user))}});
               }));

    // A picture with a car is one of the caller's own car; without one, a renter's document.
    api.handle(clientPath("NWPersonCenter", "userAuthenUploadPictureWithImages:"),
               forUser([data, phoneOf, &uploads, &accounts, garage](const ApiCall& call, const std::string& user) {
                   // Any carId sends the upload to the owner's car pictures. The caller counts as
                   // authenticated only when its carownerType is "4".
                   if (!call.param("carId").empty()) {
                       const bool authenticated = fieldText(accounts.userRecord(user), "carownerType") == "4";
                       return uploadCarPicture(call, phoneOf(user), authenticated, *garage, uploads);
                   }
                   const std::string type = call.param("type");
                   if (type != "1" && type != "2" && type != "3") {
                       return envelope::failure(envelope::kBadParameter, "参数错误");
                   }
                   auto picture = uploadedPicture(call);
                   if (!picture) return badPicture();
                   // Document pictures are saved as "/upload/auth/<user>-<type>-<n>.jpg".
                   const std::string prefix = "/upload/auth/" + user + "-" + type;
                   const auto kept = uploads.keep(
                       [&](int n) { return prefix + "-" + std::to_string(n) + ".jpg"; }, *picture, user);
                   if (!kept) return envelope::failure(code::kServerFailure, "上传失败");
                   const std::string& path = *kept;
                   // Records the new path as the current picture of its type, waiting with state
                   // "0".
                   data->uploaded(phoneOf(user), type, path);
                   return envelope::success({{"path", path}}, "上传成功");
               }));

    api.handle(clientPath("NWPersonCenter", "userAuthenUpdateTenantTypeWithIdcardPic1:"),
               forUser([&accounts, data, phoneOf](const ApiCall& call, const std::string& user) {
                   // The order matches the types: the ID card is 1, the licence front is 2 and the
                   // licence back is 3.
                   const std::vector<std::string> paths{call.param("idcardPic1"), call.param("driverLicensePic"),
                                                        call.param("driverLicensePicBack")};
                   if (!data->submit(phoneOf(user), paths)) {
                       return envelope::failure(code::kDocumentsIncomplete, "请上传完整的证件照片");
                   }
                   // The renter state becomes "1" only after a successful submit.
                   accounts.updateRecord(user, {{"tenantType", "1"}});
                   return envelope::success(json::object(), "提交成功");
               }));

    // The renter's state page says where his documents are once they are sent; before that, and once reviewed, the
    // web folder's page of instructions.
    api.handlePage("activities/renterState/index.html", [&accounts](const ApiCall& call) -> std::optional<Api::WebPage> {
        const std::string state = fieldText(accounts.userRecord(call.param("userId")), "tenantType");
        // States "", "0", "3" and "4" fall back to the web folder's page. Any other state gets the
        // page built here.
        if (state.empty() || state == "0" || state == "3" || state == "4") return std::nullopt;
        return Api::WebPage(
            "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>租客认证</title>\n"
            "<style>body{font-family:sans-serif;margin:0;padding:16px;color:#333;background:#f6f6f6}"
            "h1{font-size:20px;color:#0069b7}p{font-size:15px;line-height:1.6}</style>\n</head>\n<body>\n"
            "<h1>资料已提交</h1>\n<p>您的身份证和驾驶证已提交，正在审核中。</p>\n<p>审核通过后即可租车。</p>\n"
            "</body>\n</html>\n");
    });
}

}  // namespace

void registerPersonRoutes(Api& api, Accounts& accounts, std::shared_ptr<Garage> garage,
                          const RouteSettings& settings) {
    // Without an upload store, none of the personal or document routes are registered.
    if (settings.uploads == nullptr) return;
    auto data = std::make_shared<PersonData>(settings.dataDir);
    // The data is kept in the sandbox state under "people".
    data->keepIn(*settings.state, "people");
    registerProfileRoutes(api, accounts, *settings.uploads, data);
    registerDocumentRoutes(api, accounts, *settings.uploads, data, std::move(garage));
}

}  // namespace mulan::sandbox
