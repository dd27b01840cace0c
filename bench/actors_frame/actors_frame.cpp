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
//   heroes_firing: the rifleman firing his fanned shots in a frenzy dash, 60 bullets in flight, a beam, five of the
//     hero's blasts and 30 targets; the animators' step is timed apart. Goal: under 80 µs, no allocation per shot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/Explosion.h"
#include "actors/GunBullet.h"
#include "actors/LaserBeam.h"
#include "actors/Medal.h"
#include "actors/Player.h"
#include "actors/PlayerSpeedController.h"
#include "actors/PowerUp.h"
#include "actors/StaticEnemy.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Engine.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/Constants.h"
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
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
    bench::StartSeededGame(engine, backend, 5, true);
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

// Rounds of set-up (untimed) and steps (timed); the first rounds only warm the pools. With animate, the animators
// are stepped once a step as the game steps them once a frame (its frame being one fixed step), so that clips
// (a blast's, which ends it) run at the game's pace; that step covers every animator of the scene, so it is timed
// apart (animators_us), and its allocations count with the actors'.
void Measure(benchmark::State& state, Game& game, bool everyone, int warmRounds, int rounds, int stepsPerRound,
             const std::function<void()>& setUp, bool animate = false) {
    std::vector<double> micros;
    std::vector<double> animMicros;
    long allocated = 0;
    int steps = 0;
    for (int round = 0; round < warmRounds + rounds; ++round) {
        setUp();
        for (int s = 0; s < stepsPerRound; ++s) {
            if (Player* hero = game.GetPlayer()) hero->SetTargetSpeed(0.0f);
            GameTestPeer::Timed t = GameTestPeer::Step(game, everyone);
            double anim = 0.0;
            if (animate) {
                const long before = allocations.load();
                const auto begin = GameTestPeer::Clock::now();
                engine::Animator::StepAll(physics::Constants::TIME_STEP, physics::Constants::TIME_STEP);
                anim = std::chrono::duration<double, std::micro>(GameTestPeer::Clock::now() - begin).count();
                t.allocations += allocations.load() - before;
            }
            if (round < warmRounds) continue;
            micros.push_back(t.micros);
            animMicros.push_back(anim);
            allocated += t.allocations;
            ++steps;
        }
        Settle(game, 2);
    }
    for (auto _ : state) {
        // The figures are the rounds' own; the loop only satisfies the library.
    }
    std::sort(micros.begin(), micros.end());
    std::sort(animMicros.begin(), animMicros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["worst_us"] = micros.empty() ? 0.0 : micros.back();
    state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(allocated) / steps : 0.0;
    if (animate) state.counters["animators_us"] = animMicros.empty() ? 0.0 : animMicros[animMicros.size() / 2];
}

// The hero stands still in every case, so nothing a round leaves behind ever scrolls away for the spawner to take
// back: each case hands the moving objects it no longer wants back to the pools before it lays out its next round,
// or it would time its own objects plus those of every round before.
template <typename Wanted>
void RetireMoving(Wanted&& retire) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr;) {
        auto* next = node->Next();
        if (retire(node->value)) node->value->MarkUnspawn();
        node = next;
    }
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
        // The last round's medals go first: he takes none of them in the untimed frames, so without this they
        // would crowd round him round after round and the magnet would pull hundreds instead of its 150.
        RetireMoving([](LevelObject* o) { return dynamic_cast<Medal*>(o) != nullptr; });
        Settle(game, 1);
        Medals(h->GetPosition(), 150, 6.0f);
    });
    state.counters["aura"] = hero->GetShieldEffect() != nullptr ? 1 : 0;
    Stop();
}
BENCHMARK(BM_HeroBoosters)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Pickups(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 40, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        const physics::Vector2 at = h->GetPosition();
        // The last round's medals and power-ups that nobody took go first.
        RetireMoving([](LevelObject* o) { return dynamic_cast<Medal*>(o) != nullptr || dynamic_cast<PowerUp*>(o) != nullptr; });
        Settle(game, 1);
        ObjectSpawner* objects = ObjectSpawner::Instance();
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
    }, true);
    Stop();
}
BENCHMARK(BM_Pickups)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Aliens(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 40, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        const physics::Vector2 at = h->GetPosition();
        const char* kinds[] = {"StaticEnemy", "StaticEnemy2", "BigStaticEnemy", "MovingEnemy"};
        ObjectSpawner* objects = ObjectSpawner::Instance();
        // The last round's survivors go first, or they would pile up on the same spots round after round.
        RetireMoving([](LevelObject* o) { return dynamic_cast<StaticEnemy*>(o) != nullptr; });
        Settle(game, 2);
        // Ten of each kind ahead of him, from bite reach to far off; he is invincible, so the near ones die
        // against him while the far ones watch and wait.
        for (int i = 0; i < 40; ++i) objects->SpawnLevelObject(kinds[i % 4], {at.x + 2.0f + 1.5f * static_cast<float>(i), at.y});
        h->StartInvincible(1000.0f);
        h->SetAttackName("Push", true);
    });
    Stop();
}
BENCHMARK(BM_Aliens)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The level objects a round left behind go back to their pools, so that the next round meets exactly the objects
// it spawns: the hero stands still, so nothing he leaves behind would ever be taken away, and each round would
// time its own enemies plus every survivor, reward and blast of all the rounds before. Every moving object goes,
// and of the still ones those of the named kinds (the ground stays).
void RetireRound(Game& game, std::initializer_list<const char*> stillKinds) {
    RetireMoving([](LevelObject*) { return true; });
    ObjectSpawner* objects = ObjectSpawner::Instance();
    for (auto* node = objects->GetStaticLevelObjectList().First(); node != nullptr;) {
        auto* next = node->Next();
        for (const char* kind : stillKinds) {
            if (node->value->GetName() == kind) node->value->MarkUnspawn();
        }
        node = next;
    }
    Settle(game, 1);
}

