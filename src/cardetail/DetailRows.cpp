/*
 * Builds the rows of a car detail table: the brand and feature tags, the owner, each comment, the
 * pick-up address, the delivery notice, the car info grid, the pick-up notes and a "more comments"
 * row. A few shared helpers give these rows the same fonts and separators and measure text through
 * AbsViewControllerToolbox. CarDetailRules supplies the texts, the tag entries and where the pills
 * go. Most rows size their subviews in layoutSubviews from the cell bounds. The brand and comment
 * rows instead work out their layout, and a height, from the screen width when their data is set.
 */
#include "cardetail/DetailRows.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Utils/Extensions.h"
#include "controls/RateStarView.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/base/WeakBind.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

// Screen width, not cell width. It is used where frames are set before the cell has been laid out.
double rowScreenWidth() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::Label> rowLabel(double size, const ui::Color& color,
                                    ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::ImageView> separator() {
    auto view = std::make_shared<ui::ImageView>();
    view->setImage(ui::imageNamed("Recommend_line"));
    view->setBackgroundColor(style::softRule());
    return view;
}

double oneLineWidth(const std::string& text, double fontSize, double height) {
    // The toolbox takes the line height as a 32-bit integer, so fractional heights are cut off.
    return AbsViewControllerToolbox::calculateTextWidth(text, fontSize, static_cast<std::int32_t>(height));
}

// A label whose `value` after `prefix` is coloured.
void setColouredValue(ui::Label& label, const std::string& prefix, const std::string& value, const ui::Color& colour) {
    // Two runs of text: the prefix keeps the label's own colour (nullopt), and only the value gets
    // the given colour.
    label.setAttributedText({{prefix, label.font(), std::nullopt}, {value, label.font(), colour}});
}

// A header band with a title at the left.
std::shared_ptr<ui::Label> bandTitle(const std::string& title) {
    auto label = rowLabel(15, style::bodyText());
    label->setText(title);
    return label;
}

bool bundleHasImage(const std::string& name) {
    const auto folder = platform::Services::current().home().bundle() / "images";
    std::error_code error;
    for (const char* suffix : {"@2x.png", "@3x.png", ".png"}) {
        if (std::filesystem::is_regular_file(folder / (name + suffix), error)) return true;
    }
    return false;
}

}  // namespace

double detailTextHeight(const std::string& text, double width, double fontSize) {
    // Rounded up to whole points, so 35.2 becomes 36. The fixed gaps added to it then keep rows on
    // whole-point positions.
    return std::ceil(AbsViewControllerToolbox::calculateTextHeight(text, width, fontSize));
}

void showHeadPicture(ui::ImageView& view, const std::optional<std::string>& headPic) {
    // When CarDetailRules::builtInHeadPicture yields a name, checked against the bundle through
    // bundleHasImage, that local image is shown. Otherwise the picture is loaded from the URL,
    // with the default portrait as the placeholder.
    if (auto builtIn = CarDetailRules::builtInHeadPicture(headPic, bundleHasImage)) {
        view.setImage(ui::imageNamed(*builtIn));
        return;
    }
    AbsViewControllerToolbox::setImageWithURL(headPic, view, "login_head_portrait");
}

// ---- DetailCarBrandCell ----

DetailCarBrandCell::DetailCarBrandCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    carNameLabel = rowLabel(18, ui::Color::black());
    transmissionLabel = rowLabel(15, style::specText());
    contentView()->addSubview(carNameLabel);
    contentView()->addSubview(transmissionLabel);
}

