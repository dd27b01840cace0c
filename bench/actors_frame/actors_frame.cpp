// The actors' share of a simulation step in the real game scene: each case puts its actors round a hero who
// stands still on the opening ground, then times their own work in a step (Run before the world's step, PostRun
// after it, and the frame's Update and PostUpdate), leaving out the physics step and the rest of the frame. Each
// case reports the median of its timed steps in microseconds and the heap allocations per step made by the
// timed work, once the pools and caches are warm.
//   hero_boosters: the hero's own step with every booster running, an aura on him and a magnet pulling 150 medals.
//     Goal: under 15 µs, no allocation.
//   pickups: 150 medals with a magnet over 40 of them, every power-up and an air strike. Goal: under 60 µs, none.
//   aliens: 40 aliens round a hero who strikes at them. Goal: under 50 µs, none.
//   enemies: 40 enemies of every kind the spawner knows, ahead of an invincible hero. Goal: under 80 µs, none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/Medal.h"
#include "actors/Player.h"
#include "actors/PlayerSpeedController.h"
#include "actors/PowerUp.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "generation/ObjectSpawner.h"
#include "AllocationHook.h"
#include "StartedGame.h"

// The game's step, opened up so that the actors' part of it can be timed apart from the physics; it is Game::Run
// in the same order.
struct GameTestPeer {
    using Clock = std::chrono::steady_clock;
    struct Timed {
        double micros = 0.0;
        long allocations = 0;
    };

    // The run's speed held at nothing, so the hero stands where he landed.
    static void HoldStill(Game& game) { game.playerSpeedController->SetBaseSpeed(0.0f); }

    // One step with the frame's update pass. who: the actors whose work is timed (the hero alone, or every actor).
    static Timed Step(Game& game, bool everyone) {
        Timed out;
        Player* hero = game.player.Get();
        const float dt = game.world->GetTimeStep();
        auto timed = [&](auto&& work) {
            const long before = allocations.load();
            const auto begin = Clock::now();
            work();
            out.micros += std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
            out.allocations += allocations.load() - before;
        };
        // The level objects as the game walks them: enabled ones, in list order, safe against leaving the list.
        auto each = [](auto&& work) {
            ObjectSpawner* objects = ObjectSpawner::Instance();
            for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr;) {
                auto* next = node->Next();
                if (node->value->IsEnabled()) work(*node->value);
                node = next;
            }
        };
        auto others = [&](auto&& work) {
            if (everyone) {
                timed([&] { each(work); });
            } else {
                each(work);
            }
        };

        if (hero != nullptr) timed([&] { hero->Update(dt); });
        others([dt](LevelObject& o) { o.Update(dt); });
        if (game.isInAirStrike) {
            if (everyone) {
                timed([&] { game.UpdateAirStrike(dt); });
            } else {
                game.UpdateAirStrike(dt);
            }
        }
        if (hero != nullptr) timed([&] { hero->Run(dt); });
        others([dt](LevelObject& o) { o.Run(dt); });
        game.isWorldStepping = true;
        const float stepped = game.world->Run();
        game.isWorldStepping = false;
        game.SpawnPendingRewards();
        if (hero != nullptr) timed([&] { hero->PostRun(stepped); });
        others([stepped](LevelObject& o) { o.PostRun(stepped); });
        if (hero != nullptr) timed([&] { hero->PostUpdate(); });
        others([](LevelObject& o) { o.PostUpdate(); });
        return out;
    }
};

namespace {

engine::HeadlessBackend backend;

// A started run whose hero has landed and stands still.
Game& StandingHero() {
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    engine::Random::InitState(5);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
    bench::StartGame(engine, true);
    Game& game = *Game::Instance();
    game.StartRun();
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    GameTestPeer::HoldStill(game);
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    return game;
}

void Stop() {
    engine::Engine& engine = engine::Engine::Instance();
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}

// Frames of the whole game with the hero held still, so that the spawner tidies up between rounds.
void Settle(Game& game, int frames) {
    engine::Engine& engine = engine::Engine::Instance();
    for (int i = 0; i < frames; ++i) {
        if (Player* hero = game.GetPlayer()) {
            hero->SetTargetSpeed(0.0f);
            hero->SetSpeed(0.0f);
        }
        engine.RunFrame();
    }
}

void Medals(physics::Vector2 centre, int count, float radius) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = radius * (0.6f + 0.4f * static_cast<float>(i % 5) / 4.0f);
        objects->SpawnLevelObject("Medal", {centre.x + r * std::cos(angle), centre.y + 1.0f + std::fabs(r * std::sin(angle))});
    }
}

