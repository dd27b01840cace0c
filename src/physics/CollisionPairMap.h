#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/BlockPool.h"
#include "physics/CollisionPair.h"
#include "physics/Constants.h"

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

    static int GetKey(const Shape* a, const Shape* b);
    static int GetHash(int key) { return key % TABLE_SIZE; }
    int GetNumPairs() const { return numPairs; }

    void StartCheck() { ++frameId; }
    void SetCollisionPair(Shape* a, Shape* b, const Vector2& normal, const Vector2& hitOffsetA,
                          const Vector2& hitOffsetB);
    CollisionPair* FindPair(int key) const;
    void EndCheck(float stepLength);
    void ReportPair(CollisionPair* pair);
    void ReportEndPair(CollisionPair* pair);
    void RemoveAllShapeContacts(Shape* shape);

    CollisionPairNode* GetActiveRoot() const { return activeRoot; }
    int GetFrameId() const { return frameId; }

    void AddContact(CollisionPair* pair);
    void RemoveContact(CollisionPair* pair);

private:
    static CollisionPairNode* AddNode(CollisionPairNode*& root, CollisionPairNode* node, CollisionPair* pair);
    static void RemoveNode(CollisionPairNode*& root, CollisionPairNode* node);
    CollisionPair* GetPair();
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
