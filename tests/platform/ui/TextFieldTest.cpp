/*
 * Tests text entry against fields and text views driven through the test harness's simulated taps,
 * typing and pasting. The fixture's SetUp makes the window key, places a phone field with a
 * limiting delegate and a secure password field, and records the phone field's control events into
 * `events`; only the phone field records them. LimitDelegate is asked before each edit and logs
 * every question, so tests check both the resulting text and the exact sequence of delegate calls.
 * Later tests cover first-responder hand-offs, keyboard-type filtering, the line shown for long
 * text, the window outline, and TextView change notifications.
 */
#include <gtest/gtest.h>

#include "platform/base/Utf16.h"
#include "platform/ui/Outline.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// A delegate that keeps a field to `limit` UTF-16 units and records what it was asked.
struct LimitDelegate : TextFieldDelegate {
    // The default of 11 suits the phone-number tests, where 13 digits are typed and the first 11
    // are kept.
    std::size_t limit = 11;
    bool mayBegin = true;
    bool mayEnd = true;
    std::vector<std::string> log;
    bool textFieldShouldBeginEditing(TextField&) override {
        log.push_back("should begin");
        return mayBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { log.push_back("did begin"); }
    bool textFieldShouldEndEditing(TextField&) override { return mayEnd; }
    void textFieldDidEndEditing(TextField&) override { log.push_back("did end"); }
    bool textField(TextField& field, Range range, const std::string& replacement) override {
        // Entries read as location+length, then the quoted replacement, e.g. change 0+11 "" for
        // clearing eleven units; the tests compare these strings exactly.
        log.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " \"" +
                      replacement + "\"");
        // The length after the edit is the current length minus the replaced units plus the new
        // units. With "13812345678" (11 units), typing "0" at 11+0 gives 11 - 0 + 1 = 12, over 11,
        // so it is refused.
        return utf16::length(field.text()) - range.length + utf16::length(replacement) <= limit;
    }
    bool textFieldShouldReturn(TextField&) override {
        log.push_back("return");
        return true;
    }
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        phone->setDelegate(delegate);
        phone->setPlaceholder("请输入手机号");
        window->addSubview(phone);
        window->addSubview(password);
        password->setSecureTextEntry(true);
        // The lambda captures each event by value, so every action records its own kind; the
        // password field registers none.
        for (auto event : {ControlEvent::EditingDidBegin, ControlEvent::EditingChanged, ControlEvent::EditingDidEnd,
                           ControlEvent::EditingDidEndOnExit}) {
            phone->addAction(event, [this, event](Control&) { events.push_back(event); });
        }
    }
    test::AppHarness harness;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<TextField> phone = std::make_shared<TextField>(Rect{20, 100, 335, 44});
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect{20, 160, 335, 44});
    std::shared_ptr<LimitDelegate> delegate = std::make_shared<LimitDelegate>();
    std::vector<ControlEvent> events;
};

TEST_F(TextFieldTest, TypingAsksTheDelegateForEveryCharacterAndStopsAtTheLimit) {
    ASSERT_TRUE(test::typeText(phone, "1381234567890"));
    EXPECT_EQ(phone->text(), "13812345678");
    EXPECT_EQ(delegate->log.at(0), "should begin");
    EXPECT_EQ(delegate->log.at(1), "did begin");
    EXPECT_EQ(delegate->log.at(2), "change 0+0 \"1\"");
    EXPECT_EQ(delegate->log.back(), "change 11+0 \"0\"");
    // Begin, then one EditingChanged per accepted character only.
    EXPECT_EQ(events.size(), 1u + 11u);
    EXPECT_EQ(events.front(), ControlEvent::EditingDidBegin);

    // Select all and delete: one change over the whole text.
    ASSERT_TRUE(test::clearText(phone));
    EXPECT_EQ(delegate->log.back(), "change 0+11 \"\"");
    // A paste is one change, so 13 units against a limit of 11 refuses the whole paste rather than
    // keeping a prefix.
    ASSERT_TRUE(test::pasteText(phone, "1381234567890"));  // too long as a whole: refused
    EXPECT_EQ(phone->text(), "");
    ASSERT_TRUE(test::pasteText(phone, "13812345678"));
    EXPECT_EQ(phone->text(), "13812345678");
}

