/*
 * Tests a dynamic bounding-box tree by comparing its answers with plain loops over the leaves and
 * by checking its structure after many changes. Leaves store boxes enlarged by a margin, so the
 * comparisons use the stored leaf boxes, not the ones passed in. The random test mixes inserts,
 * moves and removals, then runs the pair, box and ray queries on what is left. Smaller tests pin
 * down exact numbers, node reuse and the values a ray callback may return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "physics/AABBTree.h"

using physics::AABB;
using physics::AABBTree;
using physics::Vector2;

namespace {

using Tree = AABBTree<int>;
using Node = Tree::Node;

// Walks the tree from the root and checks every structural rule; returns the
// number of leaves reached.
int CheckInvariants(const Tree& tree) {
    int leaves = 0;
    // An empty tree ends here, before the counts are compared.
    if (!tree.GetRoot()) return 0;
    EXPECT_EQ(tree.GetRoot()->parent, nullptr);
    std::vector<const Node*> stack{tree.GetRoot()};
    int reached = 0;
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++reached;
        EXPECT_GE(n->id, 0);
        // Ids run below the number of live nodes, not the pool size, so live nodes sit packed at
        // the front and GetNodeAt finds each by its id.
        EXPECT_LT(n->id, tree.GetNumNodes());
        EXPECT_EQ(tree.GetNodeAt(n->id), n);
        if (n->IsLeaf()) {
            EXPECT_EQ(n->right, nullptr);
            EXPECT_EQ(n->height, 0);
            ++leaves;
            continue;
        }
        EXPECT_NE(n->right, nullptr);
        EXPECT_EQ(n->left->parent, n);
        EXPECT_EQ(n->right->parent, n);
        EXPECT_EQ(n->height, 1 + std::max(n->left->height, n->right->height));
        // Containment is enough: a parent's box may be larger than the union of its children's.
        EXPECT_TRUE(n->aabb.Contain(n->left->aabb));
        EXPECT_TRUE(n->aabb.Contain(n->right->aabb));
        stack.push_back(n->left);
        stack.push_back(n->right);
    }
    // A node that was lost or linked twice would make the walk's count differ. Inner nodes have
    // two children, so 3 leaves mean 5 nodes.
    EXPECT_EQ(reached, tree.GetNumNodes());
    EXPECT_EQ(leaves, tree.GetCount());
    return leaves;
}

// Puts the smaller number first, so (5, 2) and (2, 5) count as one pair.
std::pair<int, int> Ordered(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

TEST(AABBTree, RandomChurnKeepsInvariantsAndAnswersLikeBruteForce) {
    // The fixed seed repeats the same sequence of operations on each run, so a failure can be
    // reproduced with the same standard library.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> pos(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.1f, 4.0f);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    std::uniform_int_distribution<int> action(0, 9);

    Tree tree;
    Tree other;
    // Entries of destroyed leaves stay in the vector so that indexes keep matching user data. Such
    // pointers are stale; check alive before using one.
    std::vector<Node*> nodes;  // index = user object
    std::vector<bool> alive;
    auto randomBox = [&] {
        Vector2 lo(pos(rng), pos(rng));
        return AABB(lo, lo + Vector2(size(rng), size(rng)));
    };
    // User data from 10000 up cannot collide with indexes of the first tree, so swapped arguments
    // would show in the cross-tree check.
    for (int i = 0; i < 40; ++i) other.CreateNode(randomBox(), 10000 + i);

    for (int op = 0; op < 3000; ++op) {
        int a = action(rng);
        std::vector<int> live;
        for (int i = 0; i < int(nodes.size()); ++i)
            if (alive[i]) live.push_back(i);
        // Draws 0 to 3 insert, 4 to 7 move, and 8 and 9 remove, so the tree tends to grow. Below
        // 10 live leaves it inserts regardless, which also keeps the modulo below from dividing by
        // zero.
        if (a < 4 || live.size() < 10) {
            nodes.push_back(tree.CreateNode(randomBox(), int(nodes.size())));
            alive.push_back(true);
        } else if (a < 8) {
            int id = live[rng() % live.size()];
            AABB box = nodes[id]->aabb;
            // Takes the 0.1 margin back off before moving the box. Short steps can then stay
            // inside the stored box while longer ones force the leaf to be placed again, so both
            // outcomes of MoveNode occur.
            box.ExpandBound(-0.1f);
            Vector2 d(step(rng), step(rng));
            box.Translate(d);
            Node* before = nodes[id];
            tree.MoveNode(nodes[id], box, d);
            EXPECT_EQ(before, nodes[id]);
            EXPECT_TRUE(nodes[id]->aabb.Contain(box));
        } else {
            int id = live[rng() % live.size()];
            tree.DestroyNode(nodes[id]);
            alive[id] = false;
        }
        // The check walks the whole tree, so it runs on every hundredth operation only.
        if (op % 100 == 0) {
            ASSERT_EQ(CheckInvariants(tree), tree.GetCount());
        }
    }
    CheckInvariants(tree);

    std::set<std::pair<int, int>> expected, got;
    std::vector<int> live;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (alive[i]) live.push_back(i);
    // Starting j after i gives each pair once and leaves no leaf paired with itself.
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if (nodes[live[i]]->aabb.Intersect(nodes[live[j]]->aabb)) expected.insert(Ordered(live[i], live[j]));
    int calls = 0;
    tree.QueryAllPairs([&](int x, int y) {
        ++calls;
        got.insert(Ordered(x, y));
    });
    // The set swallows repeats but the counter does not, so a pair reported twice, in either
    // order, makes the two differ.
    EXPECT_EQ(calls, int(got.size()));  // each pair once
    EXPECT_EQ(got, expected);

    // The recursive form gives the same pairs in the same order.
    std::vector<std::pair<int, int>> stackOrder, recursiveOrder;
    // These pairs are not passed through Ordered: the sequence and the order of arguments must
    // both agree.
    tree.QueryAllPairs([&](int x, int y) { stackOrder.push_back({x, y}); });
    tree.QueryAllPairs(tree.GetRoot(), [&](int x, int y) { recursiveOrder.push_back({x, y}); });
    EXPECT_EQ(stackOrder, recursiveOrder);

    // Cross-tree pairs: first argument from this tree.
    std::set<std::pair<int, int>> crossExpected, crossGot;
    for (int i : live)
        for (int k = 0; k < other.GetPoolSize(); ++k) {
            const Node* o = other.GetNodeAt(k);
            // The pool also holds inner nodes, whose boxes stand for no object, so only leaves
            // take part.
            if (o->IsLeaf() && nodes[i]->aabb.Intersect(o->aabb)) crossExpected.insert({i, o->userData});
        }
    tree.QueryAllPairsWithOther(other, [&](int x, int y) { crossGot.insert({x, y}); });
    EXPECT_EQ(crossGot, crossExpected);

    for (int q = 0; q < 50; ++q) {
        AABB box = randomBox();
        box.ExpandBound(3);
        std::set<int> want, have;
        for (int i : live)
            if (nodes[i]->aabb.Intersect(box)) want.insert(i);
        // Inserting fails on a repeat, so a leaf reported twice is caught even though the sets
        // would still match.
        tree.Query(box, [&](int x) { EXPECT_TRUE(have.insert(x).second); });
        EXPECT_EQ(have, want);
    }

    // Ray query reaches every leaf whose box the segment crosses (callback ignores all).
    for (int q = 0; q < 50; ++q) {
        Vector2 p0(pos(rng), pos(rng)), p1(pos(rng), pos(rng));
        std::set<int> visited;
        // Returning -1 ignores the leaf and leaves the segment at full length.
        tree.RayCast(p0, p1, 1.0f, [&](int x) {
            visited.insert(x);
            return -1.0f;
        });
        // Only one direction is checked: a crossed leaf must be visited, while extra visits are
        // allowed.
        for (int i : live) {
            // Slab test of the segment against the leaf box.
            const AABB& b = nodes[i]->aabb;
            // t0 and t1 bound the part of the segment inside the box. From (0, 0) to (10, 0), a
            // box from x = 2 to 3 around y = 0 gives 0.2 to 0.3. An axis with no movement only
            // asks whether the start lies between the sides.
            float t0 = 0, t1 = 1;
            bool hit = true;
            for (int axis = 0; axis < 2 && hit; ++axis) {
                float o = axis ? p0.y : p0.x, d = axis ? p1.y - p0.y : p1.x - p0.x;
                float lo = axis ? b.min.y : b.min.x, hi = axis ? b.max.y : b.max.x;
                if (std::fabs(d) < 1e-9f) {
                    hit = o >= lo && o <= hi;
                } else {
                    float a0 = (lo - o) / d, a1 = (hi - o) / d;
                    if (a0 > a1) std::swap(a0, a1);
                    t0 = std::max(t0, a0);
                    t1 = std::min(t1, a1);
                    hit = t0 <= t1;
                }
            }
            // A segment that barely grazes a corner may fall either way through float rounding, so
            // overlaps up to 0.001 of its length are not judged.
            if (hit && t1 - t0 > 1e-3f) {
                EXPECT_TRUE(visited.count(i)) << "leaf " << i;
            }
        }
    }
}

TEST(AABBTree, EmptyAndSingleLeaf) {
    Tree tree;
    int calls = 0;
    EXPECT_EQ(tree.GetHeight(), 0);
    EXPECT_EQ(tree.GetCount(), 0);
    tree.QueryAllPairs([&](int, int) { ++calls; });
    tree.Query(AABB({-100, -100}, {100, 100}), [&](int) { ++calls; });
    tree.RayCast({-10, 0}, {10, 0}, 1, [&](int) { ++calls; return -1.0f; });
    Tree other;
    other.CreateNode(AABB({0, 0}, {1, 1}), 1);
    // An empty tree must be accepted on either side of a cross-tree query.
    tree.QueryAllPairsWithOther(other, [&](int, int) { ++calls; });
    other.QueryAllPairsWithOther(tree, [&](int, int) { ++calls; });

    Node* leaf = tree.CreateNode(AABB({0, 0}, {1, 1}), 7);
    EXPECT_EQ(tree.GetRoot(), leaf);
    EXPECT_EQ(tree.GetHeight(), 0);
    // The margin is 0.1 on each side, so 0 to 1 is stored as -0.1 to 1.1.
    EXPECT_EQ(leaf->aabb.min, Vector2(-0.1f, -0.1f));
    EXPECT_EQ(leaf->aabb.max, Vector2(1.1f, 1.1f));
    tree.QueryAllPairs([&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    tree.DestroyNode(leaf);
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0);
}

TEST(AABBTree, TwoLeavesPairInInsertionOrderAndRemovalPromotesSibling) {
    Tree tree;
    Node* first = tree.CreateNode(AABB({0, 0}, {1, 1}), 1);
    Node* second = tree.CreateNode(AABB({0.5f, 0}, {2, 1}), 2);
    std::vector<std::pair<int, int>> pairs;
    tree.QueryAllPairs([&](int a, int b) { pairs.push_back({a, b}); });
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], std::make_pair(1, 2));  // sibling is the left child, new leaf the right
    EXPECT_EQ(tree.GetRoot()->left, first);
    EXPECT_EQ(tree.GetHeight(), 1);
    // Removing a leaf also removes the parent that joined it to its sibling: three nodes become
    // one, and the sibling becomes the root.
    tree.DestroyNode(first);
    EXPECT_EQ(tree.GetRoot(), second);
    EXPECT_EQ(second->parent, nullptr);
    EXPECT_EQ(tree.GetNumNodes(), 1);
}

TEST(AABBTree, MoveNodeKeepsOrRefattensTheLeaf) {
    Tree tree;
    Node* leaf = tree.CreateNode(AABB({0, 0}, {1, 1}), 1);
    // 0.05 to 1.05 still fits within -0.1 to 1.1, so the leaf stays as it is and the large
    // displacement has no effect.
    EXPECT_FALSE(tree.MoveNode(leaf, AABB({0.05f, 0}, {1.05f, 1}), {5, 5}));
    EXPECT_EQ(leaf->aabb.min, Vector2(-0.1f, -0.1f));
    EXPECT_TRUE(tree.MoveNode(leaf, AABB({2, 0}, {3, 1}), {0.5f, -0.25f}));
    // The new box gets its margin and is then stretched by twice the displacement, on the side it
    // moves towards. In x the upper edge is 3 + 0.1 + 1.0 = 4.1 and the lower 2 - 0.1 = 1.9; in y
    // the lower edge is 0 - 0.1 - 0.5 = -0.6 and the upper stays at 1.1.
    EXPECT_NEAR(leaf->aabb.min.x, 1.9f, 1e-6f);
    EXPECT_NEAR(leaf->aabb.min.y, -0.6f, 1e-6f);
    EXPECT_NEAR(leaf->aabb.max.x, 4.1f, 1e-6f);
    EXPECT_NEAR(leaf->aabb.max.y, 1.1f, 1e-6f);
}

TEST(AABBTree, NodesAreReusedAfterRemoval) {
    Tree tree;
    std::vector<Node*> nodes;
    for (int i = 0; i < 64; ++i) nodes.push_back(tree.CreateNode(AABB({float(i), 0}, {i + 1.0f, 1}), i));
    // The first fill sets the high-water mark. Later rounds hold no more than the same 64 leaves,
    // so removed nodes must be reused for the pool to keep its size.
    int pool = tree.GetPoolSize();
    for (int round = 0; round < 5; ++round) {
        for (Node* n : nodes) tree.DestroyNode(n);
        EXPECT_EQ(tree.GetNumNodes(), 0);
        nodes.clear();
        for (int i = 0; i < 64; ++i) nodes.push_back(tree.CreateNode(AABB({float(i), 0}, {i + 1.0f, 1}), i));
    }
    EXPECT_EQ(tree.GetPoolSize(), pool);
    CheckInvariants(tree);
}

TEST(AABBTree, RayCallbackClipsOrStopsTheSearch) {
    Tree tree;
    for (int i = 0; i < 10; ++i) tree.CreateNode(AABB({float(i) * 2, -0.5f}, {float(i) * 2 + 1, 0.5f}), i);
    // A miss line above every box is rejected by the separating-axis test.
    int calls = 0;
    tree.RayCast({-1, 3}, {30, 3}, 1, [&](int) { ++calls; return -1.0f; });
    EXPECT_EQ(calls, 0);

    std::set<int> all;
    tree.RayCast({-1, 0}, {21, 0}, 1, [&](int x) { all.insert(x); return -1.0f; });
    EXPECT_EQ(all.size(), 10u);

    calls = 0;
    // Returning 0 ends the whole search, so the other nine boxes on the line are not reported.
    tree.RayCast({-1, 0}, {21, 0}, 1, [&](int) { ++calls; return 0.0f; });
    EXPECT_EQ(calls, 1);

    // Clipping at one half: leaves beyond x = 10 are no longer visited afterwards.
    std::vector<int> order;
    bool clipped = false;
    tree.RayCast({-1, 0}, {21, 0}, 1, [&](int x) {
        order.push_back(x);
        if (!clipped) { clipped = true; return 0.5f; }
        return -1.0f;
    });
    // The segment is 22 long from x = -1, so one half ends at 10. Stored left edges are at 2i -
    // 0.1: box 5 starts at 9.9 and may still be visited, box 6 at 11.9 may not. The first entry is
    // skipped because it came before the clip.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(order[i] * 2.0f - 0.1f, 10.0f) << order[i];
}

}  // namespace
