/*
 * Screen tests for the equipment-selection and car-description screens, run on the owner-screens
 * fixture's navigation stack. openEquipment routes a list of equipment names of a given length,
 * builds a car with a stored carConfig and pushes the configuration screen; openDescription does
 * the same for carDesc. The fixture keeps the car model so tests can check that it changes only
 * after a save succeeds, while the screen's own state follows every tap or edit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "owner/CarConfigurationViewController.h"
#include "owner/CarDescriptionViewController.h"
#include "platform/ui/Label.h"
#include "owner/OwnerScreensFixture.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kConfigList = "/jxapi/carapi/carConfigList.do";
constexpr const char* kSaveConfig = "/jxapi/carapi/saveConfig.do";
constexpr const char* kSaveDesc = "/jxapi/carapi/saveDesc.do";

// Wraps the first count names in a success answer; callers pass at most 12, the number of names in
// the table.
json names(std::size_t count) {
    static const char* all[] = {"GPS导航", "倒车雷达", "行车记录仪", "外接MP3", "USB接口", "儿童座椅",
                                "行车落锁", "车窗防夹", "定速巡航", "自动泊车", "天窗",     "真皮座椅"};
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back({{"carConfig", all[i]}});
    return test::okAnswer({{"carConfigList", list}});
}

class CarSettingScreensTest : public test::OwnerScreensTest {
protected:
    // entries defaults to all twelve names.
    std::shared_ptr<CarConfigurationViewController> openEquipment(const std::string& stored, std::size_t entries = 12) {
        server.route("POST", kConfigList, names(entries));
        car = std::make_shared<CarDetailModel>();
        car->id = "20002";
        car->carConfig = stored;
        auto screen = std::make_shared<CarConfigurationViewController>();
        screen->carDetailModel = car;
        push(screen);
        return screen;
    }
    std::shared_ptr<CarDescriptionViewController> openDescription(const std::string& stored) {
        car = std::make_shared<CarDetailModel>();
        car->id = "20002";
        car->carDesc = stored;
        auto screen = std::make_shared<CarDescriptionViewController>();
        screen->carDetailModel = car;
        push(screen);
        return screen;
    }
    // Collects the tags of the selected buttons in button order; tags are item numbers counted
    // from 1.
    static std::vector<int> selected(const CarConfigurationViewController& screen) {
        std::vector<int> tags;
        for (const auto& button : screen.buttons) {
            if (button->isSelected()) tags.push_back(button->tag());
        }
        return tags;
    }
    std::shared_ptr<CarDetailModel> car;
};

// ---- Equipment ----

TEST_F(CarSettingScreensTest, StoredItemsTenAndTwelveShowOnlyAfterExpanding) {
    auto screen = openEquipment("10,12");
    // Before the grid is expanded, only nine buttons exist and the ninth is the untitled "more"
    // button, so stored items 10 and 12 have no button yet.
    ASSERT_EQ(screen->buttons.size(), 9u);
    EXPECT_TRUE(selected(*screen).empty());
    EXPECT_EQ(screen->buttons[0]->currentTitle(), "GPS导航");
    EXPECT_EQ(screen->buttons[8]->currentTitle(), "");  // still "more"
    const double panel = screen->carConfigView->frame().height();

    ASSERT_TRUE(test::tap(screen->buttons[8]));  // the first tap on "more" only expands
    ASSERT_EQ(screen->buttons.size(), 12u);
    EXPECT_EQ(selected(*screen), (std::vector<int>{10, 12}));
    EXPECT_EQ(screen->carConfig(), "10,12");
    EXPECT_EQ(screen->buttons[8]->currentTitle(), "定速巡航");
    EXPECT_EQ(screen->buttons[11]->currentTitle(), "真皮座椅");
    // Expanding makes the panel 59 points taller.
    EXPECT_EQ(screen->carConfigView->frame().height(), panel + 59);

    ASSERT_TRUE(test::tap(screen->buttons[8]));  // now it toggles item 9
    EXPECT_EQ(screen->carConfig(), "9,10,12");
}

TEST_F(CarSettingScreensTest, ToggleBeforeExpandingKeepsTheHiddenItemsAndTheSaveClosesOnSuccessOnly) {
    server.route("POST", kSaveConfig, test::refusedAnswer("1003", "参数错误"));
    auto screen = openEquipment("1,2,3,10");
    // Turning item 1 off while item 10 is still hidden keeps 10 in carConfig.
    ASSERT_TRUE(test::tap(screen->buttons[0]));
    EXPECT_EQ(screen->carConfig(), "2,3,10");
    ASSERT_TRUE(test::tapText("完成"));
    settle();
    // The save form posts the joined items together with the car's id.
    EXPECT_EQ(server.lastRequest()->formValue("carConfig"), "2,3,10");
    EXPECT_EQ(server.lastRequest()->formValue("id"), "20002");
    EXPECT_EQ(navigation->topViewController(), screen);  // a failure stays, silently
    EXPECT_TRUE(test::tips().empty());
    // A failed save leaves the car's stored value as it was.
    EXPECT_EQ(car->carConfig, "1,2,3,10");

    server.route("POST", kSaveConfig, test::okAnswer());
    // Turns off items 2 and 3; the tap on button 9 then expands the grid, and the tap on button 10
    // turns item 10 off.
    for (int tag : {2, 3}) ASSERT_TRUE(test::tap(screen->buttons[static_cast<std::size_t>(tag - 1)]));
    ASSERT_TRUE(test::tap(screen->buttons[8]));
    ASSERT_TRUE(test::tap(screen->buttons[9]));
    ASSERT_TRUE(test::tapText("完成"));
    settle();
    EXPECT_EQ(server.lastRequest()->formValue("carConfig"), "");  // all off
    EXPECT_EQ(car->carConfig, "");
    EXPECT_NE(navigation->topViewController(), screen);
}

// A short list leaves the buttons it does not name untitled but usable; a refused one hides the grid and 完成
// behind the failure, which asks again.
TEST_F(CarSettingScreensTest, AShortListLeavesButtonsUntitledAndARefusedOneIsTold) {
    // Eight names and a stored "9".
    auto screen = openEquipment("9", 8);
    EXPECT_EQ(selected(*screen), std::vector<int>{9});  // selected while still "more"
    // After expanding, every button past the eighth has an empty title.
    ASSERT_TRUE(test::tap(screen->buttons[8]));
    EXPECT_EQ(screen->buttons[7]->currentTitle(), "车窗防夹");
    EXPECT_EQ(screen->buttons[8]->currentTitle(), "");
    EXPECT_EQ(screen->buttons[11]->currentTitle(), "");
    back();

    // A refused list shows its message, blocks the grid and hides 完成 until 重新加载 asks again.
    server.route("POST", kConfigList, test::refusedAnswer("1003", "参数错误"));
    car->carConfig = "1";
    auto untitled = std::make_shared<CarConfigurationViewController>();
    untitled->carDetailModel = car;
    push(untitled);
    EXPECT_FALSE(test::viewsWithText("参数错误").empty());
    EXPECT_FALSE(test::tap(untitled->buttons[1]));
    EXPECT_TRUE(test::viewsWithText("完成").empty());
    EXPECT_EQ(untitled->carConfig(), "1");
    // A one-name list is enough to make the buttons tappable; button 2 then adds item 2 to the
    // stored "1".
    server.route("POST", kConfigList, test::okAnswer({{"carConfigList", json::array({{{"carConfig", "倒车雷达"}}})}}));
    ASSERT_TRUE(test::tapText("重新加载"));
    settle();
    EXPECT_EQ(untitled->buttons[0]->currentTitle(), "倒车雷达");
    ASSERT_TRUE(test::tap(untitled->buttons[1]));
    EXPECT_EQ(untitled->carConfig(), "1,2");
}

// ---- Description ----

TEST_F(CarSettingScreensTest, PastingPastTheLimitIsCutAndTheCounterFollows) {
    auto screen = openDescription("一手车");
    // The stored three CJK characters count as 3.
    EXPECT_EQ(screen->textCountLabel->text(), "3/150");
    ASSERT_TRUE(test::clearText(screen->descTextView));
    // A 200-character paste is cut to 150, and the counter follows after settle().
    ASSERT_TRUE(test::pasteText(screen->descTextView, std::string(200, 'a')));
    settle();
    EXPECT_EQ(screen->descTextView->text(), std::string(150, 'a'));
    EXPECT_EQ(screen->textCountLabel->text(), "150/150");

    ASSERT_TRUE(test::clearText(screen->descTextView));
    ASSERT_TRUE(test::pasteText(screen->descTextView, std::string(149, 'b') + "😀"));
    settle();
    EXPECT_EQ(screen->descTextView->text(), std::string(149, 'b'));  // the emoji is not split
    EXPECT_EQ(screen->textCountLabel->text(), "149/150");
}

TEST_F(CarSettingScreensTest, TheReturnKeySavesAndClosesOnlyAfterSuccess) {
    std::vector<std::string> posted;
    auto observer = std::make_shared<int>(0);
    // Records each RefreshCarInfo post, so the test can check that it arrives only after a
    // successful save.
    notify::observe(observer, notify::RefreshCarInfo, [&](int&) { posted.push_back("RefreshCarInfo"); });

    server.route("POST", kSaveDesc, test::refusedAnswer("1003", "参数错误"));
    auto screen = openDescription("");
    // The return key sends the save with the text typed before it; the newline is not kept in the
    // text.
    ASSERT_TRUE(test::typeText(screen->descTextView, "省油\n"));
    settle();
    EXPECT_EQ(server.lastRequest()->formValue("carDesc"), "省油");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->descTextView->text(), "省油");
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(car->carDesc, "");

    // A second return, now answered with success, updates the car, posts the refresh and pops the
    // screen.
    server.route("POST", kSaveDesc, test::okAnswer());
    ASSERT_TRUE(test::typeText(screen->descTextView, "\n"));
    settle();
    EXPECT_EQ(car->carDesc, "省油");
    EXPECT_EQ(posted, std::vector<std::string>{"RefreshCarInfo"});
    EXPECT_NE(navigation->topViewController(), screen);
}

// An emptied description is still saved, here through the finish button instead of the return key.
TEST_F(CarSettingScreensTest, AnEmptyDescriptionIsSavedByTheButton) {
    server.route("POST", kSaveDesc, test::okAnswer());
    auto screen = openDescription("车况良好");
    ASSERT_TRUE(test::clearText(screen->descTextView));
    settle();
    EXPECT_EQ(screen->textCountLabel->text(), "0/150");
    EXPECT_FALSE(test::tap(screen->finishButton)) << "under the keyboard";
    screen->view()->endEditing(true);  // as a touch on the background does
    ASSERT_TRUE(test::tap(screen->finishButton));
    settle();
    EXPECT_EQ(server.lastRequest()->formValue("carDesc"), "");
    EXPECT_EQ(car->carDesc, "");
}

}  // namespace
}  // namespace mulan
