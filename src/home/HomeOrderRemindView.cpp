/*
 * Builds and runs the reminder card. create makes it over the whole screen and builds it from
 * home::remindContent for the model at the main run loop's current time. build sizes the top image
 * and the bottom area by role and order state, centres the white card, adds the close button, then
 * fills in the titles and the bottom rows. Each button comes from the kLooks table and, when
 * pressed, calls that entry's delegate operation with the card and its model.
 */
#include "home/HomeOrderRemindView.h"

#include <utility>

#include "controls/Style.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

using home::RemindButton;

// One row of the button table: the title, the normal and highlighted image names, whether the
// button is wide (background image, large white title) or an icon button, and the delegate
// operation it calls.
struct ButtonLook {
    RemindButton kind;
    const char* title;
    const char* image;
    const char* highlighted;
    bool wide;
    void (HomeOrderRemindViewDelegate::*operation)(HomeOrderRemindView&, const HomeOrderRemindModel&);
};

using D = HomeOrderRemindViewDelegate;
// Holds one entry for each RemindButton value, so lookOf finds every declared kind. Order here
// doesn't matter because lookup is by kind.
const ButtonLook kLooks[] = {
    {RemindButton::ByBackNotice, "取还车须知", "home_remind_notice_Normal", "home_remind_notice_Highlighted", false,
     &D::HomeOrderRemindViewByBackNoticeBtnDidClick},
    {RemindButton::ByCarAddress, "取车地点", "home_remind_car_address_normal", "home_remind_car_address_Highlighted",
     false, &D::HomeOrderRemindViewbyCarAddressBtnDidClick},
    {RemindButton::CarJXbotMap, "交车地点", "home_remind_car_address_normal", "home_remind_car_address_Highlighted",
     false, &D::HomeOrderRemindViewarJXbotMapBtnDidClick},
    {RemindButton::ContactOwner, "联系车主", "home_remind_Contact_Normal", "home_remind_Contact_Highlighted", false,
     &D::HomeOrderRemindViewcontactOwnerBtnDidClick},
    {RemindButton::ContactCompany, "联系客服", "home_remind_Contact_company_Normal",
     "home_remind_Contact_company_Highlighted", false, &D::HomeOrderRemindViewcontactCompanyBtnDidClick},
    {RemindButton::CarCheck, "实时检测", "home_remind_car_check_Normal", "home_remind_car_check_Highlighted", false,
     &D::HomeOrderRemindViewcarCheckBtnDidClick},
    {RemindButton::ContactRent, "联系租客", "home_remind_Contact_Normal", "home_remind_Contact_Highlighted", false,
     &D::HomeOrderRemindViewcontactRentBtnDidClick},
    {RemindButton::ConfirmToTakeCar, "确认取车", "home_remind_button_Normal", "home_remind_button_Highlighted", true,
     &D::HomeOrderRemindViewconfirmToTakeCarBtnDidClick},
    {RemindButton::ReletCar, "续租", "home_remind_button_Normal", "home_remind_button_Highlighted", true,
     &D::HomeOrderRemindViewreletCarBtnDidClick},
    {RemindButton::ConfirmToBackCar, "确认还车", "home_remind_button_Normal", "home_remind_button_Highlighted", true,
     &D::HomeOrderRemindViewconfirmToBackCarBtnDidClick},
    {RemindButton::ConfirmBackCar, "确认还车", "home_remind_button_Normal", "home_remind_button_Highlighted", true,
     &D::HomeOrderRemindViewconfirmBackCarBtnDidClick},
};

const ButtonLook& lookOf(RemindButton kind) {
    for (const auto& look : kLooks) {
        if (look.kind == kind) return look;
    }
    return kLooks[0];
}

ui::Rect screen() { return ui::Application::shared().screenBounds(); }

std::shared_ptr<ui::Label> centredLabel(const std::string& text, double fontSize, const ui::Color& colour,
                                        const ui::Color& background) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(background);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

