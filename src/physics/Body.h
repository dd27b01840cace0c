#pragma once

#include <functional>
#include <vector>

#include "physics/AABB.h"
#include "physics/AABBTree.h"
#include "physics/ArrayCacheItem.h"
#include "physics/CollisionInfo.h"
#include "physics/LinkedListCache.h"
#include "physics/Matrix3x3.h"
#include "physics/Vector2.h"

namespace physics {

class Shape;
class DebugDraw;

using CollisionNotifyDelegate = std::function<void(const CollisionInfo&)>;
using CollisionEndNotifyDelegate = std::function<void(Body*)>;
using ShouldCollideDelegate = std::function<bool(Body*)>;

// A rigid body without rotation dynamics. It owns its shape list and box; the
// world's pool owns the shapes and the body itself.
class Body : public ArrayCacheItem {
public:
    using TreeNode = AABBTreeNode<Body*>;
    using ListNode = LinkedListCacheNode<Body*>;

    Body();
    void Reset() override;

    // Set-up and transform
    void Setup();
    void Init(const Vector2& pos);
    void Init(const Vector2& pos, float rot, const Vector2& scl);
    void SetPosition(const Vector2& p);
    void Translate(const Vector2& t);
    void SetRotation(float r);
    void SetScale(float s) { SetScale(Vector2(s, s)); }
    void SetScale(const Vector2& s);
    Vector2 Transform(const Vector2& point) const { return transformation.MultiplyPoint(point); }
    void TransformBound(Vector2& min, Vector2& max) const { transformation.TransformBound(min, max); }

    void SetStatic(bool value) { isStatic = value; }
    bool IsStatic() const { return isStatic; }
    void SetSensor(bool value) { isSensor = value; }
    bool IsSensor() const { return isSensor; }
    void SetUseCCD(bool value) { useCCD = value; }
    bool UseCCD() const { return useCCD; }
    const Vector2& GetPosition() const { return position; }
    float GetRotation() const { return rotation; }
    const Vector2& GetScale() const { return scale; }
    const AABB& GetAABB() const { return aabb; }
    const std::vector<Shape*>& GetShapes() const { return shapes; }
    int GetNumShapes() const { return numShapes; }
    void SetTreeNode(TreeNode* node) { treeNode = node; }
    TreeNode* GetTreeNode() const { return treeNode; }
    void SetWorldListNode(ListNode* node) { worldListNode = node; }
    ListNode* GetWorldListNode() const { return worldListNode; }
    void SetEnabled(bool value);
    bool IsEnabled() const { return isEnabled; }

    // Forces and velocity
    void SetForce(const Vector2& f) { force = f; }
    void AddForce(const Vector2& f) { force += f; }
    void ClearForce() { force = Vector2(); }
    const Vector2& GetForce() const { return force; }
    void SetAccel(const Vector2& a) { force = a * mass; }
    void SetVelocity(const Vector2& v) { velocity = v; }
    void SetVelocityX(float vx) { velocity.x = vx; }
    void SetVelocityY(float vy) { velocity.y = vy; }
    void AddVelocity(const Vector2& v) { velocity += v; }
    const Vector2& GetVelocity() const { return velocity; }
    void ApplyForce(float dt);
    void ApplyVelocity(float dt);
    void SetMass(float m);
    float GetMass() const { return mass; }
    float GetInvMass() const { return invMass; }
    void SetFriction(float f) { friction = f; }
    float GetFriction() const { return friction; }
    void SetGravityScale(float s) { gravityScale = s; }
    float GetGravityScale() const { return gravityScale; }
    void SetGravityDragCoeff(float c) { gravityDragCoeff = c; }
    float GetGravityDragCoeff() const { return gravityDragCoeff; }
    void SetLinearDamping(float d) { linearDamping = d; }
    float GetLinearDamping() const { return linearDamping; }
    void SetSpeedLimitX(float s) { hasSpeedXLimit = true; speedXLimit = s; }
    void SetSpeedLimitY(float s) { hasSpeedYLimit = true; speedYLimit = s; }
    void UnsetSpeedLimitX() { hasSpeedXLimit = false; }
    void UnsetSpeedLimitY() { hasSpeedYLimit = false; }
    void SetLimitX(float minValue, float maxValue) { hasXLimit = true; minLimitX = minValue; maxLimitX = maxValue; }
    void SetLimitY(float minValue, float maxValue) { hasYLimit = true; minLimitY = minValue; maxLimitY = maxValue; }
    void UnsetLimitX() { hasXLimit = false; }
    void UnsetLimitY() { hasYLimit = false; }

