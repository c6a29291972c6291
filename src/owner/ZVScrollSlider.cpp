/*
 * Draws and drives a horizontal price ruler under a number field. ZVRulerCollectionView lays a
 * header, numbered segments and a footer in one scrolling row. It reuses a few segment views for
 * the part in sight and tells each piece which part of it shows, so labels stay whole at the
 * edges. ZVScrollSlider builds the field, the ruler, the centre line and a strip that mirrors the
 * ruler's offset for the range labels and suggested-price marker. A drag writes the value under
 * the centre into the field and snaps to a tick; an in-range keystroke moves the ruler after
 * kApplyDelay; both pull a ruler resting outside the allowed range back to its nearer end.
 */
#include "owner/ZVScrollSlider.h"

#include <algorithm>
#include <cmath>

#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "owner/PriceRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toolbar.h"

namespace mulan {

namespace {

using priceruler::kRulerHeight;
using priceruler::kSegmentWidth;
using priceruler::kTickWidth;

// Lengths are measured up from the ruler's bottom: long ticks end each segment and the ruler,
// short ticks mark the steps between, and labels sit in a kLabelHeight box right above a long
// tick.
constexpr double kLongTick = 18;
constexpr double kShortTick = 9;
constexpr double kLabelHeight = 14;
const ui::Font kRulerFont = ui::Font::system(9);

// A tick from the bottom up, 0.5 wide.
void drawTick(ui::GraphicsContext& context, double x, double length, const ui::Color& color) {
    context.setStrokeColor(color);
    context.setLineWidth(0.5);
    // Starting at kRulerHeight - length keeps every tick's foot on the ruler's bottom edge,
    // whatever its length.
    context.moveToPoint({x, kRulerHeight - length});
    context.addLineToPoint({x, kRulerHeight});
    context.strokePath();
}

// The band of the long ticks' labels, from the ruler's top.
constexpr double kLabelTop = kRulerHeight - kLongTick - kLabelHeight;
// More than half the widest label (a price of seven digits or "120万" and a unit at 9 points) beyond its tick.
constexpr double kLabelReach = 40;

std::shared_ptr<ui::Label> sliderLabel(const ui::Rect& frame, double size, const ui::Color& color,
                                       ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// ---- The drawing views ----

void ZVRulerPiece::setShown(double left, double right) {
    // tile calls this for each piece in sight on every offset change, so an unchanged range
    // returns here at once.
    if (left == shownLeft_ && right == shownRight_) return;
    // Only a piece whose labels come near the ruler's edge, before or now, draws itself again.
    const double width = bounds().width(), reach = kLabelReach;
    // A piece is near an edge when the sight's left lies less than kLabelReach before its start,
    // or the sight's right less than kLabelReach past its end, so one of its labels may be moved
    // or dropped. Testing the old range as well redraws a piece that moves back into full view,
    // restoring its labels. Example: a 60-wide piece with a sight from -200 to 175 is far from
    // both edges and keeps its drawing.
    auto nearEdge = [&](double l, double r) { return l > -reach || r < width + reach; };
    const bool redraw = nearEdge(left, right) || nearEdge(shownLeft_, shownRight_);
    shownLeft_ = left;
    shownRight_ = right;
    if (redraw) setNeedsDisplay();
}

// A label centred on the tick at x, in the 14-point box right above a long tick; kept inside the part in sight.
void ZVRulerPiece::drawTickLabel(ui::GraphicsContext& context, double x, const std::string& text,
                                 const ui::Color& color) const {
    // The label is centred on x, pushed left so its right stays before shownRight_, then right so
    // its left stays at or after shownLeft_; the left bound wins when the sight is narrower than
    // the label. Example: x 0, a label 30 wide, sight 5 to 300: min(-15, 270) is -15, and max(5,
    // -15) gives 5.
    if (x < shownLeft_ || x > shownRight_) return;
    const double width = ui::text::width(text, kRulerFont);
    const double left = std::max(shownLeft_, std::min(x - width / 2, shownRight_ - width));
    context.setFillColor(color);
    context.drawText(text, ui::Rect(left, kLabelTop, width, kLabelHeight), kRulerFont);
}

ZVRulerView::ZVRulerView(const ui::Rect& frame) : ZVRulerPiece(frame) {
    setBackgroundColor(style::white());
    setUserInteractionEnabled(false);
}

void ZVRulerView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    // A maxValue of 0 is drawn as if it were 1000. tickStep uses integer division, so the last
    // tick is labelled minValue + kTicksPerSegment × tickStep.
    const int top = maxValue == 0 ? 1000 : maxValue;
    const int tickStep = (top - minValue) / priceruler::kTicksPerSegment;
    context.saveGState();
    context.clipToRect(ui::Rect(0, 0, bounds().width(), bounds().height()));
    for (int i = 0; i <= priceruler::kTicksPerSegment; ++i) {
        const int value = minValue + i * tickStep;
        // Only a tick whose value equals an end of the allowed range exactly takes the brand
        // colour; an end falling between ticks colours none.
        const bool onEdge = value == realMinValue || value == realMaxValue;
        const ui::Color color = onEdge ? style::brand() : style::sliderTick();
        const bool isLong = i == 0 || i == priceruler::kTicksPerSegment;
        // Tick i stands kTickWidth × i points from the segment's left; only the two end ticks are
        // long and labelled.
        drawTick(context, kTickWidth * i, isLong ? kLongTick : kShortTick, color);
        if (isLong) drawTickLabel(context, kTickWidth * i, priceruler::label(value, unit), color);
    }
    context.restoreGState();
}

void ZVHeaderRulerView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    // The start tick takes the brand colour only when the ruler starts exactly at the allowed
    // minimum.
    const ui::Color color = minValue == realMinValue ? style::brand() : style::sliderEdge();
    // The tick stands on the right edge, where segment 1 begins, so the clip cuts away half of its
    // 0.5-wide stroke.
    const double x = bounds().width();
    context.saveGState();
    context.clipToRect(ui::Rect(0, 0, bounds().width(), bounds().height()));
    drawTick(context, x, kLongTick, color);
    drawTickLabel(context, x, priceruler::label(minValue, unit), color);
    context.restoreGState();
}

void ZVFooterRulerView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    // The footer's tick, at x 0, is where the last segment ends; it takes the brand colour only
    // when the ruler ends exactly at the allowed maximum.
    const ui::Color color = maxValue == realMaxValue ? style::brand() : style::sliderEdge();
    context.saveGState();
    context.clipToRect(ui::Rect(0, 0, bounds().width(), bounds().height()));
    drawTick(context, 0, kLongTick, color);
    drawTickLabel(context, 0, priceruler::label(maxValue, unit), color);
    context.restoreGState();
}

