/*
 * A three-column province, city and district picker in an action sheet, filled from the bundled
 * "area.json". The file is an object keyed by decimal positions, and each entry holds one name
 * over the next level: cities are again keyed by position, and districts are a plain array of
 * names. customView loads the file and fills the columns for the first province. didSelectRow
 * refills the later columns and resets them to row 0. done joins the three selected names, hands
 * the text and the province row to finishPicker, and closes the sheet.
 */
#include "controls/AreaPickerViewActionSheet.h"

#include <algorithm>
#include <charconv>

#include "controls/CommonPickerViewActionSheet.h"
#include "platform/Services.h"

namespace mulan {

namespace {

// The bundle resource of the area list.
constexpr const char* kAreaResource = "area.json";

// The entries of an object keyed by decimal positions, in numeric order of their keys; other keys are skipped.
std::vector<const nlohmann::json*> ordered(const nlohmann::json* object) {
    // A key counts only when from_chars reads all of it, so "12" is taken while "1a" and "" are
    // skipped. Sorting by number puts "10" after "2"; the object's own key order is by text, which
    // would put "10" before "2".
    std::vector<std::pair<long, const nlohmann::json*>> entries;
    if (object && object->is_object()) {
        for (auto it = object->begin(); it != object->end(); ++it) {
            long position = 0;
            const std::string& key = it.key();
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), position);
            if (error == std::errc() && end == key.data() + key.size()) entries.emplace_back(position, &it.value());
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const nlohmann::json*> values;
    for (const auto& entry : entries) values.push_back(entry.second);
    return values;
}

// The one name of an entry {"<name>": …} and what lies under it.
std::pair<std::string, const nlohmann::json*> nameOf(const nlohmann::json* entry) {
    // A null, non-object or empty entry gives an empty name and no subtree.
    if (!entry || !entry->is_object() || entry->empty()) return {std::string(), nullptr};
    return {entry->begin().key(), &entry->begin().value()};
}

std::vector<std::string> names(const nlohmann::json* object) {
    std::vector<std::string> result;
    for (const auto* entry : ordered(object)) result.push_back(nameOf(entry).first);
    return result;
}

std::vector<std::string> districtsOf(const nlohmann::json* list) {
    std::vector<std::string> result;
    if (!list || !list->is_array()) return result;
    // Items that are not strings become empty names, so the rows keep their positions.
    for (const auto& name : *list) result.push_back(name.is_string() ? name.get<std::string>() : std::string());
    return result;
}

const std::string& at(const std::vector<std::string>& texts, long row) {
    static const std::string empty;
    // Any out-of-range row, including -1, gives a shared empty string instead of failing.
    return row >= 0 && row < static_cast<long>(texts.size()) ? texts[static_cast<std::size_t>(row)] : empty;
}

}  // namespace

AreaPickerViewActionSheet::AreaPickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}

nlohmann::json AreaPickerViewActionSheet::readAreaList() {
    auto path = platform::Services::current().home().resource(kAreaResource);
    // A missing resource, an unreadable file, text that does not parse (parse is called without
    // exceptions) or a top level that is not an object all give an empty object, so every column
    // is empty.
    auto text = path ? platform::files::read(*path) : std::nullopt;
    if (!text) return nlohmann::json::object();
    auto list = nlohmann::json::parse(*text, nullptr, false);
    return list.is_object() ? list : nlohmann::json::object();
}

std::string AreaPickerViewActionSheet::joinArea(const std::string& province, std::string city, std::string district) {
    // For example ("A", "A", "A") gives "A  " and ("A", "B", "B") gives "A B "; the separating
    // spaces always stay.
    if (province == city && city == district) {
        city.clear();
        district.clear();
    } else if (city == district) {
        district.clear();
    }
    return province + " " + city + " " + district;
}

