#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/AABB.h"
#include "physics/Constants.h"

namespace physics {

class DebugDraw;

template <typename T>
struct AABBTreeNode {
    AABB aabb;
    AABBTreeNode* parent = nullptr;
    AABBTreeNode* left = nullptr;
    AABBTreeNode* right = nullptr;
    int id = 0;
    int height = 0;
    T userData{};

    bool IsLeaf() const { return left == nullptr; }
};

// Dynamic bounding-volume tree. Leaves hold a user object and a fattened box; the
// world keeps one for static and one for dynamic bodies. Traversal orders are part of
// the contract: contacts (and so the game's callbacks) come out in this order.
//
// Queries share one work stack, so a callback must not query, insert, move or
// destroy in the same tree.
template <typename T>
class AABBTree {
public:
    using Node = AABBTreeNode<T>;

    AABBTree() = default;
    AABBTree(const AABBTree&) = delete;
    AABBTree& operator=(const AABBTree&) = delete;

    int GetHeight() const { return root ? root->height : 0; }
    int GetCount() const { return numLeafNodes; }
    Node* GetRoot() const { return root; }
    int GetNumNodes() const { return numNodes; }
    // Pool size including freed nodes kept for reuse.
    int GetPoolSize() const { return static_cast<int>(nodes.size()); }
    Node* GetNodeAt(int i) const { return nodes[i].get(); }
    // Changes whenever a leaf is inserted or removed, so whenever any node's box or
    // place may have changed.
    uint64_t GetVersion() const { return version; }
    // Outlines of every node in use (physics/DebugDraw.h).
    void DrawDebug(DebugDraw& sink) const;

    Node* CreateNode(const AABB& aabb, T userData) {
        Node* node = AllocateNode();
        node->aabb = aabb;
        node->aabb.ExpandBound(Constants::FAT_AABB_EXTENSION);
        node->height = 0;
        node->userData = userData;
        InsertLeaf(node);
        return node;
    }

    void DestroyNode(Node* node) {
        RemoveLeaf(node);
        FreeNode(node);
    }

    // Keeps the leaf while its fat box still holds the object; otherwise re-fattens it
    // by the margin and twice the expected motion and re-inserts it.
    bool MoveNode(Node* node, const AABB& aabb, const Vector2& displacement) {
        if (node->aabb.Contain(aabb)) return false;
        RemoveLeaf(node);
        node->aabb = aabb;
        node->aabb.ExpandBound(Constants::FAT_AABB_EXTENSION);
        node->aabb.ExpandDirection(displacement * Constants::FAT_AABB_DISPLACEMENT_MULTIPLIER);
        InsertLeaf(node);
        return true;
    }

    template <typename Callback>
    void QueryAllPairs(Callback&& callback) {
        if (root) QueryAllPairsInternal(root, root, callback);
    }

    template <typename Callback>
    void QueryAllPairsWithOther(AABBTree& other, Callback&& callback) {
        if (root && other.root) QueryAllPairsInternal(root, other.root, callback);
    }

    template <typename Callback>
    void Query(const AABB& aabb, Callback&& callback) {
        if (!root) return;
        ClearStack();
        Push(root);
        while (stackTop > 0) {
            Node* node = Pop();
            if (!node->aabb.Intersect(aabb)) continue;
            if (node->IsLeaf()) {
                callback(node->userData);
            } else {
                Push(node->left);
                Push(node->right);
            }
        }
    }

    // The callback returns 0 to stop, a positive fraction to clip the ray, or a
    // negative value to ignore the leaf.
    template <typename Callback>
    void RayCast(const Vector2& p0, const Vector2& p1, float fraction, Callback&& callback) {
        if (!root) return;
        Vector2 d = p1 - p0;
        Vector2 n = d.Normalized();
        Vector2 v(-n.y, n.x);
        Vector2 absV(std::fabs(v.x), std::fabs(v.y));
        tmpAABB.Set(p0);
        tmpAABB.Union(p0 + d * fraction);

        ClearStack();
        Push(root);
        while (stackTop > 0) {
            Node* node = Pop();
            if (!node->aabb.Intersect(tmpAABB)) continue;
            Vector2 c = node->aabb.GetCenter();
            Vector2 h = node->aabb.GetExtents();
            if (std::fabs(Dot(v, p0 - c)) - Dot(absV, h) > 0.0f) continue;
            if (node->IsLeaf()) {
                float value = callback(node->userData);
                if (value == 0.0f) return;
                if (value > 0.0f) {
                    tmpAABB.Set(p0);
                    tmpAABB.Union(p0 + d * value);
                }
            } else {
                Push(node->left);
                Push(node->right);
            }
        }
    }

    // Recursive form of the self-pair query; same pairs in the same order as the
    // stack form. Kept as the readable reference of that order.
    template <typename Callback>
    void QueryAllPairs(Node* node, Callback&& callback) {
        if (!node || node->IsLeaf()) return;
        QueryBranches(node->left, node->right, callback);
        QueryAllPairs(node->left, callback);
        QueryAllPairs(node->right, callback);
    }

