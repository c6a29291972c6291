// A server answer: the envelope read from the body, then every record group mapped from its "data" part (and from
// each member of "data", where lists usually sit). A record that builds must build again, equal, from what it
// writes back; a body that nests too deep must be refused before it is parsed.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/CityModel.h"
#include "Services/Models/CommentModels.h"
#include "Services/Models/InviteModels.h"
#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"
#include "Services/Network/ApiAnswer.h"
#include "device/CarCheckRules.h"
#include "device/DriverScoreRules.h"
#include "home/HomeOrderRemindModel.h"
#include "misc/MessageListRules.h"

namespace mulan {
namespace {

using nlohmann::json;

// Writes the record to JSON, maps that JSON again and requires both that the mapping succeeds and
// that the second record writes byte-for-byte the same JSON, so a field dropped or altered on
// either side aborts the run.
template <class Record>
void roundTrip(const Record& record) {
    const json written = record.toJson();
    const auto again = Record::fromJson(written);
    fuzz::require(again.has_value(), "a record does not build from what it wrote");
    fuzz::require(again->toJson() == written, "a record written back and mapped again differs");
}

template <class Record>
void mapOne(const json& value) {
    // The same value is tried both as one record and as a list. Either attempt may return nothing,
    // which is fine; only what does build is checked.
    if (auto record = Record::fromJson(value)) roundTrip(*record);
    if (auto list = Record::listFromJson(value)) {
        // A list that maps must keep one record per element of the input value; a silently skipped
        // element breaks this.
        fuzz::require(list->size() == value.size(), "a list mapped to another number of records");
        for (const auto& record : *list) roundTrip(record);
    }
}

// The comma fold calls mapOne once per type, left to right, on the same value.
template <class... Records>
void mapAll(const json& value) {
    (mapOne<Records>(value), ...);
}

// Every record type is tried on the value whether or not it fits, so each mapper must refuse
// foreign shapes without crashing.
void mapEveryGroup(const json& value) {
    mapAll<NeedRentCarModel, AKeyRentSearchCarModel, AKeyRentSearchCarListModel, CouponModel, OrderInfoModel,
           OnRentTimeModel, HolidayModel>(value);
    mapAll<BaseUserModel, CarCategoryModel, CarDetailModel, CarKindFinishModel, CarModel, CarManageModel, CarImgModel,
           OccupyTimeModel, CarBrandModel, CarTypeModel, InsuranceCompanyModel, InsurancePercentageModel,
           OrderCarDoorLimitAreaModel, DiscountModel, CarTagsModel>(value);
    mapAll<CityModel, LabelContent, CarCommentModel, CommentScoreModel, UserGetInviteCodeModel, UserInviteInfoModel>(
        value);
    mapAll<OrderCarImage, OrderCarModel, OrderUserModel, OrderXOrderModel, OrderCouponModel, RedEnvelopeShareModel,
           OrderListModel, OrderDetailModel, OrderPayInfoModel, PositionModel, ZhimaInfoModel, PointModel>(value);
    mapAll<ReletOrderModel, CardModel, BankModel, PresentHistoryAccountModel, TKitingModel>(value);
    mapAll<CustomSearchModel, SearchListBrandModel, RentPlanningModel, HomeScenesMapModel, HomeScenesModel,
           HomeTemplateModel, BannerModel, FeatureModel, CommonHolidaysModel, AppVersionModel, ShareInfoModel,
           SearchListConditionModel, RecommendedVehicleModel, CoreSpotlightModel, ListBootPageModel>(value);
    mapAll<UserModel, UserSearchInfoModel, UserPicturesModel, UserRentAuthCustomModel, UserMoneyModel>(value);
    mapAll<JXBotCarDetectionModel, DriveScoreModel, DriverDataModel, RemindCarModel, RemindOrderModel,
           HomeOrderRemindModel>(value);
}

// The message list takes a page of records as they come.
void pageMessages(const json& value) {
    // The measuring function returns the text's character count as its width, which keeps layout
    // deterministic across runs.
    MessageListRules rules(300, [](const std::string& text, double) { return static_cast<float>(text.size()); });
    // A refresh request is applied first so that the value lands as the first page.
    const auto request = rules.refresh();
    rules.apply(request, value);
    for (std::size_t section = 0; section < rules.groupArray.size(); ++section) {
        // Each message's "createTime" is parsed, with an empty text when it is missing, so the
        // time parser also sees absent fields.
        for (const auto& message : rules.messagesOf(section)) {
            (void)messageTime(mapping::textAt(message, "createTime").value_or(""));
        }
    }
    // A second page is applied only when the rules ask for more, reusing the same value to
    // exercise appending.
    if (auto more = rules.loadMore()) rules.apply(*more, value);
}

}  // namespace
}  // namespace mulan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    const auto body = fuzz::text(data, size);
    const ApiAnswer answer = ApiAnswer::fromText(body);
    // The depth check runs on the raw text; a body past the limit must come back as NotJson with
    // no dictionary, and nothing else is checked for it.
    if (ApiAnswer::nestsDeeperThan(body, ApiAnswer::kMaxDepth)) {
        fuzz::require(answer.failure == TransportFailure::NotJson && !answer.dictionary(),
                      "a body nesting too deep was parsed");
        return 0;
    }
    // Only one direction is required: an ok answer has code "200", but code "200" alone need not
    // make it ok.
    if (answer.ok()) fuzz::require(answer.code == "200", "an answer is ok without code 200");
    if (const auto* whole = answer.dictionary()) {
        // What the client would write back of the answer reads the same again.
        const ApiAnswer again = ApiAnswer::fromText(whole->dump());
        fuzz::require(again.code == answer.code && again.message == answer.message,
                      "the envelope reads differently from its own text");
    }
    // The data part is mapped whole, then, when it is an object, member by member.
    const auto& payload = answer.data();
    mapEveryGroup(payload);
    pageMessages(payload);
    if (payload.is_object()) {
        for (const auto& [key, member] : payload.items()) {
            // Records are mapped from answer.data(key) while the message page takes the raw
            // member, so both routes into a member are exercised.
            mapEveryGroup(answer.data(key));
            pageMessages(member);
        }
    }
    return 0;
}
