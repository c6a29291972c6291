/*
 * Drives the person centre screen through AccountScreenFixture. The fixture's server answers the
 * profile, save and head-picture requests, device defaults hold texts under the logged-in phone,
 * and the tests read cells, alerts and sent forms. The constructor sets the session phone and
 * successful save and head answers. Each test then routes its profile answer and stores texts
 * before opening the screen, because loading reads both. Cells are found by section and row:
 * section 0 is the head picture, section 1 the phone, nickname, sex and signature, section 2 the
 * emergency phone and section 3 the deposit.
 */
#include <map>

#include <gtest/gtest.h>

#include "Services/Notifications.h"
#include "account/AccountScreenFixture.h"
#include "account/EmergencyContactViewController.h"
#include "account/PersonCenterController.h"
#include "account/PersonHeadImageCell.h"
#include "account/PersonIdiographController.h"
#include "controls/CommonNoDataView.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/PersonInfoCell.h"
#include "payment/SesameViewController.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ToastCenter.h"
#include "support/Answers.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Request paths routed on the fixture's server and matched against the requests it records.
constexpr const char* kProfilePath = "/jxapi/userapi/searchUserInfo.do";
constexpr const char* kSaveUserInfoPath = "/jxapi/userapi/saveUserInfo.do";
constexpr const char* kHeadPath = "/jxapi/userapi/uploadUserImg.do";

class PersonCentreTest : public AccountScreenFixture {
protected:
    // Every test starts logged in as 13800000001, the phone that prefixes each stored key, with
    // saving and head upload answering success. Tests reroute these when they need a failure.
    PersonCentreTest() {
        JXSingleton::shareInstance().global.userModel.phone = "13800000001";
        server.route("POST", kSaveUserInfoPath, okAnswer());
        server.route("POST", kHeadPath, okAnswer({{"headpic", "/upload/head/10001-1.png"}}));
    }

    // Routes the profile request to a success whose baseUser is the given value. It must run
    // before openCentre, which waits for that request.
    void profile(json baseUser) { server.route("POST", kProfilePath, okAnswer({{"baseUser", std::move(baseUser)}})); }
    // Writes a device default under the session phone plus the word, the same key form the screen
    // reads.
    void store(const std::string& word, const std::string& value) { app.defaults().setString("13800000001" + word, value); }

    // Makes a new controller each time so nothing from an earlier opening carries over, then waits
    // for its profile request.
    void openCentre() {
        centre = std::make_shared<PersonCenterController>();
        open(centre);
        waitForRequests(kProfilePath);
    }
    // A profile that an earlier visit already stored on the device.
    void openSecondVisit() {
        profile({{"nickname", "晓明"}, {"sex", "0"}, {"idiograph", "签名"}, {"certificationStatus", "1"}});
        store("sex", "0");
        store("nickName", "晓明");
        store("idiograph", "签名");
        openCentre();
    }
    std::shared_ptr<ui::TableViewCell> cell(long section, long row) {
        return centre->tableViewPerson->cellForRowAtIndexPath({section, row});
    }
    // Returns null for rows of another cell type, such as the nickname row, which is a
    // PersonNickNameCell.
    std::shared_ptr<PersonInfoCell> info(long section, long row) {
        return std::dynamic_pointer_cast<PersonInfoCell>(cell(section, row));
    }
    std::shared_ptr<ui::TextField> nickField() {
        return std::dynamic_pointer_cast<PersonNickNameCell>(cell(1, 1))->nickTextFiled;
    }
    // Counts as shown only while the button exists and is still in a view hierarchy, so a button
    // made and later removed reads as hidden.
    bool saveButtonShown() const { return centre->_saveButton && centre->_saveButton->superview(); }
    // An ASSERT here ends only this helper. Advancing by the transition time lets a pushed screen
    // or sheet settle before the caller checks it.
    void tapRow(long section, long row) {
        ASSERT_TRUE(tap(cell(section, row)));
        app.advance(ui::kTransitionDuration);
    }

