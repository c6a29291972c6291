#pragma once

#include <memory>
#include <string>

#include "device/PeccancyListModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The card of one violation in the list: a stripe in the state's colour, date and time, the state, the place, the
// fine and the points. Each card sits 10 points below the top of its row.
class JXPeccancyCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "peccancy";
    static constexpr double kGap = 10;

    explicit JXPeccancyCell(const std::string& reuseIdentifier);
    std::string className() const override { return "JXPeccancyCell"; }
    void setFrame(const ui::Rect& frame) override;
    void layoutSubviews() override;
    void setPeccancyListModel(const PeccancyListModel& model);

    std::shared_ptr<ui::View> topLine;
    std::shared_ptr<ui::Label> peccancyDateLabel, peccancyTimeLabel, peccancyAddressLabel, peccancyStateLabel,
        peccancyFineLabel, peccancyScoreLabel;

private:
    std::shared_ptr<ui::View> card_, upperRule_, lowerRule_, middleRule_;
    std::shared_ptr<ui::Label> fineCaption_, scoreCaption_;
};

// The message shown in place of an empty list.
class JXPeccancyNoDataView : public ui::View {
public:
    static constexpr double kFont = 14;
    explicit JXPeccancyNoDataView(const ui::Rect& frame);
    std::string className() const override { return "JXPeccancyNoDataView"; }
    void layoutSubviews() override;
    void setMessage(const std::string& text);

    std::string message;
    std::shared_ptr<ui::Label> contentLabel;

private:
    std::shared_ptr<ui::ImageView> icon_;
};

// The detail card of one violation: a row each for the plate, the place (growing with its text through
// `addressHeight`), the state, the act (growing likewise), fine and points, date and time.
class JXPeccancyDetailView : public ui::View {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kHeight = 310;
    static constexpr double kValueFont = 17;

    explicit JXPeccancyDetailView(const ui::Rect& frame);
    std::string className() const override { return "JXPeccancyDetailView"; }
    void layoutSubviews() override;
    // Fills the labels and sizes the card for the place and the act.
    void setPeccancyListModel(const PeccancyListModel& model);

    std::shared_ptr<ui::View> topLine, addressView;
    double addressHeight = kRowHeight;  // the place row's height
    double actHeight = kRowHeight;      // the act row's height
    std::shared_ptr<ui::Label> carIDLabel, peccancyAddressLabel, peccancyStateLabel, peccancyContentLabel,
        peccancyFineLabel, peccancyDateLabel, peccancyTimeLabel, peccancyScoreLabel;

private:
    std::shared_ptr<ui::Label> caption(const std::string& text);
    std::vector<std::shared_ptr<ui::Label>> captions_;
};

}  // namespace mulan
