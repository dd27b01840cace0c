/*
 * A small software painter that turns shapes described by distance into pictures. A Shape answers
 * how far a point is from its edge (negative inside) and carries a bounding box; the combining
 * functions wrap shapes in new ones without drawing anything. Canvas holds float texels with
 * colour already multiplied by alpha, a stack of transforms and a separate stack of clips. Paint
 * finds the texels the transformed box can touch, maps each back into the shape's coordinates,
 * turns the distance into coverage and blends the ink over what is there. The origin is the middle
 * of the canvas with y up, while texel rows run from the top down, so each crossing between the
 * two flips y. Pixels comes last and divides the alpha back out into bytes.
 */
#include "paint-sprites/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace paint {

namespace {

constexpr float PI = 3.14159265358979f;

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

Box BoxOf(Vec centre, float rx, float ry) {
    return {{centre.x - rx, centre.y - ry}, {centre.x + rx, centre.y + ry}};
}

Box Merge(Box a, Box b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// h is the place of the nearest point along the segment, held to 0..1 so that points beyond an end
// measure to that end. From (0,0) to (2,0) with p = (3,1), h is 1.5, cut to 1, and the distance is
// that to (2,0), about 1.41. A segment of no length acts as the point a.
float SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 0.0f ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h);
}

// Wraps a callable as a shape's node, so that a builder only needs a lambda and a box. The box is
// fixed when the shape is made, and Paint looks no further than it plus a margin, so one that is
// too small cuts the shape off.
template <class F>
struct FnNode : Shape::Node {
    F distance;
    Box bounds;
    FnNode(F f, Box b) : distance(std::move(f)), bounds(b) {}
    float Distance(Vec p) const override { return distance(p); }
    Box Bounds() const override { return bounds; }
};

template <class F>
Shape Make(F f, Box bounds) {
    return Shape(std::make_shared<FnNode<F>>(std::move(f), bounds));
}

}  // namespace

float Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
// Counter-clockwise with y up: (1, 0) turned by 90 becomes (0, 1).
Vec Rotate(Vec v, float degrees) {
    const float r = degrees * PI / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
Vec Lerp(Vec a, Vec b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
// t is not held to 0..1 here; the gradient brushes clamp it before they call.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Shade(Rgba c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(factor - 1.0f, 1.0f);
    return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}
Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
std::string HexText(Rgba c) {
    // Exactly a # with six digits and the closing zero. Clamping the channels is what keeps each
    // one to two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(Clamp01(c.r) * 255)),
                  static_cast<int>(std::lround(Clamp01(c.g) * 255)), static_cast<int>(std::lround(Clamp01(c.b) * 255)));
    return text;
}

