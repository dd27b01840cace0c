#include "generation/SegmentData.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/Game.h"
#include "core/ListExtensions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "generation/GrombleDatabase.h"
#include "generation/ObjectSpawner.h"
#include "progression/RecordElement.h"
#include "progression/RunRecord.h"

namespace {

// Laid where a level has nothing to offer: plain ground, and a pattern no real segment uses, so that the next
// choice is never held back by it.
Segment NotFoundSegment() {
    return {SegmentData::NOT_FOUND, 2, 2, 1000, 0, std::numeric_limits<int32_t>::max()};
}

int32_t FirstOfType(const std::vector<Segment>& list, int32_t type) {
    const auto found = std::ranges::find(list, type, &Segment::Type);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

}  // namespace

SegmentData::SegmentData(std::vector<Segment> challenge, std::vector<Segment> wow, std::vector<Segment> portal)
    : challengeSegment(std::move(challenge)), wowSegment(std::move(wow)), portalSegment(std::move(portal)) {
    const GrombleDatabase* database = GrombleDatabase::Instance();
    difficultData = database ? database->QueryDifficultyByTime()
                             : std::make_unique<SegmentRuleDifficultByTime>(std::vector<UserExpDeadRow>{});
    // Stable, so that segments of one level keep the table's order before the level's own shuffle.
    std::ranges::stable_sort(challengeSegment, {}, &Segment::Difficult);
    maxDif = challengeSegment.empty() ? 0 : challengeSegment.back().Difficult;
    Reset();
}

void SegmentData::Reset() {
    portalStep = 0;
    lastDif = -1;
    lastPattern = -1;
    const Game* game = Game::Instance();
    isSkipNextCage = game == nullptr || !game->FinishCageTutorial();
    FilterByUserDead();
    difficultData->Reset();
}

void SegmentData::FilterByUserDead() {
    const int32_t tries = RunRecord::Instance().Get(RecordElement::TRY_AGAIN_TIME);
    if (tries == lastDeadFilter) return;
    lastDeadFilter = tries;
    challengeSegmentByDif.clear();
    if (maxDif <= 1) return;
    // Level 1 is the opening's and is never offered here.
    for (int32_t level = 2; level <= maxDif; ++level) {
        std::vector<Segment>& list = challengeSegmentByDif[level];
        for (const Segment& segment : challengeSegment) {
            if (segment.Difficult == level && segment.UserDeadRequireMin <= tries && tries <= segment.UserDeadRequireMax) {
                list.push_back(segment);
            }
        }
    }
    for (int32_t level = 2; level <= maxDif; ++level) {
        std::vector<Segment>& list = challengeSegmentByDif[level];
        if (!list.empty()) continue;
        engine::Log::Warning("Difficult " + std::to_string(level) + " is not found. Add SectionNotFound instead.");
        list.push_back(NotFoundSegment());
    }
}

int32_t SegmentData::ChangeToDif(int32_t level) {
    const auto found = challengeSegmentByDif.find(level);
    if (found == challengeSegmentByDif.end()) {
        engine::Log::Error("Difficult :" + std::to_string(level) + " doesn't exist.");
        return lastDif;
    }
    std::vector<Segment>& list = found->second;
    // A fresh order every time the level comes back, with each type's segments side by side for the search.
    ListExtensions::Suffle(list);
    std::sort(list.begin(), list.end(), [](const Segment& a, const Segment& b) { return a.Type < b.Type; });
    spawnedSegment.clear();
    lastDif = level;
    return level;
}

bool SegmentData::FindAValidSegment(int32_t& start, int32_t type, int32_t level) {
    const auto found = challengeSegmentByDif.find(level);
    if (found == challengeSegmentByDif.end() || found->second.empty()) {
        start = 0;
        return false;
    }
    const std::vector<Segment>& list = found->second;
    const auto count = static_cast<int32_t>(list.size());
    if (start < 0 || start >= count) start = 0;
    int32_t at = start;
    // Coming to the type's first segment a second time means its whole block was walked; a start outside the
    // block would otherwise never come round again.
    bool blockWalked = false;
    while (true) {
        if (list[static_cast<std::size_t>(at)].Type != type) {
            at = FirstOfType(list, type);
            if (at < 0) {
                start = 0;
                return false;
            }
            if (at == start || blockWalked) return false;
            blockWalked = true;
            continue;
        }
        if (list[static_cast<std::size_t>(at)].Pattern != lastPattern) {
            start = at;
            return true;
        }
        at = (at + 1) % count;
        if (at == start) return false;
    }
}

bool SegmentData::GetSpecialPortal(std::string& name, SectionGenerator::StartCallback& onStart) {
    onStart = nullptr;
    const Game* game = Game::Instance();
    // The surprises belong to the real run, never to the first one that teaches the controls.
    if (game == nullptr || !game->FinishBasicTutorial()) {
        portalStep = 0;
        return false;
    }
    if (portalStep == 1) {
        portalStep = 2;
        if (wowSegment.empty()) return false;
        name = wowSegment[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(wowSegment.size())))].Name;
        onStart = [] {
            if (Game* current = Game::Instance()) current->SetPlayerSupriseInGame();
        };
        return true;
    }
    if (portalStep == 2) {
        portalStep = 0;
        if (portalSegment.empty()) return false;
        name = portalSegment[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(portalSegment.size())))]
                   .Name;
        return true;
    }
    return false;
}

