#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Services/Database/SqliteDatabase.h"
#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Log.h"
#include "platform/image/ImageCodec.h"
#include "sandbox/SandboxFixture.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sandbox::SandboxState;

// Collects the warnings and errors logged while it lives.
class LoggedProblems {
public:
    LoggedProblems() : level_(platform::log::level()) {
        platform::log::setLevel(platform::log::Level::Warn);
        previous_ = platform::log::setSink([this](platform::log::Level level, std::string_view message) {
            if (level >= platform::log::Level::Warn) lines.emplace_back(message);
        });
    }
    ~LoggedProblems() {
        platform::log::setSink(previous_);
        platform::log::setLevel(level_);
    }
    std::string all() const {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        return text;
    }
    std::vector<std::string> lines;

private:
    platform::log::Level level_;
    platform::log::Sink previous_;
};

// A small tmpfs of the test's own, unmounted when it goes; `error` tells why it could not be mounted (mounting needs
// root, or a container that allows it).
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const char* size) : path_(at) {
        fs::create_directories(at);
        if (::geteuid() != 0) {
            error = "mounting a tmpfs needs root";
        } else if (::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
            error = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool makeReadOnly() {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "") == 0;
    }
    // Writes a file until the disk is full.
    void fill() {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    void free() { fs::remove(path_ / "filler"); }

    std::string error;

private:
    fs::path path_;
    bool mounted_ = false;
};

// A sandbox whose state lives in a folder of the test, started again over the same folder as a new server would.
// The clock starts at 2025-12-06 13:46 Beijing time: 30110 is 13800000001's renewal of 128.00, due by 14:30, and he
// has 128.50 to spend.
class SandboxStateTest : public SandboxTest {
protected:
    void startOverFolder() {
        sandbox::SandboxServer::Options options;
        options.stateDir = stateDir.empty() ? folder.path() : stateDir;
        startSandbox(std::move(options));
    }
    // Whether another server over the state folder starts.
    bool secondServerStarts() {
        sandbox::SandboxServer::Options options;
        options.stateDir = stateDir.empty() ? folder.path() : stateDir;
        options.dataDir = mulan::test::sourceTree() / "sandbox";
        options.config = config();
        sandbox::SandboxServer second(std::move(options));
        return second.start().has_value();
    }
    void restart() {
        client.reset();
        server.reset();  // stops it
        startOverFolder();
    }

    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json book(const std::string& token) {
        return call("jxapi/orderapi/addOrder.do", token,
                    {{"carId", "20001"}, {"cityId", "110100"}, {"byCarTime", "2025-12-09 10:00"},
                     {"backCarTime", "2025-12-10 10:00"}, {"leaveMessage", ""}, {"latitude", "39.9"},
                     {"longitude", "116.4"}, {"isCarDoor", "0"}, {"carDoorAddress", ""},
                     {"carDoorLatitude", ""}, {"carDoorLongitude", ""}});
    }
    std::string orderState(const std::string& token, const std::string& id) {
        return call("jxapi/orderapi/orderDetailApp.do", token, {{"orderId", id}})["data"].value("orderState", "");
    }
    json wallet(const std::string& token) {
        return call("jxapi/userapi/getUserMoney.do", token)["data"]["userBalance"];
    }
    fs::path databaseFile() const { return (stateDir.empty() ? folder.path() : stateDir) / SandboxState::kFileName; }

    TempDir folder;
    fs::path stateDir;  // when not the folder itself
};

TEST_F(SandboxStateTest, ARestartOverTheSameFolderKeepsTheSessionTheOrdersAndTheWallet) {
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_FALSE(renter.empty());
    const json booked = book(renter);
    ASSERT_EQ(booked.value("code", ""), "200") << booked.dump();
    const std::string orderId = booked["data"].value("orderId", "");
    ASSERT_EQ(call("jxapi/orderapi/balancePay.do", renter, {{"orderId", "30110"}, {"type", "2"}}).value("msg", ""),
              "支付成功");
    const SignedCall codeSignIn{"POST", "jxapi/userapi/loginOrRegister.do",
                                {{"phone", "13912345678"}, {"authCode", server->demoCode()}}};
    const std::string newcomer = envelope(codeSignIn)["data"]["user"].value("id", "");
    ASSERT_FALSE(newcomer.empty());
    // Smaller stores: a favourite with the car's count, and a credit authorisation.
    ASSERT_EQ(envelope({"GET", "jxapi/carapi/collectCar.do",
                        {{"token", renter}, {"userId", "10001"}, {"carId", "20003"}, {"type", "0"}}})
                  .value("code", ""),
              "200");
    const std::string params =
        call("jxapi/zmxyapi/getZmxyParamsAndSign.do", renter)["data"].value("params", "");
    ASSERT_EQ(call("jxapi/zmxyapi/parseParams.do", renter, {{"params", params}})["data"].value("isAuthorized", ""),
              "1");
    // An uploaded picture.
    SignedCall upload{"POST", "jxapi/userapi/uploadUserImg.do", {{"token", renter}}};
    upload.multipart = true;
    upload.file = platform::encodePng(platform::Bitmap(4, 3)).value_or("");
    const std::string picture = envelope(upload)["data"].value("headpic", "");
    ASSERT_FALSE(picture.empty());

    restart();

    EXPECT_EQ(wallet(renter).value("availableMoney", ""), "0.50") << "the token is still accepted";
    EXPECT_EQ(orderState(renter, orderId), "0");
    EXPECT_EQ(orderState(renter, "30110"), "4");
    EXPECT_EQ(book(renter).value("code", ""), "1003") << "the car is still taken on those days";
    EXPECT_EQ(envelope(codeSignIn)["data"]["user"].value("id", ""), newcomer)
        << "the user registered before is the same user";
    const json car = envelope({"POST", "jxapi/carapi/carDetail.do",
                               {{"carId", "20003"}, {"isLongRent", "0"}, {"token", renter}}})["data"]["car"];
    EXPECT_EQ(car.value("isCollect", ""), "1");
    EXPECT_EQ(car.value("collectTimes", ""), "20");
    EXPECT_EQ(call("jxapi/userapi/getUserDetail.do", renter)["data"]["zhimaInfo"].value("zmScore", ""), "712");
    const auto served = client->Get(picture);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, upload.file);

    // Tokens still expire by their own rule, and a state of its own knows none of them.
    now = kStart + 8 * 24 * 3600.0;
    EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("msg", ""), "登录已过期，请重新登录");
    now = kStart;
    client.reset();
    server.reset();
    startSandbox();
    EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("code", ""), "401");
}

