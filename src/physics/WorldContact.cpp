// Contact generation: which pairs of bodies meet, and the contact between two shapes
// from the Minkowski difference of their point sets.

#include <algorithm>
#include <cmath>

#include "physics/Utility.h"
#include "physics/World.h"

namespace physics {

namespace {

constexpr float EPS = Constants::EPSILON;

inline Vector2 LeftPerp(const Vector2& v) { return {-v.y, v.x}; }
inline Vector2 RightPerp(const Vector2& v) { return {v.y, -v.x}; }

// The closest feature of the difference to the origin.
struct ClosestFeature {
    Vector2 c;
    float dist = 0.0f;
    int k = 0;
    int b = 0;
    bool inside = false;
    // For an edge (k != b): the length of edge k, which the edge's normal divides by.
    float edgeLength = 0.0f;
};

// Outcome of one edge of the walk towards the closest feature.
enum class EdgeOutcome { FOUND, BEFORE_START, AFTER_END };

// len is the length of edge i, as Length() gives it.
EdgeOutcome ClassifyEdge(const Vector2* md, int n, int i, float len, ClosestFeature& f) {
    Vector2 e = md[i + 1] - md[i];
    // A collapsed edge is its start vertex.
    float t = len > 0.0f ? Dot(-md[i], e) / len : 0.0f;
    if (t < 0.0f) return EdgeOutcome::BEFORE_START;
    if (t > len) return EdgeOutcome::AFTER_END;
    if (t < EPS) {
        f.c = md[i];
        f.k = f.b = i;
    } else if (t > len - EPS) {
        int next = i + 1 < n ? i + 1 : 0;
        f.c = md[next];
        f.k = f.b = next;
    } else {
        f.c = md[i] + e * (t / len);
        f.k = i;
        f.b = i + 1;
        f.edgeLength = len;
    }
    return EdgeOutcome::FOUND;
}

// False when no feature can be found (only for NaN or otherwise broken input). Inline, so
// that the contact test's copy for circles keeps only the one-point case.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool FindClosestFeature(const Vector2* md, int n, ClosestFeature& f) {
    f.inside = false;
    if (n == 1) {
        f.c = md[0];
        f.k = f.b = 0;
        f.dist = f.c.Length();
        return true;
    }
    if (n == 2) {
        Vector2 l0 = md[0];
        Vector2 e = md[1] - l0;
        float len = e.Length();
        float t = len > 0.0f ? Dot(-l0, e) / len : 0.0f;
        if (t < EPS) {
            f.c = l0;
            f.k = f.b = 0;
        } else if (t > len - EPS) {
            f.c = md[1];
            f.k = f.b = 1;
        } else {
            f.c = l0 + e * (t / len);
            // Both ways round the edge has this length.
            f.edgeLength = len;
            // The edge whose outward side faces the origin.
            if (l0.y * e.x - l0.x * e.y > 0.0f) {
                f.k = 0;
                f.b = 1;
            } else {
                f.k = 1;
                f.b = 0;
            }
        }
        f.dist = f.c.Length();
        return true;
    }

    // Signed distances of the origin from every edge line, positive inside.
    int firstOutside = -1;
    float firstOutsideLength = 0.0f;
    int nearest = -1;
    float nearestDist = 0.0f;
    float nearestLength = 0.0f;
    for (int i = 0; i < n; ++i) {
        float len = (md[i + 1] - md[i]).Length();
        if (len == 0.0f) continue;  // a collapsed edge has no line
        float d = Cross(md[i], md[i + 1]) / len;
        if (!(d > 0.0f)) {
            firstOutside = i;
            firstOutsideLength = len;
            break;
        }
        if (nearest < 0 || d < nearestDist) {
            nearest = i;
            nearestDist = d;
            nearestLength = len;
        }
    }
    if (firstOutside < 0 && nearest < 0) return false;
    if (firstOutside < 0) {
        f.inside = true;
        f.k = nearest;
        f.b = nearest + 1;
        Vector2 e = md[nearest + 1] - md[nearest];
        f.c = md[nearest] + e * (Dot(-md[nearest], e) / Dot(e, e));
        f.dist = nearestDist;
        f.edgeLength = nearestLength;
        return true;
    }

