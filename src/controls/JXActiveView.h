#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/JXPopupCard.h"

namespace mulan {

class JXActiveView;

class JXActiveViewDelegate {
public:
    virtual ~JXActiveViewDelegate() = default;
    // The view that fills the card's upper part. Asked while the card is being made.
    virtual std::shared_ptr<ui::View> headerViewForActiveView(JXActiveView& card) = 0;
    // Optional: the buttons' title colours (white when not answered) and backgrounds (the card's blue).
    virtual std::optional<ui::Color> colorForCancelButtonTitleInActiveView(JXActiveView&) { return std::nullopt; }
    virtual std::optional<ui::Color> backgroundColorForCancelButtonInActiveView(JXActiveView&) { return std::nullopt; }
    virtual std::optional<ui::Color> colorForDestructiveButtonTitleInActiveView(JXActiveView&) { return std::nullopt; }
    virtual std::optional<ui::Color> backgroundColorForDestructiveButtonInActiveView(JXActiveView&) {
        return std::nullopt;
    }
    virtual void activeViewDidClickCancelButton(JXActiveView&) {}
    virtual void activeViewDidClickDestructiveButton(JXActiveView&) {}
};

// A card popup whose upper part is a view of its delegate and whose lower part holds one or two coloured buttons,
// on its own dimmed cover window. Shown and closed at once, without animation.
class JXActiveView : public JXPopupCard {
public:
    // Keeps the values and lays the card out at once, asking the delegate for its upper part. A card without a
    // delegate is only its button strip.
    JXActiveView(std::weak_ptr<JXActiveViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                 std::optional<std::string> destructiveButtonTitle);
    std::string className() const override { return "JXActiveView"; }

    std::weak_ptr<JXActiveViewDelegate> delegate;
    void setDelegate(std::weak_ptr<JXActiveViewDelegate> newDelegate) { delegate = std::move(newDelegate); }

    // Closes without telling the delegate.
    void hide() { removeWindow(); }

    void setupChildView();
    ui::Color colorForCancelButtonTitle();
    ui::Color colorForDestructiveButtonTitle();
    ui::Color backgroundColorForCancelButton();
    ui::Color backgroundColorForDestructiveButton();

protected:
    ui::Color buttonTitleColor(bool cancel) override;
    std::optional<ui::Color> buttonBackgroundColor(bool cancel) override;
    void tellDelegate(bool cancel) override;
    bool isSameKind(const ui::View& view) const override { return dynamic_cast<const JXActiveView*>(&view) != nullptr; }
};

}  // namespace mulan
