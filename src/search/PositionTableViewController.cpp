/*
 * Builds the position list that a search screen embeds. It shows either the search results it has
 * been given or the stored history of one position table. The free functions in positionHistory
 * hold the list's arithmetic: how many rows show, the newest-first mapping from row to entry, and
 * the footer height. The controller calls them from every data-source method so that row count,
 * cells, deletes and footer agree. History comes from PositionSearchSQL in viewDidLoad and grows
 * by kPageSize rows with each "more". Selections go to a weakly held delegate, and choosing a
 * search result also adds it to the history.
 */
#include "search/PositionTableViewController.h"

#include <algorithm>
#include <cstdio>

#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace positionHistory {

// With 23 entries, a count of 10 shows 10 rows and a count of 30 shows 23; a negative count shows
// 0.
std::size_t rowsShown(std::size_t entries, int currentCountShow) {
    return std::min(entries, static_cast<std::size_t>(std::max(0, currentCountShow)));
}

// Entries are stored oldest first; with 23 entries, row 0 maps to entry 22 and row 22 maps to
// entry 0.
std::size_t entryForRow(std::size_t entries, std::size_t row) { return entries - 1 - row; }

double footerHeight(std::size_t entries, int currentCountShow, bool showingResults) {
    // The near-zero height stands for no footer; tableViewViewForFooterInSection returns null for
    // any height below 1.
    if (entries == 0 || showingResults) return 0.01;
    const bool more = entries > rowsShown(entries, currentCountShow);
    // With 23 entries and 10 shown the footer is 88 (more and clear); with 8 entries it is 44
    // (clear only).
    return more ? 88 : 44;
}

std::string cityWithoutShi(const std::string& city) {
    // Searches the UTF-8 bytes and cuts at the first occurrence; a city without it comes back
    // unchanged.
    const auto shi = city.find("市");
    return shi == std::string::npos ? city : city.substr(0, shi);
}

std::string coordinateText(double degrees) {
    char text[32];
    // %g keeps six significant digits, so 116.397128 becomes "116.397", and the result always fits
    // the 32-byte buffer.
    std::snprintf(text, sizeof text, "%g", degrees);
    return text;
}

}  // namespace positionHistory

namespace {

constexpr const char* kCellIdentifier = "cell";

std::shared_ptr<ui::Button> footerButton(const std::string& title, double y, double width) {
    // Full-width footer buttons, each kFooterButtonHeight tall, stacked by the caller through y.
    auto button = std::make_shared<ui::Button>(ui::Rect{0, y, width, PositionTableViewController::kFooterButtonHeight});
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setTitle(title);
    button->setTitleColor(style::locateTitle());
    button->titleLabel()->setFont(style::bodyFont());
    return button;
}

std::shared_ptr<ui::View> footerLine(double y, double width) {
    // A half-point rule along the bottom edge of each footer button.
    auto line = std::make_shared<ui::View>(ui::Rect{0, y, width, 0.5});
    line->setBackgroundColor(style::inputBorder());
    return line;
}

}  // namespace

// --- The row ---

NearBySearchCell::NearBySearchCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    iconView = std::make_shared<ui::ImageView>();
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setFont(style::bodyFont());
    titleLabel->setTextColor(style::ink());
    detailLabel = std::make_shared<ui::Label>();
    detailLabel->setFont(style::captionFont());
    detailLabel->setTextColor(style::grey());
    contentView()->addSubview(iconView);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(detailLabel);
}

void NearBySearchCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = bounds();
    // The icon is centred vertically: in a 65-point row it sits at y 22.5, and both labels start
    // at x 50.
    iconView->setFrame({15, (b.height() - 20) / 2, 20, 20});
    titleLabel->setFrame({50, 15, b.width() - 65, 18});
    detailLabel->setFrame({50, 35, b.width() - 65, 16});
}

// --- The list ---

void PositionTableViewController::loadView() {
    auto& app = ui::Application::shared();
    // The table covers the whole screen in the style given at construction and becomes this
    // controller's view.
    tableView = std::make_shared<ui::TableView>(ui::Rect{{0, 0}, app.screen().size}, style_);
    setView(tableView);
}

void PositionTableViewController::viewDidLoad() {
    tableView->setBackgroundColor(ui::Color::whiteColor());
    tableView->registerCellFactory(kCellIdentifier, [](const std::string& identifier) {
        return std::make_shared<NearBySearchCell>(identifier);
    });
    // The table holds this controller only weakly as its data source and delegate, so the
    // controller must be owned by a shared_ptr.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Each load starts again from one page of history.
    currentCountShow = positionHistory::kPageSize;
    positionSQL = std::make_shared<PositionSearchSQL>(positionFrom);
    arrPostitonModels = positionSQL->getSearchHistoryLists();
    tableView->reloadData();
}

// Both nullopt and an empty vector switch the list back to history, because showingResults needs a
// non-empty vector.
void PositionTableViewController::setArrSearchResults(std::optional<std::vector<platform::SearchPlace>> results) {
    arrSearchResults_ = std::move(results);
    if (tableView) tableView->reloadData();
}

void PositionTableViewController::moreHistory() {
    // rowsShown caps the grown count at the number of entries, so extra presses show nothing new.
    currentCountShow += positionHistory::kPageSize;
    tableView->reloadData();
}

