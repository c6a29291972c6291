#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mulan {

class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    virtual void tabClicked(unsigned long index) = 0;
};

// A row of tabs as wide as the screen and 44 points high, with a blue underline under the chosen tab's title and
// a line along the bottom. The first tab starts chosen; creation tells the delegate nothing.
class ButtonTabView : public ui::View {
public:
    static constexpr double kHeight = 44;

    // initWithDataSource: the tab titles, and the row's top edge.
    ButtonTabView(const std::vector<std::string>& dataSource, double withViewOriginY);
    std::string className() const override { return "ButtonTabView"; }

    std::weak_ptr<TabViewDelegate> delegate;
    void setDelegate(std::weak_ptr<TabViewDelegate> newDelegate) { delegate = std::move(newDelegate); }

    std::shared_ptr<ui::View> selectedLine;               // the underline
    std::vector<std::shared_ptr<ui::Button>> tabButtons;  // tag i for tab i

    // Chooses the tab: moves the underline under its title (in a 0.3-second animation), turns its title blue and
    // the others dark grey, then tells the delegate the tab's index. Taps come here; screens call it to switch.
    void buttonClicked(ui::Button& button);

private:
    static double titleWidth(const std::string& title);
};

}  // namespace mulan
