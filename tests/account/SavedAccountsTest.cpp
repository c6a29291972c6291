/*
 * Tests the saved-account store and the login screen's account list built on it. AccountModel rows
 * live in the public SQLite database, with each password kept in the secret store under
 * secretName(phone), so saves, updates and deletes are checked on both sides. SavedAccountsTest
 * then opens the login screen through LoginFixture. It drives the arrow button, search by typing,
 * choosing a row and deleting, and reads the list's rows, frames and the two text fields.
 */
#include <string>
#include <vector>

#include "Services/Database/LocalDatabases.h"
#include "account/LoginFixture.h"
#include "account/PhoneNumCell.h"
#include "platform/secrets/SecretStore.h"

namespace mulan {
namespace {

// Projects accounts to their phones for comparison; a missing phone shows as "?" so it cannot
// equal a real number.
std::vector<std::string> phonesOf(const std::vector<AccountModel>& accounts) {
    std::vector<std::string> phones;
    for (const auto& account : accounts) phones.push_back(account.phone.value_or("?"));
    return phones;
}

class AccountModelTest : public ::testing::Test {
protected:
    void save(const std::string& phone, const std::string& password, const std::string& headPic = "") {
        test::saveAccountLater(app, phone, password, headPic);
    }
    test::AppHarness app;
};

TEST_F(AccountModelTest, RowsComeNewestFirstWithTheirPasswordsFromTheSecretStore) {
    EXPECT_TRUE(AccountModel::getAccount().empty());
    save("13800000001", "pw-one", "/upload/head/head-1.png");
    save("13800000002", "pw-two");
    auto rows = AccountModel::getAccount();
    // getAccount lists the later save first.
    ASSERT_EQ(phonesOf(rows), (std::vector<std::string>{"13800000002", "13800000001"}));
    EXPECT_EQ(rows[1].password, "pw-one");
    EXPECT_EQ(rows[1].headPic, "/upload/head/head-1.png");
    EXPECT_EQ(rows[1].nowTime, "1700000001000.000000");
    // The password is kept in the secret store under the name made from the phone.
    EXPECT_EQ(platform::SecretStore::standard().get(AccountModel::secretName("13800000002")), "pw-two");

    // Rewriting a row moves it to the top with the new password and picture.
    app.advance(1);
    AccountModel changed;
    changed.phone = "13800000001";
    changed.password = "pw-new";
    changed.headPic = "default_head_3";
    ASSERT_TRUE(AccountModel::updateAccount(changed, "13800000001"));
    rows = AccountModel::getAccount();
    ASSERT_EQ(phonesOf(rows), (std::vector<std::string>{"13800000001", "13800000002"}));
    EXPECT_EQ(rows[0].password, "pw-new");
    EXPECT_EQ(rows[0].headPic, "default_head_3");

    // Deleting takes the password with it.
    ASSERT_TRUE(AccountModel::deleteAccountWithPhone("13800000001"));
    EXPECT_EQ(phonesOf(AccountModel::getAccount()), std::vector<std::string>{"13800000002"});
    EXPECT_FALSE(platform::SecretStore::standard().contains(AccountModel::secretName("13800000001")));
    ASSERT_TRUE(AccountModel::deleteAll());
    EXPECT_TRUE(AccountModel::getAccount().empty());
    EXPECT_FALSE(platform::SecretStore::standard().contains(AccountModel::secretName("13800000002")));
}

TEST_F(AccountModelTest, SearchFindsPhonesContainingTheTextAnywhereAndTakesWildcardsAsText) {
    save("13812345678", "a");
    save("15900012300", "b");
    save("13600000000", "c");
    struct Case {
        std::string text;
        std::vector<std::string> found;
    };
    // Search is a plain substring match and returns rows in save order, oldest first, unlike
    // getAccount. "%", "_" and "1_8" are matched as literal text and find nothing, as do the
    // quoted OR and a lone backslash.
    const std::vector<Case> cases{
        {"123", {"13812345678", "15900012300"}},
        {"000", {"15900012300", "13600000000"}},
        {"1381", {"13812345678"}},
        {"", {"13812345678", "15900012300", "13600000000"}},
        {"%", {}},
        {"_", {}},
        {"1_8", {}},
        {"' OR '1'='1", {}},
        {"\\", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phonesOf(AccountModel::searchAccountWithPhone(c.text)), c.found) << c.text;
    }
}

TEST_F(AccountModelTest, WithoutADatabaseWritesFailAndReadsAreEmpty) {
    const auto file = platform::Services::current().home().documents() / LocalDatabases::kPublicDatabaseName;
    // Points the public database at a file in a directory that does not exist, so it cannot be
    // opened.
    LocalDatabases::shared().publicDB = std::make_shared<SqliteDatabase>(file.parent_path() / "missing" / "x.sqlite");
    AccountModel account;
    account.phone = "13800000001";
    account.password = "pw";
    EXPECT_FALSE(account.save());
    // A failed save leaves no password behind in the secret store.
    EXPECT_FALSE(platform::SecretStore::standard().contains(AccountModel::secretName("13800000001")));
    EXPECT_FALSE(AccountModel::updateAccount(account, "13800000001"));
    EXPECT_TRUE(AccountModel::getAccount().empty());
    EXPECT_TRUE(AccountModel::searchAccountWithPhone("138").empty());
}

class SavedAccountsTest : public test::LoginFixture {
protected:
    // Saved in this order, so the newest, 13900000004, fills the account field when the screen
    // opens.
    void saveFour() {
        saveAccount("13800000001", "secret-1", "default_head_2");
        saveAccount("13800000002", "secret-2", "/upload/head/head-2.png");
        saveAccount("15900000003", "secret-3");
        saveAccount("13900000004", "secret-4");
    }
    std::vector<std::string> listedPhones() const { return phonesOf(login->accountListArray); }
    std::shared_ptr<PhoneNumCell> row(long index) const {
        return std::dynamic_pointer_cast<PhoneNumCell>(login->accountListView->cellForRowAtIndexPath({0, index}));
    }
    bool listShown() const { return login->accountListView->isVisibleOnScreen(); }
};

TEST_F(SavedAccountsTest, TheArrowListsEveryAccountNewestFirst) {
    saveFour();
    open();
    EXPECT_EQ(login->accountTextField->text(), "13900000004");
    ASSERT_TRUE(test::tap(login->arrowButton));
    EXPECT_TRUE(login->arrowButton->isSelected());
    EXPECT_TRUE(listShown());
    EXPECT_EQ(listedPhones(), (std::vector<std::string>{"13900000004", "15900000003", "13800000002", "13800000001"}));
    // The list is inset 36 on each side (375 − 72 wide) at y 233 and capped at 120, which is three
    // rows of 40. The content still holds all four rows (160).
    EXPECT_EQ(login->accountListView->frame(), ui::Rect(36, 233, 375 - 72, 120));
    ui::Application::shared().layoutIfNeeded();
    EXPECT_EQ(login->accountListView->visibleCells().size(), 3u);  // the fourth scrolls into view
    EXPECT_EQ(login->accountListView->contentSize().height, 160);

    // The rows: the client's own picture for "default_head…", the web host's for a path, the placeholder else.
    login->accountListView->scrollToRowAtIndexPath({0, 3}, false);
    ui::Application::shared().layoutIfNeeded();
    ASSERT_TRUE(row(3));
    EXPECT_EQ(row(3)->phoneNum->text(), "13800000001");
    EXPECT_EQ(row(3)->headView->image()->name, "default_head_2");
    ASSERT_TRUE(row(2));
    // A path-style head is loaded from the web host, with the placeholder image shown meanwhile.
    EXPECT_EQ(row(2)->headView->imageURL(), "https://m.example/upload/head/head-2.png");
    EXPECT_EQ(row(2)->headView->image()->name, PhoneNumCell::kHeadPlaceholder);
    // The delete button is a 40 × 40 square at the right end of the 303-wide row.
    EXPECT_EQ(row(2)->deleteBtn->frame(), ui::Rect(375 - 72 - 40, 0, 40, 40));

    ASSERT_TRUE(test::tap(login->arrowButton));
    EXPECT_FALSE(login->arrowButton->isSelected());
    EXPECT_FALSE(listShown());
}

TEST_F(SavedAccountsTest, ListHeightsFollowTheRowCount) {
    open();
    ASSERT_TRUE(test::tap(login->arrowButton));  // no rows: the arrow and the empty list still toggle
    EXPECT_TRUE(login->arrowButton->isSelected());
    EXPECT_FALSE(login->accountListView->isHidden());
    // With no rows the list is unhidden but has zero height.
    EXPECT_EQ(login->accountListView->frame().height(), 0);
    EXPECT_EQ(login->accountTextField->text(), "");
    ASSERT_TRUE(test::tap(login->arrowButton));

    saveAccount("13800000001", "secret-1");
    ASSERT_TRUE(test::tap(login->arrowButton));
    // The list is 40 high per row: one row is 40 and two rows are 80.
    EXPECT_EQ(login->accountListView->frame().height(), 40);
    ASSERT_TRUE(test::tap(login->arrowButton));
    saveAccount("13800000002", "secret-2");
    ASSERT_TRUE(test::tap(login->arrowButton));
    EXPECT_EQ(login->accountListView->frame().height(), 80);
}

TEST_F(SavedAccountsTest, TypingNarrowsTheListToPhonesContainingTheDigits) {
    saveFour();
    open();
    ASSERT_TRUE(test::clearText(login->accountTextField));
    EXPECT_FALSE(listShown());
    // "0000" occurs in every saved phone, and this typed list comes in save order, oldest first.
    ASSERT_TRUE(test::typeText(login->accountTextField, "0000"));
    EXPECT_TRUE(listShown());
    EXPECT_TRUE(login->arrowButton->isSelected());
    EXPECT_EQ(listedPhones(), (std::vector<std::string>{"13800000001", "13800000002", "15900000003", "13900000004"}));
    // "00003" matches only 15900000003, one row of 40.
    ASSERT_TRUE(test::typeText(login->accountTextField, "3"));
    EXPECT_EQ(listedPhones(), std::vector<std::string>{"15900000003"});
    EXPECT_EQ(login->accountListView->frame().height(), 40);
    // "000039" matches nothing, so the list hides.
    ASSERT_TRUE(test::typeText(login->accountTextField, "9"));  // nothing matches
    EXPECT_FALSE(listShown());

    // A touch on the background closes the list.
    ASSERT_TRUE(test::clearText(login->accountTextField));
    ASSERT_TRUE(test::typeText(login->accountTextField, "159"));
    EXPECT_TRUE(listShown());
    ASSERT_TRUE(test::tapPoint({10, 440}));  // above the keyboard
    EXPECT_FALSE(listShown());
    EXPECT_FALSE(login->arrowButton->isSelected());
    EXPECT_FALSE(login->accountTextField->isFirstResponder());

    // Eleven digits close it too.
    ASSERT_TRUE(test::typeText(login->accountTextField, "00000003"));
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(login->passwordTextField->isFirstResponder());
}

TEST_F(SavedAccountsTest, ChoosingARowFillsBothFields) {
    saveFour();
    open();
    ASSERT_TRUE(test::tap(login->arrowButton));
    ASSERT_TRUE(test::tapText("15900000003"));
    EXPECT_EQ(login->accountTextField->text(), "15900000003");
    // The password is filled from the secret store for the chosen phone.
    EXPECT_EQ(login->passwordTextField->text(), "secret-3");
    EXPECT_TRUE(login->loginButton->isEnabled());
    EXPECT_FALSE(listShown());
    EXPECT_FALSE(login->arrowButton->isSelected());

    // The chosen account logs in with its password.
    ASSERT_TRUE(test::tap(login->loginButton));
    waitForHome();
    EXPECT_EQ(requestsTo(test::kLoginPath)[0].formValue("password"), "secret-3");
}

TEST_F(SavedAccountsTest, DeletingAsksFirstAndTheLastDeletionEmptiesTheForm) {
    saveAccount("13800000001", "secret-1");
    saveAccount("13800000002", "secret-2");
    open();
    ASSERT_TRUE(test::tap(login->arrowButton));
    ASSERT_TRUE(row(0));
    ASSERT_TRUE(test::tap(row(0)->deleteBtn));
    // The alert names the phone of row 0, the newest account.
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "确定删除此账号?");
    EXPECT_EQ(alert->message(), "13800000002");
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_EQ(AccountModel::getAccount().size(), 2u);
    EXPECT_EQ(listedPhones().size(), 2u);

