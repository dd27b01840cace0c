/*
 * Checks the sky lighting from its single formulas up to the running scene. The sun's path, the
 * colour curves, the blend of day and night and the light's colour are first compared with worked
 * numbers, and the spherical harmonics with themselves after turning and packing. The lighting
 * table is then loaded whole and with one fault at a time. Last, the scene is run frame by frame,
 * and its shader globals and draw commands are compared with values rebuilt from those same
 * functions, so a fault in a formula is best looked for in the earlier tests. Pipeline state is
 * shared by the process, so the scene's fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ColorMath.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SkyShading.h"
#include "engine/render/SphericalHarmonics.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/CapturedLog.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"
#include "ui/RenderTestManager.h"
#include "ui/SkyLightingTable.h"

namespace gromble::test {
namespace {

using namespace engine;

constexpr float PI = std::numbers::pi_v<float>;

// Nine coefficients a channel, none of them zero, so every term of every band shows in a result.
SphericalHarmonics Lumpy() {
    SphericalHarmonics sh;
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < SphericalHarmonics::COEFFICIENTS; ++k) {
            // The channel shifts the phase, so the three channels differ and a mix-up between them
            // shows as well.
            sh.coefficients[c][k] = 0.3f * std::sin(1.7f * static_cast<float>(k + 1) + 2.1f * static_cast<float>(c));
        }
    }
    return sh;
}

// Unit vectors on a spiral from near straight up (polar angle 0.2) to near straight down (0.2 +
// 0.12 * 23 = 2.96), going round the vertical a little over three times, so no symmetry of a
// single plane can hide an error.
std::vector<Vector3> Directions() {
    std::vector<Vector3> out;
    for (int i = 0; i < 24; ++i) {
        const float polar = 0.2f + 0.12f * static_cast<float>(i);
        const float around = 0.9f * static_cast<float>(i);
        out.push_back({std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)});
    }
    return out;
}

// Alpha is not compared.
void ExpectNear(const Color& a, const Color& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.b, b.b, tolerance) << what;
}

TEST(SkyMathsTest, SunPathIsATiltedSmallCircleOnTheFarSideOfTheSky) {
    struct Case {
        const char* when;
        float angle;
        Vector3 direction;
        float elevation, azimuth;
    };
    // Worked out by hand: (0.9 cos a, 0.9 sin a, 0.43589) turned by 10 degrees about x.
    const Case cases[] = {
        {"start of the day", 0.0f, {0.9f, 0.07569f, 0.42927f}, 0.07576f, 0.44505f},
        {"noon", PI / 2, {0.0f, 0.96202f, 0.27298f}, 1.29430f, PI / 2},
        {"dusk", PI, {-0.9f, 0.07569f, 0.42927f}, 0.07576f, 2.69654f},
        {"midnight", 3 * PI / 2, {0.0f, -0.81064f, 0.58555f}, -0.94524f, PI / 2},
    };
    // Noon traced: before the tilt the sun is at (0, 0.9, 0.43589). The turn gives y = 0.9 cos 10
    // + 0.43589 sin 10 = 0.96202 and z = 0.43589 cos 10 - 0.9 sin 10 = 0.27298, the sine of y
    // being undone for the elevation and atan2(z, x) giving the azimuth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const RenderTestManager::SunPlace sun = RenderTestManager::SunAt(c.angle);
        EXPECT_NEAR(sun.direction.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(sun.direction.y, c.direction.y, 1e-4f);
        EXPECT_NEAR(sun.direction.z, c.direction.z, 1e-4f);
        EXPECT_NEAR(sun.elevation, c.elevation, 1e-4f);
        EXPECT_NEAR(sun.azimuth, c.azimuth, 1e-4f);
    }
    // All day long the sun stays on the sky's far half, the half the test scene's dome shows.
    for (int i = 0; i < 64; ++i) {
        // The smallest z of the whole circle is noon's 0.273, so the limit of 0.2 leaves some
        // room.
        const RenderTestManager::SunPlace sun = RenderTestManager::SunAt(2 * PI * static_cast<float>(i) / 64);
        EXPECT_NEAR(sun.direction.Length(), 1.0f, 1e-5f);
        EXPECT_GT(sun.direction.z, 0.2f);
    }
}

TEST(SkyMathsTest, ColourCurvesFollowSrgbAndGoOnByPowersPastWhite) {
    struct Case {
        float in, out;
    };
    // The inputs sit on both sides of each joint. Up to 0.04045 the curve is a straight line, in /
    // 12.92, which negative values follow too; from there to 1 it is the sRGB curve; past 1 it is
    // a plain power, 2 to the 2.2 = 4.5948.
    const Case toLinear[] = {{0.0f, 0.0f},          {-0.1f, -0.0077399f}, {0.04045f, 0.0031308f},
                             {0.0405f, 0.0031347f}, {0.5f, 0.2140411f},   {0.999f, 0.9977266f},
                             {1.0f, 1.0f},          {2.0f, 4.5947934f}};
    for (const Case& c : toLinear) EXPECT_NEAR(GammaToLinear(c.in), c.out, 2e-6f) << c.in;
    // The way back has the same three parts: -0.01 * 12.92 = -0.1292 on the line, and 4 to the 1 /
    // 2.2 = 1.87786 past white.
    const Case toGamma[] = {{0.0f, 0.0f},         {-0.01f, -0.1292f},  {0.0031308f, 0.0404499f},
                            {0.00314f, 0.0405667f}, {0.5f, 0.735357f}, {0.999f, 0.9995603f},
                            {1.0f, 1.0f},         {4.0f, 1.8778618f}};
    for (const Case& c : toGamma) EXPECT_NEAR(LinearToGamma(c.in), c.out, 2e-6f) << c.in;
    // Alpha is never converted.
    EXPECT_EQ(GammaToLinear(Color{0.5f, 0.5f, 0.5f, 0.5f}).a, 0.5f);
    EXPECT_NEAR(RelativeLuminance({1, 1, 1}), 1.0f, 1e-5f);
    EXPECT_NEAR(RelativeLuminance({0, 1, 0}), 0.71516f, 1e-6f);
}

TEST(SkyMathsTest, NightGivesWayToTheDayBetweenATenthOfPiBelowTheHorizonAndIt) {
    // The blend is a smooth step, not a line: at -0.025 PI three quarters of the way are done, and
    // 3 * 0.75^2 - 2 * 0.75^3 = 0.84375. The halfway case alone could not tell the two apart.
    const std::pair<float, float> cases[] = {{-PI / 2, 0.0f},      {-0.1f * PI, 0.0f},  {-0.05f * PI, 0.5f},
                                             {-0.025f * PI, 0.84375f}, {0.0f, 1.0f}, {1.2f, 1.0f}};
    for (const auto& [elevation, weight] : cases) {
        EXPECT_NEAR(RenderTestManager::DayWeight(elevation), weight, 1e-5f) << elevation;
    }
}

TEST(SkyMathsTest, SunlightIsItsColourAtItsStrengthButNeverDarkerThanTheNight) {
    const Color warm{1.0f, 0.5f, 0.25f};
    const float warmLuminance = RelativeLuminance(warm);
    struct Case {
        const char* what;
        Color sun;
        float strength;
        Color light;
    };
    // The sun's colour times its strength is kept while its luminance reaches 0.05. Otherwise the
    // colour is scaled to exactly that luminance, which is why the dim and the negative strength
    // expect the same light. Black has no hue to scale and becomes grey.
    const Case cases[] = {
        {"day", warm, 0.8f, {0.8f, 0.4f, 0.2f}},
        // Below the night's brightness the hue is kept and lifted to it.
        {"dim", warm, 0.01f, {0.05f / warmLuminance, 0.025f / warmLuminance, 0.0125f / warmLuminance}},
        {"a fitted strength below zero", warm, -0.3f, {0.05f / warmLuminance, 0.025f / warmLuminance, 0.0125f / warmLuminance}},
        {"no colour at all", {0, 0, 0}, 0.8f, {0.05f, 0.05f, 0.05f}},
    };
    for (const Case& c : cases) {
        const Color light = RenderTestManager::LightColor(c.sun, c.strength, 0.05f);
        ExpectNear(light, c.light, 1e-5f, c.what);
        EXPECT_GE(RelativeLuminance(light), 0.05f - 1e-5f) << c.what;
    }
}

TEST(SkyMathsTest, SunColourRowSpansOneDayAndItsEndsMeet) {
    // With four texels the centres lie at PI / 4, 3 PI / 4, 5 PI / 4 and 7 PI / 4. Angle 0 is
    // halfway between the last and the first, so the row has to wrap round for its mix.
    const std::vector<Color> row = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    // Texel i holds the middle of its quarter of the day; between texels the colours mix.
    ExpectNear(RenderTestManager::SunColorAt(row, 0.25f * PI), row[0], 1e-5f, "middle of the first texel");
    ExpectNear(RenderTestManager::SunColorAt(row, 1.25f * PI), row[2], 1e-5f, "middle of the third texel");
    ExpectNear(RenderTestManager::SunColorAt(row, 0.5f * PI), {0.5f, 0.5f, 0}, 1e-5f, "between the first two");
    ExpectNear(RenderTestManager::SunColorAt(row, 0.0f), {1, 0.5f, 0.5f}, 1e-5f, "midnight mixes the last and the first");
    ExpectNear(RenderTestManager::SunColorAt(row, 1.9f * PI), RenderTestManager::SunColorAt(row, -0.1f * PI), 1e-5f,
               "a day later");
    ExpectNear(RenderTestManager::SunColorAt({}, 1.0f), Color::White(), 0, "no texture");
}

TEST(SphericalHarmonicsTest, TurningTheLightTurnsWhereItComesFrom) {
    const SphericalHarmonics original = Lumpy();
    for (const float angle : {0.3f, 1.0f, -2.5f, PI}) {
        SphericalHarmonics turned = original;
        turned.RotateAboutVertical(angle);
        const float c = std::cos(angle), s = std::sin(angle);
        // Comparing the turned light at the turned direction with the original at the old one pins
        // down the sign of the angle as well as its size.
        for (const Vector3& d : Directions()) {
            // What came from d now comes from d turned by the angle (azimuth atan2(z, x) grows).
            const Vector3 moved{d.x * c - d.z * s, d.y, d.x * s + d.z * c};
            ExpectNear(turned.Evaluate(moved), original.Evaluate(d), 1e-5f, "angle " + std::to_string(angle));
        }
    }
    // A lobe towards azimuth 0, turned by a quarter, is brightest towards +z.
    SphericalHarmonics lobe;
    // Brightest towards +x before the turn. A turn the wrong way would make -z the brightest,
    // which the second comparison below catches.
    for (int c = 0; c < 3; ++c) lobe.coefficients[c] = {1, 0, 0, 1, 0, 0, 0, 0, 0.5f};
    lobe.RotateAboutVertical(PI / 2);
    EXPECT_GT(lobe.Evaluate({0, 0, 1}).r, lobe.Evaluate({1, 0, 0}).r);
    EXPECT_GT(lobe.Evaluate({0, 0, 1}).r, lobe.Evaluate({0, 0, -1}).r);
}

TEST(SphericalHarmonicsTest, PackedVectorsLightADirectionAsTheCoefficientsDo) {
    const SphericalHarmonics sh = Lumpy();
    const SphericalHarmonics::PackedVectors packed = sh.Pack();
    // Packing regroups the same coefficients for the shader, so the two must agree in every
    // direction up to rounding. A term put in the wrong slot could still pass at one direction by
    // chance.
    for (const Vector3& d : Directions()) {
        ExpectNear(SphericalHarmonics::EvaluatePacked(packed, d), sh.Evaluate(d), 1e-5f, "packed");
    }
}

TEST(SkyLightingTableTest, ShippedTableLoadsAndMalformedOnesDoNot) {
    HeadlessHarness harness;
    harness.UseResourceFolder(DataDir());
    auto shipped = Resources::Load<SkyLightingTable>("RenderTest/SkyLighting");
    ASSERT_TRUE(shipped);
    // Evaluated lowest power first: 1 + 2x + 3x^2 at 2.
    SkyLightingTable::Polynomial polynomial{1, 2, 3};
    // 1 + 2 * 2 + 3 * 4 = 17; read highest power first, the same numbers would give 11.
    EXPECT_DOUBLE_EQ(SkyLightingTable::Evaluate(polynomial, 2.0), 17.0);

    const nlohmann::json good = *Resources::LoadJson("RenderTest/SkyLighting", "SkyLightingTable");
    // The untouched document has to load, or the rejections below would prove nothing about the
    // faults put in.
    ASSERT_TRUE(SkyLightingTable::FromJson(good));
    struct Case {
        const char* what;
        void (*spoil)(nlohmann::json&);
        const char* said;
    };
    const Case cases[] = {
        {"eight night colours", [](nlohmann::json& j) { j["nightColors"].erase(8); }, "must hold 9 colours"},
        {"a night colour of two numbers", [](nlohmann::json& j) { j["nightColors"][3] = {0.1, 0.2}; }, "night colour 3"},
        {"no ground colour", [](nlohmann::json& j) { j.erase("groundColor"); }, "\"groundColor\""},
        {"a sun polynomial of 18 numbers", [](nlohmann::json& j) { j["sunIntensity"].erase(0); }, "\"sunIntensity\""},
        {"26 harmonics polynomials", [](nlohmann::json& j) { j["harmonics"].erase(26); }, "27 polynomials"},
        {"a word in a polynomial", [](nlohmann::json& j) { j["harmonics"][5][4] = "x"; }, "polynomial 5"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so exactly one fault is present, and the log is captured
        // per case so that a message from an earlier one can't satisfy the check.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        CapturedLog log;
        EXPECT_FALSE(SkyLightingTable::FromJson(spoilt)) << c.what;
        EXPECT_TRUE(log.HasLineWith({"[SkyLightingTable]", c.said})) << c.what;
    }
}

// The sky test scene from the game's data, headless: 60 frames a second, a day every 32 seconds.
class SkyTestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderPipeline::ResetForTests();
        harness.UseResourceFolder(DataDir());
        root = Template::Instantiate("RenderTest/SkyTest");
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<RenderTestManager>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { RenderPipeline::ResetForTests(); }
    // Runs to an angle of the day (frames of 1/60 s).
    void RunTo(float angle) {
        // Counts from frame 0 and subtracts the frames already run, so within a test the angles
        // must rise. With a day of 32 seconds, noon is frame 480 and midnight frame 1440. Rounding
        // to a whole frame misses the angle by less than 0.002.
        const int frames = static_cast<int>(std::lround(angle / RenderTestManager::DAY_SPEED * 60.0f));
        harness.RunFrames(frames - engine::Time::FrameCount());
    }
    const DrawCommand& Command(const char* object) {
        const DrawCommand* command = RenderPipeline::Instance().Frame().FirstByObject(object);
        EXPECT_NE(command, nullptr) << object;
        // A missing object is recorded as a failure, and an empty command stands in so that the
        // caller doesn't follow a null pointer. It is static because a reference to it is
        // returned.
        static DrawCommand none;
        return command ? *command : none;
    }

    HeadlessHarness harness;
    SceneObject* root = nullptr;
    RenderTestManager* manager = nullptr;
};

TEST_F(SkyTestSceneTest, EachFrameMovesTheSunAndLightsTheSkyForIt) {
    EXPECT_FLOAT_EQ(manager->SunElevation(), PI / 3) << "before its first frame";
    harness.RunFrames(1);
    const float angle = RenderTestManager::DAY_SPEED / 60.0f;
    EXPECT_NEAR(manager->TimeAngle(), angle, 1e-6f);
    const RenderTestManager::SunPlace sun = RenderTestManager::SunAt(angle);
    const Vector3 placed = root->FindChild("Sun")->GetTransform().Position();
    EXPECT_NEAR(placed.x, 10 * sun.direction.x, 1e-4f);
    EXPECT_NEAR(placed.y, 10 * sun.direction.y, 1e-4f);
    EXPECT_NEAR(placed.z, 10 * sun.direction.z, 1e-4f);

    const auto table = Resources::Load<SkyLightingTable>("RenderTest/SkyLighting");
    const Vector4 ground = ShaderGlobals::GetVector("groundColor");
    EXPECT_EQ(ground, (Vector4{table->groundColor.r, table->groundColor.g, table->groundColor.b, 1}));
    EXPECT_EQ(ShaderGlobals::GetVector("lightDir"), (Vector4{sun.direction.x, sun.direction.y, sun.direction.z, 0}));

    // The sky: the table's day turned to the sun's azimuth, mostly day this close to the horizon.
    SphericalHarmonics day = manager->DaySky(sun.elevation);
    // The table's day depends on the elevation alone, so the azimuth has to be put in by turning
    // it. The turn comes before the mix; the night sky is not turned.
    day.RotateAboutVertical(sun.azimuth);
    const SphericalHarmonics expected =
        SphericalHarmonics::Lerp(manager->NightSky(), day, RenderTestManager::DayWeight(sun.elevation));
    const SphericalHarmonics::PackedVectors packed = expected.Pack();
    const DrawCommand& dome = Command("SkyDome");
    ASSERT_TRUE(dome.material);
    for (int i = 0; i < SphericalHarmonics::PACKED_COUNT; ++i) {
        const std::string name(SphericalHarmonics::PACKED_NAMES[i]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(dome.material->GetVector(name)[k], packed[i][k], 1e-5f) << name;
            // The scene hands the same vectors out twice, on the dome's material under their plain
            // names and as globals with a prefix, and the two must not drift apart.
            EXPECT_NEAR(ShaderGlobals::GetVector("My" + name)[k], packed[i][k], 1e-5f) << name;
        }
    }
    // The frame's commands keep the lighting they were drawn with.
    const Vector4 recorded = dome.ShaderVector("lightDir");
    // If the command looked the value up in the globals only when asked, it would now return this
    // new one.
    ShaderGlobals::SetVector("lightDir", {0, -1, 0, 0});
    EXPECT_EQ(dome.ShaderVector("lightDir"), recorded);
    EXPECT_EQ(Command("Ground").ShaderVector("groundColor"), ground);

    // Paused, the sun stands still.
    Time::SetTimeScale(0.0f);
    // At normal speed 30 frames would move the sun by about 0.098, far more than the tolerance.
    harness.RunFrames(30);
    EXPECT_NEAR(manager->TimeAngle(), angle, 1e-6f);
}

TEST_F(SkyTestSceneTest, DayIsBlueAndBrightSunsetGlowsUnderTheSunAndNightIsTheNightSky) {
    const Vector3 up{0, 1, 0};
    // Noon: a blue sky, sunlight well above the night's.
    RunTo(PI / 2);
    ASSERT_GT(manager->SunElevation(), 1.2f);
    Color zenith = SkyShading::Dome(Command("SkyDome"), up);
    EXPECT_GT(zenith.b, zenith.r);
    EXPECT_GT(zenith.b, 0.2f);
    const Vector4 noonLight = ShaderGlobals::GetVector("lightColor");
    EXPECT_GT(RelativeLuminance({noonLight[0], noonLight[1], noonLight[2]}), 0.5f);
    // Kept for the comparison at midnight, which looks at the ground in the same direction.
    const Color noonGround = SkyShading::Ground(Command("Ground"), {0, -0.7f, 0.7f});

    // Just after sunset: the horizon under the sun glows, redder than blue and brighter than the one opposite.
    RunTo(PI + 0.12f);
    ASSERT_LT(manager->SunElevation(), 0.0f);
    ASSERT_GT(manager->SunElevation(), -0.1f);
    const RenderTestManager::SunPlace sun = RenderTestManager::SunAt(manager->TimeAngle());
    const Vector3 underSun{std::cos(sun.azimuth), 0.05f, std::sin(sun.azimuth)};
    const Vector3 opposite{-underSun.x, 0.05f, -underSun.z};
    // A sky turned by the negative azimuth would glow here, yet could still be brighter under the
    // sun than opposite it, so this direction is checked too.
    const Vector3 mirrored{underSun.x, 0.05f, -underSun.z};  // as far from the viewer's side as the sun is near it
    const Color glow = SkyShading::Dome(Command("SkyDome"), underSun);
    EXPECT_GT(glow.r, glow.b);
    EXPECT_GT(RelativeLuminance(glow), RelativeLuminance(SkyShading::Dome(Command("SkyDome"), opposite)));
    EXPECT_GT(RelativeLuminance(glow), RelativeLuminance(SkyShading::Dome(Command("SkyDome"), mirrored)));

    // Midnight: exactly the night sky, and the light no brighter than the night.
    RunTo(1.5f * PI);
    // At an elevation of -0.945 the sun is far below -0.1 PI, so DayWeight is 0 and nothing of the
    // day is mixed in; hence the tight tolerance.
    const SphericalHarmonics::PackedVectors night = manager->NightSky().Pack();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(ShaderGlobals::GetVector("MySHAb")[k], night[SphericalHarmonics::A_BLUE][k], 1e-6f);
    const Vector4 light = ShaderGlobals::GetVector("lightColor");
    // The light has hit the floor that LightColor keeps, so its luminance equals the night's
    // brightness.
    EXPECT_NEAR(RelativeLuminance({light[0], light[1], light[2]}), manager->NightBrightness(), 1e-4f);
    zenith = SkyShading::Dome(Command("SkyDome"), up);
    EXPECT_LT(RelativeLuminance(zenith), 0.05f);
    EXPECT_LT(RelativeLuminance(SkyShading::Ground(Command("Ground"), {0, -0.7f, 0.7f})), RelativeLuminance(noonGround) / 10);
}

}  // namespace
}  // namespace gromble::test
