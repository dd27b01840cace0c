/*
 * Moves a body and keeps its transform, shape list and box. The setters write position, rotation
 * or scale together with the matching part of the transformation, but the shapes' world points and
 * the box follow a move only in Refresh, which therefore has to run before either is read.
 * ApplyForce turns force into velocity and ApplyVelocity turns velocity into position. The
 * collision tests ask the body's enabled shapes in turn: overlap tests stop at the first hit,
 * while sweeps keep the earliest time.
 */
#include "physics/Body.h"

#include <algorithm>

#include "physics/Constants.h"
#include "physics/Shape.h"

namespace physics {

Body::Body() {
    // Room for the usual few shapes, so pooled bodies never grow their list in play.
    shapes.reserve(4);
    // Reset drops links and callbacks, Setup restores physical defaults. Reset alone leaves mass,
    // masks and transform as they were, so a recycled body needs Setup too.
    Reset();
    Setup();
}

// The pool calls this when the body is returned. Clearing the list keeps its capacity, and the
// shapes themselves are not touched.
void Body::Reset() {
    userData = nullptr;
    collisionNotifyCallback = nullptr;
    collisionEndNotifyCallback = nullptr;
    shouldCollideCheck = nullptr;
    treeNode = nullptr;
    worldListNode = nullptr;
    shapes.clear();
}

void Body::Setup() {
    isStatic = false;
    isSensor = false;
    isEnabled = true;
    gravityScale = 1.0f;
    linearDamping = 0.0f;
    numShapes = 0;
    category = 1;
    mask = 1;
    sensorMask = 0;
    mass = 0.0f;
    invMass = 0.0f;
    friction = 0.2f;
    hasSpeedXLimit = hasSpeedYLimit = false;
    hasXLimit = hasYLimit = false;
    useCCD = false;
    position = Vector2();
    scale = Vector2(1.0f, 1.0f);
    rotation = 0.0f;
    aabb.Set(Vector2());
    transformation = Matrix3x3::identity();
    velocity = Vector2();
    force = Vector2();
}

void Body::Init(const Vector2& pos) {
    position = pos;
    transformation.SetT(pos);
}

void Body::Init(const Vector2& pos, float rot, const Vector2& scl) {
    position = pos;
    rotation = rot;
    scale = scl;
    transformation.SetT(pos);
    transformation.SetRS(rot, scl);
}

void Body::SetPosition(const Vector2& p) {
    position = p;
    transformation.SetT(position);
}

void Body::Translate(const Vector2& t) {
    position += t;
    transformation.SetT(position);
}

void Body::SetRotation(float r) {
    rotation = r;
    transformation.SetRS(rotation, scale);
}

void Body::SetScale(const Vector2& s) {
    scale = s;
    transformation.SetRS(rotation, scale);
}

// Only a real change stops the body; setting the current value again keeps its force and velocity.
void Body::SetEnabled(bool value) {
    if (value == isEnabled) return;
    isEnabled = value;
    force = Vector2();
    velocity = Vector2();
}

// The force is not cleared here, so it acts again on the next call until someone replaces or
// clears it. With invMass 0 neither force nor drag changes the velocity.
void Body::ApplyForce(float dt) {
    velocity += force * dt * invMass;

    // Quadratic drag on the vertical speed that never reverses it.
    if (gravityDragCoeff > 0.0f) {
        // With invMass 0.5, coefficient 0.2, speed -10 and dt 0.1 the drag is 1, giving -9. At
        // speed -200 it would be 400, so the result stops at 0.
        float drag = invMass * gravityDragCoeff * velocity.y * velocity.y * dt;
        if (velocity.y < 0.0f) {
            velocity.y = std::min(velocity.y + drag, 0.0f);
        } else {
            velocity.y = std::max(velocity.y - drag, 0.0f);
        }
    }
    // Dividing keeps the factor between 0 and 1 for any step length: damping 2 with dt 0.5 halves
    // the velocity. Multiplying by 1 - damping * dt would reverse it on long steps.
    if (linearDamping > 0.0f) velocity *= 1.0f / (1.0f + linearDamping * dt);
    if (hasSpeedXLimit) velocity.x = std::clamp(velocity.x, -speedXLimit, speedXLimit);
    if (hasSpeedYLimit) velocity.y = std::clamp(velocity.y, -speedYLimit, speedYLimit);
}

void Body::ApplyVelocity(float dt) {
    position += velocity * dt;
    // Only the position is held at the limit; the velocity keeps its value.
    if (hasXLimit) position.x = std::clamp(position.x, minLimitX, maxLimitX);
    if (hasYLimit) position.y = std::clamp(position.y, minLimitY, maxLimitY);
    transformation.SetT(position);
}

void Body::SetMass(float m) {
    mass = m;
    // Zero mass gives an inverse of zero, so forces cannot move the body and nothing divides by
    // zero.
    invMass = m == 0.0f ? 0.0f : 1.0f / m;
}

void Body::CallCollisionNotify(Body* other, Shape* shape, const Vector2& normal, const Vector2& hitOffset,
                               float existingTime) {
    CollisionInfo info;
    info.other = other;
    info.shape = shape;
    info.normal = normal;
    info.hitOffset = hitOffset;
    info.existingTime = existingTime;
    // ReportCollision has already tested the callback; calling an empty std::function would throw.
    collisionNotifyCallback(info);
}

// The box is left alone, so the new shape counts in it only after the next Refresh.
void Body::AddShape(Shape* shape) {
    shape->SetBody(this);
    shape->RefreshTransformPoints();
    shapes.push_back(shape);
    numShapes = static_cast<int>(shapes.size());
}

void Body::AddShapes(const std::vector<Shape*>& list) {
    for (Shape* shape : list) AddShape(shape);
}

void Body::DetachShape(Shape* shape) {
    shape->SetBody(nullptr);
    shape->RefreshTransformPoints();
}

// Later shapes move down one index. The caller gets the detached shape, which is not freed here.
Shape* Body::RemoveShapeAt(int i) {
    if (i < 0 || i >= numShapes || i >= static_cast<int>(shapes.size())) return nullptr;
    Shape* shape = shapes[i];
    DetachShape(shape);
    shapes.erase(shapes.begin() + i);
    --numShapes;
    return shape;
}

void Body::RemoveShape(Shape* shape) {
    auto it = std::find(shapes.begin(), shapes.end(), shape);
    if (it == shapes.end()) return;
    DetachShape(shape);
    shapes.erase(it);
    numShapes = static_cast<int>(shapes.size());
}

Shape* Body::GetShape(int i) const {
    // After Reset numShapes can still hold the old count until Setup runs, so the list's real size
    // is checked as well.
    if (i < 0 || i >= numShapes || i >= static_cast<int>(shapes.size())) return nullptr;
    return shapes[i];
}

void Body::SetShapeEnabled(int i, bool value) {
    if (Shape* shape = GetShape(i)) shape->SetEnabled(value);
}

void Body::SetAllShapeEnabled(bool value) {
    for (Shape* shape : shapes) shape->SetEnabled(value);
}

void Body::UpdateShapeBox(int i, const Vector2& min, const Vector2& max) {
    if (Shape* shape = GetShape(i)) shape->UpdateBox(min, max);
}

void Body::Refresh() {
    bool first = true;
    for (Shape* shape : shapes) {
        // Disabled shapes get fresh points too, though they add nothing to the box.
        shape->RefreshTransformPoints();
        if (!shape->IsEnabled()) continue;
        const Vector2* p = shape->transformPoints.data();
        // The first enabled shape replaces the old box; a union here would keep the area the body
        // has left.
        if (first) {
            aabb.Set(p, shape->numPoints, shape->radius);
            first = false;
        } else {
            aabb.Union(p, shape->numPoints, shape->radius);
        }
    }
    if (first) aabb.Set(Vector2());
    // Grown by one fixed step of motion, whatever the current step's length.
    aabb.ExpandBound(velocity.Length() * Constants::TIME_STEP);
}

bool Body::CollideRect(const Vector2& min, const Vector2& max) const {
    for (const Shape* shape : shapes) {
        if (shape->IsEnabled() && shape->CollideRect(min, max)) return true;
    }
    return false;
}

bool Body::CollideCircle(const Vector2& centre, float circleRadius) const {
    for (const Shape* shape : shapes) {
        if (shape->IsEnabled() && shape->CollideCircle(centre, circleRadius)) return true;
    }
    return false;
}

namespace {
// A negative time means no hit and must not win as the smallest: -1, 0.4 and 0.1 leave 0.1.
inline void KeepEarliest(float time, float& best) {
    if (time >= 0.0f && (best < 0.0f || time < best)) best = time;
}
}  // namespace

float Body::CollideMovingRect(const Vector2& min, const Vector2& max, const Vector2& vel, float t) const {
    // Seen from this body, the rectangle moves at the difference of the velocities: 5 against 2 in
    // the same direction closes at 3.
    Vector2 relative = vel - velocity;
    float best = -1.0f;
    for (const Shape* shape : shapes) {
        if (shape->IsEnabled()) KeepEarliest(shape->CollideMovingRect(min, max, relative, t), best);
    }
    return best;
}

float Body::CollideMovingShape(const Shape* other, const Vector2& vel, float t) const {
    Vector2 relative = vel - velocity;
    // These are the other shape's stored world points, so they must have been refreshed since it
    // last moved.
    const Vector2* points = other->transformPoints.data();
    float best = -1.0f;
    for (const Shape* shape : shapes) {
        if (shape->IsEnabled()) KeepEarliest(shape->CollideMovingPoly(points, other->GetNumPoints(), relative, t), best);
    }
    return best;
}

// Takes the earliest hit over the pairs of shapes; this body's own velocity is subtracted inside
// CollideMovingShape.
float Body::CollideMovingBody(const Body* other, float t) const {
    float best = -1.0f;
    for (const Shape* shape : other->shapes) KeepEarliest(CollideMovingShape(shape, other->velocity, t), best);
    return best;
}

}  // namespace physics
