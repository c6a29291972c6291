#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A message of the feedback thread: a strip telling who wrote it, the text (or a photo thumbnail, or a voice bubble
// with its length) and how long ago, red while sending failed. Drawn afresh from a message record by configCell.
class QFPostTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "postCellId";

    explicit QFPostTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "QFPostTableViewCell"; }

    void configCell(const nlohmann::json& record);
    void setDuration(double seconds);
    // Made on first use; hidden for records without a thumbnail.
    const std::shared_ptr<ui::Button>& thumbButton();

    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Button> playRecordButton;
    std::shared_ptr<ui::Label> durationLabel;
    std::shared_ptr<ui::Button> thumbImageButton;
    std::shared_ptr<ui::View> lineView;
};

}  // namespace mulan
