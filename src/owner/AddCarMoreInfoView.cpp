/*
 * The second step's view: a table of seven one-row sections whose cells show
 * morecarinfo::rowDetail of the car record that carDetailModel points to, and whose selection
 * calls one operation per section. Each operation either opens a picker sheet over the parent
 * controller's view and sends the choice to the server, or pushes an editor screen through
 * parentVC. Their completions, bound through bindWeak to this view, write the result into the
 * shared record and then either set a label directly or reload the table. The record is not owned:
 * the view keeps only a pointer, so the wizard must keep the record alive. commitAction runs
 * firstFailure, then either marks the failing row or asks the server to start the review and tells
 * the delegate.
 */
#include "owner/AddCarMoreInfoView.h"

#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "controls/BlockButton.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "device/JXBotBindViewController.h"
#include "misc/AgreementViewController.h"
#include "owner/AddCarFormCells.h"
#include "owner/CarOwnerAgreementViewController.h"
#include "owner/CarPriceViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"
#include "screen/AbsViewController.h"
#include "screen/CommonWebViewController.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {

// The seven rows share this one cell kind, so a dequeued cell may carry another row's text or
// colour.
constexpr const char* kCellIdentifier = "emptycell2";

void moreInfoEvent(const char* name) { platform::AnalyticsService::shared().event(name); }

// The web host is read from the configuration on each call, not cached.
std::string moreInfoWebSite() { return "https://" + platform::Services::current().config().string("webHost"); }

}  // namespace

std::shared_ptr<AddCarMoreInfoView> AddCarMoreInfoView::initWithFrame(const ui::Rect& frame) {
    // Only this path runs build; the constructor alone leaves the view without table, band or
    // button.
    auto view = std::make_shared<AddCarMoreInfoView>(frame);
    view->build();
    return view;
}

void AddCarMoreInfoView::build() {
    const double W = frame().width(), H = frame().height();
    setBackgroundColor(style::paper());
    // The table is inset 10 points on each side and stops 98 points above the bottom, leaving room
    // for the 44-point button and part of the agreement band.
    tableView = std::make_shared<ui::TableView>(ui::Rect{10, 0, W - 20, H - 98});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setBackgroundColor(ui::Color::clear());
    // The view is both the table's data source and its delegate, handed over through weakOf.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    auto footer = std::make_shared<ui::Label>(ui::Rect{0, 0, W - 20, 30});
    footer->setText("安装激活智能车载盒子JXBot，价值499元，沐岚车主免费使用");
    footer->setFont(style::detailFont());
    footer->setTextColor(ui::Color::lightGray());
    footer->setNumberOfLines(0);
    // 30 points hold one line; the note wraps on a narrow screen and then grows to show all of it.
    const double noteHeight = footer->sizeThatFits({W - 20, 0}).height;
    if (noteHeight > 30) footer->setFrame({0, 0, W - 20, noteHeight});
    tableView->setTableFooterView(footer);
    addSubview(tableView);

    addAgreementBand();
    // The band lies over the table's last points; the end of the scroll lifts the note clear of it.
    const double covered = tableView->frame().maxY() - agreementBand->frame().minY();
    if (covered > 0) {
        ui::EdgeInsets inset = tableView->contentInset();
        inset.bottom += covered;
        tableView->setContentInset(inset);
    }

    // The button fills the last 44 points; the band above it ends at H − 48, 4 points higher.
    commitButton = std::make_shared<ui::Button>(ui::Rect{0, H - kButtonHeight, W, kButtonHeight});
    commitButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    commitButton->setBackgroundColor(style::brand());
    commitButton->setTitle("提交审核");
    commitButton->setTitleColor(style::white());
    commitButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &AddCarMoreInfoView::commitAction));
    addSubview(commitButton);
}

