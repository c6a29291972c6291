#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace mulan::ui {

class PickerView;

// The height of a picker row unless the delegate says otherwise.
inline constexpr double kPickerRowHeight = 32;

// Says how many columns ("components") a picker has and how many rows each.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual long numberOfRowsInComponent(PickerView& picker, long component) = 0;
};

// Gives the picker its rows and is told when the user settles a column on a row.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // Width of a column; 0 or less: the columns share the picker's width.
    virtual double widthForComponent(PickerView&, long) { return 0; }
    virtual double rowHeightForComponent(PickerView&, long) { return kPickerRowHeight; }
    // A row's view; when the delegate gives none, the row shows titleForRow in a centred label.
    virtual std::shared_ptr<View> viewForRow(PickerView&, long, long) { return nullptr; }
    virtual std::optional<std::string> titleForRow(PickerView&, long, long) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, long, long) {}
};

// A picker wheel of one or more columns. Each column shows its selected row in the middle of the picker and two
// rows above and below it. The user turns a column by dragging it up or down (one row per row height moved) or
// by tapping a row above or below the middle one; when the column comes to rest on another row the delegate gets
// didSelectRow. Selecting a row from code tells nobody. Main thread only.
class PickerView : public View {
public:
    static constexpr double kColumnGap = 5;
    static constexpr int kVisibleRowsAround = 2;
    static constexpr double kBandLineWidth = 0.5;

    explicit PickerView(const Rect& frame = {});
    std::string className() const override { return "PickerView"; }
    std::string outlineDescription() const override;

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    long numberOfComponents() const { return static_cast<long>(rowCounts_.size()); }
    long numberOfRowsInComponent(long component) const;
    // -1 when the column has no rows (or does not exist).
    long selectedRowInComponent(long component) const;
    // Moves a column to a row (clamped to its rows); `animated` only changes how it looks on a phone.
    void selectRow(long row, long component, bool animated);
    // Asks the data source again for the columns' rows; selections are kept where they still fit.
    void reloadAllComponents();
    void reloadComponent(long component);
    // The view shown for a row now, if that row is among the visible ones.
    std::shared_ptr<View> viewForRow(long row, long component) const;
    // The frame of a column in the picker's coordinates.
    Rect frameOfComponent(long component) const;
    // Where a row of a column lies (or would lie, scrolled into view) in the picker's coordinates: its centre.
    Point centerOfRow(long row, long component) const;
    // The band the selected rows lie in, across the picker, between two hairlines as the phone draws them (the
    // tallest column's row high, centred); empty without columns.
    Rect selectionBand() const;

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    double rowHeight(long component) const;
    std::vector<double> componentWidths() const;
    void rebuildColumn(long component);
    void rebuildColumns();
    long componentAt(Point point) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<long> rowCounts_;
    std::vector<long> selected_;
    std::vector<std::shared_ptr<View>> columns_;
    bool showsSelectionIndicator_ = false;
    std::optional<Point> touchStart_;
    long touchComponent_ = -1;
};

}  // namespace mulan::ui
