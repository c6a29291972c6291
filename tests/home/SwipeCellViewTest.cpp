/*
 * Builds a SwipeCellView with a 375 by 200 frame on a 375 by 667 screen. It checks each subview's
 * frame, that the card is its superview, the picture's fill and clipping, the shadow's disabled
 * interaction, and the rent label's tag, alignment, font and colour. It also checks that both
 * texts start empty.
 */
#include <gtest/gtest.h>

#include "home/SwipeCellView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(SwipeCellViewTest, TheCardLaysOutItsPictureShadowAndLabelsForItsFrame) {
    test::AppHarness harness;
    ui::Application::shared().setScreenSize({375, 667});
    SwipeCellView card({0, 0, 375, 200});
    // Expected frames follow from the 375 by 200 card: the shadow is 375 / 5.35, about 70.1, tall
    // and sits on the bottom edge, and the address label ends at half the width, 187.5.
    const struct {
        const char* what;
        std::shared_ptr<ui::View> view;
        ui::Rect frame;
    } parts[] = {
        {"picture", card.carImageView, {0, 0, 375, 200}},
        {"shadow", card.bgImageView, {0, 200 - 375 / 5.35, 375, 375 / 5.35}},
        {"type", card.labelType, {15, 150, 275, 20}},
        {"place icon", card.addressImageView, {15, 175, 10, 12}},
        {"address", card.labelAddr, {27, 175, 375 / 2.0 - 27, 12}},
        {"rent", card.rentLabel, {245, 150, 100, 34}},
        {"unit", card.unitLabel, {345, 165, 20, 14}},
    };
    for (const auto& part : parts) {
        EXPECT_EQ(part.view->frame(), part.frame) << part.what;
        EXPECT_EQ(part.view->superview(), &card) << part.what;
    }
    EXPECT_EQ(card.carImageView->contentMode(), ui::ContentMode::AspectFill);
    EXPECT_TRUE(card.carImageView->clipsToBounds());
    EXPECT_FALSE(card.bgImageView->isUserInteractionEnabled());
    // kRentTag finds the very rent label object, not a copy.
    EXPECT_EQ(card.viewWithTag(SwipeCellView::kRentTag), card.rentLabel);
    EXPECT_EQ(card.rentLabel->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(card.rentLabel->font().size, 30);
    EXPECT_EQ(card.labelType->font().size, 18);
    EXPECT_EQ(card.rentLabel->textColor(), ui::Color::whiteColor());
    // Nothing of a car until whoever places the card fills it in.
    EXPECT_EQ(card.labelType->text(), "");
    EXPECT_EQ(card.rentLabel->text(), "");
}

}  // namespace
}  // namespace mulan
