/*
 * Fills the catalogue with the scenery of each environment: ground and platform pieces,
 * decorations, a preview and a sky gradient. AddWorld crosses the colour sets from Envs with the
 * PIECES table and hands the catalogue a painter lambda for each picture. The painters end in
 * GroundPiece, PlatformPiece or PaintDeco, which first move the origin to the surface so that the
 * drawing code can measure from there. Paint order is depth order, later shapes covering earlier
 * ones, and clips nest, so each PushClip needs its PopClip. Random details are seeded from names,
 * which lets the preview show the same stones as the separate pieces.
 */
#include <cmath>
#include <string>
#include <vector>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"

// The five environments: ground and platform pieces, decorations and the sky. Pieces of one run sit side by side
// at whole-unit steps, so everything that crosses a seam repeats every unit (or every quarter unit), and nothing
// drawn at random comes near a seam.
namespace paint {

namespace {

using namespace art;

constexpr float PI = 3.14159265f;
// AddWorld's group text also spells out this depth, the 0.3 rise and the platforms' 0.75 drop as
// plain words, so a change to these constants has to be made there too.
constexpr float DEPTH = 10.0f;  // the ground's body goes 10 units down
constexpr float ABOVE = 0.3f;   // grass and rims rise this far above the surface
constexpr float GROUND_H = DEPTH + ABOVE;
constexpr float PLATFORM_H = 1.0f;
constexpr float PLATFORM_TOP = 0.25f;
// A decoration's base stands this far above its picture's bottom edge, and sinks 0.05 into the ground.
constexpr float DECO_BASE = 0.12f;

// A new value here needs a look at each test of kind. GroundPiece would give it soil and a
// scalloped band, PlatformPiece would send it to the default planks, and PaintDeco would draw
// nothing for it.
enum class Kind { JUNGLE, JUNGLE_NIGHT, DESERT, DESERT_NIGHT, MOTHERSHIP };

// Filled by position in Envs. The fifteen colours share one type, so two swapped entries still
// compile and only show up as wrong colours.
struct Env {
    // Part of the sprite paths and also of the random seeds, so renaming an environment changes
    // its scattered stones and the outline of its bushes as well.
    std::string name;
    Kind kind;
    std::string words;
    Rgba skyTop, skyBottom;
    Rgba top, topDark, topLight;  // grass, sand or deck
    Rgba body, deep, band;        // soil from the surface down to the depth, and its strata
    Rgba stone;
    Rgba plank, plankDark;  // platforms
    // Some colours do other jobs outside the jungle: flower is also the hazard stripe, the crystal
    // and the mushroom cap, and glow is also the deck's light strip and the reactor.
    Rgba leaf, leafDark, flower, glow;
};

// Kept for the program's life: the catalogue's painters refer to them.
const std::vector<Env>& Envs() {
    // Built on the first call and constant afterwards, so the elements do not move and references
    // to them stay good.
    static const std::vector<Env> envs = {
        {"Jungle", Kind::JUNGLE, "green: grass over brown earth, ferns, flowers and palms", Hex(0x7FD0EE),
         Hex(0xD8F4D2), Hex(0x5DBB3F), Hex(0x3E8F2C), Hex(0x8FDC5E), Hex(0x8A5A34), Hex(0x4A2E1C), Hex(0x74492A),
         Hex(0xA89A86), Hex(0xA8743E), Hex(0x7A4F28), Hex(0x4FAE3A), Hex(0x2F7A2A), Hex(0xFF5A6A), Hex(0xFFE27A)},
        {"JungleNight", Kind::JUNGLE_NIGHT, "blue: teal grass under a night sky, glowing mushrooms and fireflies",
         Hex(0x0F1C45), Hex(0x2E4F8C), Hex(0x2F8C7C), Hex(0x1F5E5A), Hex(0x55C2A8), Hex(0x34406E), Hex(0x151A36),
         Hex(0x2A3460), Hex(0x6A7AA6), Hex(0x5E5F8C), Hex(0x3E3F66), Hex(0x2F7F78), Hex(0x1C4F55), Hex(0x7AF0FF),
         Hex(0x9CFFE8)},
        {"Desert", Kind::DESERT, "ochre: sand dunes over sandstone, cacti and sun-bleached rocks", Hex(0xF6B25A),
         Hex(0xFFE8B0), Hex(0xF2CC7A), Hex(0xD9A650), Hex(0xFFE3A0), Hex(0xD08E42), Hex(0x8A4E22), Hex(0xB8763A),
         Hex(0xE6C28A), Hex(0xC98A4A), Hex(0x9A6232), Hex(0x6FA84A), Hex(0x4C7E34), Hex(0xFF7A9A), Hex(0xFFF0B0)},
        {"DesertNight", Kind::DESERT_NIGHT, "violet: moonlit dunes, purple rock and glowing crystals", Hex(0x1E1038),
         Hex(0x6A3A8A), Hex(0xA37CC4), Hex(0x7C5A9E), Hex(0xC9A8E6), Hex(0x6E4C90), Hex(0x2C1A46), Hex(0x5E3F80),
         Hex(0xB49ACF), Hex(0x7E5C96), Hex(0x573C70), Hex(0x4E8A78), Hex(0x346256), Hex(0xFF8AD8), Hex(0xE0B8FF)},
        {"Mothership", Kind::MOTHERSHIP, "steel: riveted deck plates, hazard stripes, consoles and reactor lights",
         Hex(0x141B28), Hex(0x38485E), Hex(0xC2CCD8), Hex(0x8E9AAA), Hex(0xE6EEF6), Hex(0x5C6A7C), Hex(0x262E3A),
         Hex(0x4C5868), Hex(0x8C98A8), Hex(0x9AA6B6), Hex(0x6A7686), Hex(0x5C6A7C), Hex(0x3E4858), Hex(0xFFD23A),
         Hex(0x4FE8FF)},
    };
    return envs;
}

// The seven display pieces of a run, in the order and sizes the spawner uses; pivot is where the piece's
// placed point lies from its left end.
struct Piece {
    const char* suffix;
    int length;
    // Left has 2, its right end, so it lies wholly to the left of its placed point. Right has 0
    // and lies wholly to the right, and the others are centred on theirs.
    float pivot;
    // True closes that side with a proper end. False means another piece follows, so the painters
    // draw on past the edge there.
    bool leftEnd, rightEnd;
};
// The preview in AddWorld picks pieces by index, so reordering this table changes what it builds.
// Lengths are whole numbers because the patterns repeat every unit.
const Piece PIECES[] = {{"Left", 2, 2.0f, true, false}, {"Right", 2, 0.0f, false, true},
                        {"Full", 3, 1.5f, true, true},  {"Mid1_2", 1, 0.5f, false, false},
                        {"Mid", 2, 1.0f, false, false}, {"Mid2", 4, 2.0f, false, false},
                        {"Mid3", 6, 3.0f, false, false}};

// A band between two wavy lines that repeat every unit, from x0 to x1. The vertical distance to a wave,
// divided by the steepest the wave gets, never overstates the true distance.
Shape WavyBand(float x0, float x1, float yTop, float yBottom, float amplitude, float phase) {
    // The slope of the wave peaks at 2 * PI * amplitude. For an amplitude of 0.1 that is 0.63,
    // which gives a divisor of about 1.18.
    const float steep = std::sqrt(1.0f + (2 * PI * amplitude) * (2 * PI * amplitude));
    return Field(
        [=](Vec p) {
            const float top = yTop + amplitude * std::sin(2 * PI * p.x + phase);
            // The shift of 1.3 makes the thickness vary by up to about 1.21 times the amplitude,
            // so the band must be thicker than that or it breaks up. The thinnest in use is 0.05
            // thick with amplitude 0.03, and still keeps about 0.014.
            const float bottom = yBottom + amplitude * std::sin(2 * PI * p.x + phase + 1.3f);
            const float vertical = std::max(p.y - top, bottom - p.y) / steep;
            // The larger of the distances is the intersection: a point is inside only when it is
            // between the waves and also between x0 and x1.
            return std::max(vertical, std::max(x0 - p.x, p.x - x1));
        },
        {{x0, yBottom - amplitude}, {x1, yTop + amplitude}});
}

// The body of a piece in its own coordinates: x from its left end, y from the surface. Ends are rounded and
// lean inwards like the run's collision shape; open sides run past the picture so they show no outline.
Shape Body(float length, bool leftEnd, bool rightEnd, float depth, float lean, float round) {
    // Corners are set in by round, so that the rounding brings the outline back to x = 0 and y =
    // 0. With length 2, only a left end and round 0.25, the top runs from 0.25 to 3, a full unit
    // past the open right side.
    const float l = leftEnd ? round : -1.0f, r = rightEnd ? length - round : length + 1.0f;
    // The foot lies one unit below the depth, so the bottom outline falls outside the picture. The
    // lean is therefore spread over the depth plus that unit, and not all of it is reached at the
    // picture's edge.
    const float lb = leftEnd ? round + lean : -1.0f, rb = rightEnd ? length - round - lean : length + 1.0f;
    return Polygon({{l, -round}, {r, -round}, {rb, -depth - 1.0f}, {lb, -depth - 1.0f}}, round);
}

// Places count stones between the two heights, which must be at or below the surface. It relies on
// the caller's clip to the body to cut off any stone that reaches past a leaning end.
void Scatter(Canvas& c, const Env& env, float length, bool leftEnd, bool rightEnd, float yTop, float yBottom, int count,
             const std::string& seed) {
    // The draws come in a fixed order, x, y, rx, ry for each stone, so adding or moving a draw
    // rearranges all the stones that follow it.
    Random random(Seed(seed));
    // The widest stone has a radius of 0.15, so a margin of 0.18 keeps it off an open seam. Closed
    // ends get 0.5 because the body leans inwards there.
    const float x0 = leftEnd ? 0.5f : 0.18f, x1 = length - (rightEnd ? 0.5f : 0.18f);
    for (int i = 0; i < count; ++i) {
        const float x = random.Uniform(x0, x1), y = random.Uniform(yBottom, yTop);
        const float rx = random.Uniform(0.06f, 0.15f), ry = rx * random.Uniform(0.55f, 0.85f);
        // Stones darken with depth down to half brightness: at y = -3 the factor is 0.75, and from
        // y = -6 downwards it stays at 0.5.
        const float depthShade = 1.0f - std::min(0.5f, -y / 12.0f);
        if (env.kind == Kind::MOTHERSHIP) {
            c.Paint(Circle({x, y}, 0.035f), Lined(Shade(env.stone, depthShade), THIN));
        } else {
            Cel(c, Ellipse({x, y}, rx, ry), Shade(env.stone, depthShade), 0.025f, THIN);
        }
    }
}

// Paints from back to front: the body, its inner details and the surface band inside a clip to the
// body, then the tufts after the clip is gone. The canvas is expected to be centred on a picture
// of length by GROUND_H.
void GroundPiece(Canvas& c, const Env& env, float length, bool leftEnd, bool rightEnd, const std::string& seed) {
    // Moves the origin to the left end of the surface. The picture is 10.3 high, so its top is at
    // 5.15 and the surface 0.3 below that, at 4.85.
    At(c, {-length * 0.5f, DEPTH * 0.5f - ABOVE * 0.5f}, 0, 1, [&] {
        const Shape body = Body(length, leftEnd, rightEnd, DEPTH, 0.7f, env.kind == Kind::MOTHERSHIP ? 0.12f : 0.25f);
        c.Paint(body, Gradient(env.body, env.deep, -0.4f, -7.5f, LINE));
        // Everything up to the matching PopClip may run past the body, and this cuts it along the
        // rounded, leaning ends.
        c.PushClip(body);
        if (env.kind == Kind::MOTHERSHIP) {
            // Deck plates: seams every unit, a lit strip and rivets.
            for (int x = 0; x <= static_cast<int>(length); ++x)
                c.Paint(Rect({static_cast<float>(x) - 0.015f, -DEPTH}, {static_cast<float>(x) + 0.015f, -0.4f}),
                        env.deep);
            for (float y : {-1.6f, -3.6f, -5.6f})
                c.Paint(Rect({-1.0f, y - 0.015f}, {length + 1.0f, y + 0.015f}), env.deep);
            c.Paint(Rect({-1.0f, -1.0f}, {length + 1.0f, -0.9f}), WithAlpha(env.glow, 0.8f));
            c.Paint(Rect({-1.0f, -1.06f}, {length + 1.0f, -0.84f}), Soft(WithAlpha(env.glow, 0.25f), 0.05f));
            for (int x = 0; x < static_cast<int>(length); ++x) {
                // Rivets sit 0.15 in from either side of a plate, which keeps them whole and
                // evenly spaced about the seam.
                for (float y : {-0.6f, -1.35f, -2.0f, -3.2f}) {
                    for (float dx : {0.15f, 0.85f})
                        c.Paint(Circle({static_cast<float>(x) + dx, y}, 0.03f), Lined(env.stone, THIN));
                }
            }
        } else {
            c.Paint(WavyBand(-1.0f, length + 1.0f, -1.6f, -1.9f, 0.08f, 0.0f), env.band);
            c.Paint(WavyBand(-1.0f, length + 1.0f, -3.4f, -3.75f, 0.1f, 2.0f), Shade(env.band, 0.85f));
            c.Paint(WavyBand(-1.0f, length + 1.0f, -5.6f, -6.0f, 0.12f, 4.0f), Shade(env.band, 0.7f));
            // The count is cut to a whole number: a piece of length 1 gets 2 stones and one of
            // length 3 gets 7.
            Scatter(c, env, length, leftEnd, rightEnd, -0.7f, -6.5f, static_cast<int>(length * 2.5f), seed);
        }
        // The surface band: grass with a scalloped edge, sand with ripples, or the deck's rim with hazard stripes.
        const float l = leftEnd ? 0.0f : -1.0f, r = rightEnd ? length : length + 1.0f;
        if (env.kind == Kind::MOTHERSHIP) {
            c.Paint(Rect({l, -0.4f}, {r, 0.0f}), Lined(env.top, 0.0f));
            c.Paint(Rect({l, -0.1f}, {r, 0.0f}), env.topLight);
            c.Paint(Rect({l, -0.42f}, {r, -0.34f}), env.topDark);
            const Shape stripes = Rect({l, -0.32f}, {r, -0.16f});
            c.Paint(stripes, env.flower);
            c.PushClip(stripes);
            // Stripes repeat every 0.25, four to a unit, so they line up across seams. Starting a
            // unit early brings in the stripe that leans over the left edge from outside, and the
            // clip to the strip trims the rest.
            for (int i = -4; i < static_cast<int>(length * 4) + 4; ++i) {
                const float x = static_cast<float>(i) * 0.25f;
                // The top edge is shifted 0.16 over a height of 0.16, so the stripes lean at 45
                // degrees.
                c.Paint(Polygon({{x, -0.32f}, {x + 0.12f, -0.32f}, {x + 0.28f, -0.16f}, {x + 0.16f, -0.16f}}),
                        Hex(0x2A2A30));
            }
            c.PopClip();
        } else {
            std::vector<Shape> scallops;
            for (int i = -4; i < static_cast<int>(length * 4) + 4; ++i) {
                // The extra 0.125 puts each seam midway between two scallops, so no circle is
                // centred on an edge.
                const float x = static_cast<float>(i) * 0.25f + 0.125f;
                // Drops the scallops beyond a closed end, such as the one at -0.125. The first one
                // inside, at 0.125, passes the test, and so do all those on an open side.
                if (x < l + 0.08f || x > r - 0.08f) continue;
                scallops.push_back(
                    Circle({x, -0.3f}, env.kind == Kind::DESERT || env.kind == Kind::DESERT_NIGHT ? 0.1f : 0.13f));
            }
            const Shape band = Union(Rect({l, -0.34f}, {r, 0.0f}), Union(std::move(scallops)));
            c.Paint(band, Fill(env.top));
            // Taking away a copy raised by 0.07 leaves only the lower rim, so the dark shadow
            // follows each scallop.
            c.Paint(Subtract(band, Moved(band, {0.0f, 0.07f})), env.topDark);
            c.Paint(Rect({l, -0.09f}, {r, 0.0f}), env.topLight);
            if (env.kind == Kind::DESERT || env.kind == Kind::DESERT_NIGHT) {
                for (int i = 0; i < static_cast<int>(length); ++i) {
                    const float x = static_cast<float>(i);
                    // The arcs span 60 degrees about their centre, so the first covers 0.19 to
                    // 0.41 of each unit and the second 0.66 to 0.84. Neither touches a seam.
                    c.Paint(Arc({x + 0.3f, -0.55f}, 0.22f, 60, 120, 0.025f), env.topDark);
                    c.Paint(Arc({x + 0.75f, -0.75f}, 0.18f, 60, 120, 0.025f), Shade(env.body, 0.85f));
                }
            }
        }
        // The body clip ends here because the tufts stand above the surface and would be cut away
        // by it.
        c.PopClip();
        if (env.kind == Kind::JUNGLE || env.kind == Kind::JUNGLE_NIGHT) {
            // Tufts above the surface, on a one-unit rhythm so neighbouring pieces continue each other.
            for (int i = 0; i < static_cast<int>(length); ++i) {
                // A tuft reaches about 0.1 to the left and 0.13 to the right of its x, so both
                // stay inside their own unit.
                for (float dx : {0.2f, 0.62f}) {
                    const float x = static_cast<float>(i) + dx;
                    // On a left end this drops the tuft at 0.2, which would stand over the rounded
                    // corner. The last tuft, 0.38 from a right end, is far enough in and stays.
                    if ((leftEnd && x < 0.35f) || (rightEnd && x > length - 0.35f)) continue;
                    const Shape tuft =
                        Union({Polygon({{x - 0.07f, -0.02f}, {x - 0.09f, 0.16f}, {x + 0.01f, -0.02f}}, 0.01f),
                               Polygon({{x - 0.02f, -0.02f}, {x + 0.02f, 0.22f}, {x + 0.06f, -0.02f}}, 0.01f),
                               Polygon({{x + 0.03f, -0.02f}, {x + 0.12f, 0.14f}, {x + 0.09f, -0.02f}}, 0.01f)});
                    c.Paint(tuft, Lined(env.topLight, THIN));
                }
            }
        }
    });
}

// Draws in coordinates with the one-way line at y = 0 and x from the left end. Parts that hang
// below or overlap the deck's edge are painted outside the deck's clip.
void PlatformPiece(Canvas& c, const Env& env, float length, bool leftEnd, bool rightEnd) {
    At(c, {-length * 0.5f, PLATFORM_H * 0.5f - PLATFORM_TOP}, 0, 1, [&] {
        // Closed ends are set in by 0.05 so that the outline has room inside the picture.
        const float l = leftEnd ? 0.05f : -1.0f, r = rightEnd ? length - 0.05f : length + 1.0f;
        switch (env.kind) {
            case Kind::MOTHERSHIP: {
                // A grated catwalk with a lit edge.
                const Shape deck = Rect({l, -0.36f}, {r, 0.0f}, 0.06f);
                Cel(c, deck, env.plank, 0.05f);
                c.PushClip(deck);
                for (int i = 0; i < static_cast<int>(length * 5) + 5; ++i) {
                    // Slots come five to a unit and sit 0.1 either side of a seam. The loop runs
                    // on past the right end and the deck's clip cuts off the surplus.
                    const float x = static_cast<float>(i) * 0.2f + 0.1f;
                    c.Paint(Rect({x - 0.03f, -0.3f}, {x + 0.03f, -0.12f}, 0.02f), env.plankDark);
                }
                c.Paint(Rect({-1.0f, -0.08f}, {length + 1.0f, 0.0f}), env.topLight);
                c.PopClip();
                for (int i = 0; i < static_cast<int>(length); ++i) {
                    const float x = static_cast<float>(i) + 0.5f;
                    if ((leftEnd && x < 0.4f) || (rightEnd && x > length - 0.4f)) continue;
                    // The lamps hang below the deck, whose underside is at -0.36, so they have to
                    // come after PopClip.
                    c.Paint(Rect({x - 0.1f, -0.46f}, {x + 0.1f, -0.38f}, 0.03f), Lined(env.glow, THIN));
                }
                break;
            }
            case Kind::DESERT:
            case Kind::DESERT_NIGHT: {
                // A sandstone slab, its edge worn.
                const Shape slab = Rect({l, -0.5f}, {r, 0.0f}, 0.12f);
                Cel(c, slab, env.plank, 0.08f);
                c.PushClip(slab);
                c.Paint(Rect({-1.0f, -0.1f}, {length + 1.0f, 0.0f}), env.topLight);
                // Runs past both sides like the slab, and repeats every unit, so the crack carries
                // on into the next piece.
                c.Paint(WavyBand(-1.0f, length + 1.0f, -0.26f, -0.31f, 0.03f, 1.0f), env.plankDark);
                c.PopClip();
                for (int i = 0; i < static_cast<int>(length); ++i) {
                    const float x = static_cast<float>(i) + 0.5f;
                    c.Paint(Ellipse({x, -0.4f}, 0.06f, 0.035f), env.plankDark);
                }
                break;
            }
            // Serves both jungle kinds, whose looks differ only in their colours.
            default: {
                // Mossy planks lashed together, with roots hanging below.
                for (int i = 0; i < static_cast<int>(length); ++i) {
                    const float x = static_cast<float>(i) + 0.5f;
                    if ((leftEnd && x < 0.4f) || (rightEnd && x > length - 0.4f)) continue;
                    c.Paint(Path({{x - 0.1f, -0.4f}, {x - 0.14f, -0.55f}, {x - 0.08f, -0.68f}}, 0.02f),
                            Lined(env.leafDark, THIN));
                }
                const Shape deck = Rect({l, -0.42f}, {r, 0.0f}, 0.08f);
                Cel(c, deck, env.plank, 0.06f);
                c.PushClip(deck);
                for (int i = -2; i < static_cast<int>(length * 2) + 2; ++i) {
                    // Joints fall on every half unit, including the seams, where each piece draws
                    // half of the line. At a closed end the joint at the very edge lies outside
                    // the inset deck and is clipped away.
                    const float x = static_cast<float>(i) * 0.5f;
                    c.Paint(Rect({x - 0.012f, -0.42f}, {x + 0.012f, 0.0f}), env.plankDark);
                }
                c.Paint(Rect({-1.0f, -0.1f}, {length + 1.0f, 0.0f}), env.top);
                c.Paint(Rect({-1.0f, -0.13f}, {length + 1.0f, -0.1f}), env.topDark);
                c.PopClip();
                for (int i = 0; i < static_cast<int>(length); ++i) {
                    const float x = static_cast<float>(i) + 0.25f;
                    // Painted after the moss and outside the clip, so the rope lies over both the
                    // planks and the moss's lower edge.
                    c.Paint(Rect({x - 0.04f, -0.34f}, {x + 0.04f, -0.06f}, 0.02f),
                            Lined(Hex(0xC9A46A), THIN));  // lashing
                }
                break;
            }
        }
    });
}

// ---- Decorations: bottom centre on the ground -----------------------------------------------------------------

void Leaf(Canvas& c, Vec root, float angle, float length, float width, Rgba color) {
    At(c, root, angle, 1, [&] {
        Cel(c, Ellipse({length * 0.5f, 0.0f}, length * 0.5f, width), color, width * 0.4f, THIN);
        c.Paint(Capsule({0.02f, 0.0f}, {length * 0.9f, 0.0f}, 0.008f), Shade(color, 0.7f));
    });
}

void Palm(Canvas& c, const Env& env, float height, bool glowing) {
    std::vector<Vec> trunk;
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        // The bend is a sine over 2.2 radians: it leans furthest about 0.7 of the way up and then
        // comes back a little. At height 3 the crown ends up at about (0.20, 3).
        trunk.push_back({0.25f * std::sin(t * 2.2f), t * height});
    }
    for (std::size_t i = 1; i < trunk.size(); ++i) {
        Cel(c,
            Taper(trunk[i - 1], trunk[i], 0.14f - 0.006f * static_cast<float>(i),
                  0.14f - 0.006f * static_cast<float>(i + 1)),
            Shade(env.plank, 0.9f), 0.03f, THIN);
    }
    const Vec crown = trunk.back();
    // Later leaves cover earlier ones, so the nearly upright one at 95 comes last. Those at 160,
    // 120 and 95 take the dark colour, which sets one side of the crown in shade.
    for (float angle : {200.0f, 160.0f, 120.0f, 60.0f, 20.0f, -20.0f, 95.0f}) {
        Leaf(c, crown, angle, 1.1f, 0.14f, angle > 90 && angle < 180 ? env.leafDark : env.leaf);
    }
    for (Vec p : {Vec{-0.08f, -0.12f}, Vec{0.1f, -0.1f}, Vec{0.0f, -0.2f}}) {
        Cel(c, Circle(crown + p, 0.08f), glowing ? env.glow : Hex(0x8A5A2A), 0.02f, THIN);
        if (glowing) Glow(c, crown + p, 0.2f, env.glow, 0.6f);
    }
}

void Cactus(Canvas& c, const Env& env, float height) {
    const Rgba green = env.leaf;
    // The top centre is lowered by the radius, so the tip lands exactly at height. The round foot
    // goes below the ground line and is cut by PaintDeco's clip.
    const Shape trunk = Capsule({0, 0.0f}, {0, height - 0.18f}, 0.18f);
    const Shape arms = Union(Path({{0.0f, height * 0.45f}, {0.36f, height * 0.45f}, {0.36f, height * 0.75f}}, 0.1f),
                             Path({{0.0f, height * 0.3f}, {-0.32f, height * 0.3f}, {-0.32f, height * 0.58f}}, 0.09f));
    // Arms come before the trunk, which then hides the place where they join it.
    Cel(c, arms, green, 0.04f);
    Cel(c, trunk, green, 0.06f);
    for (float x : {-0.07f, 0.07f}) c.Paint(Capsule({x, 0.1f}, {x, height - 0.2f}, 0.01f), env.leafDark);
    c.Paint(Circle({0.02f, height - 0.08f}, 0.07f), Lined(env.flower, THIN));
}

void Rock(Canvas& c, const Env& env, float w, float h) {
    const Shape rock = Polygon({{-w * 0.5f, 0.0f},
                                {w * 0.5f, 0.0f},
                                {w * 0.42f, h * 0.55f},
                                {w * 0.15f, h},
                                {-w * 0.25f, h * 0.9f},
                                {-w * 0.46f, h * 0.4f}},
                               0.06f);
    Cel(c, rock, env.stone, 0.1f);
    c.PushClip(rock);
    c.Paint(Capsule({-w * 0.2f, h * 0.6f}, {w * 0.1f, h * 0.45f}, 0.015f), Shade(env.stone, 0.7f));
    c.Paint(Capsule({w * 0.15f, h * 0.3f}, {w * 0.3f, h * 0.2f}, 0.015f), Shade(env.stone, 0.7f));
    c.PopClip();
}

void Bush(Canvas& c, const Env& env, float w, float h, bool flowers) {
    std::vector<Shape> blobs;
    // Seeding from the environment and the width gives each bush its own outline that is the same
    // on every run.
    Random random(Seed(env.name + std::to_string(w)));
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float x = (t - 0.5f) * w * 0.55f;
        // Blob centres rise from 0.35 h at the sides to 0.6 h in the middle. With the largest
        // radius, 0.36 h, the top stays at 0.96 h, just under the height asked for.
        const float y = h * (0.35f + 0.25f * std::sin(t * PI));
        blobs.push_back(Circle({x, y}, h * random.Uniform(0.28f, 0.36f)));
    }
    // Fills the hollows between the round blobs at the bottom so that the bush stands on a flat
    // base.
    blobs.push_back(Rect({-w * 0.42f, 0.0f}, {w * 0.42f, h * 0.4f}, h * 0.2f));
    const Shape bush = Union(std::move(blobs));
    Cel(c, bush, env.leaf, 0.08f);
    c.PushClip(bush);
    for (int i = 0; i < 5; ++i)
        c.Paint(Arc({(static_cast<float>(i) - 2.0f) * w * 0.16f, h * 0.5f}, h * 0.14f, 200, 340, 0.02f), env.leafDark);
    c.PopClip();
    if (flowers) {
        for (int i = 0; i < 4; ++i) {
            const Vec p = {(static_cast<float>(i) - 1.5f) * w * 0.2f, h * (0.55f + 0.15f * static_cast<float>(i % 2))};
            c.Paint(Star(p, 0.08f, 0.04f, 5, 90, 0.015f), Lined(env.flower, THIN));
            c.Paint(Circle(p, 0.025f), Hex(0xFFE27A));
        }
    }
}

