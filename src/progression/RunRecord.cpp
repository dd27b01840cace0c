/*
 * Keeps the lifetime counters in one array, loaded from the save by Init and written back as
 * comma-separated text by the writer it registers. Time and distance arrive as running totals, and
 * only their growth since the last report is added. RecordEnvironment selects the distance counter
 * that SetRunDistance feeds beside the overall one. Add and Set both check Game::EnableRecord, so
 * most counters stand still while recording is off.
 */
#include "progression/RunRecord.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Game.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "progression/GameSave.h"
#include "progression/Saturating.h"
#include "progression/SaveMgr.h"
#include "progression/TrackingMgr.h"

namespace {

// What the player buys or owns counts even while the run itself is not recorded.
bool CountsWhileNotRecording(RecordElement element) {
    switch (element) {
        case RecordElement::USE_BOOSTER:
        case RecordElement::USE_DOUBLE_MEDAL:
        case RecordElement::USE_HELICOPTER:
        case RecordElement::CHARACTER_UNLOCK:
            return true;
        default:
            return false;
    }
}

// Ties an environment's name to the counter for distance covered there and the counter raised when
// it is entered.
struct EnvironmentKind {
    const char* name;
    RecordElement distance;
    RecordElement runs;
};

// Night variants are the same kind of ground: moving from day to night is no change of environment.
constexpr EnvironmentKind ENVIRONMENTS[] = {
    {"Jungle", RecordElement::DISTANCE_JUNGLE, RecordElement::RUN_IN_JUNGLE},
    {"JungleNight", RecordElement::DISTANCE_JUNGLE, RecordElement::RUN_IN_JUNGLE},
    {"Desert", RecordElement::DISTANCE_DESERT, RecordElement::RUN_IN_DESERT},
    {"DesertNight", RecordElement::DISTANCE_DESERT, RecordElement::RUN_IN_DESERT},
    {"Mothership", RecordElement::DISTANCE_SPACE_SHIP, RecordElement::RUN_IN_SPACE_SHIP},
};

}  // namespace

bool RunRecord::IsCounter(RecordElement element) {
    return element > RecordElement::NONE && element < RecordElement::NUM_ELEMENT;
}

void RunRecord::Init() {
    firstTime = true;
    runStreak = 0;
    timeCounter = 0;
    distCounter = 0;
    // Cleared before parsing because a list shorter than the array leaves the remaining counters
    // untouched.
    recordData.fill(0);
    GameSave& save = GameSave::Instance();
    ParseSave(save.GetRunRecordSave());
    // Must follow ParseSave, which could overwrite it: the save's own number of unlocked
    // characters wins over the one stored in the list.
    Counter(RecordElement::CHARACTER_UNLOCK) = save.GetCharacterUnlockedNum();
    // Analytics may have taken its medal baseline from the counters before they were read.
    if (TrackingMgr::HasInstance()) TrackingMgr::Instance().OnRunRecordLoaded();

    // The writer reaches the record through Instance, so it never holds on to a record that tests dropped.
    save.SetKeyWriter(GameSave::KEY_RUN_RECORD, [](SaveMgr& store, std::string_view key) {
        store.SaveString(key, RunRecord::Instance().GetSaveString());
    });
}

void RunRecord::Reset() {
    firstTime = true;
    recordData.fill(0);
}

void RunRecord::ParseSave(const std::string& text) {
    if (text.empty()) {
        Reset();
        return;
    }
    const std::vector<std::string> pieces = SaveMgr::SplitList(text, ',');
    // Entries beyond the known counters are ignored. A save of "5,7" sets MEDAL to 5 and TIME to 7
    // and leaves the rest as they were.
    const size_t count = std::min(pieces.size(), COUNTER_COUNT);
    for (size_t i = 0; i < count; ++i) {
        // Damage in one counter must not stop the launch nor cost the player the others.
        const std::optional<int> value = engine::Invariant::ParseInt(pieces[i]);
        if (!value) {
            engine::Log::Warning("[RunRecord] Counter " + std::string(RecordElementName(static_cast<RecordElement>(i))) +
                                 " is not a number in the save: \"" + pieces[i] + "\"; read as 0");
        }
        recordData[i] = value.value_or(0);
    }
}

