/*
 * Horizontal strip of hot-brand tiles for the search screen. The strip starts with a local "全部"
 * tile in row 0 and appends the server's hot brands after it. Once they arrive it scrolls ahead
 * briefly as a hint and then back to the start. create makes the strip its own data source and
 * delegate and starts the load, which the constructor alone does not do. A highlight selects a
 * tile, enlarges it unless it is row 0, shrinks the one selected before and reports the brand to
 * hotBrandDelegate.
 */
#include "search/SearchHotBrandView.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Transform.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

constexpr const char* kAllBrandsImage = "brand_all";
constexpr double kTileSpacing = 10;

// The all-brands tile has no brand data; its image field holds the local picture name, which
// setBrandModel checks for.
SearchListBrandModel allBrands() {
    SearchListBrandModel all;
    all.cateName = "全部";
    all.brandImg = kAllBrandsImage;
    return all;
}

}  // namespace

HotBrandCell::HotBrandCell(std::string reuseIdentifier) : ui::CollectionViewCell(std::move(reuseIdentifier)) {
    setFrame({0, 0, kSize, kSize});
    const double third = kSize / 3;
    // The logo is centred across the tile, and its top sits 18 points above the first third.
    imageView = std::make_shared<ui::ImageView>(ui::Rect{(kSize - kLogoSize) / 2, third - 18, kLogoSize, kLogoSize});
    imageView->setContentMode(ui::ContentMode::AspectFit);
    contentView()->addSubview(imageView);
    // The name fills the bottom third of the square tile.
    label = std::make_shared<ui::Label>(ui::Rect{0, 2 * third, kSize, third});
    label->setFont(style::captionFont());
    label->setTextColor(style::hotBrandText());
    label->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(label);
}

void HotBrandCell::setBrandModel(const SearchListBrandModel& brand) {
    brandModel = brand;
    label->setText(brand.cateName.value_or(""));
    // The all-brands tile names the local picture itself, which is also every logo's placeholder.
    const auto url = brand.brandImg == kAllBrandsImage ? std::nullopt
                                                       : AbsViewControllerToolbox::imageURLWithPath(brand.brandImg);
    // When imageURLWithPath gives no URL, the tile shows the local all-brands picture as well.
    if (url) {
        imageView->setImageWithURL(*url, ui::imageNamed(kAllBrandsImage));
    } else {
        imageView->setImage(ui::imageNamed(kAllBrandsImage));
    }
}

std::shared_ptr<SearchHotBrandView> SearchHotBrandView::create(const ui::Rect& frame) {
    auto strip = std::make_shared<SearchHotBrandView>(frame);
    strip->setDataSource(strip);
    strip->setCollectionDelegate(strip);
    strip->getHotBrandList();
    return strip;
}

SearchHotBrandView::SearchHotBrandView(const ui::Rect& frame)
    : ui::CollectionView(frame, [] {
          ui::CollectionViewFlowLayout layout;
          layout.scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
          layout.itemSize = {HotBrandCell::kSize, HotBrandCell::kSize};
          layout.minimumLineSpacing = kTileSpacing;
          layout.sectionInset = {0, kTileSpacing, 0, kTileSpacing};
          return layout;
      }()),
      hotBrandArray{allBrands()} {
    setBackgroundColor(ui::Color::whiteColor());
    setShowsHorizontalScrollIndicator(false);
    registerCellFactory(HotBrandCell::kReuseIdentifier,
                        [](const std::string& id) { return std::make_shared<HotBrandCell>(id); });
}

void SearchHotBrandView::getHotBrandList() {
    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, &SearchHotBrandView::didLoadHotBrands));
    request->getHotBrandList();
}

void SearchHotBrandView::didLoadHotBrands(const ApiAnswer& answer) {
    if (!answer.ok()) return;  // the request layer showed its tip; "全部" stays alone
    const auto brands = answer.records<SearchListBrandModel>("hotBrandList").value_or(std::vector<SearchListBrandModel>{});
    // The server's brands go after "全部", in the order they came.
    hotBrandArray.insert(hotBrandArray.end(), brands.begin(), brands.end());
    reloadData();
    playScrollHint();
}

void SearchHotBrandView::playScrollHint() {
    // With fewer tiles than the hint needs, no hint is shown.
    if (hotBrandArray.size() < kHintTiles) return;
    // First the strip scrolls until tile kHintTiles-1 is at the left edge, then after
    // kHintBackSeconds it scrolls back to the first tile.
    scrollToItemAtIndexPath({0, static_cast<long>(kHintTiles) - 1}, ui::CollectionViewScrollPosition::Left, true);
    // A hint still waiting is cancelled, so only one scroll-back is ever pending.
    hintBack_.cancel();
    hintBack_ = platform::RunLoop::main().after(kHintBackSeconds, bindWeak(*this, [](SearchHotBrandView& strip) {
        strip.scrollToItemAtIndexPath({0, 0}, ui::CollectionViewScrollPosition::Left, true);
    }));
}

long SearchHotBrandView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(hotBrandArray.size());
}

std::shared_ptr<ui::CollectionViewCell> SearchHotBrandView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<HotBrandCell>(
        view.dequeueReusableCellWithReuseIdentifier(HotBrandCell::kReuseIdentifier, indexPath));
    cell->setBrandModel(hotBrandArray[static_cast<std::size_t>(indexPath.row)]);
    // A redrawn tile keeps the size its selection gives it.
    const bool enlarged = selectIndexPath == indexPath && indexPath.row != 0;
    ui::setTransform(*cell, enlarged ? ui::AffineTransform::scale(kSelectedScale, kSelectedScale)
                                     : ui::AffineTransform::identity());
    return cell;
}

void SearchHotBrandView::scaleTile(const ui::IndexPath& indexPath, bool enlarged) {
    auto cell = cellForItemAtIndexPath(indexPath);
    // A tile off screen has no cell; it gets its size when it is next drawn in
    // collectionViewCellForItemAtIndexPath.
    if (!cell) return;
    ui::animate(kScaleSeconds, [&] {
        ui::setTransform(*cell, enlarged ? ui::AffineTransform::scale(kSelectedScale, kSelectedScale)
                                         : ui::AffineTransform::identity());
    });
}

void SearchHotBrandView::collectionViewDidHighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // Highlighting the selected tile again changes nothing and reports nothing.
    if (selectIndexPath == indexPath) return;
    if (indexPath.row != 0) scaleTile(indexPath, true);
    if (selectIndexPath) scaleTile(*selectIndexPath, false);
    // The brand is copied before the delegate runs, since the delegate's code could change
    // hotBrandArray.
    const SearchListBrandModel brand = hotBrandArray[static_cast<std::size_t>(indexPath.row)];
    selectIndexPath = indexPath;
    // The selection moves even when the delegate is gone.
    if (auto delegate = hotBrandDelegate.lock()) delegate->searchHotBrandViewDidSelectBrand(brand);
}

}  // namespace mulan
