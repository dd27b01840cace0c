#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics/AABB.h"
#include "physics/AABBTree.h"
#include "physics/Constants.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace physics {

// A packed copy of a box tree, made once per step for the step's pair walks: nodes in
// depth-first order (a node's left child right after it), each with the tree's fat box
// and a tight box, the union of the current boxes of the objects below it.
//
// The walks visit pairs in exactly the order of the tree's own pair queries and report
// a subset of their pairs: a pair of nodes is dropped as soon as the fat boxes miss (as
// in the tree) or the tight boxes lie more than a margin apart. Fat boxes are fattened
// and stretched by twice the motion of a step, so in a dense pile of moving bodies they
// overlap many neighbours whose shapes are far apart; the tight boxes drop those early,
// whole subtrees at once. A leaf can opt out of the tight test (a body with continuous
// collision, whose contacts depend on motion as well), and then every node above it
// does too.
template <typename T>
class PackedTree {
public:
    // Boxes are kept in the form their tests compare, four lanes at once: "high" lanes
    // are (max.x, max.y, -min.x, -min.y), so one box lies beyond another on some side
    // exactly when some high lane of the first is below the matching "low" lane
    // (min.x, min.y, -max.x, -max.y) of the second.
    struct Node {
        alignas(16) float fatLow[4];  // the tree's box with its tolerance, as the first of a pair
        alignas(16) float fatHigh[4];  // the tree's box as the second of a pair
        // The tight box grown by half the margin on every side; endless above a leaf that
        // opted out, so that it meets everything.
        alignas(16) float tightHigh[4];
        alignas(16) float tightLow[4];  // the same box's low lanes, for the test's other side
        int right = -1;  // index of the right child; -1 for a leaf
        int end = 0;     // one past the last node of its subtree
        T userData{};
        bool IsLeaf() const { return right < 0; }
    };

