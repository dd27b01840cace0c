// The cost of one engine frame with a busy scene: 10,000 scene objects, 1,000 active behaviours and 200
// running routines, on the headless backend, with and without its draw step. Target: under 0.1 ms a frame. Also the memory one scene object
// takes (a bare object, and one with a behaviour).
#include <benchmark/benchmark.h>
#include <malloc.h>


#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "AllocationHook.h"

namespace {

constexpr int OBJECTS = 10'000;
constexpr int BEHAVIOURS = 1'000;
constexpr int ROUTINES = 200;

// Work of the size a small game script does: read and write its transform.
class Drifter : public engine::Behaviour {
public:
    void Update() override {
        engine::Transform& t = GetTransform();
        engine::Vector3 p = t.LocalPosition();
        p.x += 0.01f;
        if (p.x > 10.0f) p.x = -10.0f;
        t.SetLocalPosition(p);
    }
};

engine::Routine Pulse(engine::Transform& t) {
    for (;;) {
        co_await engine::NextFrame{};
        t.SetLocalRotation(t.LocalRotation() + 1.0f);
    }
}

// Roots carry the behaviours; each root has nine plain children, so there are 10,000 objects in all.
void BuildScene() {
    engine::Engine& engine = engine::Engine::Instance();
    engine.ResetForTests();
    for (int i = 0; i < OBJECTS / 10; ++i) {
        engine::SceneObject* root = engine::SceneObject::Create("Root");
        for (int c = 0; c < 9; ++c) engine::SceneObject::Create("Child", root);
        auto* drifter = root->AddComponent<Drifter>();
        if (i < ROUTINES) drifter->StartRoutine(Pulse(root->GetTransform()));
    }
    engine.RunFrame();  // everything starts; later frames are the steady state
}

// The headless backend with its render step left out: what the engine's own bookkeeping costs.
class NoDrawBackend : public engine::HeadlessBackend {
public:
    void Render(engine::Engine&) override {}
};

// Arg 1: the full headless frame, drawing included; arg 0: without the draw step.
void BM_EngineFrame(benchmark::State& state) {
    engine::HeadlessBackend drawing;
    NoDrawBackend notDrawing;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(state.range(0) != 0 ? static_cast<engine::Backend*>(&drawing) : &notDrawing);
    BuildScene();
    const long allocationsBefore = allocations.load();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["behaviours"] = static_cast<double>(engine.BehaviourCount());
    state.counters["routines"] = static_cast<double>(engine.RoutineCount());
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_EngineFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_MemoryPerSceneObject(benchmark::State& state) {
    const bool withBehaviour = state.range(0) != 0;
    engine::Engine& engine = engine::Engine::Instance();
    double perObject = 0;
    for (auto _ : state) {
        engine.ResetForTests();
        const std::size_t before = HeapInUse();
        for (int i = 0; i < OBJECTS; ++i) {
            engine::SceneObject* o = engine::SceneObject::Create("Object");
            if (withBehaviour) o->AddComponent<Drifter>();
        }
        perObject = static_cast<double>(HeapInUse() - before) / OBJECTS;
        state.PauseTiming();
        engine.ResetForTests();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = perObject;
}
BENCHMARK(BM_MemoryPerSceneObject)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
