#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "WorldFixture.h"
#include "physics/Constants.h"

using physics::Constants;
using physics::RayCastInfo;

namespace {

class WorldQuery : public WorldFixture {
protected:
    struct Item {
        Body* body;
        bool circle;
        Vector2 centre;
        float size;  // circle radius or box half size
    };
    std::vector<Item> items;

    // A random level: sharp boxes and circles, static and dynamic, some disabled,
    // each in one of four categories.
    void BuildRandomScene(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.2f, 1.5f), unit(0, 1);
        for (int i = 0; i < 120; ++i) {
            bool circle = unit(rng) < 0.5f;
            bool isStatic = unit(rng) < 0.5f;
            Vector2 c(pos(rng), pos(rng));
            float s = size(rng);
            Body* body = circle ? AddCircle(isStatic, c, s) : AddBox(isStatic, c, {s, s});
            body->SetCategory(1 << (i % 4));
            if (unit(rng) < 0.15f) body->SetEnabled(false);
            items.push_back({body, circle, c, s});
        }
    }

    // Exact first hit of a ray on one item, by analytic geometry; -1 for none.
    static double AnalyticHit(const Item& it, Vector2 p0, Vector2 p1) {
        Vector2 d = p1 - p0;
        if (it.circle) {
            Vector2 f = p0 - it.centre;
            double A = Dot(d, d), B = 2.0 * Dot(f, d), C = Dot(f, f) - double(it.size) * it.size;
            if (C <= 0) return 0;
            double disc = B * B - 4 * A * C;
            if (disc < 0) return -1;
            double t = (-B - std::sqrt(disc)) / (2 * A);
            return t >= 0 && t <= 1 ? t : -1;
        }
        double t0 = 0, t1 = 1;
        for (int axis = 0; axis < 2; ++axis) {
            double o = axis ? p0.y : p0.x, dd = axis ? d.y : d.x, c = axis ? it.centre.y : it.centre.x;
            double lo = c - it.size, hi = c + it.size;
            if (std::fabs(dd) < 1e-12) {
                if (o < lo || o > hi) return -1;
                continue;
            }
            double a = (lo - o) / dd, b = (hi - o) / dd;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return -1;
        }
        return t0;
    }
};

TEST_F(WorldQuery, RayCastFindsTheNearestHitLikeBruteForce) {
    BuildRandomScene(8);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(-25.0f, 25.0f);
    std::uniform_int_distribution<int> maskDist(1, 15);
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
        Vector2 p0(pos(rng), pos(rng)), p1(pos(rng), pos(rng));
        int mask = maskDist(rng);
        double best = 2;
        Body* bestBody = nullptr;
        double second = 2;
        for (const auto& it : items) {
            if (!(it.body->GetCategory() & mask)) continue;  // disabled bodies still count
            double t = AnalyticHit(it, p0, p1);
            if (t < 0) continue;
            if (t < best) {
                second = best;
                best = t;
                bestBody = it.body;
            } else {
                second = std::min(second, t);
            }
        }
        RayCastInfo info;
        bool hit = world.RayCast(p0, p1, mask, info);
        // Skip rays that graze a shape or where two hits are too close to rank.
        if (second - best < 1e-3) continue;
        bool expectHit = best <= 1;
        if (expectHit && best > 1 - 1e-3) continue;
        ASSERT_EQ(hit, expectHit) << q;
        if (!hit) {
            EXPECT_EQ(info.fraction, 1.0f);
            EXPECT_EQ(info.body, nullptr);
            continue;
        }
        ++hits;
        EXPECT_EQ(info.body, bestBody) << q;
        EXPECT_NEAR(info.fraction, best, 2e-3) << q;
        Vector2 point = p0 + (p1 - p0) * info.fraction;
        EXPECT_NEAR(info.point.x, point.x, 1e-4f);
        EXPECT_NEAR(info.point.y, point.y, 1e-4f);
    }
    EXPECT_GT(hits, 40);
}