void DetailCarBrandCell::setCarDetailModel(const std::optional<CarDetailModel>& car) {
    carDetailModel = car;
    const double width = rowScreenWidth();
    const std::string name = car ? car->carName.value_or("") : "";
    const std::string gearbox = CarDetailRules::gearboxText(car ? car->transmission : std::nullopt);
    // configBrandView
    carNameLabel->setText(name);
    // The name is measured on one line, and the gearbox text starts 18 points after it. A
    // 120-point name puts the gearbox at x 153.
    const double nameWidth = oneLineWidth(name, 18, 44);
    carNameLabel->setFrame({15, 0, nameWidth, 44});
    transmissionLabel->setText(gearbox);
    transmissionLabel->setFrame({15 + nameWidth + 18, 0, oneLineWidth(gearbox, 15, 44), 44});
    auto top = separator();
    top->setFrame({15, 44, width - 15, 0.5});
    contentView()->addSubview(top);
    // The tags are built only for the first model. Later calls update the name and gearbox but
    // keep the first pills and cellHeight.
    if (hasCreateTags) return;
    hasCreateTags = true;
    // createRecommendView, createLabels
    const auto entries = car ? CarDetailRules::tagEntries(*car) : std::vector<CarDetailRules::TagEntry>{};
    std::vector<double> widths;
    // Each pill is 10 points wider than its text, for padding.
    for (const auto& entry : entries) widths.push_back(oneLineWidth(entry.name, 14, 30) + 10);
    const auto placed = CarDetailRules::placePills(widths, 10, 54, 10, 40, width - 10);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto pill = rowLabel(14, style::tag(), ui::TextAlignment::Center);
        pill->setText(entries[i].name);
        pill->setBorderColor(style::tag());
        pill->setBorderWidth(1);
        pill->setCornerRadius(2);
        pill->setFrame({placed.x[i], placed.y[i], widths[i], 30});
        // Each pill is tagged in order from kFirstTag, and its tap handler captures its own index.
        // tipsBtnClick uses that index to find the entry again.
        pill->setTag(kFirstTag + static_cast<int>(i));
        // Labels are turned on here so the tap recognizer below receives touches.
        pill->setUserInteractionEnabled(true);
        pill->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            bindWeak(std::static_pointer_cast<DetailCarBrandCell>(shared_from_this()),
                     [i](DetailCarBrandCell& cell, ui::GestureRecognizer&) { cell.tipsBtnClick(i); })));
        contentView()->addSubview(pill);
        tags.push_back(pill);
    }
    // The row ends 40 points below the top of the last pill. With no entries that is 54 + 40 = 94.
    const double lastTop = entries.empty() ? 54 : placed.y.back();
    cellHeight = lastTop + 40;
    auto bottom = separator();
    bottom->setFrame({0, cellHeight - 0.5, width, 0.5});
    contentView()->addSubview(bottom);
}

// Rebuilds the entries from the stored model instead of keeping them, so an index outside the
// current list does nothing. There must also be a key window, because the tip covers the whole
// screen.
void DetailCarBrandCell::tipsBtnClick(std::size_t index) {
    if (!carDetailModel) return;
    const auto entries = CarDetailRules::tagEntries(*carDetailModel);
    if (index >= entries.size()) return;
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tipCover = std::make_shared<ui::View>(screen);
    tipCover->setBackgroundColor(style::darkCover());
    const double boxWidth = screen.width() - 60;
    const double descHeight = detailTextHeight(entries[index].desc, boxWidth - 30, 15);
    // The box is a 40-point title, then the description, then 25 points below it. On a 375×667
    // screen with a 60-point description the box is 125 high at y 271, and the close button sits
    // at y 411.
    const double boxHeight = 40 + descHeight + 25;
    auto box = std::make_shared<ui::View>(ui::Rect{30, (screen.height() - boxHeight) / 2, boxWidth, boxHeight});
    box->setBackgroundColor(ui::Color::whiteColor());
    box->setCornerRadius(10);
    auto title = rowLabel(20, style::ink(), ui::TextAlignment::Center);
    title->setText(entries[index].name);
    title->setFrame({0, 0, boxWidth, 40});
    box->addSubview(title);
    auto desc = rowLabel(15, style::grey());
    desc->setText(entries[index].desc);
    desc->setNumberOfLines(0);
    desc->setFrame({15, 40, boxWidth - 30, descHeight});
    box->addSubview(desc);
    tipCover->addSubview(box);
    auto close = std::make_shared<ui::Button>(ui::Rect{(screen.width() - 39) / 2, box->frame().maxY() + 15, 39, 39});
    close->setImage(ui::imageNamed("manager_cancel"));
    // The close action holds the cover only weakly. The cover owns the button, which owns this
    // closure, so a strong hold would keep the cover alive forever.
    std::weak_ptr<ui::View> cover = tipCover;
    close->addAction(ui::ControlEvent::TouchUpInside, [cover](ui::Control&) {  // cancleAction
        if (auto view = cover.lock()) view->removeFromSuperview();
    });
    tipCover->addSubview(close);
    // tipCover is replaced on each tap, so the field holds the newest overlay.
    window->addSubview(tipCover);
}

