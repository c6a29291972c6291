/*
 * Runs requests end to end against a loopback test server. The tests cover how parameters, the
 * session token, signed headers and upload files reach the server, and how the answer envelope and
 * transport failures become an ApiAnswer, alerts and tips. They also show how the loading overlay
 * and activity counters follow requests in flight. The fixture ties an app harness to the server
 * with a fixed version and signing constant, and hooks record alerts, tips and switches to the
 * login screen. start installs a counting completion and fires the request. run also waits for
 * that completion and then drains the run loop. Session state lives in the JXSingleton user model
 * and in the defaults cache, so cases set it through logIn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/SearchModels.h"
#include "Services/Network/BaseNetwork.h"
#include "Services/Network/OperationNetworkService.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/Application.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/RecordingHooks.h"
#include "support/TestServer.h"

namespace mulan {
namespace {

using nlohmann::json;

// The success envelope that most routes answer with.
const json kOk = test::okAnswer({{"x", 1}});

// One request's outcome as its completion saw it.
struct Outcome {
    // Counts completions, so tests can check that a request is answered exactly once.
    int calls = 0;
    // Set only when the answer carried a parsed dictionary, so its absence marks a body that was
    // not JSON or a transport failure.
    std::optional<json> answer;
    bool success = false;
    ApiAnswer result;
};

class RequestTest : public ::testing::Test {
protected:
    // The version becomes the version header. The signing constant is the prefix of the text whose
    // MD5 is sent as the sign header.
    RequestTest() : app(test::AppHarness::against(server, {{"version", "3.3.0"}, {"signingConstant", "TestSign1234"}})) {}

    // Sets the token both in memory and in the defaults cache, because the expiry tests check that
    // both places get cleared.
    void logIn(const std::string& token) {
        JXSingleton::shareInstance().global.userModel.token = token;
        PUserDefaultsCache::getUserDefaultsCacheInstance().saveUserInfo(JXSingleton::shareInstance().global.userModel);
    }

    // A params of nullopt means the request has no parameters at all. This differs from an empty
    // RequestParams.
    std::shared_ptr<BaseNetwork> request(std::string path, std::optional<RequestParams> params = std::nullopt) {
        auto req = std::make_shared<BaseNetwork>();
        req->path = std::move(path);
        req->params = std::move(params);
        return req;
    }

    // Starts the request with a recording completion and waits for it.
    std::shared_ptr<Outcome> run(const std::shared_ptr<BaseNetwork>& req, int method = BaseNetwork::kMethodPost) {
        // After the completion has run, the run loop is drained so that work posted after it, such
        // as alerts, tips and counter changes, is done before the test asserts.
        auto outcome = start(req, method);
        EXPECT_TRUE(app.waitFor([&] { return outcome->calls > 0; }));
        app.runLoop().runUntilIdle();
        return outcome;
    }
    std::shared_ptr<Outcome> start(const std::shared_ptr<BaseNetwork>& req, int method = BaseNetwork::kMethodPost) {
        auto outcome = std::make_shared<Outcome>();
        // Replaces any completion the request had, so the Outcome sees every call.
        req->completion = [outcome](const ApiAnswer& answer) {
            ++outcome->calls;
            if (answer.dictionary()) outcome->answer = *answer.dictionary();
            outcome->success = answer.ok();
            outcome->result = answer;
        };
        // Any method other than kMethodGet is started as a POST.
        if (method == BaseNetwork::kMethodGet) {
            req->startGet();
        } else {
            req->startPost();
        }
        return outcome;
    }

    test::TestServer server;
    test::AppHarness app;
    test::RecordingHooks hooks;
};

// Where the session token goes, for every shape of request.
TEST_F(RequestTest, TokenPlacement) {
    struct Case {
        const char* name;
        // 1 stands for POST and 2 for GET, as the comparisons in the loop read it.
        int method;
        std::string path;
        std::optional<RequestParams> params;
        // Flag 101 keeps the token out of the request, whatever the session holds.
        std::int32_t flag;
        std::optional<std::string> session;
        std::string serverPath;
        test::Pairs expectedQuery;
        test::Pairs expectedForm;
    };
    // A POST puts the token in the form and overwrites a token the operation gave itself. A GET
    // puts it in the query next to parameters taken from the path. With no session there is no
    // token.
    const Case cases[] = {
        {"post adds token", 1, "jxapi/a/b.do", RequestParams{{"page", "1"}}, 0, "T1", "/jxapi/a/b.do", {},
         {{"page", "1"}, {"token", "T1"}}},
        {"post replaces own token", 1, "jxapi/a/b.do", RequestParams{{"token", "own"}}, 0, "T1", "/jxapi/a/b.do", {},
         {{"token", "T1"}}},
        {"post without params", 1, "jxapi/a/b.do", std::nullopt, 0, "T1", "/jxapi/a/b.do", {}, {{"token", "T1"}}},
        {"post logged out", 1, "jxapi/a/b.do", RequestParams{{"page", "1"}}, 0, std::nullopt, "/jxapi/a/b.do", {},
         {{"page", "1"}}},
        {"post flag 101", 1, "jxapi/a/b.do", RequestParams{{"page", "1"}}, 101, "T1", "/jxapi/a/b.do", {},
         {{"page", "1"}}},
        {"get with params", 2, "jxapi/a/b.do", RequestParams{{"id", "7"}}, 0, "T1", "/jxapi/a/b.do",
         {{"id", "7"}, {"token", "T1"}}, {}},
        {"get without params", 2, "jxapi/a/b.do", std::nullopt, 0, "T1", "/jxapi/a/b.do", {{"token", "T1"}}, {}},
        {"get with query in path", 2, "jxapi/a/b.do?id=7", std::nullopt, 0, "T1", "/jxapi/a/b.do",
         {{"id", "7"}, {"token", "T1"}}, {}},
        {"get token with query characters", 2, "jxapi/a/b.do?id=7", std::nullopt, 0, "T+1/2=&x%41", "/jxapi/a/b.do",
         {{"id", "7"}, {"token", "T+1/2=&x%41"}}, {}},
        {"get flag 101", 2, "jxapi/a/b.do?id=7", std::nullopt, 101, "T1", "/jxapi/a/b.do", {{"id", "7"}}, {}},
        {"get logged out", 2, "jxapi/a/b.do", std::nullopt, 0, std::nullopt, "/jxapi/a/b.do", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that lastRequest belongs to the request just run.
        server.clearRequests();
        server.route(c.method == 1 ? "POST" : "GET", "/jxapi/a/b.do", kOk);
        JXSingleton::shareInstance().global.userModel.token = c.session;
        auto req = request(c.path, c.params);
        req->flag = c.flag;
        auto outcome = run(req, c.method);
        EXPECT_TRUE(outcome->success);
        auto received = server.lastRequest();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->method, c.method == 1 ? "POST" : "GET");
        EXPECT_EQ(received->path, c.serverPath);
        // The order of pairs is not fixed, so both sides are sorted before they are compared.
        auto query = received->query;
        auto form = received->form;
        std::sort(query.begin(), query.end());
        std::sort(form.begin(), form.end());
        EXPECT_EQ(query, c.expectedQuery);
        EXPECT_EQ(form, c.expectedForm);
        // One run makes one send attempt.
        EXPECT_EQ(req->retryCount, 1u);
        EXPECT_EQ(req->methodType, c.method);
    }
}

// One path starts with a slash and one does not. Both must join the host with a single slash.
TEST_F(RequestTest, SignedHeadersAndHostJoin) {
    server.route("POST", "/jxapi/userapi/getUserInviteCode.do", kOk);
    server.route("POST", "/jxapi/carapi/listUserCar.do", kOk);
    std::vector<double> sentAt;
    for (const char* path : {"/jxapi/userapi/getUserInviteCode.do", "jxapi/carapi/listUserCar.do"}) {
        sentAt.push_back(app.now());
        run(request(path));
        // The 37.5 ms step makes the two millisecond stamps differ, which the set size at the end
        // checks.
        app.advance(0.0375);  // the next request starts some milliseconds later
    }
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 2u);
    std::set<std::string> stamps;
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto& r = received[i];
        EXPECT_FALSE(r.target.starts_with("//")) << r.target;
        const auto stamp = r.header("timestamp").value_or("");
        // Thirteen digits means the stamp is in milliseconds.
        ASSERT_EQ(stamp.size(), 13u) << stamp;
        // 1,970 s ahead of the clock, in whole milliseconds.
        EXPECT_NEAR(std::stod(stamp), (sentAt[i] + 1970.0) * 1000.0, 1.0);
        // The sign is the MD5 hex of the signing constant followed by the stamp, for example
        // "TestSign1234" followed by the 13 digits.
        EXPECT_EQ(r.header("sign"), platform::crypto::md5Hex("TestSign1234" + stamp));
        EXPECT_EQ(r.header("appType"), "iOS");
        EXPECT_EQ(r.header("version"), "3.3.0");
        stamps.insert(stamp);
    }
    EXPECT_EQ(received[0].path, "/jxapi/userapi/getUserInviteCode.do");
    EXPECT_EQ(received[1].path, "/jxapi/carapi/listUserCar.do");
    EXPECT_EQ(stamps.size(), 2u);
}

// The input stops at its first zero byte, so "abc\0def" gives the same digest as "abc". Empty text
// gives the digest of empty input.
TEST_F(RequestTest, Md5OfTheTextUpToItsFirstZeroByte) {
    EXPECT_EQ(RequestHeaderEncrypt::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(RequestHeaderEncrypt::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(RequestHeaderEncrypt::md5(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
}

// Values reach the server exactly as the operation gave them: encoded once, in the body or the query.
TEST_F(RequestTest, FormBodyAndEscapedPath) {
    server.route("POST", "/jxapi/a/form.do", kOk);
    server.route("GET", "/jxapi/a/query.do", kOk);
    // Spaces, non-ASCII text, '+', '=', '&', '%' and an empty value: encoding these twice or not
    // at all would change what the server decodes.
    const RequestParams tricky{{"name", "沐岚 租车"}, {"expr", "a+b=c&d"}, {"pct", "100%"}, {"empty", ""}};
    run(request("jxapi/a/form.do", tricky));
    auto form = server.lastRequest()->form;
    std::sort(form.begin(), form.end());
    EXPECT_EQ(form, test::Pairs(tricky.begin(), tricky.end()));
    // A position of 0 means the content type starts with the form type; a charset or similar
    // suffix may follow.
    EXPECT_EQ(server.lastRequest()->header("Content-Type").value_or("").find("application/x-www-form-urlencoded"), 0u);

    // A path with text that a URL cannot carry is escaped; escapes an operation made itself stay as they are.
    run(request("jxapi/a/query.do?city=北京 市&v=a%26b"), BaseNetwork::kMethodGet);
    auto received = server.lastRequest();
    EXPECT_EQ(received->queryValue("city"), "北京 市");
    EXPECT_EQ(received->queryValue("v"), "a&b");
}

TEST_F(RequestTest, EscapePathLeavesUrlCharactersAndEscapes) {
    // Reserved characters such as '?', '&' and '=' are left alone, and so is the existing %2B.
    EXPECT_EQ(BaseNetwork::escapePath("jxapi/a.do?x=1&y=a%2Bb"), "jxapi/a.do?x=1&y=a%2Bb");
    // A space, quotes, angle brackets, '#', braces, '|', backslash, '^' and backtick are each
    // percent-escaped.
    EXPECT_EQ(BaseNetwork::escapePath("/a b\"<>#{}|\\^`"), "/a%20b%22%3C%3E%23%7B%7D%7C%5C%5E%60");
    // A non-ASCII character is escaped byte by byte from its UTF-8 form, which here is three
    // bytes.
    EXPECT_EQ(BaseNetwork::escapePath("中"), "%E4%B8%AD");
}

// Every byte of the bitmap gets the same value, so a decoded copy can be checked pixel by pixel.
// The scale is passed on to the bitmap; ScaleImageByOrientation shows its effect.
platform::Image solidImage(int width, int height, double scale = 1.0, std::uint8_t value = 200) {
    auto bitmap = std::make_shared<platform::Bitmap>(width, height, scale);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), value);
    return bitmap;
}

// A picture that does not decode gives 0 by 0, so the failure shows as a size mismatch.
std::pair<int, int> decodedSize(const std::string& bytes) {
    auto image = platform::decodeImage(bytes);
    return image ? std::pair{image->pixelWidth, image->pixelHeight} : std::pair{0, 0};
}

// Walks the caches folder recursively for names starting with "upload-", the prefix of the names
// the runner gives its own files.
bool hasUploadFilesLeft(const std::filesystem::path& caches) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(caches)) {
        if (entry.path().filename().string().starts_with("upload-")) return true;
    }
    return false;
}

TEST_F(RequestTest, UploadsAreScaledEncodedAndSentAsFileParts) {
    server.route("POST", "/jxapi/userapi/uploadPicture.do", kOk);
    const auto ownFile = app.home() / "Documents" / "scan.jpg";
    ASSERT_TRUE(platform::files::writeAtomically(ownFile, "own bytes"));
    logIn("T-up");
    // The empty carId is still sent, as a part with no data.
    auto req = request("jxapi/userapi/uploadPicture.do", RequestParams{{"type", "1"}, {"carId", ""}});
    req->files = {solidImage(2000, 1000), solidImage(500, 700), solidImage(1000, 1000), solidImage(700, 900),
                  UploadFile(ownFile.string())};
    auto outcome = run(req);
    EXPECT_TRUE(outcome->success);

    const auto received = server.lastRequest();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->header("Content-Type").value_or("").find("multipart/form-data"), 0u);
    // The three parameter parts include the token that logIn set.
    ASSERT_EQ(received->parts.size(), 3u + 5u);  // the parameters, then the files
    test::Pairs fields;
    for (std::size_t i = 0; i < 3; ++i) fields.emplace_back(received->parts[i].name, received->parts[i].data);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (test::Pairs{{"carId", ""}, {"token", "T-up"}, {"type", "1"}}));
    // Expected sizes follow the rule in ScaleImageByOrientation. 2000×1000 is cut to width 600,
    // giving 600×300. 500×700 already fits. The square becomes 800×800. 700×900 is cut to height
    // 800, and 700·800/900 ≈ 622 gives 622×800.
    const std::pair<int, int> sizes[] = {{600, 300}, {500, 700}, {800, 800}, {622, 800}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& part = received->parts[3 + i];
        EXPECT_EQ(part.name, "file");
        EXPECT_EQ(part.fileName, "upload-file-" + std::to_string(i) + ".jpg");
        EXPECT_EQ(part.contentType, "application/octet-stream");
        EXPECT_TRUE(part.data.starts_with("\x89PNG"));  // PNG whatever the name says
        EXPECT_EQ(decodedSize(part.data), sizes[i]);
    }
    // The caller's own file is sent unchanged and under its own name, not scaled or renamed.
    EXPECT_EQ(received->parts[7].name, "file");
    EXPECT_EQ(received->parts[7].fileName, "scan.jpg");
    EXPECT_EQ(received->parts[7].data, "own bytes");

    // The request's own files are gone once its transfer ended; the caller's file is left alone.
    EXPECT_FALSE(hasUploadFilesLeft(app.services().home().caches()));
    EXPECT_TRUE(std::filesystem::exists(ownFile));
}

// Two uploads in flight at once each arrive once, each with its own picture, whole.
TEST_F(RequestTest, ConcurrentUploadsDoNotOverwriteEachOther) {
    server.route("POST", "/jxapi/a/up1.do", kOk);
    server.route("POST", "/jxapi/a/up2.do", kOk);
    // The two pictures differ in pixel value and in orientation, so each arrived picture can be
    // matched to its request.
    auto first = request("jxapi/a/up1.do");
    first->files = {solidImage(300, 200, 1, 40)};
    auto second = request("jxapi/a/up2.do");
    second->files = {solidImage(200, 300, 1, 220)};
    auto a = start(first);
    auto b = start(second);
    ASSERT_TRUE(app.waitFor([&] { return a->calls > 0 && b->calls > 0; }));
    EXPECT_TRUE(a->success);
    EXPECT_TRUE(b->success);
    std::map<std::string, platform::Image> arrived;
    for (const auto& received : server.requests()) {
        ASSERT_EQ(received.parts.size(), 1u) << received.path;
        // Both parts carry the same name, so the two requests' temporary files must not share a
        // path.
        EXPECT_EQ(received.parts[0].fileName, "upload-file-0.jpg");
        // Keyed by path, so a request that arrived twice would have to show up in the count
        // checked below.
        arrived[received.path] = platform::decodeImage(received.parts[0].data);
    }
    ASSERT_EQ(server.requestCount(), 2u);
    const struct {
        const char* path;
        int width, height;
        std::uint8_t value;
    } expected[] = {{"/jxapi/a/up1.do", 300, 200, 40}, {"/jxapi/a/up2.do", 200, 300, 220}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        const auto& image = arrived[e.path];
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth, e.width);
        EXPECT_EQ(image->pixelHeight, e.height);
        EXPECT_TRUE(std::all_of(image->pixels.begin(), image->pixels.end(), [&](std::uint8_t v) { return v == e.value; }));
    }
    EXPECT_FALSE(hasUploadFilesLeft(app.services().home().caches()));
}

// An upload that cannot be made ready is not sent with an empty part: the completion gets "not sent", later, and the
// user a tip.
TEST_F(RequestTest, AnUploadThatCannotBeMadeReadyIsNotSent) {
    server.route("POST", "/jxapi/a/up.do", kOk);
    const auto caches = app.services().home().caches();
    struct Case {
        const char* name;
        std::vector<UploadFile> files;
        bool showAlert;
        bool cachesUnusable;  // the caches folder is a file: no folder of the request's own can be made in it
    };
    // The first case mixes a good picture with one that cannot be encoded; one bad file stops the
    // whole request.
    const Case cases[] = {
        {"a picture that cannot be encoded", {solidImage(10, 10), UploadFile(platform::Image{})}, true, false},
        {"the same without tips", {UploadFile(platform::Image{})}, false, false},
        {"a caller's file that is not there", {UploadFile((app.home() / "Documents" / "gone.jpg").string())}, true,
         false},
        {"no folder for the request's files", {solidImage(10, 10)}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.tips.clear();
        // The caches folder is replaced by a plain file, so no folder can be made in it. The
        // folder is restored after the case.
        if (c.cachesUnusable) {
            std::filesystem::remove_all(caches);
            ASSERT_TRUE(platform::files::writeAtomically(caches, "not a folder"));
        }
        auto req = request("jxapi/a/up.do", RequestParams{{"type", "1"}});
        req->files = c.files;
        req->showAlert = c.showAlert;
        auto outcome = start(req);
        EXPECT_EQ(outcome->calls, 0);  // never inside the call
        app.runLoop().runUntilIdle();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->result.failure, TransportFailure::NotSent);
        EXPECT_EQ(outcome->result.message, BaseNetwork::kUploadFailedTip);
        EXPECT_EQ(hooks.tips, c.showAlert ? std::vector<std::string>{BaseNetwork::kUploadFailedTip}
                                          : std::vector<std::string>{});
        // Nothing was sent, so no attempt is counted, and the loading overlay that was raised has
        // been taken down again.
        EXPECT_EQ(req->retryCount, 0u);
        EXPECT_EQ(JXSingleton::shareInstance().loadingCount, 0u);
        if (c.cachesUnusable) {
            std::filesystem::remove(caches);
            std::filesystem::create_directories(caches);
        }
        // Files prepared before the failure, such as the good picture in the first case, are
        // removed too.
        EXPECT_FALSE(hasUploadFilesLeft(caches));
    }
    // Checked across all cases: not one of them reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

// Pictures are fitted into 600 wide and 800 high, by orientation and in points.
TEST_F(RequestTest, ScaleImageByOrientation) {
    struct Case {
        int width, height;
        double scale;
        int expectedWidth, expectedHeight;
    };
    // A landscape picture is cut to width 600: 601×500 gives 500·600/601 ≈ 499.2, which becomes
    // 499. A portrait picture is cut to height 800 and is left as it is when it already fits. A
    // square always becomes 800×800, so 700×700 grows. At scale 2, 1200×1400 pixels are 600×700
    // points, which fit. 1×4000 keeps its one pixel of width at height 800.
    const Case cases[] = {
        {2000, 1000, 1, 600, 300}, {500, 700, 1, 500, 700}, {1000, 1000, 1, 800, 800}, {700, 700, 1, 800, 800},
        {600, 800, 1, 600, 800},   {601, 500, 1, 600, 499}, {1200, 1400, 2, 600, 700},  // 600 × 700 points: fits
        {1, 4000, 1, 1, 800},      {4000, 2, 1, 600, 1},   // a sliver keeps one pixel across
    };
    for (const auto& c : cases) {
        auto scaled = BaseNetwork::scaleImage(solidImage(c.width, c.height, c.scale), 600, 800);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(scaled->height(), c.expectedHeight) << c.width << "x" << c.height;
    }
}

// The answer envelope: success only for "200"; the whole-client reactions to "401", "002" and "003".
TEST_F(RequestTest, EnvelopeCodes) {
    struct Case {
        const char* name;
        std::string body;
        bool success;
        std::vector<std::string> alertButtons;  // cancel first, empty when no alert
        bool tokenCleared;
    };
    const Case cases[] = {
        {"200", R"({"code":"200","msg":"ok","data":[]})", true, {}, false},
        {"200 as number", R"({"code":200})", true, {}, false},
        {"500", R"({"code":"500","msg":"失败"})", false, {}, false},
        {"002", R"({"code":"002","msg":"请绑定"})", false, {"取消", "现在绑定"}, false},
        {"003", R"({"code":"003","msg":"注意"})", false, {"确定"}, false},
        {"401", R"({"code":"401","msg":"登录已过期"})", false, {"确定"}, true},
        {"array", R"([1,2,3])", false, {}, false},
        {"no code", R"({"msg":"x"})", false, {}, false},
        {"not json", "<html>", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Logged in again for each case, because a 401 clears the token.
        logIn("T-live");
        // Reset so that every 401 case can raise its own alert.
        JXSingleton::shareInstance().global.isShowLoginAlert = false;
        hooks.alerts.clear();
        server.route("POST", "/jxapi/e.do", test::Reply::text(c.body, 200, "application/json"));
        auto outcome = run(request("jxapi/e.do"));
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->success, c.success);
        // Any JSON body gives a dictionary, even an array or one without a code; only the HTML
        // body gives none.
        EXPECT_EQ(outcome->answer.has_value(), c.body != "<html>");
        if (c.alertButtons.empty()) {
            EXPECT_TRUE(hooks.alerts.empty());
        } else {
            ASSERT_EQ(hooks.alerts.size(), 1u);
            const auto& alert = hooks.alerts[0].alert;
            EXPECT_EQ(alert.title, "提示");
            EXPECT_EQ(alert.message, json::parse(c.body)["msg"].get<std::string>());
            std::vector<std::string> buttons{alert.cancelButton};
            buttons.insert(buttons.end(), alert.otherButtons.begin(), alert.otherButtons.end());
            // The cancel button comes first, then the others in order.
            EXPECT_EQ(buttons, c.alertButtons);
        }
        const auto& memoryToken = JXSingleton::shareInstance().global.userModel.token;
        EXPECT_EQ(!memoryToken.has_value(), c.tokenCleared);
        // The stored token must go too, so the session does not come back on the next launch.
        EXPECT_EQ(!PUserDefaultsCache::getUserDefaultsCacheInstance().token().has_value(), c.tokenCleared);
    }
    EXPECT_EQ(hooks.loginRoots, 0);  // the login screen comes only when the alert is closed
}

TEST_F(RequestTest, TwoExpiredSessionsShowOneAlertAndBothClearTheToken) {
    server.route("POST", "/jxapi/e.do", json{{"code", "401"}, {"msg", "登录已过期，请重新登录"}});
    logIn("T-first");
    hooks.tips.clear();
    auto first = run(request("jxapi/e.do"));
    // The first 401 left the login alert flagged as showing. So the second 401 raises no alert and
    // no tip, yet it still clears the token.
    logIn("T-second");  // a token that came back in between is cleared by the second answer too
    server.route("POST", "/jxapi/e.do", json{{"code", "401"}, {"msg", "您还没有登录，请先登录"}});
    auto second = run(request("jxapi/e.do"));
    EXPECT_FALSE(first->success);
    EXPECT_FALSE(second->success);
    ASSERT_EQ(hooks.alerts.size(), 1u);
    // The later answer's tip would cover the expiry the alert tells: one expiry, one message.
    EXPECT_EQ(hooks.tips, std::vector<std::string>{"登录已过期，请重新登录"});
    EXPECT_FALSE(JXSingleton::shareInstance().global.userModel.token.has_value());
    EXPECT_FALSE(PUserDefaultsCache::getUserDefaultsCacheInstance().token().has_value());
    // A third request goes out without a token.
    run(request("jxapi/e.do"));
    // After expiry the token is left out of the form entirely, not sent as an empty value.
    EXPECT_FALSE(server.lastRequest()->formValue("token").has_value());

    EXPECT_EQ(hooks.loginRoots, 0);
    // Closing the recorded alert switches to the login screen once.
    hooks.press(0, 0);
    EXPECT_EQ(hooks.loginRoots, 1);
    EXPECT_TRUE(JXSingleton::shareInstance().global.isShowLoginAlert);  // until the next login
}

// The runner's tip, with showAlert on: the server's message for an HTTP-200 JSON answer whose code is not "200",
// and a tip of its own for an answer that is no envelope.
TEST_F(RequestTest, FailureTip) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool showAlert;
        std::optional<std::string> tip;
        bool answered;
    };
    // With showAlert on, an empty or missing message falls back to the generic failure tip. On an
    // error HTTP status, the envelope's message is used when there is one. The last cases show
    // which messages are replaced by the server-error tip and which are shown as sent.
    const Case cases[] = {
        {"message", 200, R"({"code":"500","msg":"余额不足"})", true, "余额不足", true},
        {"empty message", 200, R"({"code":"500","msg":""})", true, "操作失败", true},
        {"no message", 200, R"({"code":"500"})", true, "操作失败", true},
        {"no code", 200, R"({"data":1})", true, "操作失败", true},
        {"success", 200, R"({"code":"200","msg":"好"})", true, std::nullopt, true},
        {"tips off", 200, R"({"code":"500","msg":"余额不足"})", false, std::nullopt, true},
        {"http 503 with an envelope", 503, R"({"code":"503","msg":"服务器繁忙"})", true, "服务器繁忙", true},
        {"http 500, json without a message", 500, R"({"code":"500"})", true, "服务器异常，请稍后重试", true},
        {"a failure that says it succeeded", 200, R"({"code":"500","msg":"操作成功"})", true, "服务器异常，请稍后重试", true},
        {"http 503 saying success", 503, R"({"code":"200","msg":" 登录成功！"})", true, "服务器异常，请稍后重试", true},
        {"english success", 200, R"({"code":"0","msg":"Success"})", true, "服务器异常，请稍后重试", true},
        {"a success denied", 200, R"({"code":"500","msg":"支付未成功"})", true, "支付未成功", true},
        {"success in the middle", 200, R"({"code":"500","msg":"成功率不足"})", true, "成功率不足", true},
        {"not json", 200, "oops", true, "服务器异常，请稍后重试", false},
        {"not json, tips off", 200, "oops", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.tips.clear();
        JXSingleton::shareInstance().global.isShowLoginAlert = true;  // keep the expiry alert out of the way
        server.route("POST", "/jxapi/t.do", test::Reply::text(c.body, c.status, "application/json"));
        auto req = request("jxapi/t.do");
        req->showAlert = c.showAlert;
        auto outcome = run(req);
        // Only the case named "success" succeeds; every other case has either a failing code or a
        // failing status.
        EXPECT_EQ(outcome->success, std::string(c.name) == "success");
        // Only the bodies that are not JSON leave no dictionary.
        EXPECT_EQ(outcome->answer.has_value(), c.answered);
        if (c.tip) {
            EXPECT_EQ(hooks.tips, std::vector<std::string>{*c.tip});
        } else {
            EXPECT_TRUE(hooks.tips.empty());
        }
    }
}

TEST_F(RequestTest, CompletionRunsOnceAndNeverInsideTheCall) {
    server.route("POST", "/jxapi/c.do", kOk);
    server.route("GET", "/jxapi/c.do", kOk);
    for (int method : {BaseNetwork::kMethodPost, BaseNetwork::kMethodGet}) {
        auto req = request("jxapi/c.do");
        // The weak pointer shows that the runner keeps the request alive while it is in flight and
        // lets go once the completion has run.
        std::weak_ptr<BaseNetwork> weak = req;
        auto outcome = start(req, method);
        EXPECT_EQ(outcome->calls, 0);
        req.reset();  // the screen lets go: the request lives on until it is answered
        EXPECT_FALSE(weak.expired());
        ASSERT_TRUE(app.waitFor([&] { return outcome->calls > 0; }));
        // The drain gives any second call a chance to happen before the count is checked.
        app.runLoop().runUntilIdle();
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->success);
        EXPECT_TRUE(weak.expired());
    }
}

// A request object on the stack or inside another cannot be kept alive while it runs: it is not sent, and its
// completion still runs once, later, whether the object is still there or already gone.
TEST_F(RequestTest, ARequestNotHeldBySharedPointerIsAnsweredAsNotSent) {
    server.route("POST", "/jxapi/c.do", kOk);
    server.route("GET", "/jxapi/c.do", kOk);
    std::vector<TransportFailure> answers;
    const auto record = [&](const ApiAnswer& answer) { answers.push_back(answer.failure); };
    {
        BaseNetwork kept;
        kept.path = "jxapi/c.do";
        kept.completion = record;
        kept.startPost();
        EXPECT_TRUE(answers.empty());
        app.runLoop().runUntilIdle();
        EXPECT_EQ(answers, std::vector<TransportFailure>{TransportFailure::NotSent});
        // A request that is refused before it goes out counts no attempt.
        EXPECT_EQ(kept.retryCount, 0u);
    }
    {
        BaseNetwork brief;
        brief.path = "jxapi/c.do";
        brief.startGet();
        brief.completion = record;  // set right after the call, as callers may
    }
    // The second request's answer has not run yet, because the completion never runs inside the
    // call; this is why a completion set right after the call is still used.
    EXPECT_EQ(answers.size(), 1u);
    app.runLoop().runUntilIdle();
    EXPECT_EQ(answers, std::vector<TransportFailure>(2, TransportFailure::NotSent));
    // A second drain shows that neither request is answered twice.
    app.runLoop().runUntilIdle();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RequestTest, ARefusedCertificateFailsTheRequest) {
    test::TestServer::Options options;
    options.untrustedCertificate = true;
    test::TestServer impostor(options);
    impostor.route("POST", "/jxapi/c.do", kOk);
    // API calls are pointed at a server whose certificate is not trusted. The request fails before
    // anything reaches that server, with no dictionary and the no-answer tip.
    app.services().config().set("apiHost", impostor.host());
    auto outcome = run(request("jxapi/c.do"));
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->success);
    EXPECT_FALSE(outcome->answer.has_value());
    EXPECT_EQ(hooks.tips, std::vector<std::string>{OperationNetworkService::kNoAnswerTip});
    EXPECT_EQ(impostor.requestCount(), 0u);
}

TEST_F(RequestTest, NothingOfTheSessionOrTheParametersIsLogged) {
    std::string logged;
    const auto previousLevel = platform::log::level();
    // At debug level the most is logged. The sink gathers every line, and both settings are
    // restored below.
    platform::log::setLevel(platform::log::Level::Debug);
    auto previousSink = platform::log::setSink([&](platform::log::Level, std::string_view message) {
        logged.append(message).push_back('\n');
    });
    server.route("GET", "/jxapi/l.do", json{{"code", "401"}, {"msg", "过期"}});
    server.route("POST", "/jxapi/l.do", test::Reply::text("not json", 500));
    logIn("TOKEN-abc123");
    // The secrets arrive in a path query, in form fields and in a multipart upload. The GET
    // answers 401 and the POST answers 500 with a non-JSON body, so the failure paths are logged
    // as well.
    run(request("jxapi/l.do?phone=13912345678"), BaseNetwork::kMethodGet);
    // The 401 answer cleared the token, so it is set again for the POST.
    logIn("TOKEN-abc123");
    auto post = request("jxapi/l.do", RequestParams{{"password", "pw-9876"}, {"cardNo", "6222000011112222"}});
    post->files = {solidImage(10, 10)};
    run(post);
    platform::log::setSink(std::move(previousSink));
    platform::log::setLevel(previousLevel);
    EXPECT_NE(logged.find("/jxapi/l.do"), std::string::npos);  // the requests were logged, without their values
    for (const char* secret : {"TOKEN-abc123", "13912345678", "pw-9876", "6222000011112222"}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in:\n" << logged;
    }
}

// The overlay goes down only for the request that raised it; the network indicator shows while any request runs.
TEST_F(RequestTest, LoadingOverlayFollowsTheRequestsThatRaisedIt) {
    std::promise<void> release;
    auto released = release.get_future().share();
    server.route("POST", "/jxapi/slow.do", [released](const test::ReceivedRequest&) {
        // The slow route blocks until the promise is released, which keeps that request in flight
        // while the quiet one finishes.
        released.wait();
        return test::Reply::json(kOk);
    });
    server.route("POST", "/jxapi/quiet.do", kOk);
    auto& singleton = JXSingleton::shareInstance();

    const auto indicator = [] { return ui::Application::shared().isNetworkActivityIndicatorVisible(); };

    auto slow = start(request("jxapi/slow.do"));
    // Counted as soon as the request starts, before any answer.
    EXPECT_EQ(singleton.loadingCount, 1u);
    EXPECT_TRUE(indicator());
    auto quietRequest = request("jxapi/quiet.do");
    quietRequest->showLoading = false;
    auto quiet = start(quietRequest);
    EXPECT_EQ(singleton.networkActivityCount, 2u);  // counted whether or not the request shows the overlay
    ASSERT_TRUE(app.waitFor([&] { return quiet->calls > 0; }));
    EXPECT_EQ(singleton.loadingCount, 1u);  // still up for the slow one
    EXPECT_EQ(singleton.networkActivityCount, 1u);
    EXPECT_TRUE(indicator());

    release.set_value();
    ASSERT_TRUE(app.waitFor([&] { return slow->calls > 0; }));
    EXPECT_EQ(singleton.loadingCount, 0u);
    EXPECT_EQ(singleton.networkActivityCount, 0u);
    EXPECT_FALSE(indicator());
}

// The answer's transport kinds, over the loopback server: what failed is told apart from what the server said.
TEST_F(RequestTest, AnswerTellsTransportFailuresFromTheServersNo) {
    // A port nothing listens on: taken from a server that is gone.
    std::string closedHost;
    {
        // The server is gone when this scope ends, so its port refuses connections.
        test::TestServer gone;
        closedHost = gone.host();
    }
    test::TestServer::Options untrusted;
    untrusted.untrustedCertificate = true;
    test::TestServer impostor(untrusted);
    impostor.route("POST", "/jxapi/k.do", kOk);

    struct Case {
        const char* name;
        std::optional<test::Reply> reply;   // none: the request goes to `host`
        std::string host;
        TransportFailure failure;
        long status;
        std::optional<std::string> code;
        bool hasDictionary;
    };
    const Case cases[] = {
        {"success", test::Reply::json(kOk), "", TransportFailure::None, 200, "200", true},
        {"the server says no", test::Reply::json({{"code", "500"}, {"msg", "余额不足"}}), "", TransportFailure::None, 200,
         "500", true},
        {"expired session", test::Reply::json({{"code", "401"}, {"msg", "请重新登录"}}), "", TransportFailure::None, 200,
         "401", true},
        {"HTTP 500", test::Reply::text("boom", 500), "", TransportFailure::HttpStatus, 500, std::nullopt, false},
        {"HTTP 500 with an envelope", test::Reply::json({{"code", "500"}}, 500), "", TransportFailure::HttpStatus, 500,
         "500", true},
        {"not JSON", test::Reply::text("<html>"), "", TransportFailure::NotJson, 200, std::nullopt, false},
        {"refused certificate", std::nullopt, impostor.host(), TransportFailure::CertificateRefused, 0, std::nullopt,
         false},
        {"no connection", std::nullopt, closedHost, TransportFailure::NoConnection, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn("T-live");
        JXSingleton::shareInstance().global.isShowLoginAlert = true;  // keep the expiry alert out of the way
        // Cases that have a reply use the main server; the others use their own host.
        app.services().config().set("apiHost", c.reply ? server.host() : c.host);
        if (c.reply) server.route("POST", "/jxapi/k.do", *c.reply);
        hooks.tips.clear();
        const auto outcome = run(request("jxapi/k.do"));
        ASSERT_EQ(outcome->calls, 1);
        const ApiAnswer& answer = outcome->result;
        EXPECT_EQ(answer.failure, c.failure) << toString(answer.failure);
        // No request that fails ends in silence; an expired session is told by the expiry alert already up.
        const bool toldByTheAlert = answer.code == "401";
        // Every failed case expects exactly one tip, except the 401 case.
        EXPECT_EQ(hooks.tips.size(), answer.ok() || toldByTheAlert ? 0u : 1u);
        EXPECT_EQ(answer.httpStatus, c.status);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.ok(), std::string(c.name) == "success");
        // With HTTP 500, a JSON envelope is still parsed and its code read, while the failure
        // stays HttpStatus.
        EXPECT_EQ(answer.dictionary() != nullptr, c.hasDictionary);
    }
    EXPECT_EQ(impostor.requestCount(), 0u);
}

// A read that timed out is told as no answer; a write that went out and timed out may have been carried out: its
// answer is lost, and told so.
TEST_F(RequestTest, AnswerTimesOutAtTheRequestsLimit) {
    struct Case {
        const char* what;
        bool repeatable;
        TransportFailure failure;
        const char* tip;
    };
    const Case cases[] = {
        {"a read", true, TransportFailure::TimedOut, OperationNetworkService::kNoAnswerTip},
        {"a write", false, TransportFailure::AnswerLost, ApiAnswer::kLostAnswerTip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.tips.clear();
        std::promise<void> release;
        auto released = release.get_future().share();
        server.route("POST", "/jxapi/late.do", [released](const test::ReceivedRequest&) {
            released.wait_for(std::chrono::seconds(10));  // held until the client has given up
            return test::Reply::json(kOk);
        });
        auto late = request("jxapi/late.do");
        // The 0.3 s limit ends long before the route's 10 s wait.
        late->timeoutSeconds = 0.3;
        // repeatable decides how the timeout is reported: TimedOut for a read, AnswerLost for a
        // write.
        late->repeatable = c.repeatable;
        const auto outcome = run(late);
        // Releasing the route after the run lets the server's handler return instead of holding
        // the server for 10 s.
        release.set_value();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->result.failure, c.failure) << toString(outcome->result.failure);
        EXPECT_EQ(hooks.tips, std::vector<std::string>{c.tip});
        EXPECT_FALSE(outcome->result.ok());
        EXPECT_FALSE(outcome->result.answerCame());
        EXPECT_FALSE(outcome->result.code.has_value());
    }
}

// The server carries a request out and resets the connection instead of answering. A write is received once and
// fails as a lost answer, told once, however it travelled (a form, a query, an upload); a read is sent again and
// answered.
TEST_F(RequestTest, AWriteWhoseAnswerIsLostIsToldAndNotSentAgain) {
    server.route("POST", "/jxapi/warm.do", kOk);
    struct Case {
        const char* what;
        int method;
        bool repeatable;
        bool upload;
        std::size_t received;
        TransportFailure failure;
    };
    const Case cases[] = {
        {"a form write", BaseNetwork::kMethodPost, false, false, 1, TransportFailure::AnswerLost},
        {"a query write", BaseNetwork::kMethodGet, false, false, 1, TransportFailure::AnswerLost},
        {"an upload", BaseNetwork::kMethodPost, false, true, 1, TransportFailure::AnswerLost},
        {"a read", BaseNetwork::kMethodPost, true, false, 2, TransportFailure::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* method = c.method == BaseNetwork::kMethodGet ? "GET" : "POST";
        // The route is set for the case's method, so that the warm-up below can leave a kept
        // connection that this request then uses.
        server.route(method, "/jxapi/w.do", kOk);
        run(request("jxapi/warm.do", RequestParams{}));  // a kept connection waits in the pool
        server.clearRequests();
        hooks.tips.clear();
        // From now on the server carries out requests to this path and then resets the connection
        // instead of answering.
        server.loseAnswers(method, "/jxapi/w.do");
        auto req = request("jxapi/w.do", RequestParams{{"money", "300"}});
        req->repeatable = c.repeatable;
        if (c.upload) req->files = {solidImage(40, 30)};
        const auto outcome = run(req, c.method);
        // A write is received once, because it is not sent again. A repeatable read is sent a
        // second time after the reset, so the server counts two.
        EXPECT_EQ(server.requestCount(), c.received);
        EXPECT_EQ(outcome->result.failure, c.failure) << toString(outcome->result.failure);
        EXPECT_EQ(outcome->calls, 1);
        if (c.failure == TransportFailure::AnswerLost) {
            EXPECT_EQ(hooks.tips, std::vector<std::string>{ApiAnswer::kLostAnswerTip});
        } else {
            EXPECT_TRUE(outcome->result.ok());
            EXPECT_TRUE(hooks.tips.empty());
        }
        // A count of 0 turns answer losing off again before the next case.
        server.loseAnswers(method, "/jxapi/w.do", 0);
    }
}

// Records come out of data through the mapping helper; a body nested too deep is refused before it is parsed.
TEST_F(RequestTest, AnswerReadsRecordsAndRefusesDeepBodies) {
    server.route("POST", "/jxapi/r.do",
                 json{{"code", 200},
                      {"msg", "好"},
                      {"data", {{"ios", {{"iosVersion", "3.4.0"}, {"iosIsUpdate", "true"}}},
                                {"list", json::array({{{"iosVersion", "1"}}, {{"iosVersion", "2"}}})}}}});
    const auto answer = run(request("jxapi/r.do"))->result;
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.message, "好");
    // record reads the named key inside data. A missing key gives none, and data for that key
    // reads as null.
    const auto version = answer.record<AppVersionModel>("ios");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->iosVersion, "3.4.0");
    const auto list = answer.records<AppVersionModel>("list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_FALSE(answer.record<AppVersionModel>("none"));
    EXPECT_TRUE(answer.data("none").is_null());
    // Without a key, records reads data itself as a list.
    EXPECT_FALSE(answer.records<AppVersionModel>());  // data is a map, not a list

    const auto nested = [](std::size_t depth) {
        // Opens depth arrays and closes them again, for example "[[]]" for depth 2.
        return std::string(depth, '[') + std::string(depth, ']');
    };
    struct Case {
        std::string body;
        TransportFailure failure;
    };
    // The enclosing object adds one level. kMaxDepth − 1 arrays inside it reach kMaxDepth and are
    // accepted; kMaxDepth arrays go one level past and are refused. 200000 brackets are refused
    // without being parsed. In the last case the escaped quote must not end the text early, or the
    // 1000 brackets inside it would count as nesting.
    const Case cases[] = {
        {"{\"code\":\"200\",\"data\":" + nested(ApiAnswer::kMaxDepth - 1) + "}", TransportFailure::None},
        {"{\"code\":\"200\",\"data\":" + nested(ApiAnswer::kMaxDepth) + "}", TransportFailure::NotJson},
        {nested(200000), TransportFailure::NotJson},
        // Brackets inside texts do not count.
        {"{\"code\":\"200\",\"msg\":\"" + std::string(1000, '[') + "\\\"\"}", TransportFailure::None},
    };
    for (const auto& c : cases) {
        server.route("POST", "/jxapi/deep.do", test::Reply::text(c.body, 200, "application/json"));
        const auto deep = run(request("jxapi/deep.do"))->result;
        EXPECT_EQ(deep.failure, c.failure) << c.body.substr(0, 40);
        EXPECT_EQ(deep.ok(), c.failure == TransportFailure::None);
    }
}

}  // namespace
}  // namespace mulan
