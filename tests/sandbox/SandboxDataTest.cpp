/*
 * Checks the sandbox's demo data on disk and the sandbox server built on it. Some tests read the
 * data folder directly: every fixture answer is a success envelope, every web file it names
 * exists, the pictures have the shapes a reader relies on, and the users file holds only hashes.
 * The rest start servers through SandboxTest or SandboxServer. They check that each demo answer
 * reaches the right caller, that the web host serves only its own files and that a given
 * certificate is used. They also check that start-up refuses missing data, half a certificate, a
 * config without its signing constant, and a port already taken.
 */
#include <algorithm>
#include <set>

#include "support/SourceTree.h"
#include "mulan-sandbox/Fixtures.h"
#include "mulan-sandbox/WebPages.h"
#include "platform/crypto/Certificates.h"
#include "platform/image/ImageCodec.h"
#include "sandbox/SandboxFixture.h"
#include "support/AppHarness.h"
#include "support/PictureCheck.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Resolved once at static initialisation from the source tree; every data-file test reads below
// it.
const fs::path kData = mulan::test::sourceTree() / "sandbox";

// Every text of the demo data that names a file of the web host ("/upload/….png", "/agreement/….html"), as a path.
void collectWebPaths(const json& value, std::set<std::string>& paths) {
    // Arrays and objects recurse into each element, so file names nested at any depth are found;
    // numbers, booleans and nulls are skipped just below.
    if (value.is_structured()) {
        for (const auto& element : value) collectWebPaths(element, paths);
        return;
    }
    if (!value.is_string()) return;
    std::string path = value.get<std::string>();
    const std::string site = "https://m.mulanzuche.example";
    // A link to the demo site becomes a root-relative path, and any query is dropped, so
    // "/agreement/x.html?from=app" collects "/agreement/x.html".
    if (path.rfind(site, 0) == 0) path.erase(0, site.size());
    path = path.substr(0, path.find('?'));
    auto endsWith = [&](const std::string& end) {
        // Strictly longer than the ending, so a bare ".png" is not taken as a file name.
        return path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    // Only paths from the root count; relative names and other text are ignored.
    if (path.rfind("/", 0) == 0 && (endsWith(".png") || endsWith(".html"))) paths.insert(path);
}

TEST(SandboxData, EveryAnswerIsASuccessEnvelopeAndEveryFileItNamesExists) {
    std::string error;
    auto fixtures = sandbox::loadFixtures(kData, error);
    ASSERT_TRUE(fixtures) << error;
    EXPECT_GE(fixtures->size(), 12u);
    std::set<std::string> webPaths;
    for (const auto& [path, answer] : *fixtures) {
        EXPECT_EQ(answer.value("code", ""), "200") << path;
        EXPECT_TRUE(answer.contains("data") && answer["data"].is_object()) << path;
        EXPECT_TRUE(answer.value("msg", "").size() > 0) << path;
        collectWebPaths(answer, webPaths);
    }
    // The users file and the catalogues are not fixture answers but name pictures too, so their
    // paths join the same set. Parsing with exceptions off yields a discarded value on bad text,
    // which the is_object check then rejects.
    auto users = json::parse(*platform::files::read(kData / "users.json"), nullptr, false);
    ASSERT_TRUE(users.is_object());
    collectWebPaths(users, webPaths);
    for (const char* catalogue : {"cars.json", "car-categories.json", "home.json", "orders.json"}) {
        auto data = json::parse(*platform::files::read(kData / catalogue), nullptr, false);
        ASSERT_TRUE(data.is_object()) << catalogue;
        collectWebPaths(data, webPaths);
    }

    // The lower bound makes a collector that finds nothing fail instead of passing with no files
    // to check.
    EXPECT_GE(webPaths.size(), 20u);
    // A web path maps into the web folder with its leading slash dropped.
    for (const auto& path : webPaths) EXPECT_TRUE(fs::is_regular_file(kData / "web" / path.substr(1))) << path;
}

// The pictures a person reads on the cards: each car tag carries its words, each bank and hot brand its sign on a
// disc of its colour (a white disc crossed by a bar reads as a no-entry sign).
TEST(SandboxData, TagAndBankPicturesCarryTheirWords) {
    // Returns null when the file is missing or does not decode, so the ASSERT below names the
    // picture.
    auto load = [](const std::string& relative) {
        auto data = platform::files::read(kData / "web/upload" / relative);
        return data ? platform::decodePng(*data) : nullptr;
    };
    auto white = [](const platform::Bitmap& b, int x, int y) {
        // Pixels are RGBA rows of pixelWidth, four bytes each. White means alpha above 128 and
        // every colour channel above 200.
        const auto* p = &b.pixels[(static_cast<std::size_t>(y) * b.pixelWidth + x) * 4];
        return p[3] > 128 && p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "tags/tag-" + std::to_string(i) + ".png";
        auto tag = load(name);
        ASSERT_TRUE(tag) << name;
        // Words are many strokes: some row crosses white at least four times (a plain bar crosses it once).
        int most = 0;
        for (int y = 0; y < tag->pixelHeight; ++y) {
            int runs = 0;
            // Counts the starts of white runs along a row: a pixel counts when it is white and its
            // left neighbour is not, so white, white, dark, white, dark, white gives 3.
            for (int x = 0; x < tag->pixelWidth; ++x) runs += white(*tag, x, y) && (x == 0 || !white(*tag, x - 1, y));
            most = std::max(most, runs);
        }
        EXPECT_GE(most, 4) << name;
    }
    // The home tiles carry black captions at their top left: the tile is light there.
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "scene/scene-" + std::to_string(i) + ".png";
        auto tile = load(name);
        ASSERT_TRUE(tile) << name;
        // Samples the pixel four columns in at one twelfth of the height, where the caption sits;
        // a contrast ratio of at least 7 against black keeps black text readable there.
        const auto* p = &tile->pixels[(static_cast<std::size_t>(tile->pixelHeight / 12) * tile->pixelWidth + 4) * 4];
        const double ratio = mulan::test::pictures::contrastRatio({0, 0, 0}, {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
        EXPECT_GE(ratio, 7) << name;
    }
    // A bank's mark and a hot brand's badge: a sign on a disc of its colour.
    for (const char* picture : {"bank/cmb", "bank/icbc", "bank/ccb", "bank/abc", "bank/bocom", "bank/alipay",
                                "brand/brand-101", "brand/brand-102", "brand/brand-104", "brand/brand-105",
                                "brand/brand-106"}) {
        const std::string name = std::string(picture) + ".png";
        auto mark = load(name);
        ASSERT_TRUE(mark) << name;
        // Only the width is read, so the mark is taken as square. The disc tested has a diameter
        // of two thirds of it; a width of 96 gives a radius of 32.
        const int size = mark->pixelWidth, radius = size * 2 / 3 / 2;
        int inside = 0, whites = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int dx = x - size / 2, dy = y - size / 2;
                // Pixels outside the disc, such as the corners, count in neither total.
                if (dx * dx + dy * dy > radius * radius) continue;
                ++inside;
                whites += white(*mark, x, y);
            }
        }
        // A radius of 32 holds about 3,200 pixels. More than 160 white ones show a sign, and fewer
        // than 1,600 leave the disc mostly in its colour.
        EXPECT_GT(whites, inside / 20) << name;  // a sign
        EXPECT_LT(whites, inside / 2) << name;   // on the bank's colour
    }
}