void Mushrooms(Canvas& c, const Env& env) {
    for (Vec p : {Vec{-0.25f, 0.0f}, Vec{0.05f, 0.0f}, Vec{0.3f, 0.0f}}) {
        // Size goes by position: 0.8 for the left one, full size in the middle and 0.6 for the
        // right one. Moving a mushroom past 0.2 either way changes its size too.
        const float s = p.x > 0.2f ? 0.6f : (p.x < -0.2f ? 0.8f : 1.0f);
        Cel(c, Rect({p.x - 0.04f * s, 0.0f}, {p.x + 0.04f * s, 0.3f * s}, 0.03f * s), Hex(0xD8E6F0), 0.02f, THIN);
        // The ellipse is cut flat at 0.28 s while the stem goes up to 0.3 s, so the cap overlaps
        // the stem without a gap.
        const Shape cap = Intersect(Ellipse({p.x, 0.3f * s}, 0.18f * s, 0.14f * s), Above(0.28f * s));
        Glow(c, {p.x, 0.36f * s}, 0.35f * s, env.flower, 0.7f);
        Cel(c, cap, env.flower, 0.03f, THIN);
        c.Paint(Circle({p.x - 0.06f * s, 0.37f * s}, 0.025f * s), White());
    }
}

void Crystals(Canvas& c, const Env& env) {
    Glow(c, {0.0f, 0.3f}, 0.6f, env.flower, 0.6f);
    for (auto [x, angle, h] :
         {std::tuple{-0.18f, 18.0f, 0.45f}, std::tuple{0.0f, 0.0f, 0.7f}, std::tuple{0.2f, -22.0f, 0.5f}}) {
        // Before C++20 a lambda could not capture a structured binding, so h is copied into a
        // variable of the lambda's own.
        At(c, {x, 0.0f}, angle, 1, [&, h = h] {
            const Shape crystal =
                Polygon({{-0.07f, 0.0f}, {0.07f, 0.0f}, {0.07f, h * 0.8f}, {0.0f, h}, {-0.07f, h * 0.8f}}, 0.01f);
            Cel(c, crystal, env.flower, 0.04f, THIN);
            c.Paint(Polygon({{-0.03f, 0.05f}, {0.0f, 0.05f}, {0.0f, h * 0.85f}, {-0.03f, h * 0.78f}}),
                    WithAlpha(White(), 0.5f));
        });
    }
}

