#include <cmath>
#include <string>
#include <vector>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"
#include "paint-sprites/Heroes.h"

// The boot screens (the wordmark, the splash bar, the intro story) and the interface's pieces: panels, buttons,
// icons, booster and achievement badges, stars and the language flags.
namespace paint {

namespace {

using namespace art;

constexpr float PI = 3.14159265f;

// ---- The wordmark: letters built from round strokes in a one-unit box ------------------------------------------

constexpr float STROKE = 0.12f;

Shape Letter(char letter) {
    switch (letter) {
        case 'G':
            return Union({Arc({0.45f, 0.45f}, 0.38f, 35, 325, STROKE * 2),
                          Capsule({0.5f, 0.38f}, {0.82f, 0.38f}, STROKE),
                          Capsule({0.82f, 0.38f}, {0.82f, 0.2f}, STROKE)});
        case 'R':
            return Union({Capsule({0.12f, 0.0f}, {0.12f, 0.9f}, STROKE), Capsule({0.12f, 0.9f}, {0.45f, 0.9f}, STROKE),
                          Arc({0.45f, 0.67f}, 0.23f, -90, 90, STROKE * 2),
                          Capsule({0.12f, 0.44f}, {0.45f, 0.44f}, STROKE),
                          Capsule({0.4f, 0.44f}, {0.75f, 0.0f}, STROKE)});
        case 'O':
            return Ring({0.45f, 0.45f}, 0.36f, STROKE * 2);
        case 'M':
            return Path({{0.08f, 0.0f}, {0.08f, 0.9f}, {0.45f, 0.42f}, {0.82f, 0.9f}, {0.82f, 0.0f}}, STROKE);
        case 'B':
            return Union(
                {Capsule({0.12f, 0.0f}, {0.12f, 0.9f}, STROKE), Capsule({0.12f, 0.9f}, {0.42f, 0.9f}, STROKE),
                 Arc({0.42f, 0.69f}, 0.21f, -90, 90, STROKE * 2), Capsule({0.12f, 0.48f}, {0.46f, 0.48f}, STROKE),
                 Arc({0.46f, 0.24f}, 0.24f, -90, 90, STROKE * 2), Capsule({0.12f, 0.0f}, {0.46f, 0.0f}, STROKE)});
        case 'L':
            return Path({{0.12f, 0.9f}, {0.12f, 0.0f}, {0.68f, 0.0f}}, STROKE);
        case 'E':
            return Union(Path({{0.7f, 0.9f}, {0.12f, 0.9f}, {0.12f, 0.0f}, {0.7f, 0.0f}}, STROKE),
                         Capsule({0.12f, 0.45f}, {0.56f, 0.45f}, STROKE));
        default:
            return Circle({0.45f, 0.45f}, 0.1f);
    }
}

float LetterWidth(char letter) {
    switch (letter) {
        case 'M':
            return 0.9f;
        case 'L':
        case 'E':
            return 0.78f;
        case 'R':
            return 0.84f;
        default:
            return 0.92f;
    }
}

// One letter, its box's centre at the origin: a deep shadow, a thick outline and a warm gradient.
void LogoLetter(Canvas& c, char letter, float tilt) {
    At(c, {0, 0}, tilt, 1, [&] {
        const Shape shape = Moved(Letter(letter), {-LetterWidth(letter) * 0.5f + 0.04f, -0.45f});
        c.Paint(Moved(Grow(shape, 0.07f), {0.05f, -0.08f}), Hex(0x7A2A1A));
        c.Paint(Grow(shape, 0.07f), Fill(OUTLINE));
        c.Paint(shape, Gradient(Hex(0xFFE86A), Hex(0xFF8A2A), 0.55f, -0.55f));
        c.PushClip(shape);
        c.Paint(Rect({-1, 0.25f}, {1, 0.35f}), WithAlpha(White(), 0.45f));
        c.PopClip();
    });
}

const char* const WORD = "GROMBLE";
const float TILTS[] = {-6, 4, -3, 5, -4, 3, -5};

void Wordmark(Canvas& c) {
    float total = 0.0f;
    for (const char* p = WORD; *p; ++p) total += LetterWidth(*p) + 0.12f;
    float x = -total * 0.5f;
    for (int i = 0; WORD[i]; ++i) {
        const float w = LetterWidth(WORD[i]);
        At(c, {x + w * 0.5f, (i % 2 ? 0.06f : -0.04f)}, 0, 1, [&] { LogoLetter(c, WORD[i], TILTS[i]); });
        x += w + 0.12f;
    }
}

// ---- Icons ------------------------------------------------------------------------------------------------------

void Coin(Canvas& c, float r) {
    Cel(c, Circle({0, 0}, r), GoldDark(), 0.0f);
    c.Paint(Circle({0, 0}, r * 0.78f), Gold());
    c.Paint(Star({0, -r * 0.02f}, r * 0.48f, r * 0.2f, 5, 90, r * 0.04f), Hex(0xFFE48A));
    Shine(c, {-r * 0.4f, r * 0.42f}, r * 0.14f, r * 0.2f, 0.7f);
}

void DashArrow(Canvas& c, float s, Rgba color) {
    At(c, {0, 0}, 0, s, [&] {
        for (float y : {0.18f, 0.0f, -0.18f}) c.Paint(Capsule({-0.42f, y}, {-0.22f, y}, 0.035f), Lined(color, THIN));
        Cel(c,
            Polygon({{-0.15f, 0.22f},
                     {0.12f, 0.22f},
                     {0.12f, 0.34f},
                     {0.42f, 0.0f},
                     {0.12f, -0.34f},
                     {0.12f, -0.22f},
                     {-0.15f, -0.22f}},
                    0.03f),
            color, 0.05f);
    });
}

void Badge(Canvas& c, float r, Rgba color) {
    c.Paint(Circle({0, 0}, r), Lined(Shade(color, 0.75f), LINE));
    c.Paint(Circle({0, 0}, r * 0.86f), Gradient(Shade(color, 1.25f), color, r, -r));
    Shine(c, {-r * 0.35f, r * 0.45f}, r * 0.3f, r * 0.15f, 0.35f);
}

void HeliIcon(Canvas& c) {
    const Rgba body = Hex(0x3F8F4A);
    Cel(c, Polygon({{-0.1f, -0.02f}, {-0.42f, 0.04f}, {-0.42f, 0.1f}, {-0.1f, 0.12f}}, 0.02f), body, 0.0f);
    Cel(c, Ellipse({0.1f, 0.0f}, 0.24f, 0.17f), body, 0.04f);
    c.Paint(Intersect(Ellipse({0.18f, 0.04f}, 0.13f, 0.1f), Above(0.0f)), Lined(Hex(0x9FE6FF), THIN));
    c.Paint(Capsule({-0.3f, 0.24f}, {0.42f, 0.24f}, 0.025f), Lined(Hex(0x3E434E), THIN));
    c.Paint(Capsule({0.06f, 0.16f}, {0.06f, 0.24f}, 0.02f), Hex(0x3E434E));
    c.Paint(Capsule({-0.12f, -0.24f}, {0.3f, -0.24f}, 0.02f), Hex(0x3E434E));
    c.Paint(Path({{0.0f, -0.17f}, {0.0f, -0.42f}}, 0.012f), Hex(0xC9A46A));
}

void ShieldSymbol(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        const Shape shield =
            Polygon({{-0.28f, 0.3f}, {0.28f, 0.3f}, {0.28f, 0.0f}, {0.0f, -0.34f}, {-0.28f, 0.0f}}, 0.04f);
        Cel(c, shield, Hex(0x3FA0FF), 0.06f);
        c.Paint(Star({0, 0.02f}, 0.14f, 0.06f, 5), Lined(White(), THIN));
    });
}

