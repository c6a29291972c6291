/*
 * Tests the static helpers of the screen toolbox one group at a time: trimming and masking text,
 * whole-text pattern checks, countdown and date formatting, MD5 and DES, image addresses and
 * loading, text measurement, screen classes and the user's verification name. The date tests run
 * under several time zones through ZoneScope to show the output is Beijing time under each zone
 * tried. Helpers that read the configuration run under an AppHarness built with a fixed DES IV and
 * web host, and one test changes that configuration mid-way to show the value is read at each
 * call.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screen/AbsViewControllerToolbox.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

using Toolbox = AbsViewControllerToolbox;

// Runs a block under another TZ and puts the previous one back.
class ZoneScope {
public:
    // The old value is copied into a string at once, since setenv may change the storage getenv
    // pointed to.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was unset before is unset again rather than set to some value, and tzset runs
    // after either branch so the C library sees the change.
    ~ZoneScope() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST(ToolboxTexts, TrimmingDealStringMaskAndDeleteSecond) {
    // Spaces, tabs and the ideographic space U+3000 are trimmed at both ends; the second case
    // shows that a line break stops the trim, so the spaces inside it survive.
    EXPECT_EQ(Toolbox::getStringByTrimming(" \t张三\u3000 "), "张三");
    EXPECT_EQ(Toolbox::getStringByTrimming("\n a b \n"), "\n a b \n");  // line breaks are not white space here
    EXPECT_EQ(Toolbox::getStringByTrimming("   "), "");
    EXPECT_EQ(Toolbox::stringByTrimmingCharactersInSet("\tx "), "x");

    // 19 characters fail and 20 pass, so 20 is the shortest accepted search text.
    EXPECT_FALSE(Toolbox::isValidateSearchStr(std::string(19, 'a')));
    EXPECT_TRUE(Toolbox::isValidateSearchStr(std::string(20, 'a')));
    EXPECT_TRUE(Toolbox::isValidateSearchStr("北京市朝阳区建国路八十八号现代城写字楼大厦"));  // 20 characters

    // An absent value and the literal text "(null)" both become empty, while other strings, even a
    // single space, pass unchanged. The JSON overload does the same for null and "(null)" but
    // returns any other JSON value as it is, here the number 12.
    EXPECT_EQ(Toolbox::dealString(std::optional<std::string>()), "");
    EXPECT_EQ(Toolbox::dealString(std::optional<std::string>("(null)")), "");
    EXPECT_EQ(Toolbox::dealString(std::optional<std::string>(" ")), " ");
    EXPECT_EQ(Toolbox::dealString(nlohmann::json(nullptr)), "");
    EXPECT_EQ(Toolbox::dealString(nlohmann::json("(null)")), "");
    EXPECT_EQ(Toolbox::dealString(nlohmann::json(12)), nlohmann::json(12));

    // Four stars replace the characters at indexes 3 to 6 and the rest is kept: 13812345678 keeps
    // 138 and 5678, and the 8-digit 12345678 keeps 123 and the final 8. A 7-digit text is returned
    // unmasked.
    EXPECT_EQ(Toolbox::stringHiddenPhoneCenterNum("13812345678"), "138****5678");
    EXPECT_EQ(Toolbox::stringHiddenPhoneCenterNum("1234567"), "1234567");
    EXPECT_EQ(Toolbox::stringHiddenPhoneCenterNum("12345678"), "123****8");

    // The last three characters are dropped, so ":45" goes and "abc" becomes empty; a text shorter
    // than three comes back whole, and nullopt stays nullopt.
    EXPECT_EQ(Toolbox::deleteSecond(std::string("2016-05-01 10:30:45")), "2016-05-01 10:30");
    EXPECT_EQ(Toolbox::deleteSecond(std::string("abc")), "");
    EXPECT_EQ(Toolbox::deleteSecond(std::string("ab")), "ab");
    EXPECT_EQ(Toolbox::deleteSecond(std::nullopt), std::nullopt);
}

TEST(ToolboxPatterns, WholeTextMatches) {
    struct Case {
        bool (*check)(std::string_view);
        const char* text;
        bool expected;
    };
    // Each check must match the whole text: a mobile number is exactly 11 digits starting with 1;
    // an email's last label fails with one letter, six letters or a digit; an identity number is
    // 18 or 15 characters with an optional final X of either case; and the card check is a digit
    // sum that an empty text passes.
    const Case cases[] = {
        {Toolbox::validateMobile, "13800000000", true},
        {Toolbox::validateMobile, "10000000000", true},  // only the leading 1 and the length count
        {Toolbox::validateMobile, "+8613800000000", false},
        {Toolbox::validateMobile, "138 0000 0000", false},
        {Toolbox::validateMobile, "1380000000", false},
        {Toolbox::validateMobile, "138000000001", false},
        {Toolbox::validateMobile, "23800000000", false},
        {Toolbox::validateEmail, "li.ming+car@mail.example.com", true},
        {Toolbox::validateEmail, "a@b.cn", true},
        {Toolbox::validateEmail, "a@b.c", false},
        {Toolbox::validateEmail, "a@b.museum", false},
        {Toolbox::validateEmail, "a@.cn", false},
        {Toolbox::validateEmail, "a@-.cn", true},  // the pattern asks no more of the domain
        {Toolbox::validateEmail, "@b.cn", false},
        {Toolbox::validateEmail, "a@b@c.cn", false},
        {Toolbox::validateEmail, "a@bcn", false},
        {Toolbox::validateEmail, "a b@c.cn", false},
        {Toolbox::validateEmail, "a@b.c1", false},
        {Toolbox::validateIdentityCard, "110105198001010011", true},
        {Toolbox::validateIdentityCard, "11010519800101001X", true},
        {Toolbox::validateIdentityCard, "11010519800101001x", true},
        {Toolbox::validateIdentityCard, "110105800101001", true},
        {Toolbox::validateIdentityCard, "11010580010100X", true},
        {Toolbox::validateIdentityCard, "1101051980010100X1", false},
        {Toolbox::validateIdentityCard, "1101051980010100", false},
        {Toolbox::validateIdentityCard, "", false},
        {Toolbox::creditCardIsValidWithNumber, "4111111111111111", true},
        {Toolbox::creditCardIsValidWithNumber, "4111111111111112", false},
        {Toolbox::creditCardIsValidWithNumber, "79927398713", true},
        {Toolbox::creditCardIsValidWithNumber, "", true},
        {Toolbox::creditCardIsValidWithNumber, "0a0", true},  // a non-digit counts as 0
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.expected) << c.text;
}

TEST(ToolboxDates, CountdownText) {
    // Milliseconds are cut to whole seconds and shown as minutes and seconds: 59 999 ms is 00:59,
    // and 3 725 000 ms is 3725 s, 62 minutes and 5 seconds, with minutes not rolling over into
    // hours.
    EXPECT_EQ(Toolbox::confromTime(0), "00:00");
    EXPECT_EQ(Toolbox::confromTime(59'999), "00:59");
    EXPECT_EQ(Toolbox::confromTime(600'000), "10:00");
    EXPECT_EQ(Toolbox::confromTime(3'725'000), "62:05");
    EXPECT_EQ(Toolbox::confromTime(-5'000), "00:00");  // a deadline already passed
}

TEST(ToolboxDates, FormatsInBeijingTimeInAnyZone) {
    for (const char* phoneZone : {"Asia/Shanghai", "UTC", "America/Los_Angeles"}) {
        SCOPED_TRACE(phoneZone);
        ZoneScope zone(phoneZone);
        // confromDate takes milliseconds: 1 500 000 000 000 is 02:40 UTC, shown as 10:40 Beijing
        // time under each zone, and the seconds are cut, not rounded.
        EXPECT_EQ(Toolbox::confromDate(1'500'000'000'000), "2017-07-14 10:40");
        EXPECT_EQ(Toolbox::confromDate(1'500'000'059'999), Toolbox::confromDate(1'500'000'000'000));  // cut
        EXPECT_EQ(Toolbox::confromOnlyMonthAndDay(1'500'000'000'000), "07月14日 10:40");
        // The date-only helpers take seconds as a double, and the .9 fraction does not carry into
        // the next second.
        EXPECT_EQ(Toolbox::confromOnlyDate(1'500'000'000.9), "2017-07-14");
        EXPECT_EQ(Toolbox::confromOnlyMD(1'500'000'000.0), "07-14");
        EXPECT_EQ(Toolbox::formatWeekDate(1'500'000'000.0), "07月14日 星期五 10:40");
        // 1 499 961 600 is 16:00 UTC, midnight in Beijing; half a second earlier still falls on
        // the 13th, so fractions are cut, not rounded.
        EXPECT_EQ(Toolbox::confromOnlyDate(1'499'961'600.0), "2017-07-14");  // Beijing midnight
        EXPECT_EQ(Toolbox::confromOnlyDate(1'499'961'599.5), "2017-07-13");  // half a second before
    }
}

TEST(ToolboxDates, WeekdayNames) {
    ZoneScope zone("UTC");
    const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Stepping whole days of 86 400 s from this Monday walks the names in order, Monday first and
    // Sunday last, with the clock staying at 00:00.
    const double monday = 1'499'616'000.0;  // 2017-07-10 00:00 Beijing time, a Monday
    for (int day = 0; day < 7; ++day) {
        const std::string text = Toolbox::formatWeekDate(monday + day * 86'400.0);
        EXPECT_EQ(text, "07月" + std::to_string(10 + day) + "日 " + names[day] + " 00:00");
    }
}

class ToolboxConfigured : public ::testing::Test {
protected:
    // The IV and web host are fixed so the DES vectors and image addresses below are known values.
    test::AppHarness harness{{.config = {{"desIv", "12345678"}, {"webHost", "img.example:8443"}}}};
};

TEST_F(ToolboxConfigured, Md5OfUtf8Bytes) {
    EXPECT_EQ(Toolbox::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Toolbox::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(ToolboxConfigured, DesKnownVectorsBothWays) {
    // Vectors from `openssl enc -des-cbc` with key "73915264" and IV "12345678".
    const struct {
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"6222020200112233445", "cf8i4DYAdLdq0UB3+W9JUuGbz3m0v3s1"},
        {"工商银行", "CexpPDxWUGcn/sw/VWbxMw=="},
        {"", "mmBOViAURzg="},
    };
    for (const auto& v : vectors) {
        // Each vector is checked in both directions with the same key text, and the cipher side is
        // compared as base64 text.
        EXPECT_EQ(Toolbox::encryptUseDES(v.plain, "73915264"), v.cipher);
        EXPECT_EQ(Toolbox::decryptUseDES(v.cipher, "73915264"), v.plain);
    }
    // Only the first eight bytes of the key text count.
    EXPECT_EQ(Toolbox::decryptUseDES("cf8i4DYAdLdq0UB3+W9JUuGbz3m0v3s1", "73915264-and-more"), "6222020200112233445");
}

TEST_F(ToolboxConfigured, DesFailuresAreAbsent) {
    // Every failure gives nullopt rather than an empty string, so the empty plain text of the
    // third vector stays distinct from an error.
    EXPECT_EQ(Toolbox::decryptUseDES("not base64!", "73915264"), std::nullopt);
    EXPECT_EQ(Toolbox::decryptUseDES("cf8i4DYAdLdq0UB3+W9JUuGbz3m0v3s", "73915264"), std::nullopt);  // bad padding
    EXPECT_EQ(Toolbox::decryptUseDES("cf8i4DYAdLdq0UB3+W9JUuGbz3m0", "73915264"), std::nullopt);  // 21 bytes
    EXPECT_EQ(Toolbox::decryptUseDES("cf8i4DYAdLdq0UB3+W9JUuGbz3m0v3s1", "00000000"), std::nullopt);  // wrong key
    EXPECT_EQ(Toolbox::decryptUseDES("UV/HAjV3Q14=", "73915264"), std::nullopt);  // decrypts to bytes that are not UTF-8
    // The 1024-byte limit of the cipher text.
    const std::string longest(1023, '1');
    const auto cipher = Toolbox::encryptUseDES(longest, "73915264");
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(Toolbox::decryptUseDES(*cipher, "73915264"), longest);
    EXPECT_EQ(Toolbox::encryptUseDES(std::string(1024, '1'), "73915264"), std::nullopt);
}

TEST_F(ToolboxConfigured, DesInitialValueComesFromTheConfiguration) {
    // The IV is read from the configuration at each call, so changing it changes the cipher text
    // for the same plain text and key.
    harness.services().config().set("desIv", "87654321");
    EXPECT_NE(Toolbox::encryptUseDES("6222020200112233445", "73915264"), "cf8i4DYAdLdq0UB3+W9JUuGbz3m0v3s1");
}

TEST_F(ToolboxConfigured, ImageAddresses) {
    // An address is https, the configured host with its port, then the path; a size adds "_" and
    // the size before the extension of the last path part.
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string("/upload/car/12.jpg")), "https://img.example:8443/upload/car/12.jpg");
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string("/upload/car/12.jpg"), 256ul),
              "https://img.example:8443/upload/car/12_256.jpg");
    // A dot in a directory is not taken as the extension: "/a.b/c" has none, so the size goes at
    // the very end.
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string("/a.b/c.png"), 64ul), "https://img.example:8443/a.b/c_64.png");
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string("/a.b/c"), 64ul), "https://img.example:8443/a.b/c_64");
    // A path without its leading "/" cannot change the host.
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string("@evil.example/x.jpg")),
              "https://img.example:8443/@evil.example/x.jpg");
    // An empty or absent path gives no address at all.
    EXPECT_EQ(Toolbox::imageURLWithPath(std::string()), std::nullopt);
    EXPECT_EQ(Toolbox::imageURLWithPath(std::nullopt), std::nullopt);

    const struct {
        double width;
        unsigned long size;
    } sizes[] = {{0, 64}, {32, 64}, {32.9, 64}, {33, 128}, {64, 128}, {100, 256}, {128, 256}, {129, 512}, {300, 512}};
    // The width picks the server image size; 32.9 staying at 64 while 33 moves up to 128 shows a
    // fractional width is not rounded up.
    for (const auto& s : sizes) EXPECT_EQ(Toolbox::imageSizeForWidth(s.width), s.size) << s.width;
}

// Image views ask the image loader for the address of the server image, with the placeholder shown meanwhile.
TEST_F(ToolboxConfigured, ImageViewsLoadTheServerImage) {
    std::vector<std::string> asked;
    // The remote loader is replaced: it records each address and answers at once with an 8×8
    // bitmap, so completions run before setImageWithURL returns.
    ui::ImageLoaders::shared().remote = [&asked](const std::string& url, std::function<void(platform::Image)> done) {
        asked.push_back(url);
        done(std::make_shared<const platform::Bitmap>(8, 8));
    };
    const std::optional<std::string> path = "/upload/car/12.jpg";

    ui::ImageView wide(ui::Rect{0, 0, 100, 60});
    int completions = 0;
    // With the size flag set, the 100-wide view asks for the 256 size; only this call passes a
    // completion, which counts one loaded image.
    Toolbox::setImageWithURL(path, wide, ui::imageNamed("default-head"), true, [&](platform::Image image) {
        completions += image ? 1 : 0;
    });
    ui::ImageView byName(ui::Rect{0, 0, 100, 60});
    Toolbox::setImageWithURL(path, byName, "default-head");  // the size flag is set but has no effect here
    ui::ImageView plain(ui::Rect{0, 0, 100, 60});
    Toolbox::setImageWithURL(path, plain, ui::imageNamed("default-head"), false, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"https://img.example:8443/upload/car/12_256.jpg",
                                               "https://img.example:8443/upload/car/12.jpg",
                                               "https://img.example:8443/upload/car/12.jpg"}));
    EXPECT_EQ(completions, 1);

    // No address: the placeholder stays and nothing is asked.
    ui::ImageView empty(ui::Rect{0, 0, 100, 60});
    // With no path and no placeholder given, the view shows the default car image.
    Toolbox::setImageWithURL(std::nullopt, empty);
    EXPECT_EQ(asked.size(), 3u);
    ASSERT_TRUE(empty.image());
    EXPECT_EQ(empty.image()->name, "default-carImage");

    const auto container = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 200});
    // The new view is added to the container, filled by aspect and clipped; it asks for the plain
    // address, not a sized one.
    const auto loaded = Toolbox::loadImageViewWithURL(path, ui::Rect{10, 10, 32, 32}, *container);
    EXPECT_EQ(loaded->superview(), container.get());
    EXPECT_EQ(loaded->contentMode(), ui::ContentMode::AspectFill);
    EXPECT_TRUE(loaded->clipsToBounds());
    EXPECT_EQ(asked.back(), "https://img.example:8443/upload/car/12.jpg");
}

TEST(ToolboxLayout, TextMeasurementOnTheToolkitMetrics) {
    test::AppHarness harness;
    // Wide characters are one font size wide, others half; a line is 1.2 font sizes high.
    EXPECT_FLOAT_EQ(Toolbox::calculateTextHeight("abc", 100, 10), 12.0f);
    EXPECT_FLOAT_EQ(Toolbox::calculateTextHeight("中文中文中文", 25, 10), 36.0f);  // two characters a line
    EXPECT_FLOAT_EQ(Toolbox::calculateTextHeight("", 100, 10), 0.0f);
    EXPECT_FLOAT_EQ(Toolbox::calculateTextWidth("ab中", 10, 20), 20.0f);
    EXPECT_FLOAT_EQ(Toolbox::calculateTextWidth("ab\n中文中", 10, 100), 30.0f);
    // A height below one line still measures that line, as the side menu's rows rely on (16-point text, 13 high).
    EXPECT_FLOAT_EQ(Toolbox::calculateTextWidth("我的订单", 16, 13), 64.0f);
}

TEST(ToolboxLayout, ALabelAsHighAsTheMeasuredTextShowsEveryLine) {
    test::AppHarness harness;
    // Heights such as 4 × 14.4 are not whole floats: narrowed downwards they came a hair short of the lines.
    const struct {
        double fontSize, width;
        int lines;
    } cases[] = {{12, 24, 4}, {12, 24, 7}, {13, 26, 3}, {15, 30, 5}, {15, 30, 9}, {11, 22, 6}, {17, 34, 10}};
    for (const auto& c : cases) {
        const std::string text = [&] {
            std::string s;
            for (int k = 0; k < c.lines; ++k) s += "中文";  // two wide characters fill a line
            return s;
        }();
        // The measured height must cover lines × 1.2 × font size in full, and a label of that
        // height must lay out every line, none dropped.
        const float height = Toolbox::calculateTextHeight(text, c.width, c.fontSize);
        EXPECT_GE(static_cast<double>(height), c.lines * 1.2 * c.fontSize) << c.fontSize << " × " << c.lines;
        auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, c.width, height});
        label->setFont(ui::Font::system(c.fontSize));
        label->setNumberOfLines(0);
        label->setText(text);
        EXPECT_EQ(label->textLayout().lines.size(), static_cast<std::size_t>(c.lines)) << c.fontSize << " × " << c.lines;
    }
}

TEST(ToolboxLayout, ScreenClass) {
    test::AppHarness harness;
    const struct {
        double width, height, scale;
        bool phone;
        unsigned expected;
    } cases[] = {
        {320, 480, 2, true, 1}, {320, 568, 2, true, 2}, {375, 667, 2, true, 3}, {414, 736, 3, true, 4},
        {768, 1024, 2, false, 3}, {320, 480, 0, true, 3}, {320, 480, 1, true, 1}, {375, 667, 3, true, 4},
    };
    for (const auto& c : cases) {
        // The class depends on size and scale: 320×480 is class 1 at scale 1 or 2 but 3 at scale
        // 0, 375×667 is 3 at scale 2 and 4 at scale 3, and a non-phone 768×1024 is 3.
        // isRunningOniPhone4 holds exactly for class 1.
        ui::Application::shared().setScreen(ui::Screen{{c.width, c.height}, c.scale, c.phone});
        EXPECT_EQ(Toolbox::currentResolution(), c.expected) << c.width << "x" << c.height << "@" << c.scale;
        EXPECT_EQ(Toolbox::isRunningOniPhone4(), c.expected == 1);
    }
}

TEST(ToolboxUser, VerificationStateName) {
    test::AppHarness harness;
    const struct {
        std::optional<std::string> renter, owner;
        const char* expected;
    } cases[] = {
        {"4", "4", "认证租客及车主"}, {"4", "3", "认证租客"}, {"0", "4", "认证车主"},
        {"2", "2", "注册未认证用户"}, {std::nullopt, std::nullopt, "注册未认证用户"},
    };
    for (const auto& c : cases) {
        // "4" marks a role as verified: both roles give the combined name, one role gives its own
        // name, and the other values here, absent ones included, give the unverified name.
        UserModel& user = JXSingleton::shareInstance().global.userModel;
        user.tenantType = c.renter;
        user.carownerType = c.owner;
        EXPECT_EQ(Toolbox::getUserAuthenID(), c.expected);
    }
}

}  // namespace
}  // namespace mulan