void BM_Enemies(benchmark::State& state) {
    Game& game = StandingHero();
    Measure(state, game, true, 40, 20, 30, [&] {
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        RetireRound(game, {"Mine", "ElectricRod"});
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

// The hero's fire in a frenzy: the rifleman in his own dash fires three bullets a shot, blind, as fast as his gun
// allows, among 60 bullets in flight, a beam and five of his blasts, with 30 targets ahead. Each round starts the
// scene again (untimed): what the last one left goes back, then a new beam, blasts and targets. Between steps,
// as a frame would, the spawner's pass retires what ended, the air is topped up to 60 bullets, and he is put back
// where he stands, as if the screen ran with him. The animators are stepped once a step, since his shots wait on
// his clip and the blasts' boxes are drawn by theirs; their step (every animator in the scene, not only the
// actors') is timed apart, as animators_us, and its allocations are counted with the actors'.
void BM_HeroesFiring(benchmark::State& state) {
    Game& game = StandingHero();
    {
        const physics::Vector2 at = game.GetPlayer()->GetPosition();
        if (game.GetPlayer()->GetName() != "Commando") {
            game.UnspawnPlayer();
            game.SpawnPlayer(std::string("Commando"), at);
            Settle(game, 30);
        }
    }
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // The game steps its animators once a frame; here once a step, the step being the game's fixed one.
    const float dt = physics::Constants::TIME_STEP;
    constexpr int BULLETS = 60;
    constexpr int WARM_ROUNDS = 10;
    constexpr int ROUNDS = 20;
    constexpr int STEPS = 20;
    constexpr float EFFECTS_END_SECONDS = 1.0f;

    // The live shots, beams and blasts in the spawner's list.
    struct Census {
        int bullets = 0;
        int beams = 0;
        int blasts = 0;
        int fresh = 0;  // bullets that have not flown a step yet: shots fired since the last Run
    };
    auto census = [&] {
        Census c;
        for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
            LevelObject* o = node->value;
            if (!o->IsEnabled() || o->NeedUnspawn()) continue;
            if (auto* bullet = dynamic_cast<GunBullet*>(o)) {
                ++c.bullets;
                if (bullet->GetTimer() == 0.0f) ++c.fresh;
            }
            if (dynamic_cast<LaserBeam*>(o) != nullptr) ++c.beams;
            if (dynamic_cast<Explosion*>(o) != nullptr) ++c.blasts;
        }
        return c;
    };

    // Bullets fanned over the targets make up for those that ended, each flying his range as his plain shots
    // do, so that the air holds 60 at the start of every step; they are fired between steps, untimed.
    int fanned = 0;
    auto topUp = [&](Player& h, physics::Vector2 from) {
        for (int i = census().bullets; i < BULLETS; ++i, ++fanned) {
            GunBullet* shot = h.SpawnGunBullet("Bullet", {from.x + 1.0f + 0.3f * static_cast<float>(fanned % 10), from.y + 1.2f});
            if (shot == nullptr) break;
            const float a = -0.35f + 0.7f * static_cast<float>(fanned % 12) / 11.0f;
            shot->SetDirection({std::cos(a), std::sin(a)});
            shot->SetRange(14.0f);
        }
    };

    physics::Vector2 stand;
    // The targets, some of which (the crates) the spawner keeps in its list of static objects.
    std::vector<engine::Ref<LevelObject>> targets;
    auto setUp = [&] {
        // What the last round left (targets still standing, the medals the fallen ones dropped, spent shots)
        // goes back to the pools first, so that every round starts from the same scene.
        RetireMoving([](LevelObject* o) { return o->IsEnabled(); });
        for (engine::Ref<LevelObject>& target : targets) {
            if (LevelObject* standing = target.Get()) standing->MarkUnspawn();
        }
        targets.clear();
        Settle(game, 2);
        Player* h = game.GetPlayer();
        if (h == nullptr) return;
        stand = h->GetPosition();
        h->StartFrenzy(1000.0f, {stand.x, stand.y, 0.0f});
        h->StartDash(1000.0f, 0);
        const char* kinds[] = {"StaticEnemy", "StaticEnemy2", "BigStaticEnemy", "MovingEnemy", "Crate"};
        for (int i = 0; i < 30; ++i) {
            targets.emplace_back(objects->SpawnLevelObject(kinds[i % 5], {stand.x + 4.0f + 0.9f * static_cast<float>(i), stand.y}));
        }
        for (int i = 0; i < 5; ++i) {
            auto* blast = dynamic_cast<Explosion*>(
                objects->SpawnLevelObject("Full_Explosion", {stand.x + 6.0f + 5.0f * static_cast<float>(i), stand.y + 1.0f}));
            if (blast == nullptr) continue;
            blast->SetMode(Explosion::EMODE::PLAYER);
            blast->SetDamage(1);
        }
        if (auto* beam = dynamic_cast<LaserBeam*>(objects->SpawnLevelObject("LaserBeam", {stand.x + 0.5f, stand.y + 1.2f}))) {
            beam->SetDamage(1);
        }
    };

    std::vector<double> micros;
    std::vector<double> animMicros;
    long allocated = 0;
    long allocatedInStep = 0;
    long shots = 0;
    long bulletsSeen = 0;
    long beamsSeen = 0;
    long blastsSeen = 0;
    int steps = 0;
    for (int round = 0; round < WARM_ROUNDS + ROUNDS; ++round) {
        setUp();
        for (int s = 0; s < STEPS; ++s) {
            Player* h = game.GetPlayer();
            // The frame's spawner pass, untimed: it retires the shots that ended, as every frame of the game does.
            objects->Run();
            if (h != nullptr && h->GetBody() != nullptr) {
                h->GetBody()->SetPosition(stand);
                h->GetBody()->SetVelocity({});
                topUp(*h, stand);
            }
            const Census before = census();
            const long stepBegan = allocations.load();
            GameTestPeer::Timed t = GameTestPeer::Step(game, true);
            const long allocsBefore = allocations.load();
            const auto begin = GameTestPeer::Clock::now();
            engine::Animator::StepAll(dt, dt);
            const double anim = std::chrono::duration<double, std::micro>(GameTestPeer::Clock::now() - begin).count();
            t.allocations += allocations.load() - allocsBefore;
            const long stepAllocations = allocations.load() - stepBegan;
            if (round < WARM_ROUNDS) continue;
            const Census after = census();
            micros.push_back(t.micros);
            animMicros.push_back(anim);
            allocated += t.allocations;
            // The whole step's, the world's step with its contact callbacks included: where shots hit.
            allocatedInStep += stepAllocations;
            shots += after.fresh;
            bulletsSeen += before.bullets;
            beamsSeen += before.beams;
            blastsSeen += before.blasts;
            ++steps;
        }
        // The game's clock runs on between rounds as it would after a burst of kills, long enough for the fallen's
        // death effects (0.8 s at most) to end and go back to their pools: the round's steps pass no frame time,
        // so without it each round's effects were still out when the next round's aliens fell, and the pools grew
        // for a dozen rounds.
        Settle(game, static_cast<int>(std::ceil(EFFECTS_END_SECONDS / backend.FrameTime())));
    }
    for (auto _ : state) {
    }
    std::sort(micros.begin(), micros.end());
    std::sort(animMicros.begin(), animMicros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["worst_us"] = micros.empty() ? 0.0 : micros.back();
    state.counters["animators_us"] = animMicros.empty() ? 0.0 : animMicros[animMicros.size() / 2];
    state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(allocated) / steps : 0.0;
    state.counters["step_allocs_per_step"] = steps > 0 ? static_cast<double>(allocatedInStep) / steps : 0.0;
    state.counters["allocs_per_shot"] = shots > 0 ? static_cast<double>(allocated) / shots : 0.0;
    state.counters["shots_per_step"] = steps > 0 ? static_cast<double>(shots) / steps : 0.0;
    state.counters["bullets"] = steps > 0 ? static_cast<double>(bulletsSeen) / steps : 0.0;
    state.counters["beams"] = steps > 0 ? static_cast<double>(beamsSeen) / steps : 0.0;
    state.counters["blasts"] = steps > 0 ? static_cast<double>(blastsSeen) / steps : 0.0;
    Stop();
}
BENCHMARK(BM_HeroesFiring)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
