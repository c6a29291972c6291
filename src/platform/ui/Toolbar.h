#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// An entry of a tool bar: a titled button (plain, bordered or done style), a flexible space, or a view of the
// caller's. A titled item calls its action with itself when tapped.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { Plain, Bordered, Done };
    using Action = std::function<void(BarButtonItem& item)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style, Action action);
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    Style style() const { return style_; }
    bool isFlexibleSpace() const { return flexible_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // What the tool bar shows for the item: the custom view, the titled button, or nothing for a space.
    std::shared_ptr<View> view();
    void performAction();

private:
    BarButtonItem() = default;
    std::string title_;
    Style style_ = Style::Plain;
    bool flexible_ = false;
    bool enabled_ = true;
    Action action_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
};

// A bar of items laid out from left to right: margins of kMargin at both ends, kSpacing between neighbours,
// titled items as wide as their titles (17 pt, bold for the done style) plus kTitlePadding on each side, custom
// views at their own width, and the flexible spaces sharing what is left equally. Every item is centred
// vertically. Main thread only.
class Toolbar : public View {
public:
    enum class BarStyle { Default, Black };
    static constexpr double kMargin = 12;
    static constexpr double kSpacing = 8;
    static constexpr double kTitlePadding = 5;

    explicit Toolbar(const Rect& frame = {});
    std::string className() const override { return "Toolbar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    BarStyle barStyle_ = BarStyle::Default;
};

}  // namespace mulan::ui
