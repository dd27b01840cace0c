/*
 * Paints the aliens, machines, hazards and boxes, and registers them in two groups. Most painters
 * are plain functions around the picture's centre, shared between poses through a flag or a size;
 * AddEnemies pairs each with a box and a place, the offset that puts feet or base on the object's
 * origin. Changing how deep a painter reaches below its centre therefore calls for a new place
 * value as well. Depth comes from paint order alone: far limbs, body, details, with clips
 * confining markings to a shape.
 */
#include <cmath>
#include <string>
#include <vector>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"

// The enemies, hazards and level features. Enemies face left, towards the hero who runs in from the left (flip
// them to face right); the aliens are green, the machines steel, and everything that kills on touch carries red.
namespace paint {

namespace {

using namespace art;

// A shared palette. DANGER colours the laser gates, the mine's light and the barrel but also the
// bike's frame and the spider's eyes, so a change to it shows in many pictures.
const Rgba ALIEN = Hex(0x7BD23A);
const Rgba ALIEN_DARK = Hex(0x4E9A28);
const Rgba STEEL = Hex(0x8C98A8);
const Rgba STEEL_DARK = Hex(0x4E5A6A);
const Rgba DANGER = Hex(0xE8363C);
const Rgba WOOD = Hex(0xB07A44);
const Rgba WOOD_DARK = Hex(0x7A4F28);

// A big eye looking left; open 0 is shut, 1 wide.
void AlienEye(Canvas& c, Vec at, float r, float open = 1.0f) {
    if (open <= 0.0f) {
        // The shut lid is the lower part of a circle raised by 0.3 r, so the line dips to 0.4 r
        // below the eye's centre.
        c.Paint(Arc(at + Vec{0, r * 0.3f}, r * 0.7f, 200, 340, r * 0.25f), OUTLINE);
        return;
    }
    const Shape eye = Ellipse(at, r, r * open);
    c.Paint(eye, Lined(White(), THIN));
    // A half-open eye is a flatter ellipse with the same round pupil, so the clip is what makes
    // the lids seem to cover it. Pupil and glint sit left of the centre, which gives the look its
    // direction.
    c.PushClip(eye);
    c.Paint(Circle(at + Vec{-r * 0.3f, -r * 0.05f}, r * 0.55f), Hex(0x2A1E3A));
    c.Paint(Circle(at + Vec{-r * 0.42f, r * 0.2f}, r * 0.18f), White());
    c.PopClip();
}

// A green alien blob standing on the origin, h tall. Mouth open shows its teeth (attacking).
void Alien(Canvas& c, float h, bool open, int eyes, Rgba skin = ALIEN) {
    // Everything below scales with h and w, so one painter serves every size. Inside At, y runs
    // from 0 at the feet to h at the top; the shift by half of h puts the middle of the figure on
    // the caller's (0, 0). Callers that want the feet somewhere have to allow for that half
    // height.
    const float w = h * 0.82f;
    At(c, {0, -h * 0.5f}, 0, 1, [&] {
        for (float x : {-w * 0.25f, w * 0.25f})
            Cel(c, Ellipse({x, h * 0.06f}, w * 0.16f, h * 0.07f), Shade(skin, 0.8f), 0.02f);
        const Shape body =
            Union(Ellipse({0, h * 0.42f}, w * 0.5f, h * 0.36f), Ellipse({0, h * 0.62f}, w * 0.36f, h * 0.3f));
        // The stalk goes down before the body, which then hides its root: it starts at 0.85 h
        // while the head reaches 0.92 h.
        c.Paint(Capsule({w * 0.05f, h * 0.85f}, {w * 0.18f, h * 1.0f - h * 0.06f}, h * 0.018f),
                Lined(Shade(skin, 0.8f), THIN));
        c.Paint(Circle({w * 0.18f, h * 0.94f}, h * 0.045f), Lined(Hex(0xFFE27A), THIN));
        Cel(c, body, skin, h * 0.06f);
        c.PushClip(body);
        c.Paint(Ellipse({-w * 0.05f, h * 0.3f}, w * 0.3f, h * 0.16f), Shade(skin, 1.25f));  // belly
        c.PopClip();
        // Any count other than 1 gives two eyes, the right one slightly larger and higher.
        if (eyes == 1) {
            AlienEye(c, {-w * 0.08f, h * 0.64f}, h * 0.15f);
        } else {
            AlienEye(c, {-w * 0.22f, h * 0.64f}, h * 0.1f);
            AlienEye(c, {w * 0.06f, h * 0.66f}, h * 0.11f);
        }
        if (open) {
            // The ellipse would reach up to 0.52 h; cutting it at 0.44 h gives the mouth a flat
            // upper edge for the teeth to hang from.
            const Shape mouth = Intersect(Ellipse({-w * 0.12f, h * 0.38f}, w * 0.24f, h * 0.14f), Below(h * 0.44f));
            c.Paint(mouth, Lined(Hex(0x3A0E1E), THIN));
            c.PushClip(mouth);
            c.Paint(Ellipse({-w * 0.12f, h * 0.26f}, w * 0.14f, h * 0.06f), Hex(0xE8677A));
            for (int i = 0; i < 4; ++i) {
                // The four teeth start at 0.45 h, just above the cut, and span from -0.3 w to 0.18
                // w, past the mouth's right corner at 0.12 w. The clip trims both, so no gap shows
                // above them.
                const float x = -w * 0.3f + w * 0.12f * static_cast<float>(i);
                c.Paint(Polygon({{x, h * 0.45f}, {x + w * 0.06f, h * 0.36f}, {x + w * 0.12f, h * 0.45f}}), White());
            }
            c.PopClip();
        } else {
            c.Paint(Arc({-w * 0.12f, h * 0.48f}, w * 0.14f, 210, 330, h * 0.025f), OUTLINE);
        }
        // Little arms.
        c.Paint(Capsule({-w * 0.42f, h * 0.4f}, {-w * 0.56f, h * 0.28f}, h * 0.045f), Lined(skin, THIN));
        // The right arm is shaded darker than the left one, as the one farther from the viewer.
        c.Paint(Capsule({w * 0.42f, h * 0.4f}, {w * 0.54f, h * 0.3f}, h * 0.045f), Lined(Shade(skin, 0.85f), THIN));
    });
}

void WalkerBody(Canvas& c) {
    Cel(c, Rect({-0.5f, -0.2f}, {0.5f, 0.15f}, 0.1f), STEEL, 0.05f);
    c.Paint(Rect({-0.4f, -0.12f}, {0.4f, -0.06f}), DANGER);
    const Shape dome = Intersect(Circle({0, 0.12f}, 0.4f), Above(0.1f));
    // The pilot is clipped to the dome and the glass goes on afterwards, once the clip is popped.
    // In the other order the tint would lie behind the alien, and with the clip still set the
    // dome's own outline would be cut.
    c.PushClip(dome);
    At(c, {0.0f, 0.08f}, 0, 1, [&] {
        Cel(c, Ellipse({0, 0.18f}, 0.24f, 0.22f), ALIEN, 0.03f);
        AlienEye(c, {-0.05f, 0.22f}, 0.08f);
    });
    c.PopClip();
    c.Paint(dome, Lined(WithAlpha(Hex(0x9FE6FF), 0.35f), LINE));
    Shine(c, {-0.18f, 0.38f}, 0.04f, 0.08f, 0.6f);
    c.Paint(Circle({0.46f, 0.0f}, 0.05f), Lined(Hex(0xFFD23A), THIN));
}

// The hip joint is at (0, 0), so turning the sprite's node swings the leg about it. That is why
// the box is 1.5 tall although the leg hangs only in its lower half: the foot ends at -0.7 and the
// centre has to stay on the hip. The far leg has the same shape in a darker metal.
void WalkerLeg(Canvas& c, bool front) {
    const Rgba metal = front ? STEEL : Shade(STEEL, 0.78f);
    Cel(c, Taper({0, 0}, {0.05f, -0.35f}, 0.07f, 0.06f), metal, 0.02f);
    Cel(c, Taper({0.05f, -0.35f}, {-0.02f, -0.6f}, 0.055f, 0.05f), metal, 0.02f);
    c.Paint(Circle({0.05f, -0.35f}, 0.055f), Lined(STEEL_DARK, THIN));
    Cel(c, Rect({-0.2f, -0.7f}, {0.12f, -0.6f}, 0.04f), STEEL_DARK, 0.02f);
    // The joints cover the places where the leg's segments meet; the hip comes last, over the top
    // of the thigh.
    c.Paint(Circle({0, 0}, 0.07f), Lined(STEEL_DARK, THIN));
}

void BulletEater(Canvas& c, bool open) {
    const Rgba purple = Hex(0x9A4AD8);
    const Shape body = Ellipse({0, 0}, 0.62f, 0.55f);
    Cel(c, body, purple, 0.08f);
    // Two clips nest here: the body's holds for both mouths and the mouth's for tongue and teeth.
    // Each needs its own PopClip, the inner one first, before the eyes are painted free of both.
    c.PushClip(body);
    if (open) {
        const Shape mouth = Ellipse({-0.12f, -0.06f}, 0.42f, 0.32f);
        c.Paint(mouth, Lined(Hex(0x2A0A22), LINE));
        c.PushClip(mouth);
        c.Paint(Ellipse({-0.1f, -0.3f}, 0.26f, 0.12f), Hex(0xE8677A));
        for (int i = 0; i < 5; ++i) {
            // Five teeth above and five below, the lower row 0.04 further right so the points
            // interlock. Their roots at 0.3 and -0.42 lie outside the mouth, which spans 0.26 to
            // -0.38, and are trimmed by the clip.
            const float x = -0.48f + 0.18f * static_cast<float>(i);
            c.Paint(Polygon({{x, 0.3f}, {x + 0.08f, 0.16f}, {x + 0.16f, 0.3f}}, 0.01f), White());
            c.Paint(Polygon({{x + 0.04f, -0.42f}, {x + 0.12f, -0.28f}, {x + 0.2f, -0.42f}}, 0.01f), White());
        }
        c.PopClip();
    } else {
        // Lips pressed shut in a wide, smug grin.
        c.Paint(Arc({-0.1f, 0.3f}, 0.42f, 222, 318, 0.13f), Lined(Hex(0xE8677A), THIN));
        // A thinner, darker arc along the middle of the first one parts the lips.
        c.Paint(Arc({-0.1f, 0.3f}, 0.42f, 224, 316, 0.02f), Hex(0x5A1440));
    }
    c.PopClip();
    // With the mouth shut the lids drop to 0.6, which goes with the grin.
    AlienEye(c, {-0.18f, 0.38f}, 0.1f, open ? 1.0f : 0.6f);
    AlienEye(c, {0.14f, 0.4f}, 0.11f, open ? 1.0f : 0.6f);
}

void Hopper(Canvas& c, bool jumping) {
    const Rgba skin = Hex(0x3FC8A8), belly = Hex(0xFFE27A);
    // Both poses share the body code below; only the hind legs differ in shape. They are painted
    // first, so the body hides where they join, and the far leg comes before the near one.
    if (jumping) {
        Cel(c, Taper({0.25f, -0.05f}, {0.55f, -0.45f}, 0.1f, 0.05f), Shade(skin, 0.85f), 0.03f);
        Cel(c, Taper({0.1f, -0.1f}, {0.35f, -0.5f}, 0.1f, 0.05f), skin, 0.03f);
    } else {
        Cel(c, Ellipse({0.28f, -0.28f}, 0.22f, 0.14f), Shade(skin, 0.85f), 0.03f);
        Cel(c, Ellipse({0.12f, -0.33f}, 0.24f, 0.12f), skin, 0.03f);
    }
    // The jump lifts the body by 0.13, and the eyes, mouth and front foot follow by similar
    // amounts. Moving one of them for a single pose means checking the others.
    const Shape body = Ellipse({0.0f, jumping ? 0.05f : -0.08f}, 0.45f, jumping ? 0.32f : 0.28f);
    Cel(c, body, skin, 0.05f);
    c.PushClip(body);
    // The belly stays at the same height in both poses; the clip trims it to wherever the body is.
    c.Paint(Ellipse({-0.12f, -0.25f}, 0.28f, 0.16f), belly);
    for (Vec p : {Vec{0.15f, 0.1f}, Vec{0.3f, -0.05f}, Vec{0.05f, 0.2f}}) c.Paint(Circle(p, 0.05f), Shade(skin, 0.8f));
    c.PopClip();
    const float y = jumping ? 0.3f : 0.18f;
    for (float x : {-0.28f, -0.06f}) {
        Cel(c, Circle({x, y}, 0.12f), skin, 0.02f);
        AlienEye(c, {x - 0.01f, y + 0.01f}, 0.08f);
    }
    c.Paint(Arc({-0.28f, jumping ? -0.02f : -0.1f}, 0.12f, 200, 320, 0.02f), OUTLINE);
    Cel(c, Ellipse({-0.38f, jumping ? -0.22f : -0.34f}, 0.1f, 0.05f), Shade(skin, 0.9f), 0.0f);
}

void Ufo(Canvas& c) {
    const Rgba hull = Hex(0x8A5AC8);
    const Shape dome = Intersect(Ellipse({0, 0.12f}, 0.42f, 0.4f), Above(0.05f));
    // The alien is painted whole, and the clip leaves just the part inside the dome. Glass follows
    // after the pop, then the hull, whose top at 0.2 covers the dome's flat base at 0.05.
    c.PushClip(dome);
    At(c, {0.0f, 0.02f}, 0, 1, [&] { Alien(c, 0.55f, false, 1); });
    c.PopClip();
    c.Paint(dome, Lined(WithAlpha(Hex(0xC8F0FF), 0.35f), LINE));
    Shine(c, {-0.2f, 0.35f}, 0.04f, 0.09f, 0.6f);
    Cel(c, Ellipse({0, 0}, 1.0f, 0.2f), hull, 0.05f);
    Cel(c, Ellipse({0, -0.12f}, 0.5f, 0.12f), Shade(hull, 0.75f), 0.03f);
    for (int i = 0; i < 5; ++i) {
        const float x = -0.7f + 0.35f * static_cast<float>(i);
        // Even lights are yellow and odd ones green, so the row starts and ends with yellow.
        c.Paint(Circle({x, 0.0f}, 0.045f), Lined(i % 2 ? Hex(0x7BE84A) : Hex(0xFFD23A), THIN));
    }
}

void Bomber(Canvas& c) {
    const Rgba hull = Hex(0x6A7A3A);
    // The far wing comes first in a darker shade and the near wing after the hull, which puts the
    // fuselage between them.
    Cel(c, Polygon({{-0.2f, 0.05f}, {0.3f, 0.05f}, {0.55f, 0.35f}, {0.35f, 0.35f}}, 0.03f), Shade(hull, 0.85f), 0.03f);
    Cel(c,
        Union(Ellipse({-0.1f, 0.0f}, 0.8f, 0.24f),
              Polygon({{0.55f, 0.0f}, {1.0f, 0.3f}, {1.0f, 0.0f}, {0.6f, -0.12f}}, 0.04f)),
        hull, 0.06f);
    // This canopy is opaque, so unlike the walker's dome it goes down before the pilot.
    c.Paint(Intersect(Ellipse({-0.45f, 0.12f}, 0.26f, 0.18f), Above(0.04f)), Lined(Hex(0x9FE6FF), THIN));
    At(c, {-0.45f, 0.02f}, 0, 1, [&] {
        // A copy of the canopy, 0.02 smaller each way, in the coordinates of the At call: its
        // centre 0.02 + 0.1 = 0.12 and its cut 0.02 + 0.02 = 0.04 match the canopy above. The
        // pilot then stays inside the frame's outline. Moving one of the two means moving the
        // other.
        c.PushClip(Intersect(Ellipse({0, 0.1f}, 0.24f, 0.16f), Above(0.02f)));
        Cel(c, Circle({0, 0.06f}, 0.12f), ALIEN, 0.02f);
        AlienEye(c, {-0.04f, 0.08f}, 0.05f);
        c.PopClip();
    });
    Cel(c, Polygon({{-0.2f, -0.05f}, {0.3f, -0.05f}, {0.5f, -0.3f}, {0.3f, -0.3f}}, 0.03f), hull, 0.03f);
    c.Paint(Rect({-0.15f, -0.26f}, {0.15f, -0.16f}, 0.04f), Lined(STEEL_DARK, THIN));
    for (float x : {0.8f, 0.9f}) c.Paint(Circle({x, 0.15f}, 0.03f), DANGER);
}

void RoundBomb(Canvas& c) {
    Cel(c, Circle({0, -0.03f}, 0.18f), Hex(0x2E323A), 0.04f);
    c.Paint(Rect({-0.05f, 0.13f}, {0.05f, 0.2f}), Lined(STEEL, THIN));
    c.Paint(Path({{0.0f, 0.2f}, {0.05f, 0.24f}, {0.1f, 0.22f}}, 0.012f), Hex(0xC9A46A));
    c.Paint(Star({0.11f, 0.23f}, 0.05f, 0.02f, 4), Fill(Hex(0xFFD23A)));
    Shine(c, {-0.07f, 0.04f}, 0.04f, 0.05f, 0.4f);
}

// All radii, widths and shading are fractions of r, so the wheel keeps its look at any size. It is
// centred on the axle and can be spun by turning its node.
void Wheel(Canvas& c, float r) {
    Cel(c, Circle({0, 0}, r), Hex(0x2E323A), r * 0.12f);
    c.Paint(Ring({0, 0}, r * 0.82f, r * 0.06f), Hex(0x4A505C));
    Cel(c, Circle({0, 0}, r * 0.5f), STEEL, r * 0.08f, THIN);
    for (int i = 0; i < 5; ++i)
        c.Paint(Capsule({0, 0}, Rotate({r * 0.45f, 0}, 72.0f * static_cast<float>(i)), r * 0.06f), STEEL_DARK);
    c.Paint(Circle({0, 0}, r * 0.14f), Lined(Hex(0xFFD23A), THIN));
}

void BikeFrame(Canvas& c) {
    const Rgba paint = DANGER;
    // The fork ends at (-0.55, -0.2) and (0.55, -0.2) are the axles. The catalogue's text tells
    // template writers to put the wheels there, so it has to change along with these points.
    c.Paint(Path({{-0.55f, -0.2f}, {-0.2f, 0.1f}, {0.3f, 0.1f}, {0.55f, -0.2f}}, 0.045f), Lined(STEEL_DARK, THIN));
    Cel(c,
        Union(Ellipse({0.05f, 0.12f}, 0.36f, 0.14f),
              Polygon({{-0.4f, 0.12f}, {-0.55f, 0.3f}, {-0.45f, 0.34f}, {-0.25f, 0.2f}}, 0.03f)),
        paint, 0.04f);
    Cel(c, Rect({0.2f, 0.2f}, {0.5f, 0.28f}, 0.04f), Hex(0x2E323A), 0.0f);
    c.Paint(Path({{-0.45f, 0.32f}, {-0.5f, 0.48f}, {-0.62f, 0.5f}}, 0.03f), Lined(STEEL, THIN));
    c.Paint(Circle({-0.58f, 0.2f}, 0.06f), Lined(Hex(0xFFE27A), THIN));
    Cel(c, Rect({-0.05f, -0.12f}, {0.25f, 0.02f}, 0.04f), STEEL, 0.02f);
    c.Paint(Capsule({0.3f, -0.05f}, {0.62f, 0.0f}, 0.035f), Lined(STEEL, THIN));
}

void Rider(Canvas& c) {
    // Seated, leaning over the handlebars; the helmet hides all but the eye.
    Cel(c, Taper({0.05f, -0.2f}, {-0.2f, -0.35f}, 0.08f, 0.07f), ALIEN_DARK, 0.02f);
    Cel(c, Ellipse({0.05f, 0.0f}, 0.22f, 0.26f), Hex(0x3A3F4A), 0.04f);
    Cel(c, Taper({-0.05f, 0.1f}, {-0.32f, -0.05f}, 0.06f, 0.05f), ALIEN, 0.02f);
    // The helmet goes over the torso and the arm; the visor and the single eye are then laid on
    // top of it.
    const Shape helmet = Circle({-0.05f, 0.32f}, 0.2f);
    Cel(c, helmet, Hex(0xFFD23A), 0.04f);
    c.Paint(Rect({-0.26f, 0.28f}, {-0.02f, 0.38f}, 0.04f), Hex(0x1C2330));
    c.Paint(Circle({-0.15f, 0.33f}, 0.035f), Hex(0x7BE84A));
    c.Paint(Capsule({-0.02f, 0.5f}, {0.12f, 0.46f}, 0.02f), DANGER);
}

void Spider(Canvas& c) {
    const Rgba body = Hex(0x5A3A7A);
    for (int side = 0; side < 2; ++side) {
        // The sign s mirrors one set of legs to the other side.
        const float s = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i) {
            const float a = 20.0f + 22.0f * static_cast<float>(i);
            const Vec knee = Vec{s * 0.45f, 0.1f + 0.05f * static_cast<float>(i)} + Rotate({0.0f, 0.0f}, a);
            // Later legs have higher knees and feet closer in: the first goes through (0.45, 0.1)
            // to (0.62, -0.35), the last through (0.45, 0.25) to (0.5, -0.2). Odd legs are darker,
            // which keeps the overlapping lines apart.
            const Vec foot = {s * (0.62f - 0.04f * static_cast<float>(i)), -0.35f + 0.05f * static_cast<float>(i)};
            c.Paint(Path({{s * 0.12f, 0.0f}, knee, foot}, 0.03f), Lined(Shade(body, i % 2 ? 0.8f : 1.0f), THIN));
        }
    }
    // The body covers the inner ends of the legs, which start 0.12 from the centre line.
    Cel(c, Ellipse({0.0f, 0.1f}, 0.32f, 0.28f), body, 0.05f);
    Cel(c, Circle({0.0f, -0.12f}, 0.18f), Shade(body, 1.15f), 0.03f);
    for (Vec p : {Vec{-0.08f, -0.1f}, Vec{0.08f, -0.1f}, Vec{-0.04f, -0.02f}, Vec{0.04f, -0.02f}}) {
        // The test on y picks out the lower pair at -0.1, which gets the larger eyes.
        c.Paint(Circle(p, p.y < -0.05f ? 0.045f : 0.03f), Lined(DANGER, THIN));
    }
    c.Paint(Polygon({{-0.1f, 0.3f}, {0.0f, 0.2f}, {0.1f, 0.3f}, {0.0f, 0.36f}}), Fill(DANGER));
}

void NetThrower(Canvas& c) {
    At(c, {0.0f, 0.0f}, 0, 1, [&] { Alien(c, 1.3f, false, 2, Hex(0x9AD83A)); });
    c.Paint(Capsule({0.3f, 0.35f}, {0.05f, -0.2f}, 0.03f), Lined(Hex(0xC9A46A), THIN));
    Cel(c, Ellipse({0.42f, 0.05f}, 0.22f, 0.28f), Hex(0xC9A46A), 0.04f);
    // Repeats the bundle's ellipse from the line above; the two have to stay equal, or the strands
    // stop short of its edge or spill over it.
    c.PushClip(Ellipse({0.42f, 0.05f}, 0.22f, 0.28f));
    for (int i = -3; i <= 3; ++i) {
        // Seven parallel strands rising at 45 degrees, 0.1 apart, drawn longer than the bundle is
        // wide so that the clip ends them on its edge.
        c.Paint(
            Capsule({0.2f, 0.1f * static_cast<float>(i) - 0.3f}, {0.7f, 0.1f * static_cast<float>(i) + 0.2f}, 0.01f),
            Hex(0x8A6A3A));
    }
    c.PopClip();
}

void Net(Canvas& c) {
    const Rgba rope = Hex(0xD8B87A);
    const Shape area = Circle({0, 0}, 0.5f);
    c.PushClip(area);
    for (int i = -5; i <= 5; ++i) {
        // Each step shifts two ropes of opposite slope sideways by 0.14, and eleven of each make
        // the diamond mesh. They run to 0.6 up and down, past the circle, so the clip gives them a
        // round end.
        const float o = 0.14f * static_cast<float>(i);
        c.Paint(Capsule({-0.6f + o, -0.6f}, {0.6f + o, 0.6f}, 0.018f), Lined(rope, 0.012f));
        c.Paint(Capsule({-0.6f + o, 0.6f}, {0.6f + o, -0.6f}, 0.018f), Lined(rope, 0.012f));
    }
    c.PopClip();
    // The hem and weights come after the pop: the weights reach 0.52 + 0.06 = 0.58 and would be
    // cut at 0.5 by the clip.
    c.Paint(Ring({0, 0}, 0.5f, 0.04f), Lined(rope, THIN));
    for (int i = 0; i < 6; ++i)
        Cel(c, Circle(Rotate({0.52f, 0}, 60.0f * static_cast<float>(i)), 0.06f), STEEL_DARK, 0.02f, THIN);
}

void Digger(Canvas& c) {
    const Rgba fur = Hex(0x8A6A5A);
    Cel(c, Union(Ellipse({0.0f, -0.05f}, 0.45f, 0.38f), Ellipse({-0.2f, 0.1f}, 0.3f, 0.28f)), fur, 0.06f);
    c.Paint(Ellipse({-0.1f, -0.2f}, 0.28f, 0.15f), Shade(fur, 1.3f));
    // The drill points up from the head. Its slanted grooves rise 0.08 across its width and are
    // clipped to it, which makes them read as a thread.
    const Shape drill = Polygon({{-0.35f, 0.3f}, {0.05f, 0.3f}, {-0.15f, 0.72f}}, 0.02f);
    Cel(c, drill, STEEL, 0.04f);
    c.PushClip(drill);
    for (int i = 0; i < 4; ++i)
        c.Paint(Capsule({-0.4f, 0.34f + 0.1f * static_cast<float>(i)}, {0.1f, 0.42f + 0.1f * static_cast<float>(i)},
                        0.015f),
                STEEL_DARK);
    c.PopClip();
    // The yellow collar spans 0.24 to 0.34 and hides the drill's base at 0.3.
    Cel(c, Rect({-0.4f, 0.24f}, {0.1f, 0.34f}, 0.04f), Hex(0xFFD23A), 0.02f);
    AlienEye(c, {-0.32f, 0.1f}, 0.07f);
    AlienEye(c, {-0.14f, 0.12f}, 0.075f);
    c.Paint(Ellipse({-0.44f, -0.02f}, 0.06f, 0.045f), Lined(Hex(0xE8677A), THIN));
    for (float x : {-0.3f, 0.25f}) {
        Cel(c, Ellipse({x, -0.38f}, 0.14f, 0.07f), Shade(fur, 0.8f), 0.02f);
        for (int i = 0; i < 3; ++i)
            c.Paint(Capsule({x - 0.1f + 0.07f * static_cast<float>(i), -0.4f},
                            {x - 0.13f + 0.07f * static_cast<float>(i), -0.46f}, 0.012f),
                    White());
    }
}

void DirtPile(Canvas& c, float w, float h) {
    const Rgba dirt = Hex(0x8A5A34);
    // The mound is an ellipse centred on the base line with two bumps joined on. Cutting it at -h
    // / 2 leaves a flat underside; for h 0.7 it runs from -0.35 to 0.28.
    const Shape pile = Union({Ellipse({0, -h * 0.5f}, w * 0.5f, h * 0.9f), Circle({-w * 0.2f, -h * 0.1f}, h * 0.35f),
                              Circle({w * 0.18f, -h * 0.05f}, h * 0.3f)});
    const Shape shown = Intersect(pile, Above(-h * 0.5f));
    Cel(c, shown, dirt, h * 0.15f);
    c.PushClip(shown);
    // The stones are spread by w and h but keep a fixed size, so a larger pile gets the same
    // stones farther apart.
    for (Vec p : {Vec{-w * 0.25f, -h * 0.2f}, Vec{w * 0.1f, -h * 0.3f}, Vec{w * 0.3f, -h * 0.4f}})
        c.Paint(Ellipse(p, 0.05f, 0.035f), Hex(0xA89A86));
    c.PopClip();
}

void Hanger(Canvas& c) {
    // Hanging upside down by its feet from the rope above.
    const Rgba skin = Hex(0x6AB83A);
    for (float x : {-0.12f, 0.12f})
        c.Paint(Path({{x, 0.2f}, {x * 1.3f, 0.42f}, {x * 0.6f, 0.5f}}, 0.04f), Lined(Shade(skin, 0.85f), THIN));
    // Half a turn about the centre puts the feet at 0.45 and the head at -0.45, since Alien
    // centres its figure. The legs above run from 0.2 to 0.5 and so pass behind the body up to the
    // rope.
    At(c, {0, 0}, 180, 1, [&] { Alien(c, 0.9f, true, 2, skin); });
    Cel(c, Polygon({{-0.4f, 0.05f}, {-0.75f, -0.1f}, {-0.6f, 0.2f}}, 0.02f), Hex(0x4A3A6A), 0.02f);
    Cel(c, Polygon({{0.4f, 0.05f}, {0.75f, -0.1f}, {0.6f, 0.2f}}, 0.02f), Hex(0x4A3A6A), 0.02f);
}

void Swinger(Canvas& c) {
    // Alien centres its figure, so at height 1.5 the feet are at -0.75; the belt and shoulder
    // guards below are placed in these centred coordinates.
    At(c, {0.0f, 0.0f}, 0, 1, [&] { Alien(c, 1.5f, false, 1, Hex(0x5AB82A)); });
    Cel(c, Rect({-0.55f, -0.15f}, {0.55f, 0.05f}, 0.06f), Hex(0x6A4A2A), 0.03f);  // belt
    c.Paint(Circle({0.0f, -0.05f}, 0.07f), Lined(Gold(), THIN));
    Cel(c, Union(Circle({-0.3f, 0.62f}, 0.12f), Circle({0.3f, 0.62f}, 0.12f)), STEEL_DARK,
        0.02f);  // studded shoulder guards
}

void ChainLink(Canvas& c) {
    c.Paint(Ring({0, 0.12f}, 0.07f, 0.035f), Lined(STEEL, THIN));
    // The bar runs down to the edge of the 0.4 tall picture at -0.2, where the copy below carries
    // on with its ring. AddTile keeps that edge free of a margin, which would break the chain.
    c.Paint(Capsule({0, -0.05f}, {0, -0.2f}, 0.025f), Lined(Shade(STEEL, 0.8f), THIN));
}

void Hammer(Canvas& c) {
    const Shape ball = Circle({0, 0}, 0.34f);
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        // The spikes go under the ball: their bases at 0.28 vanish inside its radius of 0.34 and
        // their tips stand out to 0.46.
        Cel(c, Polygon({Rotate({0.28f, -0.08f}, a), Rotate({0.46f, 0.0f}, a), Rotate({0.28f, 0.08f}, a)}, 0.01f),
            Hex(0xB8BEC8), 0.0f);
    }
    Cel(c, ball, Hex(0x4A505C), 0.08f);
    Shine(c, {-0.12f, 0.12f}, 0.08f, 0.06f, 0.4f);
    // The eyelet sits on the ball's top edge, at (0, 0.34).
    c.Paint(Ring({0, 0.34f}, 0.06f, 0.03f), Lined(STEEL, THIN));
}

