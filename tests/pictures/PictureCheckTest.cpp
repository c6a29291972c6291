#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/image/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transform.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PictureCheck.h"

namespace mulan::test::pictures {
namespace {

using ui::Color;
using ui::Rect;

std::shared_ptr<platform::Bitmap> solid(int side, Color colour) {
    auto bitmap = std::make_shared<platform::Bitmap>(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto* p = bitmap->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(colour.red * 255);
            p[1] = static_cast<std::uint8_t>(colour.green * 255);
            p[2] = static_cast<std::uint8_t>(colour.blue * 255);
            p[3] = 255;
        }
    }
    return bitmap;
}

class PictureCheckTest : public ::testing::Test {
protected:
    PictureCheckTest() {
        window = std::make_shared<ui::Window>(ui::Application::shared().screenBounds());
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
    }

    std::shared_ptr<ui::Label> label(const std::string& text, Rect frame, Color colour,
                                     std::shared_ptr<ui::View> parent = nullptr) {
        auto made = std::make_shared<ui::Label>(frame);
        made->setText(text);
        made->setFont(ui::Font::system(16));
        made->setTextColor(colour);
        (parent ? parent : window)->addSubview(made);
        return made;
    }

    // A view that cuts what it holds to its bounds (a cell, a list).
    std::shared_ptr<ui::View> clipping(Rect frame) {
        auto made = std::make_shared<ui::View>(frame);
        made->setClipsToBounds(true);
        window->addSubview(made);
        return made;
    }

    // A picture of one colour, as large as its frame.
    std::shared_ptr<ui::ImageView> picture(Rect frame, Color colour, std::shared_ptr<ui::View> parent = nullptr) {
        auto made = std::make_shared<ui::ImageView>(frame);
        made->setImage(solid(static_cast<int>(frame.height()), colour));
        (parent ? parent : window)->addSubview(made);
        return made;
    }

    std::vector<Flag> flags() {
        ui::Application::shared().layoutIfNeeded();
        std::string error;
        auto found = check(ui::svgPictureOfScreen(), error);
        EXPECT_EQ(error, "");
        return found;
    }

    static std::vector<std::string> named(const std::vector<Flag>& flags, FlagKind kind) {
        std::vector<std::string> texts;
        for (const auto& flag : flags) {
            if (flag.kind == kind) texts.push_back(flag.text);
        }
        return texts;
    }

    AppHarness harness;
    std::shared_ptr<ui::Window> window;
};

TEST(ContrastRatio, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {1, 1, 1}), 21, 1e-9);
    EXPECT_NEAR(contrastRatio({1, 1, 1}, {1, 1, 1}), 1, 1e-9);
    // Red balance on the blue header: the pair a person could not read.
    EXPECT_NEAR(contrastRatio({241 / 255.0, 46 / 255.0, 82 / 255.0}, {27 / 255.0, 127 / 255.0, 202 / 255.0}), 1.06,
                0.01);
    EXPECT_NEAR(contrastRatio({0.2, 0.2, 0.2}, {1, 1, 1}), 12.63, 0.01);
}

TEST_F(PictureCheckTest, FlagsTextsThatDoNotStandOutFromWhatIsUnderThem) {
    struct Case {
        const char* text;
        Color colour;
        Color under;
        bool flagged;
    } cases[] = {
        {"白字白底", Color::whiteColor(), Color::whiteColor(), true},
        {"红字蓝底", Color::rgb(241, 46, 82), Color::rgb(27, 127, 202), true},
        {"浅灰白底", Color::rgb(216, 216, 216), Color::whiteColor(), true},
        {"白字蓝底", Color::whiteColor(), Color::rgb(0, 105, 183), false},
        {"深字白底", Color::rgb(51, 51, 51), Color::whiteColor(), false},
    };
    double y = 20;
    for (const auto& c : cases) {
        auto box = std::make_shared<ui::View>(Rect{0, y, 375, 40});
        box->setBackgroundColor(c.under);
        window->addSubview(box);
        label(c.text, {10, 10, 200, 20}, c.colour, box);
        y += 50;
    }
    const auto found = named(flags(), FlagKind::Contrast);
    for (const auto& c : cases) {
        EXPECT_EQ(std::count(found.begin(), found.end(), c.text), c.flagged ? 1 : 0) << c.text;
    }
}

