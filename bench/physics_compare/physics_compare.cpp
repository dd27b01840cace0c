// Runs the same seeded scenes through our physics engine, Box2D 2.4 and Chipmunk 7 in
// one process, single thread, dt 1/30, gravity -40, fixed rotation, no restitution, no
// sleeping, and prints the median time per step (or per query) and our ratio to each
// peer. Two profiles: "parity" (the peers run our iteration counts, 4 velocity and 2
// position passes) and "defaults" (each engine's own defaults).
//
//   bench_physics_compare [--runs N] [--scene NAME] [--engine NAME] [--profile NAME] [--callgrind]
//
// With --callgrind one configuration runs once and only its measured part is collected
// (run under valgrind --tool=callgrind --collect-atstart=no); it prints "steps=N".

#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "physics/World.h"

// Every heap allocation of the process, ours and the peers' libraries alike, is counted
// while a scene asks for it (glibc's own allocator does the work).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}
namespace {
bool countingHeap = false;
long heapCalls = 0;
}  // namespace
extern "C" {
void* malloc(size_t n) {
    heapCalls += countingHeap;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    heapCalls += countingHeap;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    heapCalls += countingHeap;
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    heapCalls += countingHeap;
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    heapCalls += countingHeap;
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
}

namespace {

constexpr float DT = 1.0f / 30.0f;
constexpr float GRAVITY = 40.0f;
constexpr float FRICTION = 0.2f;
constexpr float QUERY_SIZE = 2.0f;

struct V {
    float x, y;
};

// Collision filter: two shapes meet when each one's category is in the other's mask.
struct Filter {
    unsigned category = 1;
    unsigned mask = 0xFFFF;
};

// What a scene needs of an engine; handles are small integers.
class Engine {
public:
    virtual ~Engine() = default;
    virtual int AddStaticBox(V c, V half, bool sensor, Filter f = {}) = 0;
    virtual int AddStaticCircle(V c, float r) = 0;
    virtual int AddStaticSegment(V a, V b) = 0;
    virtual int AddDynamicBox(V c, V half, bool ccd, Filter f = {}) = 0;
    virtual int AddDynamicCircle(V c, float r, Filter f = {}) = 0;
    virtual void Remove(int handle) = 0;
    virtual void SetVelocity(int handle, V v) = 0;
    virtual V GetVelocity(int handle) = 0;
    virtual V Position(int handle) = 0;
    // One step; returns the simulated time it took (ours may cut a step short).
    virtual float Step() = 0;
    virtual bool RayCast(V p0, V p1, float& fraction) = 0;
    virtual int QueryBox(V lo, V hi) = 0;
    // Pairs of shapes in touch after the last step (sensor contacts included).
    virtual int TouchingContacts() = 0;
};

template <typename T>
int Store(std::vector<T>& slots, std::vector<int>& free, T value) {
    if (!free.empty()) {
        int h = free.back();
        free.pop_back();
        slots[h] = value;
        return h;
    }
    slots.push_back(value);
    return int(slots.size()) - 1;
}

// ---------------------------------------------------------------------------------
class OurEngine : public Engine {
public:
    OurEngine() : world(std::make_unique<physics::World>()) { world->SetGravity(GRAVITY); }

    int AddStaticBox(V c, V half, bool sensor, Filter f) override {
        physics::Shape* s = world->GetShape();
        s->SetupBox({-half.x, -half.y}, {half.x, half.y}, 0.0f);
        s->SetSensor(sensor);
        return Add(true, c, s, false, f);
    }
    int AddStaticCircle(V c, float r) override {
        physics::Shape* s = world->GetShape();
        s->SetupCircle({0, 0}, r);
        return Add(true, c, s, false);
    }
    int AddStaticSegment(V a, V b) override {
        physics::Shape* s = world->GetShape();
        s->SetupLine({a.x, a.y}, {b.x, b.y}, false);
        return Add(true, {0, 0}, s, false);
    }
    int AddDynamicBox(V c, V half, bool ccd, Filter f) override {
        physics::Shape* s = world->GetShape();
        s->SetupBox({-half.x, -half.y}, {half.x, half.y}, 0.0f);
        return Add(false, c, s, ccd, f);
    }
    int AddDynamicCircle(V c, float r, Filter f) override {
        physics::Shape* s = world->GetShape();
        s->SetupCircle({0, 0}, r);
        return Add(false, c, s, false, f);
    }
    void Remove(int h) override {
        world->RemoveBody(bodies[h]);
        bodies[h] = nullptr;
        free.push_back(h);
    }
    void SetVelocity(int h, V v) override { bodies[h]->SetVelocity({v.x, v.y}); }
    V GetVelocity(int h) override { return {bodies[h]->GetVelocity().x, bodies[h]->GetVelocity().y}; }
    V Position(int h) override { return {bodies[h]->GetPosition().x, bodies[h]->GetPosition().y}; }
    float Step() override { return world->Run(); }
    bool RayCast(V p0, V p1, float& fraction) override {
        physics::RayCastInfo info;
        info.fraction = 1.0f;
        bool hit = world->RayCast({p0.x, p0.y}, {p1.x, p1.y}, ~0, info);
        fraction = info.fraction;
        return hit;
    }
    int QueryBox(V lo, V hi) override {
        count = 0;
        world->QueryRect({lo.x, lo.y}, {hi.x, hi.y}, counter);
        return count;
    }
    int TouchingContacts() override {
        int n = 0;
        for (auto* node = world->GetCollisionPairMap().GetActiveRoot(); node; node = node->next) ++n;
        return n;
    }

private:
    int Add(bool isStatic, V c, physics::Shape* shape, bool ccd, Filter f = {}) {
        physics::Body* b = world->GetBody();
        b->Setup();
        b->SetCategory(int(f.category));
        b->SetMask(int(f.mask));
        b->SetStatic(isStatic);
        b->Init({c.x, c.y});
        if (!isStatic) b->SetMass(1.0f);
        b->SetFriction(FRICTION);
        b->SetUseCCD(ccd);
        b->AddShape(shape);
        world->AddBody(b);
        return Store(bodies, free, b);
    }

    std::unique_ptr<physics::World> world;
    std::vector<physics::Body*> bodies;
    std::vector<int> free;
    int count = 0;
    physics::World::QueryDelegate counter = [this](physics::Body*) { ++count; };
};

// ---------------------------------------------------------------------------------
class Box2DEngine : public Engine {
public:
    // Continuous collision only in the scenes where ours has it: Box2D's applies to every
    // dynamic body against static ones, which costs several times a step in a pile.
    Box2DEngine(bool parity, bool continuous) : world(b2Vec2(0.0f, -GRAVITY)) {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(continuous);
        velocityIterations = parity ? 4 : 8;
        positionIterations = parity ? 2 : 3;
    }

    int AddStaticBox(V c, V half, bool sensor, Filter f) override {
        b2PolygonShape s;
        s.SetAsBox(half.x, half.y);
        return Add(b2_staticBody, c, s, sensor, false, f);
    }
    int AddStaticCircle(V c, float r) override {
        b2CircleShape s;
        s.m_radius = r;
        return Add(b2_staticBody, c, s, false, false);
    }
    int AddStaticSegment(V a, V b) override {
        b2EdgeShape s;
        s.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        return Add(b2_staticBody, {0, 0}, s, false, false);
    }
    int AddDynamicBox(V c, V half, bool ccd, Filter f) override {
        b2PolygonShape s;
        s.SetAsBox(half.x, half.y);
        return Add(b2_dynamicBody, c, s, false, ccd, f);
    }
    int AddDynamicCircle(V c, float r, Filter f) override {
        b2CircleShape s;
        s.m_radius = r;
        return Add(b2_dynamicBody, c, s, false, false, f);
    }
    void Remove(int h) override {
        world.DestroyBody(bodies[h]);
        bodies[h] = nullptr;
        free.push_back(h);
    }
    void SetVelocity(int h, V v) override { bodies[h]->SetLinearVelocity(b2Vec2(v.x, v.y)); }
    V GetVelocity(int h) override { return {bodies[h]->GetLinearVelocity().x, bodies[h]->GetLinearVelocity().y}; }
    V Position(int h) override { return {bodies[h]->GetPosition().x, bodies[h]->GetPosition().y}; }
    float Step() override {
        world.Step(DT, velocityIterations, positionIterations);
        return DT;
    }
    bool RayCast(V p0, V p1, float& fraction) override {
        Closest closest;
        world.RayCast(&closest, b2Vec2(p0.x, p0.y), b2Vec2(p1.x, p1.y));
        fraction = closest.fraction;
        return closest.hit;
    }
    int QueryBox(V lo, V hi) override {
        // Box2D reports fat boxes only; test the real shapes as our query does.
        Overlap overlap;
        overlap.box.SetAsBox((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f);
        overlap.at.Set(b2Vec2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f), 0.0f);
        b2AABB aabb;
        aabb.lowerBound.Set(lo.x, lo.y);
        aabb.upperBound.Set(hi.x, hi.y);
        world.QueryAABB(&overlap, aabb);
        return overlap.count;
    }
    int TouchingContacts() override {
        int n = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
        return n;
    }

private:
    struct Closest : b2RayCastCallback {
        bool hit = false;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float f) override {
            hit = true;
            fraction = f;
            return f;
        }
    };
    struct Overlap : b2QueryCallback {
        b2PolygonShape box;
        b2Transform at;
        int count = 0;
        bool ReportFixture(b2Fixture* fixture) override {
            if (b2TestOverlap(fixture->GetShape(), 0, &box, 0, fixture->GetBody()->GetTransform(), at)) ++count;
            return true;
        }
    };

    int Add(b2BodyType type, V c, const b2Shape& shape, bool sensor, bool bullet, Filter f = {}) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(c.x, c.y);
        bd.fixedRotation = true;
        bd.bullet = bullet;
        b2Body* body = world.CreateBody(&bd);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = FRICTION;
        fd.restitution = 0.0f;
        fd.density = 1.0f;
        fd.isSensor = sensor;
        fd.filter.categoryBits = uint16(f.category);
        fd.filter.maskBits = uint16(f.mask);
        body->CreateFixture(&fd);
        if (type == b2_dynamicBody) {
            b2MassData md;
            md.mass = 1.0f;
            md.center.SetZero();
            md.I = 0.0f;
            body->SetMassData(&md);
        }
        return Store(bodies, free, body);
    }

    b2World world;
    int velocityIterations;
    int positionIterations;
    std::vector<b2Body*> bodies;
    std::vector<int> free;
};

