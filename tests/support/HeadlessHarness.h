#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/scene/EventLog.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/ResourceStore.h"
#include "engine/platform/TouchSynthesizer.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace gromble::test {

// A fresh engine on the headless backend for one test: an empty world, a fixed 1/60 s frame, a seeded
// generator, a fake date that moves on with the frames, in-memory preferences and resources, default screen
// and device, no scene builders, and an event log that records what the game did (preference writes and
// saves included). The destructor leaves everything empty for the next test.
class HeadlessHarness {
public:
    // 2026-01-01 00:00:00 UTC: a fixed date, so date-driven behaviour repeats.
    static engine::Clock::TimePoint DefaultDate();

    explicit HeadlessHarness(std::uint32_t seed = 1);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    // --- the loop ---
    void RunFrames(int frames);
    // Frames until at least this much unscaled time has passed.
    void RunFor(float seconds);
    // Runs frames until the predicate holds (checked before each frame); true when it did within maxFrames.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    // --- input: gestures start in the next frame and play one after another ---
    void Tap();
    void Swipe(engine::TouchSynthesizer::Direction direction);
    void DashDrag(engine::TouchSynthesizer::Direction upOrDown, float seconds = engine::TouchSynthesizer::DEFAULT_DRAG_SECONDS);
    void Back();
    // Holds a steering axis ("Horizontal", "Vertical") at a value from -1 to 1 until set again.
    void SetAxis(std::string_view name, float value);
    // Presses a UI object by path through the UI toolkit's handler; false when it did not land (or no UI).
    bool Press(std::string_view path);
    bool GesturesPlaying() const;

    // --- the application going to the background and back, between frames ---
    void Pause();
    void Resume();

    // --- date ---
    void SetDate(engine::Clock::TimePoint date) { engine::Clock::SetFakeForTests(date); }
    void AdvanceDate(std::chrono::system_clock::duration by) { engine::Clock::AdvanceForTests(by); }

    // --- preferences and resources ---
    void SeedPrefs(engine::Prefs::Values values);
    const engine::Prefs::Values& PrefsValues() const;
    // Resources come from memory (empty unless Put) or from a fixture folder (memory files hide its files).
    engine::ResourceStore& Resources() { return *resources; }
    void UseResourceFolder(const std::filesystem::path& folder);

    // --- what happened ---
    engine::EventLog& Events() { return engine::EventLog::Instance(); }
    engine::HeadlessBackend& Backend() { return backend; }

private:
    engine::HeadlessBackend backend;
    std::shared_ptr<engine::ResourceStore> resources;
    int clockPoll = 0;
};

}  // namespace gromble::test