void Laser(Canvas& c, float h) {
    // An emitter on the ground and one above, a red beam between them; the whole stands on the origin.
    At(c, {0, -h * 0.5f}, 0, 1, [&] {
        // Three layers from wide and soft to narrow and pale make the beam. It starts and ends 0.2
        // from the gate's ends, while the emitters reach 0.24 and are painted later, so they hide
        // the beam's square ends.
        c.Paint(Rect({-0.16f, 0.2f}, {0.16f, h - 0.2f}), Soft(WithAlpha(DANGER, 0.45f), 0.1f));
        c.Paint(Rect({-0.06f, 0.2f}, {0.06f, h - 0.2f}), Fill(Hex(0xFF5A5A)));
        c.Paint(Rect({-0.025f, 0.2f}, {0.025f, h - 0.2f}), Fill(Hex(0xFFE0E0)));
        for (int end = 0; end < 2; ++end) {
            // The upper emitter is the lower one moved to h and turned by 180 degrees, so both
            // nozzles point at the beam.
            At(c, {0, end == 0 ? 0.0f : h}, end == 0 ? 0.0f : 180.0f, 1, [&] {
                Cel(c, Rect({-0.24f, 0.0f}, {0.24f, 0.14f}, 0.04f), STEEL_DARK, 0.03f);
                Cel(c, Rect({-0.14f, 0.12f}, {0.14f, 0.24f}, 0.04f), STEEL, 0.03f);
                c.Paint(Rect({-0.2f, 0.05f}, {0.2f, 0.09f}), Hex(0xFFD23A));
                Glow(c, {0, 0.24f}, 0.16f, DANGER);
            });
        }
    });
}

