/*
 * Shows a car's four length discounts as one-row sections and lets the owner set each one from a
 * picker sheet. getCarDiscount loads the record. It keeps one copy to edit and one as loaded, and
 * fills `details` from it. Each pick writes both the edited record and that row's detail, then
 * reloads the table. saveAction sends all four texts in one request. The back button compares the
 * edited record with the loaded one and asks before leaving when they differ. The footer explains
 * the feature and holds a fixed example table.
 */
#include "owner/PromotionToolsViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/TextLayout.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/Style.h"
#include "owner/AddCarFormCells.h"
#include "owner/OwnerSaveButton.h"
#include "owner/PriceRules.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/WeakBind.h"
#include "controls/JXProgressHUD.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Serves two purposes: its value is the defaults key for the last picked index, which all four
// rows share, and its address is the footer's associated-object key.
constexpr const char* kDiscountIndexKey = "discount";
// The footer's fixed height; its texts and the example table are stacked from y = 15 inside it.
constexpr double kDiscountFooterHeight = 330;
// The hint label sits this far above the picker sheet's top edge, at a negative y.
constexpr double kDiscountHintHeight = 35;

// The first pair is the example table's heading row; the other four show one sample discount per
// length.
const std::vector<std::pair<std::string, std::string>>& exampleRows() {
    static const std::vector<std::pair<std::string, std::string>> rows{
        {"订单时长", "租金折扣"},          {"3天≤车日<5天", "租金打9.5折"}, {"5天≤车日<7天", "租金打9.0折"},
        {"7天≤车日<15天", "租金打8.5折"}, {"15天≤车日", "租金打8.0折"},
    };
    return rows;
}

// Row order matches discounts::rows() and `details`; any row other than 0, 1 or 2 lands on
// discount15.
mapping::Text& recordText(DiscountModel& model, int row) {
    switch (row) {
        case 0: return model.discount3;
        case 1: return model.discount5;
        case 2: return model.discount7;
        default: return model.discount15;
    }
}

// The label's height comes from textLayout at this width with size 13, and setNumberOfLines(0)
// lets it wrap to that height.
std::shared_ptr<ui::Label> footerText(double y, double width, const std::string& text, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, y, width, textLayout::calculateTextHeight(text, width, 13)));
    label->setFont(style::captionFont());
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    label->setText(text);
    return label;
}

// The example table: a source of its five fixed rows.
class DiscountExampleSource : public ui::TableViewDataSource {
public:
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        return static_cast<long>(exampleRows().size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath& indexPath) override {
        // A new cell is made for every row; none are reused.
        auto cell = std::make_shared<DiscountTableViewCell>("discountExample");
        cell->leftLabel->setText(exampleRows()[indexPath.row].first);
        cell->rightLabel->setText(exampleRows()[indexPath.row].second);
        return cell;
    }
};

}  // namespace

// The divider is tagged 1 so that layoutSubviews can find it again without keeping a field for it.
DiscountTableViewCell::DiscountTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (auto* label : {&leftLabel, &rightLabel}) {
        *label = std::make_shared<ui::Label>();
        (*label)->setFont(style::smallFont());
        (*label)->setTextColor(style::ink());
        (*label)->setTextAlignment(ui::TextAlignment::Center);
        contentView()->addSubview(*label);
    }
    auto divider = std::make_shared<ui::View>();
    divider->setBackgroundColor(style::divider());
    divider->setTag(1);
    contentView()->addSubview(divider);
}

// Each label takes half the width, and the 0.5-point divider starts on the centre line.
void DiscountTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double half = bounds().width() / 2, height = bounds().height();
    leftLabel->setFrame(ui::Rect(0, 0, half, height));
    rightLabel->setFrame(ui::Rect(half, 0, half, height));
    if (auto divider = contentView()->viewWithTag(1)) divider->setFrame(ui::Rect(half, 0, 0.5, height));
}