// ---------------------------------------------------------------------------------
class ChipmunkEngine : public Engine {
public:
    explicit ChipmunkEngine(bool parity) : space(cpSpaceNew()) {
        cpSpaceSetGravity(space, cpv(0, -GRAVITY));
        cpSpaceSetIterations(space, parity ? 4 : 10);
        queryBox = cpBoxShapeNew(nullptr, QUERY_SIZE, QUERY_SIZE, 0);
    }
    ~ChipmunkEngine() override {
        for (size_t h = 0; h < items.size(); ++h)
            if (items[h].body) Remove(int(h));
        cpShapeFree(queryBox);
        cpSpaceFree(space);
    }

    int AddStaticBox(V c, V half, bool sensor, Filter f) override {
        cpBody* body = NewStatic(c);
        cpShape* s = cpBoxShapeNew(body, 2 * half.x, 2 * half.y, 0);
        cpShapeSetSensor(s, sensor);
        return Add(body, s, f);
    }
    int AddStaticCircle(V c, float r) override {
        cpBody* body = NewStatic(c);
        return Add(body, cpCircleShapeNew(body, r, cpvzero));
    }
    int AddStaticSegment(V a, V b) override {
        cpBody* body = NewStatic({0, 0});
        return Add(body, cpSegmentShapeNew(body, cpv(a.x, a.y), cpv(b.x, b.y), 0));
    }
    int AddDynamicBox(V c, V half, bool, Filter f) override {  // Chipmunk has no continuous collision
        cpBody* body = NewDynamic(c);
        return Add(body, cpBoxShapeNew(body, 2 * half.x, 2 * half.y, 0), f);
    }
    int AddDynamicCircle(V c, float r, Filter f) override {
        cpBody* body = NewDynamic(c);
        return Add(body, cpCircleShapeNew(body, r, cpvzero), f);
    }
    void Remove(int h) override {
        cpSpaceRemoveShape(space, items[h].shape);
        cpSpaceRemoveBody(space, items[h].body);
        cpShapeFree(items[h].shape);
        cpBodyFree(items[h].body);
        items[h] = {};
        free.push_back(h);
    }
    void SetVelocity(int h, V v) override { cpBodySetVelocity(items[h].body, cpv(v.x, v.y)); }
    V GetVelocity(int h) override {
        cpVect v = cpBodyGetVelocity(items[h].body);
        return {float(v.x), float(v.y)};
    }
    V Position(int h) override {
        cpVect p = cpBodyGetPosition(items[h].body);
        return {float(p.x), float(p.y)};
    }
    float Step() override {
        cpSpaceStep(space, DT);
        return DT;
    }
    bool RayCast(V p0, V p1, float& fraction) override {
        cpSegmentQueryInfo info;
        cpShape* hit = cpSpaceSegmentQueryFirst(space, cpv(p0.x, p0.y), cpv(p1.x, p1.y), 0, CP_SHAPE_FILTER_ALL, &info);
        fraction = hit ? float(info.alpha) : 1.0f;
        return hit != nullptr;
    }
    int QueryBox(V lo, V hi) override {
        // An exact shape query with a box of the query's size (BB queries test boxes only);
        // every query of the scene has the same size.
        cpShapeUpdate(queryBox, cpTransformTranslate(cpv((lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5)));
        int count = 0;
        cpSpaceShapeQuery(space, queryBox, [](cpShape*, cpContactPointSet*, void* data) { ++*static_cast<int*>(data); },
                          &count);
        return count;
    }
    int TouchingContacts() override {
        // Each dynamic body's arbiters; one between two dynamic bodies is seen from both.
        int halves = 0;
        for (const Item& item : items) {
            if (!item.body || cpBodyGetType(item.body) != CP_BODY_TYPE_DYNAMIC) continue;
            cpBodyEachArbiter(
                item.body,
                [](cpBody* body, cpArbiter* arb, void* data) {
                    if (cpArbiterGetCount(arb) == 0) return;
                    cpBody *a, *b;
                    cpArbiterGetBodies(arb, &a, &b);
                    cpBody* other = a == body ? b : a;
                    *static_cast<int*>(data) += cpBodyGetType(other) == CP_BODY_TYPE_DYNAMIC ? 1 : 2;
                },
                &halves);
        }
        return halves / 2;
    }

private:
    struct Item {
        cpBody* body = nullptr;
        cpShape* shape = nullptr;
    };
    cpBody* NewStatic(V c) {
        cpBody* body = cpBodyNewStatic();
        cpBodySetPosition(body, cpv(c.x, c.y));
        cpSpaceAddBody(space, body);
        return body;
    }
    cpBody* NewDynamic(V c) {
        cpBody* body = cpBodyNew(1.0, INFINITY);  // infinite moment: fixed rotation
        cpBodySetPosition(body, cpv(c.x, c.y));
        cpSpaceAddBody(space, body);
        return body;
    }
    int Add(cpBody* body, cpShape* shape, Filter f = {}) {
        cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, f.category, f.mask));
        // Chipmunk multiplies the two frictions; this gives the same 0.2 per contact.
        cpShapeSetFriction(shape, std::sqrt(FRICTION));
        cpShapeSetElasticity(shape, 0);
        cpSpaceAddShape(space, shape);
        return Store(items, free, Item{body, shape});
    }

    cpSpace* space;
    cpShape* queryBox;
    std::vector<Item> items;
    std::vector<int> free;
};