    std::shared_ptr<PersonCenterController> centre;
};

// Without a profile the rows show what is known of the user (the texts stored on the device, the session's user
// record) and nothing in place of the rest: never a placeholder or a default that would read as her value. The
// failure is told under the rows.
TEST_F(PersonCentreTest, AFailedLoadShowsWhatIsKnownAndNoDefaultsAsTheUsersValues) {
    // Each case sets the profile answer, the texts stored under the phone and the session user's
    // nickname and sex. It then gives the expected nickname placeholder, the sex, signature and
    // emergency texts, and the failure message.
    struct Case {
        const char* name;
        json answer;                     // the profile's answer
        std::map<std::string, std::string> stored;  // under the phone
        mapping::Text sessionNickname, sessionSex;
        const char *nickname, *sex, *signature, *emergency;
        const char* told;
    };
    const json refused{{"code", "500"}, {"msg", "服务繁忙"}};
    // Stored texts win over the session record: 小雨 over 思雨, and 男 from stored "0" over session
    // "1". With neither source the rows are blank. The last case is a success whose baseUser is
    // not an object; it is told with a generic message, not the server's.
    const std::vector<Case> cases{
        {"the session's record", refused, {}, "思雨", "1", "思雨", "女", "", "", "服务繁忙"},
        {"nothing known", refused, {}, std::nullopt, std::nullopt, "", "", "", "", "服务繁忙"},
        {"stored texts first", refused,
         {{"nickName", "小雨"}, {"sex", "0"}, {"idiograph", "周末自驾"}, {"emergent", "13900000000"}}, "思雨", "1",
         "小雨", "男", "周末自驾", "13900000000", "服务繁忙"},
        {"a success without a profile", okAnswer({{"baseUser", "none"}}), {}, "思雨", "1", "思雨", "女", "", "",
         "服务器异常，请稍后重试"},
    };
    // The server keeps every request, so waitForRequests is given the running total of profile
    // requests across cases.
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", kProfilePath, c.answer);
        // Clears the four stored words before each case so one case's texts cannot leak into the
        // next.
        for (const char* word : {"nickName", "sex", "idiograph", "emergent"}) app.defaults().remove("13800000001" + std::string(word));
        for (const auto& [word, value] : c.stored) store(word, value);
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.nickname = c.sessionNickname;
        user.sex = c.sessionSex;
        centre = std::make_shared<PersonCenterController>();
        open(centre);
        waitForRequests(kProfilePath, ++asked);
        // The phone row masks the middle four digits: 13800000001 becomes 138****0001.
        EXPECT_EQ(info(1, 0)->rightLabel->text(), "138****0001");
        // The nickname field's text stays empty and the known nickname shows only as its
        // placeholder, so it cannot be saved back as if typed.
        EXPECT_EQ(nickField()->text(), "");
        EXPECT_EQ(nickField()->placeholder(), c.nickname);
        EXPECT_EQ(info(1, 2)->rightLabel->text(), c.sex);
        // Without a profile the sex is drawn in a grey of 150/255; a loaded profile uses the
        // darker 0.2.
        EXPECT_EQ(info(1, 2)->rightLabel->textColor(), ui::Color::white(150 / 255.0));
        EXPECT_EQ(info(1, 3)->rightLabel->text(), c.signature);
        EXPECT_EQ(info(2, 0)->rightLabel->text(), c.emergency);
        EXPECT_EQ(info(3, 0)->rightLabel->text(), "可减免1000.00元");
        auto footer = std::dynamic_pointer_cast<CommonNoDataView>(centre->tableViewPerson->tableFooterView());
        ASSERT_TRUE(footer && footer->retryButton) << "the failure is told under the rows";
        EXPECT_FALSE(viewsWithText(c.told).empty()) << screenOutline();
        // None of the three placeholders appears anywhere on screen.
        for (const char* placeholder : {"请填写", "请选择", "请设置"}) EXPECT_TRUE(viewsWithText(placeholder).empty());
        // Without a profile the sex cannot change and nothing counts as a change: back leaves at once.
        tapRow(1, 2);
        EXPECT_TRUE(subviewsOfType<CommonPickerViewActionSheet>(*centre->view(), true).empty());
        centre->onLeftButtonPress();
        app.advance(ui::kTransitionDuration);
        EXPECT_FALSE(topAlert());
        // After leaving, three seconds of app time let timed work from this opening run out before
        // the next case opens a new screen.
        EXPECT_EQ(stack->topViewController(), root);
        app.advance(3);
    }
}

