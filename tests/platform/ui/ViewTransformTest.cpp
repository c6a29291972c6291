#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/Transform.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PictureCheck.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

// The screen picture as drawn by rsvg-convert, read pixel by pixel (texts aside).
struct Drawn {
    test::pictures::Raster raster;

    static Drawn ofScreen() {
        std::string error;
        Drawn drawn{test::pictures::renderWithoutTexts(svgPictureOfScreen(), error)};
        EXPECT_TRUE(error.empty()) << error;
        return drawn;
    }
    // Whether the pixel at a point of the screen is (nearly) pure red.
    bool redAt(double x, double y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= raster.width || py >= raster.height) return false;
        const unsigned char* p = &raster.pixels[(static_cast<std::size_t>(py) * raster.width + px) * 4];
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
};

// A white screen with a red bar (100, 100, 200, 40) whose right half is a button.
class ViewTransformTest : public ::testing::Test {
protected:
    ViewTransformTest() {
        Application::shared().setScreenSize({375, 667});
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
        window->addSubview(bar);
        bar->setBackgroundColor(Color::rgb(255, 0, 0));
        bar->addSubview(button);
        button->addAction(ControlEvent::TouchUpInside, [this](Control&) { ++taps; });
    }

    test::AppHarness harness;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> bar = std::make_shared<View>(Rect{100, 100, 200, 40});
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{100, 0, 100, 40});
    int taps = 0;
};

TEST_F(ViewTransformTest, ATurnedViewIsDrawnAndTouchedWhereItShows) {
    // A quarter turn clockwise about the bar's centre (200, 120): it stands from y 20 to 220, x 180 to 220, the
    // button's half below the centre.
    setTransform(*bar, AffineTransform::rotation(kQuarterTurn));
    const Drawn drawn = Drawn::ofScreen();
    EXPECT_TRUE(drawn.redAt(200, 40));
    EXPECT_TRUE(drawn.redAt(200, 210));
    EXPECT_FALSE(drawn.redAt(120, 120));  // in the frame as it would stand upright
    EXPECT_FALSE(drawn.redAt(280, 120));

    auto& app = Application::shared();
    EXPECT_EQ(app.hitTest({200, 200}), button);
    EXPECT_EQ(app.hitTest({200, 40}), bar);
    EXPECT_EQ(app.hitTest({280, 120}), window);  // the upright button's place is empty now
    ASSERT_TRUE(test::tapPoint({205, 190}));
    EXPECT_EQ(taps, 1);
    // A tap on the button by name lands where it shows.
    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(taps, 2);
    const Point onScreen = button->convertPointTo({50, 10}, nullptr);
    EXPECT_NEAR(onScreen.x, 210, 1e-9);
    EXPECT_NEAR(onScreen.y, 170, 1e-9);
    const Point back = button->convertPointFrom(onScreen, nullptr);
    EXPECT_NEAR(back.x, 50, 1e-9);
    EXPECT_NEAR(back.y, 10, 1e-9);
    // The outline says where the bar shows.
    EXPECT_NE(outline(*window).find("View (100, 100, 200, 40) shown=(180, 20, 40, 200)"), std::string::npos)
        << outline(*window);
}