// Rounds of set-up (untimed) and steps (timed); the first rounds only warm the pools.
void Measure(benchmark::State& state, Game& game, bool everyone, int warmRounds, int rounds, int stepsPerRound,
             const std::function<void()>& setUp) {
    std::vector<double> micros;
    long allocated = 0;
    int steps = 0;
    for (int round = 0; round < warmRounds + rounds; ++round) {
        setUp();
        for (int s = 0; s < stepsPerRound; ++s) {
            if (Player* hero = game.GetPlayer()) hero->SetTargetSpeed(0.0f);
            const GameTestPeer::Timed t = GameTestPeer::Step(game, everyone);
            if (round < warmRounds) continue;
            micros.push_back(t.micros);
            allocated += t.allocations;
            ++steps;
        }
        Settle(game, 2);
    }
    for (auto _ : state) {
        // The figures are the rounds' own; the loop only satisfies the library.
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["worst_us"] = micros.empty() ? 0.0 : micros.back();
    state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(allocated) / steps : 0.0;
}

void BM_HeroBoosters(benchmark::State& state) {
    Game& game = StandingHero();
    Player* hero = game.GetPlayer();
    const physics::Vector2 at = hero->GetPosition();
    Measure(state, game, false, 10, 40, 20, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        // Every booster, long enough for the whole case; the speed boost adds nothing, so he stays put.
        h->StartInvincible(1000.0f);
        h->StartMedalLock(8.0f, 20.0f, 1000.0f);
        h->StartSpeedBoost(0.0f, 1000.0f);
        h->StartFrenzy(1000.0f, {at.x, at.y, 0.0f});
        h->StartMedalBonus(2.0f, 1000.0f);
        h->StartDamageBonus(2.0f, 1000.0f);
        Medals(h->GetPosition(), 150, 6.0f);
    });
    state.counters["aura"] = hero->GetShieldEffect() != nullptr ? 1 : 0;
    Stop();
}
BENCHMARK(BM_HeroBoosters)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Pickups(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 30, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        const physics::Vector2 at = h->GetPosition();
        // The last round's medals and power-ups that nobody took go first: the hero stands still, so they would
        // never scroll away, and each round would time its own pickups on top of every earlier round's.
        ObjectSpawner* objects = ObjectSpawner::Instance();
        for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
            if (dynamic_cast<Medal*>(node->value) != nullptr || dynamic_cast<PowerUp*>(node->value) != nullptr) {
                node->value->MarkUnspawn();
            }
        }
        Settle(game, 1);
        // 40 medals in the magnet's reach, 110 beyond it, the power-ups out of reach, an air strike overhead.
        h->StartMedalLock(5.0f, 20.0f, 1000.0f);
        Medals(at, 40, 4.5f);
        for (int i = 0; i < 110; ++i) {
            objects->SpawnLevelObject("Medal", {at.x + 12.0f + 0.8f * static_cast<float>(i % 55), at.y + 3.0f + static_cast<float>(i / 55)});
        }
        const char* powerUps[] = {"Shield", "Magnet", "RocketBooster", "DamageMultiplier", "MedalMultiplier",
                                  "FrenzyBooster", "AirStrikeCaller"};
        float x = at.x + 14.0f;
        for (const char* kind : powerUps) {
            objects->SpawnLevelObject(kind, {x, at.y + 6.0f});
            x += 2.5f;
        }
        if (!game.IsInAirStrike()) game.StartAirStrike({at.x, at.y, 0.0f});
    });
    Stop();
}
BENCHMARK(BM_Pickups)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Aliens(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 10, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        const physics::Vector2 at = h->GetPosition();
        const char* kinds[] = {"StaticEnemy", "StaticEnemy2", "BigStaticEnemy", "MovingEnemy"};
        ObjectSpawner* objects = ObjectSpawner::Instance();
        // Ten of each kind ahead of him, from bite reach to far off; he is invincible, so the near ones die
        // against him while the far ones watch and wait.
        for (int i = 0; i < 40; ++i) objects->SpawnLevelObject(kinds[i % 4], {at.x + 2.0f + 1.5f * static_cast<float>(i), at.y});
        h->StartInvincible(1000.0f);
        h->SetAttackName("Push", true);
    });
    Stop();
}
BENCHMARK(BM_Aliens)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Enemies(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 10, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        const physics::Vector2 at = h->GetPosition();
        const char* kinds[] = {"StaticEnemy", "StaticEnemy2", "BigStaticEnemy", "MovingEnemy", "HopperEnemy",
                               "UFOPatrolEnemy", "JumperEnemy", "BomberEnemy", "BikerEnemy", "Spider",
                               "NetThrowerEnemy", "DiggerEnemy", "HangerEnemy", "HammerSwingerEnemy", "Rocket",
                               "Mine", "Barrel", "ElectricRod"};
        constexpr int KINDS = sizeof(kinds) / sizeof(kinds[0]);
        ObjectSpawner* objects = ObjectSpawner::Instance();
        // The kinds in turn from bite reach to far off: the near ones meet him (he is invincible) while the far
        // ones wait, walk, fly or throw.
        for (int i = 0; i < 40; ++i) {
            objects->SpawnLevelObject(kinds[i % KINDS], {at.x + 2.0f + 1.5f * static_cast<float>(i), at.y});
        }
        h->StartInvincible(1000.0f);
    });
    Stop();
}
BENCHMARK(BM_Enemies)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