void Spikes(Canvas& c, float w) {
    // The base plate sits at -0.34 and the catalogue places the picture at y 0.34, which brings it
    // back onto the ground.
    At(c, {0, -0.34f}, 0, 1, [&] {
        Cel(c, Rect({-w * 0.5f, 0.0f}, {w * 0.5f, 0.14f}, 0.04f), STEEL_DARK, 0.03f);
        // One spike per 0.25 of width, each in the middle of its slot: for w 3 that is 12 spikes,
        // from x = -1.375 to 1.375. The cast rounds down, so a width that is no multiple of 0.25
        // leaves its remainder bare at the right end.
        const int count = static_cast<int>(w / 0.25f);
        for (int i = 0; i < count; ++i) {
            const float x = -w * 0.5f + 0.125f + 0.25f * static_cast<float>(i);
            const Shape spike = Polygon({{x - 0.1f, 0.12f}, {x, 0.56f}, {x + 0.1f, 0.12f}}, 0.01f);
            Cel(c, spike, Hex(0xC8D0DA), 0.03f, THIN);
            // The red tip is drawn inside the spike: it begins at 0.44, below the point at 0.56.
            c.Paint(Polygon({{x, 0.44f}, {x + 0.035f, 0.36f}, {x - 0.035f, 0.36f}}), DANGER);
        }
    });
}

