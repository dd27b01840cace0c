// Golden trace of the physics engine: seeded scenes stepped and queried, every contact
// callback, step length and body state folded into a hash, and the hashes compared with
// the ones this engine gave when they were recorded. The game was tuned on exactly these
// results, so any change to them, however small, fails here; a faster engine must give
// the same bits.
//
// A deliberate behaviour change re-records the hashes: run this test, copy the "got"
// values it prints into the tables below, and say in the commit why the results moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "physics/World.h"

namespace {

using physics::Body;
using physics::Shape;
using physics::Vector2;
using physics::World;

// FNV-1a over the exact bits of every value.
class Trace {
public:
    void Add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    void Add(int v) { Add(static_cast<uint32_t>(v)); }
    void Add(bool v) { Add(static_cast<uint32_t>(v)); }
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const Vector2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const Body* body) { Add(body ? body->id : -1); }
    void Add(const Shape* shape) { Add(shape ? shape->id : -1); }
    // A checkpoint keeps the hash so far, so a failure shows where the trace first moved.
    void Checkpoint() { checkpoints.push_back(hash); }

    uint64_t hash = 14695981039346656037ull;
    std::vector<uint64_t> checkpoints;
};

// Integers only, so the scenes are the same with every standard library.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [lo, hi), in steps of 1/65536 of the range.
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 16) / 65536.0f; }
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint32_t state;
};

class GoldenTrace : public ::testing::Test {
protected:
    World world;
    Trace trace;
    std::vector<Body*> bodies;  // every body added and not removed, in order of addition

    void SetUp() override { world.SetGravity(40); }

    Body* NewBody(bool isStatic, Vector2 at, float mass = 1.0f) {
        Body* body = world.GetBody();
        body->Setup();
        body->Init(at);
        body->SetStatic(isStatic);
        if (!isStatic) body->SetMass(mass);
        return body;
    }
    Body* Finish(Body* body, bool listen) {
        if (listen) Listen(body);
        world.AddBody(body);
        bodies.push_back(body);
        return body;
    }
    Shape* Box(Vector2 half, float radius) {
        Shape* s = world.GetShape();
        s->SetupBox(-half, half, radius);
        return s;
    }
    Shape* Circle(float radius) {
        Shape* s = world.GetShape();
        s->SetupCircle({0, 0}, radius);
        return s;
    }
    Shape* Capsule(float halfLength, float radius) {
        Shape* s = world.GetShape();
        s->SetupCapsule({-halfLength, 0}, {halfLength, 0}, radius);
        return s;
    }
    Shape* Line(Vector2 p0, Vector2 p1, bool oneWay) {
        Shape* s = world.GetShape();
        s->SetupLine(p0, p1, oneWay);
        return s;
    }
    Shape* Pentagon(float radius) {
        static const Vector2 points[5] = {{0.3f, 0}, {0.09f, 0.285f}, {-0.243f, 0.176f}, {-0.243f, -0.176f},
                                          {0.09f, -0.285f}};
        Shape* s = world.GetShape();
        s->SetupPoly(points, 5, radius);
        return s;
    }
    Body* AddStatic(Vector2 at, Shape* shape, bool listen = false) {
        Body* body = NewBody(true, at);
        body->AddShape(shape);
        return Finish(body, listen);
    }

    // Every contact callback of a body goes into the trace, in the order they come.
    void Listen(Body* body) {
        body->SetCollisionNotifyCallback([this, body](const physics::CollisionInfo& info) {
            trace.Add(1);
            trace.Add(body);
            trace.Add(info.other);
            trace.Add(info.shape);
            trace.Add(info.normal);
            trace.Add(info.hitOffset);
            trace.Add(info.existingTime);
        });
        body->SetCollisionEndNotifyCallback([this, body](Body* other) {
            trace.Add(2);
            trace.Add(body);
            trace.Add(other);
        });
    }