void Box::Add(Vec p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

Shape Circle(Vec centre, float radius) {
    return Make([=](Vec p) { return Length(p - centre) - radius; }, BoxOf(centre, radius, radius));
}

Shape Ellipse(Vec centre, float rx, float ry) {
    // Nearly equal radii take the exact circle, which is also cheaper.
    if (std::fabs(rx - ry) < 1e-6f) return Circle(centre, rx);
    const float inner = std::min(rx, ry);
    return Make(
        [=](Vec p) {
            const Vec q = p - centre;
            // A close estimate, not the true distance: k0 is 1 on the edge, and dividing by k1
            // brings the result back to units. With rx = 2 and ry = 1 the point (4, 0) gives k0 =
            // 2 and k1 = 1, so 2, which is exact on the axis. At the centre k1 is 0, hence the
            // early return of the smaller radius as depth.
            const float k0 = Length({q.x / rx, q.y / ry});
            const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
            if (k1 <= 1e-9f) return -inner;
            return k0 * (k0 - 1.0f) / k1;
        },
        BoxOf(centre, rx, ry));
}

Shape Rect(Vec min, Vec max, float radius) {
    const Vec centre = Lerp(min, max, 0.5f);
    const Vec half = {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f};
    // The rounding is cut into the corners, so the rectangle never grows past min and max, and it
    // can't be more than half the shorter side.
    radius = std::min(radius, std::min(half.x, half.y));
    return Make(
        [=](Vec p) {
            // q is measured from a smaller box, pulled in by the radius. Past its corner the
            // length gives the round corner; inside it the larger, negative part of q gives the
            // depth. With half sides of 1 and radius 0.2 the sharp corner has q = (0.2, 0.2), so
            // 0.28 - 0.2 = 0.08, just outside.
            const Vec q = {std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
            const float outside = Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
            return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
        },
        {min, max});
}

Shape RectAt(Vec centre, float width, float height, float radius) {
    return Rect({centre.x - width * 0.5f, centre.y - height * 0.5f},
                {centre.x + width * 0.5f, centre.y + height * 0.5f}, radius);
}

Shape Capsule(Vec a, Vec b, float radius) {
    Box box;
    box.Add(a);
    box.Add(b);
    return Make([=](Vec p) { return SegmentDistance(p, a, b) - radius; }, box.Grown(radius));
}

Shape Taper(Vec a, Vec b, float ra, float rb) {
    Box box;
    box.Add(a);
    box.Add(b);
    return Make(
        [=](Vec p) {
            const Vec pa = p - a, ba = b - a;
            const float len2 = Dot(ba, ba);
            // As for a capsule, but the radius slides from ra to rb along h. The nearest point is
            // found as if both were equal, so the distance is an estimate when they differ.
            const float h = len2 > 0.0f ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
            return Length(pa - ba * h) - (ra + (rb - ra) * h);
        },
        box.Grown(std::max(ra, rb)));
}

// Unlike in Rect, the radius grows the polygon outwards, as the grown box shows. The box has to be
// worked out before the points are moved into the lambda.
Shape Polygon(std::vector<Vec> points, float radius) {
    Box box;
    for (Vec p : points) box.Add(p);
    return Make(
        [points = std::move(points), radius](Vec p) {
            const std::size_t n = points.size();
            float best = 1e9f;
            bool inside = false;
            // j trails i by one and starts at the last corner, so the closing edge is included.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec a = points[j], b = points[i];
                best = std::min(best, SegmentDistance(p, a, b));
                // Counts how often a ray towards +x crosses the edges; an odd count means inside,
                // so concave outlines work and the corners may run either way round. The first
                // test also rules out level edges, for which the division would be by zero.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
            }
            return (inside ? -best : best) - radius;
        },
        box.Grown(radius));
}

// The width straddles the radius: 0.26 with width 0.06 covers 0.23 to 0.29.
Shape Ring(Vec centre, float radius, float width) {
    return Make([=](Vec p) { return std::fabs(Length(p - centre) - radius) - width * 0.5f; },
                BoxOf(centre, radius + width * 0.5f, radius + width * 0.5f));
}

// Runs counter-clockwise from a0 to a1, so a1 must not be less than a0; the test against span
// below depends on it.
Shape Arc(Vec centre, float radius, float a0, float a1, float width) {
    const Vec e0 = centre + Rotate({radius, 0}, a0);
    const Vec e1 = centre + Rotate({radius, 0}, a1);
    const float span = a1 - a0;
    Box box;
    // Seventeen samples can miss the bulge between two of them. For a full turn that is at most
    // about 0.02 of the radius, which the extra 0.05 in the box's growth covers.
    for (int i = 0; i <= 16; ++i) box.Add(centre + Rotate({radius, 0}, a0 + span * static_cast<float>(i) / 16.0f));
    return Make(
        [=](Vec p) {
            const Vec q = p - centre;
            // The angle is measured from a0 and wrapped into 0..360, so arcs across the 180 degree
            // seam work: with a0 = 170 and a1 = 190, a point at -175 gives -345, then 15, within
            // the span of 20.
            float angle = std::atan2(q.y, q.x) * 180.0f / PI - a0;
            while (angle < 0.0f) angle += 360.0f;
            while (angle >= 360.0f) angle -= 360.0f;
            if (angle <= span) return std::fabs(Length(q) - radius) - width * 0.5f;
            // Outside the span the nearer end point counts, which gives the arc round ends.
            return std::min(Length(p - e0), Length(p - e1)) - width * 0.5f;
        },
        box.Grown(width * 0.5f + radius * 0.05f));
}

// Tips and notches alternate in steps of 180 / points degrees (36 for five), starting with a tip
// at rotation. A rounding radius pushes the tips out beyond outer, since Polygon grows.
Shape Star(Vec centre, float outer, float inner, int points, float rotation, float radius) {
    std::vector<Vec> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back(centre +
                          Rotate({r, 0}, rotation + 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    }
    return Polygon(std::move(corners), radius);
}

// Neighbouring capsules share an end point, which makes the joints round. A single point becomes a
// dot.
Shape Path(const std::vector<Vec>& points, float radius) {
    std::vector<Shape> parts;
    for (std::size_t i = 1; i < points.size(); ++i) parts.push_back(Capsule(points[i - 1], points[i], radius));
    if (parts.empty() && !points.empty()) parts.push_back(Circle(points[0], radius));
    return Union(std::move(parts));
}

// The distance may be an estimate, but it must not be more than about twice too large outside the
// shape, or Paint will skip over parts of it.
Shape Field(std::function<float(Vec)> distance, Box bounds) {
    return Make(std::move(distance), bounds);
}

Shape Union(Shape a, Shape b) {
    return Make([=](Vec p) { return std::min(a.Distance(p), b.Distance(p)); }, Merge(a.Bounds(), b.Bounds()));
}

Shape Union(std::vector<Shape> shapes) {
    // The box is gathered before the shapes are moved into the lambda, and it relies on a default
    // Box adding nothing to the merge.
    Box box;
    for (const Shape& s : shapes) box = Merge(box, s.Bounds());
    return Make(
        [shapes = std::move(shapes)](Vec p) {
            float best = 1e9f;
            for (const Shape& s : shapes) best = std::min(best, s.Distance(p));
            return best;
        },
        box);
}

// The larger distance wins, so a point has to be inside both. When the boxes don't meet, the
// result is inverted: x of 0..1 and 2..3 gives min 2 and max 1.
Shape Intersect(Shape a, Shape b) {
    const Box ba = a.Bounds(), bb = b.Bounds();
    const Box box{{std::max(ba.min.x, bb.min.x), std::max(ba.min.y, bb.min.y)},
                  {std::min(ba.max.x, bb.max.x), std::min(ba.max.y, bb.max.y)}};
    return Make([=](Vec p) { return std::max(a.Distance(p), b.Distance(p)); }, box);
}

// Negating b swaps its inside and outside. Cutting can't enlarge a, so its box still holds.
Shape Subtract(Shape a, Shape b) {
    return Make([=](Vec p) { return std::max(a.Distance(p), -b.Distance(p)); }, a.Bounds());
}

// A negative amount shrinks the shape; the box is then left as it is, larger than needed but still
// valid.
Shape Grow(Shape a, float amount) {
    return Make([=](Vec p) { return a.Distance(p) - amount; }, a.Bounds().Grown(std::max(amount, 0.0f)));
}

Shape Outline(Shape a, float width) {
    return Make([=](Vec p) { return std::fabs(a.Distance(p)) - width * 0.5f; }, a.Bounds().Grown(width * 0.5f));
}

Shape Moved(Shape a, Vec by) {
    const Box b = a.Bounds();
    // Moving a shape means asking the old one about the point moved back; Turned does the same
    // with the opposite angle.
    return Make([=](Vec p) { return a.Distance(p - by); }, {b.min + by, b.max + by});
}

Shape Turned(Shape a, float degrees, Vec about) {
    const Box b = a.Bounds();
    Box box;
    for (Vec corner : {b.min, b.max, Vec{b.min.x, b.max.y}, Vec{b.max.x, b.min.y}})
        box.Add(about + Rotate(corner - about, degrees));
    return Make([=](Vec p) { return a.Distance(about + Rotate(p - about, -degrees)); }, box);
}

// Set by a call during start-up, so code in other files that runs before main must not rely on it.
const Rgba OUTLINE = Hex(0x241C2E);

Ink Fill(Rgba color) {
    return Ink{color, 0.0f, OUTLINE, 0.0f, {}};
}
Ink Lined(Rgba color, float width) {
    return Ink{color, width, OUTLINE, 0.0f, {}};
}
Ink Soft(Rgba color, float soft) {
    return Ink{color, 0.0f, OUTLINE, soft, {}};
}
// The brush works in the shape's own coordinates and holds the end colours beyond yTop and
// yBottom, which must differ because their difference is the divisor. From 1.45 to -1.45, y = 0
// gives an even mix.
Ink Gradient(Rgba top, Rgba bottom, float yTop, float yBottom, float line) {
    Ink ink = Lined(top, line);
    ink.brush = [=](Vec p) { return Mix(top, bottom, Clamp01((yTop - p.y) / (yTop - yBottom))); };
    return ink;
}
Ink Radial(Rgba inner, Rgba outer, Vec centre, float radius, float soft) {
    Ink ink = Soft(inner, soft);
    ink.brush = [=](Vec p) { return Mix(inner, outer, Clamp01(Length(p - centre) / radius)); };
    return ink;
}

// Sizes are rounded to whole texels and kept to at least one, so a very thin picture still has
// something to paint on.
Canvas::Canvas(float widthUnits, float heightUnits)
    : Canvas(std::max(1, static_cast<int>(std::lround(widthUnits * TEXELS_PER_UNIT))),
             std::max(1, static_cast<int>(std::lround(heightUnits * TEXELS_PER_UNIT))), TEXELS_PER_UNIT) {}

Canvas::Canvas(int widthTexels, int heightTexels, float texelsPerUnit)
    : width(widthTexels),
      height(heightTexels),
      scale(texelsPerUnit),
      texels(static_cast<std::size_t>(widthTexels) * static_cast<std::size_t>(heightTexels) * 4, 0.0f) {}

// Needs a determinant other than zero, so a scale of 0 must never get onto the stack.
Vec Canvas::Transform::Invert(Vec p) const {
    const float det = a * d - b * c;
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - b * y) / det, (-c * x + a * y) / det};
}