TEST_F(PersonCentreTest, ThePictureLinesTheRowsEdgeToEdgeAndNothingBelowTheLast) {
    openSecondVisit();
    auto& table = *centre->tableViewPerson;
    // The table's bounds in window coordinates; only separator lines inside this band are counted.
    const ui::Rect shown = table.convertRectTo(table.bounds(), nullptr);
    std::vector<double> expected;
    for (const auto& [section, row] : std::vector<std::pair<long, long>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}}) {
        ASSERT_TRUE(cell(section, row));
        // Each expected line sits a quarter point above the bottom edge of its row in window
        // coordinates. The deposit row is left out because it is the last and draws no line.
        expected.push_back(cell(section, row)->convertRectTo(cell(section, row)->bounds(), nullptr).maxY() - 0.25);
    }
    std::vector<double> drawn;
    // Lines are read back from an SVG picture of the whole screen, so this checks what is drawn,
    // not cell settings.
    for (const auto& line : picture::separators(ui::svgPictureOfScreen())) {
        if (line.y < shown.minY() || line.y > shown.maxY()) continue;
        drawn.push_back(line.y);
        // Each line spans the table's full width, with no inset on either side.
        EXPECT_EQ(line.x1, shown.minX());
        EXPECT_EQ(line.x2, shown.maxX());
    }
    // Under every row but the deposit row, the last; no empty rows below it.
    EXPECT_EQ(drawn, expected);
}

TEST_F(PersonCentreTest, AProfileFillsTheRowsAndIsStoredUnderThePhone) {
    store("idiograph", "旧签名");
    // The session's discountDeposit feeds the deposit row, which reads 已成功减免200元 below.
    JXSingleton::shareInstance().global.userModel.discountDeposit = "200";
    profile({{"nickname", "晓明爱自驾"}, {"sex", "1"}, {"idiograph", "周末自驾，说走就走"},
             {"emergentPhone", "13900000000"}, {"certificationStatus", "1"}});
    openCentre();
    EXPECT_EQ(nickField()->text(), "晓明爱自驾");
    EXPECT_EQ(info(1, 2)->rightLabel->text(), "女");
    EXPECT_EQ(info(1, 2)->rightLabel->textColor(), ui::Color::white(0.2));
    EXPECT_EQ(info(1, 3)->rightLabel->text(), "周末自驾，说走就走");
    EXPECT_EQ(info(2, 0)->rightLabel->text(), "13900000000");
    EXPECT_EQ(info(3, 0)->rightLabel->text(), "已成功减免200元");
    // The profile's signature overwrites the older stored one, and its emergency phone is stored
    // under the phone key.
    EXPECT_EQ(app.defaults().string("13800000001idiograph"), "周末自驾，说走就走");
    EXPECT_EQ(app.defaults().string("13800000001emergent"), "13900000000");
    // Loading alone is no edit, so no save button is made.
    EXPECT_FALSE(saveButtonShown());

    // The deposit row leads to deposit reduction.
    tapRow(3, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<SesameViewController>(stack->topViewController()));
}