    void Step() {
        trace.Add(world.Run());
        trace.Add(world.GetRunTime());
        for (const Body* body : bodies) {
            trace.Add(body->GetPosition());
            trace.Add(body->GetVelocity());
        }
    }

    void Remove(Body* body) {
        bodies.erase(std::find(bodies.begin(), bodies.end(), body));
        world.RemoveBody(body);
    }

    // Area queries, sweeps and rays over a region: what they report, in their order.
    void Probe(Random& rng, Vector2 lo, Vector2 hi, int count) {
        auto found = [this](Body* body) { trace.Add(body); };
        auto foundAt = [this](Body* body, float t) {
            trace.Add(body);
            trace.Add(t);
        };
        for (int i = 0; i < count; ++i) {
            Vector2 c(rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y));
            Vector2 h(rng.Range(0.1f, 1.5f), rng.Range(0.1f, 1.5f));
            trace.Add(3);
            world.QueryRect(c - h, c + h, found);
            trace.Add(4);
            world.QueryCircle(c, h.x, found);
            trace.Add(5);
            Vector2 v(rng.Range(-12, 12), rng.Range(-12, 12));
            world.QueryMovingRect(c - h * 0.5f, c + h * 0.5f, v, rng.Range(0.05f, 0.5f), foundAt);
            float angle = rng.Range(0, 6.2831853f);
            Vector2 end = c + Vector2(std::cos(angle), std::sin(angle)) * rng.Range(1, 25);
            physics::RayCastInfo info;
            info.fraction = i % 7 == 0 ? 0.5f : 1.0f;
            bool hit = world.RayCast(c, end, i % 5 == 0 ? 2 : ~0, info);
            trace.Add(6);
            trace.Add(hit);
            trace.Add(info.body);
            trace.Add(info.shape);
            trace.Add(info.fraction);
            trace.Add(info.point);
            trace.Add(info.normal);
        }
    }

    // A body of one of the kinds the game uses, by index.
    Body* AddLoose(int kind, Vector2 at, bool listen, float mass = 1.0f) {
        Body* body = NewBody(false, at, mass);
        switch (kind % 6) {
            case 0: body->AddShape(Box({0.3f, 0.3f}, 0.0f)); break;
            case 1: body->AddShape(Circle(0.3f)); break;
            case 2: body->AddShape(Box({0.25f, 0.2f}, 0.05f)); break;
            case 3: body->AddShape(Capsule(0.2f, 0.15f)); break;
            case 4: body->AddShape(Pentagon(0.02f)); break;
            default:  // two shapes, the second recorded under the first
                body->AddShape(Box({0.3f, 0.15f}, 0.0f));
                body->AddShape(Circle(0.15f));
                body->GetShape(1)->SetParent(body->GetShape(0));
                break;
        }
        return Finish(body, listen);
    }

    void ExpectTrace(const char* scene, uint64_t hash, const std::vector<uint64_t>& checkpoints) {
        std::string got;
        for (uint64_t c : trace.checkpoints) got += "0x" + Hex(c) + "ull, ";
        EXPECT_EQ(trace.hash, hash) << scene << " got 0x" << Hex(trace.hash) << "ull, checkpoints {" << got << "}";
        ASSERT_EQ(trace.checkpoints.size(), checkpoints.size()) << scene;
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            if (trace.checkpoints[i] != checkpoints[i]) {
                ADD_FAILURE() << scene << ": the trace first moved before checkpoint " << i;
                break;
            }
        }
    }

    static std::string Hex(uint64_t v) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
        return text;
    }
};