// Takes a root-relative web path, drops its slash and decodes the picture under the web folder;
// null when the file cannot be read or decoded.
std::shared_ptr<platform::Bitmap> demoPicture(const std::string& webPath) {
    auto data = platform::files::read(kData / "web" / webPath.substr(1));
    return data ? platform::decodePng(*data) : nullptr;
}

// A map pin stands on the map, not on a square: its corners are clear.
TEST(SandboxData, MapPinsHaveAClearGround) {
    for (const char* name : {"/upload/tags/pin-all.png", "/upload/tags/pin-auto.png", "/upload/tags/pin-manual.png"}) {
        SCOPED_TRACE(name);
        auto pin = demoPicture(name);
        ASSERT_TRUE(pin);
        const int w = pin->pixelWidth, h = pin->pixelHeight;
        // The four corners plus one point near each side edge at three quarters of the height must
        // all be fully transparent.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1},
                            std::pair{1, h * 3 / 4}, std::pair{w - 2, h * 3 / 4}}) {
            // Offset 3 within the four-byte pixel is its alpha.
            EXPECT_EQ(pin->pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3], 0) << x << "," << y;
        }
    }
}

TEST(SandboxData, FixtureFilesAnswerTheirOperationPaths) {
    // A fixture file's name maps to the operation it answers: placed under jxapi, with .json
    // replaced by .do.
    EXPECT_EQ(sandbox::fixturePath("dicapi/getCity.json"), "jxapi/dicapi/getCity.do");
    EXPECT_EQ(sandbox::fixturePath("userapi/checkVersion.json"), "jxapi/userapi/checkVersion.do");
}

