#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "account/AccountScreenFixture.h"
#include "account/BindingPhoneNumberViewController.h"
#include "account/EmergencyContactViewController.h"
#include "account/FindPasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/PersonIdiographController.h"
#include "account/RegisterViewController.h"
#include "controls/EndEditing.h"
#include "device/JXBotBindViewController.h"
#include "misc/QrCodeViewController.h"
#include "owner/CarDescriptionViewController.h"
#include "payment/JXAddAccountViewControllers.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace mulan::test {
namespace {

// A point of the view, in sight above the keyboard, where a touch reaches the view itself or, for one that takes no
// touches (a label, a picture), what holds it: nothing that handles touches of its own lies over it.
std::optional<ui::Point> pointOn(const ui::View& view) {
    auto& application = ui::Application::shared();
    const ui::Rect area = view.convertRectTo(view.bounds(), nullptr);
    const ui::Rect screen = application.screenBounds();
    for (double y = area.minY() + 1; y < area.maxY(); y += 2) {
        for (double x = area.minX() + 1; x < area.maxX(); x += 2) {
            const ui::Point point{x, y};
            if (!screen.contains(point)) continue;
            auto hit = application.hitTest(point);
            if (hit && !std::dynamic_pointer_cast<ui::Control>(hit) && view.isDescendantOf(*hit)) return point;
        }
    }
    return std::nullopt;
}

// The first view showing exactly this text that is on screen.
std::shared_ptr<ui::View> shown(const char* text) {
    for (const auto& view : viewsWithText(text)) {
        if (view->isVisibleOnScreen()) return view;
    }
    return nullptr;
}

// A screen of the table: how to open it, the field it types into, and the places of it a touch may land on.
struct EditedScreen {
    std::shared_ptr<ui::ViewController> screen;
    std::function<std::shared_ptr<ui::View>()> field;
    std::vector<std::pair<const char*, std::function<std::shared_ptr<ui::View>()>>> places;
    std::function<void()> start = {};  // what brings the field up, when the screen does not show it at once
};

class EndEditingScreensTest : public AccountScreenFixture {};

// Wherever a touch lands outside the fields, on what holds no control (a panel, a heading, a label, a picture), it
// goes up to the screen, which ends editing; on the phones the screens are laid out for, with the keyboard up.
TEST_F(EndEditingScreensTest, ATouchOutsideTheFieldsEndsEditingWhereverItLands) {
    using Place = std::pair<const char*, std::function<std::shared_ptr<ui::View>()>>;
    const auto text = [](const char* words) { return [words] { return shown(words); }; };
    const std::vector<std::pair<const char*, std::function<EditedScreen()>>> screens = {
        {"registration", [&] {
             auto s = std::make_shared<RegisterViewController>();
             return EditedScreen{s, [s] { return s->accountTextField; },
                                 {Place{"heading", text("注册")}, Place{"label", text("点击“注册”表示同意")},
                                  Place{"panel", [s] { return s->registerBGView; }}, Place{"background", [s] { return s->view(); }}}};
         }},
        {"phone binding", [&] {
             auto s = std::make_shared<BindingPhoneNumberViewController>();
             return EditedScreen{s, [s] { return s->accountTextField; },
                                 {Place{"heading", text("绑定手机号")}, Place{"background", [s] { return s->view(); }}}};
         }},
        {"password reset", [&] {
             auto s = std::make_shared<FindPasswordViewController>();
             return EditedScreen{s, [s] { return s->accountTextField; },
                                 {Place{"heading", text("重置密码")}, Place{"background", [s] { return s->view(); }}}};
         }},
        {"device application", [&] {
             auto s = std::make_shared<JXBotBindViewController>();
             s->carId = "1001";
             return EditedScreen{s, [s] { return s->nameTextField; },
                                 {Place{"panel", [s] { return s->topView; }}, Place{"heading", text("收件信息")},
                                  Place{"label", text("JXBot,让您的车更安全")}, Place{"step name", text("审核")},
                                  Place{"picture", [s] { return firstViewOfType<ui::ImageView>(s->topView); }},
                                  Place{"row title", text("收货人姓名:")}}};
         }},
        {"bank card form", [&] {
             auto s = std::make_shared<JXAddDepositCardInfoViewController>();
             return EditedScreen{s, [s] { return s->depositCardNumTextField; },
                                 {Place{"heading", text("添加银行卡")}, Place{"row title", text("开户银行")},
                                  Place{"row", [s] { return s->depositCardNumTextField->superview()->shared(); }}}};
         }},
        {"Alipay form", [&] {
             auto s = std::make_shared<JXAddAlipayInfoViewController>();
             return EditedScreen{s, [s] { return s->alipayNumTextField; },
                                 {Place{"heading", text("添加支付宝")}, Place{"row title", text("身份证号")}}};
         }},
        {"withdrawal", [&] {
             auto s = std::make_shared<JXDrawCashMoneyViewController>();
             return EditedScreen{s, [s] { return s->drawCashAmountTextField; },
                                 {Place{"panel", [s] { return s->headerView; }},
                                  Place{"picture", [s] { return s->iconImageView; }}, Place{"row title", text("提现金额")}}};
         }},
        {"signature", [&] {
             auto s = std::make_shared<PersonIdiographController>();
             return EditedScreen{s, [s] { return s->idiographTextView; },
                                 {Place{"label", text("有什么好心情坏心情沐岚说说撒~")},
                                  Place{"counter", [s] { return s->textCountLabel; }}, Place{"heading", text("签名")}}};
         }},
        {"emergency contact", [&] {
             auto s = std::make_shared<EmergencyContactViewController>();
             return EditedScreen{s, [s] { return s->phoneTextfiled; },
                                 {Place{"heading", text("请填写你的备用号码或者紧急联系人号码")},
                                  Place{"row title", text("手机号")}, Place{"panel", [s] { return s->bgView; }},
                                  Place{"label", [s] { return s->explanationLabel; }}}};
         }},
        {"car description", [&] {
             auto s = std::make_shared<CarDescriptionViewController>();
             return EditedScreen{s, [s] { return s->descTextView; },
                                 {Place{"label", text("描述一下爱车的特点吧~有需要叮嘱租客的话都可以写在这里哦！")},
                                  Place{"counter", [s] { return s->textCountLabel; }}}};
         }},
        {"scanner's manual entry", [&] {
             auto s = std::make_shared<QrCodeViewController>();
             s->carId = "1001";
             const auto panel = [s] { return std::dynamic_pointer_cast<ActivityCouponView>(s->view()->viewWithTag(ActivityCouponView::kTag)); };
             return EditedScreen{s, [panel] { return panel()->couponTextField; },
                                 {Place{"panel", panel}},
                                 [] { ASSERT_TRUE(tapText("输入绑定")); }};
         }},
    };
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        ui::Application::shared().setScreenSize(size);
        for (const auto& [name, make] : screens) {
            auto edited = make();
            open(edited.screen);
            app.settle();
            app.advance(ui::kTransitionDuration);
            if (edited.start) edited.start();
            for (const auto& [where, find] : edited.places) {
                SCOPED_TRACE(std::string(name) + ", " + where + ", " + std::to_string(int(size.width)));
                if (!edited.field()->isFirstResponder()) {
                    ASSERT_TRUE(tap(edited.field()));
                }
                app.runLoop().runUntilIdle();
                ASSERT_TRUE(edited.field()->isFirstResponder());
                auto place = find();
                ASSERT_TRUE(place);
                const auto point = pointOn(*place);
                ASSERT_TRUE(point) << "out of reach:\n" << screenOutline();
                ASSERT_TRUE(tapPoint(*point));
                EXPECT_FALSE(edited.field()->isFirstResponder()) << "at " << point->x << "," << point->y;
                EXPECT_FALSE(ui::Application::shared().keyboard());
            }
        }
    }
}

