/*
 * Lists the mapped fields of the comment records in their declared order. Unlike the car records'
 * raw lists, labels and level1 to level5 are typed vectors of LabelContent and
 * OrderCommentTagModel, so their elements are records themselves.
 */
#include "Services/Models/CommentModels.h"

namespace mulan {

MULAN_RECORD(LabelContent, MULAN_FIELD(labelContent))

MULAN_RECORD(CarCommentModel,
             MULAN_FIELD(id), MULAN_FIELD(content), MULAN_FIELD(createTime), MULAN_FIELD(userName),
             MULAN_FIELD(headpic), MULAN_FIELD(labels), MULAN_FIELD(isOpen), MULAN_FIELD(comprehensiveScore))

MULAN_RECORD(CommentScoreModel,
             MULAN_FIELD(comprehensiveScoreAvg), MULAN_FIELD(userScore), MULAN_FIELD(car_score))

MULAN_RECORD(OrderCommentTagModel, MULAN_FIELD(id), MULAN_FIELD(content), MULAN_FIELD(level))

MULAN_RECORD(OrderCommentInfoModel,
             MULAN_FIELD(id), MULAN_FIELD(byCarTime), MULAN_FIELD(backCarTime), MULAN_FIELD(carPic),
             MULAN_FIELD(carName), MULAN_FIELD(rentUserName), MULAN_FIELD(carUserName), MULAN_FIELD(level1),
             MULAN_FIELD(level2), MULAN_FIELD(level3), MULAN_FIELD(level4), MULAN_FIELD(level5))

}  // namespace mulan