// Nine corners at fixed 40 degree steps, each at 0.85 to 1.0 of r. Fixed angles keep the outline
// from crossing itself, and r stays the upper limit before the outline is added. The seed decides
// the shape, so the two catalogue sizes have different rocks.
void Boulder(Canvas& c, float r, std::uint32_t seed) {
    Random random(seed);
    std::vector<Vec> points;
    for (int i = 0; i < 9; ++i)
        points.push_back(Rotate({r * random.Uniform(0.85f, 1.0f), 0}, 40.0f * static_cast<float>(i)));
    const Shape rock = Polygon(points, r * 0.1f);
    Cel(c, rock, Hex(0x9A8A78), r * 0.2f);
    c.PushClip(rock);
    // The two cracks share the point (0.1 r, -0.1 r), so they read as one bent line.
    c.Paint(Capsule({-r * 0.4f, r * 0.2f}, {r * 0.1f, -r * 0.1f}, r * 0.04f), Hex(0x7A6A5A));
    c.Paint(Capsule({r * 0.1f, -r * 0.1f}, {r * 0.3f, -r * 0.4f}, r * 0.035f), Hex(0x7A6A5A));
    c.PopClip();
    Shine(c, {-r * 0.35f, r * 0.4f}, r * 0.15f, r * 0.08f, 0.35f);
}