// A dense pile of every shape kind on a thick block, walled in, with an exactly aligned
// column, a one-way shelf, heavy and light bodies, drag, damping and speed limits.
TEST_F(GoldenTrace, DensePile) {
    Random rng(1);
    AddStatic({0, -5}, Box({12, 5}, 0.0f), true);
    AddStatic({-12.5f, 5}, Box({0.5f, 5}, 0.0f));
    AddStatic({12.5f, 5}, Box({0.5f, 5}, 0.0f));
    AddStatic({0, 0}, Line({4, 3}, {9, 3}, true), true);
    for (int i = 0; i < 8; ++i) AddLoose(0, {-10.0f, 0.3f + 0.6f * i}, true);  // exactly stacked
    for (int i = 0; i < 150; ++i) {
        Vector2 at((i % 15) * 1.4f - 9.0f + rng.Range(-0.2f, 0.2f), 1.0f + (i / 15) * 0.9f + rng.Range(0, 0.3f));
        Body* body = AddLoose(i, at, i % 3 != 2, i % 11 == 0 ? 3.0f : (i % 13 == 0 ? 0.3f : 1.0f));
        body->SetVelocity({rng.Range(-3, 3), rng.Range(-8, 0)});
        body->SetFriction(i % 4 == 0 ? 0.6f : 0.2f);
        if (i % 17 == 0) body->SetGravityDragCoeff(0.05f);
        if (i % 19 == 0) body->SetLinearDamping(0.5f);
        if (i % 23 == 0) body->SetSpeedLimitY(6.0f);
    }
    for (int step = 0; step < 150; ++step) {
        Step();
        if (step % 50 == 49) Probe(rng, {-12, 0}, {12, 8}, 60);
        if (step % 25 == 24) trace.Checkpoint();
    }
    ExpectTrace("dense pile", 0x79123bd138f05ee6ull,
                {0x0a48d877828f3124ull, 0x8100a918bbc8da8aull, 0xa1d5e9b2ef24f07cull, 0xc8bba80123c1ee36ull,
                 0x58d012f6a11d6eeeull, 0x79123bd138f05ee6ull});
}

// The runner's strip: ground lines joined end to end, one-way shelves, loose bodies that
// never meet the hero, pickups (sensors) that meet only the hero, and the hero itself with
// continuous collision, held at running speed; the steps it cuts short are part of the trace.
TEST_F(GoldenTrace, RunnerStrip) {
    Random rng(2);
    constexpr int GROUND = 1, LOOSE = 2, PICKUP = 4, HERO = 8;
    float y = 0;
    for (int i = 0; i < 60; ++i) {
        float next = std::min(std::max(y + rng.Range(-0.3f, 0.3f), -1.0f), 1.0f);
        Body* line = AddStatic({0, 0}, Line({i * 5.0f, y}, {(i + 1) * 5.0f, next}, false));
        line->SetCategory(GROUND);
        line->SetMask(LOOSE | HERO);
        y = next;
        if (i % 6 == 3) {
            Body* shelf = AddStatic({i * 5.0f, 3.0f}, Line({0, 0}, {4, 0.2f}, true));
            shelf->SetCategory(GROUND);
            shelf->SetMask(LOOSE | HERO);
        }
    }
    for (int i = 0; i < 80; ++i) {
        Body* body = AddLoose(i, {8 + rng.Range(0, 280), 2 + rng.Range(0, 3)}, i % 2 == 0);
        body->SetCategory(LOOSE);
        body->SetMask(GROUND | LOOSE);
    }
    Body* coin = nullptr;
    for (int i = 0; i < 40; ++i) {
        Shape* s = i % 2 ? Circle(0.4f) : Box({0.4f, 0.4f}, 0.0f);
        Body* pickup = AddStatic({8 + rng.Range(0, 280), 1.0f + rng.Range(0, 2)}, s, true);
        pickup->SetCategory(PICKUP);
        pickup->SetMask(HERO);
        if (i % 3 == 0) pickup->SetSensor(true); else s->SetSensor(true);
        if (i == 5) coin = pickup;
    }
    Body* hero = NewBody(false, {2, 2});
    hero->AddShape(Box({0.3f, 0.6f}, 0.05f));
    hero->SetUseCCD(true);
    hero->SetCategory(HERO);
    hero->SetMask(GROUND | PICKUP);
    hero->AddSensorMask(PICKUP);
    hero->SetShouldCollideCheck([coin](Body* other) { return other != coin; });
    Finish(hero, true);

    int step = 0;
    while (world.GetRunTime() < 12.0f) {
        hero->SetVelocityX(11.0f);
        if (step % 45 == 20) hero->SetVelocityY(14.0f);  // a jump now and then
        Step();
        if (++step % 50 == 0) trace.Checkpoint();
    }
    trace.Add(step);
    Probe(rng, {0, -1}, {150, 6}, 80);
    ExpectTrace("runner strip", 0xfc7b5dacf042d781ull,
                {0xe91719d51681289bull, 0x3ba403e6f738b482ull, 0x5365596f2e0d2000ull, 0xb4da8108b2dd5c1eull,
                 0x088face9704d64bfull, 0x609a36e3a1ac2f0aull, 0x98797a27bb3c775dull, 0x6442f4f5ddab7e0eull});
}

