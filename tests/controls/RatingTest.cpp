/*
 * Tests two star controls. RateStarView draws five empty stars, whole filled stars and one partial
 * star clipped from the left, places the row by its alignment, and turns taps and drags into
 * whole-star rates that it reports to a delegate. RatingBar lays full stars in a top view and
 * shows as many as its number by widening that view. SetUp installs the named-image loader before
 * any view asks for images, so every star is 40 points and the positions below can be worked out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/RateStarView.h"
#include "platform/image/NamedImages.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PlaceholderImages.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

struct Rates : RateViewDelegate {
    std::vector<float> rates;
    // Every rate heard is kept, repeats included, so the test can see unchanged steps too.
    void rateView(RateStarView&, float rate) override { rates.push_back(rate); }
};

// Stars are 40-point stand-ins here, whatever the bundle ships; padding 4, so a star and its gap take 44.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::ImageLoaders::shared().named = test::placeholderImageNamed;
        window->makeKeyAndVisible();
    }
    static std::vector<double> imageXs(const std::vector<ui::Shape>& shapes, const std::string& name) {
        std::vector<double> xs;
        for (const auto& shape : shapes) {
            // Clipped images are skipped, leaving the partial star out; it is checked on its own
            // as the last shape.
            if (shape.kind == ui::Shape::Kind::Image && shape.image->name == name && !shape.clip) xs.push_back(shape.rect.x());
        }
        return xs;
    }
    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
};

TEST_F(RatingTest, TheRowOfStarsSitsByItsAlignment) {
    auto stars = std::make_shared<RateStarView>(ui::Rect{0, 0, 300, 40});
    const struct {
        int alignment;
        double x;
    } cases[] = {{RateStarView::Left, 0}, {RateStarView::Center, 42}, {RateStarView::Right, 84}, {7, 84}};
    for (const auto& c : cases) {  // 300 − 5·40 − 4·4 = 84; an unknown alignment keeps the last origin
        stars->setAlignment(c.alignment);
        // The origin is worked out when the row is drawn, so each case draws before reading it.
        stars->drawing();
        EXPECT_EQ(stars->origin().x, c.x) << c.alignment;
    }
}

TEST_F(RatingTest, AFractionalRateFillsThePartialStarFromTheLeft) {
    auto stars = std::make_shared<RateStarView>(ui::Rect{0, 0, 300, 40});
    // With rate 3.5, filled stars sit at 0, 44 and 88, and the fourth at 132 is clipped to 20
    // points, half of its 40.
    stars->setRate(3.5);
    const auto& shapes = stars->drawing();
    EXPECT_EQ(imageXs(shapes, "cardetail_star"), (std::vector<double>{0, 44, 88, 132, 176}));
    EXPECT_EQ(imageXs(shapes, "cardetail_star_click"), (std::vector<double>{0, 44, 88}));
    ASSERT_TRUE(shapes.back().clip);
    EXPECT_EQ(*shapes.back().clip, (ui::Rect{132, 0, 20, 40}));
    EXPECT_EQ(shapes.back().rect, (ui::Rect{132, 0, 40, 40}));

    for (const double rate : {5.0, 9.0}) {  // a rate beyond five draws five full stars and no partial one
        stars->setRate(rate);
        const auto& full = stars->drawing();
        EXPECT_EQ(imageXs(full, "cardetail_star_click").size(), 5u) << rate;
        EXPECT_EQ(full.size(), 10u) << rate;
    }
    // A negative rate draws no filled star.
    stars->setRate(-2);
    EXPECT_TRUE(imageXs(stars->drawing(), "cardetail_star_click").empty());
}

TEST_F(RatingTest, TouchesSetWholeStarsFromZonesStartingHalfAPaddingEarly) {
    auto stars = std::make_shared<RateStarView>(ui::Rect{0, 100, 300, 40});
    auto rates = std::make_shared<Rates>();
    stars->delegate = rates;
    // With centring the first star sits at 42; its zone starts 2 points early, at 40, and the
    // third star at 130 starts its zone at 128, so 127.5 gives 2 and 128.5 gives 3.
    stars->setAlignment(RateStarView::Center);  // first star at 42, third at 130
    window->addSubview(stars);
    stars->drawing();
    // The view isn't editable yet, so the tap leaves the rate at 0.
    ASSERT_TRUE(test::tapPoint({39.5, 120}));  // before the first star's zone (from 40)
    EXPECT_EQ(stars->rate(), 0);
    stars->setEditable(true);
    const struct {
        double x;
        double rate;
    } cases[] = {{39.5, 0}, {40.5, 1}, {127.5, 2}, {128.5, 3}, {150, 3}, {299, 5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(test::tapPoint({c.x, 120}));
        EXPECT_EQ(stars->rate(), c.rate) << c.x;
    }
    rates->rates.clear();
    // 60 and 61 both fall in the first star's zone and each is reported; 140 lies in the third.
    ASSERT_TRUE(test::drag({{60, 120}, {61, 120}, {140, 120}}));  // every step is told, also an unchanged one
    EXPECT_EQ(rates->rates, (std::vector<float>{1, 1, 3}));
    // A rate set from code also reaches the delegate.
    stars->setRate(4.5f);
    EXPECT_EQ(rates->rates.back(), 4.5f);
}

TEST_F(RatingTest, TheRatingBarRevealsOneHalfStarMoreThanItsNumber) {
    auto bar = std::make_shared<RatingBar>(ui::Rect{0, 200, 140, 20});  // stars 20 apart, centred at 20…100
    window->addSubview(bar);
    EXPECT_EQ(bar->topView->frame().width(), 0);  // nothing before a number is set
    auto fullStars = subviewsOfType<ui::ImageView>(*bar->topView);
    ASSERT_EQ(fullStars.size(), 5u);
    EXPECT_NEAR(fullStars[1]->center().x, 40, 1e-6);
    EXPECT_NEAR(fullStars[1]->frame().width(), 16, 1e-6);
    bar->setStarNumber(2);
    // Number 2 opens the view to 60, the centre of the third star, half a star more than the
    // number.
    EXPECT_EQ(bar->topView->frame(), (ui::Rect{0, 0, 60, 20}));  // up to the middle of the third star

    // A tap past the last star sets 5 and opens the whole 140-point width.
    ASSERT_TRUE(test::tapPoint({135, 210}));  // beyond the fifth star
    EXPECT_EQ(bar->starNumber(), 5);
    EXPECT_EQ(bar->topView->frame().width(), 140);
    // Ending at 75 gives 3, and the width goes to 80, the fourth star's centre.
    ASSERT_TRUE(test::drag({{130, 210}, {110, 210}, {75, 210}}));
    EXPECT_EQ(bar->starNumber(), 3);
    EXPECT_EQ(bar->topView->frame().width(), 80);

    // A disabled bar ignores taps, so the number stays 3.
    bar->setEnable(false);
    ASSERT_TRUE(test::tapPoint({30, 210}));
    EXPECT_EQ(bar->starNumber(), 3);
}

}  // namespace
}  // namespace mulan
