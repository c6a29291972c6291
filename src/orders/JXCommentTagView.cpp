/*
 * Lays out the comment tags of one star level as a collection view that serves itself: create()
 * stores the tags and makes the view its own data source and delegate. Each cell is sized from its
 * text, and a tap flips the cell's button and adds or removes the tag's id in seletedTags_. After
 * every change of the choice, including the reset in setTags, the weakly held delegate is told the
 * whole list of ids rather than the single tap.
 */
#include "orders/JXCommentTagView.h"

#include <algorithm>

#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

// The same font draws the titles and measures the cells, so a measured width fits the drawn text.
const ui::Font kTagFont = style::detailFont();
// Added once to the measured width and once to the height, not per side: text 40 wide and 14 high
// gives a 50 by 24 cell.
constexpr double kTagPadding = 10;

}  // namespace

CommentTagCell::CommentTagCell(const std::string& reuseIdentifier) : ui::CollectionViewCell(reuseIdentifier) {
    tagButton = std::make_shared<ui::Button>(bounds());
    tagButton->titleLabel()->setFont(kTagFont);
    tagButton->setTitleColor(style::caption());
    tagButton->setTitleColor(style::tagSelected(), ui::ControlState::Selected);
    tagButton->setBackgroundImage(ui::imageNamed("comment_tag_normal"));
    tagButton->setBackgroundImage(ui::imageNamed("comment_tag_selected"), ui::ControlState::Selected);
    tagButton->setUserInteractionEnabled(false);  // the tap selects the cell
    contentView()->addSubview(tagButton);
}

void CommentTagCell::setTagText(const std::string& text) {
    tagText = text;
    tagButton->setTitle(text);
}

void CommentTagCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The button was built at the cell's first bounds, so it is stretched to the content view on
    // each layout.
    tagButton->setFrame(contentView()->bounds());
}

std::shared_ptr<JXCommentTagView> JXCommentTagView::create(const ui::Rect& frame,
                                                           std::vector<OrderCommentTagModel> tags) {
    auto view = std::make_shared<JXCommentTagView>(frame);
    view->tags_ = std::move(tags);
    // The view holds itself as data source and delegate; tags_ is set first so the first load
    // counts them.
    view->setDataSource(view);
    view->setCollectionDelegate(view);
    return view;
}

JXCommentTagView::JXCommentTagView(const ui::Rect& frame) : ui::CollectionView(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    layout().minimumInteritemSpacing = 10;
    registerCellFactory(CommentTagCell::kReuseIdentifier,
                        [](const std::string& id) { return std::make_shared<CommentTagCell>(id); });
}

void JXCommentTagView::setTags(const std::vector<OrderCommentTagModel>& tags) {
    tags_ = tags;
    // Ids from the old tags mean nothing for the new ones, so the choice is emptied and the
    // delegate hears an empty list.
    seletedTags_.clear();
    tellDelegate();
}

void JXCommentTagView::tellDelegate() {
    // A delegate that no longer exists is skipped.
    if (auto delegate = selectedTagsDelegate.lock()) delegate->commentTagViewdidSelectedTags(seletedTags_);
}

long JXCommentTagView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(tags_.size());
}

std::shared_ptr<ui::CollectionViewCell> JXCommentTagView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView&, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CommentTagCell>(
        dequeueReusableCellWithReuseIdentifier(CommentTagCell::kReuseIdentifier, path));
    cell->setTagText(tags_[static_cast<std::size_t>(path.row)].content.value_or(""));
    // A cell always comes out unchosen, even when reused; the chosen ids live only in
    // seletedTags_.
    cell->tagButton->setSelected(false);
    return cell;
}

std::optional<ui::Size> JXCommentTagView::collectionViewSizeForItemAtIndexPath(ui::CollectionView&,
                                                                             const ui::IndexPath& path) {
    const std::string text = tags_[static_cast<std::size_t>(path.row)].content.value_or("");
    // Only the height comes from this near-unbounded single-line measure; the width comes from
    // text::width.
    const ui::Size unbounded = ui::text::measure(text, kTagFont, {1e6, 1e6}, ui::LineBreak::Clip);
    return ui::Size{ui::text::width(text, kTagFont) + kTagPadding, unbounded.height + kTagPadding};
}

void JXCommentTagView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CommentTagCell>(cellForItemAtIndexPath(path));
    // A row with no cell, or one past the tags, changes nothing and tells nobody.
    if (!cell || static_cast<std::size_t>(path.row) >= tags_.size()) return;
    cell->tagButton->setSelected(!cell->tagButton->isSelected());
    // A tag without an id is recorded as an empty string; when ids repeat, unchoosing removes only
    // the first match.
    const std::string id = tags_[static_cast<std::size_t>(path.row)].id.value_or("");
    if (cell->tagButton->isSelected()) {
        seletedTags_.push_back(id);
    } else if (auto it = std::ranges::find(seletedTags_, id); it != seletedTags_.end()) {
        seletedTags_.erase(it);
    }
    tellDelegate();
}

}  // namespace mulan
