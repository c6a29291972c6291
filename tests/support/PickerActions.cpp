/*
 * Turns picker wheels through real touch drags and reads row labels back, so a test works a picker
 * as a user sees it.
 */
#include "support/PickerActions.h"

#include "platform/ui/Label.h"
#include "support/UserActions.h"

namespace mulan::test {

::testing::AssertionResult spin(const std::shared_ptr<ui::PickerView>& picker, long component, long row) {
    if (!picker) return ::testing::AssertionFailure() << "spin: no picker";
    const long current = picker->selectedRowInComponent(component);
    if (current < 0) return ::testing::AssertionFailure() << "spin: column " << component << " has no rows";
    const ui::Rect column = picker->frameOfComponent(component);
    const ui::Point start{column.midX(), picker->bounds().midY()};
    // Moving the finger up brings later rows into the middle.
    const ui::Point end{start.x, start.y - (picker->centerOfRow(row, component).y - start.y)};
    const ui::Point middle{start.x, (start.y + end.y) / 2};
    // All three points leave the picker's coordinates before the drag, with the middle point
    // making it one continuous move.
    return drag({picker->convertPointTo(start, nullptr), picker->convertPointTo(middle, nullptr),
                 picker->convertPointTo(end, nullptr)});
}

std::string rowText(const ui::PickerView& picker, long row, long component) {
    auto view = picker.viewForRow(row, component);
    auto label = std::dynamic_pointer_cast<ui::Label>(view);
    // Empty when the row has no view or its view is not a Label.
    return label ? label->text() : std::string();
}

}  // namespace mulan::test
