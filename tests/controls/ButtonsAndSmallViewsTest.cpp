/*
 * Exercises small controls placed on a screen in the key window: BlockButton's delayed click block
 * and its subclasses' layouts, a tab row, a choice column, a placeholder text view, an amount
 * label, the button and label makers, an outlined label and page dots. Each test first calls
 * show() to set the screen size and build a fresh screen and window. It then calls put() to add a
 * view and run layout, so frames can be checked at once. Time moves only through harness.advance,
 * which makes the click delay exact to test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BlockButton.h"
#include "controls/ButtonTabView.h"
#include "controls/CommonUILabel.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/MenuView.h"
#include "controls/MyPageControl.h"
#include "controls/PlaceholderTextView.h"
#include "controls/SelectionButtons.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// A screen in the key window to put the views on.
class SmallViewsTest : public ::testing::Test {
protected:
    // A 320-point width gets a 568-point height and any other width gets 667; the screen and
    // window are rebuilt, so this must run before put().
    void show(double width = 375) {
        ui::Application::shared().setScreenSize({width, width == 320 ? 568.0 : 667.0});
        screen = std::make_shared<ui::ViewController>();
        window = test::showInWindow(screen);
    }
    void put(const std::shared_ptr<ui::View>& view) {
        screen->view()->addSubview(view);
        // Forces layout right away, so frames read on the next line already reflect the view's
        // layout pass.
        ui::Application::shared().layoutIfNeeded();
    }
    static platform::Image picture(int width, int height) {
        // The bitmap has twice the pixels at scale 2, so its size in points is the width and
        // height passed; picture(30, 20) later fills a 30 by 20 image view.
        return std::make_shared<platform::Bitmap>(width * 2, height * 2, 2.0);
    }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
};

TEST_F(SmallViewsTest, ABurstOfTapsRunsTheBlockOnceAFifthOfASecondAfterTheLast) {
    show();
    auto button = std::make_shared<BlockButton>(ui::Rect{20, 100, 120, 60});
    button->setTitle("提交订单");
    int runs = 0;
    BlockButton* told = nullptr;
    button->setClickActionBlock([&](BlockButton& sender) {
        ++runs;
        told = &sender;
    });
    put(button);

    // Taps land at 0, 0.1 and 0.2 s, and the loop ends at 0.3 s, only 0.1 s after the last tap, so
    // nothing has run yet.
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(test::tap(button));
        harness.advance(0.1);
    }
    EXPECT_EQ(runs, 0);
    harness.advance(0.099);  // 0.199 s after the third tap
    EXPECT_EQ(runs, 0);
    // This step reaches 0.201 s after the third tap, just past the fifth of a second, and the
    // block runs once.
    harness.advance(0.002);
    EXPECT_EQ(runs, 1);
    // The block receives the button that was tapped.
    EXPECT_EQ(told, button.get());
    // A whole second later there is still one run: a burst yields one call, not one per tap.
    harness.advance(1);
    EXPECT_EQ(runs, 1);

    // Without a block a tap does nothing; a button that goes before its run runs nothing.
    button->setClickActionBlock(nullptr);
    ASSERT_TRUE(test::tap(button));
    // A tap with no block set schedules nothing, even after the full delay.
    harness.advance(0.2);
    button->setClickActionBlock([&](BlockButton&) { ++runs; });
    ASSERT_TRUE(test::tap(button));
    // The button is removed and released before its delay ends, so the pending run is dropped and
    // the count stays at 1.
    button->removeFromSuperview();
    button.reset();
    harness.advance(0.2);
    EXPECT_EQ(runs, 1);
}

TEST_F(SmallViewsTest, VerticalButtonsStackThePictureAboveTheTitle) {
    show();
    auto block = std::make_shared<BlockButton>(ui::Rect{0, 0, 80, 80});
    block->setTitle("附近");
    block->setImage(picture(30, 20));
    auto vertical = std::make_shared<JXVerticalButton>(ui::Rect{0, 100, 80, 80});
    vertical->setTitle("附近");
    vertical->setImage(picture(30, 20));
    auto bare = std::make_shared<BlockButton>(ui::Rect{0, 200, 80, 80});
    bare->setTitle("附近");
    auto icon = std::make_shared<UIButtonLeftIconAndRightTitle>(ui::Rect{0, 300, 120, 40});
    icon->setTitle("客服");
    icon->setImage(picture(20, 20));
    icon->setIconWidth(16);
    icon->setIconHeight(18);
    icon->setImageAndTitleSpacing(10);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{block, vertical, bare, icon}) put(view);

    // The title height is read from the layout rather than fixed, so the checks do not depend on
    // font metrics.
    const double titleHeight = block->titleLabel()->frame().height();
    EXPECT_GT(titleHeight, 0);
    // The 30-point picture is centred in the 80-point width, at (80 − 30) / 2 = 25; the title
    // starts at 32, which is the 20-point picture height plus a 12-point gap.
    EXPECT_EQ(block->imageView()->frame(), (ui::Rect{25, 0, 30, 20}));
    EXPECT_EQ(block->titleLabel()->frame(), (ui::Rect{0, 32, 80, titleHeight}));
    EXPECT_EQ(block->titleLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(vertical->titleLabel()->frame(), (ui::Rect{0, 25, 80, titleHeight}));
    // Without a picture, the title of a plain BlockButton starts at 12.
    EXPECT_EQ(bare->titleLabel()->frame().y(), 12);
    // The icon is centred vertically, (40 − 18) / 2 = 11, and uses the set 16 by 18 size rather
    // than the 20 by 20 picture.
    EXPECT_EQ(icon->imageView()->frame(), (ui::Rect{10, 11, 16, 18}));
    // The title starts after the icon and spacing, 10 + 16 + 10 = 36, and takes the rest of the
    // width, 120 − 36 = 84.
    EXPECT_EQ(icon->titleLabel()->frame(), (ui::Rect{36, 0, 84, 40}));
}

TEST_F(SmallViewsTest, SelectionAndChoiceButtonsMarkTheirChoice) {
    show();
    auto selection = std::make_shared<SelectionButton>(ui::Rect{0, 100, 100, 40});
    selection->setTitle("自动挡");
    int runs = 0;
    selection->setClickActionBlock([&](BlockButton& sender) {
        ++runs;
        sender.setSelected(!sender.isSelected());
    });
    put(selection);
    // The selection line is a 2-point strip along the bottom edge, 40 − 2 = 38.
    EXPECT_EQ(selection->selectedLine->frame(), (ui::Rect{0, 38, 100, 2}));
    EXPECT_TRUE(selection->selectedLine->isHidden());
    // Two taps inside the delay give one run, so the block toggles selection once and the button
    // ends up selected.
    ASSERT_TRUE(test::tap(selection));
    ASSERT_TRUE(test::tap(selection));
    harness.advance(BlockButton::kClickDelay);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(selection->selectedLine->isHidden());
    EXPECT_EQ(selection->currentTitleColor(), ui::Color::rgb(0, 105, 183));

    std::vector<int> tapped;
    // The tag 7 passed last is what the action later reads from its sender.
    auto gearBox = GearBoxButton::initWithFrame({0, 200, 90, 40}, ui::Color::whiteColor(), "手动挡",
                                                ui::Font::system(14), ui::Color::rgb(51, 51, 51), this,
                                                [&](ui::Control& sender) {
                                                    tapped.push_back(sender.tag());
                                                    sender.setSelected(true);
                                                },
                                                ui::ControlEvent::TouchUpInside, 7);
    put(gearBox);
    EXPECT_EQ(gearBox->className(), "GearBoxButton");
    // The divider is the rightmost point column, 90 − 1 = 89, and the tick is a 20-point square in
    // the top-right corner, 90 − 20 = 70.
    EXPECT_EQ(gearBox->dividerView->frame(), (ui::Rect{89, 0, 1, 40}));
    EXPECT_EQ(gearBox->dividerView->image()->name, "line_02");
    EXPECT_EQ(gearBox->tickView->frame(), (ui::Rect{70, 0, 20, 20}));
    EXPECT_TRUE(gearBox->tickView->isHidden());
    // (45, 220) is the centre of the button's frame; the action fires only on touch-up, and
    // touch-down leaves the button unhighlighted.
    ASSERT_TRUE(ui::Application::shared().touchDown({45, 220}));
    EXPECT_FALSE(gearBox->isHighlighted());
    ui::Application::shared().touchUp({45, 220});
    EXPECT_EQ(tapped, std::vector<int>{7});
    EXPECT_FALSE(gearBox->tickView->isHidden());
    // Clearing the selection from outside hides the tick again, so the tick follows the selected
    // state.
    gearBox->setSelected(false);
    EXPECT_TRUE(gearBox->tickView->isHidden());
}

// Records each tab index the row reports, in order.
class RecordingTabs : public TabViewDelegate {
public:
    void tabClicked(unsigned long index) override { clicked.push_back(index); }
    std::vector<unsigned long> clicked;
};

TEST_F(SmallViewsTest, TabRowSplitsTheWidthAndMovesTheUnderlineUnderTheChosenTitle) {
    show(320);
    auto tabs = std::make_shared<ButtonTabView>(std::vector<std::string>{"进行中", "已完成", "已取消"}, 64);
    auto delegate = std::make_shared<RecordingTabs>();
    tabs->setDelegate(delegate);
    put(tabs);
    const ui::Color blue = ui::Color::rgb(0, 105, 183);
    const ui::Color grey = ui::Color::rgb(51, 51, 51);

    EXPECT_EQ(tabs->frame(), (ui::Rect{0, 64, 320, 44}));
    ASSERT_EQ(tabs->tabButtons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // 320 points split into three 106-point tabs with 1-point gaps: 3 × 106 + 2 = 320, so each
        // tab starts 107 points after the previous one.
        EXPECT_EQ(tabs->tabButtons[i]->frame(), (ui::Rect{107.0 * i, 0, 106, 44})) << i;
        // The tag of each tab is its index.
        EXPECT_EQ(tabs->tabButtons[i]->tag(), i);
        EXPECT_EQ(tabs->tabButtons[i]->currentTitleColor(), i == 0 ? blue : grey) << i;
    }
    // Three characters of 15 points are 45 wide, centred under the first tab.
    EXPECT_EQ(tabs->selectedLine->frame(), (ui::Rect{53 - 22.5, 42, 45, 2}));
    EXPECT_EQ(tabs->selectedLine->backgroundColor(), blue);
    EXPECT_TRUE(delegate->clicked.empty());

    // The third tab starts at 214, so the underline moves to 214 + 53 − 22.5 = 244.5.
    ASSERT_TRUE(test::tapText("已取消"));
    EXPECT_EQ(tabs->selectedLine->frame(), (ui::Rect{214 + 53 - 22.5, 42, 45, 2}));
    // Calling buttonClicked directly also notifies the delegate, giving indexes 2 then 0, and
    // moves the colours and the underline back to the first tab.
    tabs->buttonClicked(*tabs->tabButtons[0]);
    EXPECT_EQ(delegate->clicked, (std::vector<unsigned long>{2, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->tabButtons[i]->currentTitleColor(), i == 0 ? blue : grey) << i;
    EXPECT_EQ(tabs->selectedLine->frame().x(), 53 - 22.5);

    // With no titles the row builds no tabs and gives the underline a zero frame.
    ButtonTabView empty({}, 0);
    EXPECT_TRUE(empty.tabButtons.empty());
    EXPECT_EQ(empty.selectedLine->frame(), ui::Rect{});
    EXPECT_EQ(empty.subviews().size(), 2u);  // the bottom line and the empty underline
}

TEST_F(SmallViewsTest, ChoiceColumnTellsTheIndexThenMovesTheChosenLook) {
    show();
    auto column = std::make_shared<MenuView>(ui::Rect{0, 100, 120, 132}, std::vector<std::string>{"日租", "月租", "长租"});
    std::vector<long> chosen;
    column->setClickBlock([&](long index) {
        chosen.push_back(index);
        EXPECT_EQ(column->buttons[0]->backgroundColor(), ui::Color::rgb(0, 74, 156));  // the look changes after
    });
    put(column);
    // Buttons are stacked 44 points high, so the third one is at 2 × 44 = 88; tags are 100 plus
    // the index.
    EXPECT_EQ(column->buttons[2]->frame(), (ui::Rect{0, 88, 120, 44}));
    EXPECT_EQ(column->buttons[2]->tag(), 102);
    EXPECT_EQ(column->buttons[0]->currentTitleColor(), ui::Color::whiteColor());

    // The block receives index 2, and the chosen look moves from the first button to the third one
    // only after the block returns.
    ASSERT_TRUE(test::tapText("长租"));
    EXPECT_EQ(chosen, std::vector<long>{2});
    EXPECT_EQ(column->buttons[2]->backgroundColor(), ui::Color::rgb(0, 74, 156));
    EXPECT_EQ(column->buttons[2]->currentTitleColor(), ui::Color::whiteColor());
    EXPECT_TRUE(column->buttons[0]->backgroundColor().isClear());
    EXPECT_EQ(column->buttons[0]->currentTitleColor(), ui::Color::rgb(51, 51, 51));

    // Clearing the block still lets taps move the chosen look.
    column->setClickBlock(nullptr);
    ASSERT_TRUE(test::tapText("日租"));  // no block: only the look changes
    EXPECT_EQ(column->buttons[0]->currentTitleColor(), ui::Color::whiteColor());
}

TEST_F(SmallViewsTest, PlaceholderShowsWhileTheTextIsEmptyAndAColourIsSet) {
    show();
    auto view = std::make_shared<PlaceholderTextView>(ui::Rect{15, 100, 345, 120});
    put(view);
    // With no placeholder text the label is not shown, even though a grey colour is already set.
    EXPECT_FALSE(view->isPlaceholderShown());  // no placeholder yet
    EXPECT_EQ(view->placeholderTextColor(), ui::Color::rgb(153, 153, 153));

    view->setPlaceholder("请输入您的意见");
    ui::Application::shared().layoutIfNeeded();
    EXPECT_TRUE(view->isPlaceholderShown());
    // The label is inset 8 points from each edge, so its width is 345 − 2 × 8 = 329.
    EXPECT_EQ(view->placeholderLabel()->frame().origin, (ui::Point{8, 8}));
    EXPECT_EQ(view->placeholderLabel()->frame().width(), 329);
    EXPECT_EQ(view->placeholderLabel()->text(), "请输入您的意见");
    EXPECT_EQ(view->placeholderLabel()->textColor(), ui::Color::rgb(153, 153, 153));
    // Exactly one view on screen shows the placeholder text.
    EXPECT_EQ(test::viewsWithText("请输入您的意见").size(), 1u);
    // The view's font, set after the placeholder too.
    view->setFont(ui::Font::system(15));
    EXPECT_EQ(view->placeholderLabel()->font().size, 15);

    // Typing hides the placeholder, and clearing the text shows it again.
    ASSERT_TRUE(test::typeText(view, "车很好"));
    EXPECT_FALSE(view->isPlaceholderShown());
    EXPECT_TRUE(test::viewsWithText("请输入您的意见").empty());
    ASSERT_TRUE(test::clearText(view));
    EXPECT_TRUE(view->isPlaceholderShown());

    // The colour last given draws the placeholder shown, and the next one; a new placeholder text shows at once.
    view->setPlaceholderTextColor(ui::Color::redColor());
    EXPECT_TRUE(view->isPlaceholderShown());
    EXPECT_EQ(view->placeholderLabel()->textColor(), ui::Color::redColor());
    view->setPlaceholder("请输入评价");
    EXPECT_EQ(view->placeholderLabel()->text(), "请输入评价");
    view->setText("好");
    view->setText("");
    EXPECT_TRUE(view->isPlaceholderShown());
    EXPECT_EQ(view->placeholderLabel()->textColor(), ui::Color::redColor());

    // Without a colour it never shows.
    view->setPlaceholderTextColor(std::nullopt);
    // Changing the text with no colour set leaves the placeholder hidden at every step.
    view->setText("好");
    view->setText("");
    EXPECT_FALSE(view->isPlaceholderShown());
    EXPECT_TRUE(test::viewsWithText("请输入评价").empty());
}

TEST_F(SmallViewsTest, AmountLabelJoinsAmountAndSuffixInTheirOwnStyles) {
    const ui::Font moneyFont = ui::Font::boldSystem(20);
    const ui::Color orange = ui::Color::rgb(255, 102, 0);
    const ui::Font small = ui::Font::system(12);
    const ui::Color grey = ui::Color::rgb(153, 153, 153);

    // With no prefix the label holds two styled runs, the amount and the suffix, with no extra
    // subviews.
    auto daily = RentMoney::initWithPreString(std::nullopt, small, grey, "199", moneyFont, orange, "/天", small, grey);
    ASSERT_TRUE(daily->isAttributed());
    ASSERT_EQ(daily->attributedText().size(), 2u);
    EXPECT_EQ(daily->text(), "199/天");
    EXPECT_EQ(daily->attributedText()[0].font, moneyFont);
    EXPECT_EQ(daily->attributedText()[0].color, orange);
    EXPECT_EQ(daily->attributedText()[1].font, small);
    EXPECT_EQ(daily->attributedText()[1].color, grey);
    EXPECT_TRUE(daily->subviews().empty());
    EXPECT_EQ(daily->textAlignment(), ui::TextAlignment::Left);

    // Empty prefix and suffix give plain text in the amount's font and colour instead of
    // attributed runs.
    auto plain = RentMoney::initWithPreString("", small, grey, "199", moneyFont, orange, "", small, grey);
    EXPECT_FALSE(plain->isAttributed());
    EXPECT_EQ(plain->text(), "199");
    EXPECT_EQ(plain->font(), moneyFont);
    EXPECT_EQ(plain->textColor(), orange);

    // A missing amount is shown as 0.
    auto noAmount = RentMoney::initWithPreString(std::nullopt, small, grey, std::nullopt, moneyFont, orange, "/月", small, grey);
    EXPECT_EQ(noAmount->text(), "0/月");

    // The prefix sits just left of the frame, level with the top of an amount centred in a 44-point line.
    auto withPrefix = RentMoney::initWithPreString("￥", small, grey, "199", moneyFont, orange, "/天", small, grey);
    // Only a prefix adds a subview: a separate label outside the frame, at x −12 and 12 wide.
    ASSERT_EQ(withPrefix->subviews().size(), 1u);
    const auto prefix = std::dynamic_pointer_cast<ui::Label>(withPrefix->subviews()[0]);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->text(), "￥");
    // (44 − 24) / 2 = 10 is the vertical offset of the prefix label.
    EXPECT_EQ(prefix->frame(), (ui::Rect{-12, (44 - 24) / 2.0, 12, ui::text::lineHeight(small)}));
}

TEST_F(SmallViewsTest, ButtonAndLabelMakers) {
    show();
    int taps = 0;
    // The named image becomes the normal-state background of a custom-type button, and the action
    // runs once for each tap.
    auto button = CustomButton::customButton({20, 500, 335, 44}, "立即预订", "common_btn_blue", this,
                                             [&](ui::Control&) { ++taps; });
    put(button);
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal)->name, "common_btn_blue");
    ASSERT_TRUE(test::tapText("立即预订"));
    EXPECT_EQ(taps, 1);

    // The maker sets frame, system font size, colour and alignment, and leaves the background
    // clear.
    auto label = JXCustom::labelWithTitle("押金", {10, 10, 100, 20}, 13, ui::Color::rgb(102, 102, 102),
                                          ui::TextAlignment::Right);
    EXPECT_EQ(label->frame(), (ui::Rect{10, 10, 100, 20}));
    EXPECT_EQ(label->font(), ui::Font::system(13));
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Right);
    EXPECT_TRUE(label->backgroundColor().isClear());
    EXPECT_EQ(label->textColor(), ui::Color::rgb(102, 102, 102));
}

// The label puts its one line at the top, the middle or the bottom of its 100-point height, outlined in black.
TEST_F(SmallViewsTest, OutlinedLabelPlacesItsTextAsAligned) {
    // By default the label is middle-aligned with a 1-point black stroke.
    show();
    auto label = std::make_shared<CommonUILabel>(ui::Rect{10, 10, 200, 100});
    label->setText("沐岚租车");
    label->setFont(ui::Font::system(20));
    put(label);
    EXPECT_EQ(label->verticalAlignment(), CommonUILabel::VerticalAlignmentMiddle);
    ASSERT_TRUE(label->textStroke().has_value());
    EXPECT_EQ(label->textStroke()->width, 1);
    EXPECT_EQ(label->textStroke()->color, ui::Color::black());

    // The text height comes from sizeThatFits at the label's width, so each expected top is
    // derived, not fixed: 0 for the top, (100 − h) / 2 for the middle, 100 − h for the bottom.
    const ui::Size text = label->sizeThatFits({200, 0});
    const ui::Rect bounds = label->bounds();
    const std::pair<CommonUILabel::VerticalAlignment, double> cases[] = {
        {CommonUILabel::VerticalAlignmentTop, 0},
        {CommonUILabel::VerticalAlignmentMiddle, (100 - text.height) / 2},
        {CommonUILabel::VerticalAlignmentBottom, 100 - text.height},
    };
    for (const auto& [alignment, top] : cases) {
        label->setVerticalAlignment(alignment);
        EXPECT_EQ(label->textRectForBounds(bounds, text).y(), top) << alignment;
    }
    // The rendered picture must draw the stroke behind the fill, as paint-order shows, with a
    // width of 1.
    const std::string svg = ui::svgPicture(*label);
    EXPECT_NE(svg.find("paint-order=\"stroke\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke-width=\"1\""), std::string::npos) << svg;
}

TEST_F(SmallViewsTest, PictureDotsFollowThePage) {
    show();
    auto pages = std::make_shared<MyPageControl>(ui::Rect{100, 500, 175, 37});
    put(pages);
    auto pictures = [&] {
        std::vector<std::string> names;
        for (const auto& dot : pages->dots) names.push_back(dot->image() ? dot->image()->name : "");
        return names;
    };
    // The current page's dot uses one picture and every other dot uses the second picture; page 0
    // is current after setting the count.
    pages->setNumberOfPages(3);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"home_switching", "home_switching_0", "home_switching_0"}));
    pages->setCurrentPage(2);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"home_switching_0", "home_switching_0", "home_switching"}));
    // The dots sit where the toolkit puts its own: a centred row, 7 points wide and 9 apart.
    EXPECT_EQ(pages->dots[0]->frame(), (ui::Rect{(175 - 39) / 2.0, 15, 7, 7}));
    EXPECT_EQ(pages->dots[1]->frame().x() - pages->dots[0]->frame().x(), 16);

    // A tap on the left half goes back a page, and the dots follow.
    ASSERT_TRUE(test::tapPoint({110, 518}));
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"home_switching_0", "home_switching", "home_switching_0"}));

    // Shrinking to one page removes the extra dot views, leaving one subview, which shows the
    // current picture.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"home_switching"}));
    EXPECT_EQ(pages->subviews().size(), 1u);
}

}  // namespace
}  // namespace mulan
