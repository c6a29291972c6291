/*
 * Draws a one-week availability strip inside a detail-page cell. A RedLabel shows one day number
 * and can mark it with a filled disc or a ring. MyCalendar places a row of weekday headers over
 * three side-by-side pages of seven RedLabels. It fills the centre page from CalendarDateUtil,
 * using the current clock and a day offset (changeWeek). On a swipe it fills a side page, slides
 * that page in, then snaps every page back and refills the centre. DetailCalendarCell adds a
 * legend band above the strip and passes the two date lists down to it.
 */
#include "cardetail/DetailCalendarCell.h"

#include <cstdio>

#include "cardetail/CalendarDateUtil.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {
// Full height of the week strip. The cell gives the calendar this height minus the 0.5 rule above
// it, so 87.5, and the calendar ends at y 132.
constexpr double kStripHeight = 88;
// Header for column i. fill puts days[i] under kWeekdays[i], so CalendarDateUtil::weekDays must
// return days in this same order.
const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

// Read anew on every fill, so the week shown is worked out from the moment of the fill and not
// from when the strip was built.
double calendarNow() { return platform::Services::current().clock().now(); }
}  // namespace

RedLabel::RedLabel(const ui::Rect& frame) : ui::View(frame) {
    mark = std::make_shared<ui::View>();
    mark->setHidden(true);
    number = std::make_shared<ui::Label>();
    number->setFont(style::bodyFont());
    number->setTextAlignment(ui::TextAlignment::Center);
    number->setTextColor(style::hint());
    addSubview(mark);
    addSubview(number);
}

void RedLabel::setBIsRed(bool red) {
    red_ = red;
    redraw();
}

void RedLabel::setBIsBlue(bool blue) {
    blue_ = blue;
    redraw();
}

// When red and blue are both set, red wins: a filled disc with white text. Blue alone gives a
// clear disc with a 1-point ring and black text. With neither, the mark is hidden and the text
// uses the hint colour.
void RedLabel::redraw() {
    mark->setHidden(!red_ && !blue_);
    mark->setBackgroundColor(red_ ? style::track() : ui::Color::clear());
    mark->setBorderColor(style::track());
    mark->setBorderWidth(red_ ? 0 : 1);
    number->setTextColor(red_ ? ui::Color::whiteColor() : blue_ ? ui::Color::black() : style::hint());
}

void RedLabel::layoutSubviews() {
    ui::View::layoutSubviews();
    // The mark is a centred circle half as wide as the cell. For a width of 40 the radius is 10,
    // so a 20×20 circle starts at x 10.
    const double radius = bounds().width() / 4;
    mark->setFrame({bounds().width() / 2 - radius, bounds().height() / 2 - radius, radius * 2, radius * 2});
    mark->setCornerRadius(radius);
    number->setFrame(bounds());
}

MyCalendar::MyCalendar(const ui::Rect& frame) : ui::ScrollView(frame) {
    // The content size equals the frame, so the view never scrolls. The side pages sit outside the
    // bounds and are cut off by clipping.
    setContentSize(frame.size);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(ui::Color::whiteColor());
    // The top half holds the weekday headers and the bottom half holds the day pages. Each of the
    // 7 columns is a seventh of the width.
    const double column = frame.width() / 7, half = frame.height() / 2;
    for (int i = 0; i < 7; ++i) {
        auto weekday = std::make_shared<ui::Label>(ui::Rect{column * i, 0, column, half});
        weekday->setText(kWeekdays[i]);
        weekday->setFont(style::boldBodyFont());
        weekday->setTextColor(style::grey());
        weekday->setTextAlignment(ui::TextAlignment::Center);
        addSubview(weekday);
    }
    auto rule = std::make_shared<ui::View>(ui::Rect{0, half, frame.width(), 0.5});
    rule->setBackgroundColor(style::rule());
    addSubview(rule);
    // Builds one full-width page of seven labels at horizontal offset x and stores the labels in
    // the given array. It captures frame, column and half by reference, which works only because
    // it is called inside this constructor.
    auto page = [&](double x, std::array<std::shared_ptr<RedLabel>, 7>& labels) {
        auto view = std::make_shared<ui::View>(ui::Rect{x, half, frame.width(), half});
        for (int i = 0; i < 7; ++i) {
            labels[static_cast<std::size_t>(i)] = std::make_shared<RedLabel>(ui::Rect{column * i, 0, column, half});
            view->addSubview(labels[static_cast<std::size_t>(i)]);
        }
        addSubview(view);
        return view;
    };
    dateView = page(0, labArray);
    dateViewL = page(-frame.width(), labArrayL);
    dateViewR = page(frame.width(), labArrayR);
    // The side pages only show while they slide in; out of sight they hold no week a reader could find.
    dateViewL->setHidden(true);
    dateViewR->setHidden(true);
    setClipsToBounds(true);
    // Fills the centre page with week offset 0, since changeWeek starts at 0.
    setBtnTitle();
}

void MyCalendar::didMoveToSuperview() {
    // Runs once, the first time the view has a superview, so moving the calendar again does not
    // add duplicate swipe recognizers.
    if (wired_ || !superview()) return;
    wired_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    // Each handler holds only a weak pointer to the calendar, so the recognizer the calendar owns
    // does not keep it alive. A handler does nothing once the calendar is gone.
    auto swipe = [weak](int direction) {
        auto recognizer = std::make_shared<ui::SwipeGestureRecognizer>([weak, direction](ui::GestureRecognizer&) {
            auto self = std::static_pointer_cast<MyCalendar>(weak.lock());
            if (!self) return;
            if (direction == ui::SwipeGestureRecognizer::Left) {
                self->oneFingerSwipeUp();
            } else {
                self->oneFingerSwipeDown();
            }
        });
        recognizer->direction = direction;
        return recognizer;
    };
    dateView->addGestureRecognizer(swipe(ui::SwipeGestureRecognizer::Left));
    dateView->addGestureRecognizer(swipe(ui::SwipeGestureRecognizer::Right));
}

