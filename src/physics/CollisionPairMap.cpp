/*
 * Remembers which shape pairs touch from one step to the next and tells their bodies. A step runs
 * StartCheck, then SetCollisionPair for each contact, then EndCheck, which reports the pairs
 * stamped with the current frameId and ends the rest. AddContact and RemoveContact keep the key
 * index, the active list and the shapes' contact lists in agreement.
 */
#include "physics/CollisionPairMap.h"

#include <utility>

#include "physics/Body.h"
#include "physics/Shape.h"

namespace physics {

// Lookups need a non-empty index, since both the mask and the shift in Home come from its size.
CollisionPairMap::CollisionPairMap() { GrowIndex(); }

CollisionPair* CollisionPairMap::NewPair(int key, Shape* a, Shape* b) {
    CollisionPair* pair = GetPair();
    pair->key = key;
    pair->shapeA = a;
    pair->shapeB = b;
    pair->existingTime = 0.0f;
    // Key and shapes must be set by now, because linking reads them. SetCollisionPair fills in the
    // normal, offsets and frameId afterwards.
    AddContact(pair);
    return pair;
}

void CollisionPairMap::IndexInsert(CollisionPair* pair) {
    // Growing comes first, as mask and home depend on the size. With 1024 slots the 513th pair
    // doubles the index; the free half guarantees that every probe meets an empty slot.
    if (2 * (numPairs + 1) > static_cast<int>(index.size())) GrowIndex();
    const size_t mask = index.size() - 1;
    size_t i = Home(pair->key);
    while (index[i].key >= 0) i = (i + 1) & mask;
    index[i] = {pair->key, pair};
    ++numPairs;
}

// Linear probing without tombstones: the entries after the erased one move back into
// the gap whenever their home lies at or before it, so every search still finds them.
void CollisionPairMap::IndexErase(int key) {
    const size_t mask = index.size() - 1;
    size_t i = Home(key);
    while (index[i].key != key) {
        if (index[i].key < 0) return;
        i = (i + 1) & mask;
    }
    --numPairs;
    size_t gap = i;
    for (size_t j = (gap + 1) & mask; index[j].key >= 0; j = (j + 1) & mask) {
        // With the gap at 5, an entry at 7 whose home is 6 stays, but one whose home is 5 moves.
        // Across the end, gap 1023 and j 0, home 1023 moves and home 0 stays.
        size_t home = Home(index[j].key);
        // Move j into the gap unless its home lies cyclically in (gap, j].
        bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
        if (!stays) {
            index[gap] = index[j];
            gap = j;
        }
    }
    index[gap] = Slot();
}

void CollisionPairMap::GrowIndex() {
    std::vector<Slot> old;
    old.swap(index);
    size_t size = old.empty() ? 1024 : old.size() * 2;
    index.assign(size, Slot());
    indexShift = 32;
    // For 1024 slots the shift ends at 22, so Home keeps the top 10 bits, 0 to 1023.
    for (size_t s = size; s > 1; s >>= 1) --indexShift;
    // IndexInsert counts each pair again as it is rehashed.
    numPairs = 0;
    for (const Slot& slot : old) {
        if (slot.key >= 0) IndexInsert(slot.pair);
    }
}

void CollisionPairMap::EndCheck(float stepLength) {
    CollisionPairNode* node = activeRoot;
    while (node) {
        // Read early, because ending the pair clears its node's links.
        CollisionPairNode* next = node->next;
        CollisionPair* pair = node->value;
        if (pair->frameId < frameId) {
            EndPair(pair);
        } else {
            ReportPair(pair);
            pair->existingTime += stepLength;
        }
        node = next;
    }
}

void CollisionPairMap::RemoveAllShapeContacts(Shape* shape) {
    while (CollisionPairNode* node = shape->ContactListRoot) EndPair(node->value);
}

// The order matters: the callbacks and the unlinking need the shapes, which ReturnPair sets to
// null.
void CollisionPairMap::EndPair(CollisionPair* pair) {
    ReportEndPair(pair);
    RemoveContact(pair);
    ReturnPair(pair);
}

void CollisionPairMap::AddContact(CollisionPair* pair) {
    AddNode(activeRoot, &pair->nodes[0], pair);
    IndexInsert(pair);
    AddNode(pair->shapeA->ContactListRoot, &pair->nodes[1], pair);
    AddNode(pair->shapeB->ContactListRoot, &pair->nodes[2], pair);
}

void CollisionPairMap::RemoveContact(CollisionPair* pair) {
    // Must precede the RemoveNode calls, which clear the value that shows the pair is still
    // indexed.
    if (pair->nodes[0].value) IndexErase(pair->key);
    RemoveNode(activeRoot, &pair->nodes[0]);
    RemoveNode(pair->shapeA->ContactListRoot, &pair->nodes[1]);
    RemoveNode(pair->shapeB->ContactListRoot, &pair->nodes[2]);
}

CollisionPair* CollisionPairMap::GetPair() {
    if (!freePairs.empty()) {
        CollisionPair* pair = freePairs.back();
        freePairs.pop_back();
        return pair;
    }
    return pairStorage.Make();
}

// Its lists have let go of it already; whoever takes it next sets every other field.
void CollisionPairMap::ReturnPair(CollisionPair* pair) {
    pair->shapeA = pair->shapeB = nullptr;
    freePairs.push_back(pair);
}

}  // namespace physics
