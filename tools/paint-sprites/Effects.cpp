/*
 * Registers the effect pictures and holds the small painters they share. AddEffects opens one
 * group and adds entries whose lambdas run later, when a picture is painted, so they capture sizes
 * and colours by value. Irregular shapes come from a Random started with a fixed or name-derived
 * seed, and the order of draws within a painter is part of the picture: adding or moving a draw
 * changes everything drawn after it. Painters work around (0, 0) with y up, layering from the back
 * to the front.
 */
#include <cmath>
#include <string>
#include <vector>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"

// Effects: puffs, impacts, flashes, explosions, blots, fireworks, muzzle flashes and the heroes' shots. Light
// effects have no outline and fade at their edges; things that are solid (chunks, blots) keep the outline.
namespace paint {

namespace {

using namespace art;

// A puffy cloud of overlapping circles, lighter on top.
void Puff(Canvas& c, float r, Rgba color, std::uint32_t seed, bool outlined) {
    // Six lobes sit 60 degrees apart, each turned by up to 15. A lobe reaches at most 0.42 + 0.55
    // = 0.97 of r from the centre, so boxes of 2.4 r leave room round the cloud.
    Random random(seed);
    std::vector<Shape> blobs;
    for (int i = 0; i < 6; ++i) {
        const float a = 60.0f * static_cast<float>(i) + random.Uniform(-15, 15);
        blobs.push_back(Circle(Rotate({r * 0.42f, 0}, a) * 1.0f, r * random.Uniform(0.42f, 0.55f)));
    }
    // Fills the middle, where the ring of lobes could leave a hole.
    blobs.push_back(Circle({0, 0}, r * 0.6f));
    const Shape cloud = Union(std::move(blobs));
    c.Paint(cloud, outlined ? Lined(color, THIN) : Fill(color));
    c.PushClip(cloud);
    // The cloud minus a copy of itself moved up leaves a strip along the undersides, which becomes
    // the shadow. The clip keeps the highlight below inside the cloud too, and has to be popped
    // before anything else is painted.
    c.Paint(Subtract(cloud, Moved(cloud, {0.0f, r * 0.18f})), Shade(color, 0.82f));
    c.Paint(Circle({-r * 0.25f, r * 0.3f}, r * 0.22f), WithAlpha(White(), 0.35f));
    c.PopClip();
}

// Rays from the centre out to radius, alternating long and short.
Shape Burst(float radius, int points, float inner) {
    // inner is a fraction of radius, not a length: Burst(0.55, 9, 0.45) has its notches at about
    // 0.25.
    return Star({0, 0}, radius, radius * inner, points, 90);
}

// An irregular splat: seven bumps thrown out from a middle disc, then three loose drops. Bumps
// reach at most 0.4 + 0.1 = 0.5 and drops 0.48 + 0.045 = 0.525, which is what the 1.1 wide box of
// the splatters has to hold.
void Blot(Canvas& c, std::uint32_t seed, Rgba color) {
    Random random(seed);
    std::vector<Shape> parts{Circle({0, 0}, 0.26f)};
    for (int i = 0; i < 7; ++i) {
        const float a = random.Uniform(0, 360);
        const float d = random.Uniform(0.2f, 0.4f);
        const Vec p = Rotate({d, 0}, a);
        // The neck ties the bump to the middle, so that even one at distance 0.4 stays part of the
        // same outline.
        parts.push_back(Capsule({0, 0}, p, random.Uniform(0.05f, 0.09f)));
        parts.push_back(Circle(p, random.Uniform(0.05f, 0.1f)));
    }
    const Shape blot = Union(std::move(parts));
    Cel(c, blot, color, 0.04f, THIN);
    c.Paint(Circle({-0.08f, 0.08f}, 0.06f), WithAlpha(White(), 0.45f));
    // The drops stay out of the union and get outlines of their own, painted over the blot where
    // they touch it.
    for (int i = 0; i < 3; ++i) {
        const Vec p = Rotate({random.Uniform(0.42f, 0.48f), 0}, random.Uniform(0, 360));
        c.Paint(Circle(p, random.Uniform(0.025f, 0.045f)), Lined(color, THIN));
    }
}

void Firework(Canvas& c, Rgba color, std::uint32_t seed) {
    Random random(seed);
    Glow(c, {0, 0}, 0.5f, color, 0.8f);
    for (int i = 0; i < 14; ++i) {
        const float a = 360.0f * static_cast<float>(i) / 14.0f + random.Uniform(-6, 6);
        const float r = random.Uniform(0.6f, 0.9f);
        // Rays start at 0.15, just outside the white star that is painted last over the centre at
        // radius 0.14.
        c.Paint(Taper(Rotate({0.15f, 0}, a), Rotate({r, 0}, a), 0.012f, 0.028f), Fill(Shade(color, 1.3f)));
        c.Paint(Circle(Rotate({r + 0.04f, 0}, a), 0.045f), Fill(color));
        c.Paint(Circle(Rotate({r + 0.04f, 0}, a), 0.02f), Fill(White()));
    }
    c.Paint(Star({0, 0}, 0.14f, 0.05f, 4), Fill(White()));
}

void Spark4(Canvas& c, float r, Rgba color) {
    Glow(c, {0, 0}, r, color, 0.7f);
    c.Paint(Star({0, 0}, r, r * 0.22f, 4, 90), Fill(Shade(color, 1.4f)));
    // The white star is turned 45 degrees against the coloured one, so its short points fall in
    // the gaps between the long ones.
    c.Paint(Star({0, 0}, r * 0.5f, r * 0.12f, 4, 45), Fill(White()));
}

// A shot pointing right: a glowing core with a tail.
void Shot(Canvas& c, float length, float width, Rgba color) {
    // Soft halo first, then the coloured body, then the white core. The tapers are thin at the
    // left and thick at the right, which makes the tail trail behind a shot travelling along +x;
    // all offsets are fractions of length and width, so any size keeps the look.
    c.Paint(Capsule({-length * 0.42f, 0}, {length * 0.38f, 0}, width * 0.5f),
            Soft(WithAlpha(color, 0.5f), width * 0.4f));
    c.Paint(Taper({-length * 0.45f, 0}, {length * 0.3f, 0}, width * 0.08f, width * 0.32f), Fill(color));
    c.Paint(Taper({-length * 0.2f, 0}, {length * 0.32f, 0}, width * 0.04f, width * 0.16f), Fill(White()));
}

void MuzzleFlash(Canvas& c, Rgba color) {
    Glow(c, {0.05f, 0}, 0.3f, color, 1.0f);
    // The outline is mirrored about y = 0, with two prongs reaching x = 0.3 and a notch between
    // them at 0.12. The glow beneath reaches 0.05 + 0.3 = 0.35, half of the 0.7 wide box.
    c.Paint(Polygon({{-0.12f, 0.0f},
                     {0.0f, 0.12f},
                     {0.06f, 0.05f},
                     {0.3f, 0.08f},
                     {0.12f, 0.0f},
                     {0.3f, -0.08f},
                     {0.06f, -0.05f},
                     {0.0f, -0.12f}},
                    0.01f),
            Fill(Shade(color, 1.2f)));
    c.Paint(Polygon({{-0.06f, 0.0f}, {0.02f, 0.06f}, {0.16f, 0.0f}, {0.02f, -0.06f}}), Fill(White()));
}

void GasCloud(Canvas& c, Rgba color, std::uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < 6; ++i) {
        // Braces evaluate left to right, so x is drawn before y and the same seed gives the same
        // cloud. The translucent discs build up where they overlap, making the middle denser; they
        // reach at most 0.74 sideways and 0.64 up, inside the 1.6 x 1.4 box.
        const Vec p = {random.Uniform(-0.4f, 0.4f), random.Uniform(-0.25f, 0.3f)};
        c.Paint(Circle(p, random.Uniform(0.22f, 0.34f)), Soft(WithAlpha(color, 0.45f), 0.12f));
    }
    for (int i = 0; i < 4; ++i) {
        const Vec p = {random.Uniform(-0.45f, 0.45f), random.Uniform(-0.3f, 0.35f)};
        c.Paint(Circle(p, 0.035f), Lined(Shade(color, 1.3f), THIN));
    }
}

// A six-cornered chip. The angles are fixed at 60 degree steps and only the distances vary, from
// 0.1 to 0.18, so the corners stay in order and the outline can't cross itself.
void Chunk(Canvas& c, Rgba color, std::uint32_t seed) {
    Random random(seed);
    std::vector<Vec> points;
    for (int i = 0; i < 6; ++i)
        points.push_back(Rotate({random.Uniform(0.1f, 0.18f), 0}, 60.0f * static_cast<float>(i)));
    Cel(c, Polygon(points, 0.015f), color, 0.03f, THIN);
}

}  // namespace

