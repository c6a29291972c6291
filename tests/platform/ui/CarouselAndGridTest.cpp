/*
 * Checks the carousel's wrapping pages, drags, view reuse across many items, and the collection
 * view's flow layout as a grid, a calendar with pinned headers and a sideways strip. Pages serves
 * the carousel as both data source and delegate and counts new against reused label views.
 * CarouselScreen wires it into a 375-wide carousel inside a shown window, and shown() finds the
 * label placed at the current scroll offset. Grid and its subclasses Months and Strip feed the
 * collection tests and record selection and highlight calls. AppHarness::advance moves time
 * forward so animated scrolls finish.
 */
#include <gtest/gtest.h>

#include "platform/ui/Carousel.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

using test::AppHarness;

// Pages of labels "0", "1"…; records what the carousel tells.
class Pages : public CarouselDataSource, public CarouselDelegate {
public:
    // Read by numberOfItemsInCarousel, so it must be set before reloadData.
    long count = 3;
    long made = 0, reused = 0;  // views the carousel asked for: new ones, and old ones filled again
    std::vector<long> taps;
    int turns = 0, dragsBegun = 0, dragsEnded = 0;

    long numberOfItemsInCarousel(Carousel&) override { return count; }
    std::shared_ptr<View> carouselViewForItemAtIndex(Carousel&, long index, std::shared_ptr<View> reusing) override {
        // The cast yields null when no view is offered for reuse or the offered one is not a
        // Label, and then a new label is made.
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        if (label) {
            ++reused;
        } else {
            label = std::make_shared<Label>();
            ++made;
        }
        label->setText(std::to_string(index));
        return label;
    }
    void carouselDidSelectItemAtIndex(Carousel&, long index) override { taps.push_back(index); }
    void carouselCurrentItemIndexDidChange(Carousel&) override { ++turns; }
    void carouselWillBeginDragging(Carousel&) override { ++dragsBegun; }
    void carouselDidEndDragging(Carousel&) override { ++dragsEnded; }
};

struct CarouselScreen {
    std::shared_ptr<Pages> pages = std::make_shared<Pages>();
    // At 375 wide, each page takes 375 points of scroll offset.
    std::shared_ptr<Carousel> carousel = std::make_shared<Carousel>(Rect{0, 0, 375, 200});
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<Window> window;

    explicit CarouselScreen(long count, bool wrap = true) {
        pages->count = count;
        carousel->setDataSource(pages);
        carousel->setDelegate(pages);
        carousel->setWrapEnabled(wrap);
        // Reloads after the data source, delegate and wrap mode are set, so the first layout uses
        // the chosen count.
        carousel->reloadData();
        screen->view()->addSubview(carousel);
        // The returned window is held here, so the screen stays shown for taps and drags.
        window = test::showInWindow(screen);
    }
    // The text of the page the strip shows.
    std::string shown() const {
        const double x = carousel->scrollView()->contentOffset().x;
        for (const auto& view : carousel->scrollView()->subviews()) {
            // Only a label whose frame starts exactly at the offset counts, so a page that is
            // partway scrolled matches none.
            if (auto label = std::dynamic_pointer_cast<Label>(view); label && label->frame().x() == x) {
                return label->text();
            }
        }
        // Returned when no label sits at the offset.
        return "?";
    }
};

TEST(CarouselTest, TurnsAroundTheEndOntoTheFirstItemAndTapsTellTheShownItem) {
    AppHarness app;
    CarouselScreen s(3);
    EXPECT_EQ(s.shown(), "0");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Asks for the item after the current one. From item 2 of 3 that is index 3, which
        // wrapping turns into item 0.
        s.carousel->scrollToItemAtIndex(s.carousel->currentItemIndex() + 1, 0.4);
        // Advancing by the scroll duration lets the animation finish before the page is read.
        app.advance(0.4);
        seen.push_back(s.shown());
    }
    // Starting at 0, four steps show 1, 2, 0, 1, and each step counts as one turn.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "0", "1"}));
    EXPECT_EQ(s.pages->turns, 4);

    ASSERT_TRUE(test::tapPoint({100, 100}));
    // After the loop the current item is 1, so the tap reports 1.
    EXPECT_EQ(s.pages->taps, std::vector<long>{1});
}

