#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "physics/AABBTree.h"
#include "physics/CollisionPairMap.h"
#include "physics/PackedTree.h"
#include "physics/Shape.h"

using physics::AABB;
using physics::AABBTree;
using physics::PackedTree;
using physics::Vector2;

namespace {

using Tree = AABBTree<int>;
using Pairs = std::vector<std::pair<int, int>>;

constexpr float MARGIN = 0.01f;

// A tree shaped by random inserts, moves and removals, with each leaf's "current" box
// somewhere inside its fat box (sometimes sticking out a little, as the tree allows)
// or missing, as a continuous body's is.
struct Fixture {
    Tree tree;
    std::vector<Tree::Node*> nodes;
    std::vector<AABB> tight;
    std::vector<bool> usable;

    Fixture(uint32_t seed, int count, float spread) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-spread, spread), size(0.1f, 2.0f), unit(0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            Vector2 lo(pos(rng), pos(rng));
            nodes.push_back(tree.CreateNode(AABB(lo, lo + Vector2(size(rng), size(rng))), i));
        }
        for (int i = 0; i < count; ++i) {
            if (unit(rng) < 0.3f) {
                Vector2 d(pos(rng) * 0.05f, pos(rng) * 0.05f);
                AABB box = nodes[i]->aabb;
                box.Translate(d);
                tree.MoveNode(nodes[i], box, d);
            }
        }
        for (int i = 0; i < count; ++i) {
            const AABB& fat = nodes[i]->aabb;
            Vector2 extent = fat.max - fat.min;
            Vector2 lo = fat.min + Vector2(extent.x * unit(rng) * 0.5f, extent.y * unit(rng) * 0.5f);
            Vector2 hi = fat.max - Vector2(extent.x * unit(rng) * 0.5f, extent.y * unit(rng) * 0.5f);
            tight.push_back(AABB(lo - Vector2(1e-6f, 0), hi));
            usable.push_back(unit(rng) > 0.05f);
        }
    }

    bool LeafBox(int leaf, AABB& box) const {
        box = tight[leaf];
        return usable[leaf];
    }
};

// How far apart two leaves' current boxes are (negative when they overlap); unusable
// boxes are never apart.
float Gap(const Fixture& f, int a, const Fixture& g, int b) {
    if (!f.usable[a] || !g.usable[b]) return -1.0f;
    const AABB& x = f.tight[a];
    const AABB& y = g.tight[b];
    return std::max(std::max(y.min.x - x.max.x, x.min.x - y.max.x), std::max(y.min.y - x.max.y, x.min.y - y.max.y));
}

// The packed walk gives the tree's own pairs in the tree's own order, less pairs whose
// current boxes lie apart: it never drops a near pair, never keeps a far one (beyond
// the rounding of the half margins it grows each box by) and never adds one.
void ExpectSameWalk(const Pairs& tree, const Pairs& packed, const Fixture& f, const Fixture& g) {
    size_t k = 0;
    size_t dropped = 0;
    for (const auto& [a, b] : tree) {
        float gap = Gap(f, a, g, b);
        if (k < packed.size() && packed[k] == std::make_pair(a, b)) {
            ++k;
            EXPECT_LT(gap, MARGIN * 1.001f) << "kept a far pair " << a << "," << b;
        } else {
            ++dropped;
            EXPECT_GT(gap, MARGIN * 0.999f) << "dropped a near pair " << a << "," << b;
        }
    }
    EXPECT_EQ(k, packed.size()) << "a pair out of the tree's order, or one it never gives";
    EXPECT_GT(dropped, 0u);
}

TEST(PackedTree, PairWalksKeepTheTreesOrderAndDropOnlyFarPairs) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Fixture f(seed, 400, 30.0f);
        Fixture g(seed + 100, 150, 30.0f);
        PackedTree<int> packed, other;
        packed.Build(f.tree, MARGIN, [&](int leaf, AABB& box) { return f.LeafBox(leaf, box); });
        other.Build(g.tree, MARGIN, [&](int leaf, AABB& box) { return g.LeafBox(leaf, box); });
        Pairs fromTree, fromPacked, crossTree, crossPacked;
        f.tree.QueryAllPairs([&](int x, int y) { fromTree.push_back({x, y}); });
        packed.QueryAllPairs([&](int x, int y) { fromPacked.push_back({x, y}); });
        f.tree.QueryAllPairsWithOther(g.tree, [&](int x, int y) { crossTree.push_back({x, y}); });
        packed.QueryAllPairsWithOther(other, [&](int x, int y) { crossPacked.push_back({x, y}); });
        ASSERT_GT(fromTree.size(), 100u);
        ASSERT_GT(crossTree.size(), 30u);
        ExpectSameWalk(fromTree, fromPacked, f, f);
        ExpectSameWalk(crossTree, crossPacked, f, g);
    }
}

