#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "generation/Segment.h"
#include "generation/SegmentRuleDifficultByTime.h"

// Every segment of the endless generator: the ordinary ones (sorted by level), the surprise and the portal ones,
// and the difficulty curve that says which level each section takes.
class SegmentData {
public:
    // Reads the difficulty curve's experience rows from the design tables.
    SegmentData(std::vector<Segment> challenge, std::vector<Segment> wow, std::vector<Segment> portal);

    const std::vector<Segment>& ChallengeSegments() const { return challengeSegment; }
    const std::vector<Segment>& WowSegments() const { return wowSegment; }
    const std::vector<Segment>& PortalSegments() const { return portalSegment; }
    int32_t MaxDifficult() const { return maxDif; }
    const SegmentRuleDifficultByTime& DifficultData() const { return *difficultData; }

private:
    std::map<int32_t, int32_t> spawnedSegment;
    std::map<int32_t, std::vector<Segment>> challengeSegmentByDif;
    std::vector<Segment> challengeSegment;
    std::vector<Segment> wowSegment;
    std::vector<Segment> portalSegment;
    int32_t lastDif = -1;
    int32_t lastPattern = -1;
    int32_t maxDif = 0;
    int32_t lastDeadFilter = -1;
    std::unique_ptr<SegmentRuleDifficultByTime> difficultData;
    int32_t portalStep = 0;
    bool isSkipNextCage = false;
};
