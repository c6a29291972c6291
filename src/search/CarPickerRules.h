#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/CarModels.h"

// The brand and model pickers' rules: grouping brands under the side index, filtering by a search text, and the
// multiple-choice selection of at most three brands or models.
namespace mulan::CarPickerRules {

inline constexpr std::size_t kSections = CarBrandModel::kIndexLetters.size();

struct Grouping {
    std::array<std::vector<CarBrandModel>, kSections> sections;
    std::array<std::string, kSections> indexTitles;  // the section's letter, "" for an empty section
};
// Files each brand under the letter its `engName` starts with, in list order; a brand that fits no letter is left
// out.
Grouping group(const std::vector<CarBrandModel>& brands);

// The brands whose upper-cased `cateName` holds the upper-cased text anywhere, in list order; all for "".
std::vector<CarBrandModel> filter(const std::vector<CarBrandModel>& brands, std::string_view text);

// The chosen entries: names, category ids and brand ids, of equal length. A whole brand is (its name, its id, its
// id); a model is (its name, its id, its brand's id).
struct Selection {
    static constexpr std::size_t kMost = 3;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    std::vector<std::string> parentIds;

    std::size_t size() const { return names.size(); }
    bool empty() const { return names.empty(); }
    // Adds the model, or says why not ("最多选择3种车型", "已经选择了该车型", "已经选择了该品牌不限车型").
    std::optional<std::string> addModel(const CarTypeModel& model);
    // Adds the whole brand, or says why not ("最多选择3种车型", "已经选择了该品牌", "已经选择了该品牌的部分车型").
    std::optional<std::string> addBrand(const CarBrandModel& brand);
    // Removes entry `index` from the three lists; false when there is none.
    bool remove(std::size_t index);
};

}  // namespace mulan::CarPickerRules
