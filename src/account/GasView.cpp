/*
 * Shows the fuel-grade popup: a title bar, a note, a table with one section and one GasCell per
 * car, and two half-width buttons below. `data` holds the cars and `dataArray` the choices, keyed
 * by carId. Each cell is redrawn from dataArray, and its taps come back through chooseGrade.
 * "提交保存" sends dataArray as one JSON text; removing the popup is left to the owner through
 * loginBlock.
 */
#include "account/GasView.h"

#include "Services/Models/Mapping.h"
#include "Services/Requests/NWUserInfo.h"
#include "account/GasCell.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/ImageView.h"
#include "screen/AbsViewController.h"

namespace mulan {

using nlohmann::json;

namespace {

std::shared_ptr<ui::Button> bottomButton(const char* title, const ui::Rect& frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->setBackgroundImage(ui::imageNamed("my_savings_card_button"));
    button->setBackgroundImage(ui::imageNamed("my_savings_card_button_click"), ui::ControlState::Highlighted);
    return button;
}

}  // namespace

// The constructor is private, so plain new is used rather than make_shared. build runs only once
// the shared_ptr exists, because it calls shared_from_this; setData before build finds no table to
// reload.
std::shared_ptr<GasView> GasView::initWithFrame(const ui::Rect& frame, const json& DataArray) {
    std::shared_ptr<GasView> view(new GasView(frame));
    view->setData(DataArray);
    view->build();
    return view;
}

GasView::GasView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(style::paper());
}

void GasView::build() {
    const double width = frame().width();
    const double height = frame().height();

    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, width, 64));
    bar->setBackgroundColor(ui::Color::whiteColor());
    addSubview(bar);
    titleLabel = std::make_shared<ui::Label>(ui::Rect(0, 20, width, 44));
    titleLabel->setText("确认您爱车的燃油标号");
    titleLabel->setFont(style::largeFont());
    titleLabel->setTextColor(style::brand());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(titleLabel);

    auto dot = std::make_shared<ui::ImageView>(ui::Rect(15, 64 + 25, 9, 9));
    dot->setImage(ui::imageNamed("point-1"));
    addSubview(dot);
    noteLabel = std::make_shared<ui::Label>(ui::Rect(30, 64, width - 45, 50));
    noteLabel->setText("对爱车进行燃油标号，有助于租客更妥善的使用您的爱车");
    noteLabel->setFont(style::captionFont());
    noteLabel->setTextColor(style::grey());
    noteLabel->setNumberOfLines(2);
    addSubview(noteLabel);

    // The list fills the space between kListTop and the buttons: a 667-high popup gives 667 − 127
    // − 44 = 496.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect(15, kListTop, width - 15, height - kListTop - kButtonHeight));
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    // Row selection is off, so taps only reach the grade buttons.
    tableView->setAllowsSelection(false);
    tableView->registerCellFactory(GasCell::kReuseIdentifier,
                                   [](const std::string& identifier) { return std::make_shared<GasCell>(identifier); });
    auto self = std::static_pointer_cast<GasView>(shared_from_this());
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    addSubview(tableView);

    laterButton = bottomButton("下次再说", {0, height - kButtonHeight, width / 2, kButtonHeight});
    laterButton->addTarget(this, "clickLater", ui::ControlEvent::TouchUpInside, bindWeak(self, &GasView::clickLater));
    addSubview(laterButton);
    saveButton = bottomButton("提交保存", {width / 2, height - kButtonHeight, width / 2, kButtonHeight});
    saveButton->addTarget(this, "clickSave", ui::ControlEvent::TouchUpInside, bindWeak(self, &GasView::clickSave));
    addSubview(saveButton);
}

void GasView::setData(const json& cars) {
    // Anything but an array becomes an empty list. Choices already made stay, since they are keyed
    // by carId.
    data = cars.is_array() ? cars : json::array();
    if (tableView) tableView->reloadData();
}

std::string GasView::carIdOf(long section) const {
    // Outside the cars, or for a car without a readable "carId", the id is the empty text, so such
    // cars share one choice.
    if (section < 0 || section >= static_cast<long>(data.size())) return {};
    const json& car = data[static_cast<std::size_t>(section)];
    return car.is_object() && car.contains("carId") ? mapping::text(car.at("carId")).value_or("") : std::string();
}

std::optional<int> GasView::choiceOf(long section) const {
    const std::string carId = carIdOf(section);
    for (const json& pair : dataArray) {
        if (pair.value("carId", "") == carId) {
            // The grade is stored as text and read back through its leading integer.
            return static_cast<int>(mapping::leadingInteger(pair.value("gasolineNum", "")));
        }
    }
    return std::nullopt;
}

// For car "7" with no entry, code 3 appends {"7","3"}. Code 3 again finds the equal pair and
// removes it, while code 5 replaces it in place. So each carId has at most one entry, and entries
// stay in the order they were first chosen.
void GasView::chooseGrade(long section, int code) {
    const std::string carId = carIdOf(section);
    const json pair = {{"carId", carId}, {"gasolineNum", std::to_string(code)}};
    for (auto it = dataArray.begin(); it != dataArray.end(); ++it) {
        if ((*it).value("carId", "") != carId) continue;
        if (*it == pair) {
            dataArray.erase(it);
        } else {
            *it = pair;
        }
        return;
    }
    dataArray.push_back(pair);
}

void GasView::clickLater() {
    if (loginBlock) loginBlock(0);
}

void GasView::clickSave() {
    // With no choice, the popup stays and loginBlock is not called.
    if (dataArray.empty()) {
        AbsViewController::alertViewDefault("请选择燃油标号");
        return;
    }
    // The answer changes nothing here: the request layer shows a failure, and the login goes on either way.
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion([](const ApiAnswer&) {});
    request->saveGasolineNumRequestWithList(dataArray.dump(2));
    // Reported right after sending, without waiting for the answer.
    if (loginBlock) loginBlock(1);
}

long GasView::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(data.size()); }

double GasView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return GasCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> GasView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GasCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(GasCell::kReuseIdentifier, indexPath));
    // Sections run from 0 to data.size() − 1, so the index is always within data.
    cell->configueContentWith(data[static_cast<std::size_t>(indexPath.section)]);
    // Cells are reused, so the marks are reset from dataArray each time. The block is also
    // replaced so that it points at this section.
    cell->showChoice(choiceOf(indexPath.section));
    const long section = indexPath.section;
    cell->setBtnClick(bindWeak(*this, [section](GasView& view, ui::Button& button) {
        view.chooseGrade(section, button.tag() - (GasCell::kFirstTag - 1));
    }));
    return cell;
}

}  // namespace mulan
