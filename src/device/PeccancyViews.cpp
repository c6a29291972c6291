/*
 * Draws the violation views: the list's card cell, the empty-list message and the detail card.
 * Shared helpers make the labels and rules and paint the handling state into a label and a top
 * stripe, so the cell and the detail colour states alike. Each view builds its subviews once in
 * the constructor, places them in layoutSubviews from its current bounds, and fills texts in
 * setPeccancyListModel or setMessage. The detail card also changes its own height there to fit a
 * long place or act.
 */
#include "device/PeccancyViews.h"

#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {

// A label in the system font at the given size, colour and alignment, left-aligned unless another
// alignment is given.
std::shared_ptr<ui::Label> peccancyLabel(double font, const ui::Color& color,
                                         ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(font));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::View> peccancyRule() {
    auto rule = std::make_shared<ui::View>();
    rule->setBackgroundColor(style::mist());
    return rule;
}

// An unknown state gets an empty text in ink and a clear stripe, so a reused cell loses the
// earlier record's colour.
void paintState(const PeccancyListModel& model, ui::Label& label, ui::View& stripe) {
    const auto state = peccancy::state(model.wChuli);
    label.setText(state.text);
    label.setTextColor(state.color.value_or(style::ink()));
    stripe.setBackgroundColor(state.color.value_or(ui::Color::clear()));
}

}  // namespace

// ---- JXPeccancyCell ----

JXPeccancyCell::JXPeccancyCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    card_ = std::make_shared<ui::View>();
    card_->setBackgroundColor(ui::Color::whiteColor());
    card_->setCornerRadius(4);
    // The card itself takes no touches, leaving them to the cell beneath it.
    card_->setUserInteractionEnabled(false);
    contentView()->addSubview(card_);
    topLine = std::make_shared<ui::View>();
    peccancyDateLabel = peccancyLabel(15, style::ink());
    peccancyTimeLabel = peccancyLabel(15, style::ink());
    peccancyStateLabel = peccancyLabel(14, style::ink(), ui::TextAlignment::Right);
    peccancyAddressLabel = peccancyLabel(14, style::noteText());
    peccancyAddressLabel->setNumberOfLines(2);
    peccancyFineLabel = peccancyLabel(17, style::penalty(), ui::TextAlignment::Center);
    peccancyScoreLabel = peccancyLabel(17, style::penalty(), ui::TextAlignment::Center);
    fineCaption_ = peccancyLabel(12, style::grey(), ui::TextAlignment::Center);
    fineCaption_->setText("罚款");
    scoreCaption_ = peccancyLabel(12, style::grey(), ui::TextAlignment::Center);
    scoreCaption_->setText("扣分");
    upperRule_ = peccancyRule();
    lowerRule_ = peccancyRule();
    middleRule_ = peccancyRule();
    // The card holds every subview, so they all sit on its rounded white back.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             topLine, peccancyDateLabel, peccancyTimeLabel, peccancyStateLabel, upperRule_, peccancyAddressLabel,
             lowerRule_, middleRule_, peccancyFineLabel, peccancyScoreLabel, fineCaption_, scoreCaption_}) {
        card_->addSubview(view);
    }
}

void JXPeccancyCell::setFrame(const ui::Rect& frame) {
    ui::Rect moved = frame;
    // For a 184-point row the card gets y + 10 and a height of 174, which opens the gap between
    // cards.
    moved.origin.y += kGap;
    moved.size.height -= kGap;
    ui::TableViewCell::setFrame(moved);
}

void JXPeccancyCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width(), height = bounds().height();
    card_->setFrame(ui::Rect(0, 0, width, height));
    topLine->setFrame(ui::Rect(0, 0, width, 4));
    peccancyDateLabel->setFrame(ui::Rect(15, 16, 100, 22));
    peccancyTimeLabel->setFrame(ui::Rect(115, 16, 90, 22));
    peccancyStateLabel->setFrame(ui::Rect(width - 95, 16, 80, 22));
    upperRule_->setFrame(ui::Rect(15, 48, width - 30, 1));
    peccancyAddressLabel->setFrame(ui::Rect(15, 56, width - 30, 44));
    lowerRule_->setFrame(ui::Rect(15, 107, width - 30, 1));
    // The bottom part starts at 108; in a 174-point card the middle rule runs from 120 to 162, 12
    // points short of each end.
    const double half = width / 2, bottom = 108;
    middleRule_->setFrame(ui::Rect(half, bottom + 12, 1, height - bottom - 24));
    peccancyFineLabel->setFrame(ui::Rect(0, bottom + 10, half, 26));
    fineCaption_->setFrame(ui::Rect(0, bottom + 36, half, 18));
    peccancyScoreLabel->setFrame(ui::Rect(half, bottom + 10, half, 26));
    scoreCaption_->setFrame(ui::Rect(half, bottom + 36, half, 18));
}

void JXPeccancyCell::setPeccancyListModel(const PeccancyListModel& model) {
    peccancyDateLabel->setText(peccancy::datePiece(model.wDate));
    // From "yyyy-MM-dd HH:mm:ss" the card shows "yyyy-MM-dd" and "HH:mm:ss"; a text without a
    // space shows whole in both labels.
    peccancyTimeLabel->setText(peccancy::timePiece(model.wDate));
    peccancyAddressLabel->setText(model.wArea.value_or(""));
    paintState(model, *peccancyStateLabel, *topLine);
    peccancyFineLabel->setText(peccancy::fine(model.wMoney));
    peccancyScoreLabel->setText(peccancy::points(model.wFen));
}

// ---- JXPeccancyNoDataView ----

JXPeccancyNoDataView::JXPeccancyNoDataView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setCornerRadius(4);
    icon_ = std::make_shared<ui::ImageView>();
    icon_->setImage(ui::imageNamed("peccancy_nodata"));
    addSubview(icon_);
    contentLabel = peccancyLabel(kFont, style::noteText());
    contentLabel->setNumberOfLines(0);
    addSubview(contentLabel);
}

void JXPeccancyNoDataView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().width();
    icon_->setFrame(ui::Rect((width - 40) / 2, 15, 40, 40));
    // The icon is 40 points square and centred, spanning 15 to 55; the text starts at 65 and
    // leaves 15 points below, so a frame of text height + 80 fits the text exactly.
    contentLabel->setFrame(ui::Rect(15, 65, width - 30, bounds().height() - 80));
}

void JXPeccancyNoDataView::setMessage(const std::string& text) {
    message = text;
    contentLabel->setText(text);
    // Asks for a layout, since the label's frame depends on the view's height, which the caller
    // sets after the message.
    setNeedsLayout();
}

// ---- JXPeccancyDetailView ----

JXPeccancyDetailView::JXPeccancyDetailView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setCornerRadius(4);
    topLine = std::make_shared<ui::View>();
    addSubview(topLine);
    addressView = std::make_shared<ui::View>();
    addSubview(addressView);
    // The captions are kept in this order, and layoutSubviews finds each by its index: 0 plate, 1
    // place, 2 state, 3 act, 4 fine, 5 points, 6 date, 7 time.
    for (const char* title : {"车牌号码", "违章地点", "处理状态", "违章行为", "罚款金额", "扣分", "违章日期", "违章时间"}) {
        captions_.push_back(caption(title));
    }
    carIDLabel = peccancyLabel(kValueFont, style::ink());
    peccancyAddressLabel = peccancyLabel(kValueFont, style::ink());
    peccancyAddressLabel->setNumberOfLines(0);
    peccancyStateLabel = peccancyLabel(kValueFont, style::ink());
    peccancyContentLabel = peccancyLabel(kValueFont, style::ink());
    peccancyContentLabel->setNumberOfLines(0);
    peccancyFineLabel = peccancyLabel(kValueFont, style::penalty());
    peccancyScoreLabel = peccancyLabel(kValueFont, style::penalty());
    peccancyDateLabel = peccancyLabel(kValueFont, style::ink());
    peccancyTimeLabel = peccancyLabel(kValueFont, style::ink());
    addressView->addSubview(peccancyAddressLabel);
    for (const auto& label : {carIDLabel, peccancyStateLabel, peccancyContentLabel, peccancyFineLabel,
                              peccancyScoreLabel, peccancyDateLabel, peccancyTimeLabel}) {
        addSubview(label);
    }
}

