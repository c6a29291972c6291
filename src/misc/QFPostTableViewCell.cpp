/*
 * Builds and lays out one message row of the feedback thread. The constructor makes the strip, the
 * voice bubble, the duration label and the separator line, and the thumbnail button is only made
 * the first time a photo record needs it. configCell redraws everything from a JSON record each
 * time, because rows are reused: it picks the voice, photo or text form, colours a failed message
 * and writes the relative time. layoutSubviews then sizes the labels from the row's bounds, with
 * the text taking whatever height is left above the time line.
 */
#include "misc/QFPostTableViewCell.h"

#include <nlohmann/json.hpp>

#include "Services/Models/Mapping.h"
#include "controls/Style.h"
#include "misc/FeedbackRules.h"
#include "platform/Services.h"
#include "platform/image/NamedImages.h"
#include "platform/outside/Feedback.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// The main text's left edge and its width less than the row's (the screen measures the text at that width).
constexpr double kPostTextX = 15;
// The time line's height and its gap from the row's bottom; for a row 60 high, layoutSubviews puts
// it at 60 − 18 − 4 = 38, leaving the text 34 points starting at y = 4.
constexpr double kPostDetailHeight = 18;
constexpr double kPostDetailBottom = 4;

}  // namespace

QFPostTableViewCell::QFPostTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    textLabel()->setFont(ui::Font::system(feedbackRules::kTextFontSize));
    // Zero lines lets the text wrap to as many lines as the row height holds.
    textLabel()->setNumberOfLines(0);
    textLabel()->setLineBreakMode(ui::LineBreak::WordWrap);
    detailTextLabel()->setFont(style::footnoteFont());

    iconImageView = std::make_shared<ui::ImageView>();
    contentView()->addSubview(iconImageView);

    playRecordButton = std::make_shared<ui::Button>(ui::Rect{10, 5, 100, 30});
    playRecordButton->setBackgroundImage(platform::imageNamed("bubble_min.png"));
    playRecordButton->setImage(platform::imageNamed("tolvar_fb_audio_play_default"));
    // With the 100-wide button, these insets keep the play icon in the bubble's left part.
    playRecordButton->setImageEdgeInsets({0, 15, 0, 70});
    contentView()->addSubview(playRecordButton);

    durationLabel = std::make_shared<ui::Label>(ui::Rect{115, 5, 30, 30});
    durationLabel->setFont(style::smallFont());
    durationLabel->setTextColor(style::voiceText());
    contentView()->addSubview(durationLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(style::chatLine());
    contentView()->addSubview(lineView);
}

// Made with zero size; configCell gives it the size of the thumbnail it shows.
const std::shared_ptr<ui::Button>& QFPostTableViewCell::thumbButton() {
    if (!thumbImageButton) {
        thumbImageButton = std::make_shared<ui::Button>(ui::Rect{13, 5, 0, 0});
        contentView()->addSubview(thumbImageButton);
    }
    return thumbImageButton;
}

void QFPostTableViewCell::setDuration(double seconds) { durationLabel->setText(feedbackRules::durationText(seconds)); }

void QFPostTableViewCell::configCell(const nlohmann::json& record) {
    using namespace feedbackRules;
    // A reused row may still show the previous record's thumbnail; only a photo record whose
    // thumbnail is found shows it again.
    if (thumbImageButton) thumbImageButton->setHidden(true);
    // Only the "user_reply" type gets the bubble colour; any other or missing type gets the
    // service strip colour.
    iconImageView->setBackgroundColor(mapping::textAt(record, "type").value_or("") == "user_reply" ? style::bubble() : style::serviceStrip());
    const bool voice = record.is_object() && record.contains("audio");
    playRecordButton->setHidden(!voice);
    durationLabel->setHidden(!voice);
    if (voice) {
        const auto length = record.find("audio_length");
        // A missing or non-numeric length shows as 0 seconds.
        setDuration(length != record.end() && length->is_number() ? length->get<double>() : 0);
        textLabel()->setText("\n");  // the time falls below the bubble
    } else if (const std::string picId = mapping::textAt(record, "pic_id").value_or(""); !picId.empty()) {
        // When the service has no thumbnail for the id, the button stays hidden, but the blank
        // lines still keep the row's layout.
        if (auto thumb = platform::FeedbackService::shared().thumbImageByID(picId)) {
            const auto& button = thumbButton();
            button->setHidden(false);
            // The button takes the thumbnail's own width and height at a fixed origin.
            button->setFrame({13, 5, thumb->width(), thumb->height()});
            button->setImage(thumb);
        }
        textLabel()->setText("\n\n");  // the time falls below the thumbnail
    } else {
        textLabel()->setText(mapping::textAt(record, "content").value_or(""));
    }
    // The failure flag turns both the text and the time line to the error colour; otherwise both
    // are black.
    const ui::Color color = flagOf(record, "is_failed") ? style::error() : ui::Color::black();
    textLabel()->setTextColor(color);
    detailTextLabel()->setTextColor(color);
    // Non-object records and records without a numeric time fall back to 0 here.
    const auto created = record.is_object() ? record.find("created_at") : record.end();
    const double millis = created != record.end() && created->is_number() ? created->get<double>() : 0;
    // The record's time is in milliseconds and is turned into seconds before it is compared with
    // the clock; for example, 90000 becomes 90.
    detailTextLabel()->setText(humanableInfo(millis / 1000, platform::Services::current().clock().now()));
    setNeedsLayout();
}

void QFPostTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = bounds();
    // The scale is truncated to a whole number and held at 1 or more, so the separator is one
    // device pixel thick: 1/3 point at scale 3, and 1 point if the scale reads 0.
    const double scale = std::max(1.0, static_cast<double>(static_cast<int>(ui::Application::shared().screen().scale)));
    const double line = 1 / scale;
    iconImageView->setFrame({0, 0, 3, b.height()});
    lineView->setFrame({0, b.height() - line, b.width(), line});
    // Held at 0 so that a row narrower than the inset never gets a negative width.
    const double textWidth = std::max(0.0, b.width() - feedbackRules::kTextInset);
    const double detailY = b.height() - kPostDetailHeight - kPostDetailBottom;
    // The text runs from y = 4 down to the time line, and its height is clamped at 0 for very
    // short rows.
    textLabel()->setFrame({kPostTextX, 4, textWidth, std::max(0.0, detailY - 4)});
    detailTextLabel()->setFrame({kPostTextX, detailY, textWidth, kPostDetailHeight});
}

}  // namespace mulan
