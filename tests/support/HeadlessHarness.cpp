/*
 * Drives the engine frame by frame under a test's control, with a backend of its own, a seeded
 * random generator, a fake clock and in-memory resources. The engine's state is shared by the
 * whole process, so it is reset both when a harness is made and when it goes, and two harnesses
 * must not overlap. Input methods only hand their input over; the test then advances the game with
 * RunFrames, RunFor or RunUntil. Preference writes are recorded in the event log along the way.
 */
#include "HeadlessHarness.h"

#include <cmath>
#include <variant>

#include "engine/platform/Device.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Input.h"
#include "engine/scene/Layers.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "core/Game.h"
#include "generation/GrombleDatabase.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSettingMgr.h"
#include "progression/RateGameMgr.h"
#include "progression/ShopMgr.h"

namespace gromble::test {
namespace {

std::string Describe(const engine::Prefs::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    // Floats are written with six decimals, so 0.5 is recorded as "0.500000" and a test must
    // compare with that text.
    if (const float* f = std::get_if<float>(&value)) return std::to_string(*f);
    return std::get<std::string>(value);
}

void RecordPrefWrite(const engine::Prefs::WriteEvent& e) {
    engine::EventLog& log = engine::EventLog::Instance();
    switch (e.kind) {
        case engine::Prefs::Write::SET: log.Record(engine::EventLog::PREF, e.key + "=" + Describe(e.value)); break;
        case engine::Prefs::Write::DELETE_KEY: log.Record(engine::EventLog::PREF, "delete " + e.key); break;
        case engine::Prefs::Write::DELETE_ALL: log.Record(engine::EventLog::PREF, "delete all"); break;
        case engine::Prefs::Write::SAVE: log.Record(engine::EventLog::SAVE, "prefs"); break;
    }
}

void ResetSharedState() {
    engine::Engine::Instance().ResetForTests();
    engine::SceneManager::Instance().ClearBuilders();
    engine::Screen::ResetForTests();
    engine::Device::ResetForTests();
    engine::Platform::ResetForTests();
    engine::Layers::ResetForTests();
    engine::Input::SetPressHandler(nullptr);
    // Touches held, the field being edited and a replaced text measure go with the world.
    engine::EventSystem::ResetForTests();
    engine::Prefs::ResetForTests();
    engine::Resources::ResetForTests();
    engine::Clock::ResetForTests();
    engine::ShaderGlobals::ResetForTests();
    engine::DebugLines::ResetForTests();
    // The run's process-wide state: the pause with its time scale, the design tables and the managers they fill.
    Game::ResetForTests();
    GrombleDatabase::ResetForTests();
    ShopMgr::Destroy();
    GameSettingMgr::Destroy();
    DailyRewardMgr::Destroy();
    FreeRewardMgr::Destroy();
    RateGameMgr::Destroy();
}

}  // namespace

engine::Clock::TimePoint HeadlessHarness::DefaultDate() {
    using namespace std::chrono;
    // A fixed day, counted in UTC, keeps results independent of the machine's clock and time zone.
    return sys_days{year{2026} / January / 1};
}

HeadlessHarness::HeadlessHarness(std::uint32_t seed) {
    ResetSharedState();
    engine::Engine& e = engine::Engine::Instance();
    e.SetBackend(&backend);
    engine::Random::InitState(seed);
    // Emptied after the reset and before recording starts, so the log begins with the test's own
    // events.
    engine::EventLog::Instance().Clear();
    engine::EventLog::Instance().SetRecording(true);
    engine::Prefs::SetWriteHook(RecordPrefWrite);
    resources = engine::ResourceStore::InMemory();
    engine::Resources::UseStore(resources);
    engine::Clock::SetFakeForTests(DefaultDate());
    // The date moves with the frames, so "an hour later" is an hour of frames, as in a real session.
    clockPoll = e.AddFramePoll([] {
        // Unscaled time keeps the date moving while the game's time scale is zero, as in a pause.
        const auto step = std::chrono::duration<double>(engine::Time::UnscaledDeltaTime());
        engine::Clock::AdvanceForTests(std::chrono::duration_cast<std::chrono::system_clock::duration>(step));
    });
}

HeadlessHarness::~HeadlessHarness() {
    engine::Engine& e = engine::Engine::Instance();
    e.RemoveFramePoll(clockPoll);
    e.SetPhaseObserver(nullptr);
    ResetSharedState();
    // Dropping the scenes above tells no behaviour it is destroyed, so handlers they gave the online facade
    // (the sound manager's music-status handler) would outlive them into the next test.
    SkerraWrapper::ResetForTests();
    // The engine holds a plain pointer to this harness's backend, so it is taken back before the
    // member is destroyed, but only after the resets above have run with it still in place.
    e.SetBackend(nullptr);
    engine::EventLog::Instance().SetRecording(false);
    engine::EventLog::Instance().Clear();
}

void HeadlessHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Instance().RunFrame();
}

