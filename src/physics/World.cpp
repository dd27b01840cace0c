#include "physics/World.h"

#include <algorithm>
#include <cmath>

namespace physics {

World::World() { queryBodyList.reserve(Constants::MAX_INDEX_VALUE); }

void World::AddBody(Body* body) {
    if (!body || Contains(body)) return;
    body->Refresh();
    if (body->IsStatic()) {
        body->SetTreeNode(staticBodyTree.CreateNode(body->GetAABB(), body));
        body->SetWorldListNode(staticBodyList.AddLast(body));
    } else {
        body->SetTreeNode(dynamicBodyTree.CreateNode(body->GetAABB(), body));
        body->SetWorldListNode(dynamicBodyList.AddLast(body));
    }
}

void World::RemoveBody(Body* body) {
    if (!Contains(body)) return;
    // End every contact first, so the other bodies hear about it while this one is whole.
    for (Shape* shape : body->GetShapes()) {
        collisionPairMap.RemoveAllShapeContacts(shape);
        ReturnShape(shape);
    }
    if (body->IsStatic()) {
        staticBodyTree.DestroyNode(body->GetTreeNode());
        staticBodyList.Remove(body->GetWorldListNode());
    } else {
        dynamicBodyTree.DestroyNode(body->GetTreeNode());
        dynamicBodyList.Remove(body->GetWorldListNode());
    }
    body->SetTreeNode(nullptr);
    body->SetWorldListNode(nullptr);
    ReturnBody(body);
}

void World::SwitchBodyTree(Body* body) {
    if (!Contains(body)) return;
    body->Refresh();
    BodyTree& from = body->IsStatic() ? staticBodyTree : dynamicBodyTree;
    BodyTree& to = body->IsStatic() ? dynamicBodyTree : staticBodyTree;
    LinkedListCache<Body*>& fromList = body->IsStatic() ? staticBodyList : dynamicBodyList;
    LinkedListCache<Body*>& toList = body->IsStatic() ? dynamicBodyList : staticBodyList;
    body->SetStatic(!body->IsStatic());
    from.DestroyNode(body->GetTreeNode());
    body->SetTreeNode(to.CreateNode(body->GetAABB(), body));
    fromList.Remove(body->GetWorldListNode());
    body->SetWorldListNode(toList.AddLast(body));
}

void World::RefreshBody(Body* body) {
    if (!body) return;
    body->Refresh();
    if (!Contains(body)) return;
    if (body->IsStatic()) {
        staticBodyTree.MoveNode(body->GetTreeNode(), body->GetAABB(), Vector2());
    } else {
        dynamicBodyTree.MoveNode(body->GetTreeNode(), body->GetAABB(), body->GetVelocity() * Constants::TIME_STEP);
    }
}

float World::Run() {
    // Forces over the previous step's length, then new world points and boxes.
    for (auto* node = dynamicBodyList.GetFirst(); node; node = node->next) {
        Body* body = node->item;
        if (body->GetGravityScale() != 0.0f) {
            body->AddForce(Vector2(0.0f, -gravity * body->GetGravityScale() * body->GetMass()));
        }
        body->ApplyForce(timeStep);
        body->Refresh();
        dynamicBodyTree.MoveNode(body->GetTreeNode(), body->GetAABB(), body->GetVelocity() * Constants::TIME_STEP);
    }

    // Find contacts: static against dynamic (static body first), then dynamic pairs.
    // Continuous collision may cut timeStep while they are found.
    timeStep = Constants::TIME_STEP;
    collisionPairMap.StartCheck();
    // The walks give the trees' own pairs in the trees' own order, less the pairs whose
    // shapes are too far apart to touch.
    packedStaticTree.Build(staticBodyTree, CONTACT_MARGIN, ContactBox);
    packedDynamicTree.Build(dynamicBodyTree, CONTACT_MARGIN, ContactBox);
    auto generate = [this](Body* a, Body* b) { GeneratePairsCallback(a, b); };
    packedStaticTree.QueryAllPairsWithOther(packedDynamicTree, generate);
    packedDynamicTree.QueryAllPairs(generate);

    // Solve speeds, move, then push out what still overlaps.
    if (callbackSincePrepare) PrepareConstraints();
    for (int i = 0; i < Constants::VELOCITY_ITERATIONS; ++i) ResolveVelocityConstraints();
    for (auto* node = dynamicBodyList.GetFirst(); node; node = node->next) {
        node->item->ApplyVelocity(timeStep);
        node->item->ClearForce();
    }
    for (int i = 0; i < Constants::POSITION_ITERATIONS; ++i) ResolvePositionConstraints();
    ClearConstraints();

    // Contact callbacks, after integration.
    collisionPairMap.EndCheck(timeStep);
    runTime += timeStep;
    return timeStep;
}

bool World::ContactBox(Body* body, AABB& box) {
    box = PackedTree<Body*>::EmptyBox();
    // Disabled shapes too: a predicate may enable one while the step's pairs are found.
    const int count = std::min(body->GetNumShapes(), static_cast<int>(body->GetShapes().size()));
    bool usable = !body->UseCCD();
    for (int i = 0; i < count; ++i) {
        const Shape* shape = body->GetShapes()[i];
        Vector2 r(shape->GetRadius(), shape->GetRadius());
        Vector2 lo = shape->pointsMin - r;
        Vector2 hi = shape->pointsMax + r;
        // Broken input keeps every pair it had.
        if (!(lo.x <= hi.x && lo.y <= hi.y)) usable = false;
        box.min = Min(box.min, lo);
        box.max = Max(box.max, hi);
    }
    return usable;
}

float World::GetJumpSpeed(const Body* body, float height) const {
    return std::sqrt(2.0f * height * gravity * body->GetGravityScale());
}

void World::ClearConstraints() {
    positionConstraintList.Clear();
    velocityConstraintList.Clear();
    velocityAllExact = positionAllExact = true;
    callbackSincePrepare = false;
}

void World::PrepareConstraints() {
    VelocityConstraint* velocity = velocityConstraintList.Data();
    velocityAllExact = true;
    for (int i = 0, n = velocityConstraintList.GetNumItems(); i < n; ++i) {
        velocity[i].Prepare();
        velocityAllExact &= velocity[i].HasExactInverse();
    }
    PositionConstraint* position = positionConstraintList.Data();
    positionAllExact = true;
    for (int i = 0, n = positionConstraintList.GetNumItems(); i < n; ++i) {
        position[i].Prepare();
        positionAllExact &= position[i].HasExactInverse();
    }
    callbackSincePrepare = false;
}

// Bodies of equal masses (the usual case) make every mass sum a power of two; the passes
// then run without a test or division per contact.
void World::ResolveVelocityConstraints() {
    VelocityConstraint* velocity = velocityConstraintList.Data();
    const int n = velocityConstraintList.GetNumItems();
    if (velocityAllExact) {
        for (int i = 0; i < n; ++i) velocity[i].Resolve<true>();
    } else {
        for (int i = 0; i < n; ++i) velocity[i].Resolve();
    }
}

void World::ResolvePositionConstraints() {
    PositionConstraint* position = positionConstraintList.Data();
    const int n = positionConstraintList.GetNumItems();
    if (positionAllExact) {
        for (int i = 0; i < n; ++i) position[i].Resolve<true>();
    } else {
        for (int i = 0; i < n; ++i) position[i].Resolve();
    }
}

}  // namespace physics