    // Walk from the first edge the origin lies outside of, towards the feature. The
    // walk is bounded by the point count so that broken input cannot hang a step.
    int i = firstOutside;
    EdgeOutcome outcome = ClassifyEdge(md, n, i, firstOutsideLength, f);
    if (outcome != EdgeOutcome::FOUND) {
        bool forward = outcome == EdgeOutcome::AFTER_END;
        bool found = false;
        for (int steps = 0; steps < n && !found; ++steps) {
            i = forward ? (i + 1 < n ? i + 1 : 0) : (i > 0 ? i - 1 : n - 1);
            outcome = ClassifyEdge(md, n, i, (md[i + 1] - md[i]).Length(), f);
            if (outcome == EdgeOutcome::FOUND) {
                found = true;
            } else if (forward && outcome == EdgeOutcome::BEFORE_START) {
                f.c = md[i];
                f.k = f.b = i;
                found = true;
            } else if (!forward && outcome == EdgeOutcome::AFTER_END) {
                int next = i + 1 < n ? i + 1 : 0;
                f.c = md[next];
                f.k = f.b = next;
                found = true;
            }
        }
        if (!found) return false;
    }
    f.dist = f.c.Length();
    return true;
}

// The two edge directions that meet at vertex i, turned into the wedge the normal
// may not point into.
void CornerPair(const Vector2* p, int n, int i, bool isA, Vector2& first, Vector2& second) {
    int prev = i == 0 ? n - 1 : i - 1;
    Vector2 dP = Utility::GetPolygonEdgeDirection(p, n, prev);
    Vector2 dN = Utility::GetPolygonEdgeDirection(p, n, i);
    Vector2 u1 = isA ? -dP : dP;
    Vector2 u2 = isA ? dN : -dN;
    if (Cross(u1, u2) <= 0.0f) {
        first = u1;
        second = u2;
    } else {
        first = u2;
        second = u1;
    }
}

// Picks one face of the wedge by the side of its bisector the relative velocity lies on.
Vector2 WedgeNormal(const Vector2& first, const Vector2& second, const Vector2& vr) {
    Vector2 w = (first + second).Normalized();
    return Cross(w, vr) > 0.0f ? LeftPerp(first) : RightPerp(second);
}

void SingleCornerTest(const Vector2* p, int n, int i, bool isA, const Vector2& vr, Vector2& normal) {
    Vector2 first, second;
    CornerPair(p, n, i, isA, first, second);
    if (Cross(first, normal) <= 0.0f && Cross(second, normal) >= 0.0f) normal = WedgeNormal(first, second, vr);
}

bool IsSensorContact(const Shape* a, const Shape* b, const Body* bodyA, const Body* bodyB) {
    return a->IsSensor() || b->IsSensor() || bodyA->IsSensor() || bodyB->IsSensor() ||
           (bodyB->GetSensorMask() & bodyA->GetCategory()) != 0 || (bodyA->GetSensorMask() & bodyB->GetCategory()) != 0;
}

// True when the two shapes are so far apart, even after this step's relative motion,
// that the full test could only answer "no contact and no cut of the step".
bool ClearlyApart(const Shape* a, const Shape* b, float reach, float motion) {
    float gap = std::max(std::max(b->pointsMin.x - a->pointsMax.x, a->pointsMin.x - b->pointsMax.x),
                         std::max(b->pointsMin.y - a->pointsMax.y, a->pointsMin.y - b->pointsMax.y));
    return gap > reach + motion + World::CONTACT_MARGIN;
}

// One-way lines stop only what lies in front of them or at most a little behind.
bool PassesOneWayLine(const Shape* line, const Shape* other) {
    const Vector2* lp = line->transformPoints.data();
    Vector2 u = -Utility::GetPolygonEdgeNormal(lp, line->GetNumPoints(), 0);
    float h = Dot(lp[0], u);
    int id1, id2;
    float s = Utility::GetSupportingPointIndex(other->transformPoints.data(), other->GetNumPoints(), u, id1, id2);
    return s - other->GetRadius() < h - Constants::ONE_WAY_PENETRATION_LIMIT;
}

}  // namespace