void Canvas::Push() {
    stack.push_back(stack.back());
}
void Canvas::Pop() {
    // The last transform stays, because the other calls use the top of the stack without checking.
    // Clips live on their own stack and are not dropped here.
    if (stack.size() > 1) stack.pop_back();
}
void Canvas::Translate(Vec by) {
    Transform& t = stack.back();
    // The step is taken in current coordinates: after Scale(2), moving by (1, 0) shifts the origin
    // by 2 units.
    const Vec moved = t.Apply(by);
    t.tx = moved.x;
    t.ty = moved.y;
}
void Canvas::Rotate(float degrees) {
    Transform& t = stack.back();
    const float r = degrees * PI / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // The turn is about the current origin, so tx and ty stay put. New values go into temporaries
    // first, since each old one is read twice.
    const float a = t.a * cs + t.b * sn, b = -t.a * sn + t.b * cs;
    const float c = t.c * cs + t.d * sn, d = -t.c * sn + t.d * cs;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
}
void Canvas::Scale(float factor) {
    Transform& t = stack.back();
    t.a *= factor;
    t.b *= factor;
    t.c *= factor;
    t.d *= factor;
    // s keeps the total scale, which Paint and Coverage need to turn distances in local units into
    // texels.
    t.s *= factor;
}
void Canvas::MirrorX() {
    Transform& t = stack.back();
    // Only the axes flip. s stays positive, so distances keep their sign and inside remains
    // inside.
    t.a = -t.a;
    t.c = -t.c;
}
void Canvas::PushClip(const Shape& clip) {
    // The transform is stored with the clip, so later moves and turns do not drag the clip along.
    clips.push_back({clip, stack.back()});
}
void Canvas::PopClip() {
    if (!clips.empty()) clips.pop_back();
}