TEST_F(PictureCheckTest, ATextInAGradientIsReadInTheColoursAtItsPlace) {
    // One gradient over 400 points, from white at its top to near black at its bottom, colours two texts: white
    // on white near the top, dark on white near the bottom.
    for (const auto& [text, y] : {std::pair{"浅色的字", 20.0}, std::pair{"深色的字", 360.0}}) {
        auto made = label(text, {10, y, 200, 20}, Color::black());
        made->setTextGradient(ui::LinearGradient{{Color::whiteColor(), Color::white(0.1)}}, Rect{0, -y, 200, 400});
    }
    EXPECT_EQ(named(flags(), FlagKind::Contrast), std::vector<std::string>{"浅色的字"});
}

TEST_F(PictureCheckTest, PlaceholdersHaveTheirOwnLowerFloor) {
    // #d8d8d8 on white is 1.42: too faint for a text, enough for a field's placeholder.
    auto field = std::make_shared<ui::TextField>(Rect{10, 20, 300, 40});
    field->setPlaceholder("请输入手机号");
    field->setPlaceholderColor(Color::rgb(216, 216, 216));
    window->addSubview(field);
    label("请输入密码", {10, 80, 300, 40}, Color::rgb(216, 216, 216));
    EXPECT_EQ(named(flags(), FlagKind::Contrast), std::vector<std::string>{"请输入密码"});
}

TEST_F(PictureCheckTest, FlagsTextsOverIconsAndOverOtherTexts) {
    // A small icon under the start of a text; a text inside a large background picture is what it is drawn on.
    picture(Rect{10, 14, 40, 40}, Color::rgb(0, 105, 183));
    label("总费用486.50", {20, 22, 200, 20}, Color::rgb(51, 51, 51));
    picture(Rect{0, 100, 375, 80}, Color::rgb(0, 105, 183));
    label("横幅上的字", {20, 130, 200, 20}, Color::whiteColor());
    label("最近一次", {20, 220, 200, 20}, Color::rgb(51, 51, 51));
    label("驾驶评分", {40, 222, 200, 20}, Color::rgb(51, 51, 51));
    // A sheet in front hides what is under it: the texts under it are not read together.
    label("被盖住", {20, 300, 200, 20}, Color::rgb(51, 51, 51));
    auto sheet = std::make_shared<ui::View>(Rect{0, 290, 375, 60});
    sheet->setBackgroundColor(Color::whiteColor());
    window->addSubview(sheet);
    label("盖在上面", {20, 302, 200, 20}, Color::rgb(51, 51, 51));

    const auto found = flags();
    EXPECT_EQ(named(found, FlagKind::OverPicture), std::vector<std::string>{"总费用486.50"});
    EXPECT_EQ(named(found, FlagKind::OverText), std::vector<std::string>{"驾驶评分"});
    EXPECT_TRUE(named(found, FlagKind::Contrast).empty());
}

TEST_F(PictureCheckTest, FlagsAPictureDrawnOverPartOfATextInItsOwnView) {
    // A badge laid on a caption of its cell cuts through it.
    auto cell = clipping(Rect{0, 20, 375, 60});
    label("照片模糊，请重新拍摄", {10, 20, 200, 20}, Color::rgb(51, 51, 51), cell);
    picture(Rect{40, 10, 38, 38}, Color::rgb(240, 132, 0), cell);
    // A picture floating over a whole list (drawn outside the list's clip) and a badge hiding a whole text are
    // covers, as a sheet is.
    auto list = clipping(Rect{0, 100, 375, 200});
    label("车主订单", {200, 20, 100, 20}, Color::rgb(51, 51, 51), list);
    label("已隐藏", {10, 120, 60, 20}, Color::rgb(51, 51, 51), list);
    picture(Rect{0, 110, 120, 40}, Color::rgb(0, 105, 183), list);
    picture(Rect{230, 110, 99, 49}, Color::rgb(0, 105, 183));

    const auto found = flags();
    EXPECT_EQ(named(found, FlagKind::UnderPicture), std::vector<std::string>{"照片模糊，请重新拍摄"});
    EXPECT_TRUE(named(found, FlagKind::OverPicture).empty());
}

TEST_F(PictureCheckTest, JudgesWhatIsSeenOfAScrolledTextAndWhatADrawnMenuCovers) {
    // A row half scrolled out of its list: its price lies in the part of the row's bar that is seen.
    auto list = clipping(Rect{0, 0, 375, 200});
    picture(Rect{0, 170, 375, 70}, Color::rgb(0, 105, 183), list);
    label("188", {280, 190, 60, 30}, Color::whiteColor(), list);
    // A menu whose body is a drawn rounded box hides the icon under it; its title is read on the menu.
    picture(Rect{290, 260, 70, 44}, Color::rgb(240, 132, 0));
    struct Menu : ui::DrawingView {
        using DrawingView::DrawingView;
        void drawRect(ui::GraphicsContext& context, const Rect& rect) override {
            context.setFillColor(Color::rgb(72, 72, 72));
            context.addRoundedRect(rect, 2);
            context.fillPath();
        }
    };
    window->addSubview(std::make_shared<Menu>(Rect{235, 250, 135, 80}));
    label("添加车辆", {280, 265, 80, 20}, Color::whiteColor());

    EXPECT_TRUE(flags().empty());
}