TEST_F(ViewTransformTest, TransformsWithinTransformsComposeAndMovesTurnAboutAPivot) {
    // The bar is twice as long about its centre, and the button within it turned a quarter: the button's centre
    // (250, 120) moves to (300, 120), the button stands 80 wide (its 40 doubled) and 100 high.
    setTransform(*bar, AffineTransform::scale(2, 1));
    setTransform(*button, AffineTransform::rotation(kQuarterTurn));
    const Drawn drawn = Drawn::ofScreen();
    EXPECT_TRUE(drawn.redAt(10, 120));  // the bar: x 0 to 400
    button->setBackgroundColor(Color::rgb(255, 0, 0));
    bar->setBackgroundColor(Color::clear());
    const Drawn turned = Drawn::ofScreen();
    EXPECT_TRUE(turned.redAt(300, 75));
    EXPECT_TRUE(turned.redAt(262, 120));
    EXPECT_FALSE(turned.redAt(300, 65));
    EXPECT_FALSE(turned.redAt(230, 120));
    EXPECT_EQ(Application::shared().hitTest({300, 130}), button);  // within the bar too
    EXPECT_NE(Application::shared().hitTest({230, 120}), button);

    // A half turn about a pivot 20 points in from the bar's right end: the bar now runs right from x 260.
    setTransform(*button, AffineTransform::identity());
    bar->setBackgroundColor(Color::rgb(255, 0, 0));
    AffineTransform swing = AffineTransform::rotation(std::numbers::pi);
    const Point fromPivot{-80, 0};  // the centre as seen from the pivot
    const Point turnedOffset = swing.apply(fromPivot);
    swing.tx = turnedOffset.x - fromPivot.x;
    swing.ty = turnedOffset.y - fromPivot.y;
    setTransform(*bar, swing);
    const Drawn swung = Drawn::ofScreen();
    EXPECT_TRUE(swung.redAt(265, 120));
    EXPECT_TRUE(swung.redAt(370, 120));
    EXPECT_FALSE(swung.redAt(250, 120));
    EXPECT_FALSE(swung.redAt(120, 120));
    EXPECT_EQ(Application::shared().hitTest({250, 120}), window);
    EXPECT_EQ(Application::shared().hitTest({300, 120}), button);
    EXPECT_NEAR(visualFrame(*bar).x(), 260, 1e-9);
}

TEST_F(ViewTransformTest, AKeptAnimationToATurnOrAScaleLeavesThePictureAtItsEnd) {
    addLayerAnimation(*bar, {"transform.rotation.z", 0, kQuarterTurn, 0.25, true});
    harness.advance(1);
    EXPECT_TRUE(Drawn::ofScreen().redAt(200, 40));

    addLayerAnimation(*bar, {"transform.scale", 1, 1.3, 0.25, true});
    harness.advance(1);
    const Drawn grown = Drawn::ofScreen();
    EXPECT_TRUE(grown.redAt(75, 120));  // 1.3 × 200 wide about x 200: from 70 to 330
    EXPECT_TRUE(grown.redAt(200, 100));  // 1.3 × 40 high: from 94 to 146
    EXPECT_FALSE(grown.redAt(200, 60));  // no longer turned

    // One that is not kept leaves the view as it was.
    addLayerAnimation(*bar, {"transform.rotation.z", 0, kQuarterTurn, 0.25, false});
    harness.advance(1);
    EXPECT_FALSE(Drawn::ofScreen().redAt(200, 60));
}

TEST_F(ViewTransformTest, AViewsOwnDrawingAndAClippingViewsSubviewsStayWithinItsBounds) {
    // A drawing that fills the whole screen from a view below the bar, as a dimmed overlay with a hole does.
    struct Overlay : DrawingView {
        using DrawingView::DrawingView;
        void drawRect(GraphicsContext& context, const Rect&) override {
            context.setFillColor(Color::rgb(255, 0, 0));
            context.fillRect({0, 0, 375, 667});
        }
    };
    window->addSubview(std::make_shared<Overlay>(Rect{0, 300, 375, 100}));
    const Drawn drawn = Drawn::ofScreen();
    EXPECT_TRUE(drawn.redAt(10, 310));
    EXPECT_FALSE(drawn.redAt(10, 450));  // below the overlay's bottom
    EXPECT_FALSE(drawn.redAt(10, 50));

    // A clipping view, turned: its subview shows and is touched only within the clipping view as it shows.
    auto clipper = std::make_shared<View>(Rect{100, 500, 100, 40});
    clipper->setClipsToBounds(true);
    window->addSubview(clipper);
    auto inner = std::make_shared<Button>(Rect{50, 0, 200, 40});
    inner->setBackgroundColor(Color::rgb(255, 0, 0));
    clipper->addSubview(inner);
    setTransform(*clipper, AffineTransform::rotation(kQuarterTurn));  // x 130 to 170, y 470 to 570
    const Drawn clipped = Drawn::ofScreen();
    EXPECT_TRUE(clipped.redAt(150, 560));
    EXPECT_FALSE(clipped.redAt(150, 600));  // the inner button's turned tail, beyond the clip
    auto& app = Application::shared();
    EXPECT_EQ(app.hitTest({150, 560}), inner);
    EXPECT_NE(app.hitTest({150, 600}), inner);
}

}  // namespace
}  // namespace mulan::ui
