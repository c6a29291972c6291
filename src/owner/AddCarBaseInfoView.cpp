/*
 * Edits a car's base information in a table with one row per section: section 0 holds the plate,
 * sections 1 to 4 hold picked values, and section 5 holds the seat count when `showsSeats` is set.
 * Pickers open as sheets over the parent screen's view, and the brand is chosen on a pushed
 * screen. Every choice is written straight into the host's `CarDetailModel`, clears that row's red
 * mark and reloads the table. The plate is kept as a prefix (`tempShortPlateStr`) and characters
 * (`tempPlateNumStr`); once they are complete they are checked with the server. Saving first
 * validates the record, then sends it, and finally either closes the screen or hands over to the
 * wizard.
 */
#include "owner/AddCarBaseInfoView.h"

#include <ctime>

#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "Utils/Utf16.h"
#include "controls/CarPlatePickerViewActionSheet.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/Style.h"
#include "owner/AddCarFormCells.h"
#include "owner/OwnerCarRules.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewController.h"
#include "search/CarBrandViewController.h"
#include "search/CarTypeViewController.h"

namespace mulan {

namespace {
constexpr const char* kPlateCell = "plateCell";
constexpr const char* kValueCell = "valueCell";

// This year in Beijing, from the platform clock.
int beijingYear() {
    // The platform time is treated as seconds and shifted by a fixed eight hours before
    // `gmtime_r`, so the year follows UTC+8 whatever the device's time zone. For example, 17:00
    // UTC on a year's last day already counts as the next year.
    const auto now = static_cast<std::time_t>(platform::Services::current().clock().now()) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&now, &parts);
    return parts.tm_year + 1900;
}
}  // namespace

std::shared_ptr<AddCarBaseInfoView> AddCarBaseInfoView::initWithFrame(const ui::Rect& frame, int baseInfoType,
                                                                      CarDetailModel& record) {
    // `build` runs only after the view is owned by a `shared_ptr`, because it hands weak
    // references to itself to the table and the button.
    auto view = std::make_shared<AddCarBaseInfoView>(frame, baseInfoType, record);
    view->build();
    return view;
}

AddCarBaseInfoView::AddCarBaseInfoView(const ui::Rect& frame, int type, CarDetailModel& record)
    : ui::View(frame), carDetailModel(record), baseInfoType(type) {}

void AddCarBaseInfoView::build() {
    const double width = bounds().width(), height = bounds().height();
    // The table is inset 10 points on each side and leaves 54 points at the bottom for the
    // 44-point button and a 10-point gap. With a height of 600, the table is 546 tall and the
    // button sits at y 556.
    tableView = std::make_shared<ui::TableView>(ui::Rect(10, 0, width - 20, height - 54), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->registerCellFactory(kPlateCell, [](const std::string& id) { return std::make_shared<ChoosePlateNumberCell>(id); });
    tableView->registerCellFactory(kValueCell, [](const std::string& id) { return std::make_shared<AddCarTableViewCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    addSubview(tableView);

    // A missing state counts as empty. In edit mode only states "0", "1" and "4" get a button, so
    // for any other state the form cannot be saved.
    const std::string state = carDetailModel.carState.value_or("");
    const bool wizard = baseInfoType == kWizardMode;
    if (wizard || state == "0" || state == "1" || state == "4") {
        nextStepButton = std::make_shared<ui::Button>(ui::Rect(10, height - 44, width - 20, 44));
        nextStepButton->setTitle(wizard ? "下一步" : "保存");
        nextStepButton->setTitleColor(style::white());
        nextStepButton->setBackgroundImage(ui::imageNamed("common_button_blue"));
        nextStepButton->setBackgroundColor(style::brand());
        // The tag records the mode for the save completion: 1 closes the screen, 0 hands over to
        // the wizard delegate.
        nextStepButton->setTag(wizard ? 0 : 1);
        nextStepButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &AddCarBaseInfoView::nextStepAction));
        addSubview(nextStepButton);
    }
    // With `showsSeats` set, `numberOfSectionsInTableView` returns 6 and a seat row is added.
    showsSeats = !wizard && state == "3";
    // Only edit mode loads the car; wizard mode starts from the host's record as it stands.
    if (!wizard) getDetailInfo();
}

void AddCarBaseInfoView::getDetailInfo() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](AddCarBaseInfoView& form, const ApiAnswer& answer) {
        // A failed answer, or one without a "car" record, leaves the form as it was.
        if (!answer.ok()) return;
        if (auto car = answer.record<CarDetailModel>("car")) {
            // This assigns through the reference, so the host's record is replaced as well.
            form.carDetailModel = *car;
            // The loaded plate is split afresh: its prefix and characters replace what the first drawing showed.
            form.tempShortPlateStr.reset();
            // Clearing the typed characters makes the next plate-cell drawing split the newly
            // loaded `plateNum`.
            form.tempPlateNumStr.clear();
            form.tableView->reloadData();
        }
    }));
    // A car without an id is requested with an empty string.
    request->carManageDetaiRequestWithCarId(carDetailModel.id.value_or(""));
}