TEST(CarouselTest, DragsTurnAPageAndLandOnTheRealItemFromACopy) {
    AppHarness app;
    CarouselScreen s(3);
    // Dragging right from the first item shows the copy of the last, then the last item itself.
    ASSERT_TRUE(test::drag({{50, 100}, {150, 100}, {250, 100}}));
    // One drag turns one page, from item 0 back to item 2.
    EXPECT_EQ(s.carousel->currentItemIndex(), 2);
    EXPECT_EQ(s.shown(), "2");
    // With wrapping, a copy of the last item comes before item 0, so item i sits at (i + 1) × 375.
    // Item 2 is at 1125.
    EXPECT_EQ(s.carousel->scrollView()->contentOffset().x, 3 * 375);
    EXPECT_EQ(s.pages->dragsBegun, 1);
    EXPECT_EQ(s.pages->dragsEnded, 1);
    // Dragging left from the last item passes the copy of the first and lands on item 0.
    ASSERT_TRUE(test::drag({{250, 100}, {150, 100}, {50, 100}}));
    EXPECT_EQ(s.carousel->currentItemIndex(), 0);
    EXPECT_EQ(s.shown(), "0");
}

TEST(CarouselTest, OneItemHasNoCopiesAndNoItemsTakeNoTaps) {
    {
        AppHarness app;
        CarouselScreen one(1);
        // A single item gives one page of content with no copies on either side.
        EXPECT_EQ(one.carousel->scrollView()->contentSize().width, 375);
        one.carousel->scrollToItemAtIndex(1, 0.4);
        // Scrolling past the only item leaves it current and reports no turn.
        EXPECT_EQ(one.carousel->currentItemIndex(), 0);
        EXPECT_EQ(one.pages->turns, 0);
    }
    AppHarness app;
    CarouselScreen none(0);
    none.carousel->scrollToItemAtIndex(1, 0.4);
    // The tap is still delivered, but with no items no selection is reported.
    ASSERT_TRUE(test::tapPoint({100, 100}));
    EXPECT_TRUE(none.pages->taps.empty());
}

// A strip of 100,000 banners holds views only for the page shown and those beside it, and reuses them as it turns.
TEST(CarouselTest, AHundredThousandItemsHoldAFewReusedViews) {
    AppHarness app;
    CarouselScreen s(100000);
    EXPECT_EQ(s.carousel->numberOfItems(), 100000);
    EXPECT_EQ(s.shown(), "0");
    // Only the shown page and those beside it hold views.
    EXPECT_LE(s.carousel->scrollView()->subviews().size(), 4u);
    EXPECT_LE(s.pages->made, 4);
    for (int i = 0; i < 50; ++i) {
        // Fifty single steps from 0 land on item 50.
        s.carousel->scrollToItemAtIndex(s.carousel->currentItemIndex() + 1, 0.4);
        app.advance(0.4);
    }
    EXPECT_EQ(s.shown(), "50");
    EXPECT_LE(s.carousel->scrollView()->subviews().size(), 4u);
    // At most one label beyond the first four is made over 50 turns, and the rest are reused.
    EXPECT_LE(s.pages->made, 5);
    EXPECT_GE(s.pages->reused, 45);
    ASSERT_TRUE(s.carousel->itemViewAtIndex(50));
    // An item far from the shown one has no view.
    EXPECT_FALSE(s.carousel->itemViewAtIndex(10));

    // Round the end backwards: the last item, through its copy.
    s.carousel->scrollToItemAtIndex(0, 0.4);
    app.advance(0.4);
    // Stepping back from item 0 wraps to the last item, 99999.
    s.carousel->scrollToItemAtIndex(-1, 0.4);
    app.advance(0.4);
    EXPECT_EQ(s.carousel->currentItemIndex(), 99999);
    EXPECT_EQ(s.shown(), "99999");
    // Dragging left from the last item wraps forward onto item 0.
    ASSERT_TRUE(test::drag({{250, 100}, {150, 100}, {50, 100}}));
    EXPECT_EQ(s.carousel->currentItemIndex(), 0);
    EXPECT_EQ(s.shown(), "0");
    EXPECT_LE(s.carousel->scrollView()->subviews().size(), 4u);
}

// A grid of cities in rows of three, as the home screen's city panel lays them out.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // Item counts per section, one row of the grid each.
    std::vector<long> rows{3, 3, 3, 1};
    std::vector<IndexPath> selected;
    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(rows.size()); }
    // section is used as an index with no bounds check, so the collection view must only ask for
    // sections below numberOfSections.
    long collectionViewNumberOfItemsInSection(CollectionView&, long section) override { return rows[section]; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& view,
                                                                             const IndexPath& path) override {
        auto cell = view.dequeueReusableCellWithReuseIdentifier("city", path);
        auto label = std::make_shared<Label>();
        label->setText(std::to_string(path.section) + "." + std::to_string(path.row));
        cell->contentView()->addSubview(label);
        return cell;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override {
        selected.push_back(path);
    }
};

