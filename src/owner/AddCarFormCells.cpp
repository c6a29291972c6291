/*
 * Builds the two kinds of row used by the add-car forms, each drawn inside a white bordered box
 * with rounded corners. `AddCarTableViewCell` has a title, a right-aligned detail, a hidden tips
 * button and a switch, and `setType` chooses between a chevron and the switch.
 * `ChoosePlateNumberCell` has a prefix button with a mark, a divider and a plate text field with a
 * length limit and a Done toolbar. Sizes and positions come from the screen width at construction.
 */
#include "owner/AddCarFormCells.h"

#include "Services/AppHooks.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

std::shared_ptr<ui::View> whiteBox(double width, double radius) {
    // Every box is `AddCarTableViewCell::kHeight` tall, the plate cell's box included; only the
    // width and the corner radius vary.
    auto box = std::make_shared<ui::View>(ui::Rect(0, 0, width, AddCarTableViewCell::kHeight));
    box->setBackgroundColor(style::white());
    box->setCornerRadius(radius);
    box->setBorderWidth(0.5);
    box->setBorderColor(style::light());
    box->setUserInteractionEnabled(false);  // a tap on the row's texts reaches the row
    return box;
}
}  // namespace

AddCarTableViewCell::AddCarTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Positions are computed from the screen width, not from the cell's own bounds.
    const double width = ui::Application::shared().screenBounds().width();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    boxView = whiteBox(width - 20, 5);
    contentView()->addSubview(boxView);

    titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 0, 100, kHeight));
    titleLabel->setTextColor(style::ink());
    titleLabel->setFont(style::bodyFont());
    contentView()->addSubview(titleLabel);

    // The tips button sits just after the measured width of "车辆所有人" in the body font, so it lines
    // up with that title whatever text the row shows.
    const double ownerWidth = ui::text::width("车辆所有人", style::bodyFont());
    tipsButton = std::make_shared<ui::Button>(ui::Rect(15 + ownerWidth, 0, 30, kHeight));
    tipsButton->setImage(ui::imageNamed("manager_tips_normal"));
    tipsButton->setHidden(true);
    // The alert is tied to TouchDown; `tipsAlerts` sends that same event, so calling it shows the
    // same alert.
    tipsButton->addAction(ui::ControlEvent::TouchDown, [](ui::Control&) {
        AppHooks::alert({"车辆所有人设置说明",
                         "1、选择\"本人\"需要确保上传的行驶证与身份证的姓名一致。行驶证，身份证位于本页面的证件资料中。\n"
                         "2、选择\"非本人\"需要同意《沐岚租车车辆上线声明书》。",
                         "", {"知道了"}});
    });
    contentView()->addSubview(tipsButton);

    // The detail label ends 50 points from the screen edge, leaving room for the chevron.
    detailLabel = std::make_shared<ui::Label>(ui::Rect(140, 0, width - 190, kHeight));
    detailLabel->setTextColor(style::grey());
    detailLabel->setFont(style::bodyFont());
    detailLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(detailLabel);

    // The switch stays hidden until `setType` gets a type other than 2.
    rentSwitch = std::make_shared<ui::Switch>(ui::Rect(width - 85, 10, 60, 31));
    rentSwitch->setOnTintColor(style::switchOn());
    rentSwitch->setHidden(true);
    contentView()->addSubview(rentSwitch);
}

void AddCarTableViewCell::setType(int rowType) {
    type = rowType;
    // A reused cell keeps its views: the chevron of a row of type 2 goes with the type.
    if (indicatorView) indicatorView->setHidden(rowType != 2);
    if (rowType == 2) {
        // The chevron is created only once, on the first type-2 call, and is then reused.
        if (!indicatorView) {
            indicatorView = std::make_shared<ui::ImageView>(ui::imageNamed("cell_click"));
            indicatorView->setContentMode(ui::ContentMode::AspectFit);
            indicatorView->setClipsToBounds(true);
            contentView()->addSubview(indicatorView);
        }
        rentSwitch->setHidden(true);
    } else {
        rentSwitch->setHidden(false);
    }
    // The chevron's frame is set in `layoutSubviews`, so a layout pass is requested.
    setNeedsLayout();
}