// Minkowski difference builders for the contact test below.
namespace {

// The difference of two upright boxes as the general merge builds it, with the same sums in
// the same order. The merge starts at A's lower left and B's upper right corner; the edges
// of A and of -B then alternate, B's first: parallel ones meet with a zero cross product
// (B's goes first at the start, and after one of A's), and at every turn the cross product
// of the two sides' edges is positive or, too small to tell, follows one of B's, so A's
// edge goes next either way.
struct UprightBoxDifference {
    int operator()(const Vector2* a, int, const Vector2* b, int, Vector2* md) const {
        md[0] = a[0] - b[2];
        md[1] = md[0] + (b[2] - b[3]);
        md[2] = md[1] + (a[1] - a[0]);
        md[3] = md[2] + (b[3] - b[4]);
        md[4] = md[3] + (a[2] - a[1]);
        md[5] = md[4] + (b[0] - b[1]);
        md[6] = md[5] + (a[3] - a[2]);
        md[7] = md[6] + (b[1] - b[2]);
        md[8] = md[0];
        return 8;
    }
};

struct AnyDifference {
    int operator()(const Vector2* a, int nA, const Vector2* b, int nB, Vector2* md) const {
        return Utility::GetMinkowskiDifference(a, nA, b, nB, md);
    }
};

}  // namespace

