#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CommentModels.h"
#include "platform/ui/CollectionView.h"

namespace mulan::ui {
class Button;
}

namespace mulan {

class JXCommentTagView;

// Told the chosen tags' ids after every change of the choice.
class JXCommentTagViewDelegate {
public:
    virtual ~JXCommentTagViewDelegate() = default;
    virtual void commentTagViewdidSelectedTags(const std::vector<std::string>&) {}
};

// One tag: a button filling the cell that shows the text and the chosen state; the tap goes to the cell.
class CommentTagCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "tagCell";
    explicit CommentTagCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "CommentTagCell"; }

    void setTagText(const std::string& text);
    void layoutSubviews() override;

    std::string tagText;
    std::shared_ptr<ui::Button> tagButton;
};

// The tags of a star level in rows that wrap, each as wide as its text; a tap chooses or unchooses a tag.
class JXCommentTagView : public ui::CollectionView,
                         public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate {
public:
    // initWithFrame:tags:, its own data source and delegate.
    static std::shared_ptr<JXCommentTagView> create(const ui::Rect& frame,
                                                   std::vector<OrderCommentTagModel> tags = {});
    explicit JXCommentTagView(const ui::Rect& frame);
    std::string className() const override { return "JXCommentTagView"; }

    // Shows a copy of the tags with none chosen and tells the delegate the empty choice; the caller reloads.
    void setTags(const std::vector<OrderCommentTagModel>& tags);
    const std::vector<OrderCommentTagModel>& tags() const { return tags_; }
    const std::vector<std::string>& seletedTags() const { return seletedTags_; }

    std::weak_ptr<JXCommentTagViewDelegate> selectedTagsDelegate;

    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&,
                                                                                const ui::IndexPath&) override;
    std::optional<ui::Size> collectionViewSizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    void tellDelegate();
    std::vector<OrderCommentTagModel> tags_;
    std::vector<std::string> seletedTags_;
};

}  // namespace mulan
