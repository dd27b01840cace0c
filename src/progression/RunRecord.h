#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "progression/RecordElement.h"

// The player's 38 lifetime counters. The run, the heroes, the level objects and the menus feed them; missions,
// achievements, the result menu and analytics read them; they travel in the save as the "RunRecord" value.
//
// Counting follows the game's recording switch (Game::EnableRecord): a tutorial run or the stretch between a
// restart and the next booster offer must not feed missions and achievements. Booster use and hero unlocks are
// real purchases and count either way.
class RunRecord : public Singleton<RunRecord> {
public:
    static constexpr size_t COUNTER_COUNT = static_cast<size_t>(RecordElement::NUM_ELEMENT);

    // Zeroes everything, reads the saved value and takes the hero-unlock count from the save model. From then on
    // every save writes the counters.
    void Init();
    // Zeroes every counter; the next environment is again not counted as a change.
    void Reset();
    // Fills counters 0, 1, 2 ... from a "," list. Counters past the end of the list keep their value, pieces past
    // the 38th are ignored, and a piece that is not a whole number reads 0. The empty text means Reset.
    void ParseSave(const std::string& text);
    std::string GetSaveString() const;

    // 0 for NONE and NUM_ELEMENT, which name no counter.
    int32_t Get(RecordElement element) const;
    // Replaces a value (the best distance, the furthest section); only while recording, except the unlock count.
    void Set(RecordElement element, int32_t value);
    // Counters saturate at the ends of the 32-bit range rather than wrap.
    void Add(RecordElement element, int32_t amount);
    void Increase(RecordElement element) { Add(element, 1); }

    // Fed every frame with the run clock and the run distance: only the growth since the last call is counted,
    // so calling again with the same value counts nothing.
    void SetRunTime(int32_t seconds);
    void SetRunDistance(int32_t distance);
    // A restart: the next run's distance counts again from 0. The run clock is never reset, so neither is its
    // baseline.
    void ResetDistCounter() { distCounter = 0; }

    void RecordEnemyKill(RecordElement element = RecordElement::NONE);
    void RecordPowerUp(RecordElement element);
    void RecordBooster(RecordElement element);
    // The environment the run is in now: its distance counter takes the coming distance, and a run in it is
    // counted, plus a change when it is of another kind than the last one.
    void RecordEnvironment(const std::string& environmentName);

    RecordElement CurrentEnvironment() const { return curEnvironment; }

private:
    friend class Singleton<RunRecord>;
    RunRecord() = default;

    static bool IsCounter(RecordElement element);
    int32_t& Counter(RecordElement element) { return recordData[static_cast<size_t>(element)]; }

    std::array<int32_t, COUNTER_COUNT> recordData{};
    RecordElement curEnvironment = RecordElement::NONE;
    bool firstTime = true;
    int32_t runStreak = 0;
    int32_t timeCounter = 0;
    int32_t distCounter = 0;
};
