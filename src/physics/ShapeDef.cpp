/*
 * Hands each definition's data to the matching set-up call of the physics shape, whose checks
 * decide the answer; only the polygon passes its array, which the shape then reads in place.
 */
#include "physics/ShapeDef.h"

#include "physics/Shape.h"

namespace physics {

bool PolygonDef::SetupShape(Shape& shape) const {
    return shape.SetupPoly(points.data(), static_cast<int>(points.size()), radius);
}

bool EdgeDef::SetupShape(Shape& shape) const { return shape.SetupLine(p0, p1, isOneWay); }

bool CircleDef::SetupShape(Shape& shape) const { return shape.SetupCircle(center, radius); }

bool CapsuleDef::SetupShape(Shape& shape) const { return shape.SetupCapsule(p0, p1, radius); }

bool BoxDef::SetupShape(Shape& shape) const { return shape.SetupBox(min, max, radius); }

}  // namespace physics
