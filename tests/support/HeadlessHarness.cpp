#include "HeadlessHarness.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace gromble::test {

HeadlessHarness::HeadlessHarness(std::uint32_t seed) {
    engine::Engine::Instance().ResetForTests();
    engine::Engine::Instance().SetBackend(&backend);
    engine::Random::InitState(seed);
    engine::EventLog::Instance().Clear();
    engine::EventLog::Instance().SetRecording(true);
}

HeadlessHarness::~HeadlessHarness() {
    engine::Engine& e = engine::Engine::Instance();
    e.ResetForTests();
    e.SetBackend(nullptr);
    e.SetPhaseObserver(nullptr);
    engine::EventLog::Instance().SetRecording(false);
    engine::EventLog::Instance().Clear();
}

void HeadlessHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Instance().RunFrame();
}

void HeadlessHarness::RunFor(float seconds) {
    const double end = engine::Time::RealtimeSinceStartup() + seconds - backend.FrameTime() * 0.5;
    while (engine::Time::RealtimeSinceStartup() < end) engine::Engine::Instance().RunFrame();
}

bool HeadlessHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        engine::Engine::Instance().RunFrame();
    }
    return predicate();
}

}  // namespace gromble::test
