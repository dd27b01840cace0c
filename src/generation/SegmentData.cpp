#include "generation/SegmentData.h"

#include <algorithm>
#include <utility>

#include "generation/GrombleDatabase.h"

SegmentData::SegmentData(std::vector<Segment> challenge, std::vector<Segment> wow, std::vector<Segment> portal)
    : challengeSegment(std::move(challenge)), wowSegment(std::move(wow)), portalSegment(std::move(portal)) {
    // Stable, so that segments of one level keep the table's order before the level's own shuffle.
    std::ranges::stable_sort(challengeSegment, {}, &Segment::Difficult);
    maxDif = challengeSegment.empty() ? 0 : challengeSegment.back().Difficult;
    const GrombleDatabase* database = GrombleDatabase::Instance();
    difficultData = database ? database->QueryDifficultyByTime()
                             : std::make_unique<SegmentRuleDifficultByTime>(std::vector<UserExpDeadRow>{});
}