    // leafBox(userData, box) writes the tight box of a leaf's object and answers whether
    // the tight test may drop its pairs. The layout is copied again only when the tree
    // has changed since the last build (a static tree seldom does); the tight boxes are
    // made afresh every time.
    template <typename LeafBox>
    void Build(const AABBTree<T>& tree, float margin, LeafBox&& leafBox) {
        Refresh(tree);
        const float half = margin * 0.5f;
        constexpr float inf = std::numeric_limits<float>::infinity();
        // Children come after their parent: one backward pass makes every tight box.
        AABB box;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            Node& n = nodes[i];
            if (n.IsLeaf()) {
                if (leafBox(n.userData, box)) {
                    box.ExpandBound(half);
                    SetHigh(n.tightHigh, box);
                } else {
                    for (float& lane : n.tightHigh) lane = inf;
                }
            } else {
                const float* l = nodes[i + 1].tightHigh;
                const float* r = nodes[n.right].tightHigh;
                for (int k = 0; k < 4; ++k) n.tightHigh[k] = l[k] > r[k] ? l[k] : r[k];
            }
            const float* h = n.tightHigh;
            n.tightLow[0] = -h[2];
            n.tightLow[1] = -h[3];
            n.tightLow[2] = -h[0];
            n.tightLow[3] = -h[1];
        }
    }

    bool Empty() const { return nodes.empty(); }

    // An empty box: apart from everything, and no part of any union.
    static AABB EmptyBox() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return AABB(Vector2(inf, inf), Vector2(-inf, -inf));
    }

    // Every pair of distinct leaves of this tree whose boxes meet, in the tree's order.
    template <typename Callback>
    void QueryAllPairs(Callback&& callback) {
        if (nodes.empty()) return;
        Walk(*this, *this, callback, true);
    }

    // Every pair (leaf of this tree, leaf of the other) whose boxes meet, in the order of
    // the tree's cross query.
    template <typename Callback>
    void QueryAllPairsWithOther(PackedTree& other, Callback&& callback) {
        if (nodes.empty() || other.nodes.empty()) return;
        Walk(*this, other, callback, false);
    }

    // The same visits as the tree's Query and RayCast, on this copy of it: answered only
    // while the copy still matches the tree (false otherwise, and then nothing was
    // called). The query nodes lie in the order the tree's search visits them, so the
    // search is one forward pass over them that jumps past each subtree whose node
    // misses: no stack, and memory read in order.
    template <typename Callback>
    bool Query(const AABBTree<T>& tree, const AABB& box, Callback&& callback) {
        if (!Matches(tree)) return false;
        if (nodes.empty()) return true;
        const QueryNode* q = QueryNodes();
        alignas(16) float high[4];
        SetHigh(high, box);
        for (int i = 0, count = static_cast<int>(queryNodes.size()); i < count;) {
            const QueryNode& n = q[i];
            if (Below(high, n.fatLow)) {
                i = n.end;
                continue;
            }
            if (n.IsLeaf()) callback(n.userData);
            ++i;
        }
        return true;
    }

    // The callback returns 0 to stop, a positive fraction no greater than the one it was
    // given to clip the ray, or a negative value to ignore the leaf. A node is tested on
    // the segment as clipped by every leaf before it, as the tree's search tests it when
    // it takes the node from its stack.
    template <typename Callback>
    bool RayCast(const AABBTree<T>& tree, const Vector2& p0, const Vector2& p1, float fraction, Callback&& callback) {
        if (!Matches(tree)) return false;
        if (nodes.empty()) return true;
        const QueryNode* q = QueryNodes();
        Vector2 d = p1 - p0;
        Vector2 n = d.Normalized();
        Vector2 v(-n.y, n.x);
        Vector2 absV(std::fabs(v.x), std::fabs(v.y));
        alignas(16) float high[4];
        AABB segment;
        auto clip = [&](float f) {
            segment.Set(p0);
            segment.Union(p0 + d * f);
            SetHigh(high, segment);
        };
        // The segment's box misses the node's, or its line misses the node's box.
        auto misses = [&](const QueryNode& node) {
            return Below(high, node.fatLow) || std::fabs(Dot(v, p0 - node.center)) - Dot(absV, node.extents) > 0.0f;
        };
        clip(fraction);
        for (int i = 0, count = static_cast<int>(queryNodes.size()); i < count;) {
            const QueryNode& node = q[i];
            if (misses(node)) {
                i = node.end;
                continue;
            }
            ++i;
            if (!node.IsLeaf()) continue;
            float value = callback(node.userData);
            if (value == 0.0f) return true;
            if (value > 0.0f) clip(value);
        }
        return true;
    }

    // Copies the tree's layout unless this copy already matches it.
    void Refresh(const AABBTree<T>& tree) {
        if (!Matches(tree)) CopyLayout(tree);
    }

    // For queries between steps: true when this copy matches the tree, copying it first
    // once the tree has had enough queries since it last changed to pay for the copy.
    bool ReadyFor(const AABBTree<T>& tree) {
        if (Matches(tree)) return true;
        if (&tree != staleFrom || tree.GetVersion() != staleVersion) {
            staleFrom = &tree;
            staleVersion = tree.GetVersion();
            staleQueries = 0;
        }
        if (++staleQueries * 32 < tree.GetNumNodes()) return false;
        CopyLayout(tree);
        return true;
    }