// ---------------------------------------------------------------------------------
// Scenes. Each builds its world (not timed), then runs the timed part and reports the
// number of timed units (steps or queries) and a checksum to compare the engines by.

struct SceneResult {
    long units = 0;
    double seconds = 0;
    double checksum = 0;
    // What the engine did, so a reader can see the three did the same work: dynamic
    // bodies kept above the bottom of the ground (and their count), their mean height,
    // and the shape pairs in touch after the last step.
    int kept = -1;
    int total = 0;
    double meanHeight = 0;
    int touching = 0;
    // Heap allocations in the first 100 steps and in the rest.
    long heapFirst = -1;
    long heapLater = 0;
};

using Clock = std::chrono::steady_clock;

template <typename Fn>
double Timed(Fn&& fn) {
    CALLGRIND_TOGGLE_COLLECT;
    auto start = Clock::now();
    fn();
    auto end = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    return std::chrono::duration<double>(end - start).count();
}

// Ground blocks are 10 units thick with their top at y = 0; a body below -10 was lost.
constexpr float LOST_BELOW = -10.0f;

void Census(Engine& e, const std::vector<int>& dynamic, SceneResult& r) {
    r.kept = 0;
    r.total = int(dynamic.size());
    double sum = 0;
    for (int h : dynamic) {
        float y = e.Position(h).y;
        if (y > LOST_BELOW) {
            ++r.kept;
            sum += y;
        }
    }
    r.meanHeight = r.kept ? sum / r.kept : 0;
    r.touching = e.TouchingContacts();
}

