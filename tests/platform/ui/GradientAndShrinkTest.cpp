/*
 * Checks how linear gradients pick colours, how gradient strokes and gradient-coloured text appear
 * in the SVG picture of the screen, and how one-line labels and button titles shrink their font to
 * fit. The fixture sets a 375 by 667 screen and shows a white window filling it. picture lays the
 * application out before taking the SVG, so views added or changed just before it are drawn in
 * their final frames. Assertions look for exact fragments of the SVG text, so attribute order and
 * number formatting matter.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/TextChecks.h"

namespace mulan::ui {
namespace {

using test::has;

// In the SVG these colours appear as #5762b8, #5871c8 and #4d79ce.
const Color kDeep = Color::rgb(87, 98, 184), kMiddle = Color::rgb(88, 113, 200), kLight = Color::rgb(77, 121, 206);

class GradientAndShrinkTest : public ::testing::Test {
protected:
    GradientAndShrinkTest() {
        Application::shared().setScreenSize({375, 667});
        window = std::make_shared<Window>(Application::shared().screenBounds());
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
    }
    std::string picture() {
        Application::shared().layoutIfNeeded();
        return svgPictureOfScreen();
    }

    test::AppHarness harness;
    std::shared_ptr<Window> window;
};

TEST(LinearGradientTest, ColoursAlongTheLineFollowTheirLocations) {
    // With stops at 0.3 and 1, every share up to 0.3 gives kDeep and every share from 1 up gives
    // kMiddle.
    const LinearGradient twoStops{{kDeep, kMiddle}, {0.3, 1}};
    // With no locations given, the three colours are spread evenly, at 0, 0.5 and 1.
    const LinearGradient even{{Color::black(), Color::white(0.5), Color::whiteColor()}};
    // For 0.44 the share between the stops is (0.44 − 0.3) / 0.7 = 0.2, so each channel moves a
    // fifth of the way: 87 + 0.2 → 87, 98 + 3 = 101, 184 + 3.2 → 187.
    const struct {
        const LinearGradient* gradient;
        double share;
        Color expected;
    } cases[] = {
        {&twoStops, 0, kDeep},   {&twoStops, 0.3, kDeep},          {&twoStops, 1, kMiddle},
        {&twoStops, 2, kMiddle}, {&twoStops, 0.44, Color::rgb(87, 101, 187)},
        {&even, 0.5, Color::white(0.5)}, {&even, 0.25, Color::white(0.25)}, {&even, -1, Color::black()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.gradient->colorAt(c.share), c.expected) << c.share;

    // Laid over a box and running up it, the last colour is at the box's top.
    const GradientFill upwards{{{kMiddle, kLight}, {0.3, 1}, {0.5, 1}, {0.5, 0}}, Rect{100, 0, 100, 200}};
    // Start (0.5, 1) and end (0.5, 0) map to (150, 200) and (150, 0). So the top has share 1,
    // giving kLight. At y 190 the share is (200 − 190) / 200 = 0.05, below 0.3, giving kMiddle.
    EXPECT_EQ(upwards.colorAt({150, 0}), kLight);
    EXPECT_EQ(upwards.colorAt({120, 190}), kMiddle);
    EXPECT_EQ(upwards.start(), (Point{150, 200}));
}

// Strokes the left half of a ring in a gradient, then a line in a plain colour.
class HalfRing : public DrawingView {
public:
    using DrawingView::DrawingView;

protected:
    // Width and cap are set before saveGState, so they survive restoreGState and the red line is
    // also stroked 15 wide. The clip and gradient come after the save and are undone by the
    // restore.
    void drawRect(GraphicsContext& context, const Rect&) override {
        const Rect left{0, 0, 50, 100};
        context.setLineWidth(15);
        context.setLineCap(LineCap::Round);
        context.saveGState();
        context.clipToRect(left);
        // Laid over the left half, the gradient runs in window space from (35, 20) to (35, 120).
        // That is the half's centre line at x 10 + 25, from its top to its bottom.
        context.setStrokeGradient({{kDeep, kMiddle}, {0.3, 1}}, left);
        context.addArc({50, 50}, 40, 0, 6.28, false);
        context.strokePath();
        context.restoreGState();
        context.setStrokeColor(Color::redColor());
        context.moveToPoint({0, 0});
        context.addLineToPoint({10, 0});
        context.strokePath();
    }
};

TEST_F(GradientAndShrinkTest, ShapesAndTextsPaintedWithAGradientAreSvgGradientsWhereTheyLie) {
    window->addSubview(std::make_shared<HalfRing>(Rect{10, 20, 100, 100}));
    // Digits coloured by a gradient over a box three times their height, as a gradient layer they mask.
    auto digits = std::make_shared<Label>(Rect{10, 200, 200, 50});
    digits->setText("712");
    // The box starts 100 points above the label and is 300 tall. On screen the gradient therefore
    // runs from y 100 to 400 along x 110, the label's centre, with its three colours at 0, 0.5 and
    // 1.
    digits->setTextGradient(LinearGradient{{kLight, kMiddle, Color::redColor()}}, Rect{0, -100, 200, 300});
    window->addSubview(digits);
    const std::string svg = picture();

    // The half ring's gradient is drawn first, so it is gradient1 and the digits' gradient is
    // gradient2.
    EXPECT_TRUE(has(svg, "<linearGradient id=\"gradient1\" gradientUnits=\"userSpaceOnUse\" x1=\"35\" y1=\"20\" "
                         "x2=\"35\" y2=\"120\"><stop offset=\"0.3\" stop-color=\"#5762b8\"/>"
                         "<stop offset=\"1\" stop-color=\"#5871c8\"/></linearGradient>"))
        << svg;
    EXPECT_TRUE(has(svg, "stroke=\"url(#gradient1)\" stroke-width=\"15\" stroke-linejoin=\"miter\" "
                         "stroke-linecap=\"round\""))
        << svg;
    EXPECT_TRUE(has(svg, "stroke=\"#ff0000\" stroke-width=\"15\" stroke-linejoin=\"miter\"")) << "a colour ends it";

    EXPECT_TRUE(has(svg, "x1=\"110\" y1=\"100\" x2=\"110\" y2=\"400\"><stop offset=\"0\" stop-color=\"#4d79ce\"/>"
                         "<stop offset=\"0.5\" stop-color=\"#5871c8\"/><stop offset=\"1\" stop-color=\"#ff0000\"/>"))
        << svg;
    EXPECT_TRUE(has(svg, "fill=\"url(#gradient2)\">712</tspan>")) << svg;

    // Clearing the text gradient returns the digits to a plain black fill.
    digits->setTextGradient(std::nullopt);
    EXPECT_TRUE(has(picture(), "fill=\"#000000\">712</tspan>"));
}

TEST_F(GradientAndShrinkTest, AOneLineLabelThatAdjustsDrawsAtTheLargestSizeThatFitsDownToItsMinimum) {
    // "梅赛德斯-奔驰" is 97.5 wide at 15 points.
    const std::string name = "梅赛德斯-奔驰";
    // At width 78 the scale is 78 / 97.5 = 0.8, giving 12 points. A minimum of 0.9 gives 13.5
    // points, still 87.75 wide, so that text is cut.
    const struct {
        double width;
        bool adjusts;
        double minimumScale;
        int lines;
        const char* fontSize;
        bool whole;
    } cases[] = {
        {78, true, 0, 1, "12", true},        // 0.8 of the size fits
        {200, true, 0, 1, "15", true},       // fits already: never grows
        {78, true, 0.9, 1, "13.5", false},   // the minimum does not fit: cut at it
        {78, false, 0, 1, "15", false},      // a label that does not adjust is cut
        {78, true, 0, 0, "15", true},        // more lines: wrapped instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto label = std::make_shared<Label>(Rect{10, 100, c.width, 40});
        label->setFont(Font::system(15));
        label->setText(name);
        label->setNumberOfLines(c.lines);
        label->setAdjustsFontSizeToFitWidth(c.adjusts);
        label->setMinimumScaleFactor(c.minimumScale);
        window->addSubview(label);
        const std::string svg = picture();
        EXPECT_TRUE(has(svg, std::string("font-size=\"") + c.fontSize + "\"")) << svg;
        // The name appears whole in one tspan only when it is a single uncut line; wrapped text
        // does not.
        EXPECT_EQ(has(svg, ">" + name + "</tspan>"), c.whole && c.lines == 1) << svg;
        EXPECT_EQ(has(svg, "…"), !c.whole) << svg;
        // The room the label asks for is its text's in its own font.
        EXPECT_DOUBLE_EQ(label->sizeThatFits({}).width, 97.5);
        // Removing the label keeps each case's picture to its own label.
        label->removeFromSuperview();
    }
}

TEST_F(GradientAndShrinkTest, AButtonTitleThatAdjustsShowsALongNameWholeInItsWidth) {
    auto button = std::make_shared<Button>(Rect{200, 100, 80, 30});
    button->titleLabel()->setFont(Font::system(15));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->setTitle("梅赛德斯-奔驰");
    window->addSubview(button);
    const std::string svg = picture();
    EXPECT_TRUE(has(svg, ">梅赛德斯-奔驰</tspan>")) << svg;
    EXPECT_FALSE(has(svg, "…")) << svg;
    // A scale of 80 / 97.5 ≈ 0.82 brings the 97.5-wide title exactly to the button's 80-point
    // width, and the title label stays within it.
    EXPECT_NEAR(button->titleLabel()->fontScale(), 80 / 97.5, 1e-9);
    EXPECT_LE(button->titleLabel()->frame().maxX(), 80.0);

    // A short title keeps its size.
    button->setTitle("不限品牌");
    EXPECT_TRUE(has(picture(), ">不限品牌</tspan>"));
    EXPECT_EQ(button->titleLabel()->fontScale(), 1);
}

}  // namespace
}  // namespace mulan::ui
