#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Database/PositionSearchSQL.h"
#include "Services/Models/SearchModels.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mulan {

class PositionTableViewController;

// What the position list tells its user: every scroll, and the place of a chosen row (each text present, empty
// when missing).
class PositionTableViewDelegate {
public:
    virtual ~PositionTableViewDelegate() = default;
    virtual void positionTableViewControllerDidScroll(PositionTableViewController& controller) = 0;
    virtual void positionTableViewController(PositionTableViewController& controller,
                                             const std::string& selectCellWithPositionName,
                                             const std::string& andAddress, const std::string& andLatitude,
                                             const std::string& andLongitude, const std::string& andCityName) = 0;
};

// The rules of the position history list, apart from its views.
namespace positionHistory {
inline constexpr int kPageSize = 10;
// How many history rows show: the entries, at most `currentCountShow`.
std::size_t rowsShown(std::size_t entries, int currentCountShow);
// The entry a history row shows: newest first.
std::size_t entryForRow(std::size_t entries, std::size_t row);
// The footer's height: 88 with "more" and "clear", 44 with "clear" alone, 0.01 without a footer (no history, or
// search results shown).
double footerHeight(std::size_t entries, int currentCountShow, bool showingResults);
// The part of a city before its first "市" (the whole city without one).
std::string cityWithoutShi(const std::string& city);
// A coordinate as "%g" (six significant digits), as the history stores it.
std::string coordinateText(double degrees);
}  // namespace positionHistory

// A row of the position list: an icon, the place's name and its address below.
class NearBySearchCell : public ui::TableViewCell {
public:
    explicit NearBySearchCell(const std::string& reuseIdentifier);
    std::string className() const override { return "NearBySearchCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
};

// The history of one position table, newest first, ten at a time with "更多历史记录" and "清除全部历史记录", a swipe
// deleting one entry; or, while it is given search results, those results instead. Its user embeds its view.
class PositionTableViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 65;
    static constexpr double kFooterButtonHeight = 44;

    explicit PositionTableViewController(ui::TableViewStyle style = ui::TableViewStyle::Grouped) : style_(style) {}
    std::string className() const override { return "PositionTableViewController"; }

    std::uint64_t positionFrom = 0;
    std::weak_ptr<PositionTableViewDelegate> delegate;
    std::vector<PositionSearchModel> arrPostitonModels;
    int currentCountShow = positionHistory::kPageSize;
    std::shared_ptr<PositionSearchSQL> positionSQL;
    std::shared_ptr<ui::TableView> tableView;

    const std::optional<std::vector<platform::SearchPlace>>& arrSearchResults() const { return arrSearchResults_; }
    void setArrSearchResults(std::optional<std::vector<platform::SearchPlace>> results);

    void loadView() override;
    void viewDidLoad() override;

    // The footer's buttons.
    void moreHistory();
    void clearHistory();

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitDeleteForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0.01; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    bool showingResults() const { return arrSearchResults_ && !arrSearchResults_->empty(); }

    ui::TableViewStyle style_;
    std::optional<std::vector<platform::SearchPlace>> arrSearchResults_;
};

}  // namespace mulan
