/*
 * Checks that the graphics context records each drawn shape with the state in force at that
 * moment, that saved states come back, and that clips intersect. It also checks that a drawing
 * view redraws only after it asks to. The transform test checks the visible frame of a rotated
 * view and what layer animations leave on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/Drawing.h"
#include "platform/ui/Transform.h"

namespace mulan {
namespace {

TEST(DrawingTest, ShapesCarryTheStateInForceAndSavedStatesComeBack) {
    ui::GraphicsContext context;
    context.fillRect({0, 0, 10, 10});  // the phone's defaults: black, width 1, no clip
    context.saveGState();
    context.setFillColor(ui::Color::rgb(40, 40, 40, 0.5));
    // The two clips intersect: x from 2 to 6 meets x from 3 to 13, and y from 2 to 6 meets y from
    // 0 to 10, giving {3, 2, 3, 4}.
    context.clipToRect({2, 2, 4, 4});
    context.clipToRect({3, 0, 10, 10});
    context.moveToPoint({1, 1});
    context.addLineToPoint({5, 1});
    context.addArc({5, 5}, 4, 0, std::numbers::pi, true);
    // A move, a line, an arc and a close make the path's four elements.
    context.closePath();
    context.fillPath();
    // Restoring drops the fill color and clip set after the save, back to the defaults.
    context.restoreGState();
    context.setLineWidth(5);
    context.strokeRect({1, 2, 3, 4});
    context.drawText("hi", {0, 0, 20, 10}, ui::Font::system(12));

    const auto& shapes = context.shapes();
    // Four shapes: the rect fill, the path fill, the rect stroke and the text.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].fillColor, ui::Color::black());
    EXPECT_FALSE(shapes[0].clip);
    EXPECT_EQ(shapes[1].kind, ui::Shape::Kind::FillPath);
    EXPECT_EQ(shapes[1].fillColor, ui::Color::rgb(40, 40, 40, 0.5));
    EXPECT_EQ(shapes[1].clip, (ui::Rect{3, 2, 3, 4}));
    ASSERT_EQ(shapes[1].path.size(), 4u);
    EXPECT_EQ(shapes[1].path[2].kind, ui::PathElement::Kind::Arc);
    EXPECT_TRUE(shapes[1].path[2].clockwise);
    EXPECT_EQ(shapes[2].kind, ui::Shape::Kind::StrokePath);
    EXPECT_EQ(shapes[2].fillColor, ui::Color::black());  // restored
    EXPECT_FALSE(shapes[2].clip);
    EXPECT_EQ(shapes[2].lineWidth, 5);
    EXPECT_EQ(shapes[3].text, "hi");
    // Filling the path uses it up and clears the current path.
    EXPECT_TRUE(context.currentPath().empty());
}

TEST(DrawingTest, AViewDrawsAgainOnlyAfterItAsksForIt) {
    struct Counting : ui::DrawingView {
        int draws = 0;
        void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override {
            ++draws;
            context.fillRect(rect);
        }
    };
    auto view = std::make_shared<Counting>();
    view->setFrame({0, 0, 30, 20});
    // The first call to drawing() runs drawRect with the view's full bounds.
    EXPECT_EQ(view->drawing().at(0).path.at(0).rect, (ui::Rect{0, 0, 30, 20}));
    // Without setNeedsDisplay, this call does not redraw.
    view->drawing();
    EXPECT_EQ(view->draws, 1);
    view->setNeedsDisplay();
    view->drawing();
    EXPECT_EQ(view->draws, 2);
}

TEST(TransformTest, AQuarterTurnSwapsTheVisibleFrameAboutTheCentreAndKeptAnimationsStay) {
    // The frame's centre is (25, 125). A quarter turn makes it 50 wide and 450 high about that
    // centre, so x = 0 and y = 125 − 225 = −100.
    ui::View view(ui::Rect{-200, 100, 450, 50});
    ui::setTransform(view, ui::AffineTransform::rotation(std::numbers::pi / 2));
    const ui::Rect seen = ui::visualFrame(view);
    EXPECT_NEAR(seen.x(), 0, 1e-9);
    EXPECT_NEAR(seen.y(), -100, 1e-9);
    EXPECT_NEAR(seen.width(), 50, 1e-9);
    EXPECT_NEAR(seen.height(), 450, 1e-9);
    // The transform changes only the visible frame, not frame().
    EXPECT_EQ(view.frame(), (ui::Rect{-200, 100, 450, 50}));

    ui::View icon;
    // This rotation animation leaves the transform at its end angle of 3π/4 as soon as it is
    // added.
    ui::addLayerAnimation(icon, {"transform.rotation.z", 0, 3 * std::numbers::pi / 4, 0.25, true});
    EXPECT_NEAR(ui::transform(icon).angle(), 3 * std::numbers::pi / 4, 1e-9);
    ui::addLayerAnimation(icon, {"opacity", 0, 1, 0.2, false});
    EXPECT_EQ(ui::layerAnimations(icon).size(), 2u);
    // Adding an opacity animation keeps both animations and leaves the angle as it was.
    EXPECT_NEAR(ui::transform(icon).angle(), 3 * std::numbers::pi / 4, 1e-9);
}

}  // namespace
}  // namespace mulan
