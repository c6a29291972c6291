#include "Services/Models/CommentModels.h"

namespace mulan {

MULAN_RECORD(LabelContent, MULAN_FIELD(labelContent))

MULAN_RECORD(CarCommentModel,
             MULAN_FIELD(id), MULAN_FIELD(content), MULAN_FIELD(createTime), MULAN_FIELD(userName),
             MULAN_FIELD(headpic), MULAN_FIELD(labels), MULAN_FIELD(isOpen), MULAN_FIELD(comprehensiveScore))

MULAN_RECORD(CommentScoreModel,
             MULAN_FIELD(comprehensiveScoreAvg), MULAN_FIELD(userScore), MULAN_FIELD(car_score))

}  // namespace mulan
