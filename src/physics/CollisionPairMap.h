#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "physics/BlockPool.h"
#include "physics/Body.h"
#include "physics/CollisionPair.h"
#include "physics/Constants.h"
#include "physics/Shape.h"

namespace physics {

// Table of touching shape pairs. Pairs seen in a step are reported at its end; a
// pair not seen again ends with the end callbacks. Nodes and pairs are recycled.
//
// Each pair is in the list of all pairs and in the contact list of each of its shapes;
// pairs are found by key in an open-addressed index (one probe, mostly), which takes
// the place of hash-bucket lists: every touching pair is looked up every step.
class CollisionPairMap {
public:
    static constexpr int TABLE_SIZE = 1024;

    CollisionPairMap();
    CollisionPairMap(const CollisionPairMap&) = delete;
    CollisionPairMap& operator=(const CollisionPairMap&) = delete;

    static int GetKey(const Shape* a, const Shape* b) { return a->id * Constants::MAX_INDEX_VALUE + b->id; }
    static int GetHash(int key) { return key % TABLE_SIZE; }
    int GetNumPairs() const { return numPairs; }

    void StartCheck() { ++frameId; }
    // Inline: every touching pair comes through here every step, and is mostly found.
    void SetCollisionPair(Shape* a, Shape* b, const Vector2& normal, const Vector2& hitOffsetA,
                          const Vector2& hitOffsetB) {
        if (a->GetParent()) a = a->GetParent();
        if (b->GetParent()) b = b->GetParent();
        Vector2 n = normal;
        Vector2 offsetA = hitOffsetA;
        Vector2 offsetB = hitOffsetB;
        if (b->id < a->id) {
            std::swap(a, b);
            n = -n;
            std::swap(offsetA, offsetB);
        }
        const int key = GetKey(a, b);
        CollisionPair* pair = FindPair(key);
        if (!pair) pair = NewPair(key, a, b);
        pair->normal = n;
        pair->hitOffsetA = offsetA;
        pair->hitOffsetB = offsetB;
        pair->frameId = frameId;
    }
    CollisionPair* FindPair(int key) const {
        const size_t mask = index.size() - 1;
        for (size_t i = Home(key);; i = (i + 1) & mask) {
            const Slot& slot = index[i];
            if (slot.key == key) return slot.pair;
            if (slot.key < 0) return nullptr;
        }
    }
    void EndCheck(float stepLength);
    // Inline, so that a pair of bodies without callbacks costs no call.
    void ReportPair(CollisionPair* pair) {
        Body* bodyA = pair->shapeA->GetBody();
        Body* bodyB = pair->shapeB->GetBody();
        if (!bodyA || !bodyB) return;
        bodyB->ReportCollision(bodyA, pair->shapeB, pair->normal, pair->hitOffsetB, pair->existingTime);
        bodyA->ReportCollision(bodyB, pair->shapeA, -pair->normal, pair->hitOffsetA, pair->existingTime);
    }
    void ReportEndPair(CollisionPair* pair) {
        Body* bodyA = pair->shapeA->GetBody();
        Body* bodyB = pair->shapeB->GetBody();
        if (!bodyA || !bodyB) return;
        bodyB->ReportCollisionEnd(bodyA);
        bodyA->ReportCollisionEnd(bodyB);
    }
    void RemoveAllShapeContacts(Shape* shape);

    CollisionPairNode* GetActiveRoot() const { return activeRoot; }
    int GetFrameId() const { return frameId; }

    void AddContact(CollisionPair* pair);
    void RemoveContact(CollisionPair* pair);

private:
    static void AddNode(CollisionPairNode*& root, CollisionPairNode* node, CollisionPair* pair) {
        node->value = pair;
        node->prev = nullptr;
        node->next = root;
        if (root) root->prev = node;
        root = node;
    }
    static void RemoveNode(CollisionPairNode*& root, CollisionPairNode* node) {
        if (!node->value) return;
        if (node->prev) node->prev->next = node->next; else root = node->next;
        if (node->next) node->next->prev = node->prev;
        node->value = nullptr;
        node->next = node->prev = nullptr;
    }
    CollisionPair* GetPair();
    // A pair that begins touching now, linked in.
    CollisionPair* NewPair(int key, Shape* a, Shape* b);
    void ReturnPair(CollisionPair* pair);
    // Ends a pair: end callbacks, out of its lists, back to the free stack.
    void EndPair(CollisionPair* pair);

    struct Slot {
        int key = -1;  // -1: empty
        CollisionPair* pair = nullptr;
    };
    size_t Home(int key) const { return (static_cast<uint32_t>(key) * 2654435761u) >> indexShift; }
    void IndexInsert(CollisionPair* pair);
    void IndexErase(int key);
    void GrowIndex();

    std::vector<Slot> index;  // a power of two long, at most half full
    int indexShift = 32;
    int numPairs = 0;
    CollisionPairNode* activeRoot = nullptr;
    std::vector<CollisionPair*> freePairs;
    int frameId = 0;
    BlockPool<CollisionPair> pairStorage;
};

}  // namespace physics