double textWidth(const std::string& text, double fontSize) {
    return AbsViewControllerToolbox::calculateTextWidth(text, fontSize, static_cast<std::int32_t>(fontSize * 2));
}

double textHeight(const std::string& text, double width, double fontSize) {
    return AbsViewControllerToolbox::calculateTextHeight(text, width, fontSize);
}

}  // namespace

HomeOrderRemindView::HomeOrderRemindView(HomeOrderRemindModel remind) : ui::View(screen()), model(std::move(remind)) {}

// The constructor is private, so every card is made here and built only once a shared pointer
// holds it. build's click blocks bind weakly to the card.
std::shared_ptr<HomeOrderRemindView> HomeOrderRemindView::create(HomeOrderRemindModel model) {
    std::shared_ptr<HomeOrderRemindView> card(new HomeOrderRemindView(std::move(model)));
    card->build();
    return card;
}

void HomeOrderRemindView::build() {
    const double w = screen().width(), h = screen().height();
    const std::string role = model.loginType.value_or("");
    const std::string state = model.order ? model.order->orderState.value_or("") : "";
    // The content is fixed at build time, so a countdown on the card does not change while the
    // card stays open.
    content = home::remindContent(model, platform::RunLoop::main().now());
    setBackgroundColor(style::shade());

    // The taller top image (173 high) is for a renter and for an owner whose order state is "5".
    // Every other case gets 107.5.
    const bool tall = role == "0" || (role == "1" && state == "5");
    const double cardWidth = w * 0.8;
    topImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, cardWidth, tall ? 173 : 107.5});
    topImageView->setImage(ui::imageNamed(tall ? "home_remind_bg3" : "home_remind_bg1"));
    // The centred rectangle is left out only for an owner whose state isn't "5"; a renter or an
    // unknown role gets it. On a screen 375 wide the card is 300 wide, so a tall top puts the
    // rectangle at (40, 37.75).
    if (!(role == "1" && state != "5")) {
        const auto area = topImageView->bounds();
        topBackgroundImg = std::make_shared<ui::ImageView>(
            ui::Rect{(area.width() - 220) / 2, (area.height() - 97.5) / 2, 220, 97.5});
        topBackgroundImg->setImage(ui::imageNamed("home_remind_rectangle_02"));
        topImageView->addSubview(topBackgroundImg);
    }
    // The bottom takes 40% of the screen height when the toolbox's resolution is 1, otherwise 35%.
    // An owner's state "3" card instead fits the notes plus 70, and state "4" uses a fixed 129.5.
    double bottomHeight = h * (AbsViewControllerToolbox::currentResolution() == 1 ? 0.4 : 0.35);
    if (role == "1" && state == "3") bottomHeight = textHeight(content.notes.value_or(""), cardWidth, 15) + 70;
    if (role == "1" && state == "4") bottomHeight = 129.5;
    bottomView = std::make_shared<ui::View>(ui::Rect{0, topImageView->frame().maxY(), cardWidth, bottomHeight});

    const double cardHeight = topImageView->frame().height() + bottomHeight;
    // The card is centred on the screen. On 375 by 667 with a tall top it is 173 + 233.45 = 406.45
    // high, at y = 130.275.
    remindView = std::make_shared<ui::View>(ui::Rect{(w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight});
    remindView->setBackgroundColor(ui::Color::whiteColor());
    remindView->setCornerRadius(7);
    remindView->setClipsToBounds(true);
    remindView->addSubview(topImageView);
    remindView->addSubview(bottomView);
    addSubview(remindView);

    // The 35-wide close button is centred on the card's top-right corner, half outside it. It goes
    // on the full-screen view because the card clips to its bounds.
    closeBtn = std::make_shared<BlockButton>(
        ui::Rect{remindView->frame().maxX() - 17.5, remindView->frame().y() - 17.5, 35, 35});
    closeBtn->setBackgroundColor(ui::Color::clear());
    closeBtn->setBackgroundImage(ui::imageNamed("home_remind_close__Normal"));
    closeBtn->setBackgroundImage(ui::imageNamed("home_remind_close__Highlighted"), ui::ControlState::Highlighted);
    // The block is bound weakly, so it does not keep the card alive.
    closeBtn->clickActionBlock = bindWeak(*this, [](HomeOrderRemindView& card, BlockButton&) { card.hidden(); });
    addSubview(closeBtn);

    setUpTopViewWithTitle(content.titles);
    setUpBottomViewWithTopButtons(content.icons, content.wide, content.notes);
}

