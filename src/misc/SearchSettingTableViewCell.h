#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A settings row: the title on the left, a grey detail on the right and a faint line along the bottom.
class SearchSettingTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SearchSettingTableViewCell";
    static constexpr double kRowHeight = 44;

    explicit SearchSettingTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "SearchSettingTableViewCell"; }

    // The detail on the right; an absent or empty text shows nothing.
    void updateContentViewWithDesc(const std::optional<std::string>& desc);

    std::shared_ptr<ui::Label> settingLabel;
    std::shared_ptr<ui::Label> searchDetailLabel;
};

}  // namespace mulan