// The contact test of two shapes, in one copy per kind of pair (point counts fixed where
// they are known, 0 where not), so that each copy drops the cases its kind never meets.
template <int FIXED_A, int FIXED_B, typename Difference>
void World::ProcessShapeContact(Shape* a, Shape* b, Body* bodyA, Body* bodyB, int countA, int countB) {
    const int nA = FIXED_A ? FIXED_A : countA;
    const int nB = FIXED_B ? FIXED_B : countB;
    const Vector2* pA = a->transformPoints.data();
    const Vector2* pB = b->transformPoints.data();
    const float radiusA = a->GetRadius();
    const float radiusB = b->GetRadius();

    // One-way lines: a shape too far behind passes through.
    if (a->IsOneWay() && PassesOneWayLine(a, b)) return;
    if (b->IsOneWay() && PassesOneWayLine(b, a)) return;

    // Closest feature of the difference to the origin.
    // Left unset: every point the test reads is written first.
    union Scratch {
        Scratch() {}
        Vector2 points[Utility::POLY_MD_SIZE];
    } scratch;
    Vector2* md = scratch.points;
    const int n = Difference()(pA, nA, pB, nB, md);
    ClosestFeature f;
    if (!FindClosestFeature(md, n, f)) return;

    const float reach = radiusA + radiusB;
    const bool touching = f.inside || std::fabs(f.dist - reach) < EPS || f.dist < reach;
    const Vector2 vr = bodyB->GetVelocity() - bodyA->GetVelocity();

    if (!touching) {
        // Continuous collision: a pair that would meet within this step shortens it.
        if (!bodyA->UseCCD() && !bodyB->UseCCD()) return;
        Vector2 d = vr * timeStep;
        if (d.Length() < EPS) return;
        float fraction;
        Vector2 hitNormal;
        if (Utility::RayCastPolygon(md, n, reach, Vector2(), d, fraction, hitNormal)) {
            timeStep = std::max(timeStep * fraction, Constants::MIN_TIME_STEP);
        }
        return;
    }

    // Reference normal, from A towards B.
    // The lengths it divides by were worked out, by the same sums, while the feature was found.
    Vector2 reference;
    if (f.k == f.b) {
        reference = f.dist > EPS ? -f.c / f.dist : Utility::GetPolygonVertexNormal(md, n, f.k);
    } else {
        reference = RightPerp(md[f.k + 1] - md[f.k]) / f.edgeLength;
    }

    // Support features facing each other; a one-way line meets only with its face.
    int idA1, idA2, idB1, idB2;
    Utility::GetSupportingPointIndex(pA, nA, -reference, idA1, idA2);
    Utility::GetSupportingPointIndex(pB, nB, reference, idB1, idB2);
    if (a->IsOneWay()) {
        if (idA1 == idA2) return;
        idA1 = 1;
        idA2 = 0;
    }
    if (b->IsOneWay()) {
        if (idB1 == idB2) return;
        idB1 = 1;
        idB2 = 0;
    }

    if (bodyA->HasShouldCollideCheck() || bodyB->HasShouldCollideCheck()) callbackSincePrepare = true;
    if (!bodyA->ShouldCollide(bodyB)) return;
    if (!bodyB->ShouldCollide(bodyA)) return;

    // Contact points and normal by the kinds of the two features.
    const bool vertexA = idA1 == idA2;
    const bool vertexB = idB1 == idB2;
    Vector2 normal = reference;
    Vector2 pa, pb;
    if (vertexA && !vertexB) {
        normal = -Utility::GetPolygonEdgeNormal(pB, nB, idB1);
        pa = pA[idA1];
        pb = pa - f.c;
    } else if (!vertexA && vertexB) {
        normal = Utility::GetPolygonEdgeNormal(pA, nA, idA1);
        pb = pB[idB1];
        pa = pb + f.c;
    } else if (!vertexA && !vertexB) {
        if (!b->IsOneWay()) {
            normal = Utility::GetPolygonEdgeNormal(pA, nA, idA1);
            Vector2 e = pA[idA2] - pA[idA1];
            float ee = Dot(e, e);
            float t1 = Dot(e, pB[idB1] - pA[idA1]) / ee;
            float t2 = Dot(e, pB[idB2] - pA[idA1]) / ee;
            float m = (std::max(std::min(t1, t2), 0.0f) + std::min(std::max(t1, t2), 1.0f)) * 0.5f;
            pa = pA[idA1] + e * m;
            pb = pa - f.c;
        } else {
            normal = -Utility::GetPolygonEdgeNormal(pB, nB, idB1);
            Vector2 e = pB[idB2] - pB[idB1];
            float ee = Dot(e, e);
            float t1 = Dot(e, pA[idA1] - pB[idB1]) / ee;
            float t2 = Dot(e, pA[idA2] - pB[idB1]) / ee;
            float m = (std::max(std::min(t1, t2), 0.0f) + std::min(std::max(t1, t2), 1.0f)) * 0.5f;
            pb = pB[idB1] + e * m;
            pa = pb + f.c;
        }
    } else {
        pa = pA[idA1];
        pb = pB[idB1];
        Vector2 gap = pb - pa;
        float gapLength = gap.Length();
        if (reach > EPS && gapLength > EPS) {
            // Rounded corner contact: along the line between the two points, unless
            // that points into a sharp corner, then onto one of the corner's faces.
            normal = gap / gapLength;
            if (radiusA < EPS) {
                if (nA >= 2) SingleCornerTest(pA, nA, idA1, true, vr, normal);
            } else if (nB >= 2 && radiusB < EPS) {
                SingleCornerTest(pB, nB, idB1, false, vr, normal);
            }
        } else {
            // Sharp corners meeting: the widest wedge of the two, then one of its faces.
            Vector2 first, second;
            if (nA >= 2) {
                CornerPair(pA, nA, idA1, true, first, second);
                if (nB >= 2) {
                    int prev = idB1 == 0 ? nB - 1 : idB1 - 1;
                    Vector2 dP = Utility::GetPolygonEdgeDirection(pB, nB, prev);
                    Vector2 dN = Utility::GetPolygonEdgeDirection(pB, nB, idB1);
                    for (const Vector2& d : {dP, -dN}) {
                        if (Cross(first, d) > 0.0f) {
                            first = d;
                        } else if (Cross(second, d) < 0.0f) {
                            second = d;
                        }
                    }
                }
            } else if (nB >= 2) {
                CornerPair(pB, nB, idB1, false, first, second);
            } else {
                return;  // two coinciding points: no direction to push along
            }
            normal = WedgeNormal(first, second, vr);
        }
    }
    if (!a->IsOneWay() && !b->IsOneWay() && Dot(normal, reference) < 0.0f) normal = -normal;

    // Contact points on the rounded surfaces, as offsets from the bodies.
    Vector2 hitOffsetA = (pa + normal * radiusA) - bodyA->GetPosition();
    Vector2 hitOffsetB = (pb - normal * radiusB) - bodyB->GetPosition();
    collisionPairMap.SetCollisionPair(a, b, normal, hitOffsetA, hitOffsetB);

    if (IsSensorContact(a, b, bodyA, bodyB)) return;
    // Two immovable bodies are reported but get no response (it would divide by zero).
    if (bodyA->GetInvMass() + bodyB->GetInvMass() == 0.0f) return;
    PositionConstraint* position = positionConstraintList.AddLast();
    position->bodyA = bodyA;
    position->bodyB = bodyB;
    position->normal = normal;
    position->offsetA = hitOffsetA;
    position->offsetB = hitOffsetB;
    VelocityConstraint* velocity = velocityConstraintList.AddLast();
    velocity->bodyA = bodyA;
    velocity->bodyB = bodyB;
    velocity->normal = normal;
    velocity->normalImpulse = 0.0f;
    velocity->tangentImpulse = 0.0f;
    // Taken now, while both bodies are at hand; taken again before the passes if a callback
    // has run since, as it may have changed them.
    position->Prepare();
    velocity->Prepare();
    positionAllExact &= position->HasExactInverse();
    velocityAllExact &= velocity->HasExactInverse();
}