void AreaPickerViewActionSheet::customView(const std::shared_ptr<ui::View>&, const std::string& pickerTitle,
                                           long defaultRow, long defaultCompent) {
    areaDic = readAreaList();
    province = names(&areaDic);
    city.clear();
    district.clear();
    // The columns are filled for the first province before the wheel is made and the default row
    // is selected.
    chooseProvince(0);
    toolsBarWithTitleItem(pickerTitle);
    pickerView = addSheetWheel(*this);
    pickerView->selectRow(defaultRow, defaultCompent, true);
    // selectedProvince stays the first province even when defaultRow selects another row, until a
    // province is picked on the wheel.
    selectedProvince = at(province, 0);
}

const nlohmann::json* AreaPickerViewActionSheet::citiesOfProvince(long provinceRow) const {
    // The row number is used as the key, for example row 3 looks up "3", so rows and keys match
    // only when the keys run 0, 1, 2 and so on.
    const auto key = std::to_string(provinceRow);
    // The key is checked first, because operator[] on a const json must not be used with a missing
    // key.
    if (!areaDic.contains(key)) return nullptr;
    const auto [name, cities] = nameOf(&areaDic[key]);
    return cities;
}

void AreaPickerViewActionSheet::chooseProvince(long row) {
    selectedProvince = at(province, row);
    const auto* cities = citiesOfProvince(row);
    city = names(cities);
    const auto entries = ordered(cities);
    // The districts shown are those of the province's first city.
    district = entries.empty() ? std::vector<std::string>{} : districtsOf(nameOf(entries.front()).second);
}

void AreaPickerViewActionSheet::chooseCity(long row) {
    // The province row is found again by name, taking the first match; an unknown name gives -1,
    // so there are no cities and the district list becomes empty.
    const auto found = std::find(province.begin(), province.end(), selectedProvince);
    const auto provinceRow = found == province.end() ? -1L : static_cast<long>(found - province.begin());
    const auto entries = ordered(citiesOfProvince(provinceRow));
    district = row >= 0 && row < static_cast<long>(entries.size())
                   ? districtsOf(nameOf(entries[static_cast<std::size_t>(row)]).second)
                   : std::vector<std::string>{};
}

const std::vector<std::string>& AreaPickerViewActionSheet::column(long component) const {
    // Component 0 is the province list, 1 the city list, and any other value the district list.
    return component == 0 ? province : component == 1 ? city : district;
}

long AreaPickerViewActionSheet::numberOfRowsInComponent(ui::PickerView&, long component) {
    return static_cast<long>(column(component).size());
}

double AreaPickerViewActionSheet::widthForComponent(ui::PickerView&, long component) {
    return component == 0 ? 80 : component == 1 ? 100 : 115;
}

std::shared_ptr<ui::View> AreaPickerViewActionSheet::viewForRow(ui::PickerView&, long row, long component) {
    // Each row label is a little narrower than its column (78/80, 95/100, 110/115).
    const double width = component == 0 ? 78 : component == 1 ? 95 : 110;
    return pickerRowLabel({0, 0, width, 30}, at(column(component), row), 14);
}

void AreaPickerViewActionSheet::didSelectRow(ui::PickerView& picker, long row, long component) {
    // A new province resets the city and district wheels to row 0 before reloading them; a
    // district pick changes nothing.
    if (component == 0) {
        chooseProvince(row);
        picker.selectRow(0, 1, true);
        picker.reloadComponent(1);
        picker.selectRow(0, 2, true);
        picker.reloadComponent(2);
    } else if (component == 1) {
        chooseCity(row);
        picker.selectRow(0, 2, true);
        picker.reloadComponent(2);
    }
}

void AreaPickerViewActionSheet::done(ui::BarButtonItem* sender) {
    // Without a wheel every row is -1, so the names are empty and the text is "  ".
    const long provinceRow = pickerView ? pickerView->selectedRowInComponent(0) : -1;
    const long cityRow = pickerView ? pickerView->selectedRowInComponent(1) : -1;
    const long districtRow = pickerView ? pickerView->selectedRowInComponent(2) : -1;
    finishStr = joinArea(at(province, provinceRow), at(city, cityRow), at(district, districtRow));
    // finishPicker runs before the base class closes the sheet.
    if (finishPicker) finishPicker(finishStr, provinceRow);
    CustomActionSheetBase::done(sender);
}

void AreaPickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    // Here the base class closes the sheet first, and cancelPicker runs after it.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