std::shared_ptr<ui::View> AddCarBaseInfoView::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    // Each section's clear 8-point header, matching `tableViewHeightForHeaderInSection`, separates
    // the white row boxes.
    auto gap = std::make_shared<ui::View>(ui::Rect(0, 0, table.bounds().width(), 8));
    gap->setBackgroundColor(ui::Color::clear());
    return gap;
}

std::string AddCarBaseInfoView::valueText(int row) const {
    std::optional<std::string> name;
    switch (row) {
        // An empty year counts as unset, just like a missing one.
        case 1: name = Extensions::isEmpty(carDetailModel.year) ? std::nullopt : carDetailModel.year; break;
        case 2:
            if (carDetailModel.tCarCategory && !Extensions::isEmpty(carDetailModel.tCarCategory->cateName)) {
                name = carDetailModel.tCarCategory->cateName;
            }
            break;
        case 3: name = ownercars::gearboxName(carDetailModel.transmission); break;
        case 4: name = ownercars::emissionsName(carDetailModel.carEmissions); break;
        // The seat row falls back to "不限" instead of the unset text, so it never shows the unset
        // text and never turns red.
        case 5: return ownercars::seatName(carDetailModel.number).value_or("不限");
        default: break;
    }
    return name.value_or(std::string(ownercars::kUnsetText));
}

std::shared_ptr<ui::TableViewCell> AddCarBaseInfoView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& indexPath) {
    // Each section holds exactly one row, so the section index alone tells which field is drawn.
    const int row = static_cast<int>(indexPath.section);
    if (row == 0) {
        auto cell = std::static_pointer_cast<ChoosePlateNumberCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kPlateCell, indexPath));
        // The stored plate is split only while nothing has been typed or shown. After that the
        // cell redraws from the temporary values, so typed characters survive reloads. The prefix
        // is taken from the split only when the split marks it as stored and no prefix has been
        // picked.
        if (!Extensions::isEmpty(carDetailModel.plateNum) && tempPlateNumStr.empty()) {
            const auto parts = ownercars::splitPlate(carDetailModel.plateNum);
            cell->selectBtn->setTitle(parts.prefix);
            cell->textField->setText(parts.characters);
            tempPlateNumStr = parts.characters;
            if (parts.storedPrefix && !tempShortPlateStr) tempShortPlateStr = parts.prefix;
        } else {
            cell->selectBtn->setTitle(tempShortPlateStr.value_or(std::string(ownercars::kDefaultPlatePrefix)));
            cell->textField->setText(tempPlateNumStr);
        }
        // `plateColor` is empty until a plate check answers, so the text stays grey until then.
        cell->textField->setTextColor(plateColor.value_or(style::grey()));
        // A save that failed on the plate marks row 0, which reddens only the placeholder, visible
        // while the field is empty.
        const bool marked = markedRows.count(0) > 0;
        cell->textField->setPlaceholderColor(marked ? style::warning() : style::grey());
        const bool locked = ownercars::fieldsLocked(carDetailModel.carState);
        cell->selectBtn->setUserInteractionEnabled(!locked);
        cell->textField->setUserInteractionEnabled(!locked);
        cell->textField->setDelegate(std::static_pointer_cast<AddCarBaseInfoView>(shared_from_this()));
        // Dequeued cells are reused, so the old target is removed first; otherwise one tap would
        // run the action once for every earlier drawing.
        cell->selectBtn->removeTarget(this);
        cell->selectBtn->addTarget(this, "plateNumActiom:", ui::ControlEvent::TouchUpInside,
                                   bindWeak(*this, &AddCarBaseInfoView::plateNumActiom));
        return cell;
    }
    // The titles are indexed by section. Entry 0 belongs to the plate cell and is never read, and
    // the at most six sections keep `row` within 0 to 5.
    static const char* const titles[] = {"", "注册年份", "品牌型号", "变速箱", "排量", "座位数"};
    auto cell = std::static_pointer_cast<AddCarTableViewCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kValueCell, indexPath));
    // Type 2 is the row type that shows the chevron and hides the switch.
    cell->setType(2);
    cell->titleLabel->setText(titles[row]);
    const std::string value = valueText(row);
    cell->detailLabel->setText(value);
    // A marked row turns red only while it still shows the unset text, so once a value is chosen
    // it goes back to grey.
    cell->detailLabel->setTextColor(markedRows.count(row) && value == ownercars::kUnsetText ? style::warning() : style::grey());
    return cell;
}

