// Area queries, sweeps and ray casts of the world. They change nothing, and they share
// the world's scratch list and ray state, so they never nest.

#include "physics/Utility.h"
#include "physics/World.h"

namespace physics {

// Gathers candidates only: a leaf that meets the box proves nothing about the body's shapes, so
// each query runs its own exact test over the list. Static bodies are visited before dynamic ones.
void World::CollectQueryBodies(const AABB& box) {
    queryBodyList.clear();
    auto collect = [this](Body* body) { QueryCallback(body); };
    // The packed copies visit the same leaves in the same order, faster; a tree that
    // changed since its copy was made is searched itself.
    if (!packedStaticTree.ReadyFor(staticBodyTree) || !packedStaticTree.Query(staticBodyTree, box, collect)) {
        staticBodyTree.Query(box, collect);
    }
    if (!packedDynamicTree.ReadyFor(dynamicBodyTree) || !packedDynamicTree.Query(dynamicBodyTree, box, collect)) {
        dynamicBodyTree.Query(box, collect);
    }
}

// The callback runs while queryBodyList is being walked. A callback that started another query
// would clear and refill the list under this loop.
void World::QueryRect(const Vector2& min, const Vector2& max, const QueryDelegate& callback) {
    queryAABB.Set(min, max);
    CollectQueryBodies(queryAABB);
    for (Body* body : queryBodyList) {
        if (body->IsEnabled() && body->CollideRect(min, max)) callback(body);
    }
    queryBodyList.clear();
}

void World::QueryCircle(const Vector2& centre, float radius, const QueryDelegate& callback) {
    // The null filter is empty, so the overload below skips its filter test and takes every
    // enabled body.
    QueryCircle(centre, radius, nullptr, callback);
}

void World::QueryCircle(const Vector2& centre, float radius, const QueryFilter& wanted,
                        const QueryDelegate& callback) {
    // The box is the square around the circle, so its corners reach too far. With radius 5 at the
    // origin, the point (4.9, 4.9) is inside the box but about 6.9 away; CollideCircle sorts out
    // such cases.
    queryAABB.Set(centre - Vector2(radius, radius), centre + Vector2(radius, radius));
    CollectQueryBodies(queryAABB);
    for (Body* body : queryBodyList) {
        if (!body->IsEnabled() || (wanted && !wanted(body))) continue;
        if (body->CollideCircle(centre, radius)) callback(body);
    }
    queryBodyList.clear();
}

void World::QueryMovingRect(const Vector2& min, const Vector2& max, const Vector2& velocity, float t,
                            const QueryTimeDelegate& callback) {
    queryAABB.Set(min, max);
    // Covers the whole path, so bodies met late are candidates too: velocity (10, 0) with t = 0.5
    // adds a displacement of (5, 0).
    queryAABB.ExpandDirection(velocity * t);
    CollectQueryBodies(queryAABB);
    for (Body* body : queryBodyList) {
        if (!body->IsEnabled()) continue;
        float time = body->CollideMovingRect(min, max, velocity, t);
        // A negative time means no contact; zero counts as a hit.
        if (time >= 0.0f) callback(body, time);
    }
    queryBodyList.clear();
}

bool World::CollideRect(const Body* body, const Vector2& min, const Vector2& max) const {
    return body && body->CollideRect(min, max);
}

bool World::CollideCircle(const Body* body, const Vector2& centre, float radius) const {
    return body && body->CollideCircle(centre, radius);
}

bool World::RayCast(const Vector2& p0, const Vector2& p1, int mask, RayCastInfo& info) {
    // Each hit shortens info.fraction, so the second tree only finds nearer hits.
    bool hitStatic = RayCastTree(staticBodyTree, p0, p1, mask, info);
    // Kept apart from the return expression because || would skip this cast after a static hit,
    // and a dynamic body may be nearer.
    bool hitDynamic = RayCastTree(dynamicBodyTree, p0, p1, mask, info);
    return hitStatic || hitDynamic;
}

bool World::RayCastTree(BodyTree& tree, const Vector2& p0, const Vector2& p1, int mask, RayCastInfo& info) {
    // At fraction 0 the ray has no length left, so nothing nearer can be found. RayCast still
    // reports the earlier hit.
    if (info.fraction == 0.0f) return false;
    rayCastTreeCache.p0 = p0;
    rayCastTreeCache.p1 = p1;
    rayCastTreeCache.mask = mask;
    rayCastTreeCache.hit = false;
    // The callback receives only a body, so the ray and the best hit so far travel through members
    // and are copied back afterwards.
    rayCastTreeInfo.Copy(info);
    auto hit = [this](Body* body) { return RayCastTreeCallback(body); };
    // Every hit only shortens the ray, as the packed copy's cast requires.
    PackedTree<Body*>& packed = &tree == &staticBodyTree ? packedStaticTree : packedDynamicTree;
    // The choice above falls to the dynamic copy for any tree but the static one; this check keeps
    // a foreign tree from being answered by it.
    bool own = &tree == &staticBodyTree || &tree == &dynamicBodyTree;
    if (!own || !packed.ReadyFor(tree) || !packed.RayCast(tree, p0, p1, info.fraction, hit)) {
        tree.RayCast(p0, p1, info.fraction, hit);
    }
    info.Copy(rayCastTreeInfo);
    return rayCastTreeCache.hit;
}

// Returns the shortened ray length after a hit, or -1 for a body that is missed or shares no
// category bit with the mask: category 4 passes mask 6, category 1 does not.
float World::RayCastTreeCallback(Body* body) {
    if (!body || (body->GetCategory() & rayCastTreeCache.mask) == 0) return -1.0f;
    if (!RayCast(rayCastTreeCache.p0, rayCastTreeCache.p1, body, rayCastTreeInfo)) return -1.0f;
    rayCastTreeCache.hit = true;
    return rayCastTreeInfo.fraction;
}

bool World::RayCast(const Vector2& p0, const Vector2& p1, Body* body, RayCastInfo& info) {
    bool hit = false;
    // The |= tries every shape even after a hit. Each test starts from the fraction the previous
    // hit left, so the nearest shape wins.
    for (Shape* shape : body->GetShapes()) hit |= RayCast(p0, p1, shape, info);
    return hit;
}

bool World::RayCast(const Vector2& p0, const Vector2& p1, Shape* shape, RayCastInfo& info) {
    float f = info.fraction;
    Vector2 ray = p1 - p0;
    float lambda;
    Vector2 normal;
    if (!Utility::RayCastPolygon(shape->transformPoints.data(), shape->GetNumPoints(), shape->GetRadius(), p0,
                                 p0 + ray * f, lambda, normal)) {
        return false;
    }
    info.body = shape->GetBody();
    info.shape = shape;
    // lambda is measured along the ray already cut to f, so it is scaled back to the full ray: f =
    // 0.5 and lambda = 0.4 give 0.2, which is (2, 0) on a ray from (0, 0) to (10, 0).
    info.fraction = f * lambda;
    info.point = p0 + ray * info.fraction;
    info.normal = normal;
    return true;
}

}  // namespace physics
