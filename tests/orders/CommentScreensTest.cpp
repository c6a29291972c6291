/*
 * Tests the order-comment flow against a routed fake server. It covers the CommentForm rules for
 * committing, tag labels, refusals and edit positions, then the full-screen comment screen opened
 * by order id and role type, then the modal prompt presented over a plain screen. SetUp routes the
 * page-data and comment endpoints and records observed reload notifications into posted. Tests
 * drive the screens by taps, typing and clock advances, then check the sent form values, the shown
 * texts and which screen is on top. CommentPromptTest reuses the same routes and observer and adds
 * modal presentation of the prompt.
 */
#include <functional>
#include <string>
#include <vector>

#include "Services/Notifications.h"
#include "controls/PlaceholderTextView.h"
#include "orders/CommentForm.h"
#include "orders/HomeCommentAlertViewController.h"
#include "orders/NewCommentViewController.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "search/SearchFixture.h"
#include "support/PictureMarks.h"
#include "support/KeyboardChecks.h"

namespace mulan::test {
namespace {

// Page-data endpoint. Each opened screen or prompt posts here once with the order id and role type
// before its title and tags can show.
constexpr const char* kPagePath = "/jxapi/orderapi/commentOrderInfo.do";
// Comment-submit endpoint. Tests count requests to it to prove a commit went out, or that closing
// the prompt sent nothing.
constexpr const char* kCommentPath = "/jxapi/orderapi/userComment.do";

// Builds the JSON array of id/content objects the page answer uses for a star level's tags,
// keeping the given order so shown tags compare in sequence.
json tagList(std::vector<std::pair<const char*, const char*>> tags) {
    json list = json::array();
    for (const auto& [id, content] : tags) list.push_back({{"id", id}, {"content", content}});
    return list;
}

// A comment page without 2-star tags.
json commentPage() {
    // Tag lists are keyed by star count. With no level2 entry, choosing two stars leaves the tag
    // view empty, and the level5 list is the one shown on opening.
    return okAnswer({{"commentInfo",
                      {{"id", "30105"},
                       {"byCarTime", "2016-05-01 10:00:00"},
                       {"backCarTime", "2016-05-03 10:00:00"},
                       {"carPic", "/upload/car/first.png"},
                       {"carName", "大众 朗逸"},
                       {"rentUserName", "王晓明"},
                       {"carUserName", "李建国"},
                       {"level1", tagList({{"1", "车况很差"}})},
                       {"level3", tagList({{"4", "车况一般"}, {"5", "沟通一般"}})},
                       {"level4", tagList({{"7", "沟通顺畅"}, {"9", "车内干净"}, {"10", "交接方便"}})},
                       {"level5", tagList({{"12", "车况很好"}, {"13", "车主热情"}, {"14", "准时交车"}})}}}});
}

// Reads tag contents in display order; a tag without content becomes an empty string so positions
// still line up with the view.
std::vector<std::string> shownTags(const JXCommentTagView& view) {
    std::vector<std::string> texts;
    for (const auto& tag : view.tags()) texts.push_back(tag.content.value_or(""));
    return texts;
}

// posted collects notification names in arrival order, so tests check both which reloads fired and
// their sequence.
class CommentScreensTest : public SearchFixture {
protected:
    void SetUp() override {
        JXSingleton::shareInstance().global.userModel.token = "token-1";
        // Both endpoints answer success by default; single tests reroute them to error answers
        // before opening a screen.
        server.route("POST", kPagePath, commentPage());
        server.route("POST", kCommentPath, okAnswer());
        // Observing all four names lets a test prove that type 0 posts only the first two and type
        // 1 only the last two.
        for (const char* name : {"ReloadOrder", "ReloadOrderList", "ReloadOrderOwnerList", "ReloadOrderOwnerDetail"}) {
            platform::Services::current().notifications().addObserver(
                this, name, [this, name](const platform::Notification&) { posted.push_back(name); });
        }
    }
    // Removing the observer keeps later tests' notifications out of a destroyed fixture's posted
    // vector.
    void TearDown() override { platform::Services::current().notifications().removeObserver(this); }

