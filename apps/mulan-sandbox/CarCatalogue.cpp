/*
 * Loads the car catalogue from cars.json and car-categories.json, plus the optional
 * owner-cars.json and car-comments.json, and answers lookups over it. Each Entry pairs its
 * catalogue record with a savedPlace holding the fields owners saved. Those saved fields override
 * the record on every read and are written through to SandboxState under "savedCarFields". On
 * rollback, cars admitted at run time are dropped and saved fields are reread from the state. The
 * file also holds helpers the routes share: strict Beijing-time parsing, the Beijing day number,
 * hour-span trimming and distance text.
 */
#include "mulan-sandbox/CarCatalogue.h"

#include "mulan-sandbox/SandboxState.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/base/Files.h"
#include "platform/outside/Location.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The fields a listed car carries in list answers, in this order.
constexpr std::array<std::string_view, 27> kListFields{
    "id",          "carName",        "plateNum",       "money",        "address",         "latitude",
    "longitude",   "transmission",   "praiseTimes",    "collectTimes", "imagePic",        "carOwnerName",
    "headpic",     "isAutoReceived", "isCarDoor",      "isConvenient", "isResponse",      "isZeroBrokerage",
    "isDeductible", "isCarPromotion", "carPromotionDesc", "carState",   "state",           "paltformState",
    "carCategoryId", "isPreferred",  "orderRate"};

// Parses without exceptions; a missing file, unparsable text or a non-object all set the same
// error and give nullopt.
std::optional<json> readJson(const fs::path& file, std::string& error) {
    auto text = platform::files::read(file);
    auto value = text ? json::parse(*text, nullptr, false) : json();
    if (!text || value.is_discarded() || !value.is_object()) {
        error = file.string() + " is missing or not a JSON object";
        return std::nullopt;
    }
    return value;
}