void Bolt(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        Cel(c,
            Polygon({{0.08f, 0.38f},
                     {-0.2f, 0.0f},
                     {0.0f, 0.0f},
                     {-0.1f, -0.38f},
                     {0.22f, 0.06f},
                     {0.02f, 0.06f},
                     {0.14f, 0.38f}},
                    0.02f),
            Hex(0xFFD23A), 0.04f);
    });
}

void Target(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        const Rgba red = Hex(0xE8363C);
        c.Paint(Ring({0, 0}, 0.26f, 0.06f), Lined(red, THIN));
        for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
            c.Paint(Capsule(Rotate({0.16f, 0}, a), Rotate({0.38f, 0}, a), 0.03f), Lined(red, THIN));
        c.Paint(Circle({0, 0}, 0.05f), Lined(red, THIN));
    });
}

void TwoCoins(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        At(c, {-0.1f, -0.06f}, 0, 1, [&] { Coin(c, 0.22f); });
        At(c, {0.1f, 0.06f}, 0, 1, [&] { Coin(c, 0.22f); });
        c.Paint(RectAt({0.2f, -0.26f}, 0.3f, 0.18f, 0.06f), Lined(Hex(0xE8363C), THIN));
        c.Paint(Capsule({0.12f, -0.3f}, {0.2f, -0.22f}, 0.015f), White());
        c.Paint(Capsule({0.12f, -0.22f}, {0.2f, -0.3f}, 0.015f), White());
        c.Paint(Path({{0.24f, -0.22f}, {0.3f, -0.22f}, {0.3f, -0.26f}, {0.24f, -0.26f}, {0.24f, -0.3f}, {0.3f, -0.3f}},
                     0.012f),
                White());
    });
}

void Runner(Canvas& c, float s, Rgba color) {
    // A running stick figure, for run and distance icons.
    At(c, {0, 0}, 0, s, [&] {
        c.Paint(Circle({0.1f, 0.3f}, 0.09f), Lined(color, THIN));
        c.Paint(Path({{0.05f, 0.17f}, {-0.02f, -0.05f}}, 0.05f), Lined(color, THIN));
        c.Paint(Path({{-0.02f, -0.05f}, {0.14f, -0.18f}, {0.12f, -0.36f}}, 0.04f), Lined(color, THIN));
        c.Paint(Path({{-0.02f, -0.05f}, {-0.14f, -0.2f}, {-0.3f, -0.22f}}, 0.04f), Lined(color, THIN));
        c.Paint(Path({{-0.18f, 0.12f}, {0.05f, 0.12f}, {0.2f, 0.0f}}, 0.035f), Lined(color, THIN));
    });
}

void Skull(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        Cel(c, Union(Circle({0, 0.05f}, 0.26f), Rect({-0.14f, -0.28f}, {0.14f, -0.05f}, 0.05f)), Hex(0xF0ECE0), 0.04f);
        for (float x : {-0.1f, 0.1f}) c.Paint(Circle({x, 0.02f}, 0.07f), OUTLINE);
        c.Paint(Polygon({{0, -0.06f}, {0.04f, -0.12f}, {-0.04f, -0.12f}}), OUTLINE);
        for (float x : {-0.06f, 0.0f, 0.06f}) c.Paint(Rect({x - 0.012f, -0.26f}, {x + 0.012f, -0.18f}), OUTLINE);
    });
}

void Boot(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        Cel(c, Union(Rect({-0.12f, -0.1f}, {0.1f, 0.3f}, 0.05f), Rect({-0.12f, -0.3f}, {0.32f, -0.1f}, 0.08f)),
            Hex(0x8A5A30), 0.04f);
        c.Paint(Rect({-0.14f, -0.34f}, {0.34f, -0.26f}, 0.03f), Lined(Hex(0x3B3026), THIN));
        for (float y : {0.2f, 0.06f}) c.Paint(Capsule({-0.3f, y}, {-0.18f, y}, 0.02f), White());
    });
}

void Cross(Canvas& c, float s, Rgba color) {
    At(c, {0, 0}, 0, s, [&] {
        c.Paint(
            Union(Capsule({-0.25f, -0.25f}, {0.25f, 0.25f}, 0.08f), Capsule({-0.25f, 0.25f}, {0.25f, -0.25f}, 0.08f)),
            Lined(color, LINE));
    });
}

void Check(Canvas& c, float s, Rgba color) {
    At(c, {0, 0}, 0, s, [&] {
        c.Paint(Path({{-0.28f, 0.0f}, {-0.08f, -0.22f}, {0.3f, 0.24f}}, 0.08f), Lined(color, LINE));
    });
}

void Padlock(Canvas& c, float s) {
    At(c, {0, 0}, 0, s, [&] {
        c.Paint(Arc({0, 0.06f}, 0.17f, 0, 180, 0.08f), Lined(Hex(0xB8BEC8), THIN));
        Cel(c, RectAt({0, -0.12f}, 0.5f, 0.38f, 0.07f), Gold(), 0.05f);
        c.Paint(Union(Circle({0, -0.08f}, 0.06f), Rect({-0.025f, -0.22f}, {0.025f, -0.08f})), OUTLINE);
    });
}

void Gear(Canvas& c, float s, Rgba color) {
    At(c, {0, 0}, 0, s, [&] {
        std::vector<Shape> teeth{Circle({0, 0}, 0.26f)};
        for (int i = 0; i < 8; ++i)
            teeth.push_back(Turned(RectAt({0.3f, 0}, 0.16f, 0.14f, 0.03f), 45.0f * static_cast<float>(i)));
        Cel(c, Subtract(Union(std::move(teeth)), Circle({0, 0}, 0.1f)), color, 0.04f);
    });
}

