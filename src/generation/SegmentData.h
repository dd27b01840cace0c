#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generation/Segment.h"
#include "generation/SectionGenerator.h"
#include "generation/SegmentRuleDifficultByTime.h"

// Every segment of the endless generator: the ordinary ones (sorted by level, and per level those the player's
// tries allow), the surprise and the portal ones, and the difficulty curve that says which level each section
// takes. It chooses each next segment.
class SegmentData {
public:
    // What a level without a segment for the current tries lays instead, and what a choice that cannot be made
    // gives.
    static constexpr const char* NOT_FOUND = "SectionIsNotFound";

    // Reads the difficulty curve's experience rows from the design tables, then resets for a run.
    SegmentData(std::vector<Segment> challenge, std::vector<Segment> wow, std::vector<Segment> portal);

    // A new run: nothing special pending, no level in use yet, the first caged row skipped while the cage
    // tutorial is still ahead, the per-level lists rebuilt when the tries changed, the curve from its start.
    void Reset();
    // The 1-based type groups the player's experience allows.
    std::vector<int32_t> GetValidSegmentType() const { return difficultData->GetValidSegmentType(); }
    // The next section's name, for segment type. advanceType tells whether the type was used (a special
    // segment does not use it); onStart gets what the section does when the hero reaches it.
    std::string Next(int32_t type, bool& advanceType, SectionGenerator::StartCallback& onStart);

    // Rebuilds the per-level lists for the current tries, unless they were built for these tries already.
    void FilterByUserDead();
    // Makes level the one in use, in a fresh random order grouped by type; the level in use stays when level
    // has no list. Gives the level in use.
    int32_t ChangeToDif(int32_t level);
    // Searches level's list for a segment of type whose pattern differs from the last one laid, from index
    // start itself onwards through the type's block and round again. On success start is the segment found.
    bool FindAValidSegment(int32_t& start, int32_t type, int32_t level);
    // A surprise or a portal segment when one is due, with its start callback.
    bool GetSpecialPortal(std::string& name, SectionGenerator::StartCallback& onStart);

    const std::vector<Segment>& ChallengeSegments() const { return challengeSegment; }
    const std::vector<Segment>& WowSegments() const { return wowSegment; }
    const std::vector<Segment>& PortalSegments() const { return portalSegment; }
    // The ordinary segments of a level for the current tries, in their current order; null when the level has none.
    const std::vector<Segment>* LevelSegments(int32_t level) const;
    int32_t MaxDifficult() const { return maxDif; }
    int32_t GetLastDif() const { return lastDif; }
    int32_t GetLastPattern() const { return lastPattern; }
    int32_t GetPortalStep() const { return portalStep; }
    bool IsSkipNextCage() const { return isSkipNextCage; }
    const SegmentRuleDifficultByTime& DifficultData() const { return *difficultData; }

private:
    friend struct SegmentDataTestPeer;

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