SceneResult Rain(Engine& e, int count) {
    std::mt19937 rng(1000 + count);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    // Thick enough that nothing falling from the top rows passes through in one step.
    e.AddStaticBox({0, -5.0f}, {60, 5.0f}, false);
    std::vector<int> bodies;
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        V at{(i % columns - columns / 2) * 1.0f + jitter(rng), 1.0f + (i / columns) * 1.0f + jitter(rng)};
        bodies.push_back(i % 2 ? e.AddDynamicCircle(at, 0.3f) : e.AddDynamicBox(at, {0.3f, 0.3f}, false));
    }
    SceneResult r;
    r.units = 300;
    heapCalls = 0;
    r.seconds = Timed([&] {
        countingHeap = true;
        for (int s = 0; s < r.units; ++s) {
            if (s == 100) {
                r.heapFirst = heapCalls;
                heapCalls = 0;
            }
            e.Step();
        }
        countingHeap = false;
    });
    r.heapLater = heapCalls;
    Census(e, bodies, r);
    r.checksum = r.meanHeight;
    return r;
}

SceneResult RunnerStrip(Engine& e) {
    // As in the game: loose bodies meet the ground and each other but not the hero;
    // pickups (sensors) meet only the hero.
    const Filter loose{2, 1 | 2};
    const Filter pickup{4, 8};
    const Filter heroFilter{8, 1 | 4};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // Ground: 140 line pieces of 5 units with gentle height changes.
    std::vector<float> ground{0.0f};
    for (int i = 0; i < 140; ++i) {
        float next = std::clamp(ground.back() + (unit(rng) - 0.5f) * 0.6f, -1.0f, 1.0f);
        e.AddStaticSegment({i * 5.0f, ground.back()}, {(i + 1) * 5.0f, next});
        ground.push_back(next);
    }
    // Loose bodies start just above the ground: a two-sided line lets through a body whose
    // centre crosses it within one step, and only the hero is continuous, so each falls
    // less than 0.4 units (under 6 units/s at the line) and no engine loses one.
    auto groundAt = [&](float x) {
        int i = std::clamp(int(x / 5.0f), 0, 139);
        float t = x / 5.0f - float(i);
        return ground[i] + (ground[i + 1] - ground[i]) * t;
    };
    std::vector<int> dynamic;
    for (int i = 0; i < 200; ++i) {
        float x = 10 + i * 3.4f + unit(rng) * 2.0f;  // spaced so that no two start overlapping
        V half{0.2f + unit(rng) * 0.3f, 0.2f + unit(rng) * 0.3f};
        float lift = 0.05f + 0.3f * unit(rng);
        if (i % 2) {
            dynamic.push_back(e.AddDynamicCircle({x, groundAt(x) + half.x + lift}, half.x, loose));
        } else {
            // A box may start over a bend of the ground: lift it clear of both lines.
            dynamic.push_back(e.AddDynamicBox({x, groundAt(x) + half.y + lift + 0.1f}, half, false, loose));
        }
    }
    for (int i = 0; i < 100; ++i) {
        e.AddStaticBox({10 + unit(rng) * 680, 1.5f + unit(rng) * 2}, {0.4f, 0.4f}, true, pickup);
    }
    int hero = e.AddDynamicBox({2, 2}, {0.3f, 0.6f}, true, heroFilter);
    dynamic.push_back(hero);

    // Steps until 60 s are simulated, as the game's clock does: a step that continuous
    // collision cuts short counts only its own length. Reported per 1/30 s of play.
    SceneResult r;
    r.units = 60 * 30;
    long steps = 0;
    r.seconds = Timed([&] {
        double simulated = 0;
        while (simulated < 60.0 - 1e-4) {
            V v = e.GetVelocity(hero);
            e.SetVelocity(hero, {11.0f, v.y});
            simulated += e.Step();
            ++steps;
        }
    });
    std::fprintf(stderr, "runner: %ld steps for 60 s\n", steps);
    Census(e, dynamic, r);
    r.checksum = e.Position(hero).x;
    return r;
}

