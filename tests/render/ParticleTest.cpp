/*
 * Checks particle systems by counting, timing and measuring their particles, with no window. Time
 * moves in two ways: the harness runs whole frames of a sixtieth of a second, or a test calls
 * Simulate itself while the time scale is 0. The expected counts follow from rate, burst and
 * lifetime, so a change to the frame length or to those settings changes them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/render/ParticleSystem.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;

// One burst at time 0, with no rate and no loop, so the count can only fall once the particles
// reach their lifetime.
ParticleSystem* Burst(SceneObject* object, int count, float lifetime) {
    auto* system = object->AddComponent<ParticleSystem>();
    system->rateOverTime = 0.0f;
    system->bursts = {{0.0f, count}};
    system->startLifetime = lifetime;
    system->loop = false;
    system->duration = 1.0f;
    return system;
}

class ParticleTest : public ::testing::Test {
protected:
    HeadlessHarness harness;
};

TEST_F(ParticleTest, EmitsByRateAndBurstsAndLetsParticlesDie) {
    auto* system = SceneObject::Create("Smoke")->AddComponent<ParticleSystem>();
    system->ReadFields(nlohmann::json::parse(
        R"({"rateOverTime": 30, "bursts": [[0.25, 7]], "startLifetime": 2, "duration": 1, "loop": false})"));
    harness.RunFrames(12);  // a fifth of a second: 6 by rate
    EXPECT_EQ(system->ParticleCount(), 6);
    // 18 frames are 0.3 s: 9 by rate, plus the 7 that burst at 0.25 s.
    harness.RunFrames(6);  // the burst, and 3 more
    EXPECT_EQ(system->ParticleCount(), 16);
    // 61 frames go just past the duration, so emission has ended at 30 + 7, while even the oldest
    // particle is younger than 2 s.
    harness.RunFrames(43);  // the whole second: 30 by rate
    EXPECT_EQ(system->ParticleCount(), 37);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    // 211 frames are about 3.5 s; the last particles, born by 1 s, are gone by 3 s.
    harness.RunFrames(150);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, SimulateStepsTheSystemAndItsChildrenWithoutRestart) {
    SceneObject* root = SceneObject::Create("Effect");
    auto* parent = Burst(root, 5, 1.0f);
    auto* child = Burst(SceneObject::Create("Sparks", root), 3, 0.5f);
    // At scale 0 only the explicit Simulate calls move the two systems, so 20 steps are exactly
    // 0.33 s for both.
    Time::SetTimeScale(0.0f);
    // The real-time stepping a paused game uses for its effects: frame by frame, never from the start.
    for (int i = 0; i < 20; ++i) root->GetComponent<ParticleSystem>()->Simulate(1.0f / 60.0f, true, false);
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 3);
    for (int i = 0; i < 20; ++i) parent->Simulate(1.0f / 60.0f, true, false);
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 0);  // 0.67 s: past the children's half-second life
    // Frames at time scale 0 do not move a simulated system on their own.
    const float before = parent->Time();
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(parent->Time(), before);
    // Restarting from 0 and playing is how pooled effects rewind.
    parent->Simulate(0.0f, true, true);
    parent->Play();
    // The scale must be back at 1 before the next frame, or the replayed bursts would get no time
    // to fire in.
    Time::SetTimeScale(1.0f);
    harness.RunFrames(1);
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 3);
}

TEST_F(ParticleTest, StartSizeScalesWhatIsDrawn) {
    SceneObject* object = SceneObject::Create("Puff");
    auto* system = Burst(object, 1, 5.0f);
    system->startSpeed = 0.0f;
    system->startSize = 0.5f;
    harness.RunFrames(1);
    CameraView view;
    view.viewport = {0, 0, 1000, 1000};
    view.halfWidth = view.halfHeight = 5.0f;  // 100 pixels a unit
    std::vector<DrawCommand> drawn;
    system->Draw(view, drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].Bounds().width, 50.0f, 1e-3f);
    // The old particle is cleared so that the one measured is born at size 1.0, which is 100
    // pixels at this scale.
    system->startSize *= 2.0f;
    system->Clear();
    system->Emit(1);
    drawn.clear();
    system->Draw(view, drawn);
    EXPECT_NEAR(drawn[0].Bounds().width, 100.0f, 1e-3f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffect) {
    // Each run starts later on the harness's clock than the one before, so equal positions also
    // show that the effect depends on its seed and not on when it starts. The positions are copied
    // out before the owner is destroyed.
    auto run = [&](std::uint32_t seed) {
        auto* system = SceneObject::Create("Fire")->AddComponent<ParticleSystem>();
        system->randomSeed = seed;
        system->rateOverTime = 50.0f;
        harness.RunFrames(20);
        std::vector<float> xs;
        for (const auto& p : system->Particles()) xs.push_back(p.position.x);
        system->Owner().Destroy();
        return xs;
    };
    const auto first = run(7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
}  // namespace gromble::test