float Canvas::Coverage(const Clip& clip, Vec world) const {
    // The distance becomes texels, and the edge fades over one of them: half covered at 0, full
    // from 0.5 inside, nothing from 0.5 outside.
    const float d = clip.shape.Distance(clip.transform.Invert(world)) * clip.transform.s * scale;
    return Clamp01(0.5f - d);
}

void Canvas::Blend(int x, int y, Rgba color, float coverage) {
    const float alpha = color.a * coverage;
    if (alpha <= 0.0f) return;
    float* t =
        &texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    const float keep = 1.0f - alpha;
    t[0] = color.r * alpha + t[0] * keep;
    t[1] = color.g * alpha + t[1] * keep;
    t[2] = color.b * alpha + t[2] * keep;
    t[3] = alpha + t[3] * keep;
}

void Canvas::Paint(const Shape& shape, const Ink& ink) {
    if (!shape.Valid()) return;
    const Transform& t = stack.back();
    const Box local = shape.Bounds();
    // Tested before growing, since a margin could turn an inverted box the right way round again.
    if (local.Empty()) return;
    // Outline and softness reach outside the shape, and two more texels, converted to local units,
    // leave room for the edge ramp.
    const float margin = ink.line + ink.soft + 2.0f / (scale * t.s);
    const Box grown = local.Grown(margin);
    Box world;
    for (Vec corner : {grown.min, grown.max, Vec{grown.min.x, grown.max.y}, Vec{grown.max.x, grown.min.y}})
        world.Add(t.Apply(corner));
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor(world.min.x * scale + halfW)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(world.max.x * scale + halfW)));
    // The upper edge in units gives the smaller row, so max.y belongs to y0. The limits also keep
    // Blend on the canvas.
    const int y0 = std::max(0, static_cast<int>(std::floor(halfH - world.max.y * scale)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(halfH - world.min.y * scale)));
    if (x0 > x1 || y0 > y1) return;

    // Edge ramp in texels: one texel for crisp edges, wider for soft ones.
    const float ramp = std::max(1.0f, ink.soft * scale * t.s);
    const float toTexels = scale * t.s;
    const float linePx = ink.line * toTexels;
    for (int y = y0; y <= y1; ++y) {
        const float wy = (halfH - static_cast<float>(y) - 0.5f) / scale;
        for (int x = x0; x <= x1; ++x) {
            const Vec w = {(static_cast<float>(x) + 0.5f - halfW) / scale, wy};
            const Vec p = t.Invert(w);
            const float d = shape.Distance(p) * toTexels;
            const float outer = d - linePx;
            // One step along the row changes the distance by at most one texel, so most of it can
            // be jumped: with outer = 21 and a ramp of 1, ten texels are skipped and the loop adds
            // its own one.
            if (outer > ramp * 0.5f + 1.0f) {
                // Nothing here, and the distance says how far nothing goes on (half of it, to stay safe).
                x += static_cast<int>((outer - ramp * 0.5f) * 0.5f);
                continue;
            }
            float clip = 1.0f;
            // The smallest coverage counts, not the product, so two clips sharing an edge leave it
            // at 0.5 and not 0.25. Each is measured from the canvas point because it has its own
            // transform.
            for (const Clip& c : clips) clip = std::min(clip, Coverage(c, w));
            if (clip <= 0.0f) continue;
            // The brush gets the local point, so gradients move and turn with the shape.
            const Rgba fill = ink.brush ? ink.brush(p) : ink.fill;
            const float inside = Clamp01(0.5f - d / ramp);
            if (ink.line > 0.0f) {
                // The texel is split between the fill and the band of outline around it, mixed as one colour, so
                // their shared edge has no gap and a see-through fill does not show the outline through it.
                const float band = std::max(0.0f, Clamp01(0.5f - outer / ramp) - inside);
                // On the shape's edge (d = 0) with a 3 texel line, inside and band are both 0.5,
                // so two opaque colours add up to full alpha. The mix is divided by alpha below
                // because Blend multiplies by it again.
                const float fa = fill.a * inside * clip, la = ink.lineColor.a * band * clip;
                const float alpha = fa + la;
                if (alpha > 0.0f) {
                    Blend(x, y,
                          {(fill.r * fa + ink.lineColor.r * la) / alpha, (fill.g * fa + ink.lineColor.g * la) / alpha,
                           (fill.b * fa + ink.lineColor.b * la) / alpha, 1.0f},
                          alpha);
                }
                continue;
            }
            Blend(x, y, fill, clip * inside);
        }
    }
}

