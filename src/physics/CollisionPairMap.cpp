#include "physics/CollisionPairMap.h"

#include <utility>

#include "physics/Body.h"
#include "physics/Shape.h"

namespace physics {

CollisionPairMap::CollisionPairMap() { GrowIndex(); }

int CollisionPairMap::GetKey(const Shape* a, const Shape* b) { return a->id * Constants::MAX_INDEX_VALUE + b->id; }

void CollisionPairMap::SetCollisionPair(Shape* a, Shape* b, const Vector2& normal, const Vector2& hitOffsetA,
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

    int key = GetKey(a, b);
    CollisionPair* pair = FindPair(key);
    if (!pair) {
        pair = GetPair();
        pair->key = key;
        pair->shapeA = a;
        pair->shapeB = b;
        pair->existingTime = 0.0f;
        AddContact(pair);
    }
    pair->normal = n;
    pair->hitOffsetA = offsetA;
    pair->hitOffsetB = offsetB;
    pair->frameId = frameId;
}

CollisionPair* CollisionPairMap::FindPair(int key) const {
    const size_t mask = index.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = index[i];
        if (slot.key == key) return slot.pair;
        if (slot.key < 0) return nullptr;
    }
}

void CollisionPairMap::IndexInsert(CollisionPair* pair) {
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
    for (size_t s = size; s > 1; s >>= 1) --indexShift;
    numPairs = 0;
    for (const Slot& slot : old) {
        if (slot.key >= 0) IndexInsert(slot.pair);
    }
}

void CollisionPairMap::EndCheck(float stepLength) {
    CollisionPairNode* node = activeRoot;
    while (node) {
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

void CollisionPairMap::ReportPair(CollisionPair* pair) {
    Body* bodyA = pair->shapeA->GetBody();
    Body* bodyB = pair->shapeB->GetBody();
    if (!bodyA || !bodyB) return;
    bodyB->ReportCollision(bodyA, pair->shapeB, pair->normal, pair->hitOffsetB, pair->existingTime);
    bodyA->ReportCollision(bodyB, pair->shapeA, -pair->normal, pair->hitOffsetA, pair->existingTime);
}

void CollisionPairMap::ReportEndPair(CollisionPair* pair) {
    Body* bodyA = pair->shapeA->GetBody();
    Body* bodyB = pair->shapeB->GetBody();
    if (!bodyA || !bodyB) return;
    bodyB->ReportCollisionEnd(bodyA);
    bodyA->ReportCollisionEnd(bodyB);
}

void CollisionPairMap::RemoveAllShapeContacts(Shape* shape) {
    while (CollisionPairNode* node = shape->ContactListRoot) EndPair(node->value);
}

void CollisionPairMap::EndPair(CollisionPair* pair) {
    ReportEndPair(pair);
    RemoveContact(pair);
    ReturnPair(pair);
}

void CollisionPairMap::AddContact(CollisionPair* pair) {
    pair->activeRef = AddNode(activeRoot, &pair->nodes[0], pair);
    IndexInsert(pair);
    pair->shapeARef = AddNode(pair->shapeA->ContactListRoot, &pair->nodes[1], pair);
    pair->shapeBRef = AddNode(pair->shapeB->ContactListRoot, &pair->nodes[2], pair);
}

void CollisionPairMap::RemoveContact(CollisionPair* pair) {
    RemoveNode(activeRoot, pair->activeRef);
    IndexErase(pair->key);
    RemoveNode(pair->shapeA->ContactListRoot, pair->shapeARef);
    RemoveNode(pair->shapeB->ContactListRoot, pair->shapeBRef);
    pair->activeRef = pair->shapeARef = pair->shapeBRef = nullptr;
}

CollisionPairNode* CollisionPairMap::AddNode(CollisionPairNode*& root, CollisionPairNode* node, CollisionPair* pair) {
    node->value = pair;
    node->prev = nullptr;
    node->next = root;
    if (root) root->prev = node;
    root = node;
    return node;
}

void CollisionPairMap::RemoveNode(CollisionPairNode*& root, CollisionPairNode* node) {
    if (!node) return;
    if (node->prev) node->prev->next = node->next; else root = node->next;
    if (node->next) node->next->prev = node->prev;
    node->value = nullptr;
    node->next = node->prev = nullptr;
}

CollisionPair* CollisionPairMap::GetPair() {
    if (!freePairs.empty()) {
        CollisionPair* pair = freePairs.back();
        freePairs.pop_back();
        return pair;
    }
    return pairStorage.Make();
}

void CollisionPairMap::ReturnPair(CollisionPair* pair) {
    *pair = CollisionPair();
    freePairs.push_back(pair);
}

}  // namespace physics
