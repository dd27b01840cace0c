// Micro-benchmarks of the physics kernel: Minkowski difference, closest points per
// shape-kind pair, polygon ray cast, and the box tree at 1,000 and 10,000 leaves.
// Each benchmark warms up first and then reports "allocs": heap allocations per
// iteration in steady state, counted by the operator new hook below (should be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "physics/AABBTree.h"
#include "physics/Shape.h"
#include "physics/Utility.h"
#include "physics/World.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the replaced new with free() after inlining and warns; the pairing is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using physics::AABB;
using physics::AABBTree;
using physics::Shape;
using physics::Utility;
using physics::Vector2;

namespace {

// Counts allocations made inside the timed loop only; Stop() right after the loop,
// before the benchmark's own bookkeeping (labels, counters) allocates.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& s) : state(s), start(g_allocations.load()) {}
    void Stop() {
        long long made = g_allocations.load() - start;
        state.counters["allocs"] = state.iterations() ? double(made) / double(state.iterations()) : 0;
    }

private:
    benchmark::State& state;
    long long start;
};

std::vector<Vector2> RegularPolygon(int n, Vector2 centre, float radius, float turn) {
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        float a = turn + 6.2831853f * i / n;
        pts.push_back(centre + Vector2(radius * std::cos(a), radius * std::sin(a)));
    }
    pts.push_back(pts[0]);
    return pts;
}

void BM_MinkowskiDifference(benchmark::State& state) {
    int n = int(state.range(0));
    auto a = RegularPolygon(n, {0, 0}, 1, 0.1f);
    auto b = RegularPolygon(n, {0.5f, 0.3f}, 0.8f, 0.4f);
    Utility::GetMinkowskiDifference(a.data(), n, b.data(), n, Utility::polyMD);
    AllocationCounter counter(state);
    for (auto _ : state) {
        int count = Utility::GetMinkowskiDifference(a.data(), n, b.data(), n, Utility::polyMD);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    counter.Stop();
}
BENCHMARK(BM_MinkowskiDifference)->Arg(4)->Arg(8)->Arg(16);

enum Kind { CIRCLE, BOX, CAPSULE, LINE, POLYGON8 };
const char* KIND_NAMES[] = {"circle", "box", "capsule", "line", "polygon8"};

void SetupKind(Shape& shape, Kind kind, Vector2 at, std::vector<Vector2>& storage) {
    switch (kind) {
        case CIRCLE: shape.SetupCircle(at, 0.5f); break;
        case BOX: shape.SetupBox(at - Vector2(0.5f, 0.5f), at + Vector2(0.5f, 0.5f), 0.0f); break;
        case CAPSULE: shape.SetupCapsule(at - Vector2(0, 0.4f), at + Vector2(0, 0.4f), 0.3f); break;
        case LINE: shape.SetupLine(at - Vector2(1, 0), at + Vector2(1, 0), false); break;
        case POLYGON8:
            storage = RegularPolygon(8, at, 0.6f, 0.2f);
            shape.SetupPoly(storage.data(), 8, 0.05f);
            break;
    }
    shape.RefreshTransformPoints();
}

// The narrow phase's kernel work per pair: difference plus the closest point of it
// to the origin.
void BM_ClosestPoints(benchmark::State& state) {
    Kind ka = Kind(state.range(0));
    Kind kb = Kind(state.range(1));
    state.SetLabel(std::string(KIND_NAMES[ka]) + "-" + KIND_NAMES[kb]);
    Shape a, b;
    std::vector<Vector2> sa, sb;
    SetupKind(a, ka, {0, 0}, sa);
    SetupKind(b, kb, {0.7f, 1.3f}, sb);
    AllocationCounter counter(state);
    for (auto _ : state) {
        int n = Utility::GetMinkowskiDifference(a.transformPoints.data(), a.numPoints, b.transformPoints.data(),
                                                b.numPoints, Utility::polyMD);
        int edge = 0;
        Vector2 c = Utility::GetClosestPointOnPolygon(Utility::polyMD, n, Vector2(0, 0), edge);
        benchmark::DoNotOptimize(c);
    }
    counter.Stop();
}
BENCHMARK(BM_ClosestPoints)->ArgsProduct({{CIRCLE, BOX, CAPSULE, LINE, POLYGON8}, {CIRCLE, BOX, CAPSULE, LINE, POLYGON8}});

void BM_RayCastPolygon(benchmark::State& state) {
    int n = int(state.range(0));
    auto poly = RegularPolygon(n, {0, 0}, 1, 0.3f);
    float radius = state.range(1) ? 0.2f : 0.0f;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> dist(-4, 4);
    std::vector<std::pair<Vector2, Vector2>> rays;
    for (int i = 0; i < 256; ++i) rays.push_back({{dist(rng), 5}, {dist(rng) * 0.3f, -5}});
    size_t i = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        float f;
        Vector2 normal;
        const auto& r = rays[i++ & 255];
        bool hit = Utility::RayCastPolygon(poly.data(), n, radius, r.first, r.second, f, normal);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(f);
    }
    counter.Stop();
}
BENCHMARK(BM_RayCastPolygon)->ArgsProduct({{1, 4, 16}, {0, 1}});

struct TreeScene {
    AABBTree<int> tree;
    std::vector<AABBTree<int>::Node*> nodes;
    std::vector<AABB> boxes;