void Console(Canvas& c, const Env& env) {
    // The top slopes down on the right, so the screen below stops at 0.25 to stay within the tall
    // part.
    Cel(c, Polygon({{-0.6f, 0.0f}, {0.6f, 0.0f}, {0.55f, 0.8f}, {0.2f, 1.15f}, {-0.55f, 1.15f}}, 0.05f), env.body,
        0.06f);
    c.Paint(Rect({-0.45f, 0.55f}, {0.25f, 1.0f}, 0.05f), Lined(Hex(0x0E2A36), THIN));
    c.Paint(Path({{-0.4f, 0.7f}, {-0.25f, 0.85f}, {-0.1f, 0.65f}, {0.05f, 0.9f}, {0.2f, 0.75f}}, 0.015f), env.glow);
    for (int i = 0; i < 4; ++i) {
        const Rgba light = i % 2 ? env.flower : Hex(0xFF5A5A);
        c.Paint(Circle({-0.4f + 0.22f * static_cast<float>(i), 0.32f}, 0.05f), Lined(light, THIN));
    }
    c.Paint(Rect({-0.6f, 0.0f}, {0.6f, 0.08f}), env.deep);
}

void Reactor(Canvas& c, const Env& env) {
    Cel(c, Rect({-0.7f, 0.0f}, {0.7f, 0.4f}, 0.06f), env.body, 0.06f);
    Cel(c, Rect({-0.7f, 3.3f}, {0.7f, 3.7f}, 0.06f), env.body, 0.06f);
    // The tube reaches 0.05 into the blocks above and below it, so no gap shows where they meet.
    const Shape tube = Rect({-0.45f, 0.35f}, {0.45f, 3.35f}, 0.2f);
    c.Paint(tube, Lined(WithAlpha(env.glow, 0.35f), LINE));
    // The glow has a radius of 1.6 but the tube is only 0.45 wide to each side, so without this
    // clip the light would spill over the surroundings.
    c.PushClip(tube);
    Glow(c, {0.0f, 1.85f}, 1.6f, env.glow, 1.0f);
    c.Paint(Rect({-0.12f, 0.35f}, {0.12f, 3.35f}), WithAlpha(White(), 0.7f));
    for (float y : {0.9f, 1.6f, 2.3f, 3.0f}) c.Paint(Ring({0.0f, y}, 0.22f, 0.04f), WithAlpha(env.glow, 0.9f));
    c.PopClip();
    Shine(c, {-0.3f, 2.6f}, 0.05f, 0.5f, 0.35f);
    for (float y : {0.2f, 3.5f}) c.Paint(Rect({-0.5f, y - 0.03f}, {0.5f, y + 0.03f}), env.flower);
}

