/*
 * Builds six sprite heroes as painter callbacks plus a rig of joint offsets, then registers their
 * parts, faces, portraits, figures and rescue banners in a catalogue. Each hero function starts
 * from Begin and fills in the rig, the part painters and any extras; Heroes builds the list once
 * and shares it. PaintHero nests the parts joint inside joint, from back to front, to show a Pose,
 * while AddHeroes offers the same painters one by one. Head painters leave the face out, so eyes,
 * brows and mouth go on top through the PaintFace functions.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"
#include "paint-sprites/Heroes.h"

// The six heroes as separate parts that the animation clips move. Every part is painted with its joint at the
// picture's centre, so a node turned by a clip turns the part about its joint with no offset child; the hero
// faces right (+x) and his origin is between his feet.
namespace paint {

namespace {

using namespace art;

// Indexed by the number of a Face value, so the order must match the enum. A new face needs a name
// in both lists and a higher bound in both face loops of AddHeroes, which count to a literal 5.
const char* const FACE_NAMES[] = {"Idle", "Laugh", "Surprised", "Angry", "Dead"};
// The same order as FACE_NAMES, but face 0 is called "Normal" here and "Idle" there, so the two
// lists can't be merged without renaming pictures.
const char* const PORTRAIT_NAMES[] = {"Normal", "Laugh", "Surprised", "Angry", "Dead"};

// The far arm and leg use this darker tone so that they separate from the near ones, which share
// their shapes.
Rgba Back(Rgba c) {
    return Shade(c, 0.8f);
}

// An ear on the side of the head, well behind the eyes so it never reads as a third eye.
void Ear(Canvas& c, Rgba skin) {
    Cel(c, Ellipse({-0.09f, 0.23f}, 0.042f, 0.056f), skin, 0.015f, THIN);
    // The arc from 100 to 260 degrees is the left half of a circle, so the fold follows the back
    // of the ear and opens towards the face.
    c.Paint(Arc({-0.085f, 0.23f}, 0.022f, 100, 260, 0.012f), Shade(skin, 0.7f));
}

// ---- Faces shared by most heroes ----------------------------------------------------------------------------

// One eye at the origin; near is the eye on the side the hero faces (drawn a little bigger).
void Eye(Canvas& c, Face face, const FaceStyle& colors, bool near) {
    // The far eye is drawn at 86 percent: a surprised eye has radius 0.054 on the near side and
    // about 0.046 on the far side.
    const float s = near ? 1.0f : 0.86f;
    switch (face) {
        case Face::LAUGH:
            c.Paint(Arc({0, -0.012f * s}, 0.034f * s, 25, 155, 0.022f), colors.pupil);
            break;
        case Face::SURPRISED:
            c.Paint(Circle({0, 0.004f}, 0.054f * s), Lined(colors.white, THIN));
            // A small pupil in a large white makes the stare: 0.017 in 0.054 here, against 0.026
            // in an ellipse of 0.042 by 0.055 for the resting eye.
            c.Paint(Circle({0.006f, 0.0f}, 0.017f * s), colors.pupil);
            break;
        case Face::ANGRY: {
            // The lid slopes down towards the nose: to the left for the near eye seen from the right.
            const Shape eye = Intersect(Ellipse({0, 0}, 0.044f * s, 0.05f * s), Below(0.018f, near ? 0.35f : -0.35f));
            c.Paint(eye, Lined(colors.white, THIN));
            // The pupil is cut with the same lidded shape as the white, otherwise its top would
            // show above the slanted lid.
            c.Paint(Intersect(Circle({0.012f, -0.01f}, 0.025f * s), eye), colors.pupil);
            break;
        }
        case Face::DEAD:
            c.Paint(Capsule({-0.03f * s, -0.03f * s}, {0.03f * s, 0.03f * s}, 0.012f), colors.pupil);
            c.Paint(Capsule({-0.03f * s, 0.03f * s}, {0.03f * s, -0.03f * s}, 0.012f), colors.pupil);
            break;
        default:
            c.Paint(Ellipse({0, 0}, 0.042f * s, 0.055f * s), Lined(colors.white, THIN));
            c.Paint(Circle({0.013f, -0.004f}, 0.026f * s), colors.pupil);
            // The highlight goes on last because it lies over the pupil.
            c.Paint(Circle({0.02f, 0.008f}, 0.008f * s), colors.white);
            break;
    }
    // A laughing or dead eye is only strokes with no eyeball, so there is no outer corner for a
    // lash to grow from.
    if (colors.lashes && face != Face::LAUGH && face != Face::DEAD) {
        c.Paint(Capsule({0.03f * s, 0.04f * s}, {0.058f * s, 0.058f * s}, 0.009f), colors.pupil);
    }
}

// The far eye sits at x -0.062 and the near one at 0.055. Brows repeats these two offsets, so
// change them together or the brows drift off the eyes.
void Eyes(Canvas& c, Face face, const FaceStyle& colors) {
    At(c, {-0.062f, 0.0f}, 0, 1, [&] { Eye(c, face, colors, false); });
    At(c, {0.055f, 0.0f}, 0, 1, [&] { Eye(c, face, colors, true); });
}

void Brow(Canvas& c, Face face, Rgba color, bool near) {
    // Used as a mirror sign: multiplying an x by it gives the end nearest the nose on either side,
    // so one set of numbers serves both brows.
    const float inner = near ? -1.0f : 1.0f;  // towards the other eye
    switch (face) {
        case Face::LAUGH:
            c.Paint(Arc({0, -0.01f}, 0.04f, 50, 130, 0.02f), color);
            break;
        case Face::SURPRISED:
            c.Paint(Arc({0, 0.0f}, 0.045f, 40, 140, 0.02f), color);
            break;
        case Face::ANGRY:
            // The inner end is the low one. For the near brow the line runs from (-0.036, -0.02)
            // up to (0.034, 0.016); the far brow is its mirror image.
            c.Paint(Capsule({inner * 0.036f, -0.02f}, {-inner * 0.034f, 0.016f}, 0.013f), color);
            break;
        case Face::DEAD:
            // The reverse of the angry slope: the inner end is raised to 0.012 and the outer end
            // drops to -0.01, which gives a limp look.
            c.Paint(Capsule({inner * 0.034f, 0.012f}, {-inner * 0.034f, -0.01f}, 0.011f), color);
            break;
        default:
            c.Paint(Capsule({-0.034f, -0.004f}, {0.034f, 0.004f}, 0.012f), color);
            break;
    }
}

void Brows(Canvas& c, Face face, Rgba color) {
    // Moves both brows up together by 0.03 for surprise and 0.015 for a laugh; the other faces
    // keep them at rest height.
    const float lift = face == Face::SURPRISED ? 0.03f : (face == Face::LAUGH ? 0.015f : 0.0f);
    // The far brow is shrunk by the same 0.86 as the far eye, here through the frame's scale
    // instead of in each shape.
    At(c, {-0.062f, lift}, 0, 0.86f, [&] { Brow(c, face, color, false); });
    At(c, {0.055f, lift}, 0, 1, [&] { Brow(c, face, color, true); });
}

void Mouth(Canvas& c, Face face, const FaceStyle& colors) {
    switch (face) {
        case Face::LAUGH: {
            // A circle with its upper part cut away, which leaves a wide grin with a nearly flat
            // top edge.
            const Shape open = Intersect(Circle({0, 0.025f}, 0.07f), Below(0.025f, -0.08f));
            c.Paint(open, Lined(Hex(0x5A1420), THIN));
            // Tongue and teeth are deliberately larger than the opening and rely on this clip. The
            // tongue circle reaches down to -0.115 while the mouth ends at -0.045, so only its top
            // shows.
            c.PushClip(open);
            c.Paint(Circle({0.0f, -0.07f}, 0.045f), Hex(0xE8677A));
            c.Paint(Rect({-0.08f, 0.0f}, {0.08f, 0.03f}), colors.white);
            c.PopClip();
            break;
        }
        case Face::SURPRISED:
            c.Paint(Ellipse({0, -0.005f}, 0.03f, 0.042f), Lined(Hex(0x5A1420), THIN));
            c.Paint(Ellipse({0, -0.025f}, 0.018f, 0.012f), Hex(0xE8677A));
            break;
        case Face::ANGRY: {
            const Shape teeth = Rect({-0.055f, -0.025f}, {0.055f, 0.02f}, 0.015f);
            c.Paint(teeth, Lined(colors.white, THIN));
            // The seam between the upper and lower teeth, with the three upright gaps below
            // dividing them into four columns. The gaps stop 0.003 short of the top and bottom of
            // the block, so they don't cut its outline.
            c.Paint(Rect({-0.05f, -0.004f}, {0.05f, 0.003f}), Shade(colors.white, 0.7f));
            for (float x : {-0.022f, 0.0f, 0.022f})
                c.Paint(Rect({x - 0.003f, -0.022f}, {x + 0.003f, 0.017f}), Shade(colors.white, 0.7f));
            break;
        }
        case Face::DEAD:
            // Five points alternating between 0 and 0.012 make a wavy closed mouth. The tongue is
            // painted after it, so it hangs out over the line.
            c.Paint(Path({{-0.05f, 0.0f}, {-0.025f, 0.012f}, {0.0f, 0.0f}, {0.025f, 0.012f}, {0.05f, 0.0f}}, 0.011f),
                    colors.lips);
            c.Paint(Ellipse({0.02f, -0.025f}, 0.018f, 0.026f), Lined(Hex(0xE8677A), THIN));
            break;
        default:
            // The centre lies above the mouth and the arc runs through 270 degrees, so this is the
            // bottom of a circle: a smile whose lowest point is 0.04 - 0.055 = -0.015.
            c.Paint(Arc({0, 0.04f}, 0.055f, 228, 312, 0.02f), colors.lips);
            break;
    }
}

// ---- Limbs shared by most heroes ----------------------------------------------------------------------------

struct LimbColors {
    // The heroes fill this struct by position: upper arm, forearm, hand, trousers, boot, then the
    // two radii. The five colours have one type, so swapping two of them still compiles and shows
    // only in the picture.
    Rgba upper, lower, hand, pants, boot;
    // Half the thickness of a limb before the tapers below scale it. Arms and hands all derive
    // from it, so one number makes a hero slimmer or heavier.
    float armRadius = 0.075f;
    float legRadius = 0.115f;
};

// Hangs straight down from the shoulder at the origin. The rounded end at y -0.28 is wider than
// the top of the forearm (0.92 against 0.9 of the radius), which keeps the elbow covered when it
// bends.
void UpperArm(Canvas& c, const LimbColors& k, bool front) {
    const Rgba color = front ? k.upper : Back(k.upper);
    Cel(c, Taper({0, 0}, {0, -0.28f}, k.armRadius * 1.05f, k.armRadius * 0.92f), color, 0.035f);
}

// The forearm hangs from the elbow at the origin, and the fist is painted after it so that it
// covers the wrist. Hero painters call this first and add cuffs, bracers or sleeves on top.
void LowerArm(Canvas& c, const LimbColors& k, bool front) {
    const Rgba color = front ? k.lower : Back(k.lower);
    Cel(c, Taper({0, 0}, {0, -0.2f}, k.armRadius * 0.9f, k.armRadius * 0.8f), color, 0.03f);
    Cel(c, Circle({0.005f, -0.25f}, k.armRadius * 1.02f), front ? k.hand : Back(k.hand), 0.025f);
}

// The boot's shaft starts at -0.76 and rises to bootTop, which must stay above that. The foot
// itself is already as high as -0.66, so a bootTop of -0.7 adds nothing above it and gives a low
// shoe, while -0.55 gives a tall boot.
void Leg(Canvas& c, const LimbColors& k, bool front, float bootTop = -0.6f) {
    const Rgba pants = front ? k.pants : Back(k.pants);
    const Rgba boot = front ? k.boot : Back(k.boot);
    Cel(c, Taper({0, 0.02f}, {0.01f, -0.66f}, k.legRadius, k.legRadius * 0.82f), pants, 0.04f);
    // Foot and shaft are joined into one shape first, so that they get a single outline with no
    // line across the ankle. The foot reaches 0.2 forward but only 0.1 back, which makes it point
    // right.
    Cel(c, Union(Rect({-0.1f, -0.8f}, {0.2f, -0.66f}, 0.06f), Rect({-0.095f, -0.76f}, {0.09f, bootTop}, 0.04f)), boot,
        0.03f);
    // The sole repeats the foot's x range and bottom edge; if the foot changes, this strip has to
    // follow.
    c.Paint(Rect({-0.1f, -0.8f}, {0.2f, -0.775f}, 0.012f), Shade(boot, 0.6f));
}

// A rounded trapezoid torso from the hip (origin) to the shoulders.
Shape TorsoShape(float waist, float chest, float top, float bottom = -0.1f, float lean = 0.02f) {
    // The lean moves only the top edge, towards the side the hero faces. With waist 0.2, chest 0.3
    // and the default lean, the bottom runs from -0.2 to 0.2 and the top from -0.28 to 0.32.
    return Polygon({{-waist, bottom}, {waist, bottom}, {chest + lean, top}, {-chest + lean, top}}, 0.07f);
}

// ---- The heroes -----------------------------------------------------------------------------------------------

Hero Begin(std::string name, std::string look, Rgba main, Rgba accent, Rgba badge, Vec muzzle) {
    // Sets only what every hero must supply. Rig, sizes, face style and stand keep the defaults of
    // Hero until a hero function overrides them.
    Hero h;
    h.name = std::move(name);
    h.look = std::move(look);
    h.main = main;
    h.accent = accent;
    h.badge = badge;
    h.muzzle = muzzle;
    return h;
}

// How the whole hero holds his arms and weapons when he stands in a menu.
Pose Holding(float frontUpper, float frontLower, float frontWeapon, float backUpper, float backLower,
             float backWeapon) {
    // Each angle is relative to the part it hangs from, so a weapon's slant against the body is
    // the sum of its three angles. Fields not set here keep the defaults of Pose.
    Pose pose;
    pose.frontUpper = frontUpper;
    pose.frontLower = frontLower;
    pose.frontWeapon = frontWeapon;
    pose.backUpper = backUpper;
    pose.backLower = backLower;
    pose.backWeapon = backWeapon;
    return pose;
}

Hero Commando() {
    // The last argument is the muzzle measured from the grip. It is kept apart from the weapon's
    // drawing, so it has to be moved by hand when the barrel changes: here the barrel ends at 0.74
    // and the muzzle is at 0.76.
    Hero h = Begin("Commando", "a broad soldier in olive camouflage with a red headband and an assault rifle",
                   Hex(0x6B7B3A), Hex(0xD8342C), Hex(0xE2A84A), {0.76f, 0.07f});
    const Rgba skin = Hex(0xDDA077), olive = Hex(0x6B7B3A), dark = Hex(0x4A5626), light = Hex(0x8E9C52);
    const LimbColors limbs{skin, skin, skin, Hex(0x59652E), Hex(0x3B3026), 0.088f, 0.125f};
    h.rig.shoulder = {0.0f, 0.5f};
    // The part painters capture by value because they are called after this function has returned
    // and its local colours are gone.
    h.torso = [=](Canvas& c) {
        const Shape body = TorsoShape(0.2f, 0.3f, 0.62f);
        Cel(c, body, olive, 0.06f);
        // The camouflage blots run over the edge of the body: the one at x -0.2 reaches -0.28
        // where the side is at about -0.24. The clip trims them, and it must be popped before the
        // bandolier and belt.
        c.PushClip(body);
        for (Vec p : {Vec{-0.12f, 0.45f}, Vec{0.14f, 0.2f}, Vec{-0.05f, 0.05f}, Vec{0.2f, 0.52f}, Vec{-0.2f, 0.22f}}) {
            c.Paint(Ellipse(p, 0.08f, 0.05f), dark);
        }
        for (Vec p : {Vec{0.04f, 0.36f}, Vec{-0.16f, 0.02f}, Vec{0.18f, 0.02f}})
            c.Paint(Ellipse(p, 0.06f, 0.035f), light);
        c.PopClip();
        // Bandolier across the chest, with brass rounds.
        c.Paint(Capsule({-0.22f, 0.55f}, {0.2f, 0.02f}, 0.045f), Lined(Hex(0x6E4626), THIN));
        // Dividing by 4, one less than the number of rounds, puts the first and last exactly on
        // the end points; the third lands halfway at (-0.005, 0.28).
        for (int i = 0; i < 5; ++i) {
            const Vec p = Lerp({-0.15f, 0.46f}, {0.14f, 0.1f}, static_cast<float>(i) / 4.0f);
            c.Paint(RectAt(p, 0.03f, 0.05f, 0.01f), Lined(Gold(), 0.012f));
        }
        Cel(c, Rect({-0.22f, -0.12f}, {0.22f, -0.02f}, 0.03f), Hex(0x3B3026), 0.02f);
        c.Paint(RectAt({0.05f, -0.07f}, 0.07f, 0.06f, 0.01f), Lined(Gold(), 0.012f));
    };
    // Using h.accent inside the painter makes the capture copy the whole hero as he is at this
    // point, so the accent must already be set. Begin has done that.
    h.head = [=](Canvas& c) {
        Cel(c, Capsule({0, -0.02f}, {0.02f, 0.1f}, 0.08f), skin, 0.02f);
        const Shape skull = Union(Circle({0.04f, 0.28f}, 0.25f), Rect({-0.14f, 0.05f}, {0.27f, 0.3f}, 0.1f));
        Cel(c, skull, skin, 0.05f);
        // The stubble reaches down to y 0 and out to x 0.3, beyond the jaw, so it is clipped to
        // the skull.
        c.PushClip(skull);
        c.Paint(Rect({0.0f, 0.0f}, {0.3f, 0.12f}, 0.05f), WithAlpha(Hex(0x6A4A3A), 0.25f));  // stubble
        c.PopClip();
        Cel(c, Union(Rect({-0.22f, 0.38f}, {0.26f, 0.58f}, 0.08f), Circle({-0.12f, 0.38f}, 0.1f)), Hex(0x3A2A1E),
            0.03f);
        Ear(c, skin);
        // Headband with its knot and tails flying back.
        c.Paint(Path({{-0.25f, 0.44f}, {-0.38f, 0.36f}, {-0.46f, 0.4f}}, 0.03f), Lined(h.accent, THIN));
        c.Paint(Path({{-0.25f, 0.43f}, {-0.36f, 0.3f}, {-0.44f, 0.28f}}, 0.028f), Lined(Shade(h.accent, 0.8f), THIN));
        // The band goes on after the tails and covers their roots, and after the hair, so that it
        // wraps around both.
        Cel(c, Polygon({{-0.24f, 0.4f}, {0.3f, 0.43f}, {0.3f, 0.5f}, {-0.24f, 0.48f}}, 0.01f), h.accent, 0.02f);
        // The nose, centred at 0.3, sticks out past the skull's edge at 0.29; that bump is what
        // turns the round head to the right.
        Cel(c, Circle({0.3f, 0.22f}, 0.045f), skin, 0.015f);
    };
    h.upperArm = [=](Canvas& c, bool front) {
        UpperArm(c, limbs, front);
        // The sleeve is painted over the bare arm and reaches above the shoulder joint, so it also
        // hides the seam with the torso.
        c.Paint(Rect({-0.09f, -0.02f}, {0.09f, 0.08f}, 0.04f), Lined(front ? olive : Back(olive), THIN));
    };
    h.lowerArm = [=](Canvas& c, bool front) {
        LowerArm(c, limbs, front);
        c.Paint(Rect({-0.075f, -0.19f}, {0.075f, -0.14f}, 0.02f),
                Lined(front ? Hex(0x3B3026) : Back(Hex(0x3B3026)), THIN));
    };
    h.leg = [=](Canvas& c, bool front) {
        Leg(c, limbs, front);
        const Rgba spot = front ? dark : Back(dark);
        // These spots have no clip, so they have to stay within the width of the trouser leg.
        c.Paint(Ellipse({0.03f, -0.2f}, 0.05f, 0.03f), spot);
        c.Paint(Ellipse({-0.04f, -0.45f}, 0.04f, 0.025f), spot);
    };
    // A picture is centred on the grip, so its size must cover the longer side twice: a width of
    // 1.6 gives 0.8 each way, enough for the barrel end at 0.74, though the stock reaches only
    // -0.42.
    h.weaponSize = {1.6f, 0.5f};
    h.weapon = [=](Canvas& c) {
        const Rgba metal = Hex(0x3D4550), wood = Hex(0x8A5A35);
        Cel(c, Polygon({{-0.4f, -0.02f}, {-0.12f, 0.04f}, {-0.1f, 0.1f}, {-0.42f, 0.1f}}, 0.02f), wood, 0.02f);
        Cel(c, Rect({-0.14f, 0.02f}, {0.38f, 0.12f}, 0.02f), metal, 0.02f);
        Cel(c, Rect({0.36f, 0.05f}, {0.74f, 0.09f}, 0.01f), metal, 0.0f);
        Cel(c, Rect({0.4f, 0.02f}, {0.5f, 0.1f}, 0.02f), Hex(0x2A3038), 0.0f);
        Cel(c, Polygon({{0.06f, 0.02f}, {0.15f, 0.02f}, {0.2f, -0.16f}, {0.1f, -0.17f}}, 0.015f), metal, 0.02f);
        Cel(c, Polygon({{-0.06f, 0.02f}, {0.01f, 0.02f}, {0.0f, -0.09f}, {-0.06f, -0.09f}}, 0.015f), wood, 0.0f);
        c.Paint(Rect({-0.05f, 0.13f}, {0.2f, 0.17f}, 0.01f), Lined(metal, THIN));
    };
    // The near arm adds up to 40 + 40 - 75 = 5 degrees, which holds the rifle almost level.
    h.stand = Holding(40, 40, -75, 55, 50, 0);
    return h;
}

Hero RoboCop() {
    Hero h = Begin("RoboCop",
                   "a tall steel cyborg with a dark visor, a glowing chest light and a laser cannon on each forearm",
                   Hex(0xA9B8C8), Hex(0x37D6FF), Hex(0x2F4A6A), {0.44f, 0.01f});
    // The accent is copied into a local colour so that the painters capture just that and not the
    // whole hero.
    const Rgba steel = Hex(0xB4C2D0), dark = Hex(0x566476), skin = Hex(0xE2B08C), glow = h.accent;
    const LimbColors limbs{steel, steel, dark, steel, dark, 0.085f, 0.13f};
    h.rig.hip = {0.0f, 0.84f};
    // The neck joint lies 0.04 below the chest's top edge at 0.64, so the head's neck piece,
    // painted later, overlaps the chest and leaves no gap when the head turns.
    h.rig.neck = {0.02f, 0.6f};
    h.rig.shoulder = {0.0f, 0.5f};
    h.face.brow = Hex(0x6A7888);
    h.torso = [=](Canvas& c) {
        // The dark waist goes down first, and the chest plate and hip belt then cover its upper
        // and lower ends.
        Cel(c, Rect({-0.14f, -0.14f}, {0.16f, 0.1f}, 0.05f), dark, 0.03f);
        const Shape chest = Polygon({{-0.2f, 0.06f}, {0.22f, 0.06f}, {0.32f, 0.64f}, {-0.26f, 0.64f}}, 0.06f);
        Cel(c, chest, steel, 0.06f);
        c.Paint(Polygon({{-0.1f, 0.1f}, {0.14f, 0.1f}, {0.2f, 0.42f}, {-0.14f, 0.42f}}, 0.03f),
                Lined(Shade(steel, 1.15f), THIN));
        c.Paint(Rect({-0.22f, 0.48f}, {0.28f, 0.51f}), Shade(steel, 0.75f));
        // The halo comes before the lamp, so the disc and its white highlight stay crisp on top of
        // the soft light.
        Glow(c, {0.06f, 0.3f}, 0.16f, glow);
        c.Paint(Circle({0.06f, 0.3f}, 0.05f), Lined(glow, THIN));
        c.Paint(Circle({0.05f, 0.31f}, 0.02f), White());
        Cel(c, Rect({-0.2f, -0.12f}, {0.22f, -0.03f}, 0.03f), Shade(steel, 0.85f), 0.02f);
    };
    h.head = [=](Canvas& c) {
        Cel(c, Rect({-0.07f, -0.04f}, {0.09f, 0.12f}, 0.03f), dark, 0.02f);
        Cel(c, Rect({-0.1f, 0.02f}, {0.28f, 0.26f}, 0.1f), skin, 0.04f);  // the chin, the one human part
        const Shape helmet = Union(Circle({0.03f, 0.32f}, 0.25f), Rect({-0.22f, 0.16f}, {0.3f, 0.44f}, 0.08f));
        // The helmet is cut off along a slightly slanted line near y 0.19, which leaves the chin
        // painted just before it uncovered.
        Cel(c, Intersect(helmet, Above(0.19f, -0.04f)), steel, 0.05f);
        Cel(c, Rect({0.02f, 0.25f}, {0.33f, 0.35f}, 0.04f), Hex(0x1C2330), 0.0f);   // visor
        c.Paint(Rect({-0.16f, 0.24f}, {-0.04f, 0.33f}, 0.03f), Lined(dark, THIN));  // ear plate
        c.Paint(Capsule({-0.1f, 0.5f}, {0.14f, 0.52f}, 0.02f), Shade(steel, 1.2f));
    };
    h.upperArm = [=](Canvas& c, bool front) {
        UpperArm(c, limbs, front);
        Cel(c, Ellipse({0.0f, 0.0f}, 0.12f, 0.1f), front ? steel : Back(steel), 0.04f);  // shoulder plate
    };
    h.lowerArm = [=](Canvas& c, bool front) { LowerArm(c, limbs, front); };
    h.leg = [=](Canvas& c, bool front) {
        Leg(c, limbs, front, -0.55f);
        c.Paint(Circle({0.02f, -0.33f}, 0.06f), Lined(front ? dark : Back(dark), THIN));  // knee joint
    };
    h.weaponSize = {0.9f, 0.4f};
    h.weapon = [=](Canvas& c) {
        // A cannon clamped over the fist: barrel forward, emitter ring at the muzzle.
        Cel(c, Rect({-0.16f, -0.08f}, {0.22f, 0.1f}, 0.05f), steel, 0.03f);
        Cel(c, Rect({0.18f, -0.04f}, {0.4f, 0.06f}, 0.02f), dark, 0.0f);
        c.Paint(Ring({0.4f, 0.01f}, 0.045f, 0.02f), Lined(glow, 0.0f));
        Glow(c, {0.42f, 0.01f}, 0.08f, glow);
        c.Paint(Rect({-0.1f, 0.03f}, {0.12f, 0.06f}, 0.01f), glow);
    };
    h.eyes = [](Canvas& c, Face face) {
        // The visor's lights are the robot's eyes.
        const Rgba red = Hex(0xFF4A4A);
        // Paints one light in three layers that must keep this order: a soft halo grown by 0.02,
        // the red shape, and a pale core shrunk by 0.008. A shape much thinner than that shrink
        // would lose its core.
        auto light = [&](const Shape& s) {
            c.Paint(Grow(s, 0.02f), Soft(WithAlpha(red, 0.5f), 0.03f));
            c.Paint(s, red);
            c.Paint(Grow(s, -0.008f), Hex(0xFFD6D6));
        };
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -0.06f : 0.06f;
            // Points towards the other eye, so the angry stroke below slopes down to the nose on
            // both sides: from 0.016 at the outer end to -0.01 at the inner one.
            const float inner = side == 0 ? 1.0f : -1.0f;
            switch (face) {
                case Face::LAUGH:
                    light(Arc({x, -0.015f}, 0.03f, 20, 160, 0.016f));
                    break;
                case Face::SURPRISED:
                    light(Circle({x, 0.0f}, 0.026f));
                    break;
                case Face::ANGRY:
                    light(Capsule({x - 0.03f * inner, 0.016f}, {x + 0.03f * inner, -0.01f}, 0.011f));
                    break;
                case Face::DEAD:
                    // The dead crosses bypass the light helper, so they have no halo or pale core
                    // and look switched off.
                    c.Paint(Capsule({x - 0.02f, -0.02f}, {x + 0.02f, 0.02f}, 0.008f), Hex(0x6A3A3A));
                    c.Paint(Capsule({x - 0.02f, 0.02f}, {x + 0.02f, -0.02f}, 0.008f), Hex(0x6A3A3A));
                    break;
                default:
                    light(Capsule({x - 0.028f, 0.0f}, {x + 0.028f, 0.0f}, 0.011f));
                    break;
            }
        }
    };
    // Reads h.weapon here, so it has to come after that painter is set. The name is what PaintHero
    // searches for, and the attach text must start with "hand" for AddHeroes to place the picture
    // at the hand; the empty place is then ignored.
    h.extras.push_back(
        {"WeaponBack", "the second forearm cannon, for the far hand", {0.9f, 0.4f}, "hand, far arm", {}, h.weapon});
    // Both arms add up to zero (35 + 55 - 90 and 55 + 45 - 100), so both cannons point level.
    h.stand = Holding(35, 55, -90, 55, 45, -100);
    return h;
}

Hero Agent() {
    Hero h =
        Begin("Agent",
              "a slim agent in a black suit, white shirt and black tie, with dark sunglasses and a pistol in each hand",
              Hex(0x2B2E38), Hex(0xF2F2F2), Hex(0xB8403A), {0.27f, 0.045f});
    const Rgba suit = Hex(0x2B2E38), shirt = Hex(0xF2F2F2), skin = Hex(0xF0C39E), tie = Hex(0x14161C);
    const LimbColors limbs{suit, suit, skin, suit, Hex(0x121318), 0.068f, 0.105f};
    h.face.brow = Hex(0x2A1E16);
    h.torso = [=](Canvas& c) {
        const Shape body = TorsoShape(0.17f, 0.24f, 0.62f);
        Cel(c, body, suit, 0.05f);
        // Shirt, tie and lapels are layered in that order over the suit: the tie lies on the
        // shirt, and the lapels cover the shirt's side edges.
        c.Paint(Polygon({{-0.02f, 0.0f}, {0.14f, 0.0f}, {0.2f, 0.6f}, {-0.08f, 0.6f}}), Fill(shirt));
        c.Paint(Polygon({{0.05f, 0.58f}, {0.09f, 0.58f}, {0.11f, 0.16f}, {0.06f, 0.1f}, {0.02f, 0.16f}}), Fill(tie));
        c.Paint(Polygon({{-0.1f, 0.62f}, {0.0f, 0.3f}, {0.04f, 0.6f}}, 0.005f), Lined(Shade(suit, 1.15f), THIN));
        c.Paint(Polygon({{0.2f, 0.62f}, {0.13f, 0.32f}, {0.12f, 0.6f}}, 0.005f), Lined(Shade(suit, 1.15f), THIN));
        Cel(c, Rect({-0.18f, -0.11f}, {0.18f, -0.04f}, 0.02f), Hex(0x121318), 0.0f);
    };
    h.head = [=](Canvas& c) {
        Cel(c, Capsule({0, -0.02f}, {0.02f, 0.1f}, 0.065f), skin, 0.02f);
        Cel(c, Circle({0.04f, 0.27f}, 0.24f), skin, 0.05f);
        Cel(c, Union(Rect({-0.2f, 0.34f}, {0.22f, 0.53f}, 0.1f), Circle({-0.16f, 0.3f}, 0.08f)), Hex(0x2A1E16), 0.03f);
        c.Paint(Capsule({-0.08f, 0.48f}, {0.15f, 0.49f}, 0.012f), Hex(0x54402F));  // combed shine
        Ear(c, skin);
        c.Paint(Path({{-0.04f, 0.22f}, {-0.06f, 0.12f}, {-0.02f, 0.04f}}, 0.01f), Hex(0x3A3F4A));  // earpiece wire
        Cel(c, Circle({0.28f, 0.22f}, 0.04f), skin, 0.015f);
    };
    h.upperArm = [=](Canvas& c, bool front) { UpperArm(c, limbs, front); };
    h.lowerArm = [=](Canvas& c, bool front) {
        LowerArm(c, limbs, front);
        // The cuff sits just above the fist, on top of the sleeve, and shows as a thin band of
        // shirt between the two.
        c.Paint(Rect({-0.065f, -0.2f}, {0.065f, -0.16f}, 0.015f), Lined(front ? shirt : Back(shirt), THIN));
    };
    h.leg = [=](Canvas& c, bool front) {
        Leg(c, limbs, front, -0.7f);
        // A faint black layer darkens whatever lies under it, so the same colour works for the
        // near and the far leg.
        c.Paint(Rect({-0.04f, -0.62f}, {0.06f, 0.0f}, 0.02f), WithAlpha(Hex(0x000000), 0.12f));  // crease
    };
    h.weaponSize = {0.56f, 0.36f};
    h.weapon = [=](Canvas& c) {
        const Rgba gun = Hex(0x4A505C);
        Cel(c, Rect({-0.06f, 0.0f}, {0.26f, 0.09f}, 0.02f), gun, 0.02f);
        Cel(c, Polygon({{-0.06f, 0.02f}, {0.05f, 0.02f}, {0.03f, -0.14f}, {-0.07f, -0.13f}}, 0.015f), Hex(0x2E323A),
            0.0f);
        c.Paint(Rect({0.0f, 0.06f}, {0.24f, 0.075f}), Shade(gun, 1.3f));
    };
    h.extras.push_back(
        {"WeaponBack", "the second pistol, for the far hand", {0.56f, 0.36f}, "hand, far arm", {}, h.weapon});
    h.face.lashes = false;
    h.eyes = [](Canvas& c, Face face) {
        // Dark glasses: the expression is in the frames' tilt and the shine.
        const Rgba lens = Hex(0x15171D);
        float tilt = 0.0f, lift = 0.0f;
        // Each expression sets either the tilt or the lift; a resting face leaves both at zero,
        // with the glasses level.
        if (face == Face::ANGRY) tilt = 12.0f;
        if (face == Face::SURPRISED) lift = 0.025f;
        if (face == Face::LAUGH) lift = 0.012f;
        if (face == Face::DEAD) tilt = -14.0f;
        // The bridge follows the lift but not the tilt, because each lens turns about its own
        // centre and the bridge stays between them.
        c.Paint(Capsule({-0.06f, lift + 0.02f}, {0.07f, lift + 0.02f}, 0.01f), lens);
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -0.064f : 0.056f;
            const float s = side == 0 ? 0.86f : 1.0f;
            // The far lens turns the opposite way, so the pair slants symmetrically: an angry face
            // gives 12 degrees near and -12 far.
            const float t = side == 0 ? -tilt : tilt;
            At(c, {x, lift}, t, s, [&] {
                // A laugh swaps the rounded rectangle for an ellipse with its top cut off at
                // 0.018.
                const Shape glass = face == Face::LAUGH ? Intersect(Ellipse({0, 0}, 0.056f, 0.05f), Below(0.018f))
                                                        : Rect({-0.056f, -0.04f}, {0.056f, 0.03f}, 0.025f);
                c.Paint(glass, Lined(lens, THIN));
                c.Paint(Capsule({-0.025f, 0.012f}, {0.0f, -0.018f}, 0.008f), WithAlpha(White(), 0.6f));
                if (face == Face::SURPRISED) c.Paint(Circle({0.02f, -0.005f}, 0.012f), White());
                if (face == Face::DEAD)
                    c.Paint(Path({{-0.04f, 0.02f}, {0.0f, -0.01f}, {0.03f, 0.01f}}, 0.005f), White());
            });
        }
    };
    h.stand = Holding(25, 30, -65, 40, 30, -60);
    return h;
}

Hero Jedi() {
    Hero h = Begin("Jedi", "a monk in a brown robe over a cream tunic, hood down, who throws a glowing blue orb",
                   Hex(0x7A5230), Hex(0x7FD8FF), Hex(0x3C7FA8), {0.0f, 0.0f});
    const Rgba robe = Hex(0x7A5230), tunic = Hex(0xE9D8B0), skin = Hex(0xE6B48E), glow = h.accent;
    const LimbColors limbs{robe, tunic, skin, Hex(0xCDB98E), Hex(0x5A3D25), 0.085f, 0.11f};
    h.face.brow = Hex(0x5A3A22);
    // Centred on the hip, a height of 1.6 reaches 0.8 both ways, which holds the shoulders at 0.62
    // and the skirt's hem at -0.42.
    h.torsoSize = {0.9f, 1.6f};
    h.torso = [=](Canvas& c) {
        // The robe's skirt falls over the thighs, so it is part of the torso and the legs swing below it.
        Cel(c, Polygon({{-0.28f, -0.42f}, {0.3f, -0.42f}, {0.2f, 0.1f}, {-0.2f, 0.1f}}, 0.05f), robe, 0.05f);
        c.Paint(Polygon({{-0.02f, -0.42f}, {0.12f, -0.42f}, {0.1f, 0.05f}, {0.0f, 0.05f}}), Fill(Shade(tunic, 0.9f)));
        const Shape body = TorsoShape(0.19f, 0.25f, 0.62f, -0.05f);
        Cel(c, body, tunic, 0.05f);
        c.Paint(Polygon({{-0.24f, 0.62f}, {-0.05f, 0.62f}, {0.14f, 0.0f}, {-0.19f, 0.0f}}, 0.01f), Lined(robe, THIN));
        c.Paint(Polygon({{0.3f, 0.62f}, {0.16f, 0.62f}, {0.1f, 0.2f}, {0.22f, 0.18f}}, 0.01f), Lined(robe, THIN));
        Cel(c, Rect({-0.22f, -0.06f}, {0.24f, 0.04f}, 0.03f), Hex(0x4A3220), 0.0f);
        c.Paint(Capsule({0.1f, 0.0f}, {0.14f, -0.22f}, 0.018f), Hex(0x4A3220));
    };
    h.head = [=](Canvas& c) {
        // The hood comes first so that the neck and head lie in front of it.
        Cel(c, Ellipse({-0.16f, 0.12f}, 0.2f, 0.14f), robe, 0.04f);  // hood lying on the shoulders
        Cel(c, Capsule({0, -0.02f}, {0.02f, 0.1f}, 0.07f), skin, 0.02f);
        Cel(c, Circle({0.04f, 0.27f}, 0.245f), skin, 0.05f);
        Cel(c, Union({Circle({-0.05f, 0.42f}, 0.18f), Circle({0.1f, 0.46f}, 0.14f), Circle({-0.18f, 0.3f}, 0.1f)}),
            Hex(0x6B4423), 0.04f);
        Ear(c, skin);
        Cel(c, Circle({0.28f, 0.22f}, 0.042f), skin, 0.015f);
    };
    h.upperArm = [=](Canvas& c, bool front) { UpperArm(c, limbs, front); };
    h.lowerArm = [=](Canvas& c, bool front) {
        const Rgba sleeve = front ? robe : Back(robe);
        LowerArm(c, limbs, front);
        // The sleeve flares to 0.11 at the wrist and ends at y -0.17, above the fist centred at
        // -0.25, so the hand sticks out of it.
        Cel(c, Polygon({{-0.08f, 0.02f}, {0.08f, 0.02f}, {0.11f, -0.17f}, {-0.11f, -0.17f}}, 0.02f), sleeve, 0.03f);
    };
    h.leg = [=](Canvas& c, bool front) { Leg(c, limbs, front, -0.58f); };
    h.weaponSize = {0.44f, 0.44f};
    h.weapon = [=](Canvas& c) {
        Glow(c, {0, 0}, 0.22f, glow);
        c.Paint(Circle({0, 0}, 0.1f), Lined(glow, THIN));
        c.Paint(Circle({-0.025f, 0.025f}, 0.05f), Shade(glow, 1.6f));
    };
    // PaintHero doesn't look for this extra, so the thrown orb appears in the catalogue but not in
    // the assembled figure; the smaller orb in the hand is the weapon painter above.
    h.extras.push_back({"Orb",
                        "the thrown orb (the \"BallNode\" picture), glowing",
                        {0.9f, 0.9f},
                        "the orb's own node",
                        {},
                        [=](Canvas& c) {
                            Glow(c, {0, 0}, 0.45f, glow);
                            c.Paint(Circle({0, 0}, 0.2f), Lined(glow, LINE));
                            c.Paint(Ring({0, 0}, 0.13f, 0.03f), Shade(glow, 1.4f));
                            c.Paint(Circle({-0.05f, 0.05f}, 0.08f), Shade(glow, 1.8f));
                        }});
    h.stand = Holding(50, 60, 0, 15, 10, 0);
    return h;
}

Hero KillBill() {
    Hero h =
        Begin("KillBill", "a swordswoman in a yellow jumpsuit with black stripes and a blonde ponytail, with a katana",
              Hex(0xF5C518), Hex(0x1B1B1B), Hex(0x2E2A33), {0.96f, 0.06f});
    const Rgba suit = Hex(0xF5C518), stripe = Hex(0x1B1B1B), skin = Hex(0xF3C7A5), hair = Hex(0xF6DA7A);
    const LimbColors limbs{suit, suit, skin, suit, Hex(0xF5C518), 0.064f, 0.1f};
    h.face.brow = Hex(0xB88A2E);
    h.face.lashes = true;
    h.face.lips = Hex(0xC23A4A);
    // Hip and neck are both set lower to suit a smaller figure. The neck again ends up 0.04 below
    // the torso's top edge, here at 0.6.
    h.rig.hip = {0.0f, 0.82f};
    h.rig.neck = {0.02f, 0.56f};
    h.torso = [=](Canvas& c) {
        const Shape body = Polygon(
            {{-0.16f, -0.1f}, {0.16f, -0.1f}, {0.12f, 0.28f}, {0.22f, 0.6f}, {-0.18f, 0.6f}, {-0.13f, 0.28f}}, 0.07f);
        Cel(c, body, suit, 0.05f);
        // The side stripe is drawn as a plain slanted band that runs past the body at top, bottom
        // and back; the clip gives it the body's curved edge.
        c.PushClip(body);
        c.Paint(Polygon({{-0.26f, -0.2f}, {-0.17f, -0.2f}, {-0.11f, 0.7f}, {-0.2f, 0.7f}}), stripe);
        c.PopClip();
        c.Paint(Polygon({{0.0f, 0.62f}, {0.12f, 0.62f}, {0.06f, 0.46f}}), Fill(stripe));
    };
    h.head = [=](Canvas& c) {
        Cel(c, Capsule({0, -0.02f}, {0.02f, 0.1f}, 0.06f), skin, 0.02f);
        Cel(c, Ellipse({0.05f, 0.27f}, 0.23f, 0.24f), skin, 0.05f);
        Cel(c, Union({Circle({-0.04f, 0.36f}, 0.22f), Rect({-0.24f, 0.1f}, {-0.05f, 0.36f}, 0.08f)}), hair, 0.04f);
        Cel(c, Polygon({{0.0f, 0.52f}, {0.28f, 0.44f}, {0.3f, 0.36f}, {0.16f, 0.4f}, {0.06f, 0.34f}}, 0.03f), hair,
            0.02f);  // bangs
        Cel(c, Circle({0.27f, 0.22f}, 0.035f), skin, 0.01f);
    };
    h.upperArm = [=](Canvas& c, bool front) {
        UpperArm(c, limbs, front);
        c.Paint(Capsule({-0.03f, 0.0f}, {-0.03f, -0.26f}, 0.018f), stripe);
    };
    h.lowerArm = [=](Canvas& c, bool front) { LowerArm(c, limbs, front); };
    h.leg = [=](Canvas& c, bool front) {
        Leg(c, limbs, front, -0.68f);
        c.Paint(Capsule({-0.05f, 0.0f}, {-0.045f, -0.62f}, 0.022f), front ? stripe : Back(stripe));
        // Covers the sole that Leg has just painted: 0.03 high against 0.025, with the same width,
        // so none of the yellow shade shows.
        c.Paint(Rect({-0.1f, -0.8f}, {0.2f, -0.77f}, 0.012f), stripe);
        c.Paint(Capsule({0.02f, -0.72f}, {0.14f, -0.7f}, 0.012f), stripe);
    };
    // The blade's tip at 0.96 decides the width: 2.0 gives 1.0 on each side of the grip, most of
    // it empty behind the hilt.
    h.weaponSize = {2.0f, 0.3f};
    h.weapon = [=](Canvas& c) {
        const Rgba blade = Hex(0xDDE6EE);
        Cel(c, Polygon({{0.08f, 0.0f}, {0.86f, 0.03f}, {0.96f, 0.08f}, {0.08f, 0.05f}}, 0.01f), blade, 0.015f);
        c.Paint(Capsule({0.12f, 0.035f}, {0.84f, 0.05f}, 0.006f), Shade(blade, 1.3f));
        Cel(c, Ellipse({0.07f, 0.025f}, 0.025f, 0.06f), Gold(), 0.0f);
        Cel(c, Rect({-0.2f, 0.0f}, {0.05f, 0.05f}, 0.02f), stripe, 0.0f);
        for (float x : {-0.15f, -0.08f, -0.01f}) c.Paint(Capsule({x, 0.0f}, {x + 0.03f, 0.05f}, 0.006f), Hex(0x8A1A1A));
    };
    // A separate picture so that a clip can swing it. Its place is measured from the neck joint,
    // and PaintHero and Portrait paint it before the head, so its root disappears behind the hair.
    h.extras.push_back({"Hair",
                        "her ponytail, swinging from the back of the head",
                        {0.8f, 1.0f},
                        "head",
                        {-0.2f, 0.36f},
                        [=](Canvas& c) {
                            // The two tapers share the point (-0.2, -0.2) and the radius 0.07, so
                            // the bend has no step; joining them first gives one outline.
                            Cel(c,
                                Union(Taper({0, 0}, {-0.2f, -0.2f}, 0.085f, 0.07f),
                                      Taper({-0.2f, -0.2f}, {-0.3f, -0.44f}, 0.07f, 0.025f)),
                                hair, 0.03f);
                            c.Paint(Circle({0, 0}, 0.05f), Lined(Hex(0x1B1B1B), THIN));
                        }});
    h.stand = Holding(20, 40, 70, 25, 15, 0);
    return h;
}

Hero SpartanWarrior() {
    Hero h =
        Begin("SpartanWarrior",
              "a warrior with a crested bronze helmet, a red cape, a bronze breastplate, a spear and a round shield",
              Hex(0xC8862E), Hex(0xC8302C), Hex(0x8E2A26), {1.08f, 0.0f});
    const Rgba bronze = Hex(0xD49A3A), skin = Hex(0xD9986C), red = h.accent, leather = Hex(0x7A4A26);
    const LimbColors limbs{skin, skin, skin, skin, leather, 0.082f, 0.115f};
    h.face.brow = Hex(0x3A2416);
    h.headSize = {1.0f, 1.6f};  // the crest rises above the helmet
    h.torso = [=](Canvas& c) {
        // The skirt strips are 0.08 wide at steps of 0.09, from -0.18 to 0.18, leaving slits of
        // 0.01. Their tops reach up to -0.02 so that the breastplate, painted next, covers the
        // ends.
        for (int i = 0; i < 5; ++i) {
            const float x = -0.18f + 0.09f * static_cast<float>(i);
            Cel(c, Rect({x - 0.04f, -0.32f}, {x + 0.04f, -0.02f}, 0.02f), leather, 0.015f);
        }
        const Shape plate = TorsoShape(0.19f, 0.27f, 0.62f);
        Cel(c, plate, bronze, 0.06f);
        c.Paint(Arc({0.0f, 0.28f}, 0.1f, 200, 340, 0.02f), Shade(bronze, 0.7f));
        c.Paint(Arc({0.12f, 0.28f}, 0.1f, 200, 340, 0.02f), Shade(bronze, 0.7f));
        c.Paint(Capsule({0.06f, 0.05f}, {0.06f, 0.2f}, 0.012f), Shade(bronze, 0.7f));
        Shine(c, {-0.08f, 0.45f}, 0.06f, 0.03f, 0.4f);
        Cel(c, Rect({-0.21f, -0.1f}, {0.21f, -0.01f}, 0.03f), leather, 0.0f);
    };
    h.head = [=](Canvas& c) {
        Cel(c, Capsule({0, -0.02f}, {0.02f, 0.1f}, 0.075f), skin, 0.02f);
        Cel(c, Circle({0.04f, 0.27f}, 0.24f), skin, 0.05f);
        // Crest first, so the helmet's rim overlaps its root.
        Cel(c, Union(Ellipse({-0.06f, 0.6f}, 0.28f, 0.12f), Rect({-0.3f, 0.5f}, {-0.1f, 0.62f}, 0.05f)), red, 0.04f);
        for (float x : {-0.24f, -0.12f, 0.0f, 0.12f})
            c.Paint(Capsule({x, 0.58f}, {x + 0.04f, 0.66f}, 0.008f), Shade(red, 0.75f));
        // The face opening is cut out of the helmet: one rectangle for the eyes and a second that
        // opens the front down past the chin. Both run to x 0.4, beyond the helmet's rim at 0.29,
        // so the opening breaks through the front edge.
        const Shape helmet =
            Subtract(Union(Circle({0.02f, 0.32f}, 0.27f), Rect({-0.26f, 0.02f}, {-0.02f, 0.36f}, 0.06f)),
                     Union(Rect({0.04f, 0.14f}, {0.4f, 0.34f}, 0.04f), Rect({0.16f, -0.2f}, {0.4f, 0.3f}, 0.04f)));
        Cel(c, helmet, bronze, 0.06f);
        c.Paint(Capsule({-0.2f, 0.42f}, {0.25f, 0.46f}, 0.012f), Shade(bronze, 1.3f));
        // Put back after the cut as a bar across the front of the eye opening.
        Cel(c, Rect({0.16f, 0.14f}, {0.21f, 0.3f}, 0.02f), bronze, 0.0f);  // nose guard
    };
    h.upperArm = [=](Canvas& c, bool front) { UpperArm(c, limbs, front); };
    h.lowerArm = [=](Canvas& c, bool front) {
        LowerArm(c, limbs, front);
        Cel(c, Rect({-0.075f, -0.18f}, {0.075f, -0.04f}, 0.03f), front ? bronze : Back(bronze), 0.02f);
    };
    h.leg = [=](Canvas& c, bool front) {
        Leg(c, limbs, front, -0.74f);
        Cel(c, Rect({-0.09f, -0.64f}, {0.1f, -0.38f}, 0.05f), front ? bronze : Back(bronze), 0.02f);
        c.Paint(Capsule({-0.08f, -0.7f}, {0.12f, -0.73f}, 0.01f), Shade(leather, 0.7f));
    };
    h.weaponSize = {2.2f, 0.26f};
    h.weapon = [=](Canvas& c) {
        Cel(c, Rect({-0.62f, -0.025f}, {0.85f, 0.025f}, 0.02f), Hex(0x8A5A30), 0.0f);
        Cel(c, Polygon({{0.82f, 0.0f}, {0.92f, 0.07f}, {1.08f, 0.0f}, {0.92f, -0.07f}}, 0.01f), bronze, 0.015f);
        Cel(c, Polygon({{-0.6f, 0.03f}, {-0.7f, 0.0f}, {-0.6f, -0.03f}}, 0.005f), bronze, 0.0f);
        c.Paint(Rect({-0.06f, -0.035f}, {0.1f, 0.035f}, 0.01f), Lined(leather, THIN));
    };
    // PaintHero recognises this name and paints it in front of the body. The attach text starts
    // with "hand", so AddHeroes lists it at the hand point.
    h.extras.push_back({"Shield",
                        "the round bronze shield, strapped to the far forearm",
                        {0.86f, 0.86f},
                        "hand, far arm",
                        {},
                        [=](Canvas& c) {
                            Cel(c, Circle({0, 0}, 0.38f), bronze, 0.07f);
                            c.Paint(Ring({0, 0}, 0.32f, 0.03f), Shade(bronze, 0.72f));
                            c.Paint(Star({0, 0}, 0.17f, 0.07f, 5, 90, 0.01f), Lined(red, THIN));
                            Shine(c, {-0.14f, 0.18f}, 0.08f, 0.04f, 0.45f);
                        }});
    // Found by name in PaintHero, which paints it before everything else. Its joint is the hip and
    // not the neck, so a turn swings the whole cape about the hip.
    h.extras.push_back(
        {"Cape", "the red cape, hanging from the neck behind the body", {1.3f, 1.8f},
         "hip, behind everything",
         {},
         [=](Canvas& c) {
             Cel(c, Polygon({{-0.05f, 0.62f}, {0.1f, 0.6f}, {-0.1f, -0.2f}, {-0.5f, -0.7f}, {-0.42f, -0.15f}}, 0.05f),
                 red, 0.06f);
         }});
    // The near arm adds up to 30 + 60 - 20 = 70 degrees, so the spear is held steeply, not level.
    h.stand = Holding(30, 60, -20, 40, 70, 0);
    return h;
}

}  // namespace

// Built on the first call and shared afterwards. AddHeroes hands out painters that refer to these
// heroes and their extras, so the list must stay static and unchanged; a temporary list would
// leave them dangling.
const std::vector<Hero>& Heroes() {
    static const std::vector<Hero> heroes = {Commando(), RoboCop(), Agent(), Jedi(), KillBill(), SpartanWarrior()};
    return heroes;
}

void PaintFaceEyes(Canvas& c, const Hero& hero, Face face) {
    // A hero's own eye painter replaces the shared eyes completely, so the eye colours and lashes
    // of his face style don't apply to it.
    if (hero.eyes)
        hero.eyes(c, face);
    else
        Eyes(c, face, hero.face);
}
// There is no override for brows or mouth, so heroes with a visor or dark glasses still get the
// shared ones in their own style.
void PaintFaceBrows(Canvas& c, const Hero& hero, Face face) {
    Brows(c, face, hero.face.brow);
}
void PaintFaceMouth(Canvas& c, const Hero& hero, Face face) {
    Mouth(c, face, hero.face);
}

// Returns the first extra with this exact name, or null, which callers read as "this hero has
// none". The pointer refers into hero.extras and lasts only as long as that list is left alone.
const Hero::Extra* FindExtra(const Hero& hero, const std::string& name) {
    for (const Hero::Extra& extra : hero.extras) {
        if (extra.name == name) return &extra;
    }
    return nullptr;
}

// Paints strictly from back to front: cape, far arm and what it holds, far leg, near leg, torso,
// hair, head, face, shield, near arm, weapon. Each At opens a frame at a joint, so a child's angle
// adds to those of its parents.
void PaintHero(Canvas& c, const Hero& hero, const Pose& pose) {
    const Rig& r = hero.rig;
    // All parts hang from the hip, so adding the lift here raises the whole hero, as in a jump.
    const Vec hip = r.hip + Vec{0.0f, pose.lift};
    const Hero::Extra* cape = FindExtra(hero, "Cape");
    const Hero::Extra* hair = FindExtra(hero, "Hair");
    const Hero::Extra* farHand = FindExtra(hero, "WeaponBack");
    // The far hand shows one thing: a second weapon if there is one, otherwise a shield, otherwise
    // nothing.
    if (!farHand) farHand = FindExtra(hero, "Shield");
    const bool shieldInFront = farHand && farHand->name == "Shield";

    // The torso's frame is opened here and again after the legs, because the legs must be painted
    // between the far arm and the body. Both openings need the same joint and angle, or the arm
    // would come away from the torso.
    At(c, hip, pose.torso, 1, [&] {
        if (cape) At(c, cape->place, pose.extra, 1, [&] { cape->paint(c); });
        At(c, r.shoulder, pose.backUpper, 1, [&] {
            hero.upperArm(c, false);
            At(c, r.elbow, pose.backLower, 1, [&] {
                hero.lowerArm(c, false);
                if (farHand && !shieldInFront) At(c, r.hand, pose.backWeapon, 1, [&] { farHand->paint(c); });
            });
        });
    });
    // The legs share the hip joint but not the torso's angle, so the body can lean while the legs
    // keep their own swing.
    At(c, hip, pose.backLeg, 1, [&] { hero.leg(c, false); });
    At(c, hip, pose.frontLeg, 1, [&] { hero.leg(c, true); });
    At(c, hip, pose.torso, 1, [&] {
        hero.torso(c);
        At(c, r.neck, pose.head, 1, [&] {
            if (hair) At(c, hair->place, pose.extra, 1, [&] { hair->paint(c); });
            hero.head(c);
            // Eyes, brows and mouth are opened inside the head's frame without a turn of their
            // own, so they follow every tilt of the head.
            At(c, r.eyes, 0, 1, [&] { PaintFaceEyes(c, hero, pose.face); });
            At(c, r.brows, 0, 1, [&] { PaintFaceBrows(c, hero, pose.face); });
            At(c, r.mouth, 0, 1, [&] { PaintFaceMouth(c, hero, pose.face); });
        });
        if (farHand && shieldInFront) {
            // The shield is carried on the far arm but held out in front of the body.
            const Vec elbow = r.shoulder + Rotate(r.elbow, pose.backUpper);
            const Vec hand = elbow + Rotate(r.hand, pose.backUpper + pose.backLower);
            // The angles are added up just as nested frames would add them; the spartan's stand
            // gives 40 + 70 + 0 = 110 degrees.
            At(c, hand, pose.backUpper + pose.backLower + pose.backWeapon, 1, [&] { farHand->paint(c); });
        }
        // The near arm is last, so it passes in front of the body, the face and the shield, and
        // the weapon lies over its fist.
        At(c, r.shoulder, pose.frontUpper, 1, [&] {
            hero.upperArm(c, true);
            At(c, r.elbow, pose.frontLower, 1, [&] {
                hero.lowerArm(c, true);
                At(c, r.hand, pose.frontWeapon, 1, [&] { hero.weapon(c); });
            });
        });
    });
}

namespace {

std::string Units(Vec v) {
    auto n = [](float f) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
        std::string s = text;
        // Small negative values round to a minus zero: -0.004 prints as "-0.00". The sign is
        // dropped to keep the description tidy.
        if (s == "-0.00") s = "0.00";
        return s;
    };
    return "(" + n(v.x) + ", " + n(v.y) + ")";
}

// A portrait: the head with its face, over the shoulders, in a round badge of the hero's colours.
void Portrait(Canvas& c, const Hero& hero, Face face) {
    // A dead hero loses his badge colour for grey; the matching wash at the end dulls the figure
    // itself.
    const Rgba back = face == Face::DEAD ? Hex(0x6C6F7D) : hero.badge;
    c.Paint(Circle({0, 0}, 0.6f), Lined(Shade(back, 1.35f), LINE));
    c.Paint(Ring({0, 0}, 0.56f, 0.05f), Shade(back, 0.85f));
    const Shape inside = Circle({0, 0}, 0.58f);
    c.PushClip(inside);
    const float tilt = face == Face::DEAD ? -18.0f : 0.0f;
    // Enlarges the bust by 1.3 and pushes it down so that the head fills the badge. With a neck at
    // (0.02, 0.6) the neck lands at about (0, -0.2): 1.3 * (0.6 - 0.2) - 0.72.
    At(c, {-0.03f, -0.72f}, 0, 1.3f, [&] {
        At(c, {0.0f, -0.2f}, 0, 1, [&] { hero.torso(c); });
        // The neck gets the same shift of -0.2 as the torso above; changing only one would part
        // the head from the shoulders.
        At(c, hero.rig.neck + Vec{0.0f, -0.2f}, tilt, 1, [&] {
            if (const Hero::Extra* hair = FindExtra(hero, "Hair")) At(c, hair->place, 0, 1, [&] { hair->paint(c); });
            hero.head(c);
            At(c, hero.rig.eyes, 0, 1, [&] { PaintFaceEyes(c, hero, face); });
            At(c, hero.rig.brows, 0, 1, [&] { PaintFaceBrows(c, hero, face); });
            At(c, hero.rig.mouth, 0, 1, [&] { PaintFaceMouth(c, hero, face); });
        });
    });
    c.PopClip();
    // The wash comes after the clip is popped but uses the same circle, so it tints the bust and
    // background and leaves the outer rim alone.
    if (face == Face::DEAD) c.Paint(inside, WithAlpha(Hex(0x3A3F55), 0.35f));
}

// Each ray fills half of its slot and leaves the rest as it was: 24 rays have slots of 15 degrees
// and are 7.5 degrees wide. With a count of 0 the loop, and so the division, doesn't run.
void Rays(Canvas& c, Vec centre, float radius, Rgba a, Rgba b, int count) {
    for (int i = 0; i < count; ++i) {
        const float a0 = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const float a1 = a0 + 180.0f / static_cast<float>(count);
        // Odd rays take a and even rays take b. The banner passes its own background colour as b,
        // so only the 12 odd rays stand out there.
        c.Paint(Polygon({centre, centre + Rotate({radius, 0}, a0), centre + Rotate({radius, 0}, a1)}), i % 2 ? a : b);
    }
}

}  // namespace

void AddHeroes(Catalogue& catalogue) {
    for (const Hero& hero : Heroes()) {
        const Rig& r = hero.rig;
        // The hero's name becomes part of every picture's path here and in the banner paths below,
        // so renaming a hero renames all his pictures.
        const std::string base = "Sprites/Heroes/" + hero.name + "/";
        catalogue.Group("Hero: " + hero.name,
                        hero.name + " is " + hero.look + ". Rig (units): hip " + Units(r.hip) +
                            " from the feet; neck " + Units(r.neck) + " and shoulders " + Units(r.shoulder) +
                            " from the hip; elbow " + Units(r.elbow) + " from the shoulder; hand " + Units(r.hand) +
                            " from the elbow; on the head, eyes " + Units(r.eyes) + ", brows " + Units(r.brows) +
                            ", mouth " + Units(r.mouth) + " from the neck; the weapon's muzzle (or tip) " +
                            Units(hero.muzzle) + " from its grip. Every part's centre is its joint. Colours: main " +
                            HexText(hero.main) + ", accent " + HexText(hero.accent) + ".");
        // The last argument is the part's joint relative to the joint it hangs from, the same
        // offsets PaintHero uses. The painter holds a reference to the hero, which stays valid
        // because Heroes returns a static list.
        catalogue.Add(
            base + "Torso", "body from the hip up (centre: the hip joint)", hero.torsoSize.x, hero.torsoSize.y,
            [&hero](Canvas& c) { hero.torso(c); }, r.hip);
        catalogue.Add(
            base + "Head", "head without its face (centre: the neck)", hero.headSize.x, hero.headSize.y,
            [&hero](Canvas& c) { hero.head(c); }, r.neck);
        // Near parts come first, then far ones. The painters copy front, since the loop variable
        // is gone by the time a later call could need it.
        for (int front = 1; front >= 0; --front) {
            const std::string side = front ? "Front" : "Back";
            const std::string words = front ? "near" : "far, a shade darker";
            catalogue.Add(
                base + "UpperArm" + side, "upper arm, " + words + " (centre: the shoulder)", hero.upperSize.x,
                hero.upperSize.y, [&hero, front](Canvas& c) { hero.upperArm(c, front != 0); }, r.shoulder);
            catalogue.Add(
                base + "LowerArm" + side, "forearm and hand, " + words + " (centre: the elbow)", hero.lowerSize.x,
                hero.lowerSize.y, [&hero, front](Canvas& c) { hero.lowerArm(c, front != 0); }, r.elbow);
            catalogue.Add(
                base + "Leg" + side, "leg and boot, " + words + " (centre: the hip joint)", hero.legSize.x,
                hero.legSize.y, [&hero, front](Canvas& c) { hero.leg(c, front != 0); }, r.hip);
        }
        catalogue.Add(
            base + "Weapon", "the weapon in the near hand, pointing right (centre: the grip)", hero.weaponSize.x,
            hero.weaponSize.y, [&hero](Canvas& c) { hero.weapon(c); }, r.hand);
        for (const Hero::Extra& extra : hero.extras) {
            // What the far hand holds sits at the hand point of its forearm, as the weapon does on the near one.
            const Vec place = extra.attach.rfind("hand", 0) == 0 ? r.hand : extra.place;
            catalogue.Add(
                base + extra.name, extra.what + " (centre: its joint; on: " + extra.attach + ")", extra.size.x,
                extra.size.y, [&extra](Canvas& c) { extra.paint(c); }, place);
        }
        for (int f = 0; f < 5; ++f) {
            // Relies on Face values running from 0 to 4 in the order of the name lists.
            const Face face = static_cast<Face>(f);
            const std::string name = FACE_NAMES[f];
            catalogue.Add(
                base + "Face/Eyes_" + name, "eyes, " + name, 0.36f, 0.2f,
                [&hero, face](Canvas& c) { PaintFaceEyes(c, hero, face); }, r.eyes);
            catalogue.Add(
                base + "Face/Brows_" + name, "brows, " + name, 0.36f, 0.16f,
                [&hero, face](Canvas& c) { PaintFaceBrows(c, hero, face); }, r.brows);
            catalogue.Add(
                base + "Face/Mouth_" + name, "mouth, " + name, 0.24f, 0.2f,
                [&hero, face](Canvas& c) { PaintFaceMouth(c, hero, face); }, r.mouth);
        }
        for (int f = 0; f < 5; ++f) {
            const Face face = static_cast<Face>(f);
            catalogue.Add(base + "Portrait_" + PORTRAIT_NAMES[f],
                          std::string("round portrait, ") + PORTRAIT_NAMES[f] + " face", 1.28f, 1.28f,
                          [&hero, face](Canvas& c) { Portrait(c, hero, face); });
        }
        // Moving the hero down by 1.3 puts his feet at y -1.3, and the matching place moves the
        // picture up again. A height of 2.8 leaves 0.1 below the feet.
        catalogue.Add(base + "Figure", "the whole hero standing, for menus (centre 1.3 above the feet)", 2.6f, 2.8f,
                      [&hero](Canvas& c) {
                          At(c, {0.0f, -1.3f}, 0, 1, [&] { PaintHero(c, hero, hero.stand); });
                      },
                      {0.0f, 1.3f});
        catalogue.Add(base + "Rescue", "rescue banner: the hero bursting out on rays of his colours", 4.0f, 2.0f,
                      [&hero](Canvas& c) {
                          // Stops 0.04 short of the picture's edge on every side to leave room for
                          // the outline.
                          const Shape band = Rect({-1.96f, -0.96f}, {1.96f, 0.96f}, 0.2f);
                          c.Paint(band, Lined(hero.main, LINE));
                          c.PushClip(band);
                          // The rays need to pass the farthest corner, about 3.1 from their
                          // centre, so a radius of 5 is ample; the clip trims the excess to the
                          // rounded band.
                          Rays(c, {-0.9f, -0.2f}, 5.0f, Shade(hero.main, 1.25f), hero.main, 24);
                          c.Paint(Rect({-2.0f, -1.0f}, {2.0f, -0.72f}), Shade(hero.main, 0.7f));
                          // Starts from a copy of the stand, so the hold on the weapon is kept and
                          // only the face, near arm and legs change.
                          Pose pose = hero.stand;
                          pose.face = Face::LAUGH;
                          pose.frontUpper = 130;
                          pose.frontLower = 20;
                          pose.backLeg = -25;
                          pose.frontLeg = 30;
                          // Scaled to 0.78 with the feet at -0.92, so he stands on the dark strip
                          // along the bottom of the band.
                          At(c, {-1.05f, -0.92f}, 0, 0.78f, [&] { PaintHero(c, hero, pose); });
                          for (Vec p : {Vec{0.6f, 0.5f}, Vec{1.3f, 0.1f}, Vec{1.6f, 0.65f}, Vec{0.3f, -0.3f}}) {
                              c.Paint(Star(p, 0.16f, 0.07f, 5), Lined(Gold(), THIN));
                          }
                          c.PopClip();
                          At(c, {1.15f, -0.45f}, 0, 0.7f, [&] { Portrait(c, hero, Face::LAUGH); });
                      });
        // The rescue banner's three pictures, found by the hero's name.
        const std::string banner = "UI/RescueTextures/" + hero.name + "/";
        catalogue.Add(banner + "CharacterImage", "rescue banner: the freed hero cheering (centre 1.3 above the feet)",
                      2.6f, 2.8f, [&hero](Canvas& c) {
                          Pose pose = hero.stand;
                          pose.face = Face::LAUGH;
                          pose.frontUpper = 140;
                          pose.frontLower = 25;
                          pose.frontLeg = 20;
                          pose.backLeg = -15;
                          At(c, {0.0f, -1.3f}, 0, 1, [&] { PaintHero(c, hero, pose); });
                      });
        catalogue.Add(banner + "GlowImage", "rescue banner: a soft light of the hero's colour behind him", 3.0f, 3.0f,
                      [&hero](Canvas& c) {
                          Glow(c, {0, 0}, 1.45f, Shade(hero.main, 1.4f), 1.0f);
                          // The smaller white light goes on top of the coloured one, so the glow
                          // is brightest in the middle.
                          Glow(c, {0, 0}, 0.9f, White(), 0.8f);
                      });
        catalogue.AddTile(banner + "ScrollingTexture", "rescue banner: diagonal stripes of the hero's colours, repeating",
                          2.0f, 1.0f, [&hero](Canvas& c) {
                              c.Paint(Rect({-1.0f, -0.5f}, {1.0f, 0.5f}), hero.main);
                              // Stripes repeat every 0.5, which divides the width of 2.0 evenly,
                              // so the left and right edges match. The stripe at i = 2 has its
                              // bottom from 0.875 to 1.125 and the one at i = -2 from -1.125 to
                              // -0.875: each shows the half the other lacks.
                              for (int i = -3; i <= 3; ++i) {
                                  const float x = 0.5f * static_cast<float>(i);
                                  c.Paint(Polygon({{x - 0.125f, -0.5f}, {x + 0.125f, -0.5f}, {x + 0.375f, 0.5f},
                                                   {x + 0.125f, 0.5f}}),
                                          Shade(hero.main, 1.22f));
                              }
                          });
        // Poses on the contact sheet only: how the parts read when the clips move them.
        struct Shown {
            const char* name;
            Pose pose;
        };
        // Every sample pose starts from the hero's own stand, so angles not named here, such as
        // the weapon's, stay right for what he carries.
        Pose run = hero.stand;
        run.torso = -10;
        run.frontLeg = 40;
        run.backLeg = -45;
        run.lift = 0.05f;
        Pose jump = hero.stand;
        jump.frontLeg = 35;
        jump.backLeg = -15;
        jump.backUpper = 140;
        jump.lift = 0.2f;
        jump.face = Face::SURPRISED;
        Pose slam = hero.stand;
        slam.torso = 15;
        slam.frontLeg = 70;
        slam.backLeg = 50;
        slam.frontUpper = 170;
        slam.backUpper = 160;
        slam.face = Face::ANGRY;
        Pose dash = hero.stand;
        dash.torso = -35;
        dash.frontLeg = -50;
        dash.backLeg = -80;
        dash.face = Face::ANGRY;
        Pose dead = hero.stand;
        dead.torso = 0;
        dead.head = 25;
        dead.frontUpper = 120;
        dead.backUpper = -60;
        dead.face = Face::DEAD;
        for (const Shown& shown :
             {Shown{"Run", run}, Shown{"Jump", jump}, Shown{"Slam", slam}, Shown{"Dash", dash}, Shown{"Dead", dead}}) {
            // The pose is copied into the painter because the list being looped over ends with the
            // loop, while the hero may be held by reference as above.
            SpriteDef pose{base + "Pose_" + shown.name, "", 2.4f, 2.6f, {}, [&hero, p = shown.pose](Canvas& c) {
                               At(c, {0.0f, -1.2f}, 0, 1, [&] { PaintHero(c, hero, p); });
                           }};
            // Set before the entry is moved into the catalogue, since the local one isn't to be
            // relied on after that.
            pose.sheetOnly = true;
            catalogue.Add(std::move(pose));
        }
    }
}

}  // namespace paint
