#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace mulan {

// One day of the week strip: its number over a disc (not for rent all day) or a ring (taken part of the day).
class RedLabel : public ui::View {
public:
    explicit RedLabel(const ui::Rect& frame);
    std::string className() const override { return "RedLabel"; }
    void setBIsRed(bool red);
    void setBIsBlue(bool blue);
    bool bIsRed() const { return red_; }
    bool bIsBlue() const { return blue_; }
    void setText(const std::string& text) { number->setText(text); }
    void layoutSubviews() override;

    std::shared_ptr<ui::View> mark;
    std::shared_ptr<ui::Label> number;

private:
    void redraw();
    bool red_ = false, blue_ = false;
};

// The week strip: Sunday to Saturday of the week `changeWeek` days from this one, marked from the two date lists;
// a swipe left shows the next week, a swipe right the one before.
class MyCalendar : public ui::ScrollView {
public:
    explicit MyCalendar(const ui::Rect& frame);
    std::string className() const override { return "MyCalendar"; }

    void updateMarkedNoRentTimeWith(const std::vector<double>& notRent, const std::vector<double>& onRent);
    void oneFingerSwipeUp();
    void oneFingerSwipeDown();
    void setBtnTitle();

    std::vector<double> notRentDates, onRentDates;
    long changeWeek = 0;
    std::shared_ptr<ui::View> dateView, dateViewL, dateViewR;
    std::array<std::shared_ptr<RedLabel>, 7> labArray, labArrayL, labArrayR;

private:
    void fill(std::array<std::shared_ptr<RedLabel>, 7>& labels, long week);
    void slide(double direction);
    bool wired_ = false;

public:
    void didMoveToSuperview() override;
};

// The availability row: a legend band over the week strip. The screen attaches its own tap to `calendar`.
class DetailCalendarCell : public ui::TableViewCell {
public:
    DetailCalendarCell();
    std::string className() const override { return "DetailCalendarCell"; }
    void updateContentViewsWithMarkArray(const std::vector<double>& notRent, const std::vector<double>& onRent);
    std::shared_ptr<MyCalendar> calendar;
};

}  // namespace mulan