TEST_F(TextFieldTest, RangesAreCountedInUtf16Units) {
    delegate->limit = 4;
    // With a limit of 4, 租 takes 1 unit, the emoji 2 (a surrogate pair) and "a" 1, which reaches
    // 4; "b" would make 5.
    ASSERT_TRUE(test::typeText(phone, "租\xF0\x9F\x98\x80" "ab"));  // 1 + 2 + 1: the "b" does not fit
    EXPECT_EQ(phone->text(), "租\xF0\x9F\x98\x80" "a");
    ASSERT_TRUE(phone->deleteBackward());
    // The first delete removes "a" at 3+1; the second removes both units of the emoji as the
    // single range 1+2.
    ASSERT_TRUE(phone->deleteBackward());  // the emoji goes whole
    EXPECT_EQ(delegate->log.back(), "change 1+2 \"\"");
    EXPECT_EQ(phone->text(), "租");
}

TEST_F(TextFieldTest, TheFirstResponderMovesBetweenFieldsWithTheirEvents) {
    auto& app = Application::shared();
    ASSERT_TRUE(test::tap(phone));
    EXPECT_EQ(app.firstResponder(), phone);
    EXPECT_TRUE(phone->isFirstResponder());

    ASSERT_TRUE(test::tap(password));
    EXPECT_EQ(app.firstResponder(), password);
    EXPECT_FALSE(phone->isEditing());
    // Tapping the password field ends the phone field's editing, so the phone field's events are
    // its begin followed by its end.
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::EditingDidBegin, ControlEvent::EditingDidEnd}));

    delegate->mayBegin = false;
    // The tap is still delivered, but the refusal leaves the password field first responder, so
    // typing into the phone field fails.
    ASSERT_TRUE(test::tap(phone));  // the tap arrives, the delegate says no
    EXPECT_EQ(app.firstResponder(), password);
    EXPECT_FALSE(test::typeText(phone, "1"));

    delegate->mayBegin = true;
    delegate->mayEnd = false;
    ASSERT_TRUE(test::tap(phone));
    // With mayEnd false the phone field keeps first responder; endEditing(false) respects that
    // refusal and returns false, while endEditing(true) ends editing anyway.
    ASSERT_TRUE(test::tap(password));  // the phone field will not let go
    EXPECT_EQ(app.firstResponder(), phone);
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_EQ(app.firstResponder(), nullptr);
}

TEST_F(TextFieldTest, LeavingTheWindowEndsEditingAndHiddenFieldsCannotBeTyped) {
    ASSERT_TRUE(test::typeText(phone, "138"));
    // Removing an editing field from the window ends its editing and tells its delegate "did end".
    phone->removeFromSuperview();
    EXPECT_FALSE(phone->isEditing());
    EXPECT_EQ(Application::shared().firstResponder(), nullptr);
    EXPECT_EQ(delegate->log.back(), "did end");
    EXPECT_FALSE(phone->becomeFirstResponder());  // not in a window

    password->setHidden(true);
    EXPECT_FALSE(test::typeText(password, "secret"));
    EXPECT_EQ(password->text(), "");
}

TEST_F(TextFieldTest, ReturnClearAndProgrammaticText) {
    // Setting text in code asks the delegate nothing and sends no control event.
    phone->setText("13800000000");  // no question, no event
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(delegate->log.size(), 0u);
    ASSERT_TRUE(test::tap(phone));
    EXPECT_TRUE(phone->pressReturn());
    EXPECT_TRUE(phone->clear());
    EXPECT_EQ(phone->text(), "");
    // Return sends EditingDidEndOnExit, and clear() sends EditingChanged.
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::EditingDidBegin, ControlEvent::EditingDidEndOnExit,
                                                  ControlEvent::EditingChanged}));
    EXPECT_EQ(delegate->log.back(), "return");
}

TEST_F(TextFieldTest, TheOutlineShowsPlaceholdersAndHidesSecrets) {
    password->setText("abc");
    ASSERT_TRUE(test::tap(phone));
    const std::string text = outline(*window);
    // The editing phone field shows its placeholder and the editing mark; the secure field shows
    // one bullet per character and never its text.
    EXPECT_NE(text.find("TextField (20, 100, 335, 44) placeholder=\"请输入手机号\" editing"), std::string::npos) << text;
    EXPECT_NE(text.find("TextField (20, 160, 335, 44) \"•••\""), std::string::npos) << text;
    EXPECT_EQ(text.find("abc"), std::string::npos);
}