    // type is sent as the page request's "type" and picks whose name the title shows. The helper
    // waits for the single page request and settles, so title and tags are filled on return.
    std::shared_ptr<NewCommentViewController> openComment(int type) {
        auto screen = std::make_shared<NewCommentViewController>();
        screen->orderId = "30105";
        screen->type = type;
        open(screen);
        waitForRequests(kPagePath, 1);
        settle();
        return screen;
    }
    // Taps the tag with this text.
    void tapTag(JXCommentTagView& view, const std::string& text) {
        // Scans only section 0, so a tag missing from the current star level's list fails the test
        // instead of tapping a stale cell.
        for (long i = 0; i < view.numberOfItemsInSection(0); ++i) {
            auto cell = std::dynamic_pointer_cast<CommentTagCell>(view.cellForItemAtIndexPath({0, i}));
            if (cell && cell->tagText == text) {
                // In a void helper ASSERT_TRUE returns only from the helper; the failure is still
                // recorded on the calling test.
                ASSERT_TRUE(tap(cell));
                return;
            }
        }
        FAIL() << "no tag " << text;
    }

    std::vector<std::string> posted;
};

// Committing needs a nonzero star choice plus some text or a chosen tag. labels joins chosen tag
// ids, each followed by a comma, so ids 7 and 9 give "7,9,".
TEST(CommentFormRules, LabelsTheCommitRuleAndTheEditPosition) {
    CommentForm form;
    EXPECT_EQ(form.labels(), "");
    EXPECT_FALSE(form.canCommit("好"));  // no stars
    form.chooseStars(4.0);
    EXPECT_FALSE(form.canCommit(""));
    EXPECT_TRUE(form.canCommit(" "));  // spaces count as a text
    form.selectedTags = {"7", "9"};
    EXPECT_TRUE(form.canCommit(""));
    EXPECT_EQ(form.labels(), "7,9,");
    EXPECT_TRUE(form.chooseStars(2.0).empty());  // before any page data, and a dropped choice
    EXPECT_TRUE(form.selectedTags.empty());
    EXPECT_EQ(form.refusal(""), "请帮我们做个评价吧");
    form.chooseStars(0);
    EXPECT_EQ(form.refusal("好"), "请帮我们打个分吧");

    // edit takes the position where an edit starts and its replacement. Position 200 is accepted
    // and 201 refused, so a 200-character box takes exactly one more character.
    EXPECT_EQ(CommentForm::edit(200, "长长的一段"), CommentForm::Edit::Accept);
    EXPECT_EQ(CommentForm::edit(201, "a"), CommentForm::Edit::Refuse);
    // A lone line feed ends editing instead of being inserted; a two-line-feed replacement is
    // accepted as text.
    EXPECT_EQ(CommentForm::edit(0, "\n"), CommentForm::Edit::EndEditing);
    EXPECT_EQ(CommentForm::edit(0, "\n\n"), CommentForm::Edit::Accept);
}

TEST_F(CommentScreensTest, StarsShowTheirLevelsTagsAndDropTheChosenOnes) {
    auto screen = openComment(0);
    const auto page = requestsTo(kPagePath).front();
    EXPECT_EQ(page.formValue("id"), "30105");
    EXPECT_EQ(page.formValue("type"), "0");
    // Type 0 titles the screen with carName and carUserName; type 1 uses rentUserName instead, as
    // the owner test shows.
    EXPECT_EQ(screen->titleLabel->text(), "大众 朗逸 · 李建国");
    // Opening shows the five-star tags with nothing chosen, so commit stays off.
    EXPECT_EQ(shownTags(*screen->tagView), (std::vector<std::string>{"车况很好", "车主热情", "准时交车"}));
    EXPECT_FALSE(screen->commitButton->isEnabled());

    screen->rateStarView->setRate(3);
    EXPECT_EQ(shownTags(*screen->tagView), (std::vector<std::string>{"车况一般", "沟通一般"}));
    tapTag(*screen->tagView, "沟通一般");
    // Three stars plus one chosen tag enable commit without any text.
    EXPECT_TRUE(screen->commitButton->isEnabled());
    screen->rateStarView->setRate(5);
    // Changing the star level clears the chosen tags, so with no text commit goes off again.
    EXPECT_TRUE(screen->inputs->form.selectedTags.empty());
    EXPECT_FALSE(screen->commitButton->isEnabled());
    screen->rateStarView->setRate(2);
    EXPECT_TRUE(screen->tagView->tags().empty());  // the answer has no 2-star tags

    // Typing one character enables at once; deleting it disables at once; a line feed only closes the keyboard.
    ASSERT_TRUE(typeText(screen->commentTextView, "好"));
    EXPECT_TRUE(screen->commitButton->isEnabled());
    ASSERT_TRUE(clearText(screen->commentTextView));
    EXPECT_FALSE(screen->commitButton->isEnabled());
    // The "a" is kept, while the line feed is turned into closing the keyboard, matching the
    // EndEditing rule of CommentForm::edit.
    ASSERT_TRUE(typeText(screen->commentTextView, "a\n"));
    EXPECT_EQ(screen->commentTextView->text(), "a");
    EXPECT_FALSE(screen->commentTextView->isFirstResponder());
}

// The box's placeholder is drawn in the box's own font (15) and the screen's placeholder colour, from its top left
// inset by 8, exactly where the typed text then begins.
TEST_F(CommentScreensTest, ThePlaceholderStandsWhereTypedTextBeginsInTheBoxesFont) {
    for (const ui::Size screenSize : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(screenSize.width);
        ui::Application::shared().setScreenSize(screenSize);
        auto screen = openComment(0);
        auto& box = *screen->commentTextView;
        // Converting to a nullptr target gives window coordinates, which compare directly with
        // positions read from the screen picture.
        const ui::Rect onScreen = box.convertRectTo(box.bounds(), nullptr);

        const auto placeholders = picture::texts(ui::svgPictureOfScreen());
        const auto* placeholder = picture::textHolding(placeholders, "喵~留下您宝贵的评价吧");
        ASSERT_TRUE(placeholder);
        EXPECT_NEAR(placeholder->box.bottom - placeholder->box.top, 15 * 0.8, 0.01);  // a 15-point glyph band
        EXPECT_NEAR(placeholder->box.left, onScreen.x() + 8, 0.01);
        // The top is only bounded: the placeholder must start inside the first 15-point line below
        // the 8-point inset.
        EXPECT_LT(placeholder->box.top, onScreen.y() + 8 + 15);
        EXPECT_EQ(placeholder->colour, "#bbbbbb") << "the colour the screen gives after the placeholder";

        box.setText("一路顺风");
        const auto typed = picture::texts(ui::svgPictureOfScreen());
        const auto* first = picture::textHolding(typed, "一路顺风");
        ASSERT_TRUE(first);
        EXPECT_FALSE(picture::textHolding(typed, "喵~留下您宝贵的评价吧"));
        // Typed text takes the placeholder's left, top and bottom, which shows both use the same
        // inset and font.
        EXPECT_NEAR(first->box.left, placeholder->box.left, 0.01);
        EXPECT_NEAR(first->box.top, placeholder->box.top, 0.01);
        EXPECT_NEAR(first->box.bottom, placeholder->box.bottom, 0.01);
        // Popping the screen and idling the run loop restores the stack before the next size opens
        // a fresh screen.
        stack->popViewControllerAnimated(false);
        app.runLoop().runUntilIdle();
    }
}

TEST_F(CommentScreensTest, TheCommentGoesOutAsChosenAndTheScreenClosesASecondAfter) {
    auto screen = openComment(0);
    screen->rateStarView->setRate(4);
    // Chosen order after each tap: 7; 7,9; 7,9,10; then 9,10; then 9,10,7, which gives "9,10,7,".
    for (const char* tag : {"沟通顺畅", "车内干净", "交接方便", "沟通顺畅", "沟通顺畅"}) tapTag(*screen->tagView, tag);
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kCommentPath, 1);
    settle();
    const auto sent = requestsTo(kCommentPath).front();
    EXPECT_EQ(sent.formValue("labels"), "9,10,7,");  // unchosen and chosen again: at the end
    EXPECT_EQ(sent.formValue("comprehensiveScore"), "4");
    EXPECT_EQ(sent.formValue("loginType"), "0");
    EXPECT_EQ(sent.formValue("orderId"), "30105");
    // No text was typed, and the per-part scores and texts go out empty as well.
    for (const char* key : {"content", "carScore", "userScore", "contentComprehensive", "contentCar"}) {
        EXPECT_EQ(sent.formValue(key), "") << key;
    }
    // A type 0 comment posts only these two reloads, in this order.
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    EXPECT_FALSE(viewsWithText("评价成功").empty());
    // At 0.9 seconds the screen is still on top; past 1.1 seconds plus a transition it has been
    // popped, so the close comes about a second after success.
    app.advance(0.9);
    EXPECT_EQ(topScreen(), screen);
    app.advance(0.2 + ui::kTransitionDuration);
    EXPECT_NE(topScreen(), screen);
}

TEST_F(CommentScreensTest, AnOwnersCommentReloadsTheOwnersScreensAndTheBandGoesAfterThreeSeconds) {
    auto screen = openComment(1);
    EXPECT_EQ(requestsTo(kPagePath).front().formValue("type"), "1");
    EXPECT_EQ(screen->titleLabel->text(), "大众 朗逸 · 王晓明");
    // The type 1 screen adds a tip band, which is gone from its superview by 3.5 seconds.
    EXPECT_TRUE(screen->tipBand->superview());
    app.advance(3.5);
    EXPECT_FALSE(screen->tipBand->superview());

    // An edit may start at position 200 at most: a 200-character text takes one more, not two.
    ASSERT_TRUE(pasteText(screen->commentTextView, std::string(200, 'x')));
    // "y" is an edit at position 200 and is accepted; "z" would start at 201 and is refused.
    ASSERT_TRUE(typeText(screen->commentTextView, "yz"));
    EXPECT_EQ(screen->commentTextView->text(), std::string(200, 'x') + "y");

    screen->rateStarView->setRate(5);
    // The keyboard covers the commit button, so the tap reaches nothing until the return key puts
    // it away.
    EXPECT_FALSE(tap(screen->commitButton)) << "under the keyboard";
    screen->commentTextView->pressReturn();  // the Done key puts the keyboard away
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kCommentPath, 1);
    settle();
    EXPECT_EQ(requestsTo(kCommentPath).front().formValue("content"), std::string(200, 'x') + "y");
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrderOwnerList", "ReloadOrderOwnerDetail"}));
}