TEST_F(PictureCheckTest, TextsDimmedBehindAnAlertAreNotJudged) {
    label("浅字", {20, 20, 200, 20}, Color::rgb(230, 230, 230));
    auto dimming = std::make_shared<ui::View>(window->bounds());
    dimming->setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    window->addSubview(dimming);
    EXPECT_TRUE(flags().empty());
}

TEST_F(PictureCheckTest, FlagsMissingBundleArtworkButNotAPhotoStillOnItsWay) {
    auto missing = std::make_shared<ui::ImageView>(Rect{20, 20, 200, 100});
    missing->setImage(ui::imageNamed("no_such_artwork_anywhere"));
    window->addSubview(missing);
    auto photo = std::make_shared<ui::ImageView>(Rect{20, 200, 200, 100});
    photo->setImageWithURL("https://127.0.0.1:9/photos/car.jpg");
    window->addSubview(photo);
    const auto found = flags();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, FlagKind::MissingArtwork);
    EXPECT_EQ(found[0].text, "no_such_artwork_anywhere");
}

TEST_F(PictureCheckTest, ATextOverAPhotoStillOnItsWayIsJudgedOnceThePhotoCame) {
    // The loader answers when the test says so.
    std::function<void(ui::Image)> deliver;
    auto& loaders = ui::ImageLoaders::shared();
    const auto previous = loaders.remote;
    loaders.remote = [&](const std::string&, std::function<void(ui::Image)> done) { deliver = std::move(done); };
    auto photo = std::make_shared<ui::ImageView>(Rect{0, 20, 375, 200});
    photo->setImageWithURL("https://127.0.0.1:9/photos/car.jpg", solid(40, Color::rgb(212, 215, 217)));
    window->addSubview(photo);
    label("188", {300, 180, 60, 30}, Color::whiteColor());
    EXPECT_TRUE(named(flags(), FlagKind::Contrast).empty());

    ASSERT_TRUE(deliver);
    deliver(solid(40, Color::rgb(212, 215, 217)));  // the photo itself is as light as its stand-in
    EXPECT_EQ(named(flags(), FlagKind::Contrast), std::vector<std::string>{"188"});
    loaders.remote = previous;
}

TEST_F(PictureCheckTest, FlagsPillsWithoutWordsAndWordsThatRunOutOfTheirPill) {
    auto pill = [&](Rect frame, const std::string& text, double textWidth = 0) {
        auto made = std::make_shared<ui::View>(frame);
        made->setBackgroundColor(Color::rgb(0, 105, 183));
        made->setCornerRadius(frame.height() / 4);
        window->addSubview(made);
        if (!text.empty()) {
            label(text, {0, 0, textWidth ? textWidth : frame.width(), frame.height()}, Color::whiteColor(), made);
        }
        return made;
    };
    pill({10, 20, 45, 15}, "");                       // a tag that lost its words
    pill({10, 60, 60, 20}, "满车日打折满车日打折", 160);  // words wider than their pill
    pill({10, 100, 90, 24}, "送车上门");            // right
    // A badge showing a picture, a round dot and a thin bar are not pills without words.
    auto badge = pill({10, 140, 45, 15}, "");
    picture({15, 0, 15, 15}, Color::rgb(240, 132, 0), badge);
    pill({10, 180, 20, 20}, "");
    pill({10, 220, 200, 6}, "");

    const auto found = flags();
    EXPECT_EQ(named(found, FlagKind::EmptyPill), std::vector<std::string>{"#0069b7 45x15"});
    EXPECT_EQ(named(found, FlagKind::PillText), std::vector<std::string>{"满车日打折满车日打折"});
}