void PositionTableViewController::clearHistory() {
    // Clears the database first, then the memory copy, so the two stay in step.
    positionSQL->deleteAllDatas();
    arrPostitonModels.clear();
    tableView->reloadData();
}

long PositionTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // While results show, they decide the row count and history paging is ignored.
    if (showingResults()) return static_cast<long>(arrSearchResults_->size());
    return static_cast<long>(positionHistory::rowsShown(arrPostitonModels.size(), currentCountShow));
}

std::shared_ptr<ui::TableViewCell> PositionTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<NearBySearchCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showingResults()) {
        const auto& place = (*arrSearchResults_)[row];
        cell->iconView->setImage(ui::imageNamed("manager_location"));
        cell->titleLabel->setText(place.name.value_or(""));
        cell->detailLabel->setText(place.address.value_or(""));
    } else {
        // Row-to-entry mapping is newest first, matching the rule that selection and delete use.
        const auto& entry = arrPostitonModels[positionHistory::entryForRow(arrPostitonModels.size(), row)];
        cell->iconView->setImage(ui::imageNamed("nearBy_search_history"));
        cell->titleLabel->setText(entry.name.value_or(""));
        cell->detailLabel->setText(entry.address.value_or(""));
    }
    return cell;
}

bool PositionTableViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Only history rows can be swiped to delete.
    return !showingResults();
}

void PositionTableViewController::tableViewCommitDeleteForRowAtIndexPath(ui::TableView&,
                                                                         const ui::IndexPath& indexPath) {
    if (showingResults() || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= arrPostitonModels.size()) {
        return;
    }
    // The row is mapped to its stored index, and the entry is deleted from the database and then
    // from the vector so both keep the same order.
    const auto entry = positionHistory::entryForRow(arrPostitonModels.size(), static_cast<std::size_t>(indexPath.row));
    positionSQL->deleteHistorySearchTableWithPositionModel(arrPostitonModels[entry]);
    arrPostitonModels.erase(arrPostitonModels.begin() + static_cast<long>(entry));
    tableView->reloadData();
}

double PositionTableViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return positionHistory::footerHeight(arrPostitonModels.size(), currentCountShow, showingResults());
}

std::shared_ptr<ui::View> PositionTableViewController::tableViewViewForFooterInSection(ui::TableView& table, long) {
    const double height = positionHistory::footerHeight(arrPostitonModels.size(), currentCountShow, showingResults());
    // Footer heights below 1 mean no footer at all.
    if (height < 1) return nullptr;
    const double width = table.bounds().width();
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
    double y = 0;
    // An 88 footer puts "more" on top and "clear" below it at y 44; a 44 footer has "clear" alone
    // at y 0.
    if (height > kFooterButtonHeight) {
        auto more = footerButton("更多历史记录", y, width);
        more->addAction(ui::ControlEvent::TouchUpInside,
                        bindWeak(*this, [](PositionTableViewController& list, ui::Control&) { list.moreHistory(); }));
        footer->addSubview(more);
        footer->addSubview(footerLine(kFooterButtonHeight - 0.5, width));
        y += kFooterButtonHeight;
    }
    auto clear = footerButton("清除全部历史记录", y, width);
    clear->addAction(ui::ControlEvent::TouchUpInside,
                     bindWeak(*this, [](PositionTableViewController& list, ui::Control&) { list.clearHistory(); }));
    footer->addSubview(clear);
    footer->addSubview(footerLine(y + kFooterButtonHeight - 0.5, width));
    return footer;
}

void PositionTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // The row is deselected first; if the delegate is gone, nothing is reported.
    auto listener = delegate.lock();
    if (!listener) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showingResults()) {
        if (row >= arrSearchResults_->size()) return;
        const auto place = (*arrSearchResults_)[row];
        const std::string name = place.name.value_or("");
        const std::string address = place.address.value_or("");
        // Coordinates become text in the same form the history stores; they stay empty when the
        // place has no location.
        const std::string latitude = place.location ? positionHistory::coordinateText(place.location->latitude) : "";
        const std::string longitude = place.location ? positionHistory::coordinateText(place.location->longitude) : "";
        const std::string city = positionHistory::cityWithoutShi(place.city.value_or(""));
        // The strong reference keeps the controller and its positionSQL alive if the delegate
        // releases it while handling the selection.
        auto keep = weakOf(*this).lock();
        listener->positionTableViewController(*this, name, address, latitude, longitude, city);
        // The chosen result goes into history only after the delegate has been told.
        if (positionSQL) positionSQL->insertHistorySearchTableWithName(name, address, latitude, longitude, city);
        return;
    }
    if (row >= arrPostitonModels.size()) return;
    const auto entry = arrPostitonModels[positionHistory::entryForRow(arrPostitonModels.size(), row)];
    // Missing fields of a history entry are passed on as empty strings.
    listener->positionTableViewController(*this, entry.name.value_or(""), entry.address.value_or(""),
                                          entry.latitude.value_or(""), entry.longitude.value_or(""),
                                          entry.cityName.value_or(""));
}

void PositionTableViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // The user's own scrolling; the list's reloads move nothing the user asked for.
    if (!scroll.isDragging()) return;
    if (auto listener = delegate.lock()) listener->positionTableViewControllerDidScroll(*this);
}

}  // namespace mulan