void Speaker(Canvas& c, float s, bool on) {
    At(c, {0, 0}, 0, s, [&] {
        Cel(c,
            Polygon({{-0.32f, -0.1f}, {-0.18f, -0.1f}, {0.02f, -0.28f}, {0.02f, 0.28f}, {-0.18f, 0.1f}, {-0.32f, 0.1f}},
                    0.03f),
            White(), 0.03f);
        if (on) {
            c.Paint(Arc({0.02f, 0}, 0.16f, -50, 50, 0.05f), Lined(White(), THIN));
            c.Paint(Arc({0.02f, 0}, 0.28f, -50, 50, 0.05f), Lined(White(), THIN));
        } else {
            c.Paint(
                Union(Capsule({0.12f, -0.12f}, {0.34f, 0.12f}, 0.04f), Capsule({0.12f, 0.12f}, {0.34f, -0.12f}, 0.04f)),
                Lined(Hex(0xE8363C), THIN));
        }
    });
}

void Star5(Canvas& c, float r, bool filled) {
    const Shape star = Star({0, -r * 0.05f}, r, r * 0.45f, 5, 90, r * 0.08f);
    if (filled) {
        Cel(c, star, Gold(), r * 0.12f);
        Shine(c, {-r * 0.22f, r * 0.2f}, r * 0.14f, r * 0.08f, 0.6f);
    } else {
        c.Paint(star, Lined(Hex(0x7A7E8C), LINE));
        c.Paint(Grow(star, -r * 0.12f), Hex(0x5A5E6E));
    }
}

// ---- Flags: simplified, 3:2 --------------------------------------------------------------------------------------

void FlagStripes(Canvas& c, const std::vector<Rgba>& colors, bool vertical) {
    const float n = static_cast<float>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const float a = static_cast<float>(i) / n, b = static_cast<float>(i + 1) / n;
        if (vertical)
            c.Paint(Rect({-0.6f + 1.2f * a, -0.4f}, {-0.6f + 1.2f * b, 0.4f}), colors[i]);
        else
            c.Paint(Rect({-0.6f, 0.4f - 0.8f * b}, {0.6f, 0.4f - 0.8f * a}), colors[i]);
    }
}

void Flag(Canvas& c, const std::string& language) {
    const Shape cloth = Rect({-0.56f, -0.36f}, {0.56f, 0.36f}, 0.05f);
    c.Paint(cloth, Lined(White(), LINE));
    c.PushClip(cloth);
    const Rgba red = Hex(0xD8283C), white = Hex(0xFFFFFF), blue = Hex(0x1F3F8F), yellow = Hex(0xFFD23A);
    if (language == "English") {
        c.Paint(Rect({-0.6f, -0.4f}, {0.6f, 0.4f}), Hex(0x1F3A7A));
        for (float s : {1.0f, -1.0f}) {
            c.Paint(Capsule({-0.6f, -0.4f * s}, {0.6f, 0.4f * s}, 0.09f), white);
            c.Paint(Capsule({-0.6f, -0.4f * s}, {0.6f, 0.4f * s}, 0.035f), red);
        }
        c.Paint(Union(Rect({-0.6f, -0.12f}, {0.6f, 0.12f}), Rect({-0.12f, -0.4f}, {0.12f, 0.4f})), white);
        c.Paint(Union(Rect({-0.6f, -0.07f}, {0.6f, 0.07f}), Rect({-0.07f, -0.4f}, {0.07f, 0.4f})), red);
    } else if (language == "French") {
        FlagStripes(c, {blue, white, red}, true);
    } else if (language == "German") {
        FlagStripes(c, {Hex(0x222222), red, yellow}, false);
    } else if (language == "Spanish") {
        c.Paint(Rect({-0.6f, -0.4f}, {0.6f, 0.4f}), red);
        c.Paint(Rect({-0.6f, -0.2f}, {0.6f, 0.2f}), yellow);
    } else if (language == "Indonesian") {
        FlagStripes(c, {red, white}, false);
    } else if (language == "Russian") {
        FlagStripes(c, {white, Hex(0x1F4FAF), red}, false);
    } else if (language == "Vietnamese") {
        c.Paint(Rect({-0.6f, -0.4f}, {0.6f, 0.4f}), red);
        c.Paint(Star({0, -0.01f}, 0.22f, 0.085f, 5), yellow);
    } else if (language == "Thai") {
        FlagStripes(c, {red, white, Hex(0x23305F), Hex(0x23305F), white, red}, false);
    } else if (language == "Chinese") {
        c.Paint(Rect({-0.6f, -0.4f}, {0.6f, 0.4f}), red);
        c.Paint(Star({-0.36f, 0.16f}, 0.13f, 0.05f, 5), yellow);
        for (Vec p : {Vec{-0.16f, 0.3f}, Vec{-0.1f, 0.2f}, Vec{-0.1f, 0.08f}, Vec{-0.16f, -0.02f}})
            c.Paint(Star(p, 0.045f, 0.018f, 5, 110), yellow);
    } else if (language == "Korean") {
        c.Paint(Rect({-0.6f, -0.4f}, {0.6f, 0.4f}), white);
        c.Paint(Intersect(Circle({0, 0}, 0.17f), Above(0.0f, -0.4f)), red);
        c.Paint(Intersect(Circle({0, 0}, 0.17f), Below(0.0f, -0.4f)), Hex(0x1F4FAF));
        c.Paint(Circle({-0.075f, 0.035f}, 0.085f), red);
        c.Paint(Circle({0.075f, -0.035f}, 0.085f), Hex(0x1F4FAF));
        for (Vec p : {Vec{-0.38f, 0.25f}, Vec{0.38f, -0.25f}, Vec{0.38f, 0.25f}, Vec{-0.38f, -0.25f}}) {
            const float a = std::atan2(p.y, p.x) * 180.0f / PI + 90.0f;
            At(c, p, a, 1, [&] {
                for (float y : {-0.05f, 0.0f, 0.05f})
                    c.Paint(Rect({-0.08f, y - 0.015f}, {0.08f, y + 0.015f}), Hex(0x222222));
            });
        }
    }
    c.PopClip();
    c.Paint(Arc({-0.1f, 0.6f}, 0.9f, 250, 290, 0.06f), WithAlpha(White(), 0.2f));
}

// ---- The story ------------------------------------------------------------------------------------------------