void AddEffects(Catalogue& catalogue) {
    catalogue.Group("Effects",
                    "Centred on the effect. Shots and flashes point right (+x); turn or flip them to the direction of "
                    "travel. Glows fade to nothing at the picture's edge, so they can be scaled freely.");
    const std::string fx = "Sprites/Effects/";
    const float dustSizes[] = {0.5f, 0.7f, 0.9f};
    for (int i = 0; i < 3; ++i) {
        // The listed sizes are diameters: 0.5 gives r 0.25 and a box of 0.6. The seed 11 + i gives
        // each size a cloud of its own.
        const float r = dustSizes[i] * 0.5f;
        catalogue.Add(fx + "Dust_" + std::to_string(i + 1),
                      "dust puff, " + std::string(i == 0 ? "small" : (i == 1 ? "medium" : "large")), r * 2.4f, r * 2.4f,
                      [r, i](Canvas& c) { Puff(c, r, Hex(0xE8DCC4), 11u + static_cast<std::uint32_t>(i), false); });
    }
    catalogue.Add(
        fx + "DustBurst", "a row of dust puffs thrown up by a jump or a landing (centre on the ground)", 2.0f, 0.8f,
        [](Canvas& c) {
            for (auto [x, r] :
                 {std::pair{-0.65f, 0.2f}, std::pair{-0.25f, 0.28f}, std::pair{0.25f, 0.28f}, std::pair{0.65f, 0.2f}}) {
                // Lifting each centre to r - 0.35 rests every puff on the same ground line at
                // -0.35, whatever its radius. Its x, as text, supplies the seed.
                At(c, {x, r - 0.35f}, 0, 1, [&, r = r] { Puff(c, r, Hex(0xE8DCC4), Seed(std::to_string(x)), false); });
            }
        });
    catalogue.Add(fx + "Smoke", "grey smoke puff", 1.2f, 1.2f,
                  [](Canvas& c) { Puff(c, 0.5f, Hex(0x9A9AA6), 7u, false); });
    catalogue.Add(
        fx + "SlamRing", "the slam's impact: a flat ring on the ground with chips", 3.2f, 1.1f, [](Canvas& c) {
            c.Paint(Ellipse({0, 0}, 1.5f, 0.42f), Soft(WithAlpha(Hex(0xFFF2B0), 0.35f), 0.15f));
            // The hole is raised by 0.04, which leaves the band 0.16 thick in front and 0.08 at
            // the back, so the ring looks as if it lies flat. The next line lays a narrower gold
            // rim over the same outer edge.
            c.Paint(Subtract(Ellipse({0, 0}, 1.45f, 0.4f), Ellipse({0, 0.04f}, 1.15f, 0.28f)), Fill(Hex(0xFFF6D0)));
            c.Paint(Subtract(Ellipse({0, 0}, 1.45f, 0.4f), Ellipse({0, 0.0f}, 1.3f, 0.34f)), Fill(Hex(0xFFD23A)));
            for (auto [x, y] :
                 {std::pair{-1.1f, 0.35f}, std::pair{-0.5f, 0.45f}, std::pair{0.6f, 0.42f}, std::pair{1.2f, 0.3f}}) {
                // The tilt follows x, from -44 degrees at the left chip to 48 at the right one.
                At(c, {x, y}, x * 40.0f, 0.6f, [&] { Chunk(c, Hex(0x9A8A78), Seed(std::to_string(x))); });
            }
        });
    catalogue.Add(fx + "Impact", "a hit: a white and yellow starburst", 1.2f, 1.2f, [](Canvas& c) {
        c.Paint(Burst(0.55f, 9, 0.45f), Fill(Hex(0xFFD23A)));
        c.Paint(Burst(0.36f, 9, 0.5f), Fill(Hex(0xFFF6D0)));
    });
    catalogue.Add(fx + "Flash", "a bright flash: a glow with rays", 1.6f, 1.6f, [](Canvas& c) {
        Glow(c, {0, 0}, 0.8f, Hex(0xFFFFFF), 1.2f);
        c.Paint(Star({0, 0}, 0.7f, 0.08f, 8, 90), Soft(WithAlpha(White(), 0.8f), 0.05f));
        c.Paint(Circle({0, 0}, 0.16f), Soft(White(), 0.08f));
    });
    catalogue.Add(fx + "Sparkle", "a four-point sparkle", 0.6f, 0.6f,
                  [](Canvas& c) { Spark4(c, 0.28f, Hex(0xFFE27A)); });
    catalogue.Add(fx + "Transform", "the hero-switch sparkle: a ring of stars in a glow", 2.2f, 2.2f, [](Canvas& c) {
        Glow(c, {0, 0}, 1.05f, Hex(0xB8F0FF), 0.9f);
        c.Paint(Ring({0, 0}, 0.8f, 0.05f), Soft(WithAlpha(White(), 0.8f), 0.03f));
        // Even stars are larger and blue, odd ones smaller and yellow. The largest reaches 0.8 +
        // 0.2 = 1.0 from the centre, inside the half size of 1.1.
        for (int i = 0; i < 8; ++i) {
            At(c, Rotate({0.8f, 0}, 45.0f * static_cast<float>(i)), 0, 1,
               [&] { Spark4(c, i % 2 ? 0.14f : 0.2f, i % 2 ? Hex(0xFFE27A) : Hex(0xB8F0FF)); });
        }
    });
    catalogue.Add(fx + "ExplosionRing", "an explosion's shock ring", 2.2f, 2.2f, [](Canvas& c) {
        c.Paint(Ring({0, 0}, 0.9f, 0.22f), Soft(WithAlpha(Hex(0xFF8A3A), 0.8f), 0.08f));
        c.Paint(Ring({0, 0}, 0.92f, 0.08f), Fill(Hex(0xFFE27A)));
    });
    catalogue.Add(fx + "ExplosionFire", "an explosion's fireball", 1.8f, 1.8f, [](Canvas& c) {
        // Both bursts have 11 points and the same notch ratio, so their points line up as nested
        // flames. They go from large to small because each layer covers the one before.
        c.Paint(Burst(0.85f, 11, 0.62f), Lined(Hex(0xE8363C), THIN));
        c.Paint(Burst(0.66f, 11, 0.62f), Fill(Hex(0xFF8A3A)));
        c.Paint(Circle({0.0f, 0.0f}, 0.4f), Fill(Hex(0xFFD23A)));
        c.Paint(Circle({-0.08f, 0.08f}, 0.2f), Fill(Hex(0xFFF6D0)));
    });
    for (int i = 1; i <= 4; ++i) {
        // Seeds 101 to 104 are what sets the four shapes apart; changing one gives a different
        // blot.
        catalogue.Add(fx + "Splatter_" + std::to_string(i), "green alien splat, shape " + std::to_string(i), 1.1f, 1.1f,
                      [i](Canvas& c) { Blot(c, 100u + static_cast<std::uint32_t>(i), Hex(0x7BD23A)); });
    }
    const std::pair<const char*, std::uint32_t> fireworks[] = {
        {"Gold", 0xFFD23A}, {"Pink", 0xFF6AC8}, {"Cyan", 0x4FE8FF}};
    for (const auto& [name, color] : fireworks) {
        // The name doubles as the seed, so renaming a firework also changes the pattern of its
        // rays.
        catalogue.Add(fx + "Firework_" + name, std::string("a firework burst, ") + name, 2.0f, 2.0f,
                      [color = color, name = std::string(name)](Canvas& c) { Firework(c, Hex(color), Seed(name)); });
    }
    catalogue.Add(fx + "MuzzleFlash", "muzzle flash, yellow", 0.7f, 0.5f,
                  [](Canvas& c) { MuzzleFlash(c, Hex(0xFFC83A)); });
    catalogue.Add(fx + "MuzzleFlashBlue", "muzzle flash of the laser cannons, blue", 0.7f, 0.5f,
                  [](Canvas& c) { MuzzleFlash(c, Hex(0x4FD8FF)); });
    catalogue.Add(fx + "Bullet", "bullet: a yellow tracer", 0.8f, 0.3f,
                  [](Canvas& c) { Shot(c, 0.66f, 0.16f, Hex(0xFFC83A)); });
    catalogue.Add(fx + "BulletBlue", "bullet: a blue laser bolt", 0.8f, 0.4f,
                  [](Canvas& c) { Shot(c, 0.66f, 0.22f, Hex(0x4FA8FF)); });
    catalogue.Add(fx + "ShadowBlade", "the thrown shadow blade: a violet crescent", 1.0f, 0.7f, [](Canvas& c) {
        // Cutting away a circle shifted left leaves a crescent bulging right, thickest on the axis
        // at 0.32 - 0.18 = 0.14. The highlight is made the same way and spans 0.19 to 0.28 there,
        // so it stays inside the blade.
        const Shape crescent = Subtract(Circle({0, 0}, 0.32f), Circle({-0.12f, 0.0f}, 0.3f));
        c.Paint(Grow(crescent, 0.03f), Soft(WithAlpha(Hex(0xB05AFF), 0.6f), 0.06f));
        c.Paint(crescent, Fill(Hex(0xB05AFF)));
        c.Paint(Subtract(Circle({0.02f, 0}, 0.26f), Circle({-0.08f, 0.0f}, 0.27f)), Fill(Hex(0xF0D8FF)));
        for (float y : {-0.12f, 0.0f, 0.12f})
            c.Paint(Capsule({-0.45f, y}, {-0.2f, y * 0.8f}, 0.012f), WithAlpha(Hex(0xB05AFF), 0.6f));
    });
    catalogue.Add(fx + "ShieldWave", "the shield wave: a bronze arc", 0.7f, 1.3f, [](Canvas& c) {
        // The arcs are centred left of the picture at -0.3, so the wave bulges towards +x and its
        // middle sits at x = 0.2.
        c.Paint(Arc({-0.3f, 0}, 0.5f, -55, 55, 0.16f), Soft(WithAlpha(Hex(0xE8A84A), 0.6f), 0.06f));
        c.Paint(Arc({-0.3f, 0}, 0.5f, -52, 52, 0.09f), Fill(Hex(0xE8A84A)));
        c.Paint(Arc({-0.3f, 0}, 0.52f, -45, 45, 0.035f), Fill(Hex(0xFFF0C0)));
    });
    catalogue.Add(fx + "LaserBeam", "the laser beam: red, 4 long, its ends fading (stretch it along x)", 4.0f, 0.6f,
                  [](Canvas& c) {
                      // The round ends reach 1.8 + 0.2 = 2.0, half of the stated length; the
                      // brighter layers stop at 1.95 and 1.89, so the halo is the last thing to
                      // fade.
                      c.Paint(Capsule({-1.8f, 0}, {1.8f, 0}, 0.2f), Soft(WithAlpha(Hex(0xFF3A3A), 0.55f), 0.1f));
                      c.Paint(Capsule({-1.85f, 0}, {1.85f, 0}, 0.1f), Soft(Hex(0xFF5A5A), 0.03f));
                      c.Paint(Capsule({-1.85f, 0}, {1.85f, 0}, 0.04f), Soft(Hex(0xFFE0E0), 0.02f));
                  });
    // The auras are painted in white and greys: the game tints them with each hero's own shield colours.
    catalogue.Add(fx + "ShieldAura", "the invincibility bubble around the hero, white to take his tint (centre on his middle)",
                  2.8f, 2.8f, [](Canvas& c) {
                      // The fill is weak in the middle and stronger at the rim, so the hero stays
                      // visible through the bubble.
                      c.Paint(Circle({0, 0}, 1.3f), Radial(WithAlpha(White(), 0.06f), WithAlpha(White(), 0.42f),
                                                           {0, 0}, 1.3f, 0.03f));
                      c.Paint(Ring({0, 0}, 1.28f, 0.07f), Soft(WithAlpha(White(), 0.95f), 0.03f));
                      c.Paint(Ring({0, 0}, 1.12f, 0.025f), Soft(WithAlpha(White(), 0.35f), 0.02f));
                      // Two glints opposite each other, upper left and lower right, give the flat
                      // disc its roundness.
                      c.Paint(Arc({0, 0}, 1.05f, 110, 160, 0.08f), Soft(WithAlpha(White(), 0.9f), 0.03f));
                      c.Paint(Arc({0, 0}, 1.05f, 290, 320, 0.05f), Soft(WithAlpha(White(), 0.6f), 0.03f));
                  });
    catalogue.Add(
        fx + "DashAura", "the dash's rush of air: white streaks trailing behind the hero, to take his tint (centre on his middle)",
        2.8f, 2.2f, [](Canvas& c) {
            c.Paint(Ellipse({0.2f, 0}, 1.15f, 0.95f), Soft(WithAlpha(White(), 0.22f), 0.2f));
            for (auto [y, l] : {std::pair{0.7f, 0.8f}, std::pair{0.4f, 1.2f}, std::pair{0.1f, 1.4f},
                                std::pair{-0.2f, 1.1f}, std::pair{-0.55f, 0.9f}}) {
                // Every streak starts at the same x behind the hero and widens as it runs forward;
                // l sets how far, so the one at y 0.1 ends at 0.05.
                c.Paint(Taper({-1.35f, y}, {-1.35f + l, y}, 0.01f, 0.07f), Soft(WithAlpha(White(), 0.9f), 0.02f));
            }
            c.Paint(Arc({-0.3f, 0}, 1.0f, -50, 50, 0.1f), Soft(WithAlpha(White(), 0.9f), 0.04f));
        });
    const std::pair<const char*, std::uint32_t> hits[] = {{"", 0xFF4A4A}, {"_Green", 0x7BE84A}, {"_Blue", 0x4FA8FF}};
    for (const auto& [suffix, color] : hits) {
        catalogue.Add(fx + "LaserHit" + suffix, "sparks where a laser hits", 0.8f, 0.8f,
                      [color = color](Canvas& c) { Spark4(c, 0.36f, Hex(color)); });
    }
    const std::pair<const char*, std::uint32_t> gases[] = {{"Red", 0xE8506A}, {"Green", 0x8AD83A}, {"Blue", 0x5AA8FF}};
    for (const auto& [name, color] : gases) {
        catalogue.Add(fx + "PoisonGas_" + name, std::string("a poison-gas cloud, ") + name, 1.6f, 1.4f,
                      [color = color, name = std::string(name)](Canvas& c) { GasCloud(c, Hex(color), Seed(name)); });
    }
    catalogue.Add(fx + "Debris_Rock", "a chip of rock", 0.4f, 0.4f, [](Canvas& c) { Chunk(c, Hex(0x9A8A78), 3u); });
    catalogue.Add(fx + "Debris_Wood", "a splinter of wood", 0.5f, 0.3f, [](Canvas& c) {
        Cel(c, Polygon({{-0.2f, -0.05f}, {0.18f, -0.07f}, {0.22f, 0.0f}, {0.12f, 0.06f}, {-0.2f, 0.05f}}, 0.01f),
            Hex(0xB07A44), 0.025f, THIN);
    });
    catalogue.Add(fx + "Debris_Metal", "a shard of metal", 0.4f, 0.4f, [](Canvas& c) { Chunk(c, Hex(0x9AA6B6), 5u); });
    catalogue.Add(fx + "MedalCollect", "a medal's collection sparkle: a gold ring of glints", 1.2f, 1.2f,
                  [](Canvas& c) {
                      c.Paint(Ring({0, 0}, 0.42f, 0.05f), Soft(WithAlpha(Gold(), 0.9f), 0.03f));
                      // The extra 30 degrees puts the glints between the axes. They reach 0.42 +
                      // 0.12 = 0.54, inside the half size of 0.6.
                      for (int i = 0; i < 6; ++i)
                          At(c, Rotate({0.42f, 0}, 60.0f * static_cast<float>(i) + 30.0f), 0, 1,
                             [&] { Spark4(c, 0.12f, Gold()); });
                  });
    catalogue.Add(fx + "RightArrow", "the notice arrow at the screen's right edge: something is coming", 0.9f, 0.9f,
                  [](Canvas& c) {
                      Cel(c, Polygon({{-0.3f, 0.32f}, {0.36f, 0.0f}, {-0.3f, -0.32f}}, 0.06f), Hex(0xE8363C), 0.05f);
                      // The exclamation mark stands left of the centre, where the triangle is tall
                      // enough: at the bar's right edge the slope is still at about 0.21, just
                      // above the bar's top at 0.2.
                      c.Paint(Rect({-0.17f, -0.02f}, {-0.07f, 0.2f}, 0.04f), White());
                      c.Paint(Circle({-0.12f, -0.12f}, 0.05f), White());
                  });
    catalogue.Add(fx + "Alert", "an enemy's alert mark: \"!\" in a bubble", 0.6f, 0.8f, [](Canvas& c) {
        // Bubble and tail are joined before painting, so one outline runs round both with no line
        // where they meet.
        Cel(c, Union(Circle({0, 0.08f}, 0.25f), Polygon({{-0.08f, -0.12f}, {0.06f, -0.12f}, {-0.12f, -0.32f}})),
            White(), 0.03f);
        c.Paint(Rect({-0.04f, 0.02f}, {0.04f, 0.26f}, 0.03f), Hex(0xE8363C));
        c.Paint(Circle({0, -0.06f}, 0.045f), Hex(0xE8363C));
    });
    catalogue.Add(fx + "Splash", "a splash of water droplets (centre on the surface)", 1.5f, 1.2f, [](Canvas& c) {
        const Rgba water = Hex(0x6FC8FF);
        for (auto [x, h] :
             {std::pair{-0.4f, 0.5f}, std::pair{-0.15f, 0.75f}, std::pair{0.15f, 0.8f}, std::pair{0.42f, 0.5f}}) {
            // Each jet leans outwards from 0.6 x at the surface to x at its tip, and its drop
            // flies on to 1.2 x, 0.05 higher. For x 0.15 and h 0.8 the tip is at y 0.45 and the
            // drop at (0.18, 0.5).
            c.Paint(Taper({x * 0.6f, -0.35f}, {x, -0.35f + h}, 0.08f, 0.03f), Lined(water, THIN));
            c.Paint(Circle({x * 1.2f, -0.3f + h}, 0.05f), Lined(water, THIN));
        }
        // Painted last, so the pool covers the feet of the jets.
        c.Paint(Ellipse({0, -0.38f}, 0.6f, 0.08f), Lined(water, THIN));
    });
    catalogue.Add(fx + "OrbForm", "the orb the orb-thrower becomes while he dashes", 2.6f, 2.6f, [](Canvas& c) {
        Glow(c, {0, 0}, 1.25f, Hex(0x7FD8FF), 1.2f);
        c.Paint(Circle({0, 0}, 0.7f), Lined(WithAlpha(Hex(0x7FD8FF), 0.85f), LINE));
        c.Paint(Ring({0, 0}, 0.5f, 0.06f), WithAlpha(White(), 0.6f));
        c.Paint(Circle({-0.2f, 0.2f}, 0.22f), WithAlpha(White(), 0.7f));
    });
}

}  // namespace paint