void HomeOrderRemindView::setUpTopViewWithTitle(const std::vector<std::string>& titles) {
    // Only one to three titles are laid out. The empty content for a combination outside the table
    // leaves the top image bare.
    if (titles.empty() || titles.size() > 3) return;
    const auto area = topImageView->bounds();
    const double lineHeight = textHeight("待取车", 10000, 25);
    auto first = centredLabel(titles[0], 25, style::gold(), ui::Color::clear());
    const ui::Rect rectangle = topBackgroundImg ? topBackgroundImg->frame() : area;
    if (titles.size() == 1) {
        first->setFrame({0, (area.height() - lineHeight) / 2, area.width(), lineHeight});
    } else {
        // With two or three titles, the first straddles the rectangle's top edge. Without a
        // rectangle, half of it lies above the top image.
        first->setFrame({0, rectangle.y() - lineHeight / 2, area.width(), lineHeight});
    }
    topImageView->addSubview(first);
    titleLabels = {first};
    if (titles.size() == 2) {
        auto second = centredLabel(titles[1], 18, ui::Color::whiteColor(), ui::Color::gray());
        // The second of two titles is a grey pill, 15 wider than its text on each side and 10
        // taller, starting 10 above the rectangle's middle.
        const double width = textWidth(titles[1], 18) + 30, height = textHeight(titles[1], 10000, 18) + 10;
        second->setFrame({(area.width() - width) / 2, rectangle.midY() - 10, width, height});
        topImageView->addSubview(second);
        titleLabels.push_back(second);
    } else if (titles.size() == 3) {
        // With three titles, the second sits 10 under the first. The third, a grey pill 10 wider
        // than its text, sits 10 under the second.
        auto second = centredLabel(titles[1], 15, ui::Color::whiteColor(), ui::Color::clear());
        second->setFrame({0, first->frame().maxY() + 10, area.width(), textHeight(titles[1], area.width(), 15)});
        auto third = centredLabel(titles[2], 18, style::fadedTitle(), ui::Color::gray());
        const double width = textWidth(titles[2], 18) + 10, height = textHeight(titles[2], 10000, 18);
        third->setFrame({(area.width() - width) / 2, second->frame().maxY() + 10, width, height});
        topImageView->addSubview(second);
        topImageView->addSubview(third);
        titleLabels.push_back(second);
        titleLabels.push_back(third);
    }
}