// ---- The ruler ----

ZVRulerCollectionView::ZVRulerCollectionView(const ui::Rect& frame, Scale scale)
    : ui::ScrollView(frame), scale_(std::move(scale)) {
    setBackgroundColor(style::white());
    // Without bouncing, the offset stays within 0 to stepNum × kSegmentWidth, the range over which
    // the centre sits between the ruler's two ends.
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setClipsToBounds(true);
    // Header and footer are half the view wide, so at offset 0 the ruler's start sits under the
    // view's centre, and at the largest offset its end does. Example: a 375-wide view with stepNum
    // 20 has half 187.5, footer x 1387.5, content width 1575 and offsets 0 to 1200.
    const double half = frame.width() / 2;
    header = std::make_shared<ZVHeaderRulerView>(ui::Rect(0, 0, half, kRulerHeight));
    header->minValue = scale_.minValue;
    header->unit = scale_.unit;
    header->realMinValue = scale_.realMinValue;
    header->setBackgroundColor(style::white());
    addSubview(header);
    footer = std::make_shared<ZVFooterRulerView>(ui::Rect(half + scale_.stepNum * kSegmentWidth, 0, half, kRulerHeight));
    footer->maxValue = scale_.maxValue;
    footer->unit = scale_.unit;
    footer->realMaxValue = scale_.realMaxValue;
    footer->setBackgroundColor(style::white());
    addSubview(footer);
    setContentSize({2 * half + scale_.stepNum * kSegmentWidth, kRulerHeight});
    // Tiling here places the first segments before any scroll or layout pass.
    tile();
}