// ---- DetailOwnerCell ----

DetailOwnerCell::DetailOwnerCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "ownercell") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    headView = std::make_shared<ui::ImageView>();
    headView->setImage(ui::imageNamed("login_head_portrait"));
    headView->setCornerRadius(25);
    headView->setClipsToBounds(true);
    headView->setContentMode(ui::ContentMode::AspectFill);
    nameLabel = rowLabel(15, style::bodyText());
    receiveRateLabel = rowLabel(12, style::grey());
    rentTimesLabel = rowLabel(12, style::grey());
    commentCountLabel = rowLabel(15, style::bodyText());
    scoreLabel = rowLabel(15, style::bodyText(), ui::TextAlignment::Right);
    scoreLabel->setHidden(true);
    recommendLine = separator();
    auto middle = separator();
    // Tag 1 lets layoutSubviews find this unnamed separator again.
    middle->setTag(1);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headView, nameLabel, receiveRateLabel, rentTimesLabel, middle, commentCountLabel, scoreLabel, recommendLine}) {
        contentView()->addSubview(view);
    }
}

void DetailOwnerCell::setCarDetailModel(const std::optional<CarDetailModel>& car) {
    // With no model the row keeps whatever it showed before. A missing owner falls back to a
    // default BaseUserModel, so the text fields become empty strings.
    if (!car) return;
    const auto owner = car->baseUser.value_or(BaseUserModel{});
    showHeadPicture(*headView, owner.headPic);
    nameLabel->setText(AbsViewControllerToolbox::getStringByTrimming(owner.userName.value_or("")));
    setColouredValue(*rentTimesLabel, "成功出租:", car->successRentTimes.value_or(""), style::price());
    // Replaces the text set on the line above and adds a trailing "次" after the coloured count.
    rentTimesLabel->setAttributedText({{"成功出租:", rentTimesLabel->font(), std::nullopt},
                                       {car->successRentTimes.value_or(""), rentTimesLabel->font(), style::price()},
                                       {"次", rentTimesLabel->font(), std::nullopt}});
    setColouredValue(*receiveRateLabel, "接单率:", car->orderrate.value_or(""), style::accent());
}

void DetailOwnerCell::setCommentCount(const std::string& count) {
    commentCountLabel->setText(CarDetailRules::commentCountText(count));
    // A count that reads as 0 makes the bottom line full width and leaves the score as it was. Any
    // other count shows the score label.
    fullLine_ = Extensions::intValue(count) == 0;
    if (!fullLine_) scoreLabel->setHidden(false);
    setNeedsLayout();
}

void DetailOwnerCell::setComprehensiveScoreAvg(const std::string& score) {
    setColouredValue(*scoreLabel, "综合评分:", score, style::price());
    // Call this after setCommentCount. An empty score hides the label again even when the count is
    // not zero.
    if (score.empty()) scoreLabel->setHidden(true);  // no average: no score at all
}

void DetailOwnerCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    headView->setFrame({15, 12.5, 50, 50});
    // Two equal columns fill the space after the 80-point avatar area. At width 375 each column is
    // 147.5 wide, so the rent count starts at x 227.5.
    const double column = (width - 30 - 50) / 2;
    nameLabel->setFrame({80, 12.5, 150, 25});
    receiveRateLabel->setFrame({80, 37.5, column, 25});
    rentTimesLabel->setFrame({80 + column, 37.5, column, 25});
    if (auto middle = contentView()->viewWithTag(1)) middle->setFrame({15, 72, width - 30, 0.5});
    commentCountLabel->setFrame({15, 72.5, width / 2 - 15, 44});
    scoreLabel->setFrame({width / 2, 72.5, width / 2 - 15, 44});
    // With no comments the line runs edge to edge. Otherwise it is inset 15 from the left.
    recommendLine->setFrame({fullLine_ ? 0.0 : 15.0, 116, fullLine_ ? width : width - 15, 0.5});
}

// ---- DetailCommentCell ----

DetailCommentCell::DetailCommentCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    headView = std::make_shared<ui::ImageView>();
    headView->setCornerRadius(13.5);
    headView->setClipsToBounds(true);
    nameLabel = rowLabel(13, style::caption());
    starView = std::make_shared<RateStarView>(ui::Rect{0, 0, 167, 18});
    starView->setPadding(5);
    starView->setAlignment(2);
    starView->setEditable(false);
    tagView = std::make_shared<ui::View>();
    commentTextLabel = rowLabel(15, style::secondaryText());
    commentTextLabel->setLineBreakMode(ui::LineBreak::WordWrap);
    commentTimeLabel = rowLabel(10, style::timeText());
    line = separator();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headView, nameLabel, starView, tagView, commentTextLabel, commentTimeLabel, line}) {
        contentView()->addSubview(view);
    }
}

void DetailCommentCell::setCarCommentModel(const CarCommentModel& comment) {
    carCommentModel = comment;
    showHeadPicture(*headView, comment.headpic);
    nameLabel->setText(comment.userName.value_or(""));
    // A missing score becomes "0", and strtod also returns 0 for text it cannot read, so the stars
    // fall back to none.
    starView->setRate(std::strtod(comment.comprehensiveScore.value_or("0").c_str(), nullptr));
    commentTextLabel->setText(Extensions::isEmpty(comment.content) ? "此用户没有填写评论!" : *comment.content);
    const std::string time = comment.createTime.value_or("");
    // A time shorter than its seconds shows as it is.
    commentTimeLabel->setText(time.size() < 3 ? time : AbsViewControllerToolbox::deleteSecond(time).value_or(""));
    // Only the exact text "1" opens the comment. Anything else, or no value, keeps it at two
    // lines.
    isOpen = comment.isOpen.value_or("") == "1";
    // createLabels
    for (const auto& pill : std::vector(tagView->subviews())) pill->removeFromSuperview();
    const double area = rowScreenWidth() - 30;
    std::vector<std::string> texts;
    for (const auto& label : comment.labels.value_or(std::vector<LabelContent>{})) {
        texts.push_back(label.labelContent.value_or(""));
    }
    std::vector<double> widths;
    for (const auto& text : texts) widths.push_back(oneLineWidth(text, 13, 30) + 10);
    const auto placed = CarDetailRules::placePills(widths, 0, 5, 10, 40, area);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto pill = rowLabel(13, style::gold(), ui::TextAlignment::Center);
        pill->setText(texts[i]);
        pill->setBorderColor(style::gold());
        pill->setBorderWidth(1);
        pill->setCornerRadius(10);
        pill->setFrame({placed.x[i], placed.y[i], widths[i], 30});
        tagView->addSubview(pill);
    }
    // Stored so that cellHeigh and layoutSubviews size the tag area the same way.
    tagHeight = CarDetailRules::labelAreaHeight(texts.size(), placed.lines);
    setNeedsLayout();
}

double DetailCommentCell::cellHeigh() {
    // Uses the screen width, while layoutSubviews uses the cell bounds. The two agree only when
    // the cell is as wide as the screen.
    const double width = rowScreenWidth() - 30;
    double textHeight = detailTextHeight(commentTextLabel->text(), width, 15);
    if (!isOpen) textHeight = std::min(textHeight, 35.80078125);
    return 67.5 + tagHeight + textHeight;
}

void DetailCommentCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    headView->setFrame({15, 10, 27, 27});
    nameLabel->setFrame({52, 10, 150, 27});
    starView->setFrame({width - 15 - 167, 14.5, 167, 18});
    // Width and height come from the pills that setCarCommentModel placed and measured with
    // rowScreenWidth() - 30.
    tagView->setFrame({15, 42, width - 30, tagHeight});
    double textHeight = detailTextHeight(commentTextLabel->text(), width - 30, 15);
    // A closed comment shows two lines: the label is as high as two lines of this font, a hair over the row's own
    // measure of them.
    if (!isOpen) textHeight = std::min(textHeight, detailTextHeight("\n", width - 30, 15));
    commentTextLabel->setNumberOfLines(isOpen ? 0 : 2);
    commentTextLabel->setFrame({15, tagView->frame().maxY() + 5, width - 30, textHeight});
    commentTimeLabel->setFrame({15, commentTextLabel->frame().maxY() + 5, width - 30, 10});
    line->setFrame({15, commentTimeLabel->frame().maxY() + 5, width - 30, 0.5});
}

// ---- DetailCarAddressCell ----

DetailCarAddressCell::DetailCarAddressCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "addressCell") {
    setBackgroundColor(ui::Color::whiteColor());
    addressLabel = rowLabel(15, style::bodyText());
    addressLabel->setLineBreakMode(ui::LineBreak::TruncateTail);
    arrow = std::make_shared<ui::ImageView>();
    arrow->setImage(ui::imageNamed("cardetail_right"));
    bottomLine = separator();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{addressLabel, arrow, bottomLine}) {
        contentView()->addSubview(view);
    }
}

void DetailCarAddressCell::setCarName(const std::optional<std::string>& address) {
    // The "交车地点:" prefix is always shown, even when the address is empty.
    addressLabel->setText("交车地点:" + (Extensions::isEmpty(address) ? std::string() : *address));
}

void DetailCarAddressCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    // The label ends 45 points from the right, which leaves room for the 8-point arrow at width -
    // 23.
    addressLabel->setFrame({15, 0, width - 45, 44});
    arrow->setFrame({width - 15 - 8, 14.5, 8, 15});
    bottomLine->setFrame({0, 43.5, width, 0.5});
}

// ---- DetailCarDoorTipCell ----

DetailCarDoorTipCell::DetailCarDoorTipCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "carDoorCell") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    // Screens narrower than 375 points get the 12-point font for both fixed texts.
    const double size = rowScreenWidth() >= 375 ? 15 : 12;
    leftLabel = rowLabel(size, style::bodyText());
    leftLabel->setText("支持指定范围送车上门服务");
    rightLabel = rowLabel(size, style::bodyText(), ui::TextAlignment::Right);
    rightLabel->setText("送车时间为9:00-21:00");
    contentView()->addSubview(leftLabel);
    contentView()->addSubview(rightLabel);
    auto bottom = separator();
    // Tag 1 lets layoutSubviews find this separator without a field.
    bottom->setTag(1);
    contentView()->addSubview(bottom);
}

void DetailCarDoorTipCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    leftLabel->setFrame({15, 0, width / 2, 44});
    rightLabel->setFrame({width / 2, 0, width / 2 - 15, 44});
    if (auto bottom = contentView()->viewWithTag(1)) bottom->setFrame({0, 43.5, width, 0.5});
}

// ---- DetailCarInfoCell ----

DetailCarInfoCell::DetailCarInfoCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "carinfocell") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(style::paperVeil());
    titleLabel = bandTitle("车辆信息");
    plateLabel = rowLabel(15, style::bodyText(), ui::TextAlignment::Right);
    grid = std::make_shared<ui::View>();
    grid->setBackgroundColor(ui::Color::whiteColor());
    descLabel = rowLabel(15, style::secondaryText());
    descLabel->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, plateLabel, grid}) {
        contentView()->addSubview(view);
    }
}