void AddCarMoreInfoView::addAgreementBand() {
    const double W = frame().width(), H = frame().height();
    // The band holds two 28-point lines at y 0 and 28, 56 of its 60 points.
    agreementBand = std::make_shared<ui::View>(ui::Rect{0, H - 108, W, 60});
    agreementBand->setBackgroundColor(style::paper());
    addSubview(agreementBand);
    // A user whose carownerType is "4" sees the shorter online agreement and opens
    // AgreementTypeCarOnline; everyone else sees the owner-certification agreement.
    const bool authenticated = JXSingleton::shareInstance().global.userModel.carownerType == std::optional<std::string>("4");
    const std::string agreement = authenticated ? "《沐岚租车车辆上线协议》" : "《沐岚租车车主认证及车辆上线协议》";
    auto addLine = [&](const std::string& grey, const std::string& blue, double y,
                       std::function<void(AddCarMoreInfoView&)> open) {
        const ui::Font font = style::detailFont();
        // The width of the joined grey and blue text centres the line: its x is (W − width) / 2.
        const double width = AbsViewController::calculateTextWidth(grey + blue, 14, 28);
        auto line = std::make_shared<ui::Label>(ui::Rect{(W - width) / 2, y, width, 28});
        line->setBackgroundColor(ui::Color::clear());
        line->setAttributedText({{grey, font, ui::Color::lightGray()}, {blue, font, style::link()}});
        agreementBand->addSubview(line);
        // A clear button over the same frame makes the whole line, grey part included, open the
        // page.
        auto link = std::make_shared<BlockButton>(line->frame());
        link->setBackgroundColor(ui::Color::clear());
        // The line's open is copied into the action and runs with the view that bindWeak hands
        // over.
        link->setClickActionBlock(bindWeak(*this, [open](AddCarMoreInfoView& view, BlockButton&) { open(view); }));
        agreementBand->addSubview(link);
    };
    addLine("我已同意", agreement, 0, [authenticated](AddCarMoreInfoView& view) {
        auto page = std::make_shared<AgreementViewController>();
        page->type = authenticated ? AgreementTypeCarOnline : AgreementTypeOwner;
        view.push(page);
    });
    addLine("与", "《重要告知》", 28, [](AddCarMoreInfoView& view) {
        auto page = std::make_shared<CommonWebViewController>();
        page->titleStr = "重要告知";
        page->urlStr = moreInfoWebSite() + "/wap/helpCenter/attention.html";
        view.push(page);
    });
}

std::shared_ptr<ui::View> AddCarMoreInfoView::parentView() const {
    // Null when the parent controller is gone; showPicker and the failure message then have no
    // view to use.
    auto parent = parentVC.lock();
    return parent ? parent->view() : nullptr;
}

void AddCarMoreInfoView::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a parent controller the screen is dropped and nothing opens.
    if (auto parent = parentVC.lock()) parent->push(screen);
}

std::shared_ptr<ui::TableViewCell> AddCarMoreInfoView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<AddCarTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<AddCarTableViewCell>(kCellIdentifier);
        // Only a newly made cell is set up; type 2 gives it the disclosure mark and no switch.
        cell->setType(2);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Each section has one row, so the section is the form row's index into rows() and rowDetail.
    const int row = static_cast<int>(path.section);
    cell->titleLabel->setText(morecarinfo::rows().at(static_cast<std::size_t>(row)).content);
    // Text and colour are reset before they are filled, so a reused cell loses an earlier row's
    // detail and the red mark of reviewCell.
    cell->detailLabel->setText("");
    cell->detailLabel->setTextColor(style::grey());
    // Only the owner row shows the help button.
    cell->tipsButton->setHidden(row != 0);
    // Without a record the detail stays empty and grey.
    if (carDetailModel) {
        const auto detail = morecarinfo::rowDetail(row, *carDetailModel);
        cell->detailLabel->setText(detail.text);
        cell->detailLabel->setTextColor(detail.remark ? style::accent() : style::grey());
    }
    return cell;
}

std::shared_ptr<ui::View> AddCarMoreInfoView::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), kHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

