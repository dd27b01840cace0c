#pragma once

#include <vector>

#include "physics/Vector2.h"

namespace physics {

class Shape;

// Shape definitions held in object definitions. SetupShape turns one into a
// physics shape and answers false for a kind without a shape or a definition that
// breaks the engine's limits; the caller then hands the shape back to the pool.
class ShapeDef {
public:
    enum class ShapeType { UNKNOWN = -1, POLYGON = 0, EDGE = 1, CIRCLE = 2, CAPSULE = 3, BOX = 4, COUNT = 5 };

    virtual ~ShapeDef() = default;
    virtual ShapeType GetShapeType() const { return ShapeType::UNKNOWN; }
    virtual bool SetupShape(Shape&) const { return false; }
};

class PolygonDef : public ShapeDef {
public:
    std::vector<Vector2> points;
    float radius = 0.0f;

    ShapeType GetShapeType() const override { return ShapeType::POLYGON; }
    // The shape shares this definition's point array, so the definition must outlive it.
    bool SetupShape(Shape& shape) const override;
};

class EdgeDef : public ShapeDef {
public:
    Vector2 p0;
    Vector2 p1;
    bool isOneWay = false;

    ShapeType GetShapeType() const override { return ShapeType::EDGE; }
    bool SetupShape(Shape& shape) const override;
};

class CircleDef : public ShapeDef {
public:
    Vector2 center;
    float radius = 0.0f;

    ShapeType GetShapeType() const override { return ShapeType::CIRCLE; }
    bool SetupShape(Shape& shape) const override;
};

class CapsuleDef : public ShapeDef {
public:
    Vector2 p0;
    Vector2 p1;
    float radius = 0.0f;

    ShapeType GetShapeType() const override { return ShapeType::CAPSULE; }
    bool SetupShape(Shape& shape) const override;
};

class BoxDef : public ShapeDef {
public:
    Vector2 min;
    Vector2 max;
    float radius = 0.0f;

    ShapeType GetShapeType() const override { return ShapeType::BOX; }
    bool SetupShape(Shape& shape) const override;
};

}  // namespace physics