TEST_F(PersonCentreTest, EditsMakeTheSaveButtonOnceAndSavingSendsEveryField) {
    profile({{"nickname", "晓明"}, {"sex", "0"}, {"idiograph", "签名"}, {"certificationStatus", "1"}});
    openCentre();
    // Choosing the sex already stored is no change.
    tapRow(1, 2);
    auto sheets = subviewsOfType<CommonPickerViewActionSheet>(*centre->view(), true);
    ASSERT_EQ(sheets.size(), 1u);
    sheets[0]->done(nullptr);
    app.advance(1);
    EXPECT_FALSE(saveButtonShown());

    // An eleventh character is refused; the emoji counts two.
    ASSERT_TRUE(clearText(nickField()));
    // Nine characters plus an emoji would be 11 units, over the limit of 10, so the emoji is
    // refused and the nine remain.
    ASSERT_TRUE(typeText(nickField(), "一二三四五六七八九😀"));
    EXPECT_EQ(nickField()->text(), "一二三四五六七八九");
    // Ending editing is when the screen checks for a change and adds the save button; runUntilIdle
    // lets that run.
    nickField()->resignFirstResponder();
    app.runLoop().runUntilIdle();
    ASSERT_TRUE(saveButtonShown());
    auto button = centre->_saveButton;
    // On a 375 × 667 screen the button is inset 10 on each side (375 − 20 = 355) and is 44 high.
    // Its top is 54 above the bottom, leaving 10 below it.
    EXPECT_EQ(button->frame(), (ui::Rect{10, 667 - 54, 355, 44}));

    // Back now asks.
    centre->onLeftButtonPress();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "您有信息未保存，确定离开？");
    ASSERT_TRUE(pressAlertButton("取消"));
    EXPECT_EQ(stack->topViewController(), centre);

    int saved = 0;
    // The observer only has to stay alive while the notification is counted.
    auto observer = std::make_shared<int>();
    notify::observe(observer, notify::changeNickName, [&](int&) { ++saved; });
    ASSERT_TRUE(tap(centre->_saveButton));
    waitForRequests(kSaveUserInfoPath);
    // The pointer is unchanged after the edits and the save, so the button was made once and
    // reused.
    EXPECT_EQ(centre->_saveButton, button) << "made once";
    auto sent = requestsTo(kSaveUserInfoPath).at(0);
    EXPECT_EQ(sent.formValue("nickname"), "一二三四五六七八九");
    // Every field is sent, the unchanged sex and signature included.
    EXPECT_EQ(sent.formValue("sex"), "0");
    EXPECT_EQ(sent.formValue("idiograph"), "签名");
    EXPECT_EQ(saved, 1);
    // After success the new nickname is stored under the phone and the screen pops to the root.
    EXPECT_EQ(app.defaults().string("13800000001nickName"), "一二三四五六七八九");
    EXPECT_EQ(stack->topViewController(), root);
}

// 13800000002's profile has no signature and no emergency phone: nothing to save until he edits something.
TEST_F(PersonCentreTest, AProfileWithoutASignatureIsNoChangeAndSendsItEmpty) {
    // No signature or emergency phone, and a certification status of "0".
    profile({{"nickname", "建国车行"}, {"sex", "0"}, {"certificationStatus", "0"}});
    openCentre();
    tapRow(1, 2);  // certification status "0": the sex stays
    EXPECT_TRUE(subviewsOfType<CommonPickerViewActionSheet>(*centre->view(), true).empty());
    centre->onLeftButtonPress();
    EXPECT_FALSE(topAlert()) << "nothing was changed";
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(stack->topViewController(), root);

    // A second, new controller against the same profile route.
    openCentre();
    ASSERT_TRUE(clearText(nickField()));
    ASSERT_TRUE(typeText(nickField(), "李建国"));
    nickField()->resignFirstResponder();
    app.runLoop().runUntilIdle();
    ASSERT_TRUE(saveButtonShown());
    centre->onLeftButtonPress();
    ASSERT_TRUE(topAlert()) << "a real edit still asks";
    ASSERT_TRUE(pressAlertButton("取消"));
    ASSERT_TRUE(tap(centre->_saveButton));
    waitForRequests(kSaveUserInfoPath);
    auto sent = requestsTo(kSaveUserInfoPath).at(0);
    // The missing signature goes out as an empty field.
    EXPECT_EQ(sent.formValue("idiograph"), "");
    EXPECT_EQ(sent.formValue("nickname"), "李建国");
}