    ASSERT_TRUE(test::tap(row(0)->deleteBtn));
    ASSERT_TRUE(test::pressAlertButton("删除"));
    EXPECT_EQ(listedPhones(), std::vector<std::string>{"13800000001"});
    EXPECT_EQ(phonesOf(AccountModel::getAccount()), std::vector<std::string>{"13800000001"});
    EXPECT_TRUE(listShown());
    EXPECT_EQ(login->accountTextField->text(), "13800000002");  // the fields keep the prefill while rows are left

    // Deleting the last row clears both fields and disables login.
    ASSERT_TRUE(test::tap(row(0)->deleteBtn));
    ASSERT_TRUE(test::pressAlertButton("删除"));
    EXPECT_TRUE(AccountModel::getAccount().empty());
    EXPECT_FALSE(listShown());
    EXPECT_FALSE(login->arrowButton->isSelected());
    EXPECT_EQ(login->accountTextField->text(), "");
    EXPECT_EQ(login->passwordTextField->text(), "");
    EXPECT_FALSE(login->loginButton->isEnabled());

    // A deleted account is not filled in again when the mode switches back.
    ASSERT_TRUE(test::tapText("无密码登录"));
    ASSERT_TRUE(test::tapText("密码登录"));
    EXPECT_EQ(login->accountTextField->text(), "");
    EXPECT_EQ(login->passwordTextField->text(), "");
}

}  // namespace
}  // namespace mulan