const std::vector<Segment>* SegmentData::LevelSegments(int32_t level) const {
    const auto found = challengeSegmentByDif.find(level);
    return found == challengeSegmentByDif.end() ? nullptr : &found->second;
}

std::string SegmentData::Next(int32_t type, bool& advanceType, SectionGenerator::StartCallback& onStart) {
    advanceType = false;
    std::string special;
    if (GetSpecialPortal(special, onStart)) {
        lastPattern = -1;
        return special;
    }
    onStart = nullptr;

    const SegmentDifficultRow* row = difficultData->Next();
    if (row == nullptr) {
        engine::Log::Error(std::string("[SegmentData] The difficulty curve has no row; ") + NOT_FOUND + " stands in");
        return NOT_FOUND;
    }
    const SegmentDifficultRow step = *row;
    int32_t level = step.Difficult;
    bool levelLogged = false;
    if (level != lastDif) {
        level = ChangeToDif(level);
        levelLogged = level != step.Difficult;
    }
    if (step.Portal == 1) portalStep = 1;

    // The cage decision and the speed go with the section whatever it turns out to be.
    bool cage = step.Cage == 1;
    if (isSkipNextCage && step.Cage == 1) {
        isSkipNextCage = false;
        cage = false;
    }
    onStart = [speed = step.Speed, cage] {
        if (Game* game = Game::Instance()) game->SetPlayerSpeedOffset(static_cast<float>(speed));
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->SetEnableCage(cage);
    };

    const auto found = challengeSegmentByDif.find(level);
    if (found == challengeSegmentByDif.end() || found->second.empty()) {
        // No level in use yet (a first row naming a level without segments) or none at all.
        if (!levelLogged) {
            engine::Log::Error("[SegmentData] No segment of level " + std::to_string(level) + "; " + NOT_FOUND +
                               " stands in");
        }
        advanceType = true;
        return NOT_FOUND;
    }

    int32_t index = 0;
    if (const auto stored = spawnedSegment.find(type); stored != spawnedSegment.end()) {
        index = stored->second;
        if (FindAValidSegment(index, type, level)) stored->second = index;
    } else {
        index = FirstOfType(found->second, type);
        if (FindAValidSegment(index, type, level)) spawnedSegment.emplace(type, index);
    }
    const Segment& segment = found->second[static_cast<std::size_t>(index)];
    lastPattern = segment.Pattern;
    advanceType = true;
    return segment.Name;
}
