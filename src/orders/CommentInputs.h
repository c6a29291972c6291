#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/RateStarView.h"
#include "orders/CommentForm.h"
#include "orders/JXCommentTagView.h"
#include "platform/ui/TextView.h"

namespace mulan {

class PlaceholderTextView;
namespace ui {
class Button;
}

// The inputs both comment screens share, wired to one form: the stars change the tags on show and drop the chosen
// ones, the tags and the text decide the commit button, a line feed ends the typing and an edit may start at
// position 200 at most. The screens lay the views out and hold this object.
class CommentInputs : public RateViewDelegate, public JXCommentTagViewDelegate, public ui::TextViewDelegate {
public:
    // Becomes the delegate of the three inputs.
    static std::shared_ptr<CommentInputs> create(std::string orderId, int type, std::shared_ptr<RateStarView> stars,
                                                 std::shared_ptr<JXCommentTagView> tags,
                                                 std::shared_ptr<PlaceholderTextView> text,
                                                 std::shared_ptr<ui::Button> commit);

    CommentForm form;
    std::shared_ptr<RateStarView> rateStarView;
    std::shared_ptr<JXCommentTagView> tagView;
    std::shared_ptr<PlaceholderTextView> commentTextView;
    std::shared_ptr<ui::Button> commitButton;

    // Keeps the page data of an answer (a failed one offers no tags) and shows the five-star tags; whether there
    // was page data.
    bool showPage(const ApiAnswer& answer);
    void setCommitButtonEnable();
    // The refusal of a commit, or nothing once the comment is sent; `done` gets the answer.
    std::optional<std::string> commit(std::function<void(const ApiAnswer&)> done);

    void rateView(RateStarView& view, float changedToNewRate) override;
    void commentTagViewdidSelectedTags(const std::vector<std::string>& tags) override;
    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
};

}  // namespace mulan