    template <typename Callback>
    void QueryBranches(Node* a, Node* b, Callback&& callback) {
        if (!a->aabb.Intersect(b->aabb)) return;
        if (a->IsLeaf() && b->IsLeaf()) {
            callback(a->userData, b->userData);
        } else if (a->IsLeaf()) {
            QueryBranches(a, b->left, callback);
            QueryBranches(a, b->right, callback);
        } else if (b->IsLeaf()) {
            QueryBranches(a->left, b, callback);
            QueryBranches(a->right, b, callback);
        } else {
            QueryBranches(a->left, b->left, callback);
            QueryBranches(a->left, b->right, callback);
            QueryBranches(a->right, b->left, callback);
            QueryBranches(a->right, b->right, callback);
        }
    }

private:
    Node* AllocateNode() {
        Node* node;
        if (static_cast<int>(nodes.size()) > numNodes) {
            node = nodes[numNodes].get();
        } else {
            nodes.push_back(std::make_unique<Node>());
            node = nodes.back().get();
        }
        node->id = numNodes;
        ++numNodes;
        node->parent = node->left = node->right = nullptr;
        node->userData = T{};
        node->height = 0;
        return node;
    }

    void FreeNode(Node* node) {
        int last = numNodes - 1;
        if (node->id >= 0 && node->id < last) {
            int slot = node->id;
            nodes[slot].swap(nodes[last]);
            nodes[slot]->id = slot;
        }
        node->parent = node->left = node->right = nullptr;
        node->userData = T{};
        node->height = -1;
        --numNodes;
    }

    void InsertLeaf(Node* leaf) {
        ++version;
        ++numLeafNodes;
        if (!root) {
            root = leaf;
            root->parent = nullptr;
            return;
        }

        // Choose the sibling by the perimeter cost of the grown boxes. The sums are the
        // box operations' own, worked on locals (this runs for every moved leaf).
        const AABB box = leaf->aabb;
        Node* sibling = root;
        if (!sibling->IsLeaf()) {
            // A node's own perimeter is worked out when it is a child, and kept for the
            // level where it is the sibling: the same sum, done once.
            float area = sibling->aabb.GetPerimeter();
            for (;;) {
                Node* l = sibling->left;
                Node* r = sibling->right;
                float combined = UnionPerimeter(sibling->aabb, box);
                float cost = 2.0f * combined;
                float inheritance = 2.0f * (combined - area);
                const bool leftLeaf = l->IsLeaf();
                const bool rightLeaf = r->IsLeaf();
                const float areaLeft = leftLeaf ? 0.0f : l->aabb.GetPerimeter();
                const float areaRight = rightLeaf ? 0.0f : r->aabb.GetPerimeter();
                float growLeft = UnionPerimeter(box, l->aabb);
                float growRight = UnionPerimeter(box, r->aabb);
                float costLeft = (leftLeaf ? growLeft : growLeft - areaLeft) + inheritance;
                float costRight = (rightLeaf ? growRight : growRight - areaRight) + inheritance;
                if (cost < costLeft && cost < costRight) break;
                const bool goLeft = costLeft <= costRight;
                sibling = goLeft ? l : r;
                if (goLeft ? leftLeaf : rightLeaf) break;
                area = goLeft ? areaLeft : areaRight;
            }
        }

        // A new parent takes the sibling's place.
        Node* oldParent = sibling->parent;
        Node* parent = AllocateNode();
        parent->parent = oldParent;
        parent->aabb.Combine(box, sibling->aabb);
        parent->height = sibling->height + 1;
        if (oldParent) {
            if (oldParent->left == sibling) oldParent->left = parent; else oldParent->right = parent;
        } else {
            root = parent;
        }
        parent->left = sibling;
        parent->right = leaf;
        sibling->parent = parent;
        leaf->parent = parent;

        Refit(parent);
    }

    // Perimeter of the box enclosing both, as Combine(a, b) then GetPerimeter give it.
    static float UnionPerimeter(const AABB& a, const AABB& b) {
        Vector2 lo = Min(a.min, b.min);
        Vector2 hi = Max(a.max, b.max);
        return 2.0f * ((hi.x - lo.x) + (hi.y - lo.y));
    }


    void RemoveLeaf(Node* leaf) {
        ++version;
        --numLeafNodes;
        if (leaf == root) {
            root = nullptr;
            return;
        }
        Node* parent = leaf->parent;
        Node* grand = parent->parent;
        Node* sibling = parent->left == leaf ? parent->right : parent->left;
        if (!grand) {
            root = sibling;
            sibling->parent = nullptr;
            FreeNode(parent);
            return;
        }
        if (grand->left == parent) grand->left = sibling; else grand->right = sibling;
        sibling->parent = grand;
        FreeNode(parent);
        Refit(grand);
    }

