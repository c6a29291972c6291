/*
 * Holds the comment state of one order apart from any screen. Page data is split into five
 * per-level tag lists, and choosing stars picks one list and clears the chosen tags. The commit
 * and edit rules are pure checks on that state. Two NWOrder requests fetch the page and send the
 * comment, and postSaved announces a saved comment by role. setCommentInfo must run before
 * chooseStars can offer any tags, since every level is empty until then.
 */
#include "orders/CommentForm.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"

namespace mulan {

void CommentForm::setCommentInfo(std::optional<OrderCommentInfoModel> info) {
    commentInfo = std::move(info);
    // With no info, a default model is read, so every level falls back to an empty list below.
    const OrderCommentInfoModel page = commentInfo.value_or(OrderCommentInfoModel{});
    // Points into the local copy `page`, in star order, so the loop maps level1 to index 0 and
    // level5 to index 4.
    const std::optional<std::vector<OrderCommentTagModel>>* levels[] = {&page.level1, &page.level2, &page.level3,
                                                                         &page.level4, &page.level5};
    for (std::size_t i = 0; i < tagsArray.size(); ++i) tagsArray[i] = levels[i]->value_or(std::vector<OrderCommentTagModel>{});
}

const std::vector<OrderCommentTagModel>& CommentForm::chooseStars(double rate) {
    // Rate 3.7 floors to 3 and returns tagsArray[2]; 0.5 gives 0 and returns tagsArray[0]; 7
    // clamps to 5 and returns tagsArray[4].
    starNumber = std::clamp(static_cast<int>(std::floor(rate)), 0, 5);
    selectedTags.clear();
    return tagsArray[starNumber == 0 ? 0 : static_cast<std::size_t>(starNumber - 1)];
}

bool CommentForm::canCommit(std::string_view text) const {
    // The text is not trimmed, so a lone space together with at least one star allows a commit.
    return starNumber != 0 && (!text.empty() || !selectedTags.empty());
}

std::optional<std::string> CommentForm::refusal(std::string_view text) const {
    if (starNumber == 0) return "请帮我们打个分吧";
    if (text.empty() && selectedTags.empty()) return "请帮我们做个评价吧";
    return std::nullopt;
}

std::string CommentForm::labels() const {
    std::string joined;
    // Ids "7" and "9" become "7,9,"; the last id also keeps its comma.
    for (const auto& id : selectedTags) joined += id + ",";
    return joined;
}

std::string CommentForm::otherName() const {
    if (!commentInfo) return "";
    // Any non-zero type reads rentUserName; a missing name gives "".
    return (type != 0 ? commentInfo->rentUserName : commentInfo->carUserName).value_or("");
}

CommentForm::Edit CommentForm::edit(std::size_t start, std::string_view replacement) {
    // Only a replacement that is exactly one line feed ends editing; a paste containing a line
    // feed is judged by its start like any other edit.
    if (replacement == "\n") return Edit::EndEditing;
    // An edit starting at 200 is taken and one at 201 is refused, whatever its length.
    return start <= kLastEditStart ? Edit::Accept : Edit::Refuse;
}

void CommentForm::requestPage(std::function<void(const ApiAnswer&)> completion) const {
    // Each call makes a new request, and its completion is set before the call that starts it.
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(std::move(completion));
    request->getOrderCommentInfoWithOrderId(orderId, std::to_string(type));
}

void CommentForm::send(const std::string& text, std::function<void(const ApiAnswer&)> completion) const {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(std::move(completion));
    // The stars go as their whole number, for example "4", with the chosen tag ids joined by
    // labels().
    request->commentRequestWithOrderId(orderId, std::to_string(starNumber), "", "", "", "", std::to_string(type), text,
                                       labels());
}

void CommentForm::postSaved() const {
    // Type 0 is the renter; any other value posts the owner's pair.
    if (type == 0) {
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
    } else {
        notify::post(notify::ReloadOrderOwnerList);
        notify::post(notify::ReloadOrderOwnerDetail);
    }
}

}  // namespace mulan