std::shared_ptr<ZVRulerView> ZVRulerCollectionView::segmentView(long k) const {
    // Segment k starts at half + (k - 1) × kSegmentWidth; views are matched on that x, and hidden
    // pool views are skipped, so a segment out of sight yields null.
    const double x = bounds().width() / 2 + (k - 1) * kSegmentWidth;
    for (const auto& segment : segments_) {
        if (!segment->isHidden() && segment->frame().origin.x == x) return segment;
    }
    return nullptr;
}

void ZVRulerCollectionView::layoutSubviews() {
    // A new bounds width moves every segment's x, so the tiles are placed again.
    ui::ScrollView::layoutSubviews();
    tile();
}

void ZVRulerCollectionView::tile() {
    const double half = bounds().width() / 2;
    // The sight in content points is [offset, offset + width); segment k covers [half + (k - 1) ×
    // kSegmentWidth, half + k × kSegmentWidth).
    const double left = contentOffset().x, right = left + bounds().width();
    // Segments k whose 60 points meet [left, right).
    const long first = std::max<long>(1, static_cast<long>(std::floor((left - half) / kSegmentWidth)) + 1);
    const long last = std::min<long>(scale_.stepNum, static_cast<long>(std::ceil((right - half) / kSegmentWidth)));
    // needed is 0 when stepNum is 0 or no segment meets the sight, and then every pool view is
    // hidden.
    const long needed = std::max<long>(0, last - first + 1);
    // The pool only grows: views beyond those needed are hidden rather than removed, and are
    // reused when the sight moves.
    while (static_cast<long>(segments_.size()) < needed) {
        auto segment = std::make_shared<ZVRulerView>(ui::Rect(0, 0, kSegmentWidth, kRulerHeight));
        segment->unit = scale_.unit;
        segment->realMinValue = scale_.realMinValue;
        segment->realMaxValue = scale_.realMaxValue;
        addSubview(segment);
        segments_.push_back(std::move(segment));
    }
    for (long i = 0; i < static_cast<long>(segments_.size()); ++i) {
        auto& segment = segments_[i];
        if (i >= needed) {
            segment->setHidden(true);
            continue;
        }
        const long k = first + i;
        // Segment k spans kTicksPerSegment steps, from minValue + step × kTicksPerSegment × (k -
        // 1) up to the same with k, worked out in int.
        const int low = scale_.minValue + scale_.step * priceruler::kTicksPerSegment * static_cast<int>(k - 1);
        const int high = scale_.minValue + scale_.step * priceruler::kTicksPerSegment * static_cast<int>(k);
        segment->setHidden(false);
        segment->setFrame(ui::Rect(half + (k - 1) * kSegmentWidth, 0, kSegmentWidth, kRulerHeight));
        // A reused view is redrawn only when its values change; one that kept its segment keeps
        // its drawing.
        if (segment->minValue != low || segment->maxValue != high) {
            segment->minValue = low;
            segment->maxValue = high;
            segment->setNeedsDisplay();
        }
    }
    // Each piece learns the part of it in sight, in its own points.
    auto show = [&](ZVRulerPiece& piece) {
        const double x = piece.frame().origin.x;
        piece.setShown(left - x, right - x);
    };
    show(*header);
    show(*footer);
    for (long i = 0; i < needed && i < static_cast<long>(segments_.size()); ++i) show(*segments_[i]);
}

// ---- The slider ----

