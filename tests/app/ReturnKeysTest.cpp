/*
 * Opens nine screens in turn, each through a case lambda that returns the text input whose return
 * key is under test. For every case the loop lets the opening transition finish, focuses the input
 * and types a sample. It then checks the declared return key type, and that the keyboard drawn on
 * screen shows the expected label and no "换行" key. Next it presses return as the shell would,
 * waits for the save request in the saving case, and checks that editing ended, no newline was
 * typed, the keyboard is gone and the top screen did what the case expects. handedBack is shared
 * by reference with the lambdas and cleared before each case, so it only holds what the current
 * screen handed back.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/EmergencyContactViewController.h"
#include "account/PersonIdiographController.h"
#include "booking/NewNeedRentCarViewController.h"
#include "booking/OrderLeaveMessageViewController.h"
#include "controls/PlaceholderTextView.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderOwnerDetailRefuseView.h"
#include "owner/CarDescriptionViewController.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "search/CarBrandViewController.h"
#include "search/NearBySearchPositionController.h"
#include "search/SearchFixture.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

// Every field and text box whose screen names its return key: the key its keyboard shows, and what pressing it does
// (as the shell's `enter` presses it).
class ReturnKeysTest : public SearchFixture {
protected:
    // The texts drawn on the keyboard's keys.
    static std::vector<std::string> keyLabels(const std::string& svg) {
        // The keyboard is taken to fill the bottom kKeyboardHeight of the screen. Any text whose
        // box starts at or below that line counts as a key label, so texts on the screen above the
        // keyboard are left out.
        const double keyboardTop = ui::Application::shared().screenBounds().height() - ui::kKeyboardHeight;
        std::vector<std::string> labels;
        for (const auto& text : picture::texts(svg)) {
            if (text.box.top >= keyboardTop) labels.push_back(text.text);
        }
        return labels;
    }
};

// Which outcome a case expects after return is pressed. The loop's last branch checks the top view
// controller and the handed-back texts according to it.
enum class Press {
    EndsEditing,          // the keyboard goes, nothing is typed
    HandsBackAndCloses,   // the screen hands its text to its opener and closes
    SavesAndCloses,       // the screen sends its text and closes once it is saved
};

// One row of the table: a trace name, an opener whose view must also be a ui::TextInput (the loop
// asserts this), the key type and label the keyboard should show, and the expected outcome.
struct ReturnKeyCase {
    const char* screen;
    // Opens the screen; the field or text view whose key is pressed.
    std::function<std::shared_ptr<ui::View>()> open;
    ui::ReturnKeyType kind;
    const char* keyLabel;
    Press press;
};

TEST_F(ReturnKeysTest, EachNamedReturnKeyIsShownAndDoesWhatItsScreenSays) {
    // Every case runs with this token in the shared global user model. It is set once, before any
    // opener runs.
    JXSingleton::shareInstance().global.userModel.token = "token-1";
    std::vector<std::string> handedBack;
    const std::vector<ReturnKeyCase> cases = {
        {"car need purpose",
         [this] {
             auto form = std::make_shared<NewNeedRentCarViewController>();
             open(form);
             // The input is cast to the base View so that every lambda returns the type the
             // std::function holds.
             return std::static_pointer_cast<ui::View>(form->contentTextView);
         },
         ui::ReturnKeyType::Done, "完成", Press::EndsEditing},
        {"order comment",
         [this] {
             auto comment = std::make_shared<NewCommentViewController>();
             comment->orderId = "30105";
             open(comment);
             return std::static_pointer_cast<ui::View>(comment->commentTextView);
         },
         ui::ReturnKeyType::Done, "完成", Press::EndsEditing},
        {"refuse reason",
         [this] {
             // The refuse sheet is not a screen of its own. A plain controller is opened to give a
             // top screen, and the sheet, sized to the whole screen, is added straight to the
             // window. The loop removes it at the end of each case so it cannot cover the next
             // screen.
             open(std::make_shared<AbsViewController>());
             auto sheet = OrderOwnerDetailRefuseView::create(ui::Application::shared().screenBounds());
             window->addSubview(sheet);
             return std::static_pointer_cast<ui::View>(sheet->otherReason);
         },
         ui::ReturnKeyType::Done, "完成", Press::EndsEditing},
        {"emergency contact code",
         [this] {
             auto contact = std::make_shared<EmergencyContactViewController>();
             open(contact);
             return std::static_pointer_cast<ui::View>(contact->VerificationTextfiled);
         },
         ui::ReturnKeyType::Done, "完成", Press::EndsEditing},
        {"signature",
         [this, &handedBack] {
             auto editor = std::make_shared<PersonIdiographController>();
             // Records what the editor hands back. The HandsBackAndCloses check expects exactly
             // one entry, equal to the field's final text.
             editor->finishChange = [&handedBack](const std::string& text) { handedBack.push_back(text); };
             open(editor);
             return std::static_pointer_cast<ui::View>(editor->idiographTextView);
         },
         ui::ReturnKeyType::Done, "完成", Press::HandsBackAndCloses},
        {"message to the owner",
         [this, &handedBack] {
             auto editor = std::make_shared<OrderLeaveMessageViewController>();
             editor->finishChange = [&handedBack](const std::string& text) { handedBack.push_back(text); };
             open(editor);
             return std::static_pointer_cast<ui::View>(editor->idiographTextView);
         },
         ui::ReturnKeyType::Done, "完成", Press::HandsBackAndCloses},
        {"car description",
         [this] {
             // The save endpoint answers OK so that pressing return can complete the save and
             // close the screen. The loop waits for exactly one request to this path.
             server.route("POST", "/jxapi/carapi/saveDesc.do", okAnswer());
             auto description = std::make_shared<CarDescriptionViewController>();
             description->carDetailModel->id = "20002";
             open(description);
             return std::static_pointer_cast<ui::View>(description->descTextView);
         },
         ui::ReturnKeyType::Done, "完成", Press::SavesAndCloses},
        {"keyword position search",
         [this] {
             auto search = std::make_shared<NearBySearchPositionController>();
             open(search);
             return std::static_pointer_cast<ui::View>(search->positionTextField);
         },
         ui::ReturnKeyType::Search, "搜索", Press::EndsEditing},
        {"brand search bar",
         [this] {
             auto brands = std::make_shared<CarBrandViewController>();
             open(brands);
             // The bar's inner text field is returned, because that is the view the loop focuses
             // and presses return on.
             return std::static_pointer_cast<ui::View>(brands->searchBar->textField());
         },
         ui::ReturnKeyType::Search, "搜索", Press::EndsEditing},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Cleared for each case because the two hand-back cases push into the same vector.
        handedBack.clear();
        auto field = c.open();
        // Advancing the virtual clock by one transition and draining the run loop lets the opening
        // animation finish before the field is focused.
        app.advance(ui::kTransitionDuration);
        app.runLoop().runUntilIdle();
        auto* input = dynamic_cast<ui::TextInput*>(field.get());
        ASSERT_TRUE(input);
        ASSERT_TRUE(field->becomeFirstResponder());
        // The sample is typed before the keyboard is pictured, so the keys are checked with text
        // already in the field.
        ASSERT_TRUE(input->insertText("早上九点"));
        EXPECT_EQ(input->returnKeyType(), c.kind);
        const auto labels = keyLabels(ui::svgPictureOfScreen());
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.keyLabel), labels.end());
        // No key may read 换行, the label of a return key that would insert a line break.
        EXPECT_EQ(std::find(labels.begin(), labels.end(), "换行"), labels.end());

        // The top screen before the press, compared afterwards to tell whether the press closed
        // it.
        const auto* screenBefore = stack->topViewController().get();
        // Return is pressed through whichever of the two concrete input kinds the field is, since
        // each has its own pressReturn.
        if (auto* text = dynamic_cast<ui::TextView*>(field.get())) text->pressReturn();
        if (auto* line = dynamic_cast<ui::TextField*>(field.get())) line->pressReturn();
        // Only the saving case goes through the test server. Its screen closes only after the
        // request is served and the harness settles, while the other cases need only the
        // transition below.
        if (c.press == Press::SavesAndCloses) {
            waitForRequests("/jxapi/carapi/saveDesc.do", 1);
            settle();
        }
        app.advance(ui::kTransitionDuration);
        app.runLoop().runUntilIdle();
        EXPECT_FALSE(input->isEditing());
        EXPECT_EQ(input->text().find('\n'), std::string::npos);
        EXPECT_EQ(ui::svgPictureOfScreen().find("data-kind=\"keyboard\""), std::string::npos) << "the keyboard went";
        if (c.press == Press::SavesAndCloses) {
            EXPECT_NE(stack->topViewController().get(), screenBefore);
        } else if (c.press == Press::HandsBackAndCloses) {
            EXPECT_NE(stack->topViewController().get(), screenBefore);
            EXPECT_EQ(handedBack, std::vector<std::string>{input->text()});
        } else {
            EXPECT_EQ(stack->topViewController().get(), screenBefore);
            // The sample must still end the text. find gives its first byte position, which must
            // equal the size minus the sample's byte length. For example, if the text is exactly
            // the sample, 0 == 12 - 12, since the four characters take three UTF-8 bytes each.
            EXPECT_EQ(input->text().find("早上九点"), input->text().size() - std::string("早上九点").size());
        }
        // Iterates over a copy of the subview list so that removing from the window does not
        // disturb the loop; this drops the refuse sheet added by that case.
        for (const auto& view : std::vector(window->subviews())) {
            if (dynamic_cast<OrderOwnerDetailRefuseView*>(view.get())) view->removeFromSuperview();
        }
    }
}

}  // namespace
}  // namespace mulan::test