void AddCarTableViewCell::tipsAlerts() { tipsButton->sendActionsForControlEvents(ui::ControlEvent::TouchDown); }

void AddCarTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (indicatorView) {
        const double width = ui::Application::shared().screenBounds().width();
        // The chevron is 15 by 15 points at 50 points from the screen edge. A 55-point row puts
        // its top at 19.5.
        indicatorView->setFrame(ui::Rect(width - 50, contentView()->bounds().height() / 2 - 8, 15, 15));
    }
}

ChoosePlateNumberCell::ChoosePlateNumberCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = ui::Application::shared().screenBounds().width();
    const double height = AddCarTableViewCell::kHeight;
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    boxView = whiteBox(width - 20, 3);
    contentView()->addSubview(boxView);

    // The button fills the 60-point touch area. The mark at x 45 does not take touches, so taps on
    // it reach the button.
    auto touchArea = std::make_shared<ui::View>(ui::Rect(0, 0, 60, height));
    selectBtn = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, height));
    // This title shows only until the form sets the prefix.
    selectBtn->setTitle("粤A");
    selectBtn->setTitleColor(ui::Color::black());
    selectBtn->titleLabel()->setFont(style::bodyFont());
    touchArea->addSubview(selectBtn);
    auto mark = std::make_shared<ui::ImageView>(ui::Rect(45, height / 2 - 7.5, 15, 15));
    mark->setImage(ui::imageNamed("cell_click"));
    mark->setUserInteractionEnabled(false);
    touchArea->addSubview(mark);
    contentView()->addSubview(touchArea);

    auto divider = std::make_shared<ui::View>(ui::Rect(70, 0, 0.5, height));
    divider->setBackgroundColor(style::formDivider());
    contentView()->addSubview(divider);

    // The field starts at (width − 30) / 2 and is width / 2 − 30 wide. On a 375-point screen that
    // is x 172.5 with a width of 157.5, ending at 330.
    textField = std::make_shared<ui::TextField>(ui::Rect((width - 30) / 2, 0, width / 2 - 30, height));
    textField->setFont(style::bodyFont());
    textField->setTextColor(style::grey());
    textField->setTextAlignment(ui::TextAlignment::Right);
    textField->setPlaceholder("请输入车牌");
    textField->setPlaceholderColor(style::grey());
    // The tag holds `kPlateLength` before the length-limit action is attached.
    textField->setTag(kPlateLength);
    LimitLength::addLimitLengthAction(*textField);
    // The toolbar is built after `textField` is assigned, because its Done item refers to the
    // field.
    textField->setInputAccessoryView(createToolbar());
    contentView()->addSubview(textField);
}

std::shared_ptr<ui::Toolbar> ChoosePlateNumberCell::createToolbar() {
    const double width = ui::Application::shared().screenBounds().width();
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, width, kToolbarHeight));
    toolbar->setBarStyle(ui::Toolbar::BarStyle::Default);
    using Item = ui::BarButtonItem;
    // Two empty items with no action and a flexible space push Done to the right end.
    toolbar->setItems({Item::withTitle("", Item::Style::Plain, nullptr), Item::withTitle("", Item::Style::Plain, nullptr),
                       Item::flexibleSpace(),
                       Item::withTitle("完成", Item::Style::Done, platform::bindWeak(textField, [](ui::TextField& field) {
                                           field.resignFirstResponder();
                                       }))});
    return toolbar;
}

// Does the same as the toolbar's Done item: it ends editing in the plate field.
void ChoosePlateNumberCell::textFieldDone() { textField->resignFirstResponder(); }

}  // namespace mulan
