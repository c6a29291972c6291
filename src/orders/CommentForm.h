#pragma once

// What the comment screen and the home screen's comment prompt share, without a screen: the page data with its tags
// per star level, the chosen stars and tags, the rules of the text and of the commit button, and the two requests.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/CommentModels.h"

namespace mulan {

class ApiAnswer;

class CommentForm {
public:
    // An edit may start at this position at most; a paste starting there is taken whole.
    static constexpr std::size_t kLastEditStart = 200;

    std::string orderId;
    int type = 0;  // the commenting role: 0 renter, 1 owner
    std::optional<OrderCommentInfoModel> commentInfo;
    // The tags of 1 to 5 stars (index 0 to 4); a level the answer lacks is empty, and all are before the answer.
    std::array<std::vector<OrderCommentTagModel>, 5> tagsArray;
    int starNumber = 0;
    std::vector<std::string> selectedTags;  // ids, in the order they were chosen

    // Keeps the page data and sorts its tags by level; nothing (a failed answer) leaves every level empty.
    void setCommentInfo(std::optional<OrderCommentInfoModel> info);
    // The whole stars of a rate; the chosen tags are dropped. Answers the tags of that level (1 star for none).
    const std::vector<OrderCommentTagModel>& chooseStars(double rate);
    const std::vector<OrderCommentTagModel>& fiveStarTags() const { return tagsArray[4]; }

    // Stars chosen, and a text (spaces count) or a tag.
    bool canCommit(std::string_view text) const;
    // Why a commit is refused, if it is.
    std::optional<std::string> refusal(std::string_view text) const;
    // The chosen ids, each followed by a comma ("7,9,"); "" without tags.
    std::string labels() const;
    // The other party's name: the renter's for an owner, the owner's for a renter.
    std::string otherName() const;

    enum class Edit { Accept, Refuse, EndEditing };
    // A single line feed ends editing; any other edit is taken when it starts at kLastEditStart or before.
    static Edit edit(std::size_t start, std::string_view replacement);

    // Asks for the page data of the order for the role.
    void requestPage(std::function<void(const ApiAnswer&)> completion) const;
    // Sends the comment with the text as typed.
    void send(const std::string& text, std::function<void(const ApiAnswer&)> completion) const;
    // After a saved comment: "ReloadOrder" and "ReloadOrderList" for a renter, "ReloadOrderOwnerList" and
    // "ReloadOrderOwnerDetail" for an owner.
    void postSaved() const;
};

}  // namespace mulan