TEST_F(PersonCentreTest, TheSignatureAndEmergencyScreensHandTheirResultsBack) {
    openSecondVisit();

    tapRow(1, 3);
    auto editor = std::dynamic_pointer_cast<PersonIdiographController>(stack->topViewController());
    ASSERT_TRUE(editor);
    // The editor starts from the signature stored on the second visit.
    EXPECT_EQ(editor->idiographTextView->text(), "签名");
    // Back hands nothing back.
    editor->onLeftButtonPress();
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(info(1, 3)->rightLabel->text(), "签名");
    EXPECT_FALSE(saveButtonShown());

    tapRow(1, 3);
    editor = std::dynamic_pointer_cast<PersonIdiographController>(stack->topViewController());
    ASSERT_TRUE(clearText(editor->idiographTextView));
    ASSERT_TRUE(tapText("有什么好心情坏心情沐岚说说撒~"));  // puts away the keyboard, which covers 完成
    ASSERT_TRUE(tapText("完成"));
    app.advance(ui::kTransitionDuration);
    // An empty signature handed back shows the placeholder in the row. The model holds "" rather
    // than nothing, which differs from the stored "签名" and so shows the save button.
    EXPECT_EQ(info(1, 3)->rightLabel->text(), "请填写");
    EXPECT_EQ(centre->searchInfoModel->idiograph, "");
    EXPECT_TRUE(saveButtonShown());

    tapRow(2, 0);
    auto contact = std::dynamic_pointer_cast<EmergencyContactViewController>(stack->topViewController());
    ASSERT_TRUE(contact);
    // The contact screen opens empty because this profile has no emergency phone.
    EXPECT_EQ(contact->phoneTextfiled->text(), "");
    EXPECT_EQ(contact->phoneTextfiled->placeholder(), "请输入手机号码");
    // Calls finishChange directly, without the contact screen's own requests, to check only what
    // the centre does with the result.
    contact->finishChange("13911112222");
    EXPECT_EQ(info(2, 0)->rightLabel->text(), "13911112222");
    EXPECT_EQ(centre->searchInfoModel->emergentPhone, "13911112222");
}

