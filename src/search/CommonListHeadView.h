#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

class CommonListHeadView;

// The owner of a sort head, told about every change.
class CommonListHeadViewDelegate {
public:
    virtual ~CommonListHeadViewDelegate() = default;
    // The row mode chosen: 1 compact rows, 0 large photo rows.
    virtual void listHeadView(CommonListHeadView& head, int commonListType) = 0;
    // A new tab was chosen.
    virtual void listHeadView(CommonListHeadView& head, long previousSelectIndex, long currentSelectIndex) = 0;
};

// The strip above a car list: sort tabs on the left, a button switching large and compact rows on the right. It
// keeps only its own look (the chosen tab, the mode shown) and tells its owner. Main thread only.
class CommonListHeadView : public ui::View {
public:
    static constexpr double kHeight = 50;
    static constexpr int kFirstTabTag = 15;

    explicit CommonListHeadView(std::vector<std::string> titles);
    // The car lists' head: the four sort orders ("综合排序", "距离最近", "价格最低", "接单率高", sent as "orderType"
    // by `sortOrderTypes`), telling `delegate`, showing the row mode.
    static constexpr const char* sortOrderTypes[] = {"1", "2", "4", "5"};
    static std::shared_ptr<CommonListHeadView> carListSortHead(std::weak_ptr<CommonListHeadViewDelegate> delegate,
                                                              bool isSmall);
    std::string className() const override { return "CommonListHeadView"; }

    // Shows the mode on the row-mode button without telling the delegate.
    void setIsSmall(bool small);
    void setDelegate(std::weak_ptr<CommonListHeadViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void clickTheChooseBtn(ui::Button& tab);
    void clickChangeListBtn(ui::Button& button);

    // The width of the text on one line in the system font of that size within the height.
    static double calculateTextWidth(const std::string& text, double fontSize, double height);

    std::vector<std::string> titles;
    bool isSmall = false;
    std::shared_ptr<ui::ScrollView> tabStrip;
    std::vector<std::shared_ptr<ui::Button>> tabs;
    std::shared_ptr<ui::Button> chosenTab;
    std::shared_ptr<ui::Button> changeListButton;
    std::shared_ptr<ui::View> selectView;  // the indicator bar

private:
    void wire();
    double slotWidth() const;

    std::weak_ptr<CommonListHeadViewDelegate> delegate_;
    bool wired_ = false;

public:
    void didMoveToSuperview() override;
};

}  // namespace mulan
