#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Services/Database/SqliteDatabase.h"
#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Log.h"
#include "platform/crypto/Certificates.h"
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

// Damages the primary-key index of the documents as a flipped bit of the disk would, where SQLite's quick check does
// not look: in the entry of the first document (row 1) on a leaf page, the record type of its row number, 9 ("the
// number 1"), becomes 8 ("the number 0"), the page's structure left whole. The quick check still says ok; the entry
// points to no row, and the keyed reads and writes that meet it fail as malformed.
void flipAByteOfTheDocumentsIndex(const fs::path& file) {
    std::int64_t pageSize = 0;
    std::vector<std::int64_t> pages;
    std::string key;  // kind and id as the entry holds them, one after the other
    {
        SqliteDatabase database(file);
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(database.executeUpdate("PRAGMA wal_checkpoint(TRUNCATE)"));
        pageSize = database.intForQuery("PRAGMA page_size").value_or(0);
        const auto first = database.executeQuery("SELECT kind, id FROM documents WHERE rowid = 1");
        ASSERT_EQ(first.size(), 1u);
        key = first.front().text("kind").value_or("") + first.front().text("id").value_or("");
        // The leaf pages of the index, by dbstat where SQLite has it, else its root (a small index is one page).
        const char* index = "sqlite_autoindex_documents_1";
        for (const auto& row : database.executeQuery(
                 "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", {index})) {
            pages.push_back(std::stoll(row.text("pageno").value_or("0")));
        }
        if (pages.empty()) {
            pages.push_back(
                database.intForQuery("SELECT rootpage FROM sqlite_schema WHERE name = ?", {index}).value_or(0));
        }
    }
    ASSERT_GT(pageSize, 0);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t at = 0;
    for (const auto page : pages) {
        const auto from = static_cast<std::size_t>((page - 1) * pageSize), size = static_cast<std::size_t>(pageSize);
        ASSERT_LE(from + size, bytes.size());
        const auto found = std::string_view(bytes).substr(from, size).find(key);
        if (found != std::string_view::npos && found > 0) at = from + found - 1;
    }
    ASSERT_GT(at, 0u) << "no leaf page of the index holds " << key;
    ASSERT_EQ(bytes[at], 9) << "the row number 1 is written as the record type 9";
    bytes[at] = 8;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    SqliteDatabase database(file);
    ASSERT_TRUE(database.open());
    EXPECT_TRUE(database.isIntact()) << "the quick check misses it";
    EXPECT_FALSE(database.isIntact(true)) << "the full check finds it";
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
        {"a flipped byte in the index of the documents", flipAByteOfTheDocumentsIndex, "sandbox.sqlite.damaged",
         "integrity check"},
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

// A field of a kept document given a value of another type.
struct WrongField {
    std::string kind, id;
    std::string pointer;  // JSON pointer into the body; "" for the whole body
    json value;
};

// A value of another type than `value`'s.
json wrongTypeFor(const json& value) {
    if (value.is_string()) return 1;
    if (value.is_boolean()) return "no";
    if (value.is_number()) return "1";
    if (value.is_object()) return json::array({1});
    return {{"x", 1}};
}

// Every field of `value` (the keys of its objects, the first item of its lists) with its JSON pointer, outer first.
void eachField(const json& value, const std::string& pointer,
               const std::function<void(const std::string&, const json&)>& visit) {
    auto step = [&](const std::string& key, const json& item) {
        std::string escaped;
        for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        visit(pointer + "/" + escaped, item);
        eachField(item, pointer + "/" + escaped, visit);
    };
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) step(key, item);
    } else if (value.is_array() && !value.empty()) {
        step("0", value.front());
    }
}

// The field's place with the keys of a map (ids, phones: digits) as one: "/holds_/*/fen".
std::string fieldShape(const std::string& pointer) {
    std::string shape, segment;
    auto flush = [&] {
        const bool digits = !segment.empty() && segment.find_first_not_of("0123456789") == std::string::npos;
        shape += "/" + (digits && segment.size() > 1 ? std::string("*") : segment);
        segment.clear();
    };
    for (std::size_t i = 1; i < pointer.size(); ++i) {
        if (pointer[i] == '/') {
            flush();
        } else {
            segment += pointer[i];
        }
    }
    if (!pointer.empty()) flush();
    return shape;
}