TEST_F(WorldQuery, BoxAndCircleQueriesMatchBruteForce) {
    BuildRandomScene(21);
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> pos(-22.0f, 22.0f), size(0.5f, 6.0f);
    const float eps = Constants::EPSILON;
    int found = 0;
    for (int q = 0; q < 200; ++q) {
        Vector2 lo(pos(rng), pos(rng));
        Vector2 hi = lo + Vector2(size(rng), size(rng));
        std::set<Body*> want, got;
        for (const auto& it : items) {
            if (!it.body->IsEnabled()) continue;
            Vector2 bmin = it.centre - Vector2(it.size, it.size), bmax = it.centre + Vector2(it.size, it.size);
            if (it.circle) {
                // A rounded shape counts only within reach of the nearest rectangle corner.
                Vector2 mid = (lo + hi) * 0.5f;
                Vector2 corner(it.centre.x < mid.x ? lo.x : hi.x, it.centre.y < mid.y ? lo.y : hi.y);
                bool axes = !(hi.x < bmin.x - eps || bmax.x < lo.x - eps || hi.y < bmin.y - eps || bmax.y < lo.y - eps);
                if (axes && (it.centre - corner).Length() < it.size + eps) want.insert(it.body);
            } else if (!(hi.x < bmin.x - eps || bmax.x < lo.x - eps || hi.y < bmin.y - eps || bmax.y < lo.y - eps)) {
                want.insert(it.body);
            }
        }
        world.QueryRect(lo, hi, [&](Body* b) { EXPECT_TRUE(got.insert(b).second); });
        EXPECT_EQ(got, want) << q;
        found += int(got.size());

        Vector2 centre(pos(rng), pos(rng));
        float radius = size(rng) * 0.5f;
        want.clear();
        got.clear();
        for (const auto& it : items) {
            if (!it.body->IsEnabled()) continue;
            if (it.circle) {
                if ((it.centre - centre).Length() < it.size + radius + eps) want.insert(it.body);
                continue;
            }
            // A sharp box counts when the separating axes overlap and a corner is in reach.
            Vector2 bmin = it.centre - Vector2(it.size, it.size), bmax = it.centre + Vector2(it.size, it.size);
            bool axes = !(centre.x < bmin.x - radius - eps || bmax.x < centre.x - radius - eps ||
                          centre.y < bmin.y - radius - eps || bmax.y < centre.y - radius - eps);
            bool corner = false;
            for (Vector2 k : {bmin, bmax, Vector2(bmin.x, bmax.y), Vector2(bmax.x, bmin.y)})
                corner |= (k - centre).Length() < radius + eps;
            if (axes && corner) want.insert(it.body);
        }
        world.QueryCircle(centre, radius, [&](Body* b) { got.insert(b); });
        EXPECT_EQ(got, want) << q;
        found += int(got.size());
    }
    EXPECT_GT(found, 50);
}

// A filter only removes bodies: the rest come back in the unfiltered order, and it is never asked about a
// disabled body.
TEST_F(WorldQuery, AFilteredCircleQueryCallsBackTheOthersInTheSameOrder) {
    BuildRandomScene(11);
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f), radius(1.0f, 8.0f);
    int dropped = 0;
    for (int q = 0; q < 100; ++q) {
        const Vector2 centre(pos(rng), pos(rng));
        const float r = radius(rng);
        std::vector<Body*> all, kept;
        world.QueryCircle(centre, r, [&](Body* b) { all.push_back(b); });
        const auto wanted = [&](const Body* b) {
            EXPECT_TRUE(b->IsEnabled()) << q;
            return b->GetCategory() != 2;
        };
        world.QueryCircle(centre, r, wanted, [&](Body* b) { kept.push_back(b); });
        std::vector<Body*> expected;
        for (Body* b : all) {
            if (b->GetCategory() == 2) {
                ++dropped;
                continue;
            }
            expected.push_back(b);
        }
        EXPECT_EQ(kept, expected) << q;
    }
    EXPECT_GT(dropped, 20);
}

