/*
 * Draws the pickups, the rescue cage and the carriers from plain shapes, and hands each painter to
 * the catalogue under a sprite path with its picture size. The painters work round their own
 * origin in units with y up, and what is painted later covers what came before, so the order of
 * calls inside them is the order of depth. They keep no state of their own: a painter that pushes
 * a transform or a clip pops it before it returns. AddItems is the one way in, and the numbers it
 * passes (sizes, node places) have to agree with the coordinates used in the painters above it.
 */
#include <cmath>
#include <string>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"

// Medals, power-ups, the rescue cage and the two carriers (the revival saucer and the helicopter's rope ladder).
namespace paint {

namespace {

using namespace art;

// Both discs keep their full height while squeeze narrows them, but the star takes a single radius
// and so shrinks as a whole.
void Medal(Canvas& c, float r, float squeeze) {
    // squeeze < 1 turns the coin towards edge-on, for the spin frames.
    Cel(c, Ellipse({0, 0}, r * squeeze, r), GoldDark(), 0.0f);
    // The face is 0.8 of the coin, which leaves a dark rim: with r = 0.4 it is 0.08 thick at top
    // and bottom, and 0.08 * squeeze at the sides.
    const Shape face = Ellipse({0, 0}, r * 0.8f * squeeze, r * 0.8f);
    c.Paint(face, Gold());
    c.PushClip(face);
    // Taking away a copy moved left and up leaves a thin crescent along the lower right edge, the
    // coin's shaded side.
    c.Paint(Subtract(face, Moved(face, {-0.04f * r, 0.06f * r})), Shade(Gold(), 0.85f));
    // Below half width a star would be too small to read, so a plain upright bar stands in for it.
    // Of the frames in AddItems, 1.0 and 0.6 get the star and 0.22 gets the bar, which is then
    // 0.25 * 0.4 * 0.22 * 2 = 0.044 wide.
    if (squeeze > 0.5f) {
        c.Push();
        c.Scale(1.0f);
        // The rotation of 90 puts the star's first tip straight up.
        const Shape star = Star({0, -0.02f * r}, 0.5f * r * squeeze, 0.22f * r * squeeze, 5, 90, 0.04f * r);
        c.Paint(Moved(star, {0.03f * r, -0.04f * r}), GoldDark());
        c.Paint(star, Hex(0xFFE48A));
        c.Pop();
    } else {
        c.Paint(Rect({-0.25f * r * squeeze, -0.7f * r}, {0.25f * r * squeeze, 0.7f * r}), Hex(0xFFE48A));
    }
    c.PopClip();
    Shine(c, {-0.4f * r * squeeze, 0.45f * r}, 0.14f * r * squeeze, 0.2f * r, 0.7f);
}

// The clear bubble a power-up floats in.
void Bubble(Canvas& c, float r, Rgba tint) {
    // The tint is thin in the middle (0.12) and denser at the rim (0.45), so whatever is painted
    // under the bubble still shows.
    c.Paint(Circle({0, 0}, r), Radial(WithAlpha(tint, 0.12f), WithAlpha(tint, 0.45f), {0, 0}, r));
    // The light ring covers r - 0.0375 to r - 0.0025 and the dark one r - 0.005 to r + 0.015. They
    // overlap a little, so no gap shows between them; if you change one width, check the other.
    c.Paint(Ring({0, 0}, r - 0.02f, 0.035f), WithAlpha(Shade(tint, 1.3f), 0.9f));
    c.Paint(Ring({0, 0}, r + 0.005f, 0.02f), WithAlpha(OUTLINE, 0.6f));
    // The highlight sits at the upper left, and the dot at 95 degrees on the same radius carries
    // it on after a short gap.
    c.Paint(Arc({0, 0}, r * 0.78f, 110, 165, 0.06f), WithAlpha(White(), 0.75f));
    c.Paint(Circle(Rotate({r * 0.78f, 0}, 95), 0.035f), WithAlpha(White(), 0.75f));
}

void Magnet(Canvas& c) {
    // The U is built with its opening upwards. The inner cut runs to 0.4, past the block's top at
    // 0.3, so no sliver is left closing the opening.
    const Shape u = Subtract(Union(Circle({0, 0.05f}, 0.3f), Rect({-0.3f, 0.05f}, {0.3f, 0.3f})),
                             Union(Circle({0, 0.05f}, 0.13f), Rect({-0.13f, 0.05f}, {0.13f, 0.4f})));
    c.Push();
    c.Rotate(180);
    Cel(c, u, Hex(0xE8363C), 0.05f);
    // A clip remembers the transform it was pushed under, so it has to be pushed after the
    // rotation to match the turned U. It trims the wide pale band to the two legs, colouring only
    // their tips.
    c.PushClip(u);
    c.Paint(Rect({-0.4f, 0.16f}, {0.4f, 0.4f}), Hex(0xDDE3EA));
    c.PopClip();
    c.Pop();
    // The sparks come after Pop, in upright coordinates again: the turned poles end at y = -0.3
    // and the sparks start just below, at -0.33.
    for (float x : {-0.22f, 0.22f})
        c.Paint(Path({{x, -0.33f}, {x + 0.04f, -0.4f}, {x - 0.02f, -0.46f}}, 0.015f), Hex(0x7FE8FF));
}

void ShieldIcon(Canvas& c) {
    // The 0.04 rounds the corners by growing the polygon outwards, so the shield reaches 0.32 to
    // each side, not 0.28.
    const Shape shield = Polygon({{-0.28f, 0.3f}, {0.28f, 0.3f}, {0.28f, 0.0f}, {0.0f, -0.34f}, {-0.28f, 0.0f}}, 0.04f);
    Cel(c, shield, Hex(0x3FA0FF), 0.06f);
    c.Paint(Polygon({{-0.02f, 0.26f}, {0.24f, 0.26f}, {0.24f, 0.0f}, {-0.02f, -0.3f}}),
            WithAlpha(Hex(0xFFFFFF), 0.25f));
    c.Paint(Star({0, 0.02f}, 0.14f, 0.06f, 5), Lined(White(), THIN));
}

void RocketIcon(Canvas& c) {
    // The rocket is laid out along x with its nose at +x, and the angle turns the finished
    // drawing. Flame and fins come first so that the hull covers their inner ends.
    At(c, {0, 0}, -45, 1, [&] {
        c.Paint(Polygon({{-0.42f, 0.0f}, {-0.28f, 0.1f}, {-0.28f, -0.1f}}), Lined(Hex(0xFFB020), THIN));
        Cel(c, Polygon({{-0.3f, 0.12f}, {-0.12f, 0.22f}, {-0.14f, 0.0f}}, 0.02f), Hex(0xD8342C), 0.0f);
        Cel(c, Polygon({{-0.3f, -0.12f}, {-0.12f, -0.22f}, {-0.14f, 0.0f}}, 0.02f), Hex(0xD8342C), 0.0f);
        Cel(c,
            Union(Rect({-0.3f, -0.1f}, {0.2f, 0.1f}, 0.08f),
                  Polygon({{0.12f, 0.1f}, {0.4f, 0.0f}, {0.12f, -0.1f}}, 0.03f)),
            Hex(0xEDEFF2), 0.04f);
        c.Paint(Polygon({{0.2f, 0.09f}, {0.41f, 0.0f}, {0.2f, -0.09f}}, 0.01f), Hex(0xD8342C));
        c.Paint(Circle({0.0f, 0.0f}, 0.06f), Lined(Hex(0x4FC8FF), THIN));
    });
}

// The origin lies on the blade, near the middle of the whole length (about -0.36 at the pommel to
// 0.41 at the tip), so two swords turned about it cross there.
void Sword(Canvas& c, float angle) {
    At(c, {0, 0}, angle, 1, [&] {
        Cel(c, Polygon({{-0.08f, -0.035f}, {0.32f, -0.035f}, {0.4f, 0.0f}, {0.32f, 0.035f}, {-0.08f, 0.035f}}, 0.01f),
            Hex(0xDDE6EE), 0.015f);
        Cel(c, Rect({-0.12f, -0.1f}, {-0.08f, 0.1f}, 0.02f), Gold(), 0.0f);
        Cel(c, Rect({-0.3f, -0.03f}, {-0.12f, 0.03f}, 0.02f), Hex(0x6A3A22), 0.0f);
        c.Paint(Circle({-0.32f, 0.0f}, 0.04f), Lined(Gold(), THIN));
    });
}

// The second sword lies over the first where they cross.
void DoubleSword(Canvas& c) {
    Sword(c, 45);
    Sword(c, 135);
    c.Paint(Star({0.24f, -0.24f}, 0.12f, 0.05f, 4), Lined(Hex(0xFFE27A), THIN));
}

// The coins' centres are about 0.233 apart, less than the 0.24 radius, so the second coin hides
// the first one's centre and the pair reads as a stack.
void DoubleCoin(Canvas& c) {
    At(c, {-0.1f, -0.05f}, 0, 1, [&] { Medal(c, 0.24f, 1.0f); });
    At(c, {0.1f, 0.07f}, 0, 1, [&] { Medal(c, 0.24f, 1.0f); });
    c.Paint(RectAt({0.2f, -0.26f}, 0.3f, 0.18f, 0.06f), Lined(Hex(0xD8342C), THIN));
    // The two strokes form the x, and the six-point path after them forms the 2. Both must stay on
    // the red tag, which spans x 0.05 to 0.35 and y -0.35 to -0.17.
    c.Paint(Capsule({0.12f, -0.3f}, {0.2f, -0.22f}, 0.015f), White());
    c.Paint(Capsule({0.12f, -0.22f}, {0.2f, -0.3f}, 0.015f), White());
    c.Paint(
        Path({{0.24f, -0.22f}, {0.3f, -0.22f}, {0.3f, -0.26f}, {0.24f, -0.26f}, {0.24f, -0.3f}, {0.3f, -0.3f}}, 0.012f),
        White());
}

void Lightning(Canvas& c) {
    const Shape bolt = Polygon(
        {{0.08f, 0.38f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {-0.1f, -0.38f}, {0.22f, 0.06f}, {0.02f, 0.06f}, {0.14f, 0.38f}},
        0.02f);
    // The glow goes down first so that it stays behind the bolt.
    Glow(c, {0, 0}, 0.42f, Hex(0xFFE27A), 0.8f);
    Cel(c, bolt, Hex(0xFFD23A), 0.04f);
}

void Crosshair(Canvas& c) {
    const Rgba red = Hex(0xE8363C);
    c.Paint(Ring({0, 0}, 0.26f, 0.06f), Lined(red, THIN));
    c.Paint(Ring({0, 0}, 0.12f, 0.04f), Lined(red, THIN));
    // The four ticks start at the inner ring's edge and cross the outer ring. With its round end a
    // tick reaches 0.41, inside the 0.5 from the middle to the picture's edge.
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        c.Paint(Capsule(Rotate({0.16f, 0}, a), Rotate({0.38f, 0}, a), 0.03f), Lined(red, THIN));
    }
    c.Paint(Circle({0, 0}, 0.04f), Lined(red, THIN));
}

void Bomb(Canvas& c, float angle) {
    // A finned bomb falling nose down (turn it to point where it flies).
    At(c, {0, 0}, angle, 1, [&] {
        const Rgba olive = Hex(0x5E6B3A);
        // The tail is painted before the body, whose top at y = 0.22 covers the fins' roots at
        // 0.18.
        Cel(c, Polygon({{-0.08f, 0.18f}, {-0.2f, 0.36f}, {0.2f, 0.36f}, {0.08f, 0.18f}}, 0.02f), Shade(olive, 0.8f),
            0.0f);
        c.Paint(Rect({-0.02f, 0.16f}, {0.02f, 0.38f}), Shade(olive, 0.6f));
        Cel(c, Ellipse({0, -0.04f}, 0.16f, 0.26f), olive, 0.05f);
        c.Paint(Rect({-0.16f, 0.06f}, {0.16f, 0.1f}), Hex(0xFFD23A));
        Shine(c, {-0.06f, 0.02f}, 0.03f, 0.1f, 0.4f);
    });
}

// Back and front share one set of coordinates and are registered with the same node place, so they
// line up when a hero is put between them. The floor's underside is at y = -1.2, which the node at
// 1.2 lifts to 0.
void Cage(Canvas& c, bool front) {
    const Rgba iron = Hex(0x6E7482), dark = Hex(0x3E434E);
    if (!front) {
        c.Paint(Rect({-0.75f, -1.15f}, {0.75f, 1.05f}, 0.1f), WithAlpha(Hex(0x1E2230), 0.35f));
        for (int i = 0; i < 5; ++i) {
            // Five back bars stand 0.3 apart from -0.6 to 0.6, and the six front bars 0.28 apart
            // from -0.7 to 0.7. Because of the different spacing no back bar hides behind a front
            // one; keep that if you change either count.
            const float x = -0.6f + 0.3f * static_cast<float>(i);
            c.Paint(Rect({x - 0.025f, -1.05f}, {x + 0.025f, 1.0f}), dark);
        }
        Cel(c, Rect({-0.82f, -1.2f}, {0.82f, -1.0f}, 0.05f), Hex(0x7A5A3A), 0.04f);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const float x = -0.7f + 0.28f * static_cast<float>(i);
        Cel(c, Rect({x - 0.04f, -1.05f}, {x + 0.04f, 1.0f}, 0.03f), iron, 0.025f, THIN);
    }
    // The rails follow the bars so that the top one, starting at 0.95, covers the bars' ends at
    // 1.0.
    Cel(c, Rect({-0.82f, 0.95f}, {0.82f, 1.12f}, 0.05f), iron, 0.04f);
    Cel(c, Rect({-0.82f, -0.2f}, {0.82f, -0.1f}, 0.03f), iron, 0.03f);
    // The hanging ring tops out at 1.32 before its outline, close to the picture's edge at 1.35.
    c.Paint(Ring({0.0f, 1.2f}, 0.1f, 0.04f), Lined(iron, THIN));
    // The padlock.
    c.Paint(Arc({0.0f, -0.12f}, 0.08f, 0, 180, 0.035f), Lined(Hex(0xB8BEC8), THIN));
    Cel(c, RectAt({0.0f, -0.22f}, 0.22f, 0.18f, 0.04f), Gold(), 0.03f);
    c.Paint(Circle({0.0f, -0.21f}, 0.025f), OUTLINE);
}

void Saucer(Canvas& c) {
    const Rgba hull = Hex(0xB8C4D2), rim = Hex(0x7A8698);
    // The dome's lower edge needs no care, since the hull painted later rises to y = 0.37 in the
    // middle and hides it. The same overlap hides the lower part of the pilot's head, which spans
    // 0.2 to 0.64.
    const Shape dome = Intersect(Ellipse({0, 0.25f}, 0.62f, 0.55f), Above(0.15f));
    c.Paint(dome, Lined(WithAlpha(Hex(0x9FE6FF), 0.45f), LINE));
    // The friendly pilot: a round robot head peeking over the rim.
    c.PushClip(dome);
    Cel(c, Circle({0.05f, 0.42f}, 0.22f), Hex(0xEEF2F6), 0.04f);
    c.Paint(Rect({-0.1f, 0.4f}, {0.22f, 0.52f}, 0.05f), Hex(0x1C2330));
    for (float x : {0.0f, 0.13f}) c.Paint(Circle({x, 0.46f}, 0.03f), Hex(0x4FE8FF));
    c.Paint(Capsule({0.05f, 0.64f}, {0.05f, 0.72f}, 0.012f), Hex(0x5A606C));
    c.Paint(Circle({0.05f, 0.74f}, 0.03f), Hex(0xFF5A5A));
    c.PopClip();
    // A second, thinner coat of glass over the pilot makes him look inside the dome and not stuck
    // on it.
    c.Paint(dome, WithAlpha(Hex(0x9FE6FF), 0.25f));
    Shine(c, {-0.3f, 0.5f}, 0.07f, 0.14f, 0.6f);
    Cel(c, Ellipse({0, 0.05f}, 1.45f, 0.32f), hull, 0.07f);
    Cel(c, Ellipse({0, -0.12f}, 0.9f, 0.2f), rim, 0.05f);
    for (int i = 0; i < 7; ++i) {
        // Seven lights run from -1.05 to 1.05, and the colours alternate so that both ends get the
        // same one.
        const float x = -1.05f + 0.35f * static_cast<float>(i);
        const Rgba light = i % 2 ? Hex(0xFFD23A) : Hex(0x4FE8FF);
        Glow(c, {x, 0.03f}, 0.13f, light, 0.8f);
        c.Paint(Circle({x, 0.03f}, 0.05f), Lined(light, THIN));
    }
    c.Paint(Capsule({-0.9f, 0.22f}, {0.6f, 0.25f}, 0.025f), WithAlpha(White(), 0.5f));
}

void Beam(Canvas& c, float w, float h, Rgba color) {
    const Shape cone =
        Polygon({{-w * 0.25f, h * 0.5f}, {w * 0.25f, h * 0.5f}, {w * 0.5f, -h * 0.5f}, {-w * 0.5f, -h * 0.5f}});
    c.Paint(cone, Gradient(WithAlpha(color, 0.6f), WithAlpha(color, 0.05f), h * 0.5f, -h * 0.5f));
    for (int i = 0; i < 4; ++i) {
        const float y = h * 0.35f - static_cast<float>(i) * h * 0.22f;
        // This is the cone's own half width at height y, so the bands follow its sides. For i = 0
        // with w = 1.7 and h = 2.9, y is 1.015 and half is 1.7 * 0.2875 = 0.49; the 0.9 below
        // keeps the band inside the edge.
        const float half = w * (0.25f + 0.25f * (h * 0.5f - y) / h);
        c.Paint(Ellipse({0, y}, half * 0.9f, 0.05f), WithAlpha(White(), 0.35f - 0.07f * static_cast<float>(i)));
    }
}

void Ladder(Canvas& c) {
    const Rgba rope = Hex(0xC9A46A), rung = Hex(0x8A5A30);
    for (float x : {-0.32f, 0.32f}) {
        // The ropes draw in slightly, from 0.32 at the top to 0.304 at the bottom. Their round
        // ends reach 2.485 of the picture's 2.5.
        c.Paint(Capsule({x, 2.45f}, {x * 0.95f, -2.45f}, 0.035f), Lined(rope, THIN));
    }
    for (int i = 0; i < 12; ++i) {
        // Twelve rungs, 0.4 apart, run from y = 2.2 to y = -2.2.
        const float y = 2.2f - 0.4f * static_cast<float>(i);
        Cel(c, Rect({-0.38f, y - 0.05f}, {0.38f, y + 0.05f}, 0.03f), rung, 0.025f, THIN);
        // The knots stay at 0.32 all the way down; the ropes stray from that by 0.016 at most,
        // well within a knot's radius of 0.045.
        for (float x : {-0.32f, 0.32f}) c.Paint(Circle({x, y}, 0.045f), Lined(rope, THIN));
    }
}

void Helicopter(Canvas& c) {
    const Rgba body = Hex(0x3F8F4A), glass = Hex(0x9FE6FF);
    // Tail first, then the cabin, which covers the root of the boom.
    Cel(c, Polygon({{-0.2f, 0.1f}, {-1.6f, 0.22f}, {-1.6f, 0.38f}, {-0.2f, 0.42f}}, 0.04f), body, 0.04f);
    Cel(c, Polygon({{-1.7f, 0.2f}, {-1.55f, 0.2f}, {-1.45f, 0.7f}, {-1.62f, 0.7f}}, 0.03f), Shade(body, 0.85f), 0.0f);
    Cel(c, Ellipse({0.3f, 0.2f}, 0.75f, 0.5f), body, 0.08f);
    c.Paint(Intersect(Ellipse({0.55f, 0.3f}, 0.42f, 0.32f), Above(0.15f)), Lined(glass, THIN));
    Shine(c, {0.5f, 0.45f}, 0.1f, 0.06f, 0.6f);
    // The mast is centred on x = 0.06 and ends at 0.82, which is why AddItems places the rotor at
    // (0.06, 0.85). Move them together.
    c.Paint(Rect({0.0f, 0.68f}, {0.12f, 0.82f}), Lined(Hex(0x3E434E), THIN));
    for (float x : {-0.1f, 0.7f}) c.Paint(Capsule({x, -0.25f}, {x, -0.38f}, 0.025f), Hex(0x3E434E));
    c.Paint(Capsule({-0.4f, -0.4f}, {1.0f, -0.4f}, 0.035f), Lined(Hex(0x5A606C), THIN));
    c.Paint(Rect({-0.05f, 0.05f}, {0.05f, 0.15f}), Hex(0xFFD23A));
}

void Rotor(Canvas& c, float w) {
    c.Paint(Ellipse({0, 0}, w * 0.5f, 0.06f), WithAlpha(Hex(0x2A2E38), 0.35f));
    // The blade with its round ends stays inside the blurred disc: for w = 3.4 it reaches 1.662 of
    // 1.7.
    c.Paint(Capsule({-w * 0.48f, 0.0f}, {w * 0.48f, 0.0f}, 0.03f), Lined(Hex(0x3E434E), THIN));
    c.Paint(Circle({0, 0}, 0.06f), Lined(Hex(0x5A606C), THIN));
}

}  // namespace

// A Group call goes before the Add calls it introduces. The two numbers after the description are
// the picture's width and height in units, and they must leave room for outlines: the 0.8 medal
// gets 0.9. The optional last pair is the place of the sprite's node.
void AddItems(Catalogue& catalogue) {
    catalogue.Group(
        "Medals and pickups",
        "Centred on the object. The medal is 0.8 across (its circle's radius is 0.4); power-ups are an icon "
        "inside PowerUp_Bubble (put the icon's node over the bubble's).");
    catalogue.Add("Sprites/Pickups/Medal", "the medal: a gold coin with a star", 0.9f, 0.9f,
                  [](Canvas& c) { Medal(c, 0.4f, 1.0f); });
    // The picture stays 0.9 wide although the coin narrows to 0.48, so the spin frames can be
    // swapped without the coin shifting.
    catalogue.Add("Sprites/Pickups/Medal_Spin1", "the medal turned a third of the way (spin frame)", 0.9f, 0.9f,
                  [](Canvas& c) { Medal(c, 0.4f, 0.6f); });
    catalogue.Add("Sprites/Pickups/Medal_Spin2", "the medal edge-on (spin frame)", 0.9f, 0.9f,
                  [](Canvas& c) { Medal(c, 0.4f, 0.22f); });
    catalogue.Add("Sprites/Pickups/BigMedal", "the big medal: a larger coin with a ring of gems", 1.5f, 1.5f,
                  [](Canvas& c) {
                      Glow(c, {0, 0}, 0.75f, Gold(), 0.6f);
                      Medal(c, 0.6f, 1.0f);
                      // The gems sit at radius 0.53 on the dark rim, which runs from 0.48 to 0.6
                      // here; each covers 0.49 to 0.57. Starting at 22.5 degrees keeps them off
                      // the axes.
                      for (int i = 0; i < 8; ++i)
                          c.Paint(Circle(Rotate({0.53f, 0}, 22.5f + 45.0f * static_cast<float>(i)), 0.04f),
                                  Lined(i % 2 ? Hex(0xE8363C) : Hex(0x3FA0FF), THIN));
                  });
    catalogue.Add("Sprites/Pickups/PowerUp_Bubble", "the clear bubble every power-up floats in", 1.3f, 1.3f,
                  [](Canvas& c) { Bubble(c, 0.6f, Hex(0x8FE0FF)); });
    catalogue.Add("Sprites/Pickups/CoinBubble", "a bubble holding a stack of coins (a bundle of medals)", 1.3f, 1.3f,
                  [](Canvas& c) {
                      for (int i = 0; i < 3; ++i)
                          At(c, {-0.12f + 0.12f * static_cast<float>(i), -0.12f + 0.1f * static_cast<float>(i % 2)}, 0,
                             1, [&] { Medal(c, 0.22f, 1.0f); });
                      // Here the bubble is painted last, so its tint and highlights lie over the
                      // coins.
                      Bubble(c, 0.6f, Hex(0xFFE27A));
                  });
    catalogue.Add("Sprites/Pickups/Magnet", "power-up icon: magnet", 1.0f, 1.0f, Magnet);
    catalogue.Add("Sprites/Pickups/Shield", "power-up icon: shield", 1.0f, 1.0f, ShieldIcon);
    catalogue.Add("Sprites/Pickups/Rocket", "power-up icon: rocket (speed boost)", 1.0f, 1.0f, RocketIcon);
    catalogue.Add("Sprites/Pickups/DoubleSword", "power-up icon: crossed swords (damage bonus)", 1.0f, 1.0f,
                  DoubleSword);
    catalogue.Add("Sprites/Pickups/DoubleCoin", "power-up icon: two coins and x2 (medal bonus)", 1.0f, 1.0f,
                  DoubleCoin);
    catalogue.Add("Sprites/Pickups/Lightning", "power-up icon: lightning bolt (frenzy)", 1.0f, 1.0f, Lightning);
    catalogue.Add("Sprites/Pickups/AirStrike", "power-up icon: red crosshair (air strike)", 1.0f, 1.0f, Crosshair);
    catalogue.Add("Sprites/Pickups/Bomb", "the air strike's finned bomb, nose down", 0.6f, 0.9f,
                  [](Canvas& c) { Bomb(c, 0); });

    catalogue.Group(
        "Rescue cage",
        "The cage stands on the ground: its node at (0, 1.2) puts the floor on the origin. Draw the caged hero "
        "between the back and the front.");
    catalogue.Add("Sprites/Pickups/Cage_Back", "the cage's back bars and floor", 1.8f, 2.7f,
                  [](Canvas& c) { Cage(c, false); }, {0, 1.2f});
    catalogue.Add("Sprites/Pickups/Cage_Front", "the cage's front bars, frame and padlock", 1.8f, 2.7f,
                  [](Canvas& c) { Cage(c, true); }, {0, 1.2f});
    // The same width, colour and outline as the cage's front bars, so that the broken pieces
    // match, but 0.9 long where those are 2.05.
    catalogue.Add("Sprites/Pickups/Cage_Bar", "one bar of a broken cage, flying off", 0.2f, 1.0f, [](Canvas& c) {
        Cel(c, Rect({-0.04f, -0.45f}, {0.04f, 0.45f}, 0.03f), Hex(0x6E7482), 0.025f, THIN);
    });

    catalogue.Group(
        "Carriers",
        "The revival saucer holds the hero below its middle (its player node at about (0, -0.9)); the rope "
        "ladder hangs from the helicopter (ladder's top at its node + (0, 2.45), the grip at its bottom rung).");
    catalogue.Add("Sprites/Carriers/Spaceship",
                  "the revival saucer: steel hull, glass dome with its robot pilot, running lights", 3.0f, 1.8f,
                  Saucer);
    // The beam is 2.9 tall round y = -1.6, so its top is at -0.15. That is above the saucer's
    // underside at -0.32, and no gap shows between them.
    catalogue.Add("Sprites/Carriers/Spaceship_Beam", "the saucer's lifting beam, to hang below it", 1.8f, 3.0f,
                  [](Canvas& c) { Beam(c, 1.7f, 2.9f, Hex(0x8FF0FF)); }, {0, -1.6f});
    catalogue.Add("Sprites/Carriers/Ladder", "the rope ladder (5 long)", 0.9f, 5.0f, Ladder);
    catalogue.Add("Sprites/Carriers/Helicopter", "the helicopter the ladder hangs from", 3.6f, 1.8f, Helicopter);
    catalogue.Add("Sprites/Carriers/Helicopter_Rotor", "the main rotor, a blur (spin it by squashing x)", 3.6f, 0.3f,
                  [](Canvas& c) { Rotor(c, 3.4f); }, {0.06f, 0.85f});
}

}  // namespace paint