void AddCarBaseInfoView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Any plate editing is ended before a picker can open.
    if (auto cell = plateCell()) cell->textField->resignFirstResponder();
    table.deselectRowAtIndexPath(indexPath, true);
    // A tap while a sheet is already shown is ignored, so sheets never stack.
    if (sheetIsOpen()) return;
    switch (indexPath.section) {
        // The handlers ignore the row number passed to them.
        case 1: theTimeOfRegister(1); break;
        case 2: theBrandOfCar(2); break;
        case 3: theTypeOfGearBox(3); break;
        case 4: theSweptVolume(4); break;
        default: break;  // the plate row has its own controls; the seat row has no operation
    }
}

bool AddCarBaseInfoView::sheetIsOpen() const {
    // Without a parent screen there is nowhere to look for sheets, so none counts as open.
    auto parent = parentVC.lock();
    if (!parent) return false;
    for (const auto& sub : parent->view()->subviews()) {
        if (std::dynamic_pointer_cast<CommonPickerViewActionSheet>(sub) ||
            std::dynamic_pointer_cast<CarPlatePickerViewActionSheet>(sub)) {
            return true;
        }
    }
    return false;
}

void AddCarBaseInfoView::showSheet(int row, const char* event, const char* title, const std::vector<std::string>& rows,
                                   const char* defaultsKey) {
    // The analytics event is logged even when the fields are locked or there is no parent screen.
    platform::AnalyticsService::shared().event(event);
    if (ownercars::fieldsLocked(carDetailModel.carState)) return;
    auto parent = parentVC.lock();
    if (!parent) return;
    auto host = parent->view();
    auto& defaults = platform::Services::current().defaults();
    auto sheet = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect(0, host->bounds().height(), host->bounds().width(), CustomActionSheetBase::kSheetHeight));
    sheet->setBackgroundColor(style::white());
    std::vector<CommonPickerViewActionSheet::Item> items(rows.begin(), rows.end());
    // The year list runs from the current year down, so the year is remembered, not its row.
    const long remembered = defaults.integer(defaultsKey);
    const long preselected = row == 1 ? ownercars::registrationYearRow(rows, remembered)
                                      : std::min<long>(remembered, static_cast<long>(rows.size()) - 1);
    sheet->customView(std::move(items), title, std::max(0L, preselected), 0);
    sheet->showInView(host);
    // `rows` is captured by value, so the picked index is read against the very list that was
    // shown.
    sheet->finishPicker = bindWeak(*this, [row, defaultsKey, rows](AddCarBaseInfoView& form,
                                                                   const CommonPickerViewActionSheet::Item&, long picked) {
        const auto index = static_cast<std::size_t>(picked);
        // A picked index outside the list changes nothing.
        if (index >= rows.size()) return;
        auto& store = platform::Services::current().defaults();
        // For the year row the number at the start of the row's text is remembered, not the row's
        // position.
        store.setInteger(defaultsKey, row == 1 ? static_cast<long>(mapping::leadingInteger(rows[index])) : picked);
        store.synchronize();
        // The year row stores the row's text; the gearbox and displacement rows store codes mapped
        // from the picked index.
        if (row == 1) form.carDetailModel.year = rows[index];
        if (row == 3) form.carDetailModel.transmission = ownercars::gearboxCode(index);
        if (row == 4) form.carDetailModel.carEmissions = ownercars::emissionsCode(index);
        form.markedRows.erase(row);
        form.tableView->reloadData();
    });
}