// On the login screen such a touch also closes the list of saved accounts (shown here as the arrow shows it).
TEST_F(EndEditingScreensTest, ATouchOnTheLoginScreenClosesTheSavedAccounts) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        auto login = std::make_shared<LoginViewController>();
        open(login);
        app.settle();
        app.advance(ui::kTransitionDuration);
        for (const auto& place : std::vector<std::shared_ptr<ui::View>>{login->sloganImageView, login->view()}) {
            ASSERT_TRUE(tap(login->accountTextField));
            login->accountListView->setHidden(false);
            login->arrowButton->setSelected(true);
            const auto point = pointOn(*place);
            ASSERT_TRUE(point);
            ASSERT_TRUE(tapPoint(*point));
            EXPECT_FALSE(login->accountTextField->isFirstResponder());
            EXPECT_TRUE(login->accountListView->isHidden());
            EXPECT_FALSE(login->arrowButton->isSelected());
        }
    }
}

// Two fields on a short screen: the lower one lifts the view while it edits.
class KeyboardLiftTest : public ::testing::Test {
protected:
    KeyboardLiftTest() {
        ui::Application::shared().setScreenSize({320, 568});
        window->makeKeyAndVisible();
        window->addSubview(screen);
        screen->addSubview(upper);
        screen->addSubview(lower);
        for (const auto& field : {upper, lower}) {
            // The field's own action must not hold the field: it would never be freed.
            field->addAction(ui::ControlEvent::EditingDidBegin,
                             [this, isLower = field == lower](ui::Control&) { lift.fieldBegan(screen, isLower); });
            field->addAction(ui::ControlEvent::EditingDidEnd, [this](ui::Control&) { lift.fieldEnded(screen); });
        }
    }

    AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::View> screen = std::make_shared<EndEditingBackground>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::TextField> upper = std::make_shared<ui::TextField>(ui::Rect{10, 200, 300, 40});
    std::shared_ptr<ui::TextField> lower = std::make_shared<ui::TextField>(ui::Rect{10, 450, 300, 40});
    KeyboardLift lift{166, 600};
};

TEST_F(KeyboardLiftTest, LiftsOnceForTheLowerFieldAndComesDownWhenTheKeyboardGoes) {
    ASSERT_TRUE(tap(upper));
    EXPECT_EQ(screen->frame().y(), 0) << "the upper field is never covered";
    // The keyboard covers the lower field: it is reached from the keyboard, as its next field.
    ASSERT_FALSE(tap(lower));
    ASSERT_TRUE(lower->becomeFirstResponder());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166);
    // Back to the upper field: the keyboard stays up, and so does the view.
    lower->resignFirstResponder();
    upper->becomeFirstResponder();
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166);
    ASSERT_TRUE(tap(lower));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166) << "lifted once";
    // A touch on the background ends editing; the view comes down once.
    ASSERT_TRUE(tapPoint({160, 100}));
    harness.runLoop().runUntilIdle();
    EXPECT_FALSE(lower->isFirstResponder());
    EXPECT_EQ(screen->frame().y(), 0);
}

TEST_F(KeyboardLiftTest, ATallScreenNeverMoves) {
    KeyboardLift tall{166, 500};
    lower->addAction(ui::ControlEvent::EditingDidBegin, [&](ui::Control&) { tall.fieldBegan(window, true); });
    ASSERT_TRUE(tap(lower));
    EXPECT_EQ(window->frame().y(), 0);
    EXPECT_FALSE(tall.isLifted());
}

}  // namespace
}  // namespace mulan::test