SceneResult Churn(Engine& e) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> x(-50, 50), y(5, 25), v(-5, 5), unit(0, 1);
    e.AddStaticBox({0, -5.0f}, {60, 5.0f}, false);
    std::vector<int> alive;
    size_t oldest = 0;
    int created = 0;
    auto spawn = [&] {
        V at{x(rng), y(rng)};
        int h = unit(rng) < 0.5f ? e.AddDynamicCircle(at, 0.3f) : e.AddDynamicBox(at, {0.3f, 0.3f}, false);
        e.SetVelocity(h, {v(rng), v(rng)});
        alive.push_back(h);
        ++created;
    };
    for (int i = 0; i < 600; ++i) spawn();
    SceneResult r;
    r.seconds = Timed([&] {
        while (created < 10000) {
            for (int k = 0; k < 20; ++k) e.Remove(alive[oldest++]);
            for (int k = 0; k < 20; ++k) spawn();
            e.Step();
            ++r.units;
        }
    });
    Census(e, std::vector<int>(alive.begin() + long(oldest), alive.end()), r);
    r.checksum = r.meanHeight;
    return r;
}

void BuildQueryField(Engine& e) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-100, 100), size(0.3f, 1.5f);
    for (int i = 0; i < 1000; ++i) {
        V at{pos(rng), pos(rng)};
        float s = size(rng);
        if (i % 2) {
            e.AddStaticCircle(at, s);
        } else {
            e.AddStaticBox(at, {s, s}, false);
        }
    }
}

