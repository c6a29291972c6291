#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace mulan::ui {
namespace {

class UserInputTest : public ::testing::Test {
protected:
    UserInputTest() {
        window->makeKeyAndVisible();
        window->addSubview(root);
    }

    std::shared_ptr<Button> button(const Rect& frame, const std::string& title, int& taps) {
        auto b = std::make_shared<Button>(frame);
        b->setTitle(title);
        b->addAction(ControlEvent::TouchUpInside, [&taps](Control&) { ++taps; });
        root->addSubview(b);
        return b;
    }

    test::AppHarness harness;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
};

TEST_F(UserInputTest, ATextMeansTheFirstReachableViewInReadingOrder) {
    int bottom = 0, middle = 0, top = 0;
    button({20, 500, 100, 44}, "确定", bottom);  // added first: furthest back
    button({200, 300, 100, 44}, "确定", middle);
    auto topButton = button({20, 100, 100, 44}, "确定", top);
    auto cover = std::make_shared<View>(Rect{0, 80, 375, 100});
    root->addSubview(cover);

    ASSERT_TRUE(user::tapText("确定"));
    EXPECT_EQ(middle, 1) << "the highest one a tap reaches";
    EXPECT_EQ(top + bottom, 0);

    cover->removeFromSuperview();
    ASSERT_TRUE(user::tapText("确定"));
    EXPECT_EQ(top, 1);

    // When no view showing the text can be reached, the tap says what is in the way.
    for (auto* taps : {&bottom, &middle, &top}) *taps = 0;
    auto sheet = std::make_shared<View>(root->bounds());
    root->addSubview(sheet);
    auto outcome = user::tapText("确定");
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.error.find("is covered by View (0, 0, 375, 667)"), std::string::npos) << outcome.error;
    EXPECT_EQ(bottom + middle + top, 0);

    EXPECT_EQ(user::tapText("取消").error, "tap: no view shows \"取消\"");

    // A button whose title label was taken out of it (to show a picture in its place) shows no text.
    topButton->titleLabel()->removeFromSuperview();
    sheet->removeFromSuperview();
    ASSERT_TRUE(user::tapText("确定"));
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(top, 0);
}

TEST_F(UserInputTest, ATextThatTakesNoTouchesPassesTheTapToWhatLiesUnderIt) {
    // A menu row: a button as wide as the row, its title a label drawn over it.
    int rowTaps = 0;
    auto row = button({0, 100, 200, 44}, "", rowTaps);
    auto title = std::make_shared<Label>(Rect{40, 100, 150, 44});
    title->setText("添加车辆");
    root->addSubview(title);
    ASSERT_TRUE(user::tapText("添加车辆"));
    EXPECT_EQ(rowTaps, 1);

    // A label in a container that takes no touches passes it on as well, but a control there cannot be pressed.
    auto inert = std::make_shared<View>(Rect{0, 300, 375, 100});
    inert->setUserInteractionEnabled(false);
    root->addSubview(inert);
    auto caption = std::make_shared<Label>(Rect{0, 0, 100, 30});
    caption->setText("说明");
    inert->addSubview(caption);
    EXPECT_TRUE(user::tapText("说明"));
    auto inside = std::make_shared<Button>(Rect{200, 0, 100, 44});
    inside->setTitle("确定");
    inert->addSubview(inside);
    EXPECT_EQ(user::tapText("确定").error, "tap: inside a view that takes no touches: Button (200, 0, 100, 44) [确定]");

    // A button that draws nothing laid over a text takes a finger on the text; one that shows a title covers it.
    int linkTaps = 0;
    auto agreement = std::make_shared<Label>(Rect{0, 500, 345, 30});
    agreement->setText("我已同意《协议》");
    root->addSubview(agreement);
    button({0, 500, 345, 44}, "", linkTaps);
    ASSERT_TRUE(user::tapText("我已同意《协议》"));
    EXPECT_EQ(linkTaps, 1);
    button({0, 500, 345, 44}, "同意", linkTaps);
    EXPECT_FALSE(user::tapText("我已同意《协议》"));
    EXPECT_EQ(linkTaps, 1);

    // What is drawn in front of the text still covers it.
    auto cover = std::make_shared<View>(Rect{0, 90, 375, 60});
    root->addSubview(cover);
    const auto covered = user::tapText("添加车辆");
    EXPECT_NE(covered.error.find("is covered by View (0, 90, 375, 60)"), std::string::npos) << covered.error;
    EXPECT_EQ(rowTaps, 1);
}