ZVScrollSlider::ZVScrollSlider(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ZVScrollSlider> ZVScrollSlider::initWithFrame(const ui::Rect& frame, const std::string&,
                                                              int MinValue, int MaxValue, int Step,
                                                              const std::string& Unit, int, int realMin,
                                                              int realMax, bool dayPrice) {
    // build runs only once the shared_ptr holds the slider; it hands shared() to the field and to
    // the ruler as their delegate.
    std::shared_ptr<ZVScrollSlider> slider(new ZVScrollSlider(frame));
    slider->minValue = MinValue;
    slider->maxValue = MaxValue;
    // A step of 0 or less is taken as 1, both here and in stepNum.
    slider->step = std::max(1, Step);
    slider->unit = Unit;
    slider->realMinValue = realMin;
    slider->realMaxValue = realMax;
    slider->isDayPrice = dayPrice;
    slider->stepNum = priceruler::segmentCount(MinValue, MaxValue, slider->step);
    // These are the allowed range's ends as ruler offsets, to which judgeScollZone returns a
    // resting ruler.
    slider->minContentOffSet = priceruler::offsetOf(realMin, MinValue);
    slider->maxContentOffSet = priceruler::offsetOf(realMax, MinValue);
    slider->build();
    return slider;
}

void ZVScrollSlider::build() {
    const double width = bounds().width(), height = bounds().height();
    setBackgroundColor(style::white());
    errorTipLabel = sliderLabel(ui::Rect(0, 10, width, 14), 12, ui::Color::redColor(), ui::TextAlignment::Center);
    errorTipLabel->setUserInteractionEnabled(false);
    addSubview(errorTipLabel);

    valueTF = std::make_shared<ui::TextField>(ui::Rect(0, 24, width, 30));
    valueTF->setTextColor(style::brand());
    valueTF->setFont(style::largeFont());
    valueTF->setTextAlignment(ui::TextAlignment::Center);
    valueTF->setKeyboardType(ui::KeyboardType::NumberPad);
    // The tag holds the digit limit for maxValue; limitLengthByTag cuts the text by it on each
    // change.
    valueTF->setTag(priceruler::fieldDigitLimit(maxValue));
    valueTF->setDelegate(std::static_pointer_cast<ZVScrollSlider>(shared()));
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, width, 35));
    using Item = ui::BarButtonItem;
    // Two empty plain items and a flexible space push the Done-style item to the right; that item
    // ends editing through textFieldDone.
    toolbar->setItems({Item::withTitle("", Item::Style::Plain, nullptr), Item::withTitle("", Item::Style::Plain, nullptr),
                       Item::flexibleSpace(),
                       Item::withTitle("完成", Item::Style::Done, bindWeak(*this, &ZVScrollSlider::textFieldDone))});
    valueTF->setInputAccessoryView(toolbar);
    // A text longer than the field holds is cut with a shake; the cut text is a change of the field's text.
    valueTF->addAction(ui::ControlEvent::EditingChanged, bindWeak(*this, [](ZVScrollSlider& slider) {
        // textField reported the value before the keystroke showed; when the limit then cuts the
        // text, the shortened value is reported again, so the delegate matches what the field
        // shows.
        const std::string before = slider.valueTF->text();
        LimitLength::limitLengthByTag(*slider.valueTF);
        if (slider.valueTF->text() != before) slider.report(priceruler::intValue(slider.valueTF->text()));
    }));
    addSubview(valueTF);

    modeLabel = sliderLabel(ui::Rect(0, 24, width / 2 - 30, 30), 15, style::formTitle(), ui::TextAlignment::Right);
    modeLabel->setText(isDayPrice ? "平日价" : "月租价");
    addSubview(modeLabel);
    unitLabel = sliderLabel(ui::Rect(width / 2 + 30, 24, 60, 30), 15, style::sliderUnit(), ui::TextAlignment::Left);
    unitLabel->setText(isDayPrice ? "元/天" : "元/月");
    addSubview(unitLabel);
    auto underline = std::make_shared<ui::View>(ui::Rect(width / 2 - 25, 24 + 30 - 3, 50, 1));
    underline->setBackgroundColor(style::brand());
    underline->setUserInteractionEnabled(false);
    addSubview(underline);

    // Stays hidden until updateTipButton shows it; like a tap on the marker, it takes the ruler
    // back to the suggestion and clears the tip.
    tipButton = std::make_shared<ui::Button>(ui::Rect(width - 70, 24, 60, 18));
    tipButton->setImage(ui::imageNamed("price_jianyijia"));
    tipButton->setHidden(true);
    tipButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &ZVScrollSlider::tipButtonAction));
    addSubview(tipButton);

    ZVRulerCollectionView::Scale scale{minValue, maxValue, step, stepNum, realMinValue, realMaxValue, unit};
    // The ruler sits at y 64, the centre line runs from 59 to 114, and the range strip starts at
    // 114, under the bottom line.
    collectionView = std::make_shared<ZVRulerCollectionView>(ui::Rect(0, 64, width, kRulerHeight), scale);
    collectionView->setDelegate(std::static_pointer_cast<ZVScrollSlider>(shared()));
    addSubview(collectionView);

    // The centre line leaves a gap where the long ticks' labels stand, so that the label of a tick under it reads
    // whole.
    redLine = std::make_shared<ui::View>(ui::Rect(width / 2 - 0.5, 59, 1, 55));
    redLine->setUserInteractionEnabled(false);
    // The gap is given in the line's own points: the ruler starts 5 below the line, so the gap is
    // the label band shifted by 5. With a ruler 50 high, kLabelTop is 18 and the strokes run from
    // 0 to 23 and from 37 to 55.
    const double gapTop = 64 + kLabelTop - 59, gapBottom = gapTop + kLabelHeight;
    for (const auto& piece : {ui::Rect(0, 0, 1, gapTop), ui::Rect(0, gapBottom, 1, 55 - gapBottom)}) {
        auto stroke = std::make_shared<ui::View>(piece);
        stroke->setBackgroundColor(style::brand());
        stroke->setUserInteractionEnabled(false);
        redLine->addSubview(stroke);
    }
    addSubview(redLine);
    bottomLine = std::make_shared<ui::View>(ui::Rect(0, 114, width, 0.5));
    bottomLine->setBackgroundColor(style::rule());
    bottomLine->setUserInteractionEnabled(false);
    addSubview(bottomLine);

    // The strip doesn't scroll by touch: moveRuler, scrollViewDidScroll and snap copy the ruler's
    // offset into it, so labels and marker placed at a value's offset plus half move with the
    // ticks.
    ruleScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 114, width, kMarkerHeight));
    ruleScrollView->setScrollEnabled(false);
    ruleScrollView->setShowsHorizontalScrollIndicator(false);
    ruleScrollView->setClipsToBounds(true);
    addSubview(ruleScrollView);
    minLabel = sliderLabel(ui::Rect(0, 5, 40, 10), 8, style::sliderScale(), ui::TextAlignment::Center);
    minLabel->setText("最低" + std::to_string(realMinValue));
    maxLabel = sliderLabel(ui::Rect(0, 5, 40, 10), 8, style::sliderScale(), ui::TextAlignment::Center);
    maxLabel->setText("最高" + std::to_string(realMaxValue));
    ruleScrollView->addSubview(minLabel);
    ruleScrollView->addSubview(maxLabel);
    priceTipView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kMarkerWidth, kMarkerHeight));
    priceTipView->setImage(ui::imageNamed("price_tip"));
    priceTipView->setUserInteractionEnabled(true);
    priceTipLabel = sliderLabel(ui::Rect(0, 3, kMarkerWidth, 12), 8, style::brand(), ui::TextAlignment::Center);
    priceTipView->addSubview(priceTipLabel);
    auto markerTap = std::make_shared<ui::TapGestureRecognizer>();
    markerTap->addAction(bindWeak(*this, &ZVScrollSlider::tipButtonAction));
    priceTipView->addGestureRecognizer(markerTap);
    ruleScrollView->addSubview(priceTipView);
    // Runs after both labels have text, because each label's width follows its text.
    layoutRangeLabels();

    auto explanation = sliderLabel(ui::Rect(0, height - 30, width, 20), 12, style::sliderNote(),
                                   ui::TextAlignment::Center);
    explanation->setText("沐岚平台根据租车市场定价，给出最优出租建议价格。");
    addSubview(explanation);
}