void AddCarMoreInfoView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    using Operation = void (AddCarMoreInfoView::*)();
    // The table follows the order of rows(): entry i edits row i, so the two must change together.
    static constexpr Operation kOperations[] = {
        &AddCarMoreInfoView::theCarOwner,      &AddCarMoreInfoView::theFuelOil,       &AddCarMoreInfoView::theRentPrice,
        &AddCarMoreInfoView::thePlaceOfTrading, &AddCarMoreInfoView::theCarAuthImages, &AddCarMoreInfoView::theCarImages,
        &AddCarMoreInfoView::theActiveJXBot};
    // Sections outside 0 to 6 are ignored, so the table is never indexed past its end.
    if (path.section >= 0 && path.section < morecarinfo::kRowCount) (this->*kOperations[path.section])();
}

std::shared_ptr<ui::Label> AddCarMoreInfoView::detailLabelOfRow(int row) const {
    // The table hands back a cell only for a row on screen, so a hidden row gives null and callers
    // skip the label update.
    auto cell = std::dynamic_pointer_cast<AddCarTableViewCell>(tableView->cellForRowAtIndexPath({row, 0}));
    return cell ? cell->detailLabel : nullptr;
}

void AddCarMoreInfoView::showPicker(const std::string& title, const std::vector<std::string>& rows,
                                    const char* defaultsKey, std::function<void(long row, const std::string& text)> finished,
                                    bool withOwnerNote) {
    auto parent = parentView();
    if (!parent) return;
    const ui::Rect bounds = parent->bounds();
    // The sheet starts at the parent's bottom edge, just below the visible area, at the sheet's
    // standard height.
    auto sheet = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    sheet->setBackgroundColor(style::white());
    std::vector<CommonPickerViewActionSheet::Item> items(rows.begin(), rows.end());
    // The last saved choice under defaultsKey is preselected; a stored value outside the list, say
    // 5 with two owner choices, falls back to 0.
    long preselected = static_cast<long>(platform::Services::current().defaults().integer(defaultsKey));
    if (preselected < 0 || preselected >= static_cast<long>(rows.size())) preselected = 0;
    sheet->customView(std::move(items), title, preselected, 0);
    sheet->finishPicker = [finished = std::move(finished)](const CommonPickerViewActionSheet::Item& item, long row) {
        // Only text items reach the caller, with the picked row's index.
        if (const auto* text = std::get_if<std::string>(&item)) finished(row, *text);
    };
    sheet->showInView(parent);
    if (withOwnerNote) {
        // The note lies right above the sheet and goes with it.
        auto note = std::make_shared<ui::Label>(ui::Rect{0, -50, bounds.width(), 50});
        note->setBackgroundColor(style::white());
        note->setTextAlignment(ui::TextAlignment::Center);
        note->setFont(style::bodyFont());
        note->setTextColor(style::grey());
        note->setNumberOfLines(2);
        note->setText("选择\"非本人\"则需您同意\n《沐岚租车车辆上线声明书》");
        sheet->addSubview(note);
    }
}

void AddCarMoreInfoView::theCarOwner() {
    showPicker("车辆所有人", morecarinfo::ownerChoices(), "carOwner",
               bindWeak(*this, [](AddCarMoreInfoView& view, long row, const std::string& text) {
                   // Row 0 (本人) is sent at once; row 1 (非本人) is sent only after the declaration
                   // page reports agreement through agreementCompletion.
                   if (row == 0) return view.replaceCarOwnerCell(row, text);
                   auto declaration = std::make_shared<CarOwnerAgreementViewController>();
                   declaration->titleStr = "沐岚租车车辆上线声明书";
                   declaration->urlStr = morecarinfo::declarationAddress(
                       moreInfoWebSite(), view.carDetailModel ? view.carDetailModel->plateNum : std::nullopt);
                   declaration->agreementCompletion = bindWeak(view, [row, text](AddCarMoreInfoView& agreed) {
                       agreed.replaceCarOwnerCell(row, text);
                   });
                   view.push(declaration);
               }),
               true);
}