// Bodies removed and created before every step: pool slots and pair keys are reused, and
// a removal ends its contacts at once.
TEST_F(GoldenTrace, Churn) {
    Random rng(3);
    AddStatic({0, -5}, Box({30, 5}, 0.0f), true);
    std::vector<Body*> alive;
    size_t oldest = 0;
    int created = 0;
    auto spawn = [&] {
        Body* body = AddLoose(created, {rng.Range(-25, 25), rng.Range(0.5f, 12)}, created % 4 != 3);
        body->SetVelocity({rng.Range(-5, 5), rng.Range(-5, 5)});
        alive.push_back(body);
        ++created;
    };
    for (int i = 0; i < 200; ++i) spawn();
    for (int step = 0; step < 120; ++step) {
        for (int k = 0; k < 8; ++k) Remove(alive[oldest++]);
        for (int k = 0; k < 8; ++k) spawn();
        Step();
        if (step % 30 == 29) {
            Probe(rng, {-25, 0}, {25, 10}, 25);
            trace.Checkpoint();
        }
    }
    ExpectTrace("churn", 0x597c313156232611ull,
                {0xc269c158a6b8b524ull, 0x6c2de00c1e9a955eull, 0x3b61b04181335730ull, 0x597c313156232611ull});
}

// A static field of every kind, queried and cast through with nothing moving.
TEST_F(GoldenTrace, QueriesAndRays) {
    Random rng(4);
    for (int i = 0; i < 400; ++i) {
        Vector2 at(rng.Range(-60, 60), rng.Range(-60, 60));
        float s = rng.Range(0.3f, 1.5f);
        Shape* shape;
        switch (i % 5) {
            case 0: shape = Box({s, s * 0.7f}, 0.0f); break;
            case 1: shape = Circle(s); break;
            case 2: shape = Box({s, s}, 0.2f); break;
            case 3: shape = Capsule(s, 0.3f); break;
            default: shape = Pentagon(0.0f); break;
        }
        Body* body = AddStatic(at, shape);
        body->SetCategory(i % 2 ? 1 : 2);
        if (i % 9 == 0) body->SetEnabled(false);
        if (i % 13 == 0) shape->SetEnabled(false);
    }
    for (int i = 0; i < 60; ++i) AddLoose(i, {rng.Range(-60, 60), rng.Range(-60, 60)}, false)->SetGravityScale(0);
    Step();
    for (int round = 0; round < 4; ++round) {
        Probe(rng, {-60, -60}, {60, 60}, 500);
        trace.Checkpoint();
    }
    ExpectTrace("queries and rays", 0xa41521ab62fd9fbcull,
                {0x731ca9ce0486be5bull, 0x40605e04bb349cdaull, 0xd03bfccbad975796ull, 0xa41521ab62fd9fbcull});
}

}  // namespace