TEST(CollectionViewTest, FlowLayoutSharesOutFullLinesCentresASingleItemAndSelectsOnTap) {
    AppHarness app;
    auto grid = std::make_shared<Grid>();
    CollectionViewFlowLayout layout;
    // Width (375 − 60) / 3 = 105. The 15-point side insets leave 345, and the two gaps take the 30
    // left over, 15 each.
    layout.itemSize = {(375 - 60) / 3.0, 44};
    layout.sectionInset = {15, 15, 0, 15};
    auto view = std::make_shared<CollectionView>(Rect{0, 0, 375, 256}, layout);
    view->registerCellFactory("city", [](const std::string& id) { return std::make_shared<CollectionViewCell>(id); });
    view->setDataSource(grid);
    view->setCollectionDelegate(grid);
    view->reloadData();

    EXPECT_EQ(view->numberOfSections(), 4);
    // Items start after the 15-point inset and step by 105 + 15 = 120.
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 0}), (Rect{15, 15, 105, 44}));
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 1}), (Rect{135, 15, 105, 44}));
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 2}), (Rect{255, 15, 105, 44}));
    // A lone item is centred: (375 − 105) / 2 = 135. Each section is 15 + 44 = 59 high, so section
    // 3 starts at 177 and its item at 192.
    EXPECT_EQ(*view->frameForItemAtIndexPath({3, 0}), (Rect{135, 192, 105, 44}));
    // Four sections of 59 each give 236.
    EXPECT_EQ(view->contentSize().height, 4 * 59);
    // An item past the end of its section has no frame.
    EXPECT_FALSE(view->frameForItemAtIndexPath({3, 1}));

    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(view);
    auto window = test::showInWindow(screen);
    // x 300 falls in the third column (255 to 360). y 90 falls in section 1's band (74 to 118), so
    // the tap selects {1, 2}.
    ASSERT_TRUE(test::tapPoint({300, 90}));
    EXPECT_EQ(grid->selected, (std::vector<IndexPath>{IndexPath{1, 2}}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({1, 2})->isSelected());

    // A reload hands the same cells out again.
    auto first = view->cellForItemAtIndexPath({0, 0});
    // Shrinks the data to one section of two items before reloading.
    grid->rows = {2};
    view->reloadData();
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 0}), first);
    // Reloading clears the selection.
    EXPECT_FALSE(view->indexPathForSelectedItem());
}

// Months of seven-wide day rows under pinned headers, as the rent-date calendar lays them out.
class Months : public Grid {
public:
    // Gives each section a label as its header view.
    std::shared_ptr<View> collectionViewHeaderForSection(CollectionView&, long section) override {
        auto label = std::make_shared<Label>();
        label->setText("month " + std::to_string(section));
        return label;
    }
};

TEST(CollectionViewTest, SectionHeadersTakeTheirPlaceAndStayPinnedUntilTheirSectionEnds) {
    AppHarness app;
    auto months = std::make_shared<Months>();
    // At 50 wide in a 350-wide view, seven days fit on a line. Section 0 takes two lines (90 high)
    // and section 1 takes one (45).
    months->rows = {14, 7};
    CollectionViewFlowLayout layout;
    layout.itemSize = {50, 45};
    layout.minimumLineSpacing = layout.minimumInteritemSpacing = 0;
    layout.headerHeight = 50;
    layout.sectionHeadersPinToVisibleBounds = true;
    auto view = std::make_shared<CollectionView>(Rect{0, 0, 350, 100}, layout);
    view->registerCellFactory("city", [](const std::string& id) { return std::make_shared<CollectionViewCell>(id); });
    view->setDataSource(months);
    view->reloadData();

    // Days start under the 50-point header.
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 0}), (Rect{0, 50, 50, 45}));
    // Section 1's header starts at 50 + 90 = 140, and its days start at 190.
    EXPECT_EQ(*view->frameForItemAtIndexPath({1, 0}), (Rect{0, 190, 50, 45}));
    EXPECT_EQ(view->contentSize().height, 50 + 90 + 50 + 45);
    const auto first = view->headerForSection(0), second = view->headerForSection(1);
    ASSERT_TRUE(first && second);
    // A pinned header sits at the larger of its layout y and the offset, but stops where its
    // section ends less its height. The first header's limit is 140 − 50 = 90, so offset 100 puts
    // it at 90, while offset 150 puts the second header at 150.
    const struct {
        double offset, firstY, secondY;
    } cases[] = {
        {0, 0, 140},    // where the layout put them
        {60, 60, 140},  // the first follows the top
        {100, 90, 140}, // pushed up by the end of its section's days
        {150, 90, 150}, // the second now pinned
    };
    for (const auto& c : cases) {
        view->setContentOffset({0, c.offset});
        EXPECT_EQ(first->frame().origin.y, c.firstY) << c.offset;
        EXPECT_EQ(second->frame().origin.y, c.secondY) << c.offset;
    }
    // Headers are the last subviews, so they are drawn over the cells.
    EXPECT_EQ(view->subviews().back(), second) << "headers lie above the days";
}


