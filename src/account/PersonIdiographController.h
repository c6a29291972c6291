#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

// The signature editor: a text of at most 40 units with its counter. The return key or "完成" hands the text to
// finishChange and closes the screen; back closes it without handing anything over. Nothing is stored or sent here.
// Other short editors (the message to a car's owner) are this screen with their own title and tip.
class PersonIdiographController : public AbsViewController, public ui::TextViewDelegate {
public:
    PersonIdiographController() { setTitle("签名"); }
    std::string className() const override { return "PersonIdiographController"; }

    // Set by the caller: the signature to start from, and what receives the edited text.
    std::optional<std::string> idiographString;
    std::function<void(const std::string& text)> finishChange;
    // The grey line above the editor.
    std::string tipText = "有什么好心情坏心情沐岚说说撒~";

    // The text view ("textView"; the name is taken by the delegate operation).
    std::shared_ptr<ui::TextView> idiographTextView;
    std::shared_ptr<ui::Label> textCountLabel;
    std::shared_ptr<ui::Button> finishButton;

    void viewDidLoad() override;
    // A touch outside the editor puts its keyboard away.
    void touchesBegan(const ui::Touch& touch) override;
    // The keyboard is up as soon as the screen is shown.
    void viewDidAppear(bool animated) override;
    void createTipsLabel();
    void createTextView();
    void createFinishButton();
    void finishChangeIdiograph();

    void textViewDidChange(ui::TextView& view) override;
    void changeText();
    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;

private:
    void handBack();
};

}  // namespace mulan