TEST_F(PictureCheckTest, FlagsATranslucentListWhoseTextsLieOverTheScreenUnderIt) {
    label("京A·3K721 大众 朗逸", {120, 90, 200, 20}, Color::rgb(51, 51, 51));
    label("进行中", {20, 330, 80, 20}, Color::rgb(51, 51, 51));
    label("已完成", {120, 250, 200, 20}, Color::rgb(51, 51, 51));
    // A list of plates whose rows barely cover the order list under it: both lists read at once.
    auto list = std::make_shared<ui::View>(Rect{110, 74, 150, 88});
    list->setAlpha(0.7);
    list->setBackgroundColor(Color::rgb(246, 246, 246, 0.2));
    window->addSubview(list);
    label("全    部", {0, 12, 150, 20}, Color::rgb(51, 51, 51), list);
    // The same list on rows of 70 %: what is under it is a faint shade.
    auto menu = std::make_shared<ui::View>(Rect{110, 240, 150, 88});
    menu->setAlpha(0.7);
    menu->setBackgroundColor(Color::rgb(246, 246, 246));
    window->addSubview(menu);
    label("收入记录", {0, 12, 150, 20}, Color::rgb(51, 51, 51), menu);
    // An opaque sheet over the other text, and a dimming layer without texts of its own, are right.
    auto sheet = std::make_shared<ui::View>(Rect{0, 310, 375, 60});
    sheet->setBackgroundColor(Color::whiteColor());
    window->addSubview(sheet);
    label("取消", {20, 20, 80, 20}, Color::rgb(51, 51, 51), sheet);
    auto dimming = std::make_shared<ui::View>(Rect{0, 400, 375, 200});
    dimming->setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    label("暗处", {20, 450, 80, 20}, Color::whiteColor());
    window->addSubview(dimming);

    EXPECT_EQ(named(flags(), FlagKind::SeeThrough), std::vector<std::string>{"全    部"});
}

TEST_F(PictureCheckTest, ReadsTurnedPicturesWhereTheyShow) {
    // A picture that stood upright over part of a caption of its list, swung away from it by a half turn about its
    // right end: it no longer covers the caption. Another one swung onto a caption covers part of it.
    auto list = clipping(Rect{0, 100, 375, 200});
    label("车主订单", {40, 20, 100, 20}, Color::rgb(51, 51, 51), list);
    auto swung = picture(Rect{80, 10, 150, 40}, Color::rgb(0, 105, 183), list);
    ui::setTransform(*swung, {-1, 0, 0, -1, 150, 0});  // now from x 230 on
    label("我的订单", {40, 150, 100, 20}, Color::rgb(51, 51, 51), list);
    auto onto = picture(Rect{200, 140, 150, 40}, Color::rgb(0, 105, 183), list);
    ui::setTransform(*onto, {-1, 0, 0, -1, -150, 0});  // now from x 50 to 200

    const auto found = flags();
    EXPECT_EQ(named(found, FlagKind::UnderPicture), std::vector<std::string>{"我的订单"});
}

TEST_F(PictureCheckTest, FlagsAnIconDrawnAtSeveralTimesItsSize) {
    // A 12-point icon (two colours, drawn at twice its points): blown up over a photo's corner, and at its size.
    auto icon = [] {
        auto bitmap = solid(24, Color::rgb(240, 132, 0));
        bitmap->scale = 2;
        for (int x = 0; x < 24; ++x) bitmap->pixel(x, 12)[3] = 0;
        return bitmap;
    };
    auto blownUp = std::make_shared<ui::ImageView>(Rect{250, 100, 97, 95});
    blownUp->setImage(icon());
    window->addSubview(blownUp);
    auto right = std::make_shared<ui::ImageView>(Rect{20, 100, 12, 12});
    right->setImage(icon());
    window->addSubview(right);
    // A tile of one colour stretched over the screen is a dimming layer, not an icon.
    auto tile = std::make_shared<ui::ImageView>(Rect{0, 300, 375, 200});
    tile->setImage(solid(20, Color::rgb(0, 0, 0)));
    window->addSubview(tile);

    const auto found = flags();
    ASSERT_EQ(named(found, FlagKind::BlownUp).size(), 1u);
    EXPECT_NE(std::find_if(found.begin(), found.end(),
                           [](const Flag& f) { return f.kind == FlagKind::BlownUp && f.details.find("at 250,") != std::string::npos; }),
              found.end());
}

TEST_F(PictureCheckTest, FlagsTwoTipsAtOnce) {
    // A screen's tip, then the next screen's over the window while the first still shows.
    auto screen = std::make_shared<ui::View>(window->bounds());
    window->addSubview(screen);
    auto tip = [](ui::View& over, const std::string& text) {
        auto hud = ui::ProgressHUD::showHUDAddedTo(over, false);
        hud->setMode(ui::ProgressHUD::Mode::Text);
        hud->setLabelText(text);
        hud->setMargin(10);
    };
    tip(*screen, "验证码已发送，请您注意查收");
    EXPECT_TRUE(named(flags(), FlagKind::TwoTips).empty());
    tip(*window, "注册成功");
    EXPECT_EQ(named(flags(), FlagKind::TwoTips), std::vector<std::string>{"注册成功"});
}