TEST(PackedTree, QueriesAndRayCastsVisitAsTheTreeDoes) {
    Fixture f(7, 500, 40.0f);
    PackedTree<int> packed;
    packed.Refresh(f.tree);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> pos(-40.0f, 40.0f), size(0.0f, 6.0f), unit(0.0f, 1.0f);
    for (int q = 0; q < 200; ++q) {
        Vector2 lo(pos(rng), pos(rng));
        AABB box(lo, lo + Vector2(size(rng), size(rng)));
        std::vector<int> fromTree, fromPacked;
        f.tree.Query(box, [&](int leaf) { fromTree.push_back(leaf); });
        ASSERT_TRUE(packed.Query(f.tree, box, [&](int leaf) { fromPacked.push_back(leaf); }));
        EXPECT_EQ(fromPacked, fromTree) << q;

        // A callback that ignores some leaves, clips the ray at others and now and then
        // stops the cast: both must see the same leaves and get the same answers.
        Vector2 p0(pos(rng), pos(rng));
        Vector2 p1 = p0 + Vector2(pos(rng), pos(rng));
        uint32_t seed = rng();
        auto caster = [](std::vector<int>& seen, uint32_t s) {
            return [&seen, s, fraction = 1.0f](int leaf) mutable {
                seen.push_back(leaf);
                uint32_t h = (uint32_t(leaf) * 2654435761u) ^ s;
                if (h % 23 == 0) return 0.0f;
                if (h % 3 == 0) return -1.0f;
                fraction *= 0.5f + 0.5f * float(h % 1000) / 1000.0f;
                return fraction;
            };
        };
        std::vector<int> treeRay, packedRay;
        f.tree.RayCast(p0, p1, 1.0f, caster(treeRay, seed));
        ASSERT_TRUE(packed.RayCast(f.tree, p0, p1, 1.0f, caster(packedRay, seed)));
        EXPECT_EQ(packedRay, treeRay) << q;
    }

    // A changed tree is not answered from the old copy.
    Vector2 d(0.5f, 0.5f);
    AABB moved = f.nodes[3]->aabb;
    moved.Translate(Vector2(5, 5));
    f.tree.MoveNode(f.nodes[3], moved, d);
    EXPECT_FALSE(packed.Query(f.tree, moved, [](int) {}));
}

// The contact table finds every live pair by key through any mix of pairs beginning and
// ending (the index moves entries back into the gaps removals leave).
TEST(CollisionPairMap, FindsEveryLivePairThroughBeginsAndEnds) {
    std::vector<physics::Shape> shapes(300);
    for (int i = 0; i < 300; ++i) shapes[i].id = i;
    physics::CollisionPairMap map;
    std::map<int, std::pair<int, int>> live;
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 300; ++k) {
            int a = int(rng() % 300), b = int(rng() % 300);
            if (a == b) continue;
            map.SetCollisionPair(&shapes[a], &shapes[b], {0, 1}, {}, {});
            int lo = std::min(a, b), hi = std::max(a, b);
            live[physics::CollisionPairMap::GetKey(&shapes[lo], &shapes[hi])] = {lo, hi};
        }
        for (int k = 0; k < 6; ++k) {
            int s = int(rng() % 300);
            map.RemoveAllShapeContacts(&shapes[s]);
            for (auto it = live.begin(); it != live.end();) {
                it = (it->second.first == s || it->second.second == s) ? live.erase(it) : std::next(it);
            }
        }
        ASSERT_EQ(map.GetNumPairs(), int(live.size())) << round;
        for (const auto& [key, ids] : live) {
            const physics::CollisionPair* pair = map.FindPair(key);
            ASSERT_NE(pair, nullptr) << round << " key " << key;
            EXPECT_EQ(pair->shapeA, &shapes[ids.first]);
            EXPECT_EQ(pair->shapeB, &shapes[ids.second]);
        }
        EXPECT_EQ(map.FindPair(299 * 1024 + 299), nullptr);
    }
    for (auto& s : shapes) map.RemoveAllShapeContacts(&s);
    EXPECT_EQ(map.GetNumPairs(), 0);
}

}  // namespace