void RocketEnemy(Canvas& c) {
    // Flies left, nose first.
    Cel(c, Polygon({{0.45f, 0.12f}, {0.72f, 0.3f}, {0.72f, 0.12f}}, 0.02f), STEEL_DARK, 0.0f);
    Cel(c, Polygon({{0.45f, -0.12f}, {0.72f, -0.3f}, {0.72f, -0.12f}}, 0.02f), STEEL_DARK, 0.0f);
    // Body and nose are joined, so the outline runs round the whole rocket; the red cap is laid
    // over the nose afterwards. The fins come earlier, so their roots lie under the body.
    Cel(c,
        Union(Rect({-0.45f, -0.14f}, {0.72f, 0.14f}, 0.06f),
              Polygon({{-0.4f, 0.14f}, {-0.75f, 0.0f}, {-0.4f, -0.14f}}, 0.04f)),
        Hex(0xE4E8EE), 0.05f);
    c.Paint(Polygon({{-0.42f, 0.13f}, {-0.76f, 0.0f}, {-0.42f, -0.13f}}, 0.02f), DANGER);
    for (float x : {0.0f, 0.12f}) c.Paint(Rect({x, -0.14f}, {x + 0.06f, 0.14f}), Hex(0xFFD23A));
    c.Paint(Rect({0.7f, -0.08f}, {0.78f, 0.08f}, 0.02f), Lined(STEEL_DARK, THIN));
}

void Flame(Canvas& c) {
    // Three triangles share the base at x = -0.3, with tips at 0.35, 0.18 and 0. The white core
    // therefore stays by the base and the orange reaches farthest.
    c.Paint(Polygon({{-0.3f, 0.14f}, {0.35f, 0.0f}, {-0.3f, -0.14f}}, 0.04f),
            Soft(WithAlpha(Hex(0xFF8A3A), 0.7f), 0.05f));
    c.Paint(Polygon({{-0.3f, 0.08f}, {0.18f, 0.0f}, {-0.3f, -0.08f}}, 0.02f), Fill(Hex(0xFFD23A)));
    c.Paint(Polygon({{-0.3f, 0.04f}, {0.0f, 0.0f}, {-0.3f, -0.04f}}), Fill(White()));
}

