#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/BlockButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace mulan {

// A block button for a choice among a few: dark grey title, blue while selected, with a blue 2-point line along its
// bottom edge shown only while selected. Its picture and title keep the platform's layout.
class SelectionButton : public BlockButton {
public:
    explicit SelectionButton(const ui::Rect& frame = {});
    std::string className() const override { return "SelectionButton"; }

    std::shared_ptr<ui::View> selectedLine;
    void layoutSubviews() override;

protected:
    void stateChanged() override;
};

// The choice buttons of the condition screens: a 1-point divider picture "line_02" along the right edge and a
// 20 × 20 tick "click" in the top right corner shown only while selected. They never show a highlight.
class ChoiceButtonBase : public ui::Button {
public:
    explicit ChoiceButtonBase(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> dividerView;
    std::shared_ptr<ui::ImageView> tickView;
    void layoutSubviews() override;

protected:
    void stateChanged() override;
    // The configured button: background, title, font, title colour, the action for the events, and the tag.
    static void configure(ui::Button& button, const ui::Color& backgroundColor, const std::optional<std::string>& title,
                          const ui::Font& font, const ui::Color& titleColor, const void* target,
                          ui::Control::Action action, ui::ControlEvent forControlEvents, int tag);
};

template <class Self>
class ChoiceButton : public ChoiceButtonBase {
public:
    using ChoiceButtonBase::ChoiceButtonBase;
    static std::shared_ptr<Self> initWithFrame(const ui::Rect& frame, const ui::Color& backgroundColor,
                                               const std::optional<std::string>& title, const ui::Font& font,
                                               const ui::Color& titleColor, const void* addTarget,
                                               ui::Control::Action action, ui::ControlEvent forControlEvents, int tag) {
        auto button = std::make_shared<Self>(frame);
        configure(*button, backgroundColor, title, font, titleColor, addTarget, std::move(action), forControlEvents,
                  tag);
        return button;
    }
};

class GearBoxButton : public ChoiceButton<GearBoxButton> {
public:
    using ChoiceButton::ChoiceButton;
    std::string className() const override { return "GearBoxButton"; }
};

class CountOfPeopleButton : public ChoiceButton<CountOfPeopleButton> {
public:
    using ChoiceButton::ChoiceButton;
    std::string className() const override { return "CountOfPeopleButton"; }
};

class SweptVolumeButton : public ChoiceButton<SweptVolumeButton> {
public:
    using ChoiceButton::ChoiceButton;
    std::string className() const override { return "SweptVolumeButton"; }
};

}  // namespace mulan