// A one-row strip of tiles that scrolls sideways, as the hot-brand strip lays them out.
class Strip : public Grid {
public:
    // Highlight, unhighlight and select calls in arrival order.
    std::vector<std::string> told;
    void collectionViewDidHighlightItemAtIndexPath(CollectionView&, const IndexPath& path) override {
        told.push_back("down " + std::to_string(path.row));
    }
    void collectionViewDidUnhighlightItemAtIndexPath(CollectionView&, const IndexPath& path) override {
        told.push_back("up " + std::to_string(path.row));
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override {
        told.push_back("select " + std::to_string(path.row));
    }
};

TEST(CollectionViewTest, HorizontalFlowScrollsToAnItemAndHighlightsAtTouchDown) {
    AppHarness app;
    auto strip = std::make_shared<Strip>();
    strip->rows = {6};
    CollectionViewFlowLayout layout;
    layout.scrollDirection = CollectionViewScrollDirection::Horizontal;
    layout.itemSize = {75, 75};
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {0, 10, 0, 10};
    // With 75-high tiles in a view 100 high, the single row gets (100 − 75) / 2 = 12.5 above it.
    auto view = std::make_shared<CollectionView>(Rect{0, 0, 320, 100}, layout);
    view->registerCellFactory("city", [](const std::string& id) { return std::make_shared<CollectionViewCell>(id); });
    view->setDataSource(strip);
    view->setCollectionDelegate(strip);
    view->reloadData();

    // One row, centred in the strip's height; the content grows sideways.
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 0}), (Rect{10, 12.5, 75, 75}));
    // Tile 3 starts at 10 + 3 × (75 + 10) = 265.
    EXPECT_EQ(*view->frameForItemAtIndexPath({0, 3}), (Rect{265, 12.5, 75, 75}));
    // The 10-point end insets, six tiles and five gaps of 10 add up to 520 wide.
    EXPECT_EQ(view->contentSize(), (Size{10 + 6 * 75 + 5 * 10 + 10, 100}));

    // The item's leading edge meets the strip's (less the inset), never past the end of the content.
    view->scrollToItemAtIndexPath({0, 3}, CollectionViewScrollPosition::Left, true);
    // The offset already reads the target while the animation is still running.
    EXPECT_TRUE(isAnimating());
    // Tile 3 wants 265 − 10 = 255, which is clamped to the largest offset.
    EXPECT_EQ(view->contentOffset().x, 200);  // at most 520 − 320
    // Finishing the animation first keeps it from overriding the next scroll.
    app.advance(CollectionView::kScrollAnimationSeconds);
    view->scrollToItemAtIndexPath({0, 1}, CollectionViewScrollPosition::Left, false);
    // Tile 1 starts at 95, so the offset is 95 − 10 = 85.
    EXPECT_EQ(view->contentOffset().x, 85);
    view->scrollToItemAtIndexPath({0, 0}, CollectionViewScrollPosition::Left, false);
    // Tile 0 starts at the inset, so the offset is 0.
    EXPECT_EQ(view->contentOffset().x, 0);

    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(view);
    auto window = test::showInWindow(screen);
    // The highlight comes at the touch-down, before the tap is recognised at the lift.
    ASSERT_TRUE(Application::shared().touchDown({120, 50}));
    EXPECT_EQ(strip->told, (std::vector<std::string>{"down 1"}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 1})->isHighlighted());
    ASSERT_TRUE(Application::shared().touchUp({120, 50}));
    // The selection is reported before the highlight goes away.
    EXPECT_EQ(strip->told, (std::vector<std::string>{"down 1", "select 1", "up 1"}));
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 1})->isHighlighted());

    // A touch that turns into a scroll loses its highlight and selects nothing.
    strip->told.clear();
    // The touch starts on tile 2 (180 to 255) and moves 120 points, enough to scroll.
    ASSERT_TRUE(test::drag({{200, 50}, {170, 50}, {120, 50}, {80, 50}}));
    // The tile is highlighted at touch-down and unhighlighted once the touch becomes a scroll,
    // with no selection.
    EXPECT_EQ(strip->told, (std::vector<std::string>{"down 2", "up 2"}));
    EXPECT_GT(view->contentOffset().x, 0);
}

}  // namespace
}  // namespace mulan::ui