void Canvas::Stamp(const Canvas& other, Vec at, float factor, float alpha) {
    // Push and Pop only borrow the stack to work out the combined transform; the caller's own is
    // left unchanged.
    Push();
    Translate(at);
    Scale(factor);
    const Transform t = stack.back();
    Pop();
    const float ow = static_cast<float>(other.width), oh = static_cast<float>(other.height);
    Box world;
    for (Vec corner : {Vec{-ow * 0.5f, -oh * 0.5f}, Vec{ow * 0.5f, oh * 0.5f}, Vec{-ow * 0.5f, oh * 0.5f},
                       Vec{ow * 0.5f, -oh * 0.5f}}) {
        world.Add(t.Apply(corner * (1.0f / other.scale)));
    }
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor(world.min.x * scale + halfW)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(world.max.x * scale + halfW)));
    const int y0 = std::max(0, static_cast<int>(std::floor(halfH - world.max.y * scale)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(halfH - world.min.y * scale)));
    auto texel = [&](int sx, int sy, int k) -> float {
        // Beyond its border the other canvas counts as clear, so its edges fade out.
        if (sx < 0 || sy < 0 || sx >= other.width || sy >= other.height) return 0.0f;
        return other.texels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(other.width) +
                             static_cast<std::size_t>(sx)) *
                                4 +
                            k];
    };
    // Sampled bilinearly (after a box average when shrinking a lot), premultiplied, so edges stay clean.
    const float step = std::max(1.0f, other.scale / (scale * t.s));
    // Samples per side for each target texel: shrinking to a quarter averages 4 * 4, and enlarging
    // takes one. Four is the limit, which bounds the cost.
    const int taps = std::min(4, static_cast<int>(step));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int ty = 0; ty < taps; ++ty) {
                for (int tx = 0; tx < taps; ++tx) {
                    const Vec w = {
                        (static_cast<float>(x) + (static_cast<float>(tx) + 0.5f) / static_cast<float>(taps) - halfW) /
                            scale,
                        (halfH - static_cast<float>(y) - (static_cast<float>(ty) + 0.5f) / static_cast<float>(taps)) /
                            scale};
                    const Vec p = t.Invert(w) * other.scale;
                    // Texel centres lie at halves, hence the -0.5. The middle of a 4 wide source
                    // gives sx = 1.5, an even mix of texels 1 and 2.
                    const float sx = p.x + ow * 0.5f - 0.5f, sy = oh * 0.5f - p.y - 0.5f;
                    const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                    const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
                    for (int k = 0; k < 4; ++k) {
                        const float top = texel(ix, iy, k) * (1 - fx) + texel(ix + 1, iy, k) * fx;
                        const float bottom = texel(ix, iy + 1, k) * (1 - fx) + texel(ix + 1, iy + 1, k) * fx;
                        sum[k] += top * (1 - fy) + bottom * fy;
                    }
                }
            }
            const float n = static_cast<float>(taps * taps);
            float clip = 1.0f;
            if (!clips.empty()) {
                const Vec w = {(static_cast<float>(x) + 0.5f - halfW) / scale,
                               (halfH - static_cast<float>(y) - 0.5f) / scale};
                for (const Clip& c : clips) clip = std::min(clip, Coverage(c, w));
            }
            const float a = sum[3] / n * alpha * clip;
            if (a <= 0.0f) continue;
            float* d =
                &texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                        4];
            const float keep = 1.0f - a;
            // The samples are already multiplied by their own alpha, so only the stamp's alpha and
            // the clip are applied; using a here would darken the edges.
            for (int k = 0; k < 3; ++k) d[k] = sum[k] / n * alpha * clip + d[k] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

