/*
 * Drives the shared base screen and its custom navigation bar through a real navigation stack
 * shown in the key window. RecordingScreen appends one line per life-cycle call and right-button
 * press to a log owned by the fixture, so tests can compare the exact order in which the stack
 * calls each screen. show() builds the stack and then clears the log, and push() advances the
 * harness clock by one transition so the push has finished before the test goes on. The remaining
 * tests call the static helpers for alerts, tips and phone calls, which act through the shared
 * application, URL opener and progress HUD and need no particular screen.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "app/AppDelegate.h"
#include "controls/JXProgressHUD.h"
#include "platform/Services.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "support/AppHarness.h"
#include "support/PictureMarks.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// A screen that writes down what happens to it.
class RecordingScreen : public AbsViewController {
public:
    // The title set here is what the bar's title label shows, and name_ starts every log line so
    // the entries of two screens can be told apart.
    RecordingScreen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {
        setTitle(name_);
    }
    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        write("load");
    }
    // Only willAppear records the animated flag, which tells an animated push or back tap from
    // popViewControllerAnimated(false).
    void viewWillAppear(bool animated) override { write(animated ? "willAppear animated" : "willAppear"); }
    void viewDidAppear(bool) override { write("didAppear"); }
    void viewWillDisappear(bool) override { write("willDisappear"); }
    void viewDidDisappear(bool) override { write("didDisappear"); }
    void onRightButtonPress() override {
        AbsViewController::onRightButtonPress();
        write("right");
    }
    // The stack asks the top screen for this style, so a test sets style before pushing to watch
    // the status bar follow.
    ui::StatusBarStyle preferredStatusBarStyle() const override { return style; }

    ui::StatusBarStyle style = ui::StatusBarStyle::Default;

private:
    // A null log lets a screen run without recording, as the screen outside any stack in the
    // back-button test does.
    void write(const std::string& what) {
        if (log_ != nullptr) log_->push_back(name_ + " " + what);
    }
    std::string name_;
    std::vector<std::string>* log_;
};

// Two plain rows.
class TwoRows : public ui::TableViewDataSource {
public:
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 2; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return std::make_shared<ui::TableViewCell>();
    }
};

class BaseScreenTest : public ::testing::Test {
protected:
    // A stack over a root screen "A", shown in the key window.
    void show(ui::Size screen = {375, 667}) {
        // The screen size is set before any screen exists, since the bar and the screen's view are
        // laid out across it.
        ui::Application::shared().setScreenSize(screen);
        root = std::make_shared<RecordingScreen>("A", &log);
        navigation = std::make_shared<AbsNavigationController>(root);
        window = test::showInWindow(navigation);
        // Clearing after the window is shown drops the root's own load and appearance lines, so
        // each test's log holds only what the test did.
        log.clear();
    }
    std::shared_ptr<RecordingScreen> push(const std::string& name) {
        auto screen = std::make_shared<RecordingScreen>(name, &log);
        navigation->pushViewController(screen, true);
        // Without this advance only the first half of the life cycle would have run, as the
        // push-and-pop test shows with its log before and after advancing.
        harness.advance(ui::kTransitionDuration);
        return screen;
    }

    test::AppHarness harness;
    std::vector<std::string> log;
    std::shared_ptr<RecordingScreen> root;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(BaseScreenTest, TheBarIsLaidOutAcrossEachScreenWidthAndReplacesThePlatformBar) {
    for (const double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        // The 320-wide screen gets a height of 568, the wider ones 736.
        show({width, width == 320 ? 568.0 : 736.0});
        const auto& bar = root->mCustomBar();
        ASSERT_TRUE(bar);
        // The bar is 64 high: a 20-point strip for the status bar above a 44-point row. At 320
        // wide the two buttons take 80 each, leaving the title 160 wide at x 80 and the right
        // button at x 240; the 1-point line sits at y 63, the bar's last row.
        EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, width, 64}));
        EXPECT_EQ(bar->leftButton->frame(), (ui::Rect{0, 20, 80, 44}));
        EXPECT_EQ(bar->titleLabel->frame(), (ui::Rect{80, 20, width - 160, 44}));
        EXPECT_EQ(bar->rightButton->frame(), (ui::Rect{width - 80, 20, 80, 44}));
        EXPECT_EQ(bar->lineImageView->frame(), (ui::Rect{0, 63, width, 1}));
        const std::vector<std::shared_ptr<ui::View>> order{bar->leftButton, bar->titleLabel, bar->rightButton,
                                                           bar->lineImageView};
        // Subview order decides which view lies above which; the line is added last.
        EXPECT_EQ(bar->subviews(), order);
        EXPECT_EQ(bar->leftButton->currentImage()->name, "common_return");
        EXPECT_EQ(bar->lineImageView->image()->name, "login_line");
        EXPECT_EQ(bar->rightButton->currentTitle(), "");
        EXPECT_FALSE(bar->rightButton->currentImage());
        EXPECT_EQ(bar->titleLabel->text(), "A");
        EXPECT_EQ(bar->titleLabel->textColor(), ui::Color::rgb(51, 51, 51));
        EXPECT_EQ(bar->superview(), root->view().get());
        // The platform's bar is hidden and the screen fills the window under its own bar.
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        // The screen's view keeps the whole window height because the hidden platform bar takes no
        // room.
        EXPECT_EQ(root->view()->frame(), (ui::Rect{0, 0, width, width == 320 ? 568.0 : 736.0}));
        EXPECT_EQ(root->deviceScreenFrame, ui::Application::shared().screenBounds());
    }
}

TEST_F(BaseScreenTest, AnEmptyFooterLeavesNoLinesBelowATablesLastRow) {
    show();
    auto rows = std::make_shared<TwoRows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 64, 375, 300});
    table->setDataSource(rows);
    root->view()->addSubview(table);
    ui::Application::shared().layoutIfNeeded();
    // Before a footer is set, the two rows are followed by separators for empty rows down to the
    // table's bottom.
    EXPECT_GT(test::picture::separators(ui::svgPicture(*window)).size(), 2u);  // empty rows lined to the bottom

    // The helper gives the table a clear footer of zero height, and with a footer in place no
    // empty rows are drawn.
    AbsViewController::setExtraCellLineHidden(*table);
    ui::Application::shared().layoutIfNeeded();
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_TRUE(table->tableFooterView()->backgroundColor().isClear());
    EXPECT_EQ(table->tableFooterView()->frame().height(), 0);
    const auto lines = test::picture::separators(ui::svgPicture(*window));
    ASSERT_EQ(lines.size(), 1u);  // between the two rows only
    // The remaining line lies at the bottom of the first row: 64 for the table's top plus 44 for
    // the row, less 0.25.
    EXPECT_EQ(lines[0].y, 64 + 44 - 0.25);
}

TEST_F(BaseScreenTest, ViewsAddedByAScreenLieAboveItsBar) {
    show();
    auto cover = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 100});
    root->view()->addSubview(cover);
    // A view added after the bar lies above it, so the tap lands on the cover and reaches no
    // button.
    EXPECT_FALSE(test::tap(root->mCustomBar()->leftButton));  // covered
}

TEST_F(BaseScreenTest, BackPopsOnlyFromAStackOfTwoOrMoreAndLowersTheLoadingCount) {
    show();
    auto& singleton = JXSingleton::shareInstance();
    singleton.startLoading();
    singleton.startLoading();

    // The root screen: nothing happens.
    ASSERT_TRUE(test::tap(root->mCustomBar()->leftButton));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(singleton.loadingCount, 2u);

    auto second = push("B");
    log.clear();
    ASSERT_TRUE(test::tap(second->mCustomBar()->leftButton));
    // Back lowers the loading count by one and takes B off the stack at once; the animation still
    // runs, so the appearance calls come only after the clock advances, B's disappearing between
    // A's willAppear and didAppear.
    EXPECT_EQ(singleton.loadingCount, 1u);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(test::topScreen(), root);
    EXPECT_EQ(log, (std::vector<std::string>{"A willAppear animated", "B willDisappear", "B didDisappear",
                                             "A didAppear"}));

    // Outside any stack the back action does nothing.
    auto alone = std::make_shared<RecordingScreen>("C", nullptr);
    alone->view();
    alone->onLeftButtonPress();
    EXPECT_EQ(singleton.loadingCount, 1u);
}

TEST_F(BaseScreenTest, PushAndPopCallTheLifeCycleInOrderAndTheTopScreenSetsTheStatusBar) {
    show();
    auto b = std::make_shared<RecordingScreen>("B", &log);
    b->style = ui::StatusBarStyle::LightContent;
    navigation->pushViewController(b, true);
    // Right after an animated push the new screen has loaded and will appear while the old one
    // will disappear, and the status bar already takes B's light style before the animation ends.
    EXPECT_EQ(log, (std::vector<std::string>{"B load", "B willAppear animated", "A willDisappear"}));
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(log, (std::vector<std::string>{"B load", "B willAppear animated", "A willDisappear", "A didDisappear",
                                             "B didAppear"}));

    log.clear();
    navigation->popViewControllerAnimated(false);
    // Without animation the whole sequence runs at once, and the status bar returns to A's default
    // style.
    EXPECT_EQ(log, (std::vector<std::string>{"A willAppear", "B willDisappear", "B didDisappear", "A didAppear"}));
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
}

TEST_F(BaseScreenTest, TheEmptyRightButtonReachesTheScreen) {
    show();
    // The right button starts with neither title nor image, yet a tap still reaches
    // onRightButtonPress.
    ASSERT_TRUE(test::tap(root->mCustomBar()->rightButton));
    EXPECT_EQ(log, std::vector<std::string>{"A right"});
}

TEST_F(BaseScreenTest, OwnLeftAndRightActionsReplaceTheBarsAndKeepEveryTarget) {
    show();
    auto second = push("B");
    const auto& bar = second->mCustomBar();
    std::vector<std::string> presses;

    // An empty title with no highlight image keeps the back arrow, but the new target replaces the
    // back action, so the stack keeps both screens.
    bar->addLeftTitle("", this, [&](ui::Control&) { presses.push_back("left"); }, "", std::nullopt);
    EXPECT_EQ(bar->leftButton->currentImage()->name, "common_return");
    ASSERT_TRUE(test::tap(bar->leftButton));
    EXPECT_EQ(presses, std::vector<std::string>{"left"});
    EXPECT_EQ(navigation->viewControllers().size(), 2u);  // the back action is gone

    // Each call adds a target without removing earlier ones, so one press runs both in the order
    // they were added; the nullopt and "" images of the second call leave the first call's images
    // in place.
    bar->addRightTitle("保存", this, [&](ui::Control&) { presses.push_back("save"); }, "common_share",
                       "common_share_h");
    bar->addRightTitle("保存", &presses, [&](ui::Control&) { presses.push_back("again"); }, std::nullopt, "");
    EXPECT_EQ(bar->rightButton->currentTitle(), "保存");
    EXPECT_EQ(bar->rightButton->imageForState(ui::ControlState::Normal)->name, "common_share");
    EXPECT_EQ(bar->rightButton->imageForState(ui::ControlState::Highlighted)->name, "common_share_h");
    presses.clear();
    log.clear();
    ASSERT_TRUE(test::tapText("保存"));
    EXPECT_EQ(presses, (std::vector<std::string>{"save", "again"}));
    EXPECT_TRUE(log.empty());  // onRightButtonPress is no longer called

    // The first flag hides the left button and the second the right; a hidden button takes no
    // taps.
    bar->setNavigationBarButtonHidden(true, false);
    EXPECT_TRUE(bar->leftButton->isHidden());
    EXPECT_FALSE(bar->rightButton->isHidden());
    EXPECT_FALSE(test::tap(bar->leftButton));

    // Setting the title replaces the label's text instead of adding another view with it.
    bar->addNavigationBarTitle("车辆详情");
    EXPECT_EQ(test::viewsWithText("车辆详情").size(), 1u);
}

TEST_F(BaseScreenTest, ABarWhoseScreenIsGoneIgnoresPresses) {
    std::shared_ptr<AbsNavigationBar> bar;
    {
        auto screen = std::make_shared<RecordingScreen>("X", &log);
        screen->view();
        bar = screen->mCustomBar();
    }
    bar->leftButtonClick();
    bar->rightButtonClick();
    EXPECT_EQ(log, std::vector<std::string>{"X load"});
}

TEST_F(BaseScreenTest, SharedReferencesAndTips) {
    show();
    auto second = push("B");
    // Every screen points at the same app delegate, the global model held by the singleton, the
    // one HUD instance and the same user defaults.
    EXPECT_EQ(root->appDelegate, &AppDelegate::shared());
    EXPECT_EQ(root->globalModel, second->globalModel);
    EXPECT_EQ(root->globalModel, &JXSingleton::shareInstance().global);
    EXPECT_EQ(root->progressHUD, JXProgressHUD::getProgressHUDInstance());
    EXPECT_EQ(root->userDefaults, second->userDefaults);

    second->showMessage("保存成功");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"保存成功"});
    // The tip disappears once its display time has passed.
    harness.advance(JXProgressHUD::kTipDuration + 1);
    EXPECT_TRUE(test::tips().empty());
}

TEST_F(BaseScreenTest, PlainAlertsHaveOneButtonAtIndexZero) {
    show();
    AbsViewController::alertViewDefault("请先登录");
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "请先登录");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // The single 确定 button is also the cancel button, at index 0.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_FALSE(test::topAlert());

    AbsViewController::alertViewWithTitle("提示", "网络异常");
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "提示");
    EXPECT_EQ(test::topAlert()->message(), "网络异常");
}

TEST_F(BaseScreenTest, CallingTheOtherPartyAsksFirstAndCallsOnlyOnIndexOne) {
    show();
    auto& opener = platform::UrlOpener::shared();

    AbsViewController::callRentOrOwnerWithName("张先生", "138 0013 8000");
    ASSERT_TRUE(test::topAlert());
    // The prompt shows the name and number as given; a call is placed only when 呼叫, button index
    // 1, is pressed.
    EXPECT_EQ(test::topAlert()->message(), "张先生 : 138 0013 8000");
    EXPECT_EQ(test::topAlert()->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(test::topAlert()->buttonTitleAtIndex(1), "呼叫");
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_TRUE(opener.requests().empty());

    AbsViewController::callRentOrOwnerWithName("张先生", "138 0013 8000");
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    // Spaces are stripped from the number in the tel address, and this path sends false with the
    // request.
    EXPECT_EQ(opener.requests(),
              (std::vector<platform::UrlOpener::Request>{{"tel://13800138000", false}}));
}

TEST_F(BaseScreenTest, PhoneCallsKeepOnlyDigitsPlusAndMinus) {
    show();
    auto& opener = platform::UrlOpener::shared();

    // No number, an empty one and one with no digit, + or - left make neither a request nor an
    // alert.
    AbsViewController::callTelephoneWithPhone(std::nullopt, root.get());
    AbsViewController::callTelephoneWithPhone("", root.get());
    AbsViewController::callTelephoneWithPhone("转人工", root.get());  // nothing callable left
    EXPECT_TRUE(opener.requests().empty());
    EXPECT_FALSE(test::topAlert());

    // Characters that would make the address mean something else are dropped.
    AbsViewController::callTelephoneWithPhone("+86 138-0013-8000;ext=1#", root.get());
    AbsViewController::makingACall();
    AbsViewController::jumpToAppStore("https://apps.example/mulan");
    // From "+86 138-0013-8000;ext=1#" only digits, + and - remain, so the trailing 1 joins the
    // number; a call made for a screen carries true. makingACall dials a fixed number, and the
    // store link is opened as given.
    EXPECT_EQ(opener.requests(), (std::vector<platform::UrlOpener::Request>{
                                     {"tel://+86138-0013-80001", true},
                                     {"tel://400-826-5858", false},
                                     {"https://apps.example/mulan", false}}));

    // On a device model that cannot place calls no request is added, the list stays at three, and
    // an alert says so instead.
    opener.setDeviceModel("iPod touch");
    AbsViewController::callTelephoneWithPhone("13800138000", root.get());
    EXPECT_EQ(opener.requests().size(), 3u);
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "该设备不支持通讯功能");
}

}  // namespace
}  // namespace mulan