void AddCarBaseInfoView::theTimeOfRegister(long) {
    // The year rows are built from the current year in UTC+8, as given by `beijingYear`.
    showSheet(1, "OwnerCertification_CarBaseInfo_CarYearClick", "注册年份", ownercars::registrationYears(beijingYear()),
              "registyear");
}

void AddCarBaseInfoView::theTypeOfGearBox(long) {
    showSheet(3, "OwnerCertification_CarBaseInfo_GearBoxClick", "变速箱", ownercars::gearboxRows(), "gearbox");
}

void AddCarBaseInfoView::theSweptVolume(long) {
    showSheet(4, "OwnerCertification_CarBaseInfo_MlClick", "排量", ownercars::emissionsRows(), "sweptvolume");
}

void AddCarBaseInfoView::theBrandOfCar(long) {
    platform::AnalyticsService::shared().event("OwnerCertification_CarBaseInfo_CarTypeClick");
    if (ownercars::fieldsLocked(carDetailModel.carState)) return;
    auto parent = parentVC.lock();
    // The brand screen has to be pushed, so without a navigation controller nothing opens.
    if (!parent || !parent->navigationController()) return;
    auto brands = std::make_shared<CarBrandViewController>();
    // The host screen is held weakly, so the pending completion does not keep it alive.
    std::weak_ptr<AbsViewController> host = parent;
    brands->typeViewController->typeCompletion =
        bindWeak(*this, [host](AddCarBaseInfoView& form, const std::optional<CarTypeModel>& model) {
            // An empty model leaves both the navigation stack and the record untouched.
            if (!model) return;
            if (auto screen = host.lock(); screen && screen->navigationController()) {
                // Popping to the form's own screen removes the brand screen and any screens pushed
                // after it in a single step.
                screen->navigationController()->popToViewController(*screen, true);
            }
            // `carName` and a new category holding only the id and name are both taken from the
            // chosen type; row 2 shows the category's name.
            form.carDetailModel.carName = model->cateName;
            CarCategoryModel category;
            category.id = model->id;
            category.cateName = model->cateName;
            form.carDetailModel.tCarCategory = category;
            form.markedRows.erase(2);
            form.tableView->reloadData();
        });
    parent->navigationController()->pushViewController(brands, true);
}

void AddCarBaseInfoView::plateNumActiom() {
    platform::AnalyticsService::shared().event("OwnerCertification_CarBaseInfo_CarPlateClick");
    // A tap while a sheet is open is ignored.
    if (sheetIsOpen()) return;
    auto parent = parentVC.lock();
    if (!parent) return;
    auto host = parent->view();
    auto sheet = std::make_shared<CarPlatePickerViewActionSheet>(
        ui::Rect(0, host->bounds().height(), host->bounds().width(), CustomActionSheetBase::kSheetHeight));
    sheet->setBackgroundColor(style::white());
    sheet->customView(ownercars::plateProvinces(), ownercars::plateLetters(), "车牌", 0, 0);
    sheet->showInView(host);
    sheet->finishPicker = bindWeak(*this, [](AddCarBaseInfoView& form, const std::string& prefix) {
        // The picked prefix is kept even when the characters are not complete yet.
        form.tempShortPlateStr = prefix;
        if (auto cell = form.plateCell()) cell->selectBtn->setTitle(prefix);
        // Characters already typed go with the new prefix at once.
        if (utf16::length(form.tempPlateNumStr) == ChoosePlateNumberCell::kPlateLength) form.checkPlate();
    });
}

std::shared_ptr<ChoosePlateNumberCell> AddCarBaseInfoView::plateCell() const {
    // The table may return no cell for this row, so every caller checks the result before using
    // it.
    return std::dynamic_pointer_cast<ChoosePlateNumberCell>(tableView->cellForRowAtIndexPath({0, 0}));
}

