#include "controls/LimitLength.h"

#include <cstddef>

#include "Utils/Utf16.h"

namespace mulan::LimitLength {

void addLimitLengthAction(ui::TextField& field) {
    field.addTarget(&field, "limitLengthByTag", ui::ControlEvent::EditingChanged, [](ui::Control& sender) {
        if (auto* changed = dynamic_cast<ui::TextField*>(&sender)) limitLengthByTag(*changed);
    });
}

void limitLengthByTag(ui::TextField& field) {
    // The tag read as an unsigned number: -1 is the largest length there is.
    const auto limit = static_cast<std::size_t>(static_cast<long long>(field.tag()));
    if (utf16::length(field.text()) <= limit) return;
    shake(field);
    field.setText(utf16::prefix(field.text(), limit));
}

void shake(ui::TextField& field) {
    // Ten positions spread evenly over the half second: the centre, then left and right of it three times, back.
    static constexpr double kOffsets[] = {0, -5, 5, 0, -5, 5, 0, -5, 5, 0};
    const ui::Point centre = field.center();
    ui::LayerAnimation animation;
    animation.kind = ui::LayerAnimation::Kind::Keyframe;
    animation.keyPath = "position";
    animation.duration = kShakeDuration;
    for (double offset : kOffsets) animation.values.push_back({centre.x + offset, centre.y});
    field.addAnimation(kShakeKey, std::move(animation));
}

}  // namespace mulan::LimitLength
