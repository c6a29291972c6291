#pragma once

#include <memory>
#include <string>

#include "Services/Models/OrderModels.h"
#include "controls/RateStarView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace mulan::ui {
class Label;
class ImageView;
}  // namespace mulan::ui

namespace mulan {

// What a growing text row tells its table.
class CommentCellDelegate {
public:
    virtual ~CommentCellDelegate() = default;
    virtual void tableViewUpdatedText(ui::TableView& table, const std::string& text, const ui::IndexPath& path) = 0;
    virtual void tableViewUpdatedHeight(ui::TableView& table, double height, const ui::IndexPath& path) = 0;
};

// The head row of the earlier comment form: the car's picture, name, masked plate and order number, and three star
// rows (tags 1000 to 1002) that report to the table.
class CommentHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "headerCell";
    CommentHeaderCell(const std::string& reuseIdentifier, std::weak_ptr<RateViewDelegate> starDelegate);
    std::string className() const override { return "CommentHeaderCell"; }

    void updateContentViewsWithImg(const std::optional<std::string>& img, const std::string& carName,
                                   const std::string& plateNum, const std::string& orderNum);

    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<ui::Label> carNameLabel;
    std::shared_ptr<ui::Label> plateNumLabel;
    std::shared_ptr<ui::Label> orderNumLabel;
    std::array<std::shared_ptr<RateStarView>, 3> starViews;
};

// A text row that grows with its text: a title, a line and a text view with a placeholder. It tells the table its
// text and, when it changes, its height: 100 while the text fits in 60 points, else the text's height plus 40.
class CommentCell : public ui::TableViewCell, public ui::TextViewDelegate {
public:
    static constexpr double kMinHeight = 100;
    static constexpr std::size_t kNoticeLength = 300;

    // expandableTextCellWithId: a reused row of the table for the identifier, or a new one bound to the table.
    static std::shared_ptr<CommentCell> expandableTextCellWithId(ui::TableView& table, const std::string& identifier,
                                                                 const ui::IndexPath& path);
    explicit CommentCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CommentCell"; }

    void setTitle(const std::string& title, const std::string& placeholder);
    void setText(const std::string& text);
    // The row's height for a text.
    double heightForText(const std::string& text) const;

    std::weak_ptr<ui::TableView> table;
    std::weak_ptr<CommentCellDelegate> delegate;
    ui::IndexPath indexPath;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextView> commentTextView;
    std::shared_ptr<ui::Label> placeholderLabel;

    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;

private:
    void textChanged();
};

}  // namespace mulan