    // Filters: bit ids use the low five bits.
    void SetCategory(int bits) { category = bits; }
    int GetCategory() const { return category; }
    void SetCategoryId(int i) { category = 1 << (i & 31); }
    void SetMask(int bits) { mask = bits; }
    int GetMask() const { return mask; }
    void AddMask(int bits) { mask |= bits; }
    void RemoveMask(int bits) { mask &= ~bits; }
    void SetMaskId(int i) { mask |= 1 << (i & 31); }
    void UnsetMaskId(int i) { mask &= ~(1 << (i & 31)); }
    int GetSensorMask() const { return sensorMask; }
    void AddSensorMask(int bits) { sensorMask |= bits; }
    void RemoveSensorMask(int bits) { sensorMask &= ~bits; }
    void ClearSensorMask() { sensorMask = 0; }

    // Owner and callbacks
    void SetUserData(void* data) { userData = data; }
    void* GetUserData() const { return userData; }
    void SetCollisionNotifyCallback(CollisionNotifyDelegate cb) { collisionNotifyCallback = std::move(cb); }
    void SetCollisionEndNotifyCallback(CollisionEndNotifyDelegate cb) { collisionEndNotifyCallback = std::move(cb); }
    void SetShouldCollideCheck(ShouldCollideDelegate cb) { shouldCollideCheck = std::move(cb); }
    bool HasShouldCollideCheck() const { return static_cast<bool>(shouldCollideCheck); }
    bool ShouldCollide(Body* other) const { return !shouldCollideCheck || shouldCollideCheck(other); }
    // Inline so that a body without callbacks costs the contact table no call.
    void ReportCollision(Body* other, Shape* shape, const Vector2& normal, const Vector2& hitOffset,
                         float existingTime) {
        if (collisionNotifyCallback) CallCollisionNotify(other, shape, normal, hitOffset, existingTime);
    }
    void ReportCollisionEnd(Body* other) {
        if (collisionEndNotifyCallback) collisionEndNotifyCallback(other);
    }

    // Shapes
    void AddShape(Shape* shape);
    void AddShapes(const std::vector<Shape*>& list);
    Shape* RemoveShapeAt(int i);
    void RemoveShape(Shape* shape);
    Shape* GetShape(int i) const;
    void SetShapeEnabled(int i, bool value);
    void SetAllShapeEnabled(bool value);
    void UpdateShapeBox(int i, const Vector2& min, const Vector2& max);
    void Refresh();

    // Overlap and sweep tests over the enabled shapes; the body's own enabled flag is
    // the caller's business. Sweeps answer the earliest time within t, or -1.
    bool CollideRect(const Vector2& min, const Vector2& max) const;
    bool CollideCircle(const Vector2& centre, float circleRadius) const;
    float CollideMovingRect(const Vector2& min, const Vector2& max, const Vector2& vel, float t) const;
    float CollideMovingShape(const Shape* shape, const Vector2& vel, float t) const;
    float CollideMovingBody(const Body* other, float t) const;

    // Each shape as the rounded outline of its world points: grey while the body or the shape is off,
    // otherwise blue for a static body and green for a dynamic one; a one-way line shows its blocking side.
    void DrawDebug(DebugDraw& sink) const;

    // What box queries and ray casts read of every body they meet comes first, so that one or two cache lines
    // answer them: a query over a crowd of pickups visits hundreds of bodies, few of them still in cache.
    bool isStatic = false;
    bool isSensor = false;
    bool isEnabled = true;
    bool useCCD = false;
    int category = 1;
    int mask = 1;
    int sensorMask = 0;
    int numShapes = 0;
    std::vector<Shape*> shapes;
    void* userData = nullptr;
    bool hasSpeedXLimit = false;
    float speedXLimit = 0.0f;
    bool hasSpeedYLimit = false;
    float speedYLimit = 0.0f;
    bool hasXLimit = false;
    float minLimitX = 0.0f;
    float maxLimitX = 0.0f;
    bool hasYLimit = false;
    float minLimitY = 0.0f;
    float maxLimitY = 0.0f;
    Vector2 force;
    float gravityScale = 1.0f;
    float gravityDragCoeff = 0.0f;
    float linearDamping = 0.0f;
    AABB aabb;
    Vector2 position;
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    Vector2 velocity;
    Matrix3x3 transformation = Matrix3x3::identity();
    float mass = 0.0f;
    float invMass = 0.0f;
    float friction = 0.2f;
    CollisionNotifyDelegate collisionNotifyCallback;
    CollisionEndNotifyDelegate collisionEndNotifyCallback;
    ShouldCollideDelegate shouldCollideCheck;
    TreeNode* treeNode = nullptr;
    ListNode* worldListNode = nullptr;

private:
    void DetachShape(Shape* shape);
    void CallCollisionNotify(Body* other, Shape* shape, const Vector2& normal, const Vector2& hitOffset,
                             float existingTime);
};

}  // namespace physics