// The table is inset 10 points on each side and starts 74 points down. Its height leaves 108
// points, which sit under the save button and above the table.
void PromotionToolsViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("优惠设置");
    mCustomBar()->leftButton->setImage(ui::imageNamed("common_return"));
    const ui::Rect bounds = view()->bounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect(10, 74, bounds.width() - 20, bounds.height() - 108));
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // The footer gets the table's width, which is the view's width minus 20.
    tableView->setTableFooterView(makeFooter(bounds.width() - 20));
    view()->addSubview(tableView);
    saveButton = addOwnerSaveButton(*view());
    saveButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &PromotionToolsViewController::saveAction));
    // The load comes last because its completion uses tableView and saveButton.
    getCarDiscount();
}

// `y` moves down label by label. It starts at 15, and each label adds its measured height plus the
// gap after it; the example table goes where `y` ends.
std::shared_ptr<ui::View> PromotionToolsViewController::makeFooter(double width) {
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width, kDiscountFooterHeight));
    double y = 15;
    auto addText = [&](const std::string& text, const ui::Color& colour, double gapAfter) {
        auto label = footerText(y, width, text, colour);
        footer->addSubview(label);
        y += label->frame().height() + gapAfter;
    };
    addText("1.设置满日打折有什么好处？", style::formTitle(), 5);
    addText("根据不同的订单时长设置不同的折扣，可以让您的爱车更受租客欢迎，还更省事省心哦。", style::grey(), 20);
    addText("2.如何设置满日折扣？", style::formTitle(), 5);
    addText("您可以根据订单的时长自由设置折扣，如租满7天以上的订单可以打8.5折，租满15天打8折。", style::grey(), 15);

    // The example table's height is 30 × 5 rows = 150, so it never needs to scroll.
    auto example = std::make_shared<ui::TableView>(
        ui::Rect(0, y, width, DiscountTableViewCell::kHeight * static_cast<double>(exampleRows().size())));
    example->setRowHeight(DiscountTableViewCell::kHeight);
    example->setScrollEnabled(false);
    example->setAllowsSelection(false);
    example->setBorderWidth(0.5);
    example->setBorderColor(style::divider());
    example->setCornerRadius(3);
    example->setBackgroundColor(style::white());
    auto source = std::make_shared<DiscountExampleSource>();
    example->setDataSource(source);
    footer->setAssociatedObject(&kDiscountIndexKey, source);  // the table holds its source weakly
    footer->addSubview(example);
    return footer;
}

// Each section is one discount row, so the section index picks both the title and the detail.
std::shared_ptr<ui::TableViewCell> PromotionToolsViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = std::make_shared<AddCarTableViewCell>("discountRow");
    cell->setType(2);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->titleLabel->setText(std::string(discounts::rows()[indexPath.section].title));
    cell->detailLabel->setText(details[indexPath.section]);
    return cell;
}

void PromotionToolsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    chooseDiscount(static_cast<int>(indexPath.section));
}

// The completion is bound weakly, so a screen closed before the answer arrives is not touched. On
// a failure, the retry it offers calls this method again.
void PromotionToolsViewController::getCarDiscount() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](PromotionToolsViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok() || !answer.data().is_object()) {
            // Without the car's discounts the form has nothing true to show or save: it waits for them.
            return showOwnerFormFailed(*screen.view(), {screen.tableView.get(), screen.saveButton.get()},
                                       answer.failureTip(),
                                       bindWeak(screen, &PromotionToolsViewController::getCarDiscount));
        }
        showOwnerFormLoaded(*screen.view(), {screen.tableView.get(), screen.saveButton.get()});
        // A missing record becomes an empty DiscountModel. Both copies start equal, so leaving
        // right away asks nothing.
        screen.discountModel = answer.record<DiscountModel>().value_or(DiscountModel{});
        screen.compareDiscountModel = screen.discountModel;
        for (int row = 0; row < discounts::kRowCount; ++row) {
            screen.details[row] = discounts::detail(recordText(*screen.discountModel, row));
        }
        screen.tableView->reloadData();
    }));
    request->showAlert = false;  // a failure is told in the form's place
    request->getCarDiscount(carId.value_or(""));
}

