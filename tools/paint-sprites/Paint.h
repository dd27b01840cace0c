#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The painting kit of the sprite generator: shapes described by signed distance (so every edge is smooth at any
// size and outlines are a matter of offsetting), a transform stack in world units, and a canvas of 100 texels a
// unit whose centre is the origin. Everything is plain arithmetic on floats, so a picture comes out the same on
// every run.
namespace paint {

constexpr float TEXELS_PER_UNIT = 100.0f;

struct Vec {
    float x = 0.0f, y = 0.0f;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
float Length(Vec v);
float Dot(Vec a, Vec b);
Vec Rotate(Vec v, float degrees);
Vec Lerp(Vec a, Vec b, float t);

// Straight (not premultiplied) colour, 0..1.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
// Darker below 1, lighter (towards white) above 1.
Rgba Shade(Rgba c, float factor);
Rgba WithAlpha(Rgba c, float alpha);
std::string HexText(Rgba c);

struct Box {
    Vec min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    bool Empty() const { return min.x > max.x || min.y > max.y; }
    Box Grown(float by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
    void Add(Vec p);
};

// A region of the plane: Distance is negative inside, positive outside, and never more than the true distance
// to the edge (painting skips the texels it proves empty or full).
class Shape {
public:
    struct Node {
        virtual ~Node() = default;
        virtual float Distance(Vec p) const = 0;
        virtual Box Bounds() const = 0;
    };
    Shape() = default;
    explicit Shape(std::shared_ptr<const Node> node) : node(std::move(node)) {}
    float Distance(Vec p) const { return node->Distance(p); }
    Box Bounds() const { return node->Bounds(); }
    bool Valid() const { return node != nullptr; }

private:
    std::shared_ptr<const Node> node;
};

Shape Circle(Vec centre, float radius);
Shape Ellipse(Vec centre, float rx, float ry);
// A rectangle given by its corners, its corners rounded by radius (inside the rectangle).
Shape Rect(Vec min, Vec max, float radius = 0.0f);
Shape RectAt(Vec centre, float width, float height, float radius = 0.0f);
// A stroke of the given radius around the segment a-b.
Shape Capsule(Vec a, Vec b, float radius);
// A stroke whose radius goes from ra at a to rb at b.
Shape Taper(Vec a, Vec b, float ra, float rb);
// Any simple polygon (either winding), its edges grown outwards by radius.
Shape Polygon(std::vector<Vec> points, float radius = 0.0f);
// A band of the given width centred on a circle.
Shape Ring(Vec centre, float radius, float width);
// A stroke along a circular arc from angle a0 to a1 (degrees, counter-clockwise from +x).
Shape Arc(Vec centre, float radius, float a0, float a1, float width);
Shape Star(Vec centre, float outer, float inner, int points, float rotation = 90.0f, float radius = 0.0f);
// A stroke through a chain of points.
Shape Path(const std::vector<Vec>& points, float radius);

// A shape from any distance function (which must not overstate the distance) and the box it lies in.
Shape Field(std::function<float(Vec)> distance, Box bounds);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The shape grown (positive) or shrunk (negative) by amount.
Shape Grow(Shape a, float amount);
// The band of the given width around the shape's edge.
Shape Outline(Shape a, float width);
Shape Moved(Shape a, Vec by);
Shape Turned(Shape a, float degrees, Vec about = {});

// How a shape is filled. A brush, when given, decides the colour from the local point (gradients, glows);
// soft widens the edge into a fade of that many units (glows and smoke).
struct Ink {
    Rgba fill;
    float line = 0.0f;  // outline width in units, outside the shape
    Rgba lineColor;
    float soft = 0.0f;
    std::function<Rgba(Vec)> brush;
};

// The outline colour every game sprite shares, and the standard widths.
extern const Rgba OUTLINE;
constexpr float LINE = 0.04f;
constexpr float THIN = 0.025f;

Ink Fill(Rgba color);
Ink Lined(Rgba color, float width = LINE);
Ink Soft(Rgba color, float soft);
Ink Gradient(Rgba top, Rgba bottom, float yTop, float yBottom, float line = 0.0f);
Ink Radial(Rgba inner, Rgba outer, Vec centre, float radius, float soft = 0.0f);

class Canvas {
public:
    // A picture of width x height units, rounded to whole texels; world (0, 0) is its centre, y up.
    Canvas(float widthUnits, float heightUnits);
    Canvas(int widthTexels, int heightTexels, float texelsPerUnit);

    int Width() const { return width; }
    int Height() const { return height; }
    float TexelsPerUnit() const { return scale; }

    // Transforms apply to the shapes painted afterwards: translate, rotate (degrees), uniform scale, mirror.
    void Push();
    void Pop();
    void Translate(Vec by);
    void Rotate(float degrees);
    void Scale(float factor);
    void MirrorX();
    // Shapes painted while a clip is set only show inside it (nested clips intersect).
    void PushClip(const Shape& clip);
    void PopClip();

    void Paint(const Shape& shape, const Ink& ink);
    void Paint(const Shape& shape, Rgba color) { Paint(shape, Fill(color)); }
    // Another canvas drawn onto this one with its centre at the current origin (current transform ignored
    // except translation and scale; used by the contact sheet and composed pictures).
    void Stamp(const Canvas& other, Vec at, float scale = 1.0f, float alpha = 1.0f);
    // Multiplies every texel's colour by tint (alpha too): faded or darkened copies.
    void Tint(Rgba tint);

    // 8-bit straight-alpha RGBA, rows top to bottom; fully transparent texels come out as zero.
    std::vector<std::uint8_t> Pixels() const;
    Rgba At(int x, int y) const;

private:
    struct Transform {
        // world = origin + basis * local, basis a rotation times scale, possibly mirrored.
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, s = 1;
        Vec Apply(Vec p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Vec Invert(Vec p) const;
    };
    struct Clip {
        Shape shape;
        Transform transform;
    };
    float Coverage(const Clip& clip, Vec world) const;
    void Blend(int x, int y, Rgba color, float coverage);

    int width;
    int height;
    float scale;
    std::vector<float> texels;  // premultiplied RGBA
    std::vector<Transform> stack{Transform{}};
    std::vector<Clip> clips;
};

// A small deterministic random source (the standard library's distributions differ between libraries).
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    std::uint32_t Next();
    float Uniform(float lo, float hi);
    int Range(int lo, int hi);  // inclusive

private:
    std::uint32_t state;
};

}  // namespace paint