TEST_F(PictureCheckTest, FlagsTwoLinesOfTextThatTouch) {
    // Two lines 11 points apart: their glyph bands barely overlap, but the glyphs run into each other.
    label("您还不是沐岚租客哦~", {20, 200, 300, 20}, Color::rgb(51, 51, 51));
    label("点击或上拉加载更多", {20, 211, 300, 20}, Color::rgb(90, 90, 90));
    // Two lines of a list, 20 points apart, are right.
    label("驾驶得分每周计算一次", {20, 300, 300, 20}, Color::rgb(51, 51, 51));
    label("只有通过租客认证才能租车哦", {20, 320, 300, 20}, Color::rgb(51, 51, 51));
    EXPECT_EQ(named(flags(), FlagKind::OverText), std::vector<std::string>{"点击或上拉加载更多"});
}

TEST_F(PictureCheckTest, FlagsATextCutInAViewNarrowerThanItsRoom) {
    const std::string text = "用车时间：12月21日 09:00至12月22日 18:00";
    struct Case {
        const char* what;
        bool badge;        // a badge right of the text
        bool badgeHidden;  // …which is not shown
        bool flagged;
    } cases[] = {
        {"room kept for a badge that is not shown", true, true, true},
        {"room taken by the badge shown", true, false, false},
        {"no room beside it", false, false, false},
    };
    double y = 60;
    for (const auto& c : cases) {
        auto row = std::make_shared<ui::View>(Rect{0, y, 320, 40});
        window->addSubview(row);
        auto made = label(text, {10, 10, 220, 20}, Color::rgb(51, 51, 51), row);
        if (c.badge) {
            auto badge = std::make_shared<ui::View>(Rect{240, 10, 60, 20});
            badge->setBackgroundColor(Color::rgb(240, 132, 0));
            badge->setHidden(c.badgeHidden);
            row->addSubview(badge);
        } else {
            made->setFrame({10, 10, 300, 20});
            made->setText(text + text);
        }
        y += 60;
    }
    const auto found = named(flags(), FlagKind::Narrow);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].ends_with("…"));
    // Laid out from the right, a value keeps two characters from the title on its left.
    auto row = std::make_shared<ui::View>(Rect{0, 300, 320, 40});
    window->addSubview(row);
    label("交车地点", {15, 10, 80, 20}, Color::rgb(51, 51, 51), row);
    label("北京市朝阳区望京SOHO T1停车场", {120, 10, 185, 20}, Color::rgb(51, 51, 51), row)
        ->setTextAlignment(ui::TextAlignment::Right);
    EXPECT_EQ(named(flags(), FlagKind::Narrow).size(), 1u);
}

// A picture of two colours, light over dark (so that it is no plain fill and no strip), of `width` × `height`
// points at twice the pixels.
std::shared_ptr<platform::Bitmap> twoColours(int width, int height) {
    auto bitmap = std::make_shared<platform::Bitmap>(width * 2, height * 2, 2.0);
    for (int y = 0; y < height * 2; ++y) {
        for (int x = 0; x < width * 2; ++x) {
            auto* p = bitmap->pixel(x, y);
            const bool light = (x < width) == (y < height);
            p[0] = light ? 240 : 0, p[1] = light ? 132 : 105, p[2] = light ? 0 : 183, p[3] = 255;
        }
    }
    return bitmap;
}

TEST_F(PictureCheckTest, FlagsAPictureDrawnFarFromItsProportions) {
    auto drawn = [&](std::shared_ptr<platform::Bitmap> bitmap, Rect frame) {
        auto made = std::make_shared<ui::ImageView>(frame);
        made->setImage(std::move(bitmap));
        window->addSubview(made);
    };
    drawn(twoColours(30, 30), {20, 20, 220, 8});    // an icon made into a range bar
    auto bar = twoColours(345, 6);                 // a bar made to stretch, drawn as a step's round mark
    bar->capLeft = 3, bar->capTop = 3;
    drawn(bar, {20, 60, 22, 22});
    drawn(twoColours(30, 30), {20, 100, 36, 30});  // near its own proportions
    auto button = twoColours(100, 44);             // a button's plate stretched along
    button->capLeft = 8, button->capTop = 22;
    drawn(button, {20, 150, 300, 44});
    // A strip whose rows are each of one colour (a shade from top to bottom) stretches across unseen.
    auto strip = std::make_shared<platform::Bitmap>(2, 40, 2.0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 2; ++x) {
            auto* p = strip->pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(y * 6), p[3] = 255;
        }
    }
    drawn(strip, {0, 220, 375, 20});

    const auto found = flags();
    EXPECT_EQ(named(found, FlagKind::Squashed).size(), 2u);
    for (const auto& flag : found) {
        if (flag.kind != FlagKind::Squashed) continue;
        EXPECT_TRUE(flag.details.find("at 20,20") != std::string::npos ||
                    flag.details.find("345x6 drawn at 22x22") != std::string::npos)
            << flag.details;
    }
}

