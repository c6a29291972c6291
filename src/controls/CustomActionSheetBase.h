#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

namespace mulan {

// The bottom sheet every date, time and list choice is made in: a tool bar ("取消", a title, "完成") over a
// picker wheel that a subclass adds. The user makes it just below the parent view's visible area (frame
// (0, parent height, parent width, kSheetHeight)), fills it, calls showInView and sets its blocks. It slides up
// in kSlideDuration over a dimming view, and slides down again on "完成", "取消" or a tap on the dimming; the
// parent view holds it while it is shown. Main thread only.
//
// Order of the blocks: on done, the subclass's finish block, then touchView; on cancel, touchView, then the
// subclass's cancel block; on a tap outside, touchView alone.
class CustomActionSheetBase : public ui::View {
public:
    static constexpr double kSheetHeight = 260;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kWheelHeight = 216;
    static constexpr double kSlideDuration = 0.2;
    // The tag of the dimming view in the parent.
    static constexpr int kDimmingTag = 100;

    // initWithFrame:
    explicit CustomActionSheetBase(const ui::Rect& frame);
    std::string className() const override { return "CustomActionSheetBase"; }

    // Adds the tool bar with the title, keeps its "完成" item as `done` and gives the sheet its light grey.
    void toolsBarWithTitleItem(const std::string& title);
    // The title item of the tool bar.
    std::shared_ptr<ui::BarButtonItem> toolbarTitleItem(const std::string& title);
    // Runs pickerDimissed when set, then closes the sheet; subclasses add their blocks around it.
    virtual void cancel(ui::BarButtonItem* sender);
    virtual void done(ui::BarButtonItem* sender);
    void dismissCustomActionSheet();
    void showInView(const std::shared_ptr<ui::View>& parentView);

    // The width of the main screen, which the tool bar and the wheels span.
    static double screenWidth();

    std::shared_ptr<ui::View> showBlackView;
    // Run by the base's cancel and done before the sheet closes.
    std::function<void()> pickerDimissed;
    // Run whenever the sheet closes.
    std::function<void()> touchView;
    std::shared_ptr<ui::BarButtonItem> doneItem;  // `done`, the "完成" item
    std::shared_ptr<ui::Toolbar> toolBar;

    // The sheet as its subclass, for the blocks and the wheel's delegate.
    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

}  // namespace mulan