void Vents(Canvas& c, const Env& env) {
    Cel(c, Rect({-0.45f, 0.0f}, {0.45f, 0.5f}, 0.05f), env.body, 0.05f);
    for (float y : {0.14f, 0.25f, 0.36f}) c.Paint(Rect({-0.33f, y - 0.025f}, {0.33f, y + 0.025f}, 0.02f), env.deep);
    c.Paint(Circle({0.3f, 0.44f}, 0.03f), env.glow);
}

struct Deco {
    const char* name;
    const char* size;
    float w, h;
};

// Picks the drawing by environment and size: 0 is small, 1 is medium and anything else is large,
// in the order of decos in AddWorld. The sizes passed on must fit the width and height given
// there.
void PaintDeco(Canvas& c, const Env& env, int which, float h) {
    // Puts the ground line DECO_BASE above the picture's bottom edge, so h must be the same height
    // the caller used to place the picture.
    At(c, {0.0f, -h * 0.5f + DECO_BASE}, 0, 1, [&] {
        // Trunks and stems end flat just under the surface they stand on.
        c.PushClip(Above(-0.06f));
        switch (env.kind) {
            case Kind::JUNGLE:
                if (which == 0)
                    Bush(c, env, 1.0f, 0.6f, false);
                else if (which == 1)
                    Bush(c, env, 1.8f, 1.2f, true);
                else
                    Palm(c, env, 3.0f, false);
                break;
            case Kind::JUNGLE_NIGHT:
                if (which == 0)
                    Mushrooms(c, env);
                else if (which == 1) {
                    Bush(c, env, 1.8f, 1.2f, false);
                    for (Vec p : {Vec{-0.5f, 1.3f}, Vec{0.4f, 1.45f}, Vec{0.1f, 1.1f}}) {
                        Glow(c, p, 0.16f, env.glow);
                        c.Paint(Circle(p, 0.03f), env.glow);
                    }
                } else
                    Palm(c, env, 3.0f, true);
                break;
            case Kind::DESERT:
            case Kind::DESERT_NIGHT:
                if (which == 0) {
                    if (env.kind == Kind::DESERT_NIGHT)
                        Crystals(c, env);
                    else {
                        Rock(c, env, 0.55f, 0.3f);
                        // Scaled about its own base, so the smaller rock still stands on the
                        // ground line.
                        At(c, {0.35f, 0.0f}, 0, 0.6f, [&] { Rock(c, env, 0.5f, 0.4f); });
                    }
                } else if (which == 1)
                    Cactus(c, env, 1.5f);
                else
                    Rock(c, env, 2.6f, 2.4f);
                break;
            case Kind::MOTHERSHIP:
                if (which == 0)
                    Vents(c, env);
                else if (which == 1)
                    Console(c, env);
                else
                    Reactor(c, env);
                break;
        }
        c.PopClip();
    });
}

}  // namespace

