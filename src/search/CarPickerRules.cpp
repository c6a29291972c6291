/*
 * Pure rules for the brand and model pickers: grouping brands into index sections,
 * case-insensitive filtering by name, and a selection of at most three entries kept as three
 * parallel lists.
 */
#include "search/CarPickerRules.h"

#include <algorithm>

namespace mulan::CarPickerRules {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return out;
}

bool holds(const std::vector<std::string>& list, const std::optional<std::string>& value) {
    // An absent value is looked up as "", the same value that is stored for an absent name or id.
    return std::find(list.begin(), list.end(), value.value_or(std::string())) != list.end();
}

}  // namespace

Grouping group(const std::vector<CarBrandModel>& brands) {
    Grouping grouping;
    for (const auto& brand : brands) {
        auto section = brand.indexSection();
        // Brands that indexSection places in no section are dropped.
        if (!section) continue;
        grouping.sections[*section].push_back(brand);
        // Rewritten with the same letter for each brand in the section; sections that no brand
        // reaches keep an empty title.
        grouping.indexTitles[*section] = std::string(1, CarBrandModel::kIndexLetters[*section]);
    }
    return grouping;
}

std::vector<CarBrandModel> filter(const std::vector<CarBrandModel>& brands, std::string_view text) {
    if (text.empty()) return brands;
    const std::string wanted = upper(text);
    std::vector<CarBrandModel> kept;
    for (const auto& brand : brands) {
        if (upper(brand.cateName.value_or(std::string())).find(wanted) != std::string::npos) kept.push_back(brand);
    }
    return kept;
}

std::optional<std::string> Selection::addModel(const CarTypeModel& model) {
    // The limit is checked first, so a full selection reports it before any duplicate. A model is
    // refused when its brand is already chosen whole, which is found by its parentId among the
    // ids.
    if (size() >= kMost) return "最多选择3种车型";
    if (holds(names, model.cateName)) return "已经选择了该车型";
    if (holds(ids, model.parentId)) return "已经选择了该品牌不限车型";
    names.push_back(model.cateName.value_or(std::string()));
    ids.push_back(model.id.value_or(std::string()));
    parentIds.push_back(model.parentId.value_or(std::string()));
    return std::nullopt;
}

std::optional<std::string> Selection::addBrand(const CarBrandModel& brand) {
    if (size() >= kMost) return "最多选择3种车型";
    if (holds(names, brand.cateName)) return "已经选择了该品牌";
    // A whole brand is refused when any chosen model's parentId equals the brand's id.
    if (holds(parentIds, brand.id)) return "已经选择了该品牌的部分车型";
    names.push_back(brand.cateName.value_or(std::string()));
    ids.push_back(brand.id.value_or(std::string()));
    parentIds.push_back(brand.id.value_or(std::string()));
    return std::nullopt;
}

bool Selection::remove(std::size_t index) {
    if (index >= size()) return false;
    // The same index is erased from all three lists so that their lengths and pairing stay equal.
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    parentIds.erase(parentIds.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

}  // namespace mulan::CarPickerRules
