#pragma once

// Records of comments: renters' comments on a car, and the comment page of an order.

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// One label a commenter chose (the server's "labelContent" object; its one key names the text).
struct LabelContent : mapping::Record<LabelContent> {
    mapping::Text labelContent;
    MULAN_FIELDS(LabelContent);
};

// One comment of "data"."listComment".
struct CarCommentModel : mapping::Record<CarCommentModel> {
    mapping::Text id;
    mapping::Text content;
    mapping::Text createTime;  // to the second: "2016-05-04 10:20:30"
    mapping::Text userName;
    mapping::Text headpic;  // a path on the web host, or a built-in picture's name beginning with "default_head"
    std::optional<std::vector<LabelContent>> labels;
    mapping::Text isOpen;  // the client's own flag: "1" shows the whole text
    mapping::Text comprehensiveScore;
    MULAN_FIELDS(CarCommentModel);
};

// The score summary of a car's comments.
struct CommentScoreModel : mapping::Record<CommentScoreModel> {
    mapping::Text comprehensiveScoreAvg;
    mapping::Text userScore;
    mapping::Text car_score;
    MULAN_FIELDS(CommentScoreModel);
};

// One tag a commenter may choose for a star level of an order's comment.
struct OrderCommentTagModel : mapping::Record<OrderCommentTagModel> {
    mapping::Text id;       // sent when chosen
    mapping::Text content;  // shown
    mapping::Text level;
    MULAN_FIELDS(OrderCommentTagModel);
};

// The comment page of an order ("data"."commentInfo"): the car, both parties, the times and the tags per star level.
struct OrderCommentInfoModel : mapping::Record<OrderCommentInfoModel> {
    mapping::Text id;
    mapping::Text byCarTime;
    mapping::Text backCarTime;
    mapping::Text carPic;
    mapping::Text carName;
    mapping::Text rentUserName;
    mapping::Text carUserName;
    std::optional<std::vector<OrderCommentTagModel>> level1;
    std::optional<std::vector<OrderCommentTagModel>> level2;
    std::optional<std::vector<OrderCommentTagModel>> level3;
    std::optional<std::vector<OrderCommentTagModel>> level4;
    std::optional<std::vector<OrderCommentTagModel>> level5;
    MULAN_FIELDS(OrderCommentInfoModel);
};

}  // namespace mulan