void ZVScrollSlider::layoutRangeLabels() {
    ruleScrollView->setContentSize(collectionView->contentSize());
    const double half = bounds().width() / 2;
    // Each label is at least 40 wide, or its text's width plus 4, and is centred on its value's
    // offset plus half, the same content x as that value's tick.
    for (auto [label, value] : {std::pair{minLabel, realMinValue}, std::pair{maxLabel, realMaxValue}}) {
        const double width = std::max(40.0, ui::text::width(label->text(), label->font()) + 4);
        ui::Rect frame = label->frame();
        frame.size.width = width;
        frame.origin.x = priceruler::offsetOf(value, minValue) + half - width / 2;
        label->setFrame(frame);
    }
}

void ZVScrollSlider::setTitle(const std::string& text) {
    title = text;
    errorTipLabel->setText(text);
}

void ZVScrollSlider::report(int value) {
    // A delegate that is already gone is skipped.
    if (auto target = delegate.lock()) target->changeMonthMoney(value);
}

void ZVScrollSlider::setFieldText(const std::string& text) {
    // Every text the slider writes is also reported, as the integer it reads.
    valueTF->setText(text);
    report(priceruler::intValue(text));
}

void ZVScrollSlider::moveRuler(double offset, bool animated) {
    // The ruler may animate, while the strip jumps straight to the final offset.
    collectionView->setContentOffset({offset, 0}, animated);
    ruleScrollView->setContentOffset({offset, 0});
}