// A stand-in for a remote picture is judged by no flag while the picture is on its way, wherever it is drawn: what
// the check says of a screen does not depend on how soon pictures came. A stand-in kept after a failed load is the
// picture a person sees, and is judged.
TEST_F(PictureCheckTest, AStandInIsJudgedOnlyOnceItsRemotePictureIsNoLongerAwaited) {
    std::vector<std::function<void(ui::Image)>> pending;
    auto& loaders = ui::ImageLoaders::shared();
    const auto previous = loaders.remote;
    loaders.remote = [&](const std::string&, std::function<void(ui::Image)> done) { pending.push_back(std::move(done)); };
    struct Case {
        const char* what;
        std::function<void(const std::string& url)> load;
        FlagKind kind;
    };
    // A 120x90 photo stand-in drawn across a 375x107 tile, and a small one blown up in a large picture view.
    const Case cases[] = {
        {"a tile's background",
         [&](const std::string& url) {
             auto tile = std::make_shared<ui::Button>(Rect{0, 100, 375, 107});
             tile->setBackgroundImageWithURL(url, twoColours(120, 90));
             window->addSubview(tile);
         },
         FlagKind::Squashed},
        {"an image view",
         [&](const std::string& url) {
             auto photo = std::make_shared<ui::ImageView>(Rect{20, 300, 150, 150});
             photo->setImageWithURL(url, twoColours(30, 30));
             window->addSubview(photo);
         },
         FlagKind::BlownUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool arrives : {true, false}) {
            for (const auto& view : std::vector<std::shared_ptr<ui::View>>(window->subviews().begin(),
                                                                           window->subviews().end())) {
                view->removeFromSuperview();
            }
            pending.clear();
            c.load("https://127.0.0.1:9/upload/scene/1.jpg");
            EXPECT_TRUE(named(flags(), c.kind).empty());
            ASSERT_EQ(pending.size(), 1u);
            pending[0](arrives ? twoColours(375, 107) : nullptr);
            EXPECT_EQ(named(flags(), c.kind).size(), arrives ? 0u : 1u) << (arrives ? "arrived" : "failed");
        }
    }
    loaders.remote = previous;
}

TEST_F(PictureCheckTest, FlagsASmallPictureRepeatedBehindAView) {
    // An arrow tiled behind a search box; a dimming tile of one colour behind an alert is right.
    auto box = std::make_shared<ui::View>(Rect{20, 100, 300, 30});
    box->setBackgroundColor(Color::pattern("common_return"));
    window->addSubview(box);
    auto fits = std::make_shared<ui::View>(Rect{20, 200, 22, 22});
    fits->setBackgroundColor(Color::pattern("common_return"));
    window->addSubview(fits);
    auto dimming = std::make_shared<ui::View>(Rect{0, 300, 375, 300});
    dimming->setBackgroundColor(Color::pattern("common_bg_black"));
    window->addSubview(dimming);
    EXPECT_EQ(named(flags(), FlagKind::Tiled), std::vector<std::string>{"common_return"});
}

TEST_F(PictureCheckTest, FlagsAnEmptyFrameOrButton) {
    // A frame picture of 70 × 44 stretched behind a button: an outline and nothing in it.
    auto frame = std::make_shared<platform::Bitmap>(140, 88, 2.0);
    for (int y = 0; y < 88; ++y) {
        for (int x = 0; x < 140; ++x) {
            const bool edge = x < 2 || y < 2 || x >= 138 || y >= 86;
            auto* p = frame->pixel(x, y);
            p[0] = p[1] = p[2] = 200, p[3] = edge ? 255 : 0;
        }
    }
    frame->capLeft = 8, frame->capTop = 22;
    auto button = [&](Rect place, const std::string& title) {
        auto made = std::make_shared<ui::Button>(place);
        made->setBackgroundImage(frame);
        if (!title.empty()) {
            made->setTitle(title);
            made->setTitleColor(Color::rgb(51, 51, 51));
        }
        window->addSubview(made);
    };
    button({20, 80, 69, 44}, "");
    button({120, 80, 69, 44}, "保险");
    // A bordered box with nothing in it; one around a photo; one around its words.
    auto bordered = [&](Rect place) {
        auto made = std::make_shared<ui::View>(place);
        made->setBorderWidth(1);
        made->setBorderColor(Color::rgb(0, 105, 183));
        window->addSubview(made);
        return made;
    };
    bordered({20, 160, 95, 44});
    auto ringed = std::make_shared<ui::ImageView>(Rect{0, 0, 49, 49});
    ringed->setImage(twoColours(49, 49));
    bordered({120, 160, 49, 49})->addSubview(ringed);
    label("GPS导航", {10, 10, 70, 20}, Color::rgb(0, 105, 183), bordered({200, 160, 95, 44}));

    // The button's picture, and the border (drawn half a point in).
    auto found = named(flags(), FlagKind::EmptyFrame);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"frame 69x44", "frame 94x43"}));
}