const Hero& FindHero(const std::string& name) {
    for (const Hero& hero : Heroes()) {
        if (hero.name == name) return hero;
    }
    return Heroes().front();
}

void NightSky(Canvas& c, Rgba top, Rgba bottom, std::uint32_t seed) {
    c.Paint(Rect({-3.3f, -1.9f}, {3.3f, 1.9f}), Gradient(top, bottom, 1.8f, -1.8f));
    Random random(seed);
    for (int i = 0; i < 40; ++i) {
        const Vec p = {random.Uniform(-3.2f, 3.2f), random.Uniform(-0.2f, 1.8f)};
        c.Paint(Circle(p, random.Uniform(0.008f, 0.02f)), WithAlpha(White(), random.Uniform(0.5f, 1.0f)));
    }
}

void Hill(Canvas& c, float y, Rgba color, float phase) {
    std::vector<Vec> points{{-3.4f, -2.0f}};
    for (int i = 0; i <= 34; ++i) {
        const float x = -3.4f + 6.8f * static_cast<float>(i) / 34.0f;
        points.push_back({x, y + 0.18f * std::sin(x * 1.3f + phase) + 0.08f * std::sin(x * 3.1f + phase * 2.0f)});
    }
    points.push_back({3.4f, -2.0f});
    c.Paint(Polygon(points), Lined(color, THIN));
}

void Frame(Canvas& c, const std::function<void()>& scene) {
    const Shape frame = Rect({-3.15f, -1.75f}, {3.15f, 1.75f}, 0.1f);
    c.Paint(frame, Lined(Hex(0x101018), 0.06f));
    c.PushClip(frame);
    scene();
    c.PopClip();
    c.Paint(Outline(frame, 0.05f), Hex(0xF2E6C8));
}

void Story1(Canvas& c) {
    // The six heroes at ease round a fire on a jungle hill, one starry night.
    Frame(c, [&] {
        NightSky(c, Hex(0x0F1C45), Hex(0x3A5A9A), 5);
        c.Paint(Circle({2.3f, 1.2f}, 0.32f), Fill(Hex(0xFFF4C8)));
        Hill(c, -0.9f, Hex(0x1E5A4A), 0.5f);
        Glow(c, {0.0f, -1.0f}, 1.2f, Hex(0xFFB040), 0.9f);
        c.Paint(Polygon({{-0.16f, -1.15f}, {0.0f, -0.7f}, {0.16f, -1.15f}}, 0.04f), Fill(Hex(0xFF8A2A)));
        c.Paint(Polygon({{-0.08f, -1.15f}, {0.02f, -0.86f}, {0.1f, -1.15f}}, 0.02f), Fill(Hex(0xFFE27A)));
        const char* names[] = {"Commando", "RoboCop", "Agent", "Jedi", "KillBill", "SpartanWarrior"};
        const float xs[] = {-2.5f, -1.7f, -0.9f, 0.9f, 1.7f, 2.5f};
        for (int i = 0; i < 6; ++i) {
            const Hero& hero = FindHero(names[i]);
            Pose pose = hero.stand;
            pose.face = i % 2 ? Face::LAUGH : Face::IDLE;
            c.Push();
            c.Translate({xs[i], -1.3f});
            c.Scale(0.62f);
            if (i >= 3) c.MirrorX();  // the right-hand three face the fire too
            PaintHero(c, hero, pose);
            c.Pop();
        }
    });
}

void Story2(Canvas& c) {
    // The mothership comes down, pulls every medal into the sky and snatches one of the heroes in a cage.
    Frame(c, [&] {
        NightSky(c, Hex(0x1A1038), Hex(0x5A3A7A), 9);
        Hill(c, -1.1f, Hex(0x2A3A2A), 1.7f);
        At(c, {0.6f, 1.0f}, 0, 1.6f, [&] {
            c.Paint(Polygon({{-0.5f, -0.2f}, {0.5f, -0.2f}, {1.0f, -1.6f}, {-1.0f, -1.6f}}),
                    Gradient(WithAlpha(Hex(0xB8FF8A), 0.55f), WithAlpha(Hex(0xB8FF8A), 0.05f), -0.2f, -1.6f));
            Cel(c, Ellipse({0, 0.0f}, 1.5f, 0.3f), Hex(0x6A5A8A), 0.06f);
            c.Paint(Intersect(Ellipse({0, 0.1f}, 0.7f, 0.45f), Above(0.05f)),
                    Lined(WithAlpha(Hex(0xB8FF8A), 0.5f), LINE));
            for (int i = 0; i < 6; ++i)
                c.Paint(Circle({-1.0f + 0.4f * static_cast<float>(i), -0.02f}, 0.05f), Lined(Hex(0xB8FF8A), THIN));
        });
        Random random(3);
        for (int i = 0; i < 12; ++i) {
            const Vec p = {random.Uniform(-0.5f, 1.7f), random.Uniform(-1.0f, 0.4f)};
            const float r = random.Uniform(0.06f, 0.1f);
            c.Paint(Circle(p, r), Lined(Gold(), THIN));
            c.Paint(Circle(p, r * 0.6f), Hex(0xFFE48A));
        }
        // The caged hero dangles from a chain under the ship.
        c.Paint(Capsule({0.6f, 0.5f}, {0.6f, -0.05f}, 0.015f), Hex(0x9AA6B6));
        At(c, {0.6f, -0.55f}, 8, 0.42f, [&] {
            c.Paint(Rect({-0.75f, -1.15f}, {0.75f, 1.05f}, 0.1f), WithAlpha(Hex(0x1E2230), 0.5f));
            const Hero& hero = FindHero("KillBill");
            Pose pose = hero.stand;
            pose.face = Face::SURPRISED;
            pose.frontUpper = 160;
            pose.backUpper = 150;
            At(c, {0.0f, -1.1f}, 0, 1, [&] { PaintHero(c, hero, pose); });
            for (int i = 0; i < 6; ++i)
                c.Paint(Rect({-0.7f + 0.28f * static_cast<float>(i) - 0.04f, -1.05f},
                             {-0.7f + 0.28f * static_cast<float>(i) + 0.04f, 1.0f}, 0.03f),
                        Lined(Hex(0x6E7482), THIN));
            c.Paint(Rect({-0.82f, 0.95f}, {0.82f, 1.12f}, 0.05f), Lined(Hex(0x6E7482), THIN));
            c.Paint(Rect({-0.82f, -1.2f}, {0.82f, -1.0f}, 0.05f), Lined(Hex(0x6E7482), THIN));
        });
        // The others watch from the hill, aghast.
        const char* names[] = {"Commando", "Agent", "SpartanWarrior"};
        for (int i = 0; i < 3; ++i) {
            const Hero& hero = FindHero(names[i]);
            Pose pose = hero.stand;
            pose.face = Face::SURPRISED;
            At(c, {-2.6f + 0.7f * static_cast<float>(i), -1.45f}, 0, 0.55f, [&] { PaintHero(c, hero, pose); });
        }
    });
}