void PromotionToolsViewController::chooseDiscount(int row) {
    // Without a loaded record there is nothing to narrow by and nothing to save.
    if (!discountModel) return;
    const auto list = discounts::choices(row, discounts::valuesOf(*discountModel));
    std::vector<CommonPickerViewActionSheet::Item> items(list.begin(), list.end());
    auto& defaults = platform::Services::current().defaults();
    // All rows share the one stored index. If it lies past this list, the last item is chosen
    // instead: for example, a stored 7 with a list of 5 gives 4.
    const long first = discounts::firstSelection(static_cast<long>(defaults.integer(kDiscountIndexKey)), list.size());

    const ui::Rect bounds = view()->bounds();
    // The sheet is framed starting at the view's bottom edge, with the sheet's standard height.
    pickerSheet = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect(0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight));
    pickerSheet->customView(items, std::string(discounts::rows()[row].title), first, 0);
    pickerSheet->setBackgroundColor(style::white());
    auto hint = std::make_shared<ui::Label>(ui::Rect(0, -kDiscountHintHeight, bounds.width(), kDiscountHintHeight));
    hint->setBackgroundColor(style::white());
    hint->setFont(style::bodyFont());
    hint->setTextColor(style::busy());
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setText(std::string(discounts::rows()[row].hint));
    pickerSheet->addSubview(hint);

    // The table ignores taps while the sheet is open, so a second picker cannot be opened over it;
    // touchView turns taps back on.
    tableView->setUserInteractionEnabled(false);
    pickerSheet->touchView = bindWeak(*this, [](PromotionToolsViewController& screen) {
        screen.tableView->setUserInteractionEnabled(true);
    });
    pickerSheet->finishPicker = bindWeak(*this, [row](PromotionToolsViewController& screen,
                                                      const CommonPickerViewActionSheet::Item& item, long index) {
        auto& store = platform::Services::current().defaults();
        // The index is stored for every finish, even when the item is not text and the record
        // stays the same.
        store.setInteger(kDiscountIndexKey, index);
        store.synchronize();
        // Only text items change a row. For 不设置, pick() gives the record an empty text.
        const auto* text = std::get_if<std::string>(&item);
        if (!text || !screen.discountModel) return;
        const auto picked = discounts::pick(*text);
        screen.details[row] = picked.detail;
        recordText(*screen.discountModel, row) = picked.text;
        screen.tableView->reloadData();
    });
    pickerSheet->showInView(view());
}

// This sends whatever the four record texts hold at that moment; no other check is made here.
void PromotionToolsViewController::saveAction() {
    if (!discountModel) return;
    const DiscountModel& model = *discountModel;
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](PromotionToolsViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the request layer has shown the server's message
        // Over the screen below, so the tip stays while this one closes.
        auto* navigation = screen.navigationController();
        screen.progressHUD->showMessageTip("保存成功", navigation ? navigation->view() : screen.view());
        screen.pop();
    }));
    // The request's alerts are left on here, unlike the load's.
    request->setCarDiscount(carId.value_or(""), model.discount3, model.discount5, model.discount7,
                            model.discount15);
}

// Leaves straight away when nothing was loaded or when the values equal the loaded ones as
// numbers. Otherwise it asks, with 取消 and 离开 as the choices.
void PromotionToolsViewController::onLeftButtonPress() {
    if (!discountModel || !compareDiscountModel || !discounts::hasChanged(*discountModel, *compareDiscountModel)) {
        return pop();
    }
    auto alert = std::make_shared<ui::AlertView>(
        "提示", "您有信息未保存，确定离开？",
        std::weak_ptr<ui::AlertViewDelegate>(std::static_pointer_cast<PromotionToolsViewController>(shared_from_this())),
        "取消", std::vector<std::string>{"离开"});
    alert->show();
}

// Index 1 is the first button after cancel, which is 离开.
void PromotionToolsViewController::alertView(ui::AlertView&, long buttonIndex) {
    if (buttonIndex == 1) pop();
}

// Does nothing when the screen is not on a navigation stack.
void PromotionToolsViewController::pop() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