TEST_F(SandboxStateTest, ResetStartsAgainFromTheDemoData) {
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_EQ(book(renter).value("code", ""), "200");
    client.reset();
    server.reset();
    sandbox::SandboxServer::Options options;
    options.stateDir = folder.path();
    options.resetState = true;
    startSandbox(std::move(options));
    EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("code", ""), "401");
    EXPECT_EQ(book(signIn("13800000001")).value("code", ""), "200") << "the order booked before is gone";
}

TEST_F(SandboxStateTest, FiftyParallelBookingsOfOneCarAndSpanMakeOneOrder) {
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_FALSE(renter.empty());
    const auto before = call("jxapi/orderapi/listOrder.do", renter,
                             {{"orderState", "0"}, {"loginType", "0"}, {"page", "1"}, {"pageSize", "50"}})["data"]
                            ["listOrder"]
                                .size();

    constexpr int kBookings = 50;
    std::vector<std::string> codes(kBookings);
    std::vector<std::thread> threads;
    const std::string timestamp = currentTimestamp(), sign = signFor(timestamp);
    for (int i = 0; i < kBookings; ++i) {
        threads.emplace_back([&, i] {
            httplib::SSLClient own("127.0.0.1", server->port());
            own.set_ca_cert_path(server->caFile().string());
            own.enable_server_certificate_verification(true);
            own.set_read_timeout(20, 0);
            auto result = own.Post("/jxapi/orderapi/addOrder.do", {{"timestamp", timestamp}, {"sign", sign}},
                                   httplib::Params{{"token", renter}, {"carId", "20001"}, {"cityId", "110100"},
                                                   {"byCarTime", "2025-12-09 10:00"},
                                                   {"backCarTime", "2025-12-10 10:00"}, {"isCarDoor", "0"}});
            if (result && result->status == 200) {
                codes[i] = json::parse(result->body, nullptr, false).value("code", "no answer");
            } else {
                codes[i] = "no answer";
            }
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(std::count(codes.begin(), codes.end(), "200"), 1);
    // Every other one is refused: by the overlap check, or at the door when more connections come at once than the
    // server takes (a slow build, such as the sanitizers', lets more of them overlap).
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "1003") + std::count(codes.begin(), codes.end(), "no answer"),
              kBookings - 1);
    const auto after = call("jxapi/orderapi/listOrder.do", renter,
                            {{"orderState", "0"}, {"loginType", "0"}, {"page", "1"}, {"pageSize", "50"}})["data"]
                           ["listOrder"]
                               .size();
    EXPECT_EQ(after, before + 1);

    client.reset();
    server.reset();
    SqliteDatabase database(databaseFile());
    ASSERT_TRUE(database.open());
    const auto check = database.executeQuery("PRAGMA integrity_check");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check.front().text("integrity_check"), "ok");
}