void Mine(Canvas& c) {
    for (int i = 0; i < 8; ++i) {
        // The extra 22.5 degrees leaves a gap straight up, above the red light, instead of a
        // spike. The inner ends at 0.25 are covered by the ball of radius 0.3.
        const float a = 45.0f * static_cast<float>(i) + 22.5f;
        Cel(c, Capsule(Rotate({0.25f, 0}, a), Rotate({0.4f, 0}, a), 0.04f), STEEL, 0.0f, THIN);
    }
    Cel(c, Circle({0, 0}, 0.3f), Hex(0x3E434E), 0.06f);
    c.Paint(Ring({0, 0}, 0.2f, 0.025f), Hex(0x5A606C));
    Glow(c, {0, 0.06f}, 0.2f, DANGER);
    c.Paint(Circle({0, 0.06f}, 0.07f), Lined(DANGER, THIN));
    c.Paint(Circle({-0.02f, 0.08f}, 0.025f), White());
}

void Barrel(Canvas& c) {
    const Shape barrel = Rect({-0.33f, -0.45f}, {0.33f, 0.45f}, 0.1f);
    Cel(c, barrel, DANGER, 0.07f);
    c.PushClip(barrel);
    // The bands are wider than the barrel, 0.4 against 0.33 to each side, so the clip ends them on
    // its rounded outline.
    for (float y : {-0.3f, 0.3f}) c.Paint(Rect({-0.4f, y - 0.04f}, {0.4f, y + 0.04f}), Shade(DANGER, 0.7f));
    c.PopClip();
    c.Paint(Polygon({{0.0f, 0.18f}, {0.17f, -0.14f}, {-0.17f, -0.14f}}, 0.03f), Lined(Hex(0xFFD23A), THIN));
    c.Paint(Rect({-0.02f, -0.04f}, {0.02f, 0.08f}), OUTLINE);
    c.Paint(Circle({0.0f, -0.09f}, 0.022f), OUTLINE);
    Shine(c, {-0.2f, 0.1f}, 0.04f, 0.2f, 0.35f);
}

void LaserWheel(Canvas& c) {
    // Painted at radius 1: the wheel's display node is scaled by the wheel's radius.
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * static_cast<float>(i);
        // Twelve emitters start at the disc's edge, which is painted over their inner ends. The
        // dots reach 0.97 + 0.05 = 1.02, slightly past the nominal radius.
        c.Paint(Capsule(Rotate({0.8f, 0}, a), Rotate({0.97f, 0}, a), 0.035f), Soft(Hex(0xFF5A5A), 0.02f));
        c.Paint(Circle(Rotate({0.97f, 0}, a), 0.05f), Soft(WithAlpha(Hex(0xFFB0B0), 0.9f), 0.03f));
    }
    Cel(c, Circle({0, 0}, 0.8f), Hex(0x3E434E), 0.1f);
    c.Paint(Ring({0, 0}, 0.62f, 0.06f), DANGER);
    Cel(c, Circle({0, 0}, 0.38f), STEEL, 0.06f);
    for (int i = 0; i < 3; ++i)
        c.Paint(Capsule({0, 0}, Rotate({0.36f, 0}, 120.0f * static_cast<float>(i)), 0.06f), STEEL_DARK);
    c.Paint(Circle({0, 0}, 0.12f), Lined(DANGER, THIN));
}

void LaserPost(Canvas& c) {
    // Inside, y starts at 0 on the ground. The shift of -1.2 centres the post in its picture and
    // the catalogue's place of 1.2 undoes it, so the two belong together.
    At(c, {0, -1.2f}, 0, 1, [&] {
        Cel(c, Rect({-0.22f, 0.0f}, {0.22f, 0.16f}, 0.04f), STEEL_DARK, 0.03f);
        const Shape rod = Rect({-0.1f, 0.14f}, {0.1f, 2.1f}, 0.05f);
        Cel(c, rod, DANGER, 0.04f);
        c.PushClip(rod);
        for (int i = 0; i < 6; ++i) {
            // Six slanted stripes 0.32 apart; the last starts at 1.9 and ends at 2.1, the rod's
            // top. They are wider than the rod and rely on the clip for straight sides.
            const float y = 0.3f + 0.32f * static_cast<float>(i);
            c.Paint(Polygon({{-0.12f, y}, {0.12f, y + 0.12f}, {0.12f, y + 0.2f}, {-0.12f, y + 0.08f}}), Hex(0xFFD23A));
        }
        c.PopClip();
        Glow(c, {0, 2.2f}, 0.3f, Hex(0xFF5A5A));
        Cel(c, Circle({0, 2.2f}, 0.12f), Hex(0xFF8A8A), 0.03f);
        c.Paint(Circle({-0.03f, 2.23f}, 0.04f), White());
    });
}

// A jagged line of 13 points over the width w. The fixed seed makes it the same on every run, and
// both layers use the same points, so the bright core stays in the middle of its glow.
void ElectricArc(Canvas& c, float w) {
    Random random(17);
    std::vector<Vec> points;
    for (int i = 0; i <= 12; ++i)
        points.push_back(
            {-w * 0.5f + w * static_cast<float>(i) / 12.0f, i == 0 || i == 12 ? 0.0f : random.Uniform(-0.18f, 0.18f)});
    c.Paint(Path(points, 0.06f), Soft(WithAlpha(Hex(0xFF6A8A), 0.5f), 0.05f));
    c.Paint(Path(points, 0.025f), Fill(Hex(0xFFE0F0)));
}