    // Walk to the root, balancing and refitting each ancestor. Most ancestors need no
    // turn: their children are read once for the test and the refit.
    void Refit(Node* node) {
        while (node) {
            Node* l = node->left;
            Node* r = node->right;
            if (l && node->height >= 2) {
                const int balance = r->height - l->height;
                if (balance >= 2 || balance <= -2) {
                    node = Balance(node);
                    l = node->left;
                    r = node->right;
                }
            }
            node->height = 1 + std::max(l->height, r->height);
            node->aabb.Combine(l->aabb, r->aabb);
            node = node->parent;
        }
    }

    void ReplaceChild(Node* oldParent, Node* from, Node* to) {
        if (oldParent) {
            if (oldParent->left == from) oldParent->left = to; else oldParent->right = to;
        } else {
            root = to;
        }
    }

    Node* Balance(Node* a) {
        if (a->IsLeaf() || a->height < 2) return a;
        Node* l = a->left;
        Node* r = a->right;
        int balance = r->height - l->height;

        if (balance >= 2) {
            Node* rl = r->left;
            Node* rr = r->right;
            r->left = a;
            r->parent = a->parent;
            a->parent = r;
            ReplaceChild(r->parent, a, r);
            if (rl->height > rr->height) {
                r->right = rl;
                a->right = rr;
                rr->parent = a;
                a->aabb.Combine(l->aabb, rr->aabb);
                r->aabb.Combine(a->aabb, rl->aabb);
                a->height = 1 + std::max(l->height, rr->height);
                r->height = 1 + std::max(a->height, rl->height);
            } else {
                r->right = rr;
                a->right = rl;
                rl->parent = a;
                a->aabb.Combine(l->aabb, rl->aabb);
                r->aabb.Combine(a->aabb, rr->aabb);
                a->height = 1 + std::max(l->height, rl->height);
                r->height = 1 + std::max(a->height, rr->height);
            }
            return r;
        }

        if (balance <= -2) {
            Node* ll = l->left;
            Node* lr = l->right;
            l->left = a;
            l->parent = a->parent;
            a->parent = l;
            ReplaceChild(l->parent, a, l);
            if (ll->height > lr->height) {
                l->right = ll;
                a->left = lr;
                lr->parent = a;
                a->aabb.Combine(r->aabb, lr->aabb);
                l->aabb.Combine(a->aabb, ll->aabb);
                a->height = 1 + std::max(r->height, lr->height);
                l->height = 1 + std::max(a->height, ll->height);
            } else {
                l->right = lr;
                a->left = ll;
                ll->parent = a;
                a->aabb.Combine(r->aabb, ll->aabb);
                l->aabb.Combine(a->aabb, lr->aabb);
                a->height = 1 + std::max(r->height, ll->height);
                l->height = 1 + std::max(a->height, lr->height);
            }
            return l;
        }
        return a;
    }

    template <typename Callback>
    void QueryAllPairsInternal(Node* first, Node* second, Callback& callback) {
        ClearStack();
        PushPair(first, second);
        while (stackTop > 0) {
            Node* b = Pop();
            Node* a = Pop();
            if (a == b) {
                if (!a->IsLeaf()) {
                    PushPair(a->right, a->right);
                    PushPair(a->left, a->left);
                    PushPair(a->left, a->right);
                }
                continue;
            }
            if (!a->aabb.Intersect(b->aabb)) continue;
            bool aLeaf = a->IsLeaf();
            bool bLeaf = b->IsLeaf();
            if (aLeaf && bLeaf) {
                callback(a->userData, b->userData);
            } else if (aLeaf) {
                PushPair(a, b->right);
                PushPair(a, b->left);
            } else if (bLeaf) {
                PushPair(a->right, b);
                PushPair(a->left, b);
            } else {
                PushPair(a->right, b->right);
                PushPair(a->right, b->left);
                PushPair(a->left, b->right);
                PushPair(a->left, b->left);
            }
        }
    }

    void PushPair(Node* a, Node* b) {
        Push(a);
        Push(b);
    }

    // The work stack only grows (to twice the tree height and a little more), so
    // steady queries never touch the heap.
    void ClearStack() { stackTop = 0; }
    void Push(Node* node) {
        if (stackTop == tmpNodeStack.size()) GrowStack();
        tmpNodeStack[stackTop++] = node;
    }
    // Kept out of line so that Push stays small enough to inline into the walks.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    void GrowStack() {
        tmpNodeStack.resize(tmpNodeStack.empty() ? 64 : tmpNodeStack.size() * 2);
    }
    Node* Pop() { return tmpNodeStack[--stackTop]; }

    std::vector<std::unique_ptr<Node>> nodes;
    Node* root = nullptr;
    int numNodes = 0;
    int numLeafNodes = 0;
    uint64_t version = 0;
    AABB tmpAABB;
    std::vector<Node*> tmpNodeStack;
    size_t stackTop = 0;
};

}  // namespace physics