TEST_F(SandboxStateTest, ADamagedOrNewerDatabaseIsKeptAsideAndTheDemoDataComesBack) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* keptAs;
        const char* says;
    } cases[] = {
        {"truncated",
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
         "sandbox.sqlite.damaged", "damaged"},
        {"not a database",
         [](const fs::path& file) { fs::resize_file(file, 100); },
         "sandbox.sqlite.damaged", "damaged"},
        {"a document that is not JSON",
         [](const fs::path& file) {
             SqliteDatabase database(file);
             ASSERT_TRUE(database.open());
             ASSERT_TRUE(database.executeUpdate(
                 "UPDATE documents SET body = '{\"user\": {\"id\": \"10001\"' WHERE kind = 'user' AND id = '10001'"));
         },
         "sandbox.sqlite.damaged", "damaged"},
        {"newer",
         [](const fs::path& file) {
             SqliteDatabase database(file);
             ASSERT_TRUE(database.open());
             ASSERT_TRUE(database.executeUpdate("PRAGMA user_version=" +
                                                std::to_string(SandboxState::kSchemaVersion + 1)));
         },
         "sandbox.sqlite.newer", "newer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        startOverFolder();
        const std::string renter = signIn("13800000001");
        ASSERT_EQ(book(renter).value("code", ""), "200");
        client.reset();
        server.reset();
        c.spoil(databaseFile());
        const auto spoiltSize = fs::file_size(databaseFile());

        std::vector<std::string> warnings;
        {
            LoggedProblems problems;
            startOverFolder();
            warnings = problems.lines;
        }

        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find(c.says), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find(c.keptAs), std::string::npos) << warnings.front();
        ASSERT_TRUE(fs::exists(folder.path() / c.keptAs));
        EXPECT_EQ(fs::file_size(folder.path() / c.keptAs), spoiltSize) << "kept as it was";
        EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("code", ""), "401");
        EXPECT_EQ(book(signIn("13800000001")).value("code", ""), "200") << "a fresh state from the demo data";
        client.reset();
        server.reset();
    }
}

// Every document of the state, "kind/id" to body.
std::map<std::string, std::string> documentsOf(const fs::path& file) {
    SqliteDatabase database(file);
    std::map<std::string, std::string> found;
    if (!database.open()) return found;
    for (const auto& row : database.executeQuery("SELECT kind, id, body FROM documents")) {
        found[row.text("kind").value_or("") + "/" + row.text("id").value_or("")] = row.text("body").value_or("");
    }
    return found;
}

// A document that is JSON but not the record of its kind is damage as well: the store would take it for missing
// (the order unknown, the user unable to sign in) or put its demo data in its place (a withdrawal application gone
// after its money left the wallet). The state is set aside whole, as it was, and the warning names the document.
TEST_F(SandboxStateTest, ADocumentThatIsNotItsRecordIsDamageAndNothingIsWrittenOverIt) {
    const struct {
        const char* document;
        const char* body;  // SQL giving the new body from the old one ("body")
    } cases[] = {
        {"order/30101", "'{\"x\":1}'"},
        {"order/30110", "json_set(body, '$.state', 'in use')"},
        {"user/10001", "'{\"x\":1}'"},
        {"user/10002", "json_set(body, '$.user', json('[1]'))"},
        {"store/withdrawals", "'{\"x\":1}'"},
        {"store/withdrawals", "json_set(body, '$.applications_', 'none')"},
        {"store/payments", "json_set(body, '$.holds_', json('[{\"userId\": 1}]'))"},
        {"store/rentPlans", "'{\"x\":1}'"},  // a store whose reader fills in missing keys
        {"bill/1", "json_set(body, '$.fen', '128.50')"},
        {"coupon/60001", "json_set(body, '$.moneyFen', '20')"},
        {"ownerCar/20001", "json_set(body, '$.record', 'car')"},
        {"favourites/10001", "'{\"cars\": 20001}'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " made " + c.body);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        startOverFolder();
        const std::string renter = signIn("13800000001");
        ASSERT_EQ(book(renter).value("code", ""), "200");
        EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("code", ""), "200");  // the wallet is kept
        client.reset();
        server.reset();
        {
            const std::string document = c.document;
            const auto slash = document.find('/');
            SqliteDatabase database(databaseFile());
            ASSERT_TRUE(database.open());
            ASSERT_TRUE(database.executeUpdate(std::string("UPDATE documents SET body = ") + c.body +
                                                   " WHERE kind = ? AND id = ?",
                                               {document.substr(0, slash), document.substr(slash + 1)}));
            ASSERT_EQ(database.intForQuery("SELECT changes()").value_or(0), 1) << "no such document";
        }
        const auto spoilt = documentsOf(databaseFile());

        std::vector<std::string> warnings;
        {
            LoggedProblems problems;
            startOverFolder();
            warnings = problems.lines;
        }

        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        EXPECT_NE(warnings.front().find(std::string("\"") + c.document + "\""), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find("sandbox.sqlite.damaged"), std::string::npos) << warnings.front();
        EXPECT_EQ(documentsOf(folder.path() / "sandbox.sqlite.damaged"), spoilt) << "kept as it was";
        EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", renter).value("code", ""), "401");
        EXPECT_EQ(book(signIn("13800000001")).value("code", ""), "200") << "a fresh state from the demo data";
        client.reset();
        server.reset();
        EXPECT_FALSE(fs::exists(folder.path() / "sandbox.sqlite.damaged.2")) << "the fresh state reads";
    }
}

