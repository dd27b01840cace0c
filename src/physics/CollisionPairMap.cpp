#include "physics/CollisionPairMap.h"

#include <utility>

#include "physics/Body.h"
#include "physics/Shape.h"

namespace physics {

CollisionPairMap::CollisionPairMap() {
    for (auto& bucket : table) bucket = nullptr;
}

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
    for (CollisionPairNode* node = table[GetHash(key)]; node; node = node->next) {
        if (node->value->key == key) return node->value;
    }
    return nullptr;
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
    pair->activeHashRef = AddNode(table[GetHash(pair->key)], &pair->nodes[1], pair);
    pair->shapeARef = AddNode(pair->shapeA->ContactListRoot, &pair->nodes[2], pair);
    pair->shapeBRef = AddNode(pair->shapeB->ContactListRoot, &pair->nodes[3], pair);
}

void CollisionPairMap::RemoveContact(CollisionPair* pair) {
    RemoveNode(activeRoot, pair->activeRef);
    RemoveNode(table[GetHash(pair->key)], pair->activeHashRef);
    RemoveNode(pair->shapeA->ContactListRoot, pair->shapeARef);
    RemoveNode(pair->shapeB->ContactListRoot, pair->shapeBRef);
    pair->activeRef = pair->activeHashRef = pair->shapeARef = pair->shapeBRef = nullptr;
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