void Crate(Canvas& c, bool banded) {
    const Shape box = Rect({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.04f);
    Cel(c, box, WOOD, 0.06f);
    c.PushClip(box);
    for (float y : {-0.25f, 0.0f, 0.25f}) c.Paint(Rect({-0.5f, y - 0.008f}, {0.5f, y + 0.008f}), WOOD_DARK);
    c.PopClip();
    const Rgba frame = banded ? STEEL : Shade(WOOD, 0.85f);
    // A frame 0.1 wide, made by cutting the inner square out of the outer one; it covers the ends
    // of the plank lines.
    c.Paint(Subtract(Rect({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.04f), Rect({-0.4f, -0.4f}, {0.4f, 0.4f})),
            Lined(frame, 0.0f));
    // The brace is drawn longer than needed and cut at 0.42, a little over the frame's inner edge
    // at 0.4, so no gap shows in the corners.
    c.PushClip(Rect({-0.42f, -0.42f}, {0.42f, 0.42f}));
    c.Paint(Capsule({-0.45f, -0.45f}, {0.45f, 0.45f}, 0.06f), Lined(frame, THIN));
    c.PopClip();
    if (banded) {
        // The bolts at 0.44 lie within the frame. The middle band follows last, across planks and
        // brace.
        for (Vec p : {Vec{-0.44f, -0.44f}, Vec{0.44f, -0.44f}, Vec{-0.44f, 0.44f}, Vec{0.44f, 0.44f}})
            c.Paint(Circle(p, 0.03f), STEEL_DARK);
        c.Paint(Rect({-0.5f, -0.06f}, {0.5f, 0.06f}), Lined(STEEL, THIN));
    }
}

// A used box has the same shape and corner studs as a fresh one, but a dull face without mark or
// shine. The two pictures can be swapped in place.
void MysteryBox(Canvas& c, bool used) {
    const Rgba face = used ? Hex(0xA08A6A) : Hex(0xFFC83A);
    const Shape box = Rect({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.08f);
    Cel(c, box, face, 0.07f);
    for (Vec p : {Vec{-0.38f, -0.38f}, Vec{0.38f, -0.38f}, Vec{-0.38f, 0.38f}, Vec{0.38f, 0.38f}})
        c.Paint(Circle(p, 0.04f), Shade(face, 0.7f));
    if (!used) {
        // The hook runs from straight down, round the right side and over the top, to the left. It
        // meets the stem at y = -0.03, inside the stem's range of -0.12 to 0, so the union has no
        // seam.
        const Shape mark = Union(Arc({0.0f, 0.12f}, 0.15f, -90, 180, 0.09f), Rect({-0.045f, -0.12f}, {0.045f, 0.0f}));
        // The same mark, moved down and to the right, makes the drop shadow, so it has to come
        // before the white one.
        c.Paint(Moved(mark, {0.03f, -0.03f}), Shade(face, 0.6f));
        c.Paint(mark, Lined(White(), THIN));
        c.Paint(Circle({0.0f, -0.26f}, 0.06f), Lined(White(), THIN));
        Shine(c, {-0.3f, 0.3f}, 0.08f, 0.05f, 0.5f);
    }
}

void Teleporter(Canvas& c) {
    const Rgba glow = Hex(0xB05AFF);
    c.Paint(Ellipse({0, 0}, 0.62f, 1.05f), Radial(WithAlpha(Hex(0x3A1A6A), 0.9f), WithAlpha(glow, 0.6f), {0, 0}, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const float r = 0.25f + 0.18f * static_cast<float>(i);
        At(c, {0, 0}, 0, 1, [&] {
            // Each half circle is larger than the last and turned 70 degrees further: 40 to 220 at
            // radius 0.25, 110 to 290 at 0.43 and 180 to 360 at 0.61. Together they read as a
            // swirl.
            c.Paint(
                Arc({0, 0}, r, 40.0f + 70.0f * static_cast<float>(i), 220.0f + 70.0f * static_cast<float>(i), 0.05f),
                WithAlpha(Hex(0xE8C8FF), 0.7f));
        });
    }
    // The rim covers the outer edge of the glow and of the widest arc, which is why it comes after
    // them.
    c.Paint(Subtract(Ellipse({0, 0}, 0.72f, 1.15f), Ellipse({0, 0}, 0.6f, 1.02f)), Lined(Hex(0x8AE8FF), LINE));
    for (int i = 0; i < 6; ++i) {
        // cos and sin take radians, unlike Rotate and Arc here, and 1.047 is about 60 degrees. The
        // radii 0.66 and 1.08 lie between the rim's inner and outer ellipses, so the six beads sit
        // on it.
        const Vec p = {0.66f * std::cos(static_cast<float>(i) * 1.047f),
                       1.08f * std::sin(static_cast<float>(i) * 1.047f)};
        c.Paint(Circle(p, 0.05f), Lined(Hex(0xFFE27A), THIN));
    }
}

void Slab(Canvas& c) {
    const Shape slab = Rect({-1.45f, -0.28f}, {1.45f, 0.28f}, 0.08f);
    Cel(c, slab, Hex(0xA09890), 0.08f);
    c.PushClip(slab);
    // The cracks start on the slab's edges at y 0.28 and -0.28 and run inwards; the clip trims the
    // line ends that poke out.
    c.Paint(Path({{-0.6f, 0.28f}, {-0.5f, 0.05f}, {-0.65f, -0.1f}}, 0.012f), Hex(0x6A625A));
    c.Paint(Path({{0.7f, -0.28f}, {0.78f, -0.05f}, {0.95f, 0.05f}}, 0.012f), Hex(0x6A625A));
    for (float x : {-1.1f, 0.1f, 1.15f}) c.Paint(Ellipse({x, 0.05f}, 0.06f, 0.04f), Hex(0x8A8278));
    c.PopClip();
}

}  // namespace

void AddEnemies(Catalogue& catalogue) {
    const std::string en = "Sprites/Enemies/";
    catalogue.Group(
        "Enemies",
        "Enemies face left, towards the hero (flip them to face right). Those that stand are placed with their "
        "feet on the object's origin (\"place at\" lifts the picture); fliers are centred.");
    const std::pair<const char*, float> aliens[] = {{"Alien", 1.0f}, {"Alien2", 1.4f}, {"BigAlien", 2.4f}};
    for (const auto& [name, h] : aliens) {
        const int eyes = std::string(name) == "Alien2" ? 2 : 1;
        // Round sizes; the feet stand a little above the bottom edge so their outline is whole.
        const float w = std::round(h * 12.5f) / 10.0f, ph = std::round(h * 11.5f) / 10.0f, base = 0.06f;
        catalogue.Add(
            en + name,
            std::string("green alien, ") + (h < 1.2f ? "small" : (h < 2.0f ? "medium" : "big")) + ", mouth shut", w, ph,
            [h = h, ph, base, eyes](Canvas& c) {
                At(c, {0, h * 0.5f - ph * 0.5f + base}, 0, 1, [&] { Alien(c, h, false, eyes); });
            },
            {0, ph * 0.5f - base});
        catalogue.Add(en + name + "_Attack", std::string("the same alien biting, mouth open"), w, ph,
                      [h = h, ph, base, eyes](Canvas& c) {
                          At(c, {0, h * 0.5f - ph * 0.5f + base}, 0, 1, [&] { Alien(c, h, true, eyes); });
                      },
                      {0, ph * 0.5f - base});
    }
    // Body and legs are separate sprites that have to agree: the legs hang at y 0.72, 0.15 to
    // either side, and their soles at -0.7 end up 0.02 above the ground.
    catalogue.Add(en + "Walker_Body", "the legged walker's cockpit, an alien in a dome (centre: the hips)", 1.2f, 1.2f,
                  WalkerBody, {0, 0.7f});
    catalogue.Add(en + "Walker_LegFront", "a walker leg, near (centre: its hip joint)", 0.5f, 1.5f,
                  [](Canvas& c) { WalkerLeg(c, true); }, {0.15f, 0.72f});
    catalogue.Add(en + "Walker_LegBack", "a walker leg, far", 0.5f, 1.5f, [](Canvas& c) { WalkerLeg(c, false); },
                  {-0.15f, 0.72f});
    catalogue.Add(en + "BulletEater", "the bullet eater: a big purple mouth, shut", 1.4f, 1.3f,
                  [](Canvas& c) { BulletEater(c, false); }, {0, 0.6f});
    catalogue.Add(en + "BulletEater_Open", "the bullet eater, mouth wide open", 1.4f, 1.3f,
                  [](Canvas& c) { BulletEater(c, true); }, {0, 0.6f});
    // Each pose is lifted by its own depth: the crouched feet reach -0.45 and the stretched ones
    // -0.55, so both pictures stand on the same origin.
    catalogue.Add(en + "Hopper", "the hopper: a frog-like alien, crouched", 1.1f, 1.0f,
                  [](Canvas& c) { Hopper(c, false); }, {0, 0.45f});
    catalogue.Add(en + "Hopper_Jump", "the hopper in mid-jump, legs stretched", 1.3f, 1.2f,
                  [](Canvas& c) { Hopper(c, true); }, {0, 0.55f});
    catalogue.Add(en + "UFO", "the patrolling saucer: purple, an alien in its dome", 2.2f, 1.2f, Ufo);
    catalogue.Add(en + "Bomber", "the bomber: a winged craft with a bomb bay, flying left", 2.2f, 1.0f, Bomber);
    catalogue.Add(en + "Bomber_Bomb", "the bomber's round bomb with a lit fuse", 0.5f, 0.55f, RoundBomb);
    catalogue.Add(en + "Biker", "the biker: an alien in a yellow helmet, seated (put him on the bike at (0, 0.35))",
                  0.9f, 1.2f, Rider);
    catalogue.Add(en + "Bike", "the biker's motorbike without its wheels (centre between the axles)", 1.5f, 1.1f,
                  BikeFrame, {0, 0.4f});
    catalogue.Add(en + "Bike_Wheel", "a bike wheel, radius 0.32 (at (-0.55, -0.2) and (0.55, -0.2) on the bike)", 0.7f,
                  0.7f, [](Canvas& c) { Wheel(c, 0.32f); });
    catalogue.Add(en + "Spider", "the spider: purple, eight legs, red eyes", 1.4f, 1.0f, Spider);
    // The line fills the full height from -1 to 1, so AddTile is needed: a margin would leave a
    // gap at each end of the thread.
    catalogue.AddTile(en + "Spider_Thread", "the spider's thread, 2 long (stretch it along y)", 0.1f, 2.0f, [](Canvas& c) {
        c.Paint(Rect({-0.012f, -1.0f}, {0.012f, 1.0f}), WithAlpha(White(), 0.8f));
    });
    catalogue.Add(en + "NetThrower", "the net thrower: an alien with a net bundle", 1.8f, 1.45f, NetThrower,
                  {0, 0.72f});
    catalogue.Add(en + "Net", "the thrown net with its weights", 1.2f, 1.2f, Net);
    catalogue.Add(en + "Digger", "the digger: a mole-like alien with a drill helmet", 1.1f, 1.6f, Digger, {0, 0.45f});
    catalogue.Add(en + "Dirt", "a dirt pile where the digger comes up (base on the ground)", 1.6f, 0.8f,
                  [](Canvas& c) { DirtPile(c, 1.5f, 0.7f); }, {0, 0.4f});
    catalogue.Add(en + "Dirt_Chunk", "a clod of dirt, thrown up", 0.3f, 0.3f, [](Canvas& c) {
        Cel(c, Ellipse({0, 0}, 0.12f, 0.09f), Hex(0x8A5A34), 0.03f, THIN);
    });
    catalogue.Add(en + "Hanger", "the hanger: an alien hanging upside down by its feet, bat wings", 1.6f, 1.2f, Hanger);
    catalogue.AddTile(en + "Hanger_Rope", "the hanger's rope, 1 long, repeating (stretch it along y)", 0.14f, 1.0f,
                  [](Canvas& c) {
                      c.Paint(Rect({-0.035f, -0.5f}, {0.035f, 0.5f}), Lined(Hex(0xC9A46A), 0.015f));
                      // Five twists 0.2 apart make exactly one unit, so the pattern carries on
                      // across the joint when the rope is repeated.
                      for (int i = 0; i < 5; ++i)
                          c.Paint(Capsule({-0.03f, -0.45f + 0.2f * static_cast<float>(i)},
                                          {0.03f, -0.38f + 0.2f * static_cast<float>(i)}, 0.008f),
                                  Hex(0x8A6A3A));
                  });
    catalogue.Add(en + "HammerSwinger", "the hammer swinger: a stocky alien in a belt", 2.0f, 1.65f, Swinger,
                  {0, 0.8f});
    catalogue.AddTile(en + "HammerSwinger_Chain", "a chain link (0.4 long, repeating along y)", 0.2f, 0.4f, ChainLink);
    catalogue.Add(en + "HammerSwinger_Hammer", "the spiked iron ball at the chain's end", 1.0f, 1.0f, Hammer);

    // The sprites added from here on belong to this second group, but their paths keep the
    // "Sprites/Enemies/" prefix, so a contact sheet filtered by it shows both groups.
    catalogue.Group(
        "Hazards and level features",
        "Standing hazards have their base on the origin. The laser wheel is painted at radius 1 because its "
        "display node is scaled by the wheel's radius.");
    const std::pair<const char*, float> lasers[] = {{"LaserSmall", 1.2f}, {"LaserMedium", 2.2f}, {"LaserLarge", 3.2f}};
    for (const auto& [name, h] : lasers) {
        catalogue.Add(en + name,
                      "a laser gate: emitters top and bottom, a red beam between, " +
                          std::to_string(static_cast<int>(h * 10) / 10) + "." +
                          std::to_string(static_cast<int>(h * 10) % 10) + " tall",
                      0.7f, h + 0.2f, [h = h](Canvas& c) { Laser(c, h); }, {0, (h + 0.2f) * 0.5f - 0.1f});
    }
    catalogue.Add(en + "Spikes", "a row of spikes, 3 long (the long obstacle)", 3.1f, 0.8f, [](Canvas& c) { Spikes(c, 3.0f); }, {0, 0.34f});
    catalogue.Add(en + "Boulder", "a boulder", 1.3f, 1.3f, [](Canvas& c) { Boulder(c, 0.55f, 21u); }, {0, 0.5f});
    catalogue.Add(en + "Boulder_Small", "a small boulder", 0.7f, 0.7f, [](Canvas& c) { Boulder(c, 0.3f, 22u); },
                  {0, 0.28f});
    catalogue.Add(en + "Rocket", "the rocket: flies left, nose first", 1.7f, 0.7f, RocketEnemy);
    catalogue.Add(en + "Rocket_Flame", "the rocket's exhaust flame, trailing right (at (0.95, 0) on the rocket)", 0.8f,
                  0.4f, [](Canvas& c) {
                      At(c, {0, 0}, 180, 1, [&] { Flame(c); });
                  });
    catalogue.Add(en + "Mine", "the mine: spiked, a red light on top", 0.9f, 0.9f, Mine, {0, 0.4f});
    catalogue.Add(en + "Barrel", "the explosive barrel, red with a warning mark", 0.8f, 1.0f, Barrel, {0, 0.47f});
    catalogue.Add(en + "LaserWheel", "the rolling laser wheel, at radius 1", 2.2f, 2.2f, LaserWheel);
    catalogue.Add(en + "LaserPost", "the electric rod: a red striped post with a glowing tip", 0.7f, 2.7f, LaserPost,
                  {0, 1.2f});
    catalogue.Add(en + "ElectricArc", "an electric arc, 2 long (stretch it along x)", 2.0f, 0.5f,
                  [](Canvas& c) { ElectricArc(c, 1.9f); });
    // Both crates are painted exactly 1 x 1 in a 1.1 box, so the place of 0.5 rests them on the
    // ground and the extra room holds the outline.
    catalogue.Add(en + "Crate", "a plain wooden crate, 1 x 1", 1.1f, 1.1f, [](Canvas& c) { Crate(c, false); },
                  {0, 0.5f});
    catalogue.Add(en + "Crate_Banded", "a crate banded with steel, 1 x 1", 1.1f, 1.1f,
                  [](Canvas& c) { Crate(c, true); }, {0, 0.5f});
    catalogue.Add(en + "Plank", "a broken crate's plank, flying off", 1.0f, 0.24f, [](Canvas& c) {
        Cel(c, Polygon({{-0.45f, -0.07f}, {0.4f, -0.07f}, {0.46f, 0.0f}, {0.38f, 0.07f}, {-0.45f, 0.07f}}, 0.01f), WOOD,
            0.03f, THIN);
        c.Paint(Circle({-0.35f, 0.0f}, 0.02f), STEEL_DARK);
    });
    catalogue.Add(en + "MysteryBox", "the \"?\" box, gold", 1.1f, 1.1f, [](Canvas& c) { MysteryBox(c, false); },
                  {0, 0.5f});
    catalogue.Add(en + "MysteryBox_Used", "the \"?\" box once opened, dull", 1.1f, 1.1f,
                  [](Canvas& c) { MysteryBox(c, true); }, {0, 0.5f});
    catalogue.Add(en + "Teleporter", "the teleporter: a glowing violet ring standing upright", 1.6f, 2.5f, Teleporter,
                  {0, 1.2f});
    catalogue.Add(en + "FallingSlab", "a stone slab that falls, 3 long", 3.0f, 0.7f, Slab);
}

}  // namespace paint
