/*
 * Lays out one message row with fixed offsets. It has a badge image with the day label over it,
 * and a bubble image holding the text, time and detail labels. The constructor creates the views
 * with a zero-height text. updateContentViewWithDay then resizes the text, bubble and time line to
 * the text height the caller measured.
 */
#include "misc/SettingMessageCell.h"

#include "controls/Style.h"
#include "misc/MessageListRules.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr double kBubbleX = 55;
constexpr double kTextX = 23;
constexpr double kTextTop = 10;
}  // namespace

// Read from the current screen bounds on every call. For example, a 375-point screen gives about
// 253.4.
double SettingMessageCell::textWidth() { return ui::Application::shared().screenBounds().width() / 1.48; }

SettingMessageCell::SettingMessageCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    dayImageView = std::make_shared<ui::ImageView>(ui::imageNamed("message_cell_icon"));
    // The badge takes the size sizeThatFits reports, and the day label covers it exactly, so its
    // centred text sits in the middle of the badge.
    auto badge = dayImageView->sizeThatFits({});
    dayImageView->setFrame({12, 6, badge.width, badge.height});
    dayLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, badge.width, badge.height});
    dayLabel->setFont(style::smallFont());
    dayLabel->setTextColor(style::brand());
    dayLabel->setTextAlignment(ui::TextAlignment::Center);
    dayImageView->addSubview(dayLabel);
    contentView()->addSubview(dayImageView);

    bubbleView = std::make_shared<ui::ImageView>(ui::imageNamed("message_text_icon"));
    // The bubble is 40 points wider than the text: 23 to the left of the label and 17 to its
    // right.
    bubbleView->setFrame({kBubbleX, 6, textWidth() + 40, 36});
    // The height stays 0 until a text arrives; numberOfLines 0 lets the text wrap to any number of
    // lines.
    descLabel = std::make_shared<ui::Label>(ui::Rect{kTextX, kTextTop, textWidth(), 0});
    descLabel->setFont(style::smallFont());
    descLabel->setNumberOfLines(0);
    descLabel->setTextColor(style::ink());
    bubbleView->addSubview(descLabel);
    timeLabel = std::make_shared<ui::Label>(ui::Rect{kTextX, kTextTop + 6, textWidth(), 12});
    timeLabel->setFont(style::smallFont());
    timeLabel->setTextColor(style::timeBlue());
    timeLabel->setBackgroundColor(style::white());
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    bubbleView->addSubview(timeLabel);
    // This label shares the time label's line; it is added later, so it is drawn over the left end
    // of the right-aligned time.
    detailLabel = std::make_shared<ui::Label>(ui::Rect{kTextX, kTextTop + 6, 100, 12});
    detailLabel->setFont(style::smallFont());
    detailLabel->setTextColor(style::brand());
    detailLabel->setText("<查看详情>");
    bubbleView->addSubview(detailLabel);
    contentView()->addSubview(bubbleView);
}

void SettingMessageCell::updateContentViewWithDay(const std::string& createTime, const std::string& desc,
                                                  float contentHeight, const std::string& actionType) {
    const MessageTime time = messageTime(createTime);
    dayLabel->setText(time.day);
    timeLabel->setText(time.time);
    descLabel->setText(desc);
    // Worked example: contentHeight 40 puts the text at 10–50 and the time line at y 56–68. The
    // bubble is 76 high, which leaves 8 points below the line.
    const double height = contentHeight;
    descLabel->setFrame({kTextX, kTextTop, textWidth(), height});
    // The bubble's top follows the badge's top (6), so the two stay level.
    bubbleView->setFrame({kBubbleX, dayImageView->frame().y(), textWidth() + 40, height + 36});
    const double lineY = kTextTop + height + 6;
    timeLabel->setFrame({kTextX, lineY, textWidth(), 12});
    detailLabel->setFrame({kTextX, lineY, 100, 12});
    // "<查看详情>" shows only for a message with a non-empty actionType.
    detailLabel->setHidden(actionType.empty());
}

}  // namespace mulan