// Picks the copy of the contact test for the kinds of the two shapes. Inline into both
// callers: a step runs it for every pair its walks find.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void World::ProcessShapePair(Shape* a, Shape* b) {
    Body* bodyA = a->GetBody();
    Body* bodyB = b->GetBody();
    if (!bodyA || !bodyB) return;
    const int nA = a->GetNumPoints();
    const int nB = b->GetNumPoints();
    if (nA == 1 && nB == 1) {
        ProcessShapeContact<1, 1, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
    } else if (nA == 1) {
        if (nB == 4) {
            ProcessShapeContact<1, 4, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
        } else {
            ProcessShapeContact<1, 0, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
        }
    } else if (nB == 1) {
        if (nA == 4) {
            ProcessShapeContact<4, 1, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
        } else {
            ProcessShapeContact<0, 1, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
        }
    } else if (nA == 4 && nB == 4 && a->uprightBox && b->uprightBox) {
        ProcessShapeContact<4, 4, UprightBoxDifference>(a, b, bodyA, bodyB, nA, nB);
    } else {
        ProcessShapeContact<0, 0, AnyDifference>(a, b, bodyA, bodyB, nA, nB);
    }
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void World::ProcessBodyPair(Body* a, Body* b) {
    const int numA = std::min(a->GetNumShapes(), static_cast<int>(a->GetShapes().size()));
    const int numB = std::min(b->GetNumShapes(), static_cast<int>(b->GetShapes().size()));
    Shape* const* shapesA = a->GetShapes().data();
    Shape* const* shapesB = b->GetShapes().data();
    // Two bodies of one shape each without continuous collision: the step's pair walk
    // has already dropped them when their shapes are far apart.
    if (numA == 1 && numB == 1 && !a->UseCCD() && !b->UseCCD()) {
        if (shapesA[0]->IsEnabled() && shapesB[0]->IsEnabled()) ProcessShapePair(shapesA[0], shapesB[0]);
        return;
    }
    // The fat boxes of moving bodies overlap many neighbours; most shape pairs are far
    // apart and skip the full test. The motion bound uses the step length as it is now;
    // a cut later in this loop only makes it more generous.
    const bool ccd = a->UseCCD() || b->UseCCD();
    const float motion = ccd ? ((b->GetVelocity() - a->GetVelocity()) * timeStep).Length() : 0.0f;
    for (int i = 0; i < numA; ++i) {
        Shape* shapeA = shapesA[i];
        if (!shapeA->IsEnabled()) continue;
        for (int j = 0; j < numB; ++j) {
            Shape* shapeB = shapesB[j];
            if (!shapeB->IsEnabled()) continue;
            if (ClearlyApart(shapeA, shapeB, shapeA->GetRadius() + shapeB->GetRadius(), motion)) continue;
            ProcessContact(shapeA, shapeB);
        }
    }
}

void World::ProcessContact(Shape* a, Shape* b) { ProcessShapePair(a, b); }

void World::ProcessContact(Body* a, Body* b) { ProcessBodyPair(a, b); }

void World::GeneratePairsCallback(Body* a, Body* b) {
    if (!a || !b || !a->IsEnabled() || !b->IsEnabled()) return;
    if ((a->GetCategory() & b->GetMask()) == 0 || (b->GetCategory() & a->GetMask()) == 0) return;
    ProcessBodyPair(a, b);
}

}  // namespace physics