private:
    bool Matches(const AABBTree<T>& tree) const { return &tree == builtFrom && tree.GetVersion() == builtVersion; }

    // What the queries read of a node, apart from what the pair walks read: its box with
    // the tree's tolerance, and its centre and half sizes as the tree's ray test works
    // them out. Unlike the pair walks' nodes these lie in the order the tree's own search
    // visits them, a node, its right subtree, then its left one, so every subtree is one
    // run of nodes and a search only ever moves forward through memory.
    struct QueryNode {
        alignas(16) float fatLow[4];
        Vector2 center;
        Vector2 extents;
        int end;  // one past the last node of its subtree
        bool leaf;
        T userData;
        bool IsLeaf() const { return leaf; }
    };
    // Made by the first query after a copy of the layout.
    const QueryNode* QueryNodes() {
        if (queryNodes.size() != nodes.size()) {
            queryNodes.resize(nodes.size());
            ReserveStack(2 * Depth() + 2);
            // Each node popped takes the next place; its right child is pushed last, so it
            // comes next, and its left child after the whole right subtree.
            int* pending = queryStack.data();
            size_t top = 0;
            pending[top++] = 0;
            int place = 0;
            while (top > 0) {
                const int source = pending[--top];
                const Node& n = nodes[source];
                QueryNode& q = queryNodes[place];
                for (int k = 0; k < 4; ++k) q.fatLow[k] = n.fatLow[k];
                AABB box(Vector2(-n.fatHigh[2], -n.fatHigh[3]), Vector2(n.fatHigh[0], n.fatHigh[1]));
                q.center = box.GetCenter();
                q.extents = box.GetExtents();
                q.userData = n.userData;
                q.end = place + (n.end - source);
                q.leaf = n.IsLeaf();
                if (!q.leaf) {
                    pending[top++] = source + 1;
                    pending[top++] = n.right;
                }
                ++place;
            }
        }
        return queryNodes.data();
    }
    void ReserveStack(size_t need) {
        if (queryStack.size() < need) queryStack.resize(need);
    }
    // True when some lane of high is below the same lane of low: the boxes miss.
    static bool Below(const float* high, const float* low) {
#if defined(__SSE2__) || defined(_M_X64)
        return _mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(high), _mm_load_ps(low))) != 0;
#else
        return high[0] < low[0] || high[1] < low[1] || high[2] < low[2] || high[3] < low[3];