void HomeOrderRemindView::setUpBottomViewWithTopButtons(const std::vector<home::RemindButton>& icons,
                                                        const std::vector<home::RemindButton>& wide,
                                                        const std::optional<std::string>& bottomText) {
    const double width = bottomView->frame().width(), height = bottomView->frame().height();
    const double screenWidth = screen().width();
    const auto iconCount = static_cast<double>(icons.size());
    // The side margin is 10% of the screen width for exactly two icons and 3% otherwise. A single
    // icon is centred instead.
    const double margin = screenWidth * (icons.size() == 2 ? 0.1 : 0.03);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto button = makeButton(icons[i]);
        double x = (width - kIconSize) / 2;
        if (icons.size() > 1) {
            // The first icon starts at the margin and the last ends at width minus margin. For
            // example, width 300, three 83-wide icons and margin 11.25 give x = 11.25, 108.5 and
            // 205.75.
            x = margin + static_cast<double>(i) * ((width - 2 * margin - kIconSize * iconCount) / (iconCount - 1) + kIconSize);
        }
        button->setFrame({x, 16.5, kIconSize, kIconSize});
    }
    const auto wideCount = static_cast<double>(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        auto button = makeButton(wide[i]);
        double x = (width - kWideWidth) / 2;
        if (wide.size() > 1) {
            x = 10 + static_cast<double>(i) * ((width - 20 - kWideWidth * wideCount) / (wideCount - 1) + kWideWidth);
        }
        // Wide buttons sit 20 above the bottom edge. remindContent gives at most one, and a single
        // one is centred.
        button->setFrame({x, height - 20 - kWideHeight, kWideWidth, kWideHeight});
    }
    // The notes show only when both rows are empty, which remindContent gives only for the owner's
    // state "3" card.
    if (icons.empty() && wide.empty() && bottomText) {
        bottomTextLabel = std::make_shared<ui::Label>();
        bottomTextLabel->setText(*bottomText);
        bottomTextLabel->setFont(style::bodyFont());
        bottomTextLabel->setTextColor(style::ink());
        bottomTextLabel->setNumberOfLines(0);
        bottomTextLabel->setParagraphStyle({.lineSpacing = 4});
        // The height comes from sizeThatFits at the label's width, after the text, font and line
        // spacing are set.
        bottomTextLabel->setFrame({10, 16.5, width - 20, bottomTextLabel->sizeThatFits({width - 20, 0}).height});
        bottomView->addSubview(bottomTextLabel);
    }
}

// Styles the button as wide or icon from its table entry and adds it to bottomView. It records the
// button in buttons in creation order, icons before the wide row, and leaves the frame to the
// caller.
std::shared_ptr<BlockButton> HomeOrderRemindView::makeButton(home::RemindButton kind) {
    const auto& look = lookOf(kind);
    auto button = std::make_shared<BlockButton>();
    button->setTitle(look.title);
    if (look.wide) {
        button->setBackgroundImage(ui::imageNamed(look.image));
        button->setBackgroundImage(ui::imageNamed(look.highlighted), ui::ControlState::Highlighted);
        button->titleLabel()->setFont(style::largeFont());
        button->setTitleColor(ui::Color::whiteColor());
    } else {
        button->setImage(ui::imageNamed(look.image));
        button->setImage(ui::imageNamed(look.highlighted), ui::ControlState::Highlighted);
        button->titleLabel()->setFont(style::bodyFont());
        button->setTitleColor(style::caption());
    }
    button->clickActionBlock = bindWeak(*this, [kind](HomeOrderRemindView& card, BlockButton&) { card.pressed(kind); });
    bottomView->addSubview(button);
    buttons.emplace_back(kind, button);
    return button;
}

std::shared_ptr<BlockButton> HomeOrderRemindView::button(home::RemindButton kind) const {
    for (const auto& [shown, view] : buttons) {
        if (shown == kind) return view;
    }
    return nullptr;
}

// With no live delegate a press does nothing. Otherwise the table's member pointer is called, and
// operations the delegate doesn't override fall to the empty defaults.
void HomeOrderRemindView::pressed(home::RemindButton kind) {
    auto target = delegate.lock();
    if (!target) return;
    (target.get()->*lookOf(kind).operation)(*this, model);
}

void HomeOrderRemindView::show() {
    // A reminder without loginType shows nothing, and neither does an application with no windows.
    if (!model.loginType) return;
    const auto windows = ui::Application::shared().windows();
    if (!windows.empty()) windows.front()->addSubview(shared());
}

void HomeOrderRemindView::hidden() {
    // Works from a copy of the subview list, since each removal changes the card's own list. The
    // member pointers still hold the removed views.
    const auto held = subviews();
    for (const auto& view : held) view->removeFromSuperview();
    removeFromSuperview();
}

}  // namespace mulan