// A picture of `width` × `height` points at twice the pixels: a plate of `fill` at `alpha` (0…255) inside a
// two-pixel border of `border`, with rounded corners of `radius` points left transparent, as the buttons' artwork is.
std::shared_ptr<platform::Bitmap> plate(int width, int height, Color fill, int alpha, Color border, int radius) {
    auto bitmap = std::make_shared<platform::Bitmap>(width * 2, height * 2, 2.0);
    const int w = width * 2, h = height * 2, r = radius * 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The distance into the rounded corner, if the pixel lies in one.
            const int cx = x < r ? r - x : x >= w - r ? x - (w - r - 1) : 0;
            const int cy = y < r ? r - y : y >= h - r ? y - (h - r - 1) : 0;
            const double out = std::hypot(cx, cy) - r;
            const Color& c = out > -2 || x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? border : fill;
            auto* p = bitmap->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(c.red * 255), p[1] = static_cast<std::uint8_t>(c.green * 255);
            p[2] = static_cast<std::uint8_t>(c.blue * 255);
            p[3] = out > 0 ? 0 : &c == &border ? 255 : static_cast<std::uint8_t>(alpha);
        }
    }
    return bitmap;
}

TEST_F(PictureCheckTest, FlagsAChosenButtonWhoseTitleIsLostOnItsArtwork) {
    // The car-need form's chosen brands: a white title on a plate of 10 % blue over the white form; the unchosen
    // ones keep their dark title, and a chosen one on a full blue plate reads.
    const Color blue = Color::rgb(0, 105, 183);
    auto light = plate(70, 30, blue, 26, blue, 4), full = plate(70, 30, blue, 255, blue, 4);
    auto button = [&](Rect place, const std::string& title, std::shared_ptr<platform::Bitmap> chosen) {
        auto made = std::make_shared<ui::Button>(place);
        made->setBackgroundImage(plate(70, 30, Color::whiteColor(), 255, Color::rgb(200, 200, 200), 4));
        made->setBackgroundImage(std::move(chosen), ui::ControlState::Selected);
        made->setTitle(title);
        made->setTitleColor(Color::rgb(51, 51, 51));
        made->setTitleColor(Color::whiteColor(), ui::ControlState::Selected);
        made->setSelected(true);
        window->addSubview(made);
        return made;
    };
    button({20, 100, 70, 30}, "C级", light);
    button({100, 100, 70, 30}, "帕萨特", full);
    button({180, 100, 70, 30}, "E级", light)->setSelected(false);
    EXPECT_EQ(named(flags(), FlagKind::Contrast), std::vector<std::string>{"C级"});
}

TEST_F(PictureCheckTest, FlagsASmallButtonOfArtworkWithNoWordOnIt) {
    // The price ruler's way back to its suggested price: an orange pill of 60 × 18 drawn as the button's picture,
    // its word gone; the same pill behind its word, or behind an icon, is right.
    const Color orange = Color::rgb(240, 132, 0);
    auto pill = plate(60, 18, orange, 34, orange, 9);
    auto button = [&](double x) {
        auto made = std::make_shared<ui::Button>(Rect{x, 100, 60, 18});
        window->addSubview(made);
        return made;
    };
    button(20)->setImage(pill);
    auto worded = button(120);
    worded->setBackgroundImage(pill);
    worded->setTitle("建议价");
    worded->setTitleColor(orange);
    worded->titleLabel()->setFont(ui::Font::system(11));
    auto iconed = button(220);
    iconed->setBackgroundImage(pill);
    iconed->setImage(twoColours(12, 12));
    const auto found = named(flags(), FlagKind::EmptyFrame);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "frame 60x18");
}