TEST(SandboxData, DemoUsersCarryNoClearPasswords) {
    const std::string text = *platform::files::read(kData / "users.json");
    // The plain password that signIn uses by default must not appear anywhere in the file's text.
    EXPECT_EQ(text.find("mulan123"), std::string::npos);
    auto users = json::parse(text)["users"];
    ASSERT_EQ(users.size(), 6u);
    for (const auto& user : users) {
        // The user record has no password field. The password sits beside it only as a
        // 64-character PBKDF2-SHA256 string.
        EXPECT_FALSE(user["user"].contains("password"));
        EXPECT_EQ(user["password"]["pbkdf2Sha256"].get<std::string>().size(), 64u);
    }
}

TEST_F(SandboxTest, ServesEveryDemoAnswerToTheRightCaller) {
    // Position parameters sent with every call, whether anonymous or signed in.
    const httplib::Params kPosition{{"latitude", "39.9"}, {"longitude", "116.4"}};
    startSandbox();
    const std::string token = signIn("13800000003");
    ASSERT_FALSE(token.empty());
    std::string error;
    auto fixtures = sandbox::loadFixtures(kData, error);
    ASSERT_TRUE(fixtures) << error;
    // Files that stand beside the handler answering their operation over the demo data, by the caller and the
    // parameters; the handlers' own tests cover those answers. The first ones need parameters of their own (the car,
    // the city), checked below where they apply.
    const std::set<std::string> kByParameters{"jxapi/carapi/carDetail.do", "jxapi/appindexapi/getScene.do",
                                              "jxapi/carapi/getAdvertInfo.do"};
    const std::set<std::string> kByCaller{"jxapi/carapi/collectCarList.do", "jxapi/appindexapi/getFeatureList.do",
                                          "jxapi/appindexapi/getRecommendedVehicle.do",
                                          "jxapi/appindexapi/getBrowsingHistory.do", "jxapi/orderapi/orderRemind.do",
                                          "jxapi/orderapi/listOrder.do", "jxapi/userapi/getUserMoney.do"};
    // Collects the operations that answer without a token.
    std::set<std::string> open;
    for (const auto& [path, answer] : *fixtures) {
        if (kByParameters.count(path) != 0) continue;
        // Without a token an operation either answers (200) or refuses (401); any other code
        // fails.
        const std::string anonymous = envelope({"POST", path, kPosition}).value("code", "");
        EXPECT_TRUE(anonymous == "200" || anonymous == "401") << path;
        if (anonymous == "200") open.insert(path);
        // Answers that depend on who is calling are not compared with their files.
        if (kByCaller.count(path) != 0) continue;
        auto params = kPosition;
        params.emplace("token", token);
        auto served = envelope({"POST", path, params});
        EXPECT_EQ(served.value("code", ""), "200") << path;
        // The version check and the user detail are served but not compared. Every other answer
        // must equal its file once withOwnWebSite swaps the configured web host for the sandbox's
        // own address and port.
        if (path == "jxapi/userapi/checkVersion.do" || path == "jxapi/userapi/getUserDetail.do") continue;
        // As the data has it, with the service's web site named by the sandbox's own address.
        EXPECT_EQ(served, json::parse(sandbox::withOwnWebSite(answer.dump(), config().string("webHost"), server->port())))
            << path;
    }
    // The start-up requests go out before anyone signs in; orders and the wallet are for the signed-in user.
    for (const char* path : {"jxapi/dicapi/getCity.do", "jxapi/carapi/getCarLabel.do", "jxapi/otherapi/listBootPage.do",
                             "jxapi/userapi/checkVersion.do"}) {
        // Each start-up operation must have answered the anonymous call.
        EXPECT_EQ(open.count(path), 1u) << path;
    }
    for (const char* path : {"jxapi/appindexapi/getScene.do", "jxapi/carapi/getAdvertInfo.do"}) {
        // The operations skipped above answer an anonymous call once given a city and a position.
        EXPECT_EQ(envelope({"POST", path, {{"city", "北京"}, {"latitude", "1"}, {"longitude", "1"}}}).value("code", ""),
                  "200")
            << path;
    }
    for (const char* path : {"jxapi/orderapi/listOrder.do", "jxapi/userapi/getUserMoney.do",
                             "jxapi/carapi/collectCarList.do", "jxapi/userapi/getUserDetail.do"}) {
        // Orders, wallet, favourites and user detail must have refused the anonymous call.
        EXPECT_EQ(open.count(path), 0u) << path;
    }
}