void Story3(Canvas& c) {
    // Close up: the commando, angry, grabs his rifle; behind him the others gear up.
    Frame(c, [&] {
        c.Paint(Rect({-3.3f, -1.9f}, {3.3f, 1.9f}), Gradient(Hex(0xE8502A), Hex(0xFFC85A), 1.8f, -1.8f));
        for (int i = 0; i < 18; ++i) {
            const float a0 = 20.0f * static_cast<float>(i);
            c.Paint(Polygon({{-1.2f, -0.3f},
                             Vec{-1.2f, -0.3f} + Rotate({6, 0}, a0),
                             Vec{-1.2f, -0.3f} + Rotate({6, 0}, a0 + 9)}),
                    WithAlpha(White(), 0.18f));
        }
        const char* names[] = {"RoboCop", "Jedi", "SpartanWarrior"};
        for (int i = 0; i < 3; ++i) {
            const Hero& hero = FindHero(names[i]);
            Pose pose = hero.stand;
            pose.face = Face::ANGRY;
            At(c, {0.9f + 0.85f * static_cast<float>(i), -1.55f}, 0, 0.7f, [&] { PaintHero(c, hero, pose); });
        }
        const Hero& hero = FindHero("Commando");
        Pose pose = hero.stand;
        pose.face = Face::ANGRY;
        pose.frontUpper = 70;
        pose.frontLower = 40;
        pose.frontWeapon = -110;
        At(c, {-1.3f, -3.1f}, 0, 2.1f, [&] { PaintHero(c, hero, pose); });
    });
}

void Story4(Canvas& c) {
    // The chase: the heroes race across the jungle after the mothership, over a trail of medals.
    Frame(c, [&] {
        c.Paint(Rect({-3.3f, -1.9f}, {3.3f, 1.9f}), Gradient(Hex(0x7FD0EE), Hex(0xD8F4D2), 1.8f, -1.0f));
        At(c, {2.2f, 1.15f}, -8, 0.55f, [&] {
            Cel(c, Ellipse({0, 0.0f}, 1.5f, 0.3f), Hex(0x6A5A8A), 0.06f);
            c.Paint(Intersect(Ellipse({0, 0.1f}, 0.7f, 0.45f), Above(0.05f)),
                    Lined(WithAlpha(Hex(0xB8FF8A), 0.5f), LINE));
        });
        Hill(c, -0.3f, Hex(0x8ACB6A), 0.2f);
        c.Paint(Rect({-3.4f, -2.0f}, {3.4f, -1.1f}), Lined(Hex(0x5DBB3F), LINE));
        c.Paint(Rect({-3.4f, -2.0f}, {3.4f, -1.35f}), Hex(0x8A5A34));
        for (int i = 0; i < 7; ++i) {
            const Vec p = {0.4f + 0.38f * static_cast<float>(i), -0.75f + 0.12f * std::sin(static_cast<float>(i))};
            c.Paint(Circle(p, 0.09f), Lined(Gold(), THIN));
            c.Paint(Circle(p, 0.055f), Hex(0xFFE48A));
        }
        const char* names[] = {"SpartanWarrior", "Jedi", "Agent", "RoboCop", "Commando"};
        for (int i = 0; i < 5; ++i) {
            const Hero& hero = FindHero(names[i]);
            Pose pose = hero.stand;
            pose.face = i == 4 ? Face::LAUGH : Face::ANGRY;
            pose.torso = -12;
            pose.frontLeg = i % 2 ? 40.0f : -40.0f;
            pose.backLeg = -pose.frontLeg;
            pose.lift = 0.05f;
            At(c, {-2.7f + 0.62f * static_cast<float>(i), -1.12f}, 0, 0.55f, [&] { PaintHero(c, hero, pose); });
        }
        for (float y : {-0.5f, -0.8f, -1.0f})
            c.Paint(Capsule({-3.2f, y}, {-2.8f, y}, 0.012f), WithAlpha(White(), 0.8f));
    });
}

}  // namespace

