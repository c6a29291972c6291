/*
 * Builds two table rows for the earlier comment form. The head row shows the car's picture, name,
 * plate and order number above three editable star rows, which report to one delegate. The text
 * row stacks a title, a line and a non-scrolling text view with a placeholder label inside it.
 * expandableTextCellWithId reuses or creates that row, binds it to its table and stamps the
 * current index path. Each edit toggles the placeholder, then sends the text and, when the height
 * changes, the new height to the row's delegate through the live table.
 */
#include "orders/CommentCell.h"

#include "Utils/Extensions.h"
#include "Utils/RemoteImage.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/Utf16.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

// Makes a system-font label with the given size and colour, adds it to the parent and returns it
// so the caller can keep a handle.
std::shared_ptr<ui::Label> olderCommentLabel(ui::View& parent, const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

// Content width is the screen width less 30 points; a 375-point screen gives 345.
double olderCommentWidth() { return ui::Application::shared().screenBounds().width() - 30; }

}  // namespace

CommentHeaderCell::CommentHeaderCell(const std::string& reuseIdentifier, std::weak_ptr<RateViewDelegate> starDelegate)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& body = *contentView();
    carImageView = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 70, 60});
    body.addSubview(carImageView);
    carNameLabel = olderCommentLabel(body, {85, 10, 110, 20}, 18, ui::Color::black());
    plateNumLabel = olderCommentLabel(body, {85, 30, 200, 20}, 14, ui::Color::black());
    orderNumLabel = olderCommentLabel(body, {85, 50, 200, 20}, 13, style::numberText());
    auto line = std::make_shared<ui::View>(ui::Rect{0, 80, olderCommentWidth(), 1});
    line->setBackgroundColor(style::commentLine());
    body.addSubview(line);
    // Three title and star pairs are stacked 30 points apart from y 90, with each star row 7
    // points lower so it sits in the middle of its 30-point title.
    const char* titles[] = {"综合评价:", "车辆评价:", "车主评价:"};
    for (int i = 0; i < 3; ++i) {
        auto title = olderCommentLabel(body, {10, 90.0 + 30 * i, 67, 30}, 15, style::commentTitle());
        title->setText(titles[i]);
        auto stars = std::make_shared<RateStarView>(ui::Rect{92, 97.0 + 30 * i, 167, 18});
        // Tags 1000 to 1002 let one shared delegate tell the rows apart;
        // CommentTableViewController::rateView subtracts 1000 to get index 0 to 2.
        stars->setTag(1000 + i);
        stars->setPadding(18);
        stars->setAlignment(RateStarView::Left);
        stars->setEditable(true);
        // Every star row shares the one weakly held delegate passed into the constructor.
        stars->delegate = starDelegate;
        body.addSubview(stars);
        starViews[static_cast<std::size_t>(i)] = std::move(stars);
    }
}

void CommentHeaderCell::updateContentViewsWithImg(const std::optional<std::string>& img, const std::string& carName,
                                                  const std::string& plateNum, const std::string& orderNum) {
    remoteImage::setImageWithURL(img, *carImageView, "car1");
    carNameLabel->setText(carName);
    // The plate is shown only after passing through Extensions::platenumStringWithHideCenter.
    plateNumLabel->setText(Extensions::platenumStringWithHideCenter(plateNum));
    orderNumLabel->setText("订单号：" + orderNum);
}

std::shared_ptr<CommentCell> CommentCell::expandableTextCellWithId(ui::TableView& table, const std::string& identifier,
                                                                   const ui::IndexPath& path) {
    // A reused row of another class casts to null and is replaced by a new CommentCell.
    auto cell = std::dynamic_pointer_cast<CommentCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<CommentCell>(identifier);
        // The delegate and table are bound only when the row is created, so a reused row keeps its
        // first table.
        cell->commentTextView->setDelegate(cell);
        cell->table = std::static_pointer_cast<ui::TableView>(table.shared_from_this());
    }
    // Set on every dequeue because a reused row may now stand at another path, and textChanged
    // reports to the delegate under this path.
    cell->indexPath = path;
    return cell;
}

// The text view is the row's own child and calls it only while it lives.
CommentCell::CommentCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double w = olderCommentWidth();
    auto& body = *contentView();
    titleLabel = olderCommentLabel(body, {10, 0, w, 40}, 14, ui::Color::black());
    auto line = std::make_shared<ui::View>(ui::Rect{0, 40, w, 1});
    line->setBackgroundColor(style::commentLine());
    body.addSubview(line);
    commentTextView = std::make_shared<ui::TextView>(ui::Rect{0, 41, w, 60});
    commentTextView->setFont(style::titleFont());
    commentTextView->setScrollEnabled(false);
    body.addSubview(commentTextView);
    // The placeholder is a child of the text view, inset 5 and 2 points so it sits where typed
    // text begins.
    placeholderLabel = olderCommentLabel(*commentTextView, {5, 2, w - 10, 30}, 14, ui::Color::gray());
}

void CommentCell::setTitle(const std::string& title, const std::string& placeholder) {
    titleLabel->setText(title);
    placeholderLabel->setText(placeholder);
}

void CommentCell::setText(const std::string& text) {
    commentTextView->setText(text);
    // The placeholder is visible exactly when Extensions::isEmpty judges the text empty, matching
    // what textChanged does while typing.
    placeholderLabel->setHidden(!Extensions::isEmpty(text));
}

double CommentCell::heightForText(const std::string& text) const {
    // Measures the text at the text view's width with an effectively unbounded height, so only the
    // wrapped height matters.
    const double height =
        ui::text::measure(text, commentTextView->font(), {commentTextView->frame().width(), 1e6}).height;
    // A measured 45 points gives kMinHeight (100); a measured 80 gives 120, so 40 points are kept
    // for the title and line above the text.
    return height <= 60 ? kMinHeight : height + 40;
}

bool CommentCell::textView(ui::TextView& view, ui::Range, const std::string& replacement) {
    const std::string text = view.text();
    // The check uses the text before the edit and its UTF-16 length; deletions have an empty
    // replacement and never trigger it.
    if (!replacement.empty() && !Extensions::isEmpty(text) && utf16::length(text) >= kNoticeLength) {
        view.resignFirstResponder();
        // At 300 or more units, any insertion closes the keyboard and shows a tip over this row;
        // the method still returns true.
        JXProgressHUD::getProgressHUDInstance()->showMessageTip("请输入内容长度不超过300的字符",
                                                                std::static_pointer_cast<ui::View>(shared_from_this()));
    }
    return true;
}

void CommentCell::textViewDidChange(ui::TextView&) { textChanged(); }

void CommentCell::textChanged() {
    const std::string text = commentTextView->text();
    placeholderLabel->setHidden(!Extensions::isEmpty(text));
    // Both links are weak; if the table or delegate is gone, only the placeholder is updated.
    auto owner = table.lock();
    auto target = delegate.lock();
    if (!owner || !target) return;
    target->tableViewUpdatedText(*owner, text, indexPath);
    const double height = heightForText(text);
    // The 0.01 tolerance keeps float noise from producing a height report, and with it a table
    // reload, on every keystroke.
    if (std::abs(height - owner->rectForRowAtIndexPath(indexPath).height()) > 0.01) {
        target->tableViewUpdatedHeight(*owner, height, indexPath);
    }
}

void CommentCell::textViewDidBeginEditing(ui::TextView&) {
    // Scrolls the table, animated, so the row being edited comes into view.
    if (auto owner = table.lock()) owner->scrollToRowAtIndexPath(indexPath, true);
}

}  // namespace mulan