TEST_F(PersonCentreTest, ANicknameEditReloadsOnlyItsRowSoAClearedSignatureStaysCleared) {
    openSecondVisit();
    tapRow(1, 3);
    auto editor = std::dynamic_pointer_cast<PersonIdiographController>(stack->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(clearText(editor->idiographTextView));
    ASSERT_TRUE(tapText("有什么好心情坏心情沐岚说说撒~"));  // puts away the keyboard, which covers 完成
    ASSERT_TRUE(tapText("完成"));
    app.advance(ui::kTransitionDuration);
    // Kept so the nickname edit can be checked not to replace this cell.
    const auto signatureCell = info(1, 3);

    ASSERT_TRUE(clearText(nickField()));
    ASSERT_TRUE(typeText(nickField(), "小明"));
    nickField()->resignFirstResponder();
    app.runLoop().runUntilIdle();
    EXPECT_EQ(nickField()->text(), "小明");
    // Ending the nickname edit leaves the signature cell object in place, still showing the
    // cleared value.
    EXPECT_EQ(info(1, 3), signatureCell) << "the signature row is not reloaded";
    EXPECT_EQ(info(1, 3)->rightLabel->text(), "请填写");

    ASSERT_TRUE(tap(centre->_saveButton));
    waitForRequests(kSaveUserInfoPath);
    const auto sent = requestsTo(kSaveUserInfoPath).at(0);
    // The save still sends the cleared signature.
    EXPECT_EQ(sent.formValue("idiograph"), "");
    EXPECT_EQ(sent.formValue("nickname"), "小明");
}

TEST_F(PersonCentreTest, CancleActionTakesTheSendersContainerAway) {
    profile({{"nickname", "晓明"}});
    openCentre();
    auto panel = std::make_shared<ui::View>(ui::Rect{0, 100, 375, 200});
    auto close = std::make_shared<ui::Button>(ui::Rect{10, 10, 44, 44});
    panel->addSubview(close);
    centre->view()->addSubview(panel);
    // cancleAction takes the sender's container out of its parent, while the sender stays inside
    // that container.
    centre->cancleAction(*close);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(close->superview(), panel.get());
}

TEST_F(PersonCentreTest, AHeadPictureFromTheAlbumIsCroppedRoundScaledAndSent) {
    profile({{"nickname", "晓明"}});
    openCentre();
    int pictures = 0;
    auto observer = std::make_shared<int>();
    notify::observe(observer, notify::changeUserPic, [&](int&) { ++pictures; });

    tapRow(0, 0);
    ASSERT_TRUE(tapText("选择本机图片"));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(tapText("照片1"));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(tapText("选取"));
    waitForRequests(kHeadPath);
    // 4000 × 3000 cropped to 3000 × 3000, fitted into 256 × 256.
    EXPECT_EQ(uploadedSize(requestsTo(kHeadPath).at(0)), (std::pair{256, 256}));
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages(), std::vector<std::string>{"图像设置成功"});
    EXPECT_EQ(JXSingleton::shareInstance().global.userModel.headPic, "/upload/head/10001-1.png");
    EXPECT_EQ(app.defaults().string("headpic"), "/upload/head/10001-1.png");
    EXPECT_EQ(pictures, 1);
    // Nothing is left presented once the upload is done.
    EXPECT_FALSE(stack->presentedViewController());
    EXPECT_TRUE(platform::PhotoLibrary::shared().savedImages().empty()) << "album photos are not saved again";

    // A wide picture is sent 256 wide; a small one unchanged; a failure is told.
    centre->uploadUserImg(std::make_shared<platform::Bitmap>(300, 200));
    waitForRequests(kHeadPath, 2);
    EXPECT_EQ(uploadedSize(requestsTo(kHeadPath).at(1)), (std::pair{256, 171}));
    server.route("POST", kHeadPath, refusedAnswer("1003", "图片格式错误"));
    centre->uploadUserImg(std::make_shared<platform::Bitmap>(200, 100));
    waitForRequests(kHeadPath, 3);
    EXPECT_EQ(uploadedSize(requestsTo(kHeadPath).at(2)), (std::pair{200, 100}));
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "图像传输失败");
    // The count stays at 2 after the refused third upload, so a failure posts no changeUserPic and
    // only shows its message.
    EXPECT_EQ(pictures, 2);
}

TEST_F(PersonCentreTest, TheCameraPictureGoesToTheAlbumAndAShippedHeadNeedsNoNetwork) {
    // A head named default_head… is a picture shipped with the app, shown by name with no request.
    app.defaults().setString("headpic", "default_head_2");
    profile({{"nickname", "晓明"}});
    openCentre();
    auto head = cell(0, 0)->imageView()->image();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name, "default_head_2");

    platform::Camera::shared().setFrame(std::make_shared<platform::Bitmap>(640, 480));
    // With camera access not yet decided, the first tap on 拍照 brings up the alert pointing to the
    // settings, and the second opens the camera.
    platform::Camera::shared().authorizationStatus = platform::MediaAuthorization::NotDetermined;
    tapRow(0, 0);
    ASSERT_TRUE(tapText("拍照"));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(topAlert()) << "the camera was never allowed";
    EXPECT_EQ(topAlert()->message(), "设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮");
    ASSERT_TRUE(pressAlertButton("确定"));
    ASSERT_TRUE(tapText("拍照"));
    app.advance(ui::kTransitionDuration);
    // A camera picture is saved to the album once, unlike a picture chosen from the album.
    EXPECT_EQ(platform::PhotoLibrary::shared().savedImages().size(), 1u);
    ASSERT_TRUE(tapText("取消"));
    app.advance(ui::kTransitionDuration);
    EXPECT_FALSE(stack->presentedViewController());
    // Cancelling the camera sends no upload.
    EXPECT_TRUE(requestsTo(kHeadPath).empty());
}

}  // namespace
}  // namespace mulan::test