TEST_F(UserInputTest, AControlShowingTheTextComesBeforeALabelAboveIt) {
    auto title = std::make_shared<Label>(Rect{0, 20, 375, 44});
    title->setText("注册");
    root->addSubview(title);
    int taps = 0;
    button({36, 300, 303, 44}, "注册", taps);
    ASSERT_TRUE(user::tapText("注册"));
    EXPECT_EQ(taps, 1);
}

TEST_F(UserInputTest, FieldsAreFoundByPlaceholderOnlyWhenAskedAndASecureFieldShowsBullets) {
    auto phone = std::make_shared<TextField>(Rect{20, 100, 300, 40});
    phone->setPlaceholder("请输入手机号");
    auto password = std::make_shared<TextField>(Rect{20, 160, 300, 40});
    password->setPlaceholder("请输入密码");
    password->setSecureTextEntry(true);
    root->addSubview(phone);
    root->addSubview(password);

    EXPECT_TRUE(user::viewsWithText("请输入手机号").empty());
    ASSERT_EQ(user::viewsWithText("请输入手机号", true).size(), 1u);
    ASSERT_TRUE(user::tapText("请输入密码", true));
    EXPECT_TRUE(password->isEditing());
    ASSERT_TRUE(user::typeText(password, "s3cret密"));
    EXPECT_EQ(password->text(), "s3cret密");
    EXPECT_EQ(user::shownText(*password), "•••••••");
    EXPECT_TRUE(user::viewsWithText("s3cret密", true).empty()) << "the secret is never what the field shows";

    ASSERT_TRUE(user::typeText(phone, "138"));
    EXPECT_EQ(user::viewsWithText("138", true).front(), phone);
    ASSERT_TRUE(user::clearText(phone));
    EXPECT_EQ(phone->text(), "");
}

TEST_F(UserInputTest, ATextHalfScrolledUnderABarIsTappedWhereItShows) {
    int backTaps = 0, rowTaps = 0;
    button({0, 20, 80, 44}, "", backTaps);  // a bar's back button, drawn first
    auto list = std::make_shared<ScrollView>(Rect{0, 64, 375, 603});
    list->setContentSize({375, 2000});
    root->addSubview(list);
    auto row = std::make_shared<Button>(Rect{0, 100, 375, 60});
    row->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++rowTaps; });
    list->addSubview(row);
    auto text = std::make_shared<Label>(Rect{10, 0, 60, 60});
    text->setText("06-18");
    row->addSubview(text);
    list->setContentOffset({0, 140});  // the row shows from 64 to 84 on screen, its centre under the bar

    ASSERT_TRUE(user::tapText("06-18"));
    EXPECT_EQ(rowTaps, 1);
    EXPECT_EQ(backTaps, 0);
}

// The keyboard's bar covers all of a button but a strip along its top (a form's button at 320 with the keyboard
// up): the finger goes to that strip, and a point the keyboard or the bar takes is never given.
TEST_F(UserInputTest, AButtonOfWhichAStripShowsAboveTheKeyboardsBarIsTouchedInThatStrip) {
    int taps = 0, barTaps = 0;
    auto login = button({20, 290, 335, 44}, "登录", taps);
    auto field = std::make_shared<TextField>(Rect{20, 100, 335, 44});
    root->addSubview(field);
    auto bar = std::make_shared<Button>(Rect{0, 0, 375, 44});
    bar->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++barTaps; });
    field->setInputAccessoryView(bar);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The keyboard from 451, its bar from 407; the button, 290 to 334, shows whole. Moved down to 395, it shows
    // from 395 to 407 only.
    ASSERT_EQ(bar->frame().y(), 407);
    login->setFrame({20, 395, 335, 44});

    const Point point = user::touchPoint(*login);
    EXPECT_GE(point.y, 395);
    EXPECT_LT(point.y, 407);
    EXPECT_EQ(user::unreachableReason(*login), "");
    ASSERT_TRUE(user::tapText("登录"));
    ASSERT_TRUE(user::tapPoint(point));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(barTaps, 0);

    // Wholly under the bar and the keyboard, it is covered, and says by what.
    login->setFrame({20, 420, 335, 44});
    bool covered = false;
    const std::string why = user::unreachableReason(*login, &covered);
    EXPECT_TRUE(covered);
    EXPECT_NE(why.find("is covered by"), std::string::npos) << why;
    EXPECT_FALSE(user::tapText("登录"));
    EXPECT_EQ(taps, 2);
}

