#pragma once

// Records of the small parts that answers carry beside their main records (the values of "data" a screen reads
// besides its list or its car).

#include "Services/Models/Mapping.h"

namespace mulan {

// The car's hand-over hours sent beside the car in its detail answers, and how many renters asked for it.
struct CarPeriods : mapping::Record<CarPeriods> {
    mapping::Text byCarPeriod;
    mapping::Text backCarPeriod;
    mapping::Text carIntentionCount;
    MULAN_FIELDS(CarPeriods);
};

// The comment summary beside a car's first comments.
struct CommentSummary : mapping::Record<CommentSummary> {
    mapping::Text commentCount;
    mapping::Text comprehensiveScoreAvg;  // empty: no score shown
    MULAN_FIELDS(CommentSummary);
};

// The rent the server suggests for a car and the range the owner may set, in yuan.
struct PriceSuggestion : mapping::Record<PriceSuggestion> {
    mapping::Text rent;
    mapping::Text minRent;
    mapping::Text maxRent;
    MULAN_FIELDS(PriceSuggestion);
};

// What a campaign's car list shows above its cars.
struct CampaignPage : mapping::Record<CampaignPage> {
    mapping::Text subjectName;
    mapping::Text bannerImg;
    MULAN_FIELDS(CampaignPage);
};

}  // namespace mulan