void MyCalendar::fill(std::array<std::shared_ptr<RedLabel>, 7>& labels, long week) {
    // The marks are worked out from the stored lists on every fill, so new lists take effect on
    // the next page that gets filled.
    const auto days = CalendarDateUtil::weekDays(calendarNow(), week);
    const auto marks = CalendarDateUtil::marks(days, notRentDates, onRentDates);
    for (std::size_t i = 0; i < 7; ++i) {
        labels[i]->setText(std::to_string(CalendarDateUtil::dayOfMonth(days[i])));
        labels[i]->setBIsRed(marks[i].red);
        labels[i]->setBIsBlue(marks[i].blue);
    }
}

// Always refills the centre page, so after a slide it shows whatever week changeWeek now holds.
void MyCalendar::setBtnTitle() { fill(labArray, changeWeek); }

void MyCalendar::updateMarkedNoRentTimeWith(const std::vector<double>& notRent, const std::vector<double>& onRent) {
    notRentDates = notRent;
    onRentDates = onRent;
    // Only the centre page is refreshed here. The side pages get the new lists when a swipe fills
    // them.
    setBtnTitle();
}

// A direction of -1 moves the centre page left and brings the right page in; +1 brings the left
// page in. For example, after a left swipe changeWeek goes from 0 to 7 and the right page shows
// week 7. Over 0.75 s the centre page moves to x = -width and the right page moves to x 0. On
// completion the centre page moves back to x 0, is refilled with week 7 and covers the spot.
void MyCalendar::slide(double direction) {
    const double width = bounds().width();
    const ui::Rect shown = dateView->frame();
    auto incoming = direction < 0 ? dateViewR : dateViewL;
    const ui::Rect incomingFrame = incoming->frame();
    // The incoming page is shown only while it moves. Completion hides it again.
    incoming->setHidden(false);
    std::weak_ptr<View> weak = weak_from_this();
    ui::animate(
        0.75,
        [this, direction, width, incoming, shown] {
            dateView->setFrame({shown.x() + direction * width, shown.y(), shown.width(), shown.height()});
            incoming->setFrame(shown);
        },
        [weak, incoming, shown, incomingFrame](bool) {
            auto self = std::static_pointer_cast<MyCalendar>(weak.lock());
            if (!self) return;
            // Puts every page back in its first place, so the next slide starts from the same
            // three frames.
            self->dateView->setFrame(shown);
            incoming->setFrame(incomingFrame);
            incoming->setHidden(true);
            self->setBtnTitle();
        });
}

void MyCalendar::oneFingerSwipeUp() {
    // changeWeek counts days, so adding 7 moves one week forward. The next page is filled before
    // the slide so it already shows the new week as it enters.
    changeWeek += 7;
    fill(labArrayR, changeWeek);
    slide(-1);
}

void MyCalendar::oneFingerSwipeDown() {
    changeWeek -= 7;
    fill(labArrayL, changeWeek);
    slide(1);
}

DetailCalendarCell::DetailCalendarCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "calendarcell") {
    setBackgroundColor(ui::Color::whiteColor());
    // Built from the screen width and not the cell width, because the frames are fixed here at
    // construction time.
    const double width = ui::Application::shared().screenBounds().width();
    // Adds a 14-point icon with an 80-point caption 19 points to its right, both inside the
    // 44-point legend band.
    auto legend = [&](double x, const char* image, const char* text) {
        auto icon = std::make_shared<ui::ImageView>(ui::Rect{x, 15, 14, 14});
        icon->setImage(ui::imageNamed(image));
        contentView()->addSubview(icon);
        auto label = std::make_shared<ui::Label>(ui::Rect{x + 19, 0, 80, 44});
        label->setText(text);
        label->setFont(style::smallFont());
        label->setTextColor(style::grey());
        contentView()->addSubview(label);
    };
    legend(15, "calendar_point", "全天不可租");
    legend(115, "calendar_circle", "部分时间可租");
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{width - 23, 14.5, 8, 15});
    arrow->setImage(ui::imageNamed("cardetail_right"));
    contentView()->addSubview(arrow);
    auto rule = std::make_shared<ui::View>(ui::Rect{15, 44, width - 30, 0.5});
    rule->setBackgroundColor(style::rule());
    contentView()->addSubview(rule);
    // Starts just under the 0.5 rule at y 44 and is inset 15 on each side.
    calendar = std::make_shared<MyCalendar>(ui::Rect{15, 44.5, width - 30, kStripHeight - 0.5});
    contentView()->addSubview(calendar);
    // The bottom line sits at y 131.5, the last half-point of the calendar's 132-point bottom
    // edge.
    auto bottom = std::make_shared<ui::ImageView>(ui::Rect{0, 131.5, width, 0.5});
    bottom->setImage(ui::imageNamed("Recommend_line"));
    bottom->setBackgroundColor(style::softRule());
    contentView()->addSubview(bottom);
}

void DetailCalendarCell::updateContentViewsWithMarkArray(const std::vector<double>& notRent,
                                                         const std::vector<double>& onRent) {
    calendar->updateMarkedNoRentTimeWith(notRent, onRent);
}

}  // namespace mulan
