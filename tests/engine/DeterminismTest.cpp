/*
 * Plays one scripted touch session twice with the same seed and expects the same text from both
 * runs. A small game-like behaviour writes down touches, ticks and the ends of the objects it
 * spawns, and the session adds the engine's event log and the clock's date. A draw, frame number
 * or order of events that varied between runs would therefore show up as a difference in the text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/Behaviour.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Random.h"
#include "engine/scene/Time.h"
#include "support/HeadlessHarness.h"

using namespace engine;
using gromble::test::HeadlessHarness;

namespace {

// The last line ends the session; without it the run would reach its limit of 1000 and fail.
constexpr const char* SESSION =
    "0.1 tap\n"
    "0.3 swipe down\n"
    "0.5 back\n"
    "0.6 drag up\n"
    "1.5 tap\n"
    "2.0 back\n"
    "2.2 swipe right\n"
    "3.0 quit\n";

// A small stand-in for game code: touches spawn things at random places that live a random time in routines,
// the back key flips the time scale, and a repeating call draws from the generator too.
class Spawner : public Behaviour {
public:
    // Must be set before the first frame runs, because the tick and Update write through it
    // without a check.
    std::ostringstream* trace = nullptr;

    void Start() override {
        InvokeRepeating("tick", [this] { *trace << Time::FrameCount() << " tick " << Random::Range(0, 1000) << "\n"; },
                        0.25f, 0.25f);
    }

    void Update() override {
        for (const Touch& t : Input::Touches()) {
            *trace << Time::FrameCount() << " touch " << static_cast<int>(t.phase) << " " << t.position.x << ","
                   << t.position.y << "\n";
            // Phases between the first and last contact are traced but spawn nothing.
            if (t.phase != TouchPhase::BEGAN && t.phase != TouchPhase::ENDED) continue;
            SceneObject* thing = SceneObject::Create("Thing");
            // The braces fix the order of the two draws, x before y; as plain function arguments
            // their order would be up to the compiler, and so would the trace.
            thing->GetTransform().SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(0.0f, 3.0f), 0});
            auto* life = thing->AddComponent<Life>();
            life->trace = trace;
        }
        // The exact comparison holds because 1.0 and 0.5 have exact float values. The script's two
        // back keys go to half speed and return.
        if (Input::GetBackKeyDown()) Time::SetTimeScale(Time::TimeScale() == 1.0f ? 0.5f : 1.0f);
    }

    class Life : public Behaviour {
    public:
        std::ostringstream* trace = nullptr;
        void Start() override { StartRoutine(Live()); }
        Routine Live() {
            co_await WaitSeconds{Random::Range(0.1f, 0.5f)};
            *trace << Time::FrameCount() << " gone " << GetTransform().Position().x << "\n";
            // Comes last, after the position has been traced; the object stays until the end of
            // the frame, so the routine can finish.
            Owner().Destroy();
        }
    };
};

std::string RunSession(std::uint32_t seed) {
    HeadlessHarness harness(seed);
    std::ostringstream trace;
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->trace = &trace;
    std::string error;
    InputScript::Play(*InputScript::Parse(SESSION, error));
    EXPECT_TRUE(harness.RunUntil([] { return Engine::Instance().IsQuitRequested(); }, 1000));
    for (const auto& e : EventLog::Instance().Entries()) trace << e.frame << " " << e.kind << " " << e.detail << "\n";
    // Two runs start at different real times, so this line matches only if the harness controls
    // the clock.
    trace << "date " << Clock::Now().time_since_epoch().count() << "\n";
    return trace.str();
}

}  // namespace

TEST(Determinism, TwoRunsOfOneScriptedSessionWithOneSeedMatch) {
    const std::string first = RunSession(5);
    const std::string second = RunSession(5);
    EXPECT_EQ(first, second);
    // Two traces that lack the interesting events would also match, so these checks make sure that
    // something happened.
    EXPECT_NE(first.find("gone"), std::string::npos) << "the session exercised the routines";
    EXPECT_NE(first.find("timeScale 0.5"), std::string::npos);
    EXPECT_NE(RunSession(6), first) << "the trace depends on the seed";
}