void AddScreens(Catalogue& catalogue) {
    catalogue.Group(
        "Boot screens",
        "The wordmark \"Gromble\" is drawn from shapes, one letter a picture (for the logo's animation) and the "
        "whole word; the splash bar's fill is meant for a horizontally filled image; the story frames are "
        "6.4 x 3.6 (16:9), shown one after another over the story background.");
    const std::string boot = "Sprites/Boot/";
    for (int i = 0; WORD[i]; ++i) {
        const char letter = WORD[i];
        catalogue.Add(boot + "Logo_" + std::string(1, letter), std::string("the wordmark's letter ") + letter, 1.6f, 1.6f, [letter, i](Canvas& c) { LogoLetter(c, letter, TILTS[i]); });
    }
    catalogue.Add(boot + "Logo", "the whole wordmark \"GROMBLE\"", 7.6f, 1.6f, Wordmark);
    catalogue.Add(boot + "Logo_Burst", "the sunburst behind the wordmark", 4.0f, 4.0f, [](Canvas& c) {
        for (int i = 0; i < 16; ++i) {
            const float a0 = 22.5f * static_cast<float>(i);
            c.Paint(Polygon({{0, 0}, Rotate({1.95f, 0}, a0), Rotate({1.95f, 0}, a0 + 11.25f)}),
                    Soft(WithAlpha(Hex(0xFFE27A), 0.5f), 0.05f));
        }
        Glow(c, {0, 0}, 1.9f, Hex(0xFFF2B0), 1.0f);
    });
    catalogue.AddTile(
        boot + "SplashBackground", "the splash screen's background: a warm sky with rays (12.8 x 7.2)", 12.8f, 7.2f,
        [](Canvas& c) {
            c.Paint(Rect({-6.5f, -3.7f}, {6.5f, 3.7f}), Gradient(Hex(0x3A7AC8), Hex(0x9FE0F0), 3.6f, -3.6f));
            for (int i = 0; i < 24; ++i) {
                const float a0 = 15.0f * static_cast<float>(i);
                c.Paint(
                    Polygon({{0, 0.6f}, Vec{0, 0.6f} + Rotate({9, 0}, a0), Vec{0, 0.6f} + Rotate({9, 0}, a0 + 7.5f)}),
                    WithAlpha(White(), 0.08f));
            }
            c.Paint(Ellipse({0, -4.2f}, 8.0f, 1.6f), Lined(Hex(0x5DBB3F), LINE));
        });
    catalogue.Add(boot + "SplashBar", "the loading bar's frame, 6 wide", 6.2f, 0.7f, [](Canvas& c) {
        c.Paint(Rect({-3.0f, -0.28f}, {3.0f, 0.28f}, 0.28f), Lined(Hex(0x2A2E3A), LINE));
        c.Paint(Rect({-2.92f, -0.2f}, {2.92f, 0.2f}, 0.2f), Hex(0x14161C));
    });
    catalogue.AddTile(boot + "SplashBarFill", "the loading bar's fill, 5.84 wide (fill it from the left)", 5.84f, 0.4f,
                  [](Canvas& c) {
                      const Shape bar = Rect({-2.92f, -0.2f}, {2.92f, 0.2f}, 0.2f);
                      c.Paint(bar, Gradient(Hex(0xB8F05A), Hex(0x4FAE3A), 0.2f, -0.2f));
                      c.PushClip(bar);
                      for (int i = 0; i < 30; ++i) {
                          const float x = -3.0f + 0.22f * static_cast<float>(i);
                          c.Paint(Polygon({{x, -0.2f}, {x + 0.08f, -0.2f}, {x + 0.2f, 0.2f}, {x + 0.12f, 0.2f}}),
                                  WithAlpha(White(), 0.18f));
                      }
                      c.Paint(Rect({-3.0f, 0.06f}, {3.0f, 0.12f}), WithAlpha(White(), 0.4f));
                      c.PopClip();
                  });
    catalogue.Add(boot + "SplashIndicator", "the marker that rides the bar's end: a spinning medal with a spark", 0.8f,
                  0.8f, [](Canvas& c) {
                      Glow(c, {0, 0}, 0.38f, Hex(0xFFE27A), 0.9f);
                      Coin(c, 0.26f);
                  });
    catalogue.AddTile(boot + "StoryBackground", "behind the story frames: a dark night gradient", 1.28f, 0.72f,
                  [](Canvas& c) {
                      c.Paint(Rect({-1, -1}, {1, 1}), Gradient(Hex(0x1A1F38), Hex(0x0A0C16), 0.36f, -0.36f));
                  });
    catalogue.Add(boot + "Story_1", "story 1: the six heroes rest round a campfire on a jungle hill", 6.4f, 3.6f,
                  Story1);
    catalogue.Add(boot + "Story_2", "story 2: the mothership steals every medal and carries one hero off in a cage",
                  6.4f, 3.6f, Story2);
    catalogue.Add(boot + "Story_3", "story 3: the commando grabs his rifle, the others gear up behind him", 6.4f, 3.6f,
                  Story3);
    catalogue.Add(boot + "Story_4", "story 4: the heroes race across the jungle after the mothership", 6.4f, 3.6f,
                  Story4);

    catalogue.Group(
        "Interface",
        "UI pictures are drawn at 100 texels a unit like the rest; an image stretched over its box keeps its "
        "look best near these sizes. Booster icons are named by the booster bar's kinds; achievement and "
        "mission icons by the design tables' Icon column.");
    const std::string ui = "Sprites/UI/";
    catalogue.Add(ui + "Panel", "a large panel: cream, a dark rim and a header band", 6.0f, 4.0f, [](Canvas& c) {
        const Shape panel = Rect({-2.9f, -1.9f}, {2.9f, 1.9f}, 0.3f);
        c.Paint(panel, Lined(Hex(0xFFF4DC), 0.08f));
        c.PushClip(panel);
        c.Paint(Rect({-3.0f, 1.3f}, {3.0f, 2.0f}), Hex(0xFFB43A));
        c.Paint(Rect({-3.0f, 1.25f}, {3.0f, 1.3f}), Hex(0xD98E1C));
        c.Paint(Rect({-3.0f, -2.0f}, {3.0f, -1.75f}), Hex(0xEADCC0));
        c.PopClip();
    });
    catalogue.Add(ui + "PanelSmall", "a small panel or list row", 3.0f, 1.0f, [](Canvas& c) {
        c.Paint(Rect({-1.45f, -0.45f}, {1.45f, 0.45f}, 0.18f), Lined(Hex(0xFFF4DC), LINE));
        c.Paint(Rect({-1.4f, -0.42f}, {1.4f, -0.32f}, 0.05f), Hex(0xEADCC0));
    });
    const std::pair<const char*, std::uint32_t> buttons[] = {
        {"Button", 0x4FBE3A}, {"Button_Blue", 0x3F8FE8}, {"Button_Red", 0xE8463C}, {"Button_Yellow", 0xFFB43A},
        {"Button_Purple", 0x8A4AC8}};
    for (const auto& [name, color] : buttons) {
        catalogue.Add(ui + name, "a push button (text goes on top)", 2.6f, 0.9f, [color = color](Canvas& c) {
            const Rgba base = Hex(color);
            c.Paint(Rect({-1.24f, -0.4f}, {1.24f, 0.36f}, 0.3f), Lined(Shade(base, 0.6f), LINE));
            c.Paint(Rect({-1.24f, -0.32f}, {1.24f, 0.4f}, 0.3f), Lined(base, 0.0f));
            c.Paint(Rect({-1.1f, 0.12f}, {1.1f, 0.3f}, 0.09f), WithAlpha(White(), 0.35f));
        });
    }
    catalogue.Add(ui + "ButtonRound", "a round button (an icon goes on top)", 1.0f, 1.0f, [](Canvas& c) {
        c.Paint(Circle({0, -0.03f}, 0.44f), Lined(Hex(0xD98E1C), LINE));
        c.Paint(Circle({0, 0.02f}, 0.42f), Hex(0xFFC83A));
        c.Paint(Ellipse({0, 0.22f}, 0.26f, 0.1f), WithAlpha(White(), 0.35f));
    });
    catalogue.Add(ui + "Coin", "the medal icon of counters and prices", 0.64f, 0.64f,
                  [](Canvas& c) { Coin(c, 0.28f); });
    catalogue.Add(ui + "Dash", "the dash icon: a yellow arrow at speed", 0.8f, 0.8f,
                  [](Canvas& c) { DashArrow(c, 0.85f, Hex(0xFFD23A)); });
    catalogue.Add(ui + "DashBarFrame", "the dash energy bar's frame, 3 wide", 3.1f, 0.5f, [](Canvas& c) {
        c.Paint(Rect({-1.5f, -0.2f}, {1.5f, 0.2f}, 0.2f), Lined(Hex(0x2A2E3A), LINE));
        c.Paint(Rect({-1.44f, -0.14f}, {1.44f, 0.14f}, 0.14f), Hex(0x14161C));
    });
    catalogue.AddTile(ui + "DashBarFill", "the dash energy bar's fill, 2.88 wide (fill it from the left)", 2.88f, 0.28f,
                  [](Canvas& c) {
                      const Shape bar = Rect({-1.44f, -0.14f}, {1.44f, 0.14f}, 0.14f);
                      c.Paint(bar, Gradient(Hex(0xFFE86A), Hex(0xFF8A2A), 0.14f, -0.14f));
                      c.PushClip(bar);
                      c.Paint(Rect({-1.5f, 0.03f}, {1.5f, 0.08f}), WithAlpha(White(), 0.45f));
                      c.PopClip();
                  });
    // Booster bar icons, in a round badge of their own colour.
    const std::string boosters = ui + "Boosters/";
    catalogue.Add(boosters + "SHIELD", "booster icon: shield", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0x2A5AA8));
        ShieldSymbol(c, 1.1f);
    });
    catalogue.Add(boosters + "HELI", "booster icon: helicopter", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0x5AA8D8));
        HeliIcon(c);
    });
    catalogue.Add(boosters + "DASH", "booster icon: dash", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0xE8702A));
        DashArrow(c, 0.85f, Hex(0xFFE27A));
    });
    catalogue.Add(boosters + "DBCOIN", "booster icon: double medals", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0x8A4AC8));
        TwoCoins(c, 1.1f);
    });
    catalogue.Add(boosters + "AIRSTRIKE", "booster icon: air strike", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0x3A3F4A));
        Target(c, 1.05f);
    });
    catalogue.Add(boosters + "FULLDASH", "booster icon: frenzy (full dash)", 1.0f, 1.0f, [](Canvas& c) {
        Badge(c, 0.46f, Hex(0xC8302C));
        Bolt(c, 1.1f);
    });
    catalogue.Add(ui + "BoosterGlow", "the light that turns behind a booster icon as it enters the bar", 1.5f, 1.5f,
                  [](Canvas& c) {
                      Glow(c, {0, 0}, 0.72f, Hex(0xFFE27A), 1.0f);
                      for (int i = 0; i < 8; ++i) {
                          const float a = 45.0f * static_cast<float>(i);
                          c.Paint(Polygon({{0, 0}, Rotate({0.7f, 0.0f}, a - 6.0f), Rotate({0.7f, 0.0f}, a + 6.0f)}),
                                  Soft(WithAlpha(Hex(0xFFF2B0), 0.5f), 0.08f));
                      }
                  });
    catalogue.Add(ui + "Star", "a star, earned", 0.8f, 0.8f, [](Canvas& c) { Star5(c, 0.36f, true); });
    catalogue.Add(ui + "Star_Empty", "a star, not yet earned", 0.8f, 0.8f, [](Canvas& c) { Star5(c, 0.36f, false); });
    catalogue.Add(ui + "FriendDefault", "a friend whose own picture did not come: a head and shoulders on blue",
                  1.0f, 1.0f, [](Canvas& c) {
                      Badge(c, 0.46f, Hex(0x3B6FB6));
                      c.PushClip(Circle({0, 0}, 0.42f));
                      Cel(c, Ellipse({0, -0.42f}, 0.32f, 0.24f), Hex(0xDCE6F2), 0.04f);
                      c.PopClip();
                      Cel(c, Circle({0, 0.06f}, 0.16f), Hex(0xDCE6F2), 0.04f);
                  });
    const std::pair<const char*, void (*)(Canvas&)> small[] = {
        {"Pause",
         [](Canvas& c) {
             for (float x : {-0.12f, 0.12f})
                 c.Paint(Rect({x - 0.07f, -0.24f}, {x + 0.07f, 0.24f}, 0.04f), Lined(White(), LINE));
         }},
        {"Play",
         [](Canvas& c) {
             c.Paint(Polygon({{-0.16f, 0.26f}, {0.26f, 0.0f}, {-0.16f, -0.26f}}, 0.05f), Lined(White(), LINE));
         }},
        {"Close", [](Canvas& c) { Cross(c, 1.0f, White()); }},
        {"Back",
         [](Canvas& c) {
             c.Paint(Union(Polygon({{-0.3f, 0.0f}, {-0.04f, 0.24f}, {-0.04f, -0.24f}}, 0.03f),
                           Rect({-0.1f, -0.08f}, {0.28f, 0.08f}, 0.04f)),
                     Lined(White(), LINE));
         }},
        {"Settings", [](Canvas& c) { Gear(c, 1.0f, White()); }},
        {"SoundOn", [](Canvas& c) { Speaker(c, 1.0f, true); }},
        {"SoundOff", [](Canvas& c) { Speaker(c, 1.0f, false); }},
        {"Lock", [](Canvas& c) { Padlock(c, 1.0f); }},
        {"Check", [](Canvas& c) { Check(c, 1.0f, Hex(0x4FBE3A)); }},
    };
    for (const auto& [name, paint] : small) {
        catalogue.Add(ui + "Icons/" + name, std::string("interface icon: ") + name, 0.8f, 0.8f, paint);
    }
    // Achievements: a medal-like badge with a ribbon.
    const std::string ach = ui + "Achievements/";
    const std::pair<const char*, std::uint32_t> achievements[] = {{"ach_run", 0x3F8FE8},    {"ach_kill", 0xC8302C},
                                                                  {"ach_medal", 0xFFB43A},  {"ach_mission", 0x4FBE3A},
                                                                  {"ach_rescue", 0x8A4AC8}, {"ach_hero", 0xE8702A}};
    for (const auto& [name, color] : achievements) {
        const std::string id = name;
        catalogue.Add(ach + id, "achievement badge: " + id.substr(4), 1.3f, 1.3f, [id, color = color](Canvas& c) {
            for (float x : {-0.2f, 0.2f})
                c.Paint(
                    Polygon(
                        {{x - 0.14f, -0.1f}, {x + 0.14f, -0.1f}, {x + 0.14f, -0.62f}, {x, -0.52f}, {x - 0.14f, -0.62f}},
                        0.01f),
                    Lined(Shade(Hex(color), 0.7f), THIN));
            At(c, {0, 0.08f}, 0, 1, [&] {
                Badge(c, 0.5f, Hex(color));
                c.Paint(Ring({0, 0}, 0.5f, 0.06f), Gold());
                if (id == "ach_run")
                    Runner(c, 1.1f, White());
                else if (id == "ach_kill")
                    Skull(c, 1.0f);
                else if (id == "ach_medal")
                    Coin(c, 0.26f);
                else if (id == "ach_mission")
                    Check(c, 1.0f, White());
                else if (id == "ach_rescue")
                    Padlock(c, 0.9f);
                else
                    Star5(c, 0.3f, true);
            });
        });
    }
    // Mission icons, one per kind of mission.
    const std::string mission = ui + "Missions/";
    const std::pair<const char*, const char*> missions[] = {{"icon_run", "run a distance"},
                                                            {"icon_jump", "jump"},
                                                            {"icon_slam", "slam"},
                                                            {"icon_dash", "dash"},
                                                            {"icon_kill", "defeat enemies"},
                                                            {"icon_dashkill", "defeat enemies while dashing"},
                                                            {"icon_medal", "collect medals"},
                                                            {"icon_powerup", "take power-ups"},
                                                            {"icon_booster", "use boosters"},
                                                            {"icon_rescue", "rescue heroes"},
                                                            {"icon_barrel", "blow up barrels"},
                                                            {"icon_rock", "break obstacles"}};
    for (const auto& [name, words] : missions) {
        const std::string id = name;
        catalogue.Add(mission + id, std::string("mission icon: ") + words, 1.0f, 1.0f, [id](Canvas& c) {
            Badge(c, 0.46f, Hex(0x2E3A5A));
            if (id == "icon_run")
                Runner(c, 1.0f, White());
            else if (id == "icon_jump") {
                Runner(c, 0.8f, White());
                c.Paint(Path({{-0.3f, -0.3f}, {-0.3f, 0.1f}}, 0.03f), Lined(Hex(0xFFD23A), THIN));
                c.Paint(Polygon({{-0.38f, 0.08f}, {-0.3f, 0.22f}, {-0.22f, 0.08f}}), Lined(Hex(0xFFD23A), THIN));
            } else if (id == "icon_slam") {
                Boot(c, 0.9f);
                c.Paint(Subtract(Ellipse({0, -0.34f}, 0.34f, 0.08f), Ellipse({0, -0.33f}, 0.26f, 0.05f)),
                        Hex(0xFFD23A));
            } else if (id == "icon_dash")
                DashArrow(c, 0.8f, Hex(0xFFD23A));
            else if (id == "icon_kill")
                Skull(c, 0.95f);
            else if (id == "icon_dashkill") {
                Skull(c, 0.7f);
                At(c, {-0.14f, -0.16f}, 0, 1, [&] { DashArrow(c, 0.45f, Hex(0xFFD23A)); });
            } else if (id == "icon_medal")
                Coin(c, 0.26f);
            else if (id == "icon_powerup") {
                c.Paint(Circle({0, 0}, 0.28f), Lined(WithAlpha(Hex(0x8FE0FF), 0.5f), THIN));
                Bolt(c, 0.6f);
            } else if (id == "icon_booster")
                TwoCoins(c, 0.9f);
            else if (id == "icon_rescue")
                Padlock(c, 0.9f);
            else if (id == "icon_barrel") {
                Cel(c, Rect({-0.18f, -0.26f}, {0.18f, 0.26f}, 0.06f), Hex(0xE8363C), 0.04f);
                c.Paint(Polygon({{0.0f, 0.1f}, {0.1f, -0.08f}, {-0.1f, -0.08f}}, 0.02f), Hex(0xFFD23A));
            } else {
                Cel(c, Polygon({{-0.3f, -0.2f}, {0.3f, -0.2f}, {0.22f, 0.1f}, {0.0f, 0.28f}, {-0.24f, 0.12f}}, 0.04f),
                    Hex(0x9A8A78), 0.05f);
                c.Paint(Path({{-0.05f, 0.26f}, {0.02f, 0.05f}, {-0.06f, -0.18f}}, 0.02f), OUTLINE);
            }
        });
    }
    // Rewards of the daily calendar.
    const std::string reward = ui + "Rewards/";
    catalogue.Add(reward + "Medal", "reward: a pile of medals", 1.2f, 1.2f, [](Canvas& c) {
        for (auto [x, y] : {std::pair{-0.22f, -0.22f}, std::pair{0.22f, -0.22f}, std::pair{0.0f, -0.18f},
                            std::pair{-0.12f, 0.05f}, std::pair{0.14f, 0.04f}, std::pair{0.0f, 0.26f}}) {
            At(c, {x, y}, 0, 1, [&] { Coin(c, 0.2f); });
        }
    });
    catalogue.Add(reward + "BigMedals", "reward: the week's last day, a heap of medals on a gold badge", 1.2f, 1.2f,
                  [](Canvas& c) {
        Badge(c, 0.56f, Hex(0xFFC83A));
        for (auto [x, y] : {std::pair{-0.26f, -0.24f}, std::pair{0.0f, -0.26f}, std::pair{0.26f, -0.24f},
                            std::pair{-0.14f, -0.02f}, std::pair{0.14f, -0.02f}, std::pair{0.0f, 0.22f}}) {
            At(c, {x, y}, 0, 1, [&] { Coin(c, 0.17f); });
        }
    });
    catalogue.Add(reward + "DoubleMedal", "reward: the double-medal booster", 1.2f, 1.2f, [](Canvas& c) {
        Badge(c, 0.52f, Hex(0x8A4AC8));
        TwoCoins(c, 1.2f);
    });
    catalogue.Add(reward + "Helicopter", "reward: the helicopter booster", 1.2f, 1.2f, [](Canvas& c) {
        Badge(c, 0.52f, Hex(0x5AA8D8));
        At(c, {0, 0}, 0, 1.15f, [&] { HeliIcon(c); });
    });
    catalogue.Add(reward + "Character", "reward: a new hero (a mystery silhouette)", 1.2f, 1.2f, [](Canvas& c) {
        Badge(c, 0.52f, Hex(0xFFB43A));
        c.Paint(Union(Circle({0, 0.16f}, 0.16f), Rect({-0.26f, -0.36f}, {0.26f, 0.0f}, 0.14f)), Fill(Hex(0x5A3A1A)));
        c.Paint(Union(Arc({0.0f, 0.2f}, 0.07f, -90, 180, 0.04f), Circle({0.0f, 0.05f}, 0.025f)), White());
    });
    // Flags of the ten languages.
    for (const char* language : {"English", "French", "German", "Spanish", "Indonesian", "Russian", "Vietnamese",
                                 "Thai", "Chinese", "Korean"}) {
        catalogue.Add(ui + "Flags/" + language, std::string("flag for the language ") + language, 1.2f, 0.8f,
                      [lang = std::string(language)](Canvas& c) { Flag(c, lang); });
    }
}

}  // namespace paint