void ZVScrollSlider::showRentValue() {
    // The marker is centred on the suggestion's content x and stays there, while the ruler moves
    // under the centre line.
    adviceOffset = priceruler::offsetOf(priceruler::intValue(adviceValue), minValue);
    priceTipLabel->setText("建议价" + adviceValue + "元");
    priceTipView->setFrame(ui::Rect(adviceOffset + bounds().width() / 2 - kMarkerWidth / 2, 0, kMarkerWidth,
                                    kMarkerHeight));
    const int userPrice = priceruler::intValue(userPriceValue);
    // A user price that reads 0 counts as none, so the ruler and field show the suggestion
    // instead.
    if (userPrice != 0) {
        moveRuler(priceruler::offsetOf(userPrice, minValue));
        setFieldText(userPriceValue);
    } else {
        moveRuler(adviceOffset);
        setFieldText(adviceValue);
    }
}

void ZVScrollSlider::setRealValue(double index, bool Animated) {
    // realValue keeps the index as passed, while the offset and the distance use its whole part.
    // Example: index 37 with step 10 scrolls to 37 × kTickWidth and tells the delegate 370.
    realValue = index;
    const long whole = static_cast<long>(index);
    collectionView->setContentOffset({whole * kTickWidth, 0}, Animated);
    if (auto target = delegate.lock()) target->ZVScrollSliderValueChange(*this, static_cast<int>(step * whole));
}

void ZVScrollSlider::scrollToTipPosition() {
    moveRuler(adviceOffset);
    setFieldText(adviceValue);
}

void ZVScrollSlider::tipButtonAction() {
    scrollToTipPosition();
    errorTipLabel->setText("");
}

void ZVScrollSlider::judgeScollZone() {
    // Inside leaves the ruler where it is; at either end the ruler and strip jump to that end's
    // offset, and the field shows the end value.
    switch (priceruler::zoneOf(collectionView->contentOffset().x, minContentOffSet, maxContentOffSet)) {
        case priceruler::Zone::AtMinimum:
            moveRuler(minContentOffSet);
            setFieldText(std::to_string(realMinValue));
            break;
        case priceruler::Zone::AtMaximum:
            moveRuler(maxContentOffSet);
            setFieldText(std::to_string(realMaxValue));
            break;
        case priceruler::Zone::Inside:
            break;
    }
}