// Writes the document kind/id of the database at `file` as `change` makes it (from {} when there is none).
void changeDocument(const fs::path& file, const std::string& kind, const std::string& id,
                    const std::function<void(json&)>& change) {
    SqliteDatabase database(file);
    ASSERT_TRUE(database.open());
    const auto rows = database.executeQuery("SELECT body FROM documents WHERE kind = ? AND id = ?", {kind, id});
    json body = rows.empty() ? json::object() : json::parse(rows.front().text("body").value_or("{}"));
    change(body);
    ASSERT_TRUE(database.executeUpdate("INSERT INTO documents (kind, id, body) VALUES (?, ?, ?) "
                                       "ON CONFLICT (kind, id) DO UPDATE SET body = excluded.body",
                                       {kind, id, body.dump()}));
}

// Every field that a store's reader knows, given a value of another type, is refused when the sandbox starts: the
// state is set aside whole with the one warning naming the document, never read as it stands (an owner's saved
// place reverting to the demo one, a password that never matches) and never ending the start. The fields are those
// of a state after use: the demo data's documents, with a sample of each kind and list item it holds none of.
TEST_F(SandboxStateTest, EveryFieldOfEveryKindGivenAnotherTypeIsRefusedAtStartWithOneWarning) {
    startOverFolder();
    const std::string renter = signIn("13800000001");
    ASSERT_EQ(book(renter).value("code", ""), "200");
    client.reset();
    server.reset();
    const json samples[] = {
        {"wallet", "10001", {{"spendable", 12850}, {"frozen", 0}}},
        {"notRentableDays", "20001", {{"days", json::array({20800, 20801})}}},
        {"savedCarFields", "20001",
         {{"latitude", "39.99"}, {"longitude", "116.48"}, {"address", "望京SOHO"}, {"isSetTakeCarPeriod", "1"},
          {"byCarPeriod", "08:00"}, {"backCarPeriod", "21:00"}}},
        {"redeemedCode", "ML2026", json::object()},
        {"store", "oneKeyRent",
         {{"batches", json::array({{{"batchId", "1"}, {"requestId", "2"}, {"renterId", "10001"}, {"start", 1.5e9},
                                    {"end", 1.6e9}, {"created", 1.5e9}, {"open", true}}})},
          {"transits", json::array({{{"id", "3"}, {"batchId", "1"}, {"carId", "20001"}, {"ownerId", "10002"},
                                     {"state", 1}, {"offered", 1.5e9}, {"answered", 0.0}, {"reported", false}}})}}},
        {"store", "payments",
         {{"holds_", {{"30110", {{"userId", "10001"}, {"fen", 12800}, {"returnAsked", false}}}}},
          {"attempts_", {{"30110", {{"orderId", "30110"}, {"userId", "10001"}, {"kind", 1}, {"dueFen", 12800},
                                    {"providerTradeNo", "4"}, {"noticed", false}, {"network", 0}}}}},
          {"paidBy_", {{"30110", "30110"}}}}},
        {"store", "paymentTrades",
         {{"trades_", {{"4", {{"network", 0}, {"tradeNo", "4"}, {"merchantTradeNo", "30110"},
                             {"noticePath", "provider/card/notify"}, {"fen", 12800}, {"expires", 1.6e9},
                             {"state", 0}}}}}}},
        {"store", "deposits", {{"trades_", {{"770001", {{"orderId", "30110"}, {"tradeNo", "770001"}}}}}}},
        {"store", "credit",
         {{"issued", 1}, {"ownerOfParams", {{"5", "10001"}}}, {"authorised", {{"10001", {{"zmScore", "712"}}}}}}},
        {"store", "carDetail",
         {{"likes_", json::array({json::array({"10001", "20001"})})},
          {"collected_", {{"20001", 1}}},
          {"liked_", {{"20001", 1}}},
          {"clicks_", {{"20001", 3}}}}},
        {"store", "passwordAttempts", {{"failures_", {{"13800000001", {{"count", 1}, {"last", 1.5e9}}}}}}},
        {"store", "devices", {{"trackAt_", {{"20001", 2}}}}},
        {"store", "needs",
         {{"recommendations", json::array({{{"id", "80001"}, {"planId", "50001"}, {"carId", "20002"},
                                            {"ownerId", "10002"}, {"isRed", true}}})}}},
    };
    for (const auto& sample : samples) {
        changeDocument(databaseFile(), sample[0], sample[1], [&](json& body) { body.merge_patch(sample[2]); });
    }
    const auto base = folder.path() / "base";
    fs::create_directories(base);
    fs::copy_file(databaseFile(), base / SandboxState::kFileName);
    const auto certificates = platform::crypto::LoopbackCertificates::create(folder.path() / "certificates");
    ASSERT_TRUE(certificates);

    // The cases: every field of every kind (one of each place, a map's keys as one), the whole body, and the
    // texts of a form the reader checks. The records served as they are (a user's, an owner's car's) are records of
    // texts but for a few fields: of their texts, the identities and one other stand for all.
    const std::map<std::string, std::set<std::string>> textRecords{{"user/user", {"id", "phone", "nickname"}},
                                                                    {"ownerCar/record", {"carId", "carName"}}};
    std::vector<WrongField> cases;
    std::set<std::string> seen;
    for (const auto& [document, body] : documentsOf(base / SandboxState::kFileName)) {
        const auto slash = document.find('/');
        const std::string kind = document.substr(0, slash), id = document.substr(slash + 1);
        const std::string family = kind == "store" ? document : kind;
        if (seen.insert(family).second) cases.push_back({kind, id, "", {{"x", 1}}});
        eachField(json::parse(body), "", [&](const std::string& pointer, const json& value) {
            const auto last = pointer.rfind('/');
            const auto record = textRecords.find(kind + pointer.substr(0, last));
            const bool standsForItsRecord = record == textRecords.end() || !value.is_string() ||
                                            record->second.contains(pointer.substr(last + 1));
            if (standsForItsRecord && seen.insert(family + fieldShape(pointer)).second) {
                cases.push_back({kind, id, pointer, wrongTypeFor(value)});
            }
        });
    }
    for (const auto& [pointer, value] : std::vector<std::pair<std::string, json>>{
             {"/password", "oops"}, {"/password/pbkdf2Sha256", "oops"}, {"/password/salt", "salt"},
             {"/password/iterations", 0}, {"/password/iterations", 1.5}}) {
        cases.push_back({"user", "10002", pointer, value});
    }
    cases.push_back({"savedCarFields", "20001", "/address", json::array({"望京"})});
    cases.push_back({"savedCarFields", "20001", "/latitude", {{"x", 1}}});
    ASSERT_GE(cases.size(), 93u);

    // Each case starts on a copy of the state, a few at once (the warnings name their folders).
    std::mutex mutex;
    std::vector<std::string> warnings;
    const auto previousLevel = platform::log::level();
    platform::log::setLevel(platform::log::Level::Warn);
    const auto previousSink = platform::log::setSink([&](platform::log::Level level, std::string_view message) {
        std::lock_guard lock(mutex);
        if (level >= platform::log::Level::Warn) warnings.emplace_back(message);
    });
    std::vector<std::string> failures(cases.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t at = next++; at < cases.size(); at = next++) {
            const WrongField& c = cases[at];
            const fs::path state = folder.path() / ("case-" + std::to_string(at));
            fs::create_directories(state);
            fs::copy_file(base / SandboxState::kFileName, state / SandboxState::kFileName);
            changeDocument(state / SandboxState::kFileName, c.kind, c.id, [&](json& body) {
                (c.pointer.empty() ? body : body[json::json_pointer(c.pointer)]) = c.value;
            });
            sandbox::SandboxServer::Options options;
            options.stateDir = state;
            options.dataDir = mulan::test::sourceTree() / "sandbox";
            options.config = config();
            options.now = [] { return kStart; };
            options.certFile = certificates->serverCertificateFile;
            options.keyFile = certificates->serverKeyFile;
            sandbox::SandboxServer server(std::move(options));
            if (!server.start()) failures[at] = "did not start";
            server.stop();
            if (!fs::exists(state / "sandbox.sqlite.damaged")) failures[at] += " nothing set aside";
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back(work);
    for (auto& worker : workers) worker.join();
    platform::log::setSink(previousSink);
    platform::log::setLevel(previousLevel);

    for (std::size_t at = 0; at < cases.size(); ++at) {
        const WrongField& c = cases[at];
        const std::string folderName = (folder.path() / ("case-" + std::to_string(at))).string() + "/";
        std::vector<std::string> mine;
        for (const auto& line : warnings) {
            if (line.find(folderName) != std::string::npos) mine.push_back(line);
        }
        const std::string named = "\"" + c.kind + "/" + c.id + "\"";
        EXPECT_TRUE(failures[at].empty() && mine.size() == 1 && mine.front().find(named) != std::string::npos)
            << c.kind << "/" << c.id << c.pointer << " as " << c.value.dump() << ":" << failures[at] << " "
            << testing::PrintToString(mine);
    }
    std::size_t named = 0;
    for (const auto& line : warnings) named += line.find(folder.path().string()) != std::string::npos;
    EXPECT_EQ(named, warnings.size()) << "no other warning: " << testing::PrintToString(warnings);
}

// A car's pick-up and return hours are one "HH:mm" each, as the demo data gives them and as a state an older
// sandbox kept holds them: the span "08:00-21:00" in both reads as 08:00 and 21:00. The owner's screen sends them
// back when it is left, with the limit on or off, and both are taken.
TEST_F(SandboxStateTest, HandOverHoursKeptAsASpanReadAsTheEarliestAndTheLatestTime) {
    startOverFolder();
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept as a span" : "from the demo data");
        if (kept) {
            client.reset();
            server.reset();
            changeDocument(databaseFile(), "ownerCar", "20001", [](json& body) {
                body["record"]["byCarPeriod"] = "08:00-21:00";
                body["record"]["backCarPeriod"] = "08:00-21:00";
            });
            {
                SqliteDatabase database(databaseFile());  // what the owner saved above would hide the record's
                ASSERT_TRUE(database.open());
                ASSERT_TRUE(database.executeUpdate("DELETE FROM documents WHERE kind = 'savedCarFields'"));
            }
            startOverFolder();
        }
        const std::string owner = signIn("13800000002");
        const json managed = call("jxapi/carapi/carManageDetail.do", owner, {{"carId", "20001"}})["data"];
        const json list = call("jxapi/carapi/listUserCar.do", owner, {{"page", "1"}, {"pageSize", "10"}});
        json row;
        for (const auto& car : list["data"]["listcar"]) {
            if (car.value("carId", "") == "20001") row = car;
        }
        const json detail = envelope({"POST", "jxapi/carapi/carDetail.do",
                                      {{"carId", "20001"}, {"isLongRent", "0"}}})["data"]["car"];
        for (const json* answer : std::vector<const json*>{&managed, &managed["car"], &row, &detail}) {
            EXPECT_EQ(answer->value("byCarPeriod", ""), "08:00") << answer->dump().substr(0, 200);
            EXPECT_EQ(answer->value("backCarPeriod", ""), "21:00") << answer->dump().substr(0, 200);
        }
        EXPECT_EQ(row.value("isSetTakeCarPeriod", ""), "1");
        for (const char* flag : {"1", "0"}) {
            EXPECT_EQ(call("jxapi/carapi/saveTakeCarPeriod.do", owner,
                           {{"id", "20001"}, {"isSetTakeCarPeriod", flag}, {"byCarPeriod", "08:00"},
                            {"backCarPeriod", "21:00"}})
                          .value("code", ""),
                      "200")
                << flag;
        }
        const json off = call("jxapi/carapi/carManageDetail.do", owner, {{"carId", "20001"}})["data"]["car"];
        EXPECT_EQ(off.value("isSetTakeCarPeriod", ""), "0");
        EXPECT_EQ(off.value("backCarPeriod", ""), "21:00");
        ASSERT_EQ(call("jxapi/carapi/saveTakeCarPeriod.do", owner,
                       {{"id", "20001"}, {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "08:00"},
                        {"backCarPeriod", "21:00"}})
                      .value("code", ""),
                  "200");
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