void AddCarMoreInfoView::replaceCarOwnerCell(long row, const std::string& result) {
    if (!carDetailModel) return;
    // The server code is the picker row plus one, so 本人 becomes "1" and 非本人 "2", the indexes of
    // ownerNames.
    const std::string code = std::to_string(row + 1);
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [row, result, code](AddCarMoreInfoView& view, const ApiAnswer& answer) {
        // On a failed answer the label, the saved choice and the record stay as they were.
        if (!answer.ok()) return;
        auto& defaults = platform::Services::current().defaults();
        // The picked row is saved so the next picker opens on it.
        defaults.setInteger("carOwner", row);
        defaults.synchronize();
        // The label is set directly rather than by reloading, and only when the row is on screen.
        if (auto label = view.detailLabelOfRow(0)) {
            label->setText(result);
            label->setTextColor(style::grey());
        }
        if (view.carDetailModel) {
            view.carDetailModel->carOwner = code;
            // The old description is cleared, or rowDetail would keep showing it in place of the
            // new choice.
            view.carDetailModel->carOwnerDesc = std::nullopt;
        }
    }));
    request->setCarOwnerById(carDetailModel->id.value_or(""), code);
}

void AddCarMoreInfoView::theFuelOil() {
    moreInfoEvent("OwnerCertification_CarBaseInfo_OilClick");
    showPicker("燃油标号", morecarinfo::fuelChoices(), "fuelOil",
               bindWeak(*this, [](AddCarMoreInfoView& view, long row, const std::string& text) {
                   if (!view.carDetailModel) return;
                   // Code is row plus one: the first choice "90号汽油" becomes "1", its index in
                   // fuelNames.
                   const std::string code = std::to_string(row + 1);
                   auto request = std::make_shared<NWCarManage>();
                   request->setCompletion(bindWeak(view, [row, text, code](AddCarMoreInfoView& done,
                                                                          const ApiAnswer& answer) {
                       if (!answer.ok()) return;
                       auto& defaults = platform::Services::current().defaults();
                       defaults.setInteger("fuelOil", row);
                       defaults.synchronize();
                       if (auto label = done.detailLabelOfRow(1)) {
                           label->setText(text);
                           label->setTextColor(style::grey());
                       }
                       // The record is checked again because the completion runs after the request
                       // returns.
                       if (done.carDetailModel) done.carDetailModel->gasolineNum = code;
                   }));
                   request->updateGasolineNumById(view.carDetailModel->id.value_or(""), code);
               }),
               false);
}

void AddCarMoreInfoView::theRentPrice() {
    moreInfoEvent("OwnerCertification_OtherInfo_PriceClick");
    if (!carDetailModel) return;
    auto price = std::make_shared<CarPriceViewController>();
    // The price screen edits a copy, so the wizard's record changes only when finishCompletion
    // copies both prices back.
    price->carDetailModel = std::make_shared<CarDetailModel>(*carDetailModel);
    // The price screen writes the prices into its record after a save; the wizard's record takes them over.
    price->finishCompletion = bindWeak(*this, [edited = price->carDetailModel](AddCarMoreInfoView& view) {
        if (view.carDetailModel) {
            view.carDetailModel->money = edited->money;
            view.carDetailModel->holidayMoney = edited->holidayMoney;
        }
        view.tableView->reloadData();
    });
    push(price);
}

