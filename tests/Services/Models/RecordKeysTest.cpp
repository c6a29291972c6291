/*
 * Checks every mapped record against a sample answer kept in the JSON files of the records folder:
 * each sample must map into its record and write back unchanged, and the record's declared field
 * count must equal the sample's key count. recordKinds ties each record name used in the files to
 * a round trip and field count built by kind<T>(), so the loop over files needs no code for each
 * type. Every registered record must appear in exactly one file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/CityModel.h"
#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"
#include "platform/base/Files.h"
#include "support/SourceTree.h"

namespace mulan {
namespace {

using nlohmann::json;

// A record mapped from a sample answer and written back; the number of fields it declares.
struct RecordKind {
    // Gives the written JSON, or nothing when the record refuses the sample.
    std::function<std::optional<json>(const json&)> roundTrip;
    std::size_t fields;
};

// A lambda without captures that calls T's static fromJson, paired with T's declared field count.
template <class T>
RecordKind kind() {
    return {[](const json& sample) -> std::optional<json> {
                auto record = T::fromJson(sample);
                return record ? std::optional<json>(record->toJson()) : std::nullopt;
            },
            T::fields().size()};
}

// Built once, on the first call; the names must match the top-level keys of the sample files, and
// an entry missing here fails with "no such record".
const std::map<std::string, RecordKind>& recordKinds() {
    static const std::map<std::string, RecordKind> kinds{
        {"AKeyRentSearchCarListModel", kind<AKeyRentSearchCarListModel>()},
        {"AKeyRentSearchCarModel", kind<AKeyRentSearchCarModel>()},
        {"AppVersionModel", kind<AppVersionModel>()},
        {"BankModel", kind<BankModel>()},
        {"BannerModel", kind<BannerModel>()},
        {"BaseUserModel", kind<BaseUserModel>()},
        {"CarBrandModel", kind<CarBrandModel>()},
        {"CarCategoryModel", kind<CarCategoryModel>()},
        {"CarDetailModel", kind<CarDetailModel>()},
        {"CarImgModel", kind<CarImgModel>()},
        {"CarKindFinishModel", kind<CarKindFinishModel>()},
        {"CarManageModel", kind<CarManageModel>()},
        {"CarModel", kind<CarModel>()},
        {"CarTagsModel", kind<CarTagsModel>()},
        {"CardModel", kind<CardModel>()},
        {"CityModel", kind<CityModel>()},
        {"CommonHolidaysModel", kind<CommonHolidaysModel>()},
        {"CoreSpotlightModel", kind<CoreSpotlightModel>()},
        {"CouponModel", kind<CouponModel>()},
        {"CustomSearchModel", kind<CustomSearchModel>()},
        {"DiscountModel", kind<DiscountModel>()},
        {"FeatureModel", kind<FeatureModel>()},
        {"HomeScenesMapModel", kind<HomeScenesMapModel>()},
        {"HomeScenesModel", kind<HomeScenesModel>()},
        {"HomeTemplateModel", kind<HomeTemplateModel>()},
        {"InsuranceCompanyModel", kind<InsuranceCompanyModel>()},
        {"InsurancePercentageModel", kind<InsurancePercentageModel>()},
        {"ListBootPageModel", kind<ListBootPageModel>()},
        {"NeedRentCarModel", kind<NeedRentCarModel>()},
        {"OccupyTimeModel", kind<OccupyTimeModel>()},
        {"OrderCarDoorLimitAreaModel", kind<OrderCarDoorLimitAreaModel>()},
        {"OrderCarImage", kind<OrderCarImage>()},
        {"OrderCarModel", kind<OrderCarModel>()},
        {"OrderCouponModel", kind<OrderCouponModel>()},
        {"OrderDetailModel", kind<OrderDetailModel>()},
        {"OrderListModel", kind<OrderListModel>()},
        {"OrderPayInfoModel", kind<OrderPayInfoModel>()},
        {"OrderUserModel", kind<OrderUserModel>()},
        {"OrderXOrderModel", kind<OrderXOrderModel>()},
        {"PointModel", kind<PointModel>()},
        {"PositionModel", kind<PositionModel>()},
        {"PresentHistoryAccountModel", kind<PresentHistoryAccountModel>()},
        {"RecommendedVehicleModel", kind<RecommendedVehicleModel>()},
        {"RedEnvelopeShareModel", kind<RedEnvelopeShareModel>()},
        {"ReletOrderModel", kind<ReletOrderModel>()},
        {"RentPlanningModel", kind<RentPlanningModel>()},
        {"SearchListConditionModel", kind<SearchListConditionModel>()},
        {"ShareInfoModel", kind<ShareInfoModel>()},
        {"TKitingModel", kind<TKitingModel>()},
        {"UserModel", kind<UserModel>()},
        {"UserMoneyModel", kind<UserMoneyModel>()},
        {"UserPicturesModel", kind<UserPicturesModel>()},
        {"UserRentAuthCustomModel", kind<UserRentAuthCustomModel>()},
        {"UserSearchInfoModel", kind<UserSearchInfoModel>()},
        {"ZhimaInfoModel", kind<ZhimaInfoModel>()},
    };
    return kinds;
}

// The files under records/ hold, per group of records, an answer object for each record with every key the
// server sends, spelt as the server spells it (misspellings included). Each maps into its record and back
// unchanged, and the record declares no field the answer lacks: a key renamed in the code, dropped or added
// shows up here.
TEST(RecordKeysTest, EveryRecordReadsAndWritesTheServersKeys) {
    const auto folder = test::sourceTree() / "tests" / "Services" / "Models" / "records";
    // The file where each record first appeared, used for the duplicate message and the final
    // coverage check.
    std::map<std::string, std::string> seen;  // record -> file
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // A file that cannot be read becomes an empty text, which the non-throwing parse turns
        // into a discarded value, so the object check below fails for it just as for broken JSON.
        const auto fixture = json::parse(platform::files::read(entry.path()).value_or(""), nullptr, false);
        ASSERT_TRUE(fixture.is_object()) << file;
        for (const auto& [record, sample] : fixture.items()) {
            SCOPED_TRACE(file + ": " + record);
            // The message, with seen[record] naming the earlier file, is only built when emplace
            // finds a duplicate.
            EXPECT_TRUE(seen.emplace(record, file).second) << "also in " << seen[record];
            auto found = recordKinds().find(record);
            ASSERT_NE(found, recordKinds().end()) << "no such record";
            const auto written = found->second.roundTrip(sample);
            ASSERT_TRUE(written.has_value());
            // Equality in both directions: a key the record drops, renames or writes in another
            // kind shows up here.
            EXPECT_EQ(*written, sample);
            // The written object equals the sample, so each sample key is a declared field; equal
            // counts then mean no declared field is missing from the sample.
            EXPECT_EQ(found->second.fields, sample.size());
        }
    }
    // A registered record with no sample in any file fails here.
    for (const auto& [record, kind] : recordKinds()) EXPECT_TRUE(seen.count(record)) << record << " has no answer";
}

}  // namespace
}  // namespace mulan