// A pad of digits types only its keys, whether a character at a time or pasted; the field's delegate is never
// asked about what the pad has no key for.
TEST_F(TextFieldTest, APadOfDigitsTypesOnlyItsKeys) {
    struct Case {
        KeyboardType keyboard;
        std::string typed;
        std::string held;
    };
    const std::vector<Case> cases = {
        {KeyboardType::NumberPad, "王晓明abc 6222-02", "622202"},
        {KeyboardType::DecimalPad, "12.5元", "12.5"},
        {KeyboardType::PhonePad, "+86 138*#,;", "+86138*#"},
        {KeyboardType::Default, "王a1.", "王a1."},
        {KeyboardType::EmailAddress, "a@b.cn", "a@b.cn"},
    };
    // A limit of 100 means the delegate never refuses here, so any dropped character was dropped
    // by the keyboard type.
    delegate->limit = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool pasted : {false, true}) {
            password->setText("");
            password->setKeyboardType(c.keyboard);
            delegate->log.clear();
            user::Keystrokes keys;
            ASSERT_TRUE(pasted ? user::pasteText(password, c.typed) : user::typeText(password, c.typed, &keys));
            EXPECT_EQ(password->text(), c.held);
            if (!pasted) {
                // Every refused keystroke is one the pad has no key for, and the accepted
                // keystrokes add up to the UTF-16 length of the text kept.
                EXPECT_EQ(keys.refused, keys.keyless);
                EXPECT_EQ(keys.typed - keys.keyless, utf16::length(c.held));
            }
        }
    }
    // Nothing a pad has a key for: nothing reaches the delegate, and the paste is refused.
    phone->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(test::tap(phone));
    delegate->log.clear();
    // When no character of the input has a key on the pad, paste and insertText return false
    // before the delegate is asked.
    EXPECT_FALSE(phone->paste("王晓明abc"));
    EXPECT_FALSE(phone->insertText("a"));
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_EQ(phone->text(), "");
}

// A typed text longer than the field: while it is typed the field shows its end, where the caret is; at rest its
// start, its tail cut.
TEST_F(TextFieldTest, ALongTypedTextShowsItsEndWhileTypedAndItsStartAtRest) {
    const std::string address = "望京街10号望京SOHO塔一十层靠窗的那个位置";
    auto street = std::make_shared<TextField>(Rect{20, 220, 200, 44});
    street->setFont(Font::system(15));
    window->addSubview(street);
    ASSERT_TRUE(user::typeText(street, address));
    // shownLine fits the text into the field's text width; while editing, the fitted line begins
    // with an ellipsis and ends at the text's end, where the caret is.
    const std::string typed = street->shownLine(street->textWidth()).text;
    EXPECT_TRUE(typed.starts_with("…") && typed.ends_with("靠窗的那个位置")) << typed;
    EXPECT_NE(outline(*window).find(" editing shows=\"" + typed + "\""), std::string::npos) << outline(*window);

    ASSERT_TRUE(street->resignFirstResponder());
    const std::string rest = street->shownLine(street->textWidth()).text;
    EXPECT_TRUE(rest.starts_with("望京街10号") && rest.ends_with("…")) << rest;
    // The outline adds shows= only while editing with a cut line, so it disappears once the field
    // resigns.
    EXPECT_EQ(outline(*window).find("shows="), std::string::npos);

    // A short text shows whole: the outline adds nothing.
    ASSERT_TRUE(test::tap(phone));
    ASSERT_TRUE(user::typeText(phone, "138"));
    EXPECT_EQ(phone->shownLine(phone->textWidth()).text, "138");
    EXPECT_EQ(outline(*window).find("shows="), std::string::npos);
}

class Notes : public TextView {
public:
    using TextView::TextView;
    // Counts calls to the textDidChange hook, which is checked against the delegate's own count.
    int changes = 0;

protected:
    void textDidChange() override { ++changes; }
};

struct NoEmoji : TextViewDelegate {
    int didChange = 0;
    // 0xF0 begins four-byte UTF-8 sequences, such as the emoji typed below, so any replacement
    // containing one is refused.
    bool textView(TextView&, Range, const std::string& text) override { return text.find('\xF0') == std::string::npos; }
    void textViewDidChange(TextView&) override { ++didChange; }
};

TEST_F(TextFieldTest, TextViewsTypeLinesAndTellEveryAcceptedChange) {
    auto notes = std::make_shared<Notes>(Rect{20, 300, 335, 100});
    auto noEmoji = std::make_shared<NoEmoji>();
    notes->setDelegate(noEmoji);
    window->addSubview(notes);
    ASSERT_TRUE(test::typeText(notes, "好\xF0\x9F\x98\x80车"));
    ASSERT_TRUE(notes->pressReturn());
    EXPECT_EQ(notes->text(), "好车\n");
    // "好", "车" and the newline are the three accepted changes; the refused emoji reaches neither
    // the hook nor the delegate.
    EXPECT_EQ(notes->changes, 3);
    EXPECT_EQ(noEmoji->didChange, 3);

    notes->setEditable(false);
    notes->resignFirstResponder();
    // Once the view is not editable and has resigned, typing into it fails.
    EXPECT_FALSE(test::typeText(notes, "x"));
}

}  // namespace
}  // namespace mulan::ui