void ZVScrollSlider::updateTipButton() {
    // priceruler::showsAdviceButton decides from the ruler's offset, the marker's offset, the
    // view's width and the marker's width.
    tipButton->setHidden(!priceruler::showsAdviceButton(collectionView->contentOffset().x, adviceOffset,
                                                        bounds().width(), kMarkerWidth));
}

void ZVScrollSlider::didChangeValue() {
    // The ruler moves first, because the tip button and the range check both read the ruler's new
    // offset.
    const double offset = priceruler::typedOffset(priceruler::intValue(valueTF->text()), minValue, step);
    moveRuler(offset);
    updateTipButton();
    judgeScollZone();
}

void ZVScrollSlider::textFieldDone() { valueTF->resignFirstResponder(); }

bool ZVScrollSlider::isAllNum(const std::string& text) { return priceruler::isAllNum(text); }

std::optional<int> ZVScrollSlider::allowedValue() const {
    return priceruler::allowedValue(valueTF->text(), realMinValue, realMaxValue);
}

void ZVScrollSlider::scrollViewWillBeginDragging(ui::ScrollView&) { scrollByHand = true; }

void ZVScrollSlider::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Offsets set in code come here too, but only after a drag has set scrollByHand is the value
    // under the centre written to the field; a keystroke clears the flag.
    if (!scrollByHand) return;
    const double x = scrollView.contentOffset().x;
    setFieldText(std::to_string(priceruler::valueAtOffset(x, minValue, step)));
    ruleScrollView->setContentOffset({x, 0});
    updateTipButton();
}

void ZVScrollSlider::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // With momentum, the snap waits for scrollViewDidEndDecelerating, so each drag snaps once.
    if (!willDecelerate) snap();
}

void ZVScrollSlider::scrollViewDidEndDecelerating(ui::ScrollView&) { snap(); }

void ZVScrollSlider::snap() {
    // snapIndex turns the offset into a tick index. The strip then copies the ruler's offset as it
    // stands, and a ruler resting outside the allowed range goes back to its end.
    setRealValue(static_cast<double>(priceruler::snapIndex(collectionView->contentOffset().x)), true);
    ruleScrollView->setContentOffset(collectionView->contentOffset());
    judgeScollZone();
}

bool ZVScrollSlider::textField(ui::TextField& field, ui::Range range, const std::string& replacement) {
    // A replacement holding anything but digits is refused, and the field keeps its text.
    if (!priceruler::isAllNum(replacement)) return false;
    // The value is read from the text as it will be after the edit. Example: with a range of 100
    // to 2000, typing 0 after 35 reads 350, which is reported and applied a second later; a lone 3
    // shows the range tip and stays in the field without moving the ruler.
    const int value = priceruler::intValue(priceruler::replaced(field.text(), range.location, range.length, replacement));
    // An out-of-range edit is still let into the field, so a number can be typed through values
    // below the minimum.
    if (value < realMinValue || value > realMaxValue) {
        errorTipLabel->setText(priceruler::rangeTip(isDayPrice, realMinValue, realMaxValue));
        return true;
    }
    errorTipLabel->setText("");
    scrollByHand = false;
    // Cancelling the earlier timer means only the last in-range keystroke moves the ruler,
    // kApplyDelay after it.
    pendingApply_.cancel();
    pendingApply_ = platform::RunLoop::main().after(kApplyDelay, bindWeak(*this, &ZVScrollSlider::didChangeValue));
    // Told before the field shows the keystroke.
    report(value);
    return true;
}

void ZVScrollSlider::textFieldDidEndEditing(ui::TextField& field) {
    // At the end of editing the text is checked against the ruler's scale, minValue to maxValue,
    // rather than the allowed range, and the tip is set or cleared by that check alone.
    const int value = priceruler::intValue(field.text());
    const bool offScale = value < minValue || value > maxValue;
    errorTipLabel->setText(offScale ? priceruler::rangeTip(isDayPrice, minValue, maxValue) : std::string());
}

}  // namespace mulan