// A pin of 30 × 36 points at twice the pixels: an orange drop with a white dot, on a transparent ground or on an
// opaque one of `ground`.
std::shared_ptr<platform::Bitmap> pin(std::optional<Color> ground) {
    auto bitmap = std::make_shared<platform::Bitmap>(60, 72, 2.0);
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 60; ++x) {
            const double d = std::hypot(x - 30, y - 28);
            const bool dot = d < 8, drop = d < 22 || (y >= 28 && y < 68 && std::abs(x - 30) < (68 - y) / 2);
            auto* p = bitmap->pixel(x, y);
            if (drop) {
                p[0] = 240, p[1] = dot ? 255 : 132, p[2] = dot ? 255 : 0, p[3] = 255;
                if (dot) p[0] = 255;
            } else if (ground) {
                p[0] = static_cast<std::uint8_t>(ground->red * 255);
                p[1] = static_cast<std::uint8_t>(ground->green * 255);
                p[2] = static_cast<std::uint8_t>(ground->blue * 255), p[3] = 255;
            } else {
                p[0] = p[1] = p[2] = p[3] = 0;
            }
        }
    }
    return bitmap;
}

TEST_F(PictureCheckTest, FlagsAnIconWhoseOpaqueGroundShowsAsABox) {
    // Pins over a map's ground: one on an opaque white square, one cut out; an icon on white over the white page
    // it is made for shows no box.
    auto map = std::make_shared<ui::View>(Rect{0, 80, 375, 300});
    map->setBackgroundColor(Color::rgb(234, 230, 223));
    window->addSubview(map);
    auto place = [&](std::shared_ptr<platform::Bitmap> bitmap, Rect frame, std::shared_ptr<ui::View> parent) {
        auto made = std::make_shared<ui::ImageView>(frame);
        made->setImage(std::move(bitmap));
        parent->addSubview(made);
    };
    place(pin(Color::whiteColor()), {100, 100, 15, 18}, map);
    place(pin(std::nullopt), {200, 100, 15, 18}, map);
    place(pin(Color::whiteColor()), {100, 500, 30, 36}, window);
    const auto found = flags();
    ASSERT_EQ(named(found, FlagKind::Ground).size(), 1u);
    for (const auto& flag : found) {
        if (flag.kind == FlagKind::Ground) {
            EXPECT_NE(flag.details.find("at 100,180"), std::string::npos) << flag.details;
        }
    }
}

TEST_F(PictureCheckTest, FlagsLabelsCutByTheScreensEdge) {
    // A wheel's month labels wider than their column: centred in a label that runs past the screen, "10" shows
    // its "1" only. One within the screen, one wholly beyond its edge (the next page of a strip), a sliver of a
    // strip's next item and one cut by the list it scrolls in are right.
    auto wheel = [&](Rect frame, const std::string& text) {
        label(text, frame, Color::rgb(51, 51, 51))->setTextAlignment(ui::TextAlignment::Center);
    };
    wheel({260, 100, 230, 30}, "10");
    wheel({200, 140, 150, 30}, "11");
    wheel({400, 180, 150, 30}, "12");
    wheel({-112, 220, 230, 30}, "19");
    label("本田", {374, 260, 60, 30}, Color::rgb(51, 51, 51));
    auto strip = clipping({20, 300, 300, 30});
    label("建议价150元", {-40, 0, 100, 30}, Color::rgb(51, 51, 51), strip);
    auto found = named(flags(), FlagKind::OffScreen);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"10", "19"}));
}

TEST(PictureCheck, FlagsATextThatRunsOutOfItsView) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"60\" viewBox=\"0 0 100 60\">\n"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"60\" fill=\"#ffffff\"/>\n"
        "<text x=\"10\" y=\"20\" data-view=\"10 5 40 20\"><tspan fill=\"#333333\" data-box=\"10 8 64 12.8\">"
        "租客资料租客</tspan></text>\n"
        "<text x=\"10\" y=\"50\" data-view=\"10 35 80 20\"><tspan fill=\"#333333\" data-box=\"10 38 64 12.8\">"
        "租客资料</tspan></text>\n"
        "</svg>\n";
    std::string error;
    const auto found = check(svg, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, FlagKind::Cut);
    EXPECT_EQ(found[0].text, "租客资料租客");
}

TEST(PictureCheck, ReadsAllowancesAndRefusesALineWithoutItsReason) {
    char folder[] = "/tmp/allowances.XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string file = std::string(folder) + "/allowed.txt";
    std::ofstream(file) << "# accepted\n\ncontrast \"计划出租\" the home tile places it so\n";
    std::string error;
    auto read = readAllowances(file, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].kind, FlagKind::Contrast);
    EXPECT_EQ((*read)[0].text, "计划出租");
    EXPECT_EQ((*read)[0].reason, "the home tile places it so");
    for (const char* bad : {"contrast \"计划出租\"\n", "blurry \"计划出租\" why\n", "cut 计划出租 why\n"}) {
        std::ofstream(file) << bad;
        EXPECT_FALSE(readAllowances(file, error)) << bad;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mulan::test::pictures