std::string RunRecord::GetSaveString() const {
    std::string text;
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        if (i > 0) text += ',';
        text += engine::Invariant::FormatInt(recordData[i]);
    }
    return text;
}

int32_t RunRecord::Get(RecordElement element) const {
    return IsCounter(element) ? recordData[static_cast<size_t>(element)] : 0;
}

void RunRecord::Set(RecordElement element, int32_t value) {
    if (!IsCounter(element)) return;
    // The exception is narrower than in Add: with recording off, only CHARACTER_UNLOCK can be set,
    // not the booster counters.
    if (!Game::EnableRecord && element != RecordElement::CHARACTER_UNLOCK) return;
    Counter(element) = value;
}

void RunRecord::Add(RecordElement element, int32_t amount) {
    if (!IsCounter(element)) return;
    if (!Game::EnableRecord && !CountsWhileNotRecording(element)) return;
    Counter(element) = SaturatingAdd(Counter(element), amount);

    // runStreak gathers distance between recorded deaths, and DISTANCE_STREAK holds its best
    // value. With a streak of 300 and a best of 350, adding 100 raises both to 400; a death then
    // clears the streak but keeps the best. A death ignored by the check above does not end the
    // streak.
    if (element == RecordElement::DIE) {
        runStreak = 0;
    } else if (element == RecordElement::DISTANCE) {
        runStreak = SaturatingAdd(runStreak, amount);
        if (runStreak > Counter(RecordElement::DISTANCE_STREAK)) Counter(RecordElement::DISTANCE_STREAK) = runStreak;
    }
}

void RunRecord::SetRunTime(int32_t seconds) {
    // Takes the total so far, not a step: after 10, a report of 12 adds 2, and a second 12 adds
    // nothing.
    if (seconds <= timeCounter) return;
    Add(RecordElement::TIME, seconds - timeCounter);
    // Moves on even when Add refused the growth, so time spent with recording off is not credited
    // later.
    timeCounter = seconds;
}

void RunRecord::SetRunDistance(int32_t distance) {
    if (distance <= distCounter) return;
    const int32_t growth = distance - distCounter;
    // When curEnvironment is not a counter, this call does nothing and just the overall distance
    // grows.
    Add(curEnvironment, growth);
    Add(RecordElement::DISTANCE, growth);
    distCounter = distance;
}

void RunRecord::RecordEnemyKill(RecordElement element) {
    Increase(RecordElement::ENEMY_KILL);
    // NONE marks a kill that has no counter beyond the total.
    if (element != RecordElement::NONE) Increase(element);
}

void RunRecord::RecordPowerUp(RecordElement element) {
    Increase(element);
    Increase(RecordElement::GET_POWER_UP);
}

void RunRecord::RecordBooster(RecordElement element) {
    Increase(element);
    Increase(RecordElement::USE_BOOSTER);
}

void RunRecord::RecordEnvironment(const std::string& environmentName) {
    // Remembered before the loop overwrites it, for the comparison at the end. An unknown name
    // leaves curEnvironment alone, so distance keeps going to the previous kind and no change is
    // counted.
    const RecordElement previous = curEnvironment;
    bool known = false;
    for (const EnvironmentKind& kind : ENVIRONMENTS) {
        if (environmentName != kind.name) continue;
        curEnvironment = kind.distance;
        Increase(kind.runs);
        known = true;
        break;
    }
    if (!known) engine::Log::Warning("[RunRecord] Enviroment " + environmentName + " is not found in RunRecord.");

    // The first environment after Init or Reset is a start, not a change. After that, Jungle to
    // JungleNight raises RUN_IN_JUNGLE again but counts no change, since both share one distance
    // counter; JungleNight to Desert counts one.
    if (firstTime) {
        firstTime = false;
    } else if (curEnvironment != previous) {
        Increase(RecordElement::CHANGE_ENVIROMENT);
    }
}