SceneResult RayQueries(Engine& e) {
    BuildQueryField(e);
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> pos(-100, 100), angle(0, 6.2831853f);
    std::vector<std::pair<V, V>> rays;
    for (int i = 0; i < 10000; ++i) {
        V p0{pos(rng), pos(rng)};
        float a = angle(rng);
        rays.push_back({p0, {p0.x + 20 * std::cos(a), p0.y + 20 * std::sin(a)}});
    }
    SceneResult r;
    r.units = long(rays.size());
    r.seconds = Timed([&] {
        for (const auto& ray : rays) {
            float f;
            if (e.RayCast(ray.first, ray.second, f)) r.checksum += 1;
        }
    });
    return r;
}

SceneResult BoxQueries(Engine& e) {
    BuildQueryField(e);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> pos(-100, 100);
    std::vector<V> centres;
    for (int i = 0; i < 10000; ++i) centres.push_back({pos(rng), pos(rng)});
    SceneResult r;
    r.units = long(centres.size());
    r.seconds = Timed([&] {
        const float h = QUERY_SIZE * 0.5f;
        for (const V& c : centres) r.checksum += e.QueryBox({c.x - h, c.y - h}, {c.x + h, c.y + h});
    });
    return r;
}

struct Scene {
    const char* name;
    const char* unit;
    bool continuous;  // whether our engine uses continuous collision in this scene
    std::function<SceneResult(Engine&)> run;
};

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"rain125", "step", false, [](Engine& e) { return Rain(e, 125); }},
        {"rain250", "step", false, [](Engine& e) { return Rain(e, 250); }},
        {"rain500", "step", false, [](Engine& e) { return Rain(e, 500); }},
        {"rain1000", "step", false, [](Engine& e) { return Rain(e, 1000); }},
        {"runner", "step", true, RunnerStrip},
        {"churn", "step", false, Churn},
        {"rays", "query", false, RayQueries},
        {"boxes", "query", false, BoxQueries},
    };
    return scenes;
}