void HeadlessHarness::RunFor(float seconds) {
    // Half a frame is taken off so that rounding in the summed time cannot add a frame. With
    // frames of 0.1 and a request for 1 second from zero, the end is 0.95: the loop still runs at
    // 0.9 and stops near 1.0, after ten frames, even if the sum falls just short of 1.
    const double end = engine::Time::UnscaledTimeSinceStart() + seconds - backend.FrameTime() * 0.5;
    while (engine::Time::UnscaledTimeSinceStart() < end) engine::Engine::Instance().RunFrame();
}

bool HeadlessHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        engine::Engine::Instance().RunFrame();
    }
    // The predicate is asked before each frame and once after the last, so a condition already met
    // costs no frame, one met by the final frame still counts, and a limit of 0 only asks.
    return predicate();
}

// The gesture calls run no frames themselves; GesturesPlaying tells whether the synthesizer is
// still busy with them.
void HeadlessHarness::Tap() { engine::TouchSynthesizer::Instance().Tap(); }
void HeadlessHarness::Swipe(engine::TouchSynthesizer::Direction direction) {
    engine::TouchSynthesizer::Instance().Swipe(direction);
}
void HeadlessHarness::DashDrag(engine::TouchSynthesizer::Direction upOrDown, float seconds) {
    engine::TouchSynthesizer::Instance().Drag(upOrDown, seconds);
}
void HeadlessHarness::SetAxis(std::string_view name, float value) { engine::Input::SetAxis(name, value); }

void HeadlessHarness::Back() {
    // Keys are cleared at the start of each input step, so the press goes in through a one-shot source.
    auto id = std::make_shared<int>(0);
    *id = engine::Input::AddSource([id] {
        engine::Input::PressKey(engine::Key::BACK);
        // Released in the same step, so the key is not left held.
        engine::Input::ReleaseKey(engine::Key::BACK);
        engine::Input::RemoveSource(*id);
    });
}
bool HeadlessHarness::Press(std::string_view path) { return engine::Input::PressPath(path); }
void HeadlessHarness::Pause() { engine::Engine::Instance().SendApplicationPause(true); }
void HeadlessHarness::Resume() { engine::Engine::Instance().SendApplicationPause(false); }
bool HeadlessHarness::GesturesPlaying() const { return engine::TouchSynthesizer::Instance().IsBusy(); }

void HeadlessHarness::SeedPrefs(engine::Prefs::Values values) {
    // The values arrive as a whole new store, which replaces what was there and does not merge
    // with it.
    engine::Prefs::UseStore(engine::Prefs::Store::InMemory(std::move(values)));
}

const engine::Prefs::Values& HeadlessHarness::PrefsValues() const { return engine::Prefs::CurrentStore().All(); }

void HeadlessHarness::UseResourceFolder(const std::filesystem::path& folder) {
    // Takes the place of the store made in the constructor, so resources a test put into that one
    // are no longer served.
    resources = engine::ResourceStore::OverFolder(folder);
    engine::Resources::UseStore(resources);
}

}  // namespace gromble::test