    explicit TreeScene(int leaves) {
        std::mt19937 rng(17);
        // About the density of a runner level: 30 leaves per 100 x 10 units.
        float width = leaves * 3.0f;
        std::uniform_real_distribution<float> x(0, width), y(-5, 15), s(0.3f, 2.0f);
        for (int i = 0; i < leaves; ++i) {
            Vector2 lo(x(rng), y(rng));
            boxes.push_back(AABB(lo, lo + Vector2(s(rng), s(rng))));
            nodes.push_back(tree.CreateNode(boxes.back(), i));
        }
    }
};

void BM_TreeInsert(benchmark::State& state) {
    TreeScene scene(int(state.range(0)));
    // Steady state: remove and insert again, so pooled nodes are reused.
    size_t i = 0;
    size_t count = scene.nodes.size();
    for (size_t k = 0; k < count; ++k) {
        scene.tree.DestroyNode(scene.nodes[k]);
        scene.nodes[k] = scene.tree.CreateNode(scene.boxes[k], int(k));
    }
    AllocationCounter counter(state);
    for (auto _ : state) {
        size_t k = i++ % count;
        scene.tree.DestroyNode(scene.nodes[k]);
        scene.nodes[k] = scene.tree.CreateNode(scene.boxes[k], int(k));
    }
    counter.Stop();
    state.SetLabel("destroy + create");
}
BENCHMARK(BM_TreeInsert)->Arg(1000)->Arg(10000);

void BM_TreeMove(benchmark::State& state) {
    TreeScene scene(int(state.range(0)));
    size_t count = scene.nodes.size();
    const Vector2 step(10.0f / 30.0f, 0.0f);  // a runner body's motion per step
    size_t i = 0;
    auto moveOne = [&](size_t k) {
        scene.boxes[k].Translate(step);
        scene.tree.MoveNode(scene.nodes[k], scene.boxes[k], step);
    };
    for (size_t k = 0; k < count * 4; ++k) moveOne(k % count);
    AllocationCounter counter(state);
    for (auto _ : state) moveOne(i++ % count);
    counter.Stop();
}
BENCHMARK(BM_TreeMove)->Arg(1000)->Arg(10000);

void BM_TreeAllPairs(benchmark::State& state) {
    TreeScene scene(int(state.range(0)));
    long long pairs = 0;
    scene.tree.QueryAllPairs([&](int, int) { ++pairs; });
    AllocationCounter counter(state);
    for (auto _ : state) {
        pairs = 0;
        scene.tree.QueryAllPairs([&](int, int) { ++pairs; });
        benchmark::DoNotOptimize(pairs);
    }
    counter.Stop();
    state.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_TreeAllPairs)->Arg(1000)->Arg(10000);

// A whole world step in a game-like strip: ground pieces, loose bodies and pickups that
// the hero runs through, contacts beginning and ending all the time. After a warm-up
// the step must not touch the heap.
void BM_WorldStep(benchmark::State& state) {
    auto world = std::make_unique<physics::World>();
    world->SetGravity(40);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    auto add = [&](bool isStatic, Vector2 at, bool circle, float size, int category, int mask) {
        physics::Body* body = world->GetBody();
        body->Setup();
        body->SetStatic(isStatic);
        body->Init(at);
        if (!isStatic) body->SetMass(1);
        body->SetCategory(category);
        body->SetMask(mask);
        physics::Shape* shape = world->GetShape();
        if (circle) {
            shape->SetupCircle({0, 0}, size);
        } else {
            shape->SetupBox({-size, -size}, {size, size}, 0);
        }
        body->AddShape(shape);
        world->AddBody(body);
        return body;
    };
    for (int i = 0; i < 60; ++i) {
        physics::Body* ground = world->GetBody();
        ground->Setup();
        ground->SetStatic(true);
        ground->SetMask(0xFFFF);
        physics::Shape* line = world->GetShape();
        line->SetupLine({i * 5.0f, 0}, {(i + 1) * 5.0f, 0}, true);
        ground->AddShape(line);
        world->AddBody(ground);
    }
    int loose = int(state.range(0));
    for (int i = 0; i < loose; ++i) add(false, {5 + unit(rng) * 290, 1 + unit(rng) * 3}, i % 2, 0.3f, 2, 3);
    for (int i = 0; i < 50; ++i) {
        add(true, {5 + unit(rng) * 290, 1 + unit(rng)}, false, 0.4f, 4, 8)->GetShape(0)->SetSensor(true);
    }
    physics::Body* hero = add(false, {1, 1}, false, 0.5f, 8, 5);
    hero->SetUseCCD(true);
    int contacts = 0;
    hero->SetCollisionNotifyCallback([&](const physics::CollisionInfo&) { ++contacts; });

    // The hero runs back and forth over the strip, so pairs keep starting and ending.
    auto step = [&](long i) {
        float vx = (i / 800) % 2 ? -11.0f : 11.0f;
        hero->SetVelocityX(vx);
        world->Run();
    };
    long i = 0;
    for (; i < 3200; ++i) step(i);
    AllocationCounter counter(state);
    for (auto _ : state) step(i++);
    counter.Stop();
    state.counters["contacts"] = double(contacts);
}
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