TEST_F(SandboxTest, WebHostServesPicturesAndPagesAndNothingElse) {
    startSandbox();
    // The client built by startSandbox trusts the sandbox's CA, so the web host is reached over
    // verified HTTPS.
    auto picture = client->Get("/upload/car/car-1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // A PNG file begins with the byte 0x89 followed by "PNG".
    EXPECT_EQ(picture->body.substr(0, 4), "\x89PNG");

    // A query string does not stop the page from being found.
    auto page = client->Get("/agreement/new/MemberAgreement.html?from=app");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>沐岚租车会员服务协议</title>"), std::string::npos);

    // Parent-folder escapes (raw and percent-encoded), a data file at the root and a fixture file
    // are all refused, and no answer body may carry the password-hash field name.
    for (const char* outside : {"/../users.json", "/%2e%2e/users.json", "/users.json", "/api/dicapi/getCity.json"}) {
        auto result = client->Get(outside);
        ASSERT_TRUE(result) << outside;
        EXPECT_GE(result->status, 400) << outside;
        EXPECT_EQ(result->body.find("pbkdf2"), std::string::npos) << outside;
    }
}

TEST_F(SandboxTest, ServesAGivenCertificate) {
    TempDir folder;
    // Creates a CA plus a server certificate and key in a temporary folder.
    auto certificates = platform::crypto::LoopbackCertificates::create(folder.path());
    ASSERT_TRUE(certificates);
    sandbox::SandboxServer::Options options;
    options.certFile = certificates->serverCertificateFile;
    options.keyFile = certificates->serverKeyFile;
    // startSandbox keeps these certificate options while setting the data folder, config and clock
    // itself.
    startSandbox(options);
    EXPECT_EQ(server->certificateFile(), certificates->serverCertificateFile);

    // The given CA is the one to trust; a client that trusts another CA refuses the connection.
    for (const bool trusted : {true, false}) {
        TempDir otherFolder;
        auto other = platform::crypto::LoopbackCertificates::create(otherFolder.path());
        ASSERT_TRUE(other);
        httplib::SSLClient fresh("127.0.0.1", server->port());
        fresh.set_ca_cert_path((trusted ? certificates->caFile : other->caFile).string());
        fresh.enable_server_certificate_verification(true);
        auto result = fresh.Get("/upload/car/car-1.png");
        EXPECT_EQ(static_cast<bool>(result), trusted);
    }
}

TEST(SandboxStart, RefusesToStartWithoutItsDataOrWithHalfACertificate) {
    auto config = platform::Config::load(mulan::test::sourceTree() / "resources" / "config.json");
    TempDir empty;
    struct Case {
        const char* what;
        sandbox::SandboxServer::Options options;
    };
    // Each case differs in one way from a working setup, because the loop below fills in the real
    // config and data folder wherever a case left them unset.
    std::vector<Case> cases(4);
    cases[0].what = "a data folder without users";
    cases[0].options.dataDir = empty.path();
    cases[1].what = "a certificate without its key";
    cases[1].options.certFile = empty.path() / "server.pem";
    cases[2].what = "certificate files that do not exist";
    cases[2].options.certFile = empty.path() / "server.pem";
    cases[2].options.keyFile = empty.path() / "server-key.pem";
    cases[3].what = "no signing constant";
    // A config holding another key but no signingConstant.
    cases[3].options.config = platform::Config(json{{"voiceCodeConstant", "x"}});
    for (auto& c : cases) {
        if (!c.options.config) c.options.config = config;
        if (!c.options.dataDir) c.options.dataDir = kData;
        sandbox::SandboxServer server(c.options);
        // start returns an empty value on refusal and leaves the server not running.
        EXPECT_FALSE(server.start()) << c.what;
        EXPECT_FALSE(server.isRunning()) << c.what;
    }
}

TEST(SandboxStart, TwoSandboxesRunSideBySideAndAPortInUseIsRefused) {
    auto config = platform::Config::load(mulan::test::sourceTree() / "resources" / "config.json");
    sandbox::SandboxServer::Options options;
    options.dataDir = kData;
    options.config = config;
    sandbox::SandboxServer first(options), second(options);
    // Neither server sets a port, and the second still starts, on a port other than the first's
    // and with its own CA file.
    auto port = first.start();
    ASSERT_TRUE(port);
    ASSERT_TRUE(second.start());
    EXPECT_NE(first.port(), second.port());
    EXPECT_NE(first.caFile(), second.caFile());

    // Asking for the port the first server holds makes the third fail to start.
    options.port = *port;
    sandbox::SandboxServer third(options);
    EXPECT_FALSE(third.start());
    first.stop();
    // A second stop is tolerated, and stopping one server leaves the other running.
    first.stop();
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(second.isRunning());
}

}  // namespace
}  // namespace mulan::test
