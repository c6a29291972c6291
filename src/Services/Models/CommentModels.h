#pragma once

// Records of renters' comments on a car.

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

}  // namespace mulan