// Filters each edit of the plate field. Text that is not plate text is refused, and text that is
// already in capitals is let through. Otherwise the capitalised replacement is put into the field
// by hand and false is returned, so the lowercase original is never inserted. For example, typing
// "c" at the end of "AB" sets the text to "ABC".
bool AddCarBaseInfoView::textField(ui::TextField& field, ui::Range range, const std::string& replacement) {
    if (!ownercars::acceptsPlateText(replacement)) return false;
    const std::string upper = ownercars::upperPlate(replacement);
    if (upper == replacement) return true;
    // Typed letters go in as capitals.
    std::u16string text = utf16::toUtf16(field.text());
    // The range counts UTF-16 units; a location past the end refuses the edit.
    if (range.location > text.size()) return false;
    // The replaced length is clipped to the end of the text.
    text.replace(range.location, std::min(range.length, text.size() - range.location), utf16::toUtf16(upper));
    // An edit that would make the text longer than `kPlateLength` is refused and the field is left
    // as it was.
    if (text.size() > static_cast<std::size_t>(ChoosePlateNumberCell::kPlateLength)) return false;
    field.setText(utf16::fromUtf16(text));
    return false;
}

bool AddCarBaseInfoView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void AddCarBaseInfoView::textFieldDidEndEditing(ui::TextField& field) {
    // The characters are stored and shown in capitals.
    tempPlateNumStr = ownercars::upperPlate(field.text());
    field.setText(tempPlateNumStr);
    // Characters that fall short only show a tip; they are not checked and `plateNum` keeps its
    // earlier value.
    if (utf16::length(tempPlateNumStr) < static_cast<std::size_t>(ChoosePlateNumberCell::kPlateLength)) {
        tip("车牌号必须是5位");
        return;
    }
    checkPlate();
}

void AddCarBaseInfoView::checkPlate() {
    // With no prefix picked, the default prefix is used and kept for later drawings.
    if (!tempShortPlateStr) tempShortPlateStr = std::string(ownercars::kDefaultPlatePrefix);
    const std::string plate = *tempShortPlateStr + tempPlateNumStr;
    auto request = std::make_shared<NWCarManage>();
    // The plate is captured when the request is made. Whatever the answer, it becomes `plateNum`
    // and row 0's mark is cleared; only the text colour shows whether the check passed.
    request->setCompletion(bindWeak(*this, [plate](AddCarBaseInfoView& form, const ApiAnswer& answer) {
        form.plateColor = answer.ok() ? style::grey() : style::warning();
        form.carDetailModel.plateNum = plate;
        form.markedRows.erase(0);
        // The visible cell is recoloured directly instead of reloading the table.
        if (auto cell = form.plateCell()) cell->textField->setTextColor(*form.plateColor);
    }));
    request->getPlateNumRequest(plate);
}

void AddCarBaseInfoView::tip(const std::string& text) {
    // Without a parent screen the tip is not shown.
    if (auto parent = parentVC.lock()) parent->showMessage(text);
}

void AddCarBaseInfoView::nextStepAction() {
    // The check gets both the record and the typed characters; a problem brings a tip and,
    // optionally, the row to mark.
    if (auto problem = ownercars::checkBeforeSave(carDetailModel, tempPlateNumStr)) {
        tip(problem->tip);
        if (problem->row) {
            markedRows.insert(*problem->row);
            tableView->reloadData();
        }
        return;
    }
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](AddCarBaseInfoView& form, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        const auto data = answer.data();
        // A returned `carId` is written into the host's record.
        if (data.is_object() && data.contains("carId")) form.carDetailModel.id = mapping::text(data["carId"]);
        // With no button (a locked car in edit mode) this action is never started from the screen,
        // so the tag decides the mode here.
        if (form.nextStepButton && form.nextStepButton->tag() == 1) {
            if (auto parent = form.parentVC.lock(); parent && parent->navigationController()) {
                parent->navigationController()->popViewControllerAnimated(true);
            }
        } else if (auto wizard = form.delegate.lock()) {
            wizard->nextStepAction();
        }
        // Both refresh notifications are posted after every successful save, in either mode.
        notify::post(notify::RefreshCarInfo);
        notify::post(notify::RefreshValidate);
    }));
    request->addCarRequestWithCarInfo(carDetailModel);
}

}  // namespace mulan
