#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/SearchModels.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/CollectionView.h"

namespace mulan {

class ApiAnswer;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Told which brand tile was touched; the all-brands tile's record has no `categoryId`.
class SearchHotBrandViewDelegate {
public:
    virtual ~SearchHotBrandViewDelegate() = default;
    virtual void searchHotBrandViewDidSelectBrand(const SearchListBrandModel&) {}
};

// One brand tile: the logo over the name.
class HotBrandCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HotBrandCell";
    static constexpr double kSize = 75;
    static constexpr double kLogoSize = 37;

    explicit HotBrandCell(std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "HotBrandCell"; }

    void setBrandModel(const SearchListBrandModel& brand);

    std::optional<SearchListBrandModel> brandModel;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> imageView;
};

// A one-row strip of brand tiles scrolling sideways: "全部" first, then the server's hot brands, fetched once when
// the strip is made. A touch-down on a tile reports it (the same tile again reports nothing) and enlarges it; the
// all-brands tile never enlarges. After each load of four tiles or more the strip shows that it scrolls.
class SearchHotBrandView : public ui::CollectionView,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate {
public:
    static constexpr double kSelectedScale = 1.3;
    static constexpr double kScaleSeconds = 0.3;
    static constexpr double kHintBackSeconds = 0.6;
    static constexpr std::size_t kHintTiles = 4;

    // Makes the strip and sends its request.
    static std::shared_ptr<SearchHotBrandView> create(const ui::Rect& frame);
    explicit SearchHotBrandView(const ui::Rect& frame);
    std::string className() const override { return "SearchHotBrandView"; }

    std::weak_ptr<SearchHotBrandViewDelegate> hotBrandDelegate;
    std::vector<SearchListBrandModel> hotBrandArray;
    std::optional<ui::IndexPath> selectIndexPath;

    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&,
                                                                                 const ui::IndexPath&) override;
    void collectionViewDidHighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    void getHotBrandList();
    void didLoadHotBrands(const ApiAnswer& answer);
    void playScrollHint();
    void scaleTile(const ui::IndexPath& indexPath, bool enlarged);

    platform::Timer hintBack_;
};

}  // namespace mulan
