#include "Services/Models/AnswerParts.h"

namespace mulan {

MULAN_RECORD(CarPeriods, MULAN_FIELD(byCarPeriod), MULAN_FIELD(backCarPeriod), MULAN_FIELD(carIntentionCount))

MULAN_RECORD(CommentSummary, MULAN_FIELD(commentCount), MULAN_FIELD(comprehensiveScoreAvg))

MULAN_RECORD(PriceSuggestion, MULAN_FIELD(rent), MULAN_FIELD(minRent), MULAN_FIELD(maxRent))

MULAN_RECORD(CampaignPage, MULAN_FIELD(subjectName), MULAN_FIELD(bannerImg))

}  // namespace mulan