// A missing key or a non-string value gives an empty text.
std::string textOf(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "HH:mm-HH:mm", the span of an older record's hours.
bool isHourSpan(const std::string& text) {
    // Exactly "HH:mm-HH:mm", e.g. "08:00-20:00": eleven characters, with the dash at index 5 and
    // digits around both colons.
    constexpr std::size_t kSpanLength = 11, kDash = 5;
    return text.size() == kSpanLength && text[kDash] == '-' && text[2] == ':' && text[kDash + 3] == ':' &&
           digitsAt(text, 0, 2) && digitsAt(text, 3, 2) && digitsAt(text, kDash + 1, 2) && digitsAt(text, kDash + 4, 2);
}

std::optional<CarCatalogue::Entry> entryOf(const json& value) {
    // A car needs a "car" object; without one the entry is refused and load fails.
    if (!value.is_object() || !value.contains("car") || !value["car"].is_object()) return std::nullopt;
    CarCatalogue::Entry entry;
    entry.id = textOf(value, "id");
    entry.city = textOf(value, "city");
    entry.ownerPhone = textOf(value, "owner");
    entry.categoryId = textOf(value, "categoryId");
    entry.subCategoryId = textOf(value, "subCategoryId");
    entry.carType = textOf(value, "carType");
    entry.car = value["car"];
    // Trims the pick-up and return periods to single times, as oneHourEach does for every record.
    oneHourEach(entry.car);
    entry.shareInfo = value.value("shareInfo", json::object());
    if (value.contains("ownerCar") && value["ownerCar"].is_object()) {
        entry.ownerCar = value["ownerCar"];
        oneHourEach(entry.ownerCar);
    }
    // Offsets that are not integers are skipped.
    for (const auto& day : value.value("notRentDays", json::array())) {
        if (day.is_number_integer()) entry.notRentDays.push_back(day.get<int>());
    }
    for (const auto& span : value.value("occupyDays", json::array())) {
        // Occupied spans without an integer "day" are skipped; non-string times inside a span are
        // also dropped.
        if (!span.is_object() || !span.contains("day") || !span["day"].is_number_integer()) continue;
        CarCatalogue::OccupiedDay day{span["day"].get<int>(), {}};
        for (const auto& time : span.value("time", json::array())) {
            if (time.is_string()) day.time.push_back(time.get<std::string>());
        }
        entry.occupyDays.push_back(std::move(day));
    }
    // The entry's id must equal the id inside its "car" record.
    if (entry.id.empty() || textOf(entry.car, "id") != entry.id) return std::nullopt;
    return entry;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, unsigned m, unsigned d) {
    // Counts years from March so that the leap day falls at the end of the year; January and
    // February belong to the previous year.
    y -= m <= 2;
    // Eras of 400 years (146097 days), with floor division so that negative years fall into the
    // earlier era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1; e.g. March 1 gives (0 + 2) / 5 + 0, which is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the origin from 0000-03-01 to 1970-01-01, so 1970-01-01 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr double kBeijingOffset = 8 * 3600.0;
constexpr const char* kSavedFieldsKind = "savedCarFields";

}  // namespace

// A saved string field wins over the catalogue record; a non-string saved value falls through to
// the record.
std::string CarCatalogue::Entry::field(const std::string& key) const {
    auto saved = savedPlace->fields.find(key);
    if (saved != savedPlace->fields.end() && saved->is_string()) return saved->get<std::string>();
    auto it = car.find(key);
    return it != car.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Copies the record and overlays every saved field, whatever its type.
json CarCatalogue::Entry::record() const {
    json whole = car;
    for (const auto& [key, value] : savedPlace->fields.items()) whole[key] = value;
    return whole;
}

void CarCatalogue::Entry::movePlace(const std::string& latitude, const std::string& longitude,
                                    const std::string& address) const {
    saveFields({{"latitude", latitude}, {"longitude", longitude}, {"address", address}});
}

// Merges into the shared savedPlace, so a const entry can still record changes, then writes the
// whole saved set to the state when it has one.
void CarCatalogue::Entry::saveFields(const json& fields) const {
    for (const auto& [key, value] : fields.items()) savedPlace->fields[key] = value;
    if (savedPlace->state) savedPlace->state->put(kSavedFieldsKind, id, savedPlace->fields);
}

json CarCatalogue::Entry::savedFields() const { return savedPlace->fields; }

// Looks first in the saved fields, then in the owner-side record, then in the catalogue record.
std::string CarCatalogue::Entry::ownerField(const std::string& key) const {
    auto saved = savedPlace->fields.find(key);
    if (saved != savedPlace->fields.end() && saved->is_string()) return saved->get<std::string>();
    if (ownerCar.is_object()) {
        auto it = ownerCar.find(key);
        if (it != ownerCar.end() && it->is_string()) return it->get<std::string>();
    }
    auto it = car.find(key);
    return it != car.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool CarCatalogue::Entry::isListed() const {
    // Approved when there is no owner record, when the owner record came only from
    // owner-cars.json, or when the owner's carState is "3"; listed also needs paltformState "1"
    // and state other than "1".
    const bool approved = ownerCar.is_null() || ownerSideOnly || textOf(ownerCar, "carState") == "3";
    return approved && field("paltformState") == "1" && field("state") != "1";
}

std::unique_ptr<CarCatalogue> CarCatalogue::load(const fs::path& dataDir, SandboxState& state, std::string& error) {
    auto cars = readJson(dataDir / "cars.json", error);
    // Categories are read only after cars succeed; either failure leaves its message in error and
    // returns null.
    auto categories = cars ? readJson(dataDir / "car-categories.json", error) : std::nullopt;
    if (!categories) return nullptr;
    std::unique_ptr<CarCatalogue> catalogue(new CarCatalogue);
    catalogue->state_ = &state;
    // What owners saved on a car are texts, as the requests that save them send them.
    state.readEach(kSavedFieldsKind, [](const std::string&, const json& fields) {
        return holdsOnly(fields, &json::is_string);
    });
    for (const auto& value : cars->value("cars", json::array())) {
        auto entry = entryOf(value);
        if (!entry) {
            error = "cars.json holds a car without an \"id\" matching its \"car\"";
            return nullptr;
        }
        // Each loaded car writes its saved fields to this state and starts from whatever the state
        // already holds for its id.
        entry->savedPlace->state = &state;
        if (auto saved = state.document(kSavedFieldsKind, entry->id)) entry->savedPlace->fields = std::move(*saved);
        catalogue->cars_.push_back(std::move(*entry));
    }
    // Owner-side records of catalogue cars that cars.json gives none (owner-cars.json, optional).
    if (fs::exists(dataDir / "owner-cars.json")) {
        auto owned = readJson(dataDir / "owner-cars.json", error);
        if (!owned) return nullptr;
        const json records = owned->value("ownerCars", json::object());
        if (!records.is_object()) {
            error = "owner-cars.json has no \"ownerCars\" object";
            return nullptr;
        }
        for (auto& entry : catalogue->cars_) {
            auto record = records.find(entry.id);
            // owner-cars.json only fills cars that cars.json gave no owner record; ownerSideOnly
            // then counts as approved in isListed.
            if (entry.ownerCar.is_null() && record != records.end() && record->is_object()) {
                entry.ownerCar = *record;
                oneHourEach(entry.ownerCar);
                entry.ownerSideOnly = true;
            }
        }
    }
    auto brands = categories->value("brands", json::array());
    // A missing "brands" key defaults to an empty list, but a present non-array value fails the
    // load.
    if (!brands.is_array()) {
        error = "car-categories.json has no \"brands\" list";
        return nullptr;
    }
    catalogue->brands_ = std::move(brands);
    if (fs::exists(dataDir / "car-comments.json")) {
        auto comments = readJson(dataDir / "car-comments.json", error);
        if (!comments) return nullptr;
        catalogue->comments_ = comments->value("comments", json::array());
        if (!catalogue->comments_.is_array()) {
            error = "car-comments.json has no \"comments\" list";
            return nullptr;
        }
    }
    // The rollback hook is keyed by the catalogue pointer, and the destructor calls forget(this)
    // so the hook never outlives the catalogue.
    state.whenRolledBack(catalogue.get(), [kept = catalogue.get()] { kept->forgetUnkept(); });
    return catalogue;
}

CarCatalogue::~CarCatalogue() {
    if (state_) state_->forget(this);
}

// admit only appends new cars, so the admitted ones sit after the loaded ones and are popped from
// the back.
void CarCatalogue::forgetUnkept() {
    while (!cars_.empty() && cars_.back().added) cars_.pop_back();
    for (auto& entry : cars_) {
        auto saved = state_ ? state_->document(kSavedFieldsKind, entry.id) : std::nullopt;
        // Every remaining car's saved fields are reread from the state, or reset to empty when it
        // holds none.
        entry.savedPlace->fields = saved ? std::move(*saved) : json::object();
    }
}

// Linear search that returns the first car with that id, or null.
const CarCatalogue::Entry* CarCatalogue::find(const std::string& carId) const {
    for (const auto& entry : cars_) {
        if (entry.id == carId) return &entry;
    }
    return nullptr;
}

const CarCatalogue::Entry* CarCatalogue::admit(const std::string& ownerPhone, const json& record) {
    const std::string id = textOf(record, "carId");
    auto kept = std::find_if(cars_.begin(), cars_.end(), [&id](const Entry& entry) { return entry.id == id; });
    // An empty id, or the id of a car loaded from the files, is refused; only a car admitted
    // earlier may be replaced.
    if (id.empty() || (kept != cars_.end() && !kept->added)) return nullptr;
    Entry entry;
    entry.id = id;
    entry.ownerPhone = ownerPhone;
    entry.subCategoryId = textOf(record, "categoryId");
    // The brand is the one whose models list the record's category id.
    entry.categoryId = brandOf(entry.subCategoryId);
    entry.car = record;
    entry.car["id"] = id;
    entry.ownerCar = record;
    entry.added = true;
    // Replacing in place keeps the same slot and the same savedPlace for a car admitted again.
    if (kept != cars_.end()) {
        // What its owner saved stays with the car.
        entry.savedPlace = kept->savedPlace;
        *kept = std::move(entry);
        return &*kept;
    }
    entry.savedPlace->state = state_;
    if (state_) {
        if (auto saved = state_->document(kSavedFieldsKind, id)) entry.savedPlace->fields = std::move(*saved);
    }
    cars_.push_back(std::move(entry));
    return &cars_.back();
}

// Returns the id of the first brand that lists the model, or an empty text when none does.
std::string CarCatalogue::brandOf(const std::string& modelId) const {
    for (const auto& brand : brands_) {
        if (!brand.is_object()) continue;
        for (const auto& model : brand.value("models", json::array())) {
            if (model.is_object() && textOf(model, "id") == modelId) return textOf(brand, "id");
        }
    }
    return {};
}

// Copies only the list fields that the overlaid record actually holds; absent fields stay absent.
json CarCatalogue::listRecord(const Entry& entry) {
    const json whole = entry.record();
    json record = json::object();
    for (auto key : kListFields) {
        auto it = whole.find(key);
        if (it != whole.end()) record[std::string(key)] = *it;
    }
    return record;
}

// Collects every comment object whose "carId" matches, in file order.
std::vector<json> CarCatalogue::comments(const std::string& carId) const {
    std::vector<json> found;
    for (const auto& comment : comments_) {
        if (comment.is_object() && comment.value("carId", "") == carId) found.push_back(comment);
    }
    return found;
}

// Parent "0" lists the brands, with parent "0"; any other parent lists that brand's models; an
// unknown parent gives an empty list.
json CarCatalogue::categories(const std::string& parentId) const {
    json list = json::array();
    auto category = [](const json& from, const std::string& parent) {
        json out = json::object();
        for (const char* key : {"id", "cateName", "engName", "imagePic", "rent", "deposit"}) {
            if (from.contains(key)) out[key] = from[key];
        }
        out["parentId"] = parent;
        return out;
    };
    for (const auto& brand : brands_) {
        if (!brand.is_object()) continue;
        if (parentId == "0") {
            list.push_back(category(brand, "0"));
        } else if (textOf(brand, "id") == parentId) {
            for (const auto& model : brand.value("models", json::array())) list.push_back(category(model, parentId));
        }
    }
    return list;
}

// Reads count digits starting at `at`; a range past the end or any non-digit gives nullopt, e.g.
// ("09:30", 3, 2) gives 30.
std::optional<int> digitsAt(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void oneHourEach(json& record) {
    // From "08:00-20:00", byCarPeriod keeps "08:00" and backCarPeriod keeps "20:00"; values in
    // other formats are left unchanged.
    for (const auto& [key, end] : {std::pair{"byCarPeriod", false}, std::pair{"backCarPeriod", true}}) {
        const std::string hours = textOf(record, key);
        if (isHourSpan(hours)) record[key] = end ? hours.substr(6) : hours.substr(0, 5);
    }
}

std::optional<double> beijingInstant(const std::string& text) {
    // Every field is written with all its digits: no sign, no blank, no shorter field.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') {
        return std::nullopt;
    }
    const auto y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2), h = digitsAt(text, 11, 2),
               mi = digitsAt(text, 14, 2);
    // Hours and minutes are range-checked here; month and day are checked by ok() just below.
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*mo)),
                                           std::chrono::day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    const long long day = daysFromCivil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d));
    // Beijing wall time less eight hours gives epoch seconds; e.g. "1970-01-01 08:00" gives 0.
    return static_cast<double>(day * 86400 + *h * 3600 + *mi * 60) - kBeijingOffset;
}

// Shifts to Beijing time, then floors; e.g. 57600 (16:00 UTC) gives day 1.
long long beijingDay(double seconds) { return static_cast<long long>(std::floor((seconds + kBeijingOffset) / 86400.0)); }

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    return platform::distanceKm({lat1, lon1}, {lat2, lon2});
}

std::string distanceFrom(const CarCatalogue::Entry& car, const std::string& latitude, const std::string& longitude) {
    auto read = [](const std::string& text) -> std::optional<double> {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // A coordinate must be entirely numeric and finite; otherwise the distance text is empty.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    };
    const auto fromLatitude = read(latitude), fromLongitude = read(longitude);
    const auto carLatitude = read(car.field("latitude")), carLongitude = read(car.field("longitude"));
    if (!fromLatitude || !fromLongitude || !carLatitude || !carLongitude) return {};
    char text[32];
    // One decimal place followed by "km", e.g. "3.2km".
    std::snprintf(text, sizeof text, "%.1fkm", distanceKm(*fromLatitude, *fromLongitude, *carLatitude, *carLongitude));
    return text;
}

}  // namespace mulan::sandbox