TEST_F(UserInputTest, TheVisiblePartIsCutByTheScreenAndByEveryClippingAncestor) {
    auto pages = std::make_shared<ScrollView>(Rect{0, 100, 375, 200});
    pages->setContentSize({375 * 3, 200});
    pages->setPagingEnabled(true);
    root->addSubview(pages);
    auto first = std::make_shared<Label>(Rect{10, 10, 100, 20});
    auto second = std::make_shared<Label>(Rect{375 + 10, 10, 100, 20});
    pages->addSubview(first);
    pages->addSubview(second);
    auto edge = std::make_shared<Label>(Rect{300, 600, 100, 100});  // runs off the screen's corner
    root->addSubview(edge);

    EXPECT_EQ(user::visibleRectOnScreen(*first), (Rect{10, 110, 100, 20}));
    EXPECT_TRUE(user::visibleRectOnScreen(*second).isEmpty()) << "on the next page";
    EXPECT_EQ(user::visibleRectOnScreen(*edge), (Rect{300, 600, 75, 67}));

    // A swipe to the left moves a paging scroll view on by one page.
    ASSERT_TRUE(user::drag({{300, 200}, {200, 200}, {100, 200}, {50, 200}}));
    EXPECT_EQ(pages->contentOffset().x, 375);
    EXPECT_TRUE(user::visibleRectOnScreen(*first).isEmpty());
    EXPECT_EQ(user::visibleRectOnScreen(*second), (Rect{10, 110, 100, 20}));

    root->setHidden(true);
    EXPECT_TRUE(user::visibleRectOnScreen(*second).isEmpty());
}

TEST_F(UserInputTest, AViewWhollyOutsideTheScreenIsOffItPastOneOfItsEdges) {
    auto list = std::make_shared<ScrollView>(Rect{0, 64, 375, 900});  // a list taller than the screen
    list->setContentSize({375, 900});
    root->addSubview(list);
    struct Case {
        Rect frame;  // in the list
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{0, 640, 375, 44}, "off the screen, below its bottom edge: "},
        {{0, -150, 375, 44}, "off the screen, above its top edge: "},
        {{400, 100, 100, 44}, "off the screen, beyond its right edge: "},
        {{0, 590, 375, 44}, ""},  // its top 13 points show
    };
    for (const auto& c : cases) {
        int taps = 0;
        auto row = std::make_shared<Button>(c.frame);
        row->setTitle("去支付");
        row->addAction(ControlEvent::TouchUpInside, [&taps](Control&) { ++taps; });
        list->addSubview(row);
        EXPECT_EQ(user::unreachableReason(*row), c.reason.empty() ? "" : c.reason + user::describe(*row));
        EXPECT_EQ(static_cast<bool>(user::tap(row)), c.reason.empty());
        EXPECT_EQ(taps, c.reason.empty() ? 1 : 0);
        row->removeFromSuperview();
    }
}

TEST_F(UserInputTest, LettingTimePassMovesTheVirtualClockThroughItsTimers) {
    int fired = 0;
    auto timer = platform::RunLoop::main().after(1.5, [&] { ++fired; });
    const double start = harness.now();
    user::letTimePass(1);
    EXPECT_EQ(fired, 0);
    user::letTimePass(1);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(harness.now() - start, 2);
}

}  // namespace
}  // namespace mulan::ui