TEST_F(CommentScreensTest, WithoutPageDataTheStarsAndTextStillMakeAComment) {
    // The page answers code 500 and the comment answers 1011; the screen must still work with an
    // empty title and no tags.
    server.route("POST", kPagePath, json{{"code", "500"}, {"msg", "服务器开小差了"}});
    server.route("POST", kCommentPath, json{{"code", "1011"}, {"msg", "该订单已评价"}});
    auto screen = openComment(0);
    EXPECT_EQ(screen->titleLabel->text(), "");
    screen->rateStarView->setRate(3);
    EXPECT_TRUE(screen->tagView->tags().empty());
    ASSERT_TRUE(typeText(screen->commentTextView, "不错"));

    // A refused comment keeps the screen and its inputs.
    screen->commitCommentClick();
    waitForRequests(kCommentPath, 1);
    settle();
    // 1.5 seconds is past the one-second close a success would bring, so staying on top shows the
    // refusal kept the screen.
    app.advance(1.5);
    EXPECT_EQ(topScreen(), screen);
    EXPECT_EQ(screen->commentTextView->text(), "不错");
    EXPECT_TRUE(posted.empty());

    server.route("POST", kCommentPath, okAnswer());
    screen->commitCommentClick();
    waitForRequests(kCommentPath, 2);
    settle();
    // No tags were offered, so labels goes out empty and the text alone makes the comment.
    EXPECT_EQ(requestsTo(kCommentPath).back().formValue("labels"), "");
    EXPECT_EQ(requestsTo(kCommentPath).back().formValue("content"), "不错");
}

