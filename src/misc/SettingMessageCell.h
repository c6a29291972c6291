#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A push message on the message list's time line: the day badge on the line and the text bubble beside it, with
// the time and, for a message that leads somewhere, "<查看详情>".
class SettingMessageCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SettingMessageCell";
    // Under the text: the space the badge, the bubble's margins and the time line take.
    static constexpr double kRowExtra = 60;

    explicit SettingMessageCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "SettingMessageCell"; }

    // The label width of a message text: the screen width / 1.48.
    static double textWidth();

    // Fills the row from "createTime", "message", the measured text height and "actionType".
    void updateContentViewWithDay(const std::string& createTime, const std::string& desc, float contentHeight,
                                  const std::string& actionType);

    std::shared_ptr<ui::ImageView> dayImageView;
    std::shared_ptr<ui::Label> dayLabel;
    std::shared_ptr<ui::ImageView> bubbleView;
    std::shared_ptr<ui::Label> descLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> detailLabel;
};

}  // namespace mulan