TEST_F(SandboxStateTest, TheStateFolderServesOneSandboxAndARequestThatCannotBeginFails) {
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_FALSE(renter.empty());
    {
        LoggedProblems problems;
        EXPECT_FALSE(secondServerStarts());
        EXPECT_NE(problems.all().find("in use by another sandbox"), std::string::npos) << problems.all();
    }

    // Someone else holds the database's write lock: nothing can begin, and nothing is answered as done.
    SqliteDatabase other(databaseFile());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.executeUpdate("BEGIN IMMEDIATE"));
    const SignedCall codeSignIn{"POST", "jxapi/userapi/loginOrRegister.do",
                                {{"phone", "13912345670"}, {"authCode", server->demoCode()}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book(renter).value("code", ""), "500");
        EXPECT_EQ(envelope(codeSignIn).value("code", ""), "500");
    }
    ASSERT_TRUE(other.executeUpdate("ROLLBACK"));

    const json booked = book(renter);
    ASSERT_EQ(booked.value("code", ""), "200");
    EXPECT_EQ(orderState(renter, booked["data"].value("orderId", "")), "0");
    const std::string token = envelope(codeSignIn)["data"]["user"].value("token", "");
    EXPECT_EQ(call("jxapi/userapi/getUserMoney.do", token).value("code", ""), "200");

    // Once the first one has stopped, the folder is free.
    client.reset();
    server.reset();
    EXPECT_TRUE(secondServerStarts());
}

TEST_F(SandboxStateTest, OnAFullDiskNothingIsAcknowledgedAndMemoryHoldsWhatTheDatabaseHolds) {
    SmallDisk disk(folder.path() / "disk", "16m");
    if (!disk.error.empty()) GTEST_SKIP() << disk.error;
    stateDir = folder.path() / "disk" / "state";
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_FALSE(renter.empty());

    const std::string owner = signIn("13800000002");
    ASSERT_FALSE(owner.empty());
    const auto address = [&] {
        return call("jxapi/carapi/carManageDetail.do", owner, {{"carId", "20002"}})["data"].value("address", "");
    };
    const std::string kept = address();

    disk.fill();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(book(renter).value("code", ""), "500");
    // A car's place saved in memory but never kept would show in every later answer.
    EXPECT_EQ(call("jxapi/carapi/saveCarAddress.do", owner,
                   {{"id", "20002"}, {"latitude", "39.996794"}, {"longitude", "116.481710"}, {"address", "望京SOHO"},
                    {"city", "北京"}})
                  .value("code", ""),
              "500");
    // Wrong passwords counted in memory but never kept would lock the phone.
    for (int i = 0; i < sandbox::PasswordAttempts::kAllowedFailures; ++i) {
        EXPECT_EQ(envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000002"}, {"password", "wrong"}}})
                      .value("code", ""),
                  "500");
    }
    disk.free();

    EXPECT_FALSE(signIn("13800000002").empty()) << "no wrong password was kept";
    EXPECT_EQ(address(), kept);
    const json booked = book(renter);
    ASSERT_EQ(booked.value("code", ""), "200") << booked.dump();
    const std::string orderId = booked["data"].value("orderId", "");
    restart();
    EXPECT_EQ(orderState(renter, orderId), "0");
    EXPECT_EQ(book(renter).value("code", ""), "1003") << "the one order acknowledged holds the car";
}

TEST_F(SandboxStateTest, AStateItMayNotWriteIsRefusedAndLeftAsItIs) {
    SmallDisk disk(folder.path() / "disk", "16m");
    if (!disk.error.empty()) GTEST_SKIP() << disk.error;
    stateDir = folder.path() / "disk" / "state";
    startOverFolder();
    ASSERT_FALSE(signIn("13800000001").empty());
    client.reset();
    server.reset();
    const std::string before = platform::files::read(databaseFile()).value_or("");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);

    LoggedProblems problems;
    EXPECT_FALSE(secondServerStarts());
    EXPECT_NE(problems.all().find("cannot write the state folder " + stateDir.string()), std::string::npos)
        << problems.all();
    EXPECT_EQ(problems.all().find("damaged"), std::string::npos) << "a permission problem is no damage";
    EXPECT_EQ(platform::files::read(databaseFile()).value_or(""), before) << "left where it was, as it was";
}

}  // namespace
}  // namespace mulan::test