std::shared_ptr<ui::Label> JXPeccancyDetailView::caption(const std::string& text) {
    auto label = peccancyLabel(15, style::grey());
    label->setText(text);
    // Added to the card itself, so a caption is laid out in card coordinates even for the place
    // row, whose value sits inside addressView.
    addSubview(label);
    return label;
}

void JXPeccancyDetailView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().width();
    const double valueX = 95, valueWidth = width - valueX - 10;
    topLine->setFrame(ui::Rect(0, 0, width, 4));
    double y = 2;  // seven rows and the stripe fill the card's 310 points
    // The caption sits 12 points into the row and the value 11; the value also keeps 11 points
    // below it, so a 44-point row holds a 22-point value.
    auto row = [&](std::size_t captionIndex, const std::shared_ptr<ui::View>& value, double height) {
        captions_[captionIndex]->setFrame(ui::Rect(15, y + 12, valueX - 20, 20));
        value->setFrame(ui::Rect(valueX, y + 11, valueWidth, height - 22));
        y += height;
    };
    row(0, carIDLabel, kRowHeight);
    addressView->setFrame(ui::Rect(0, y, width, addressHeight));
    captions_[1]->setFrame(ui::Rect(15, y + 12, valueX - 20, 20));
    peccancyAddressLabel->setFrame(ui::Rect(valueX, 11, valueWidth, addressHeight - 22));
    y += addressHeight;
    row(2, peccancyStateLabel, kRowHeight);
    row(3, peccancyContentLabel, actHeight);
    // Fine and points share a row, as date and time do.
    const double half = (width - valueX) / 2;
    captions_[4]->setFrame(ui::Rect(15, y + 12, valueX - 20, 20));
    peccancyFineLabel->setFrame(ui::Rect(valueX, y + 11, half - 50, 22));
    captions_[5]->setFrame(ui::Rect(valueX + half - 40, y + 12, 40, 20));
    peccancyScoreLabel->setFrame(ui::Rect(valueX + half + 5, y + 11, half - 15, 22));
    y += kRowHeight;
    row(6, peccancyDateLabel, kRowHeight);
    row(7, peccancyTimeLabel, kRowHeight);
}

void JXPeccancyDetailView::setPeccancyListModel(const PeccancyListModel& model) {
    carIDLabel->setText(model.hphm.value_or(""));
    peccancyAddressLabel->setText(model.wArea.value_or(""));
    peccancyContentLabel->setText(model.wAct.value_or(""));
    paintState(model, *peccancyStateLabel, *topLine);
    peccancyFineLabel->setText(peccancy::fine(model.wMoney));
    peccancyScoreLabel->setText(peccancy::points(model.wFen));
    peccancyDateLabel->setText(peccancy::datePiece(model.wDate));
    peccancyTimeLabel->setText(peccancy::shortTime(model.wDate));

    // Texts measured in the value font at the screen's width less 130; a place or act over 30 points grows its row.
    const double measure = ui::Application::shared().screenBounds().width() - 130;
    const double place = textLayout::calculateTextHeight(model.wArea.value_or(""), measure, kValueFont);
    const double act = textLayout::calculateTextHeight(model.wAct.value_or(""), measure, kValueFont);
    // The new height starts from the current frame and adds each grown row's extra over 44.
    ui::Rect card = frame();
    addressHeight = kRowHeight;
    actHeight = kRowHeight;
    // For example, a place measuring 40 points makes the row 62 high and the card 310 + 18 = 328.
    if (place > 30) addressHeight = place + 22;
    if (act > 30) {
        actHeight = act + 22;
        // The card grows by act - 22, the same as the act row's growth over 44.
        card.size.height = act + card.height() - 22;
    }
    card.size.height = card.height() - kRowHeight + addressHeight;
    setFrame(card);
    // The new row heights only take effect in layoutSubviews, so a layout is requested.
    setNeedsLayout();
}

}  // namespace mulan