#endif
    }

    static void SetHigh(float* lanes, const AABB& box) {
        lanes[0] = box.max.x;
        lanes[1] = box.max.y;
        lanes[2] = -box.min.x;
        lanes[3] = -box.min.y;
    }

    void CopyLayout(const AABBTree<T>& tree) {
        builtFrom = &tree;
        builtVersion = tree.GetVersion();
        depth = tree.GetHeight() + 1;
        nodes.clear();
        queryNodes.clear();
        const auto* root = tree.GetRoot();
        if (!root) return;
        constexpr float EPS = Constants::EPSILON;
        // Pre-order: the right child is pushed first so that the left one comes next.
        buildStack.clear();
        buildStack.push_back({root, -1});
        while (!buildStack.empty()) {
            PendingNode p = buildStack.back();
            buildStack.pop_back();
            int index = static_cast<int>(nodes.size());
            // A left child directly follows its parent; a right child's index is filled in.
            if (p.parent >= 0 && p.parent != index - 1) nodes[p.parent].right = index;
            Node& n = nodes.emplace_back();
            const AABB& fat = p.node->aabb;
            // The same sums as the tree's own test, which puts its tolerance on this side.
            n.fatLow[0] = fat.min.x - EPS;
            n.fatLow[1] = fat.min.y - EPS;
            n.fatLow[2] = -(fat.max.x + EPS);
            n.fatLow[3] = -(fat.max.y + EPS);
            SetHigh(n.fatHigh, fat);
            if (p.node->IsLeaf()) {
                n.userData = p.node->userData;
            } else {
                n.right = 0;
                buildStack.push_back({p.node->right, index});
                buildStack.push_back({p.node->left, index});
            }
        }
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            Node& n = nodes[i];
            n.end = n.IsLeaf() ? i + 1 : nodes[n.right].end;
        }
    }

    // The tree's own box test (its tolerance on the first node's side), then the tight
    // one: they meet unless some high lane of one box is below the low lane of the other.
    static bool Meet(const Node& a, const Node& b) {
#if defined(__SSE2__) || defined(_M_X64)
        __m128 fatMiss = _mm_cmplt_ps(_mm_load_ps(b.fatHigh), _mm_load_ps(a.fatLow));
        __m128 tightMiss = _mm_cmplt_ps(_mm_load_ps(a.tightHigh), _mm_load_ps(b.tightLow));
        return _mm_movemask_ps(_mm_or_ps(fatMiss, tightMiss)) == 0;
#else
        const float* f = b.fatHigh;
        const float* g = a.fatLow;
        if (f[0] < g[0] || f[1] < g[1] || f[2] < g[2] || f[3] < g[3]) return false;
        const float* t = a.tightHigh;
        const float* u = b.tightLow;
        return !(t[0] < u[0] || t[1] < u[1] || t[2] < u[2] || t[3] < u[3]);
#endif
    }

    // The tree's stack walk, with each pair tested before it is pushed instead of after
    // it is popped: pairs that would be dropped never reach the stack, and the order of
    // the rest is unchanged. A node paired with itself is never tested.
    template <typename Callback>
    void Walk(PackedTree& first, PackedTree& second, Callback& callback, bool self) {
        const Node* a = first.nodes.data();
        const Node* b = second.nodes.data();
        if (self ? a[0].IsLeaf() : !Meet(a[0], b[0])) return;
        // Depth first: at most three pairs wait per level of the two trees.
        size_t need = 3 * (first.Depth() + second.Depth()) + 4;
        if (walkStack.size() < need) walkStack.resize(need);
        Pair* stack = walkStack.data();
        size_t top = 0;
        // Pairs are written to the stack whether they meet or not and kept only when they
        // do: whether a pair meets is hard to foresee, a branch on it costs more than the
        // write.
        auto push = [&](int x, int y, bool keep) {
            stack[top] = {x, y};
            top += keep ? 1 : 0;
        };
        stack[top++] = {0, 0};
        while (top > 0) {
            Pair p = stack[--top];
            const int i = p.first;
            const int j = p.second;
            const Node& na = a[i];
            const Node& nb = b[j];
            if (self && i == j) {
                // Internal only: leaves never pair with themselves.
                const int l = i + 1;
                const int r = na.right;
                push(r, r, !a[r].IsLeaf());
                push(l, l, !a[l].IsLeaf());
                push(l, r, Meet(a[l], a[r]));
                continue;
            }
            const bool aLeaf = na.IsLeaf();
            const bool bLeaf = nb.IsLeaf();
            if (aLeaf && bLeaf) {
                callback(na.userData, nb.userData);
            } else if (aLeaf) {
                // One leaf against a subtree: the stack would visit the subtree's nodes that
                // meet it in depth-first order, which is the order they lie in, so they are
                // read straight through, skipping each subtree that misses.
                for (int k = j + 1, end = nb.end; k < end;) {
                    const Node& nk = b[k];
                    if (!Meet(na, nk)) {
                        k = nk.end;
                        continue;
                    }
                    if (nk.IsLeaf()) callback(na.userData, nk.userData);
                    ++k;
                }
            } else if (bLeaf) {
                for (int k = i + 1, end = na.end; k < end;) {
                    const Node& nk = a[k];
                    if (!Meet(nk, nb)) {
                        k = nk.end;
                        continue;
                    }
                    if (nk.IsLeaf()) callback(nk.userData, nb.userData);
                    ++k;
                }
            } else {
                const Node& ar = a[na.right];
                const Node& al = a[i + 1];
                const Node& br = b[nb.right];
                const Node& bl = b[j + 1];
                push(na.right, nb.right, Meet(ar, br));
                push(na.right, j + 1, Meet(ar, bl));
                push(i + 1, nb.right, Meet(al, br));
                push(i + 1, j + 1, Meet(al, bl));
            }
        }
    }

    size_t Depth() const { return static_cast<size_t>(depth); }

    struct Pair {
        int first;
        int second;
    };
    struct PendingNode {
        const typename AABBTree<T>::Node* node;
        int parent;
    };

    std::vector<Node> nodes;
    const AABBTree<T>* builtFrom = nullptr;
    uint64_t builtVersion = 0;
    int depth = 0;
    std::vector<Pair> walkStack;
    std::vector<QueryNode> queryNodes;
    const AABBTree<T>* staleFrom = nullptr;  // the tree version queries found unmatched
    uint64_t staleVersion = 0;
    int staleQueries = 0;
    std::vector<int> queryStack;
    std::vector<PendingNode> buildStack;
};

}  // namespace physics