class CommentPromptTest : public CommentScreensTest {
protected:
    // A plain screen is opened first so the prompt, presented over the current context, leaves it
    // in the window beneath. The helper then waits for the prompt's page request.
    std::shared_ptr<HomeCommentAlertViewController> present(int type) {
        open(std::make_shared<AbsViewController>());
        auto prompt = std::make_shared<HomeCommentAlertViewController>();
        prompt->type = type;
        prompt->orderId = "30105";
        prompt->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
        stack->presentViewController(prompt, false);
        waitForRequests(kPagePath, 1);
        settle();
        return prompt;
    }
};

TEST_F(CommentPromptTest, TheRoleNamesTheOtherPartyAndTheCardGrowsToFit) {
    // Type 1 prompts name the renter with a renter-oriented placeholder; type 0 names the car
    // owner.
    const struct {
        int type;
        const char* placeholder;
        const char* name;
    } cases[] = {{1, "租客是个怎样的人？从事什么行业？爱惜车子吗？", "租客：王晓明"},
                 {0, "车辆性能如何？车主人怎样？", "车主：李建国"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto prompt = present(c.type);
        EXPECT_EQ(prompt->commentTextView->placeholder(), c.placeholder);
        EXPECT_EQ(prompt->carNameLabel->text(), c.name);
        EXPECT_EQ(prompt->byCarTimeLabel->text(), "取车时间：2016-05-01 10:00:00");
        // 70 % of 667 leaves less than 81 points below the text view: the card grows and is centred.
        const auto card = prompt->contentView->frame();
        // The card is the text view's bottom plus 81, which exceeds 70 % of 667 (466.9). The card
        // is centred as y = (667 − height) / 2, and the commit button ends 15 above its bottom.
        EXPECT_DOUBLE_EQ(card.height(), prompt->commentTextView->frame().maxY() + 81);
        EXPECT_GT(card.height(), 667 * 0.7);
        EXPECT_DOUBLE_EQ(card.y(), (667 - card.height()) / 2);
        EXPECT_DOUBLE_EQ(prompt->commitButton->frame().maxY(), card.height() - 15);
        EXPECT_TRUE(stack->view()->window());  // the home screen stays under the dimmed background
        prompt->dismissViewControllerAnimated(false);
        // Dismissing and clearing requests lets the next case's present wait for its own single
        // page request.
        server.clearRequests();
    }
}

TEST_F(CommentPromptTest, ASavedCommentClosesThePromptAtOnceAndLaterClosesItWithoutARequest) {
    auto prompt = present(1);
    // Committing with no stars only shows the refusal tip; nothing is sent.
    prompt->commitCommentClick();
    EXPECT_EQ(tips().back(), "请帮我们打个分吧");
    prompt->rateStarView->setRate(4);
    ASSERT_TRUE(typeText(prompt->commentTextView, "守时"));
    prompt->commentTextView->pressReturn();  // the Done key puts away the keyboard, which covers the button
    ASSERT_TRUE(tap(prompt->commitButton));
    waitForRequests(kCommentPath, 1);
    settle();
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrderOwnerList", "ReloadOrderOwnerDetail"}));
    // One transition later no prompt is presented, so a saved comment dismisses without the
    // screen's one-second wait.
    app.advance(ui::kTransitionDuration);
    EXPECT_FALSE(stack->presentedViewController());

    server.clearRequests();
    prompt = present(0);
    ASSERT_TRUE(tapText("稍后再评"));
    app.advance(ui::kTransitionDuration);
    EXPECT_FALSE(stack->presentedViewController());
    // Requests were cleared before this prompt, so a zero count means the later button sent no
    // comment.
    EXPECT_EQ(requestsTo(kCommentPath).size(), 0u);
}

// The comment box being typed stands above the keyboard, on the comment screen and on the prompt, at every width.
TEST_F(CommentPromptTest, TheCommentBeingTypedStandsAboveTheKeyboardAtEveryWidth) {
    // Each entry opens a fresh box on top of earlier ones in the same test; the screen uses type
    // 1, the prompt type 0.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<PlaceholderTextView>()>>> boxes = {
        {"comment screen", [this] { return openComment(1)->commentTextView; }},
        {"prompt", [this] { return present(0)->commentTextView; }},
    };
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        for (const auto& [name, open] : boxes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width));
            ui::Application::shared().setScreenSize(size);
            auto box = open();
            ASSERT_TRUE(typeText(box, "车况很好，车主准时"));
            EXPECT_TRUE(editedAboveTheKeyboard(*box, "车况很好，车主准时"));
            // Dropping the keyboard starts the next box keyboard-less, and clearing requests makes
            // its page wait count from zero.
            ASSERT_TRUE(box->resignFirstResponder());
            server.clearRequests();
        }
    }
}

}  // namespace
}  // namespace mulan::test
