#pragma once

#include <functional>
#include <vector>

#include "physics/AABB.h"
#include "physics/AABBTree.h"
#include "physics/ArrayCache.h"
#include "physics/ArrayListCache.h"
#include "physics/Body.h"
#include "physics/CollisionPairMap.h"
#include "physics/Constants.h"
#include "physics/LinkedListCache.h"
#include "physics/PackedTree.h"
#include "physics/PositionConstraint.h"
#include "physics/RayCastInfo.h"
#include "physics/Shape.h"
#include "physics/VelocityConstraint.h"

namespace physics {

class DebugDraw;

// The physics world: pools of bodies and shapes, the static and dynamic trees, the
// table of touching pairs and the step. Everything a step needs is owned here and
// reused, so a step never allocates once the world has warmed up.
//
// Callbacks run inside Run (should-collide predicates while contacts are found,
// contact and end callbacks at the end of the step) and inside RemoveBody. They may
// change bodies but must not add or remove bodies, or query this world.
class World {
public:
    using QueryDelegate = std::function<void(Body*)>;
    using QueryTimeDelegate = std::function<void(Body*, float)>;
    using QueryFilter = std::function<bool(const Body*)>;
    using BodyTree = AABBTree<Body*>;

    struct RayCastTreeCache {
        Vector2 p0;
        Vector2 p1;
        int mask = 0;
        bool hit = false;
    };

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void SetGravity(float g) { gravity = g; }
    float GetGravity() const { return gravity; }
    float GetTimeStep() const { return timeStep; }
    float GetRunTime() const { return runTime; }
    // Sets the world's clock, as if it had run that long: tools and tests start late hours of play with it.
    void SetRunTime(float time) { runTime = time; }

    // Pools. GetBody/GetShape answer null when all 1024 items are in use.
    Body* GetBody() { return bodyCache.GetItem(); }
    Shape* GetShape() { return shapeCache.GetItem(); }
    void ReturnBody(Body* body) { bodyCache.ReturnItem(body); }
    void ReturnShape(Shape* shape) { shapeCache.ReturnItem(shape); }

    // A body already in the world, and a body removed already, are ignored.
    void AddBody(Body* body);
    void RemoveBody(Body* body);
    void SwitchBodyTree(Body* body);
    void RefreshBody(Body* body);
    bool Contains(const Body* body) const { return body && body->GetTreeNode() != nullptr; }

    // One step; returns its length (shorter than TIME_STEP after a continuous-collision cut).
    float Run();
    float GetJumpSpeed(const Body* body, float height) const;

    void ClearConstraints();
    // Takes each constraint's masses and friction again. A constraint takes them when it
    // is made; the step calls this before its passes when a should-collide callback ran
    // after that (it may have changed a body).
    void PrepareConstraints();
    void ResolveVelocityConstraints();
    void ResolvePositionConstraints();

    // Contact generation.
    void GeneratePairsCallback(Body* a, Body* b);
    void ProcessContact(Body* a, Body* b);
    void ProcessContact(Shape* a, Shape* b);

    // Queries between steps see the world points of the last step.
    void QueryRect(const Vector2& min, const Vector2& max, const QueryDelegate& callback);
    void QueryCircle(const Vector2& centre, float radius, const QueryDelegate& callback);
    // The same, asking wanted (when set) first of each enabled body in the circle's box: a body it turns down
    // is neither tested exactly nor called back. For callers that can tell from the body alone that it needs
    // nothing, whether it overlaps or not: the exact test reads the body's shapes, far more memory.
    void QueryCircle(const Vector2& centre, float radius, const QueryFilter& wanted, const QueryDelegate& callback);
    void QueryMovingRect(const Vector2& min, const Vector2& max, const Vector2& velocity, float t,
                         const QueryTimeDelegate& callback);
    bool CollideRect(const Body* body, const Vector2& min, const Vector2& max) const;
    bool CollideCircle(const Body* body, const Vector2& centre, float radius) const;

    // Nearest hit of bodies whose category meets the mask. Disabled bodies and shapes
    // still stop rays.
    bool RayCast(const Vector2& p0, const Vector2& p1, int mask, RayCastInfo& info);
    bool RayCast(const Vector2& p0, const Vector2& p1, Body* body, RayCastInfo& info);
    bool RayCast(const Vector2& p0, const Vector2& p1, Shape* shape, RayCastInfo& info);
    bool RayCastTree(BodyTree& tree, const Vector2& p0, const Vector2& p1, int mask, RayCastInfo& info);
    float RayCastTreeCallback(Body* body);
    void QueryCallback(Body* body) { queryBodyList.push_back(body); }

    // Every static body's outlines, then every dynamic body's, each list in its order.
    void DrawDebug(DebugDraw& sink) const;

    BodyTree& GetStaticBodyTree() { return staticBodyTree; }
    BodyTree& GetDynamicBodyTree() { return dynamicBodyTree; }
    const LinkedListCache<Body*>& GetStaticBodyList() const { return staticBodyList; }
    const LinkedListCache<Body*>& GetDynamicBodyList() const { return dynamicBodyList; }
    CollisionPairMap& GetCollisionPairMap() { return collisionPairMap; }
    int GetNumVelocityConstraints() const { return velocityConstraintList.GetNumItems(); }

    // Shapes whose boxes (grown by their radii, and by the relative motion of the step
    // when continuous collision is on) lie further apart than this never touch: the
    // margin is far above the rounding of the full contact test, so dropping such pairs
    // before that test changes nothing.
    static constexpr float CONTACT_MARGIN = 0.01f;

private:
    void CollectQueryBodies(const AABB& box);
    // The box of all a body's shapes grown by their radii, for the step's pair walks;
    // false when its pairs must not be dropped on it.
    static bool ContactBox(Body* body, AABB& box);
    void ProcessBodyPair(Body* a, Body* b);
    void ProcessShapePair(Shape* a, Shape* b);
    template <int FIXED_A, int FIXED_B, typename Difference>
    void ProcessShapeContact(Shape* a, Shape* b, Body* bodyA, Body* bodyB, int countA, int countB);

    std::vector<Body*> queryBodyList;
    AABB queryAABB;
    RayCastInfo rayCastTreeInfo;
    RayCastTreeCache rayCastTreeCache;
    ArrayListCache<PositionConstraint> positionConstraintList;
    ArrayListCache<VelocityConstraint> velocityConstraintList;
    // Every constraint in the lists has an exact inverse mass sum.
    bool velocityAllExact = true;
    bool positionAllExact = true;
    // A should-collide callback has run since the constraints took their masses.
    bool callbackSincePrepare = false;
    float timeStep = Constants::TIME_STEP;
    float runTime = 0.0f;
    float gravity = Constants::GRAVITY;
    BodyTree staticBodyTree;
    BodyTree dynamicBodyTree;
    PackedTree<Body*> packedStaticTree;
    PackedTree<Body*> packedDynamicTree;
    CollisionPairMap collisionPairMap;
    ArrayCache<Body> bodyCache{Constants::MAX_INDEX_VALUE};
    ArrayCache<Shape> shapeCache{Constants::MAX_INDEX_VALUE};
    LinkedListCache<Body*> staticBodyList;
    LinkedListCache<Body*> dynamicBodyList;
};

}  // namespace physics
