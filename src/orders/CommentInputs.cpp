/*
 * Ties one CommentForm to the stars, tag view, text view and commit button that a screen lays out.
 * create makes this object the delegate of the three inputs and disables the button. A page answer
 * fills the form and shows the five-star tags. After that, star changes swap the tag list, tag
 * choices and text edits re-check the button, and commit either returns a refusal or sends the
 * comment.
 */
#include "orders/CommentInputs.h"

#include "Services/Network/ApiAnswer.h"
#include "controls/PlaceholderTextView.h"
#include "platform/ui/Button.h"

namespace mulan {

std::shared_ptr<CommentInputs> CommentInputs::create(std::string orderId, int type, std::shared_ptr<RateStarView> stars,
                                                     std::shared_ptr<JXCommentTagView> tags,
                                                     std::shared_ptr<PlaceholderTextView> text,
                                                     std::shared_ptr<ui::Button> commit) {
    // Built with make_shared so the views can be handed this object as their delegate right away.
    auto inputs = std::make_shared<CommentInputs>();
    inputs->form.orderId = std::move(orderId);
    inputs->form.type = type;
    inputs->rateStarView = std::move(stars);
    inputs->tagView = std::move(tags);
    inputs->commentTextView = std::move(text);
    inputs->commitButton = std::move(commit);
    inputs->rateStarView->delegate = inputs;
    inputs->tagView->selectedTagsDelegate = inputs;
    inputs->commentTextView->setDelegate(inputs);
    // Starts disabled because no stars are chosen yet and canCommit needs them.
    inputs->commitButton->setEnabled(false);
    return inputs;
}

bool CommentInputs::showPage(const ApiAnswer& answer) {
    // A failed answer passes nothing, which empties every tag level; showPage then returns false
    // so the caller leaves its labels alone.
    form.setCommentInfo(answer.ok() ? answer.record<OrderCommentInfoModel>("commentInfo") : std::nullopt);
    if (!form.commentInfo) return false;
    // Before any star is chosen, the five-star tags are the ones on show.
    tagView->setTags(form.fiveStarTags());
    tagView->reloadData();
    return true;
}

void CommentInputs::setCommitButtonEnable() { commitButton->setEnabled(form.canCommit(commentTextView->text())); }

std::optional<std::string> CommentInputs::commit(std::function<void(const ApiAnswer&)> done) {
    const std::string text = commentTextView->text();
    if (auto refusal = form.refusal(text)) return refusal;
    form.send(text, std::move(done));
    return std::nullopt;
}

void CommentInputs::rateView(RateStarView&, float changedToNewRate) {
    // chooseStars drops the chosen tags, so the button is re-checked after the new level's tags
    // are shown.
    tagView->setTags(form.chooseStars(changedToNewRate));
    tagView->reloadData();
    setCommitButtonEnable();
}

void CommentInputs::commentTagViewdidSelectedTags(const std::vector<std::string>& tags) {
    // Replaces the whole selection with the tag view's current list.
    form.selectedTags = tags;
    setCommitButtonEnable();
}

bool CommentInputs::textView(ui::TextView& field, ui::Range range, const std::string& replacement) {
    switch (CommentForm::edit(range.location, replacement)) {
    // Returning false keeps the line feed out of the text while the keyboard closes.
    case CommentForm::Edit::EndEditing: field.resignFirstResponder(); return false;
    case CommentForm::Edit::Refuse: return false;
    case CommentForm::Edit::Accept: return true;
    }
    // Reached only for a value outside the three enumerators.
    return true;
}

// Runs after every change, including deletions, so emptying the text can disable the button again.
void CommentInputs::textViewDidChange(ui::TextView&) { setCommitButtonEnable(); }

}  // namespace mulan
