/*
 * Builds the credit-score result page when its view loads. A scroll view below the bar holds the
 * dial, a centred tip, a rules button, two about labels and a certification button. The grade
 * comes from the global model's score, and credit::resultTexts(grade, deposit) supplies every text
 * and whether the certification button shows. Frames stack downward, each top taken from the
 * control above it. Each button tap logs an analytics event and pushes a page through a handler
 * bound with bindWeak.
 */
#include "payment/ZhiMaViewController.h"

#include "Services/Singleton/GlobalModel.h"
#include "controls/Style.h"
#include "payment/CreditRules.h"
#include "payment/JobCertificationViewController.h"
#include "payment/SesameViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {

// The dial is a square of this side, centred across the screen; the tip label's top is kDialSide +
// 30 = 350.
constexpr double kDialSide = 320;

std::shared_ptr<ui::Label> zhiMaLabel(const ui::Rect& frame, double size, const ui::Color& colour, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

void ZhiMaViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double width = screen.width();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Starts just below the bar and fills the rest of the screen; the 600-point content height is
    // fixed and does not follow the laid-out controls.
    currentScrollView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, style::kBarHeight, width, screen.height() - style::kBarHeight});
    currentScrollView->setContentSize({width, 600});
    view()->addSubview(currentScrollView);

    const auto& zhima = globalModel->zhimaInfoModel;
    // With no credit info or no score, gradeOf receives empty text.
    grade = credit::gradeOf(zhima ? zhima->zmScore.value_or("") : "");
    // Centred across the screen: on a 375-wide screen x = (375 - 320) / 2 = 27.5.
    cView = std::make_shared<CreditView>(ui::Rect{(width - kDialSide) / 2, 0, kDialSide, kDialSide}, randomSource);
    currentScrollView->addSubview(cView);
    cView->showCreditMessage(grade);

    // A missing discount deposit is passed as empty text.
    const auto texts = credit::resultTexts(grade, globalModel->userModel.discountDeposit.value_or(""));
    tipLabel = zhiMaLabel({10, kDialSide + 30, width - 20, 45}, 15, style::noteText(), ui::TextAlignment::Center);
    tipLabel->setNumberOfLines(0);
    tipLabel->setText(texts.tip);
    currentScrollView->addSubview(tipLabel);

    // Sits 10 below the tip: 350 + 45 + 10 = 405, and is 150 wide and centred.
    rulesButton = std::make_shared<ui::Button>(ui::Rect{(width - 150) / 2, tipLabel->frame().maxY() + 10, 150, 44});
    rulesButton->setTitle(" 规则说明");
    rulesButton->setTitleColor(style::caption());
    rulesButton->titleLabel()->setFont(style::detailFont());
    rulesButton->setImage(ui::imageNamed("driverscore_tips"));
    rulesButton->addTarget(this, "rulesClick:", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, [](ZhiMaViewController& page, ui::Control&) {
                               platform::AnalyticsService::shared().event("DepositExempition_RulesClick");
                               page.push(depositRulesPage());
                           }));
    currentScrollView->addSubview(rulesButton);

    // With the numbers above, aboutTop = 405 + 44 + 30 = 479.
    const double aboutTop = rulesButton->frame().maxY() + 30;
    aboutTitleLabel = zhiMaLabel({10, aboutTop, width - 20, 15}, 14, style::caption(), ui::TextAlignment::Left);
    aboutTitleLabel->setText(texts.aboutTitle);
    currentScrollView->addSubview(aboutTitleLabel);
    // Starts 25 below the about title, at 504, and is 75 high, so it ends at 579, inside the
    // 600-point content.
    aboutLabel = zhiMaLabel({10, aboutTop + 25, width - 20, 75}, 12, style::timeText(), ui::TextAlignment::Left);
    aboutLabel->setNumberOfLines(0);
    aboutLabel->setText(texts.aboutText);
    currentScrollView->addSubview(aboutLabel);

    // Has the same top as the about title, so when shown it lies over the about labels; it is
    // visible only when texts.showsPositionButton is true.
    positionButton = std::make_shared<ui::Button>(ui::Rect{15, aboutTop, width - 30, 44});
    positionButton->setTitleColor(ui::Color::whiteColor());
    positionButton->titleLabel()->setFont(style::titleFont());
    positionButton->setBackgroundImage(ui::imageNamed("login_register_button_click"));
    positionButton->setBackgroundImage(ui::imageNamed("login_register_button_click_highlight"),
                                       ui::ControlState::Highlighted);
    positionButton->setHidden(!texts.showsPositionButton);
    // The title is set only when the button shows.
    if (texts.showsPositionButton) positionButton->setTitle("在职认证减免1000元押金");
    positionButton->addTarget(this, "positionClick:", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](ZhiMaViewController& page, ui::Control&) {
                                  platform::AnalyticsService::shared().event("DepositExempition_Zm_ProfessionClick");
                                  page.push(std::make_shared<JobCertificationViewController>());
                              }));
    currentScrollView->addSubview(positionButton);
}

}  // namespace mulan