void DetailCarInfoCell::setCarConfigArray(const std::vector<CarDetailRules::InfoItem>& newItems) {
    items = newItems;
    setNeedsLayout();
}

void DetailCarInfoCell::setPlateNum(const std::string& plate) { plateLabel->setText(plate); }

void DetailCarInfoCell::setCarDesc(const std::string& description) {
    descLabel->setText(description);
    setNeedsLayout();
}

void DetailCarInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    titleLabel->setFrame({15, 0, 120, 44});
    plateLabel->setFrame({width / 2, 0, width / 2 - 15, 44});
    // Each layout pass clears and rebuilds the grid, including descLabel, which is added back
    // below. So calling setCarConfigArray and setCarDesc in any order gives the same result.
    for (const auto& view : std::vector(grid->subviews())) view->removeFromSuperview();
    const double itemsHeight = CarDetailRules::infoGridHeight(items.size());
    const double descHeight = detailTextHeight(descLabel->text(), width - 30, 15) + 20;
    grid->setFrame({0, 44, width, itemsHeight + descHeight});
    // Four columns with icons from x 40 to width - 40. At width 375 the pitch is 91.67, so the
    // fourth icon starts at 315 and ends at 335.
    const double pitch = (width - 160) / 3 + 20;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double x = static_cast<double>(i % 4) * pitch + 40, y = static_cast<double>(i / 4) * 50 + 20;
        auto icon = std::make_shared<ui::ImageView>(ui::Rect{x, y, 20, 20});
        icon->setImage(ui::imageNamed(items[i].pic));
        grid->addSubview(icon);
        auto caption = rowLabel(12, style::grey(), ui::TextAlignment::Center);
        caption->setText(items[i].des);
        // Each caption is a quarter of the width and centred under its icon's centre (x + 10), so
        // neighbouring captions just touch.
        caption->setFrame({x + 10 - width / 8, y + 20, width / 4, 20});
        grid->addSubview(caption);
    }
    // This rule divides the icon rows from the description.
    auto rule = std::make_shared<ui::View>(ui::Rect{15, itemsHeight - 0.5, width - 30, 0.5});
    rule->setBackgroundColor(style::rule());
    grid->addSubview(rule);
    descLabel->setFrame({15, itemsHeight, width - 30, descHeight});
    grid->addSubview(descLabel);
    auto bottom = separator();
    bottom->setFrame({0, itemsHeight + descHeight - 0.5, width, 0.5});
    grid->addSubview(bottom);
}

// ---- DetailCarDescCell ----

DetailCarDescCell::DetailCarDescCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "cardesccell") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(style::paper());
    titleLabel = bandTitle("取车须知");
    noteLabel = rowLabel(15, style::secondaryText());
    noteLabel->setNumberOfLines(0);
    noteLabel->setText(kNote);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(noteLabel);
    bottomLine = separator();
    contentView()->addSubview(bottomLine);
}

void DetailCarDescCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    titleLabel->setFrame({15, 0, width - 30, 44});
    // The note gets its measured height plus 20 points of padding. The bottom line follows the
    // cell's real height, whatever the table gives it.
    noteLabel->setFrame({15, 44, width - 30, detailTextHeight(kNote, width - 30, 15) + 20});
    bottomLine->setFrame({0, bounds().height() - 0.5, width, 0.5});
}

// The label's frame is fixed from the width given here, because this plain cell has no
// layoutSubviews to resize it later.
std::shared_ptr<ui::TableViewCell> makeMoreCommentCell(double width) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "MORECOMMENT");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width, 44});
    label->setText("查看更多评价");
    label->setFont(style::bodyFont());
    label->setTextColor(ui::Color::gray());
    label->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(label);
    auto line = separator();
    line->setFrame({0, 43.5, width, 0.5});
    cell->contentView()->addSubview(line);
    return cell;
}

}  // namespace mulan
