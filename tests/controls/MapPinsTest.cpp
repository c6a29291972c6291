/*
 * Tests that map pins fill themselves from a car model, show their callouts on selection and draw
 * their bubble. The fixture puts a 375-by-603 map 64 points down in a visible window, and pin()
 * makes every annotation at the map's centre, so pins always land in view. Car pins are filled
 * through fillCarPin with a GlobalModel that may hold a downloaded automatic-gearbox pin image. In
 * the callout test the map asks a delegate for each view, which dequeues by the shared reuse
 * identifier or makes one, then refills it.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/GlobalModel.h"
#include "controls/MapPins.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// Only the gearbox code varies between cases; name, price and photo path stay fixed so every case
// can check the same texts.
CarModel carWithGearbox(const char* transmission) {
    CarModel car;
    car.transmission = transmission;
    car.carName = "大众 朗逸";
    car.money = "180";
    car.imagePic = "/upload/car/car-1.png";
    return car;
}

// An empty image reports "(none)", so a case can expect a missing image as plain text, as the ""
// gearbox case does.
std::string imageName(const ui::Image& image) { return image ? image->name : std::string("(none)"); }

class MapPinsTest : public ::testing::Test {
protected:
    MapPinsTest() {
        window->makeKeyAndVisible();
        window->addSubview(map);
        // Centre and zoom are set with the animation flag off, so the map is already in place when
        // a test starts placing pins.
        map->setCenterCoordinate({39.99, 116.48}, false);
        map->setZoomLevel(15, false);
    }
    std::shared_ptr<ui::PointAnnotation> pin(int index) {
        auto annotation = std::make_shared<ui::PointAnnotation>(platform::Coordinate{39.99, 116.48});
        // The index goes in as a string; the index handed to fillCarPin is a separate argument,
        // and that one becomes the detail button's tag.
        annotation->index = std::to_string(index);
        return annotation;
    }

    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::MapView> map = std::make_shared<ui::MapView>(ui::Rect{0, 64, 375, 603});
    GlobalModel global;
};

TEST_F(MapPinsTest, TheCarPinFollowsTheGearboxWithAndWithoutDownloadedPinImages) {
    // Codes "1" and "3" both give the manual look and "2" the automatic one; the downloaded bitmap
    // is used only for "2". At 30 points wide the 60-by-80 bitmap keeps its 3:4 shape and so
    // stands 40 high instead of the usual 35.
    struct Case {
        const char* transmission;
        bool downloaded;
        std::string image;
        std::string icon;
        std::string text;
        ui::Size size;
    } cases[] = {
        {"1", false, "map_mt", "mt_icon", "手动档", {30, 35}},
        {"3", false, "map_mt", "mt_icon", "手动档", {30, 35}},
        {"2", false, "map_at", "at_icon", "自动档", {30, 35}},
        {"2", true, "downloaded", "at_icon", "自动档", {30, 40}},
        {"", false, "(none)", "(none)", "", {30, 35}},
    };
    for (const auto& c : cases) {
        // A fresh model per case keeps one case's downloaded image from reaching the next.
        GlobalModel withImages;
        auto downloaded = std::make_shared<platform::Bitmap>(60, 80);
        downloaded->name = "downloaded";
        if (c.downloaded) withImages.atMapImage = downloaded;
        auto view = std::make_shared<CarDetailAnnotationView>(pin(0), kMapPinReuseIdentifier);
        fillCarPin(*view, carWithGearbox(c.transmission), 0, withImages, {});
        EXPECT_EQ(imageName(view->portrait()), c.image) << c.transmission;
        EXPECT_EQ(imageName(view->transmissionIcon->image()), c.icon) << c.transmission;
        EXPECT_EQ(view->transmissionLabel->text(), c.text) << c.transmission;
        EXPECT_EQ(view->portraitImageView->frame().size, c.size) << c.transmission;
        EXPECT_EQ(view->carName->text(), "大众 朗逸");
        EXPECT_EQ(view->rentPrice->text(), "180元/天");
        EXPECT_NE(view->imgUrl.find("/upload/car/car-1.png"), std::string::npos);
    }

    // A reused view keeps what the last car set when the next car's gearbox is unknown.
    auto reused = std::make_shared<CarDetailAnnotationView>(pin(0), kMapPinReuseIdentifier);
    fillCarPin(*reused, carWithGearbox("1"), 0, global, {});
    // Code "9" matches no gearbox, so the portrait and label keep what "1" set, while the button's
    // tag still takes the new index 1.
    fillCarPin(*reused, carWithGearbox("9"), 1, global, {});
    EXPECT_EQ(imageName(reused->portrait()), "map_mt");
    EXPECT_EQ(reused->transmissionLabel->text(), "手动档");
    EXPECT_EQ(reused->detailBtn->tag(), 1);
}

TEST_F(MapPinsTest, ASelectedPinsCalloutTakesTapsAndARepeatedSelectionDoesNothing) {
    struct PinMaker : ui::MapViewDelegate {
        std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(
            ui::MapView& map, const std::shared_ptr<ui::Annotation>& annotation) override {
            auto view = std::dynamic_pointer_cast<CarDetailAnnotationView>(
                map.dequeueReusableAnnotationViewWithIdentifier(kMapPinReuseIdentifier));
            if (!view) view = std::make_shared<CarDetailAnnotationView>(annotation, kMapPinReuseIdentifier);
            // The built-in callout is turned off so only the view's own calloutView appears; the
            // callback records which index the callout's button opened.
            view->setCanShowCallout(false);
            fillCarPin(*view, carWithGearbox("2"), 0, global, [this](int index) { opened.push_back(index); });
            return view;
        }
        GlobalModel global;
        std::vector<int> opened;
    };
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    auto annotation = pin(0);
    map->addAnnotation(annotation);
    auto view = std::dynamic_pointer_cast<CarDetailAnnotationView>(map->viewForAnnotation(*annotation));
    ASSERT_TRUE(view);

    // The callout stands over the pin, its arrow's tip on the pin's top edge.
    EXPECT_EQ(view->calloutView->frame(), (ui::Rect{-80, -90, 200, 90}));
    const ui::Rect pinOnScreen = ui::user::frameOnScreen(*view);
    // The callout rect {-80, -90, 200, 90} has its centre at 20 right of and 45 above the pin's
    // origin, so this point is the callout's middle once it shows.
    const ui::Point calloutBody{pinOnScreen.x() + 20, pinOnScreen.y() - 45};

    // Deselected: the callout's place is the map's; a tap there selects nothing.
    ASSERT_TRUE(test::tapPoint(calloutBody));
    EXPECT_TRUE(maker->opened.empty());

    // Selecting the pin shows the callout and starts loading the car photo from imgUrl into
    // carHeader.
    ASSERT_TRUE(test::tap(view));
    EXPECT_TRUE(view->isSelected());
    EXPECT_EQ(ui::user::frameOnScreen(*view->calloutView).center(), calloutBody);
    EXPECT_EQ(view->carHeader->imageURL(), view->imgUrl);
    EXPECT_EQ(imageName(view->carHeader->image()), "default-carImage") << "until the photo has loaded";
    ASSERT_TRUE(test::tapPoint(calloutBody));
    EXPECT_EQ(maker->opened, std::vector<int>{0}) << "the callout's button takes the tap";

    // Selecting it again reloads nothing.
    view->carHeader->setImageWithURL("", nullptr);
    view->setSelected(true, false);
    EXPECT_EQ(view->carHeader->imageURL(), "");
}

TEST_F(MapPinsTest, ThePlacePinRunsItsCompletionAtEveryChangeOfSelectionOnly) {
    auto view = std::make_shared<CusAnnotationView>(pin(0), kMapPinReuseIdentifier);
    int completions = 0;
    int uses = 0;
    // The completion counts changes of selection, not calls: two selections in a row count once,
    // the deselection once more.
    view->callOutCompletion = [&](CusAnnotationView&) { ++completions; };
    view->useItCompletion = [&] { ++uses; };
    EXPECT_EQ(view->useItBtn->currentTitle(), "立即租用");
    EXPECT_EQ(view->calloutView->frame(), (ui::Rect{-95, -100, 230, 100}));
    view->setSelected(true, false);
    view->setSelected(true, false);
    EXPECT_EQ(completions, 1);
    // Selection adds the callout as a subview of the pin, deselection takes it off again.
    EXPECT_EQ(view->calloutView->superview(), view.get());
    view->setSelected(false, false);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(view->calloutView->superview());
    view->btnAction();
    EXPECT_EQ(uses, 1);
}

TEST_F(MapPinsTest, TheBubbleIsADarkRoundedBoxWithADownwardArrowAndAPlaceIsAnAnnotation) {
    CustomCalloutView bubble({0, 0, 200, 90});
    const auto& shapes = bubble.drawing();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, ui::Shape::Kind::FillPath);
    EXPECT_EQ(shapes[0].fillColor, (ui::Color{0.3, 0.3, 0.3, 0.8, {}}));
    ASSERT_GE(shapes[0].path.size(), 3u);
    // The first three path points trace the arrow: from (110, 80) down to the tip at the bottom
    // middle of the 200-by-90 box and back up to (90, 80), so the arrow is 20 wide and 10 high and
    // the box above it 80 high.
    EXPECT_EQ(shapes[0].path[0].point, (ui::Point{110, 80}));
    EXPECT_EQ(shapes[0].path[1].point, (ui::Point{100, 90})) << "the arrow's tip";
    EXPECT_EQ(shapes[0].path[2].point, (ui::Point{90, 80}));

    // The place annotation hands its name, address and coordinate back unchanged as title,
    // subtitle and coordinate.
    POIAnnotation poi({std::string("望京SOHO"), std::string("望京街10号"), platform::Coordinate{39.99, 116.48}, {}});
    EXPECT_EQ(poi.title(), "望京SOHO");
    EXPECT_EQ(poi.subtitle(), "望京街10号");
    EXPECT_EQ(poi.coordinate(), (platform::Coordinate{39.99, 116.48}));
}

}  // namespace
}  // namespace mulan