const char* ENGINES[] = {"ours", "box2d", "chipmunk"};
const char* PROFILES[] = {"parity", "defaults"};

std::unique_ptr<Engine> MakeEngine(const std::string& name, bool parity, bool continuous) {
    if (name == "ours") return std::make_unique<OurEngine>();
    if (name == "box2d") return std::make_unique<Box2DEngine>(parity, continuous);
    return std::make_unique<ChipmunkEngine>(parity);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string onlyScene, onlyEngine, onlyProfile;
    bool callgrind = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--runs") runs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--scene") onlyScene = value();
        else if (arg == "--engine") onlyEngine = value();
        else if (arg == "--profile") onlyProfile = value();
        else if (arg == "--callgrind") callgrind = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--scene NAME] [--engine NAME] [--profile NAME] [--callgrind]\n",
                         argv[0]);
            return 2;
        }
    }

    if (callgrind) {
        for (const Scene& scene : Scenes()) {
            if (scene.name != onlyScene) continue;
            auto engine = MakeEngine(onlyEngine, onlyProfile != "defaults", scene.continuous);
            SceneResult r = scene.run(*engine);
            std::printf("steps=%ld\n", r.units);
            return 0;
        }
        std::fprintf(stderr, "unknown scene %s\n", onlyScene.c_str());
        return 2;
    }

    std::printf("%-9s %-8s %-9s %14s %12s %12s   %s\n", "profile", "scene", "engine", "median", "checksum", "ours/engine",
                "sanity: bodies kept, mean height, touching pairs; heap calls in steps 1-100 + later");
    for (const char* profile : PROFILES) {
        if (!onlyProfile.empty() && onlyProfile != profile) continue;
        for (const Scene& scene : Scenes()) {
            if (!onlyScene.empty() && onlyScene != scene.name) continue;
            double ours = 0;
            for (const char* engineName : ENGINES) {
                if (!onlyEngine.empty() && onlyEngine != engineName && std::strcmp(engineName, "ours") != 0) continue;
                std::vector<double> perUnit;
                SceneResult last;
                for (int run = 0; run < runs; ++run) {
                    auto engine = MakeEngine(engineName, std::strcmp(profile, "parity") == 0, scene.continuous);
                    last = scene.run(*engine);
                    perUnit.push_back(last.seconds / double(last.units));
                }
                double median = Median(perUnit);
                if (std::strcmp(engineName, "ours") == 0) ours = median;
                char ratio[32] = "";
                if (std::strcmp(engineName, "ours") != 0) std::snprintf(ratio, sizeof ratio, "%.2f", ours / median);
                char sanity[128] = "";
                if (last.kept >= 0) {
                    int n = std::snprintf(sanity, sizeof sanity, "%d/%d, %.3f, %d", last.kept, last.total,
                                          last.meanHeight, last.touching);
                    if (last.heapFirst >= 0) {
                        std::snprintf(sanity + n, sizeof sanity - n, "; heap calls %ld + %ld", last.heapFirst,
                                      last.heapLater);
                    }
                }
                std::printf("%-9s %-8s %-9s %9.2f us/%s %12.3f %12s   %s\n", profile, scene.name, engineName,
                            median * 1e6, scene.unit, last.checksum, ratio, sanity);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