// Each Env is captured by reference because Envs outlives the call. Locals such as base, piece and
// the decoration's height are copied into the lambdas, since they are gone once this returns.
void AddWorld(Catalogue& catalogue) {
    const Deco decos[] = {
        {"SmallDeco", "small", 1.2f, 0.9f}, {"MediumDeco", "medium", 2.0f, 1.8f}, {"LargeDeco", "large", 3.2f, 4.6f}};
    for (const Env& env : Envs()) {
        const std::string base = "Sprites/Environments/" + env.name + "/";
        catalogue.Group(
            "Environment: " + env.name,
            env.name + " is " + env.words + ". Sky " + HexText(env.skyTop) + " at the top to " +
                HexText(env.skyBottom) +
                " at the horizon. Ground pieces are 10 units deep below the surface (the run's top) and rise " +
                "0.3 above it; platform pieces hang 0.75 below their one-way line. Pieces of one run join " +
                "seamlessly at whole units.");
        for (const Piece& piece : PIECES) {
            const float length = static_cast<float>(piece.length);
            // Offset of the picture's centre from its placed point: -1 for Left, 1 for Right and 0
            // for the centred pieces.
            const float cx = length * 0.5f - piece.pivot;
            catalogue.AddTile(base + "Ground" + piece.suffix,
                          std::string("ground, ") + piece.suffix + " piece, " + std::to_string(piece.length) + " long",
                          length, GROUND_H,
                          [&env, length, piece, base](Canvas& c) {
                              GroundPiece(c, env, length, piece.leftEnd, piece.rightEnd,
                                          base + "Ground" + piece.suffix);
                          },
                          {cx, ABOVE - GROUND_H * 0.5f});
        }
        for (const Piece& piece : PIECES) {
            const float length = static_cast<float>(piece.length);
            const float cx = length * 0.5f - piece.pivot;
            catalogue.AddTile(
                base + "Platform" + piece.suffix,
                std::string("one-way platform, ") + piece.suffix + " piece, " + std::to_string(piece.length) + " long",
                length, PLATFORM_H,
                [&env, length, piece](Canvas& c) { PlatformPiece(c, env, length, piece.leftEnd, piece.rightEnd); },
                {cx, PLATFORM_TOP - PLATFORM_H * 0.5f});
        }
        for (int i = 0; i < 3; ++i) {
            const Deco& deco = decos[i];
            catalogue.Add(base + deco.name, std::string("decoration, ") + deco.size + ", standing on the ground",
                          deco.w, deco.h, [&env, i, h = deco.h](Canvas& c) { PaintDeco(c, env, i, h); },
                          {0.0f, deco.h * 0.5f - DECO_BASE - 0.05f});
        }
        // On the contact sheet: a stretch of run built from the pieces, to check the seams and the colours together.
        SpriteDef preview{base + "Preview", "", 14.0f, 7.0f, {}, [&env, base](Canvas& c) {
                              c.Paint(Rect({-7, -3.5f}, {7, 3.5f}), Gradient(env.skyTop, env.skyBottom, 3.5f, -2.0f));
                              const float ground = -1.5f;
                              auto piece = [&](float left, const Piece& p) {
                                  const float length = static_cast<float>(p.length);
                                  const Vec centre = {left + length * 0.5f, ground + ABOVE - GROUND_H * 0.5f};
                                  // Open sides are drawn a unit too far, so each piece is clipped
                                  // to its own picture here. Otherwise it would paint over the
                                  // neighbour already drawn.
                                  c.PushClip(RectAt(centre, length, GROUND_H));
                                  At(c, centre, 0, 1, [&] {
                                      GroundPiece(c, env, length, p.leftEnd, p.rightEnd, base + "Ground" + p.suffix);
                                  });
                                  c.PopClip();
                              };
                              auto platform = [&](float left, float y, const Piece& p) {
                                  const float length = static_cast<float>(p.length);
                                  const Vec centre = {left + length * 0.5f, y + PLATFORM_TOP - PLATFORM_H * 0.5f};
                                  c.PushClip(RectAt(centre, length, PLATFORM_H));
                                  At(c, centre, 0, 1, [&] { PlatformPiece(c, env, length, p.leftEnd, p.rightEnd); });
                                  c.PopClip();
                              };
                              for (int i = 0; i < 3; ++i) {
                                  // These heights differ slightly from those in decos, but the
                                  // height cancels out between the offset below and PaintDeco's
                                  // own shift. The base lands at ground - 0.05 in any case.
                                  const float h = i == 0 ? 0.8f : (i == 1 ? 1.7f : 4.4f);
                                  const float x = i == 0 ? -4.2f : (i == 1 ? -1.3f : 3.6f);
                                  At(c, {x, ground + h * 0.5f - DECO_BASE - 0.05f}, 0, 1, [&] { PaintDeco(c, env, i, h); });
                              }
                              // Decorations were painted first, so the ground now covers their
                              // sunken feet. Each left value is the previous one plus that piece's
                              // length, from -7.5 to 3.5, then a gap of one unit before the piece
                              // with two ends.
                              piece(-7.5f, PIECES[0]);
                              piece(-5.5f, PIECES[4]);
                              piece(-3.5f, PIECES[3]);
                              piece(-2.5f, PIECES[5]);
                              piece(1.5f, PIECES[1]);
                              piece(4.5f, PIECES[2]);
                              platform(-5.0f, 1.2f, PIECES[0]);
                              platform(-3.0f, 1.2f, PIECES[3]);
                              platform(-2.0f, 1.2f, PIECES[4]);
                              platform(0.0f, 1.2f, PIECES[1]);
                          }};
        // Has to be set before the move below, which gives the definition away.
        preview.sheetOnly = true;
        catalogue.Add(std::move(preview));
        catalogue.AddTile(base + "Sky", "the sky's gradient, top to horizon (stretch it over the view)", 0.64f, 2.56f,
                      [&env](Canvas& c) {
                          // The rectangle is larger than the picture so that no edge shows, while
                          // the gradient runs over exactly the picture's height, 1.28 either side
                          // of the centre.
                          c.Paint(Rect({-1, -2}, {1, 2}), Gradient(env.skyTop, env.skyBottom, 1.28f, -1.28f));
                      });
    }
}

}  // namespace paint