// Because colour is stored multiplied by alpha, the tint's alpha has to scale the colour channels
// as well.
void Canvas::Tint(Rgba tint) {
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] *= tint.r * tint.a;
        texels[i + 1] *= tint.g * tint.a;
        texels[i + 2] *= tint.b * tint.a;
        texels[i + 3] *= tint.a;
    }
}

Rgba Canvas::At(int x, int y) const {
    const float* t =
        &texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    // Nothing can be divided out of a clear texel, so it comes back as all zeros.
    if (t[3] <= 0.0f) return {0, 0, 0, 0};
    return {t[0] / t[3], t[1] / t[3], t[2] / t[3], t[3]};
}

std::vector<std::uint8_t> Canvas::Pixels() const {
    std::vector<std::uint8_t> out(texels.size(), 0);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        const float a = texels[i + 3];
        const std::uint8_t alpha = byte(a);
        // Texels whose alpha rounds to zero stay fully zero, which also avoids dividing by
        // nothing.
        if (alpha == 0) continue;
        out[i] = byte(texels[i] / a);
        out[i + 1] = byte(texels[i + 1] / a);
        out[i + 2] = byte(texels[i + 2] / a);
        out[i + 3] = alpha;
    }
    return out;
}

// Shifts and xors only, so the same start gives the same sequence. A state of 0 would stay 0 for
// ever, so it must start as something else.
std::uint32_t Random::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
float Random::Uniform(float lo, float hi) {
    // The upper 24 bits fit a float exactly, and dividing by 2 to the 24th gives a fraction from 0
    // to just below 1.
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}
int Random::Range(int lo, int hi) {
    // Both ends are included: Range(1, 6) takes the remainder by 6, so 0 to 5, and adds 1. hi must
    // not be below lo.
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace paint