TEST_F(WorldQuery, DocumentedQueryAndRayCases) {
    Body* box = AddBox(true, {0, 0}, {1, 1});
    Body* ball = AddCircle(false, {5, 0}, 0.5f);
    Body* disabled = AddBox(false, {10, 0}, {1, 1});
    disabled->SetEnabled(false);
    int calls = 0;
    auto count = [&](Body*) { ++calls; };

    // The fat box margin alone does not count.
    world.QueryRect({1.05f, -1}, {1.08f, 1}, count);
    EXPECT_EQ(calls, 0);
    // A circle over the middle of an edge, or inside the box, is not reported.
    world.QueryCircle({0, 1.2f}, 0.5f, count);
    world.QueryCircle({0, 0}, 0.3f, count);
    EXPECT_EQ(calls, 0);
    world.QueryCircle({1.2f, 1.2f}, 0.5f, count);
    EXPECT_EQ(calls, 1);
    // Circle query against a circle shape: exactly distance < r + R + EPSILON.
    calls = 0;
    world.QueryCircle({5, 1.0f}, 0.5f - 0.5e-5f, count);
    world.QueryCircle({5, 1.0f}, 0.5f - 2e-5f, count);
    EXPECT_EQ(calls, 1);
    // A rounded shape wholly inside a large rectangle, far from its corners, is not seen.
    calls = 0;
    world.QueryRect({-20, -20}, {20, 20}, count);
    EXPECT_EQ(calls, 1);  // only the sharp box
    // Disabled bodies never reach a query callback, but rays still stop at them.
    RayCastInfo info;
    EXPECT_TRUE(world.RayCast({20, 0}, {8, 0}, 1, info));
    EXPECT_EQ(info.body, disabled);
    EXPECT_NEAR(info.fraction, 9.0f / 12.0f, 1e-5f);
    EXPECT_EQ(info.normal, Vector2(1, 0));

    // Input fraction 0: nothing, and the record is unchanged.
    RayCastInfo zero;
    zero.fraction = 0;
    EXPECT_FALSE(world.RayCast({-5, 0}, {5, 0}, 1, zero));
    EXPECT_EQ(zero.body, nullptr);
    // The caller's fraction bounds the ray.
    RayCastInfo shortRay;
    shortRay.fraction = 0.3f;
    EXPECT_FALSE(world.RayCast({-5, 0}, {5, 0}, 1, shortRay));
    EXPECT_EQ(shortRay.fraction, 0.3f);
    shortRay.fraction = 0.5f;
    EXPECT_TRUE(world.RayCast({-5, 0}, {5, 0}, 1, shortRay));
    EXPECT_NEAR(shortRay.fraction, 0.4f, 1e-5f);
    // Starting inside: fraction 0 and a zero normal, and the dynamic tree is not searched.
    RayCastInfo inside;
    EXPECT_TRUE(world.RayCast({0, 0}, {6, 0}, 1, inside));
    EXPECT_EQ(inside.fraction, 0.0f);
    EXPECT_EQ(inside.normal, Vector2(0, 0));
    EXPECT_EQ(inside.body, box);
    // The nearer body wins whichever tree it is in.
    RayCastInfo fromRight;
    EXPECT_TRUE(world.RayCast({8, 0}, {-8, 0}, 1, fromRight));
    EXPECT_EQ(fromRight.body, ball);
    (void)ball;
}

TEST_F(WorldQuery, MovingRectangleHitTimes) {
    Body* box = AddBox(true, {0, 0}, {1, 1});
    Body* runner = AddBox(false, {0, 5}, {0.5f, 0.5f});
    runner->SetGravityScale(0);
    runner->SetVelocity({0, -2});
    std::map<Body*, float> times;
    auto record = [&](Body* b, float t) { times[b] = t; };

    // Moving right at 4 from 2 units away: 0.5 s.
    world.QueryMovingRect({-4, -0.5f}, {-3, 0.5f}, {4, 0}, 1.0f, record);
    ASSERT_EQ(times.count(box), 1u);
    EXPECT_NEAR(times[box], 0.5f, 1e-4f);
    // Moving away, or arriving only after t, gives nothing.
    times.clear();
    world.QueryMovingRect({-4, -0.5f}, {-3, 0.5f}, {-4, 0}, 1.0f, record);
    world.QueryMovingRect({-4, -0.5f}, {-3, 0.5f}, {4, 0}, 0.4f, record);
    EXPECT_TRUE(times.empty());
    // Already touching: time 0.
    world.QueryMovingRect({1, -0.5f}, {2, 0.5f}, {1, 0}, 1.0f, record);
    EXPECT_EQ(times[box], 0.0f);
    // Against a moving body the relative velocity counts: both close at 2 + 2.
    EXPECT_NEAR(runner->CollideMovingRect({-0.5f, 0.5f}, {0.5f, 1.5f}, {0, 2}, 1.0f), 3.0f / 4.0f, 1e-4f);
    EXPECT_NEAR(box->CollideMovingBody(runner, 2.0f), 3.5f / 2.0f, 1e-4f);
    EXPECT_EQ(box->CollideMovingBody(runner, 1.0f), -1.0f);
}

}  // namespace