void AddCarMoreInfoView::thePlaceOfTrading() {
    moreInfoEvent("OwnerCertification_OtherInfo_CarPlaceClick");
    if (!carDetailModel) return;
    // A car in state isConvenient "1" keeps its hand-over place: the alert shows and no map opens.
    if (carDetailModel->isConvenient == std::optional<std::string>("1")) {
        AbsViewController::alertViewWithTitle(
            "提示", "该车辆已加入优选车计划，无法自行更改交车地点，如需更换地点请联系客服。");
        return;
    }
    auto map = std::make_shared<SetLocationMapViewController>();
    map->carDetailModel = *carDetailModel;
    map->typeFlag = 1;
    const auto& car = *carDetailModel;
    // The map centres on the stored place only when both coordinates are present; strtod makes
    // unreadable text 0.
    if (!Extensions::isEmpty(car.latitude) && !Extensions::isEmpty(car.longitude)) {
        map->centerPoint = platform::Coordinate{std::strtod(car.latitude->c_str(), nullptr),
                                                std::strtod(car.longitude->c_str(), nullptr)};
        map->centerName = car.address;
    }
    map->locationCompletion = bindWeak(*this, [](AddCarMoreInfoView& view, const SearchPlace& place,
                                                 const std::string&, const std::string&) {
        // Only the place's name is stored, as the address that row 3 and firstFailure read; an
        // absent name stores an empty text, which fails the check.
        if (view.carDetailModel) view.carDetailModel->address = place.name.value_or("");
        view.tableView->reloadData();
    });
    push(map);
}

void AddCarMoreInfoView::theCarAuthImages() {
    moreInfoEvent("OwnerCertification_OtherInfo_DocumentClick");
    auto documents = std::make_shared<OwnerMaterialAuthViewController>();
    documents->userModel = JXSingleton::shareInstance().global.userModel;
    documents->materialType = 2;
    documents->carId = carDetailModel ? carDetailModel->id : std::nullopt;
    // The row is not refreshed here; the completion only posts AddCarRefreshInfo.
    documents->finishCommit = [] { notify::post(notify::AddCarRefreshInfo); };
    push(documents);
}

void AddCarMoreInfoView::theCarImages() {
    moreInfoEvent("OwnerCertification_OtherInfo_CarPicClick");
    auto photos = std::make_shared<OwnerCarImagesViewController>();
    photos->carId = carDetailModel ? carDetailModel->id : std::nullopt;
    photos->settingImgCompletion = bindWeak(*this, [](AddCarMoreInfoView& view, const std::string& state) {
        // The returned state goes into carHeadPicState, the field that row 5 and the photo check
        // read.
        if (view.carDetailModel) view.carDetailModel->carHeadPicState = state;
        view.tableView->reloadData();
    });
    push(photos);
}

void AddCarMoreInfoView::theActiveJXBot() {
    moreInfoEvent("OwnerCertification_OtherInfo_JXbotClick");
    auto bind = std::make_shared<JXBotBindViewController>();
    // No completion is set, so the device row changes only when the record is changed elsewhere.
    bind->carId = carDetailModel ? carDetailModel->id : std::nullopt;
    bind->jxbotLocation = carDetailModel ? carDetailModel->jxbotLocation : std::nullopt;
    bind->obdState = "0";
    push(bind);
}

void AddCarMoreInfoView::reviewCell(int row) {
    // Only a row on screen is marked.
    if (auto label = detailLabelOfRow(row)) {
        label->setTextColor(style::warning());
        label->setText(morecarinfo::rows().at(static_cast<std::size_t>(row)).tip);
    }
}

void AddCarMoreInfoView::commitAction() {
    moreInfoEvent("OwnerCertification_OtherInfo_PostClick");
    if (!carDetailModel) return;
    // Nothing is sent while a check fails; the message shows over the parent view and the failing
    // row turns red.
    if (auto failure = morecarinfo::firstFailure(*carDetailModel)) {
        JXProgressHUD::getProgressHUDInstance()->showMessageTip(failure->message, parentView());
        reviewCell(failure->row);
        return;
    }
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](AddCarMoreInfoView& view, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        // The wizard replaces this step, which may let it go: keep it for the two posts.
        auto keep = std::static_pointer_cast<AddCarMoreInfoView>(view.shared());
        // The wizard is told first, then both refresh notifications are posted; nothing happens on
        // a failed answer.
        if (auto wizard = view.delegate.lock()) wizard->commitReviewAction();
        notify::post(notify::RefreshCarInfo);
        notify::post(notify::RefreshValidate);
    }));
    request->confirmAuditWithCarId(carDetailModel->id.value_or(""));
}

}  // namespace mulan
