/*
 * Drives a day and night cycle for the lighting. Start loads a table of sky light and a row of sun
 * colours, and converts the night and sun colours to linear light. Each Update advances one angle,
 * from which the sun's place, its colour and the sky all follow, and hands the results to the
 * shaders as global values and to the sky renderer's material. Without the table both stop early
 * and no lighting is published; the texture, sky renderer and sun object may be absent.
 */
#include "ui/RenderTestManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/ColorMath.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace {

constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;

engine::Vector4 Rgb1(const engine::Color& c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace

RenderTestManager::SunPlace RenderTestManager::SunAt(float timeAngle) {
    // A small circle around a point of the sky away from the viewer, tilted so that its arc above the horizon is
    // the longer one: the days outlast the nights.
    const float height = std::sqrt(1.0f - SUN_PATH_RADIUS * SUN_PATH_RADIUS);
    // Radius squared plus height squared is 1, and the tilt is a rotation about the x axis, so the
    // direction keeps unit length and its y is the sine of the elevation.
    const float x = SUN_PATH_RADIUS * std::cos(timeAngle);
    const float y = SUN_PATH_RADIUS * std::sin(timeAngle);
    const float c = std::cos(SUN_PATH_TILT), s = std::sin(SUN_PATH_TILT);
    SunPlace place;
    place.direction = {x, y * c + height * s, -y * s + height * c};
    // Rounding can carry y just past 1, where asin would give NaN.
    place.elevation = std::asin(std::clamp(place.direction.y, -1.0f, 1.0f));
    place.azimuth = std::atan2(place.direction.z, place.direction.x);
    return place;
}

engine::Color RenderTestManager::SunColorAt(const std::vector<engine::Color>& row, float timeAngle) {
    if (row.empty()) return engine::Color::White();
    // Texel i holds the colour at the middle of its share of the day.
    const int width = static_cast<int>(row.size());
    // With 4 texels and angle 0, at is -0.5 and whole is -1: first wraps to 3, and the result is
    // halfway between texels 3 and 0, so the colour has no jump at the turn of the day.
    const float at = timeAngle / FULL_TURN * static_cast<float>(width) - 0.5f;
    const float whole = std::floor(at);
    // The remainder of a negative number is negative or zero in C++, hence the added width.
    const int first = ((static_cast<int>(whole) % width) + width) % width;
    return engine::LerpColor(row[first], row[(first + 1) % width], at - whole);
}

// Gives 0 at NIGHT_ELEVATION and below, 1 from the horizon up, with a smooth start and end
// between. A quarter of the way up gives 0.0625 * 2.5, about 0.16. NIGHT_ELEVATION must stay below
// 0, or the range is empty or reversed.
float RenderTestManager::DayWeight(float elevation) {
    const float t = std::clamp((elevation - NIGHT_ELEVATION) / (0.0f - NIGHT_ELEVATION), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

engine::Color RenderTestManager::LightColor(const engine::Color& sunColor, float strength, float nightBrightness) {
    // Scaling the hue up to the night's brightness keeps moonlight the colour the texture gives the night.
    const float hue = engine::RelativeLuminance(sunColor);
    // There is no hue to scale, and the division below needs one above zero; written this way the
    // test also catches NaN.
    if (!(hue > 0.0f)) {
        const float grey = std::max(0.0f, nightBrightness);
        return {grey, grey, grey, 1.0f};
    }
    // The night sets a floor: with hue 0.5 and nightBrightness 0.1 the scale is at least 0.2,
    // which keeps the light's luminance from falling under 0.1.
    const float scale = std::max(std::max(0.0f, strength), nightBrightness / hue);
    return {sunColor.r * scale, sunColor.g * scale, sunColor.b * scale, 1.0f};
}

void RenderTestManager::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    lightingTable = fields.value("lightingTable", lightingTable);
    sunColorTexture = fields.value("sunColorTexture", sunColorTexture);
    sunColorRow = fields.value("sunColorRow", sunColorRow);
    skyRenderer = fields.value("skyRenderer", skyRenderer);
    sun = fields.value("sun", sun);
}

engine::SphericalHarmonics RenderTestManager::DaySky(float elevation) const {
    engine::SphericalHarmonics sky;
    if (!table) return sky;
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < engine::SphericalHarmonics::COEFFICIENTS; ++k) {
            sky.coefficients[c][k] = static_cast<float>(SkyLightingTable::Evaluate(table->harmonics[c][k], elevation));
        }
    }
    return sky;
}

void RenderTestManager::Start() {
    table = engine::Resources::Load<SkyLightingTable>(lightingTable);
    if (!table) {
        engine::Log::Error("[RenderTestManager] No lighting table \"" + lightingTable + "\": the sky stays unlit");
        return;
    }
    // The night's colours are stored as colours are, gamma-encoded; lighting adds and blends in linear light.
    for (int k = 0; k < engine::SphericalHarmonics::COEFFICIENTS; ++k) {
        const engine::Color linear = engine::GammaToLinear(table->nightColors[k]);
        night.coefficients[0][k] = linear.r;
        night.coefficients[1][k] = linear.g;
        night.coefficients[2][k] = linear.b;
    }
    // Measured straight up, this is the floor LightColor holds the sun's light to.
    nightBrightness = engine::RelativeLuminance(night.Evaluate({0.0f, 1.0f, 0.0f}));

    if (auto texture = engine::Resources::Load<engine::Texture>(sunColorTexture); texture && texture->Height() > 0) {
        const int row = std::clamp(sunColorRow, 0, texture->Height() - 1);
        sunRow.clear();
        for (int x = 0; x < texture->Width(); ++x) sunRow.push_back(engine::GammaToLinear(texture->GetPixel(x, row)));
    } else {
        engine::Log::Warning("[RenderTestManager] No sun-colour texture \"" + sunColorTexture + "\": the sun is white");
    }

    if (engine::SceneObject* object = Owner().FindChild(skyRenderer)) {
        skyRendererRef = object->GetComponent<engine::Renderer>();
    }
    if (!skyRendererRef) engine::Log::Warning("[RenderTestManager] No sky renderer at \"" + skyRenderer + "\"");
    sunObject = Owner().FindChild(sun);
    // The ground colour does not change with the sun, so it is set once.
    engine::ShaderGlobals::SetVector("groundColor", Rgb1(table->groundColor));
}

void RenderTestManager::Update() {
    if (!table) return;
    // The day turns on scaled time, so pausing the game stops the sun.
    timeAngle = std::fmod(timeAngle + DAY_SPEED * engine::Time::DeltaTime(), FULL_TURN);
    const engine::Color sunColor = SunColorAt(sunRow, timeAngle);
    const SunPlace place = SunAt(timeAngle);
    sunElevation = place.elevation;
    if (engine::SceneObject* object = sunObject.Get()) object->GetTransform().SetPosition(place.direction * SUN_DISTANCE);

    // The table's sky has the sun at azimuth 0: turn it to the sun, then let the night in below the horizon.
    engine::SphericalHarmonics day = DaySky(place.elevation);
    // Turned before the blend, so that the night stays fixed while the day follows the sun.
    day.RotateAboutVertical(place.azimuth);
    const engine::SphericalHarmonics sky = engine::SphericalHarmonics::Lerp(night, day, DayWeight(place.elevation));
    const float strength =
        static_cast<float>(SkyLightingTable::Evaluate(table->sunIntensity, place.elevation)) * SUN_COLOR_SCALE;
    const engine::Color light = LightColor(sunColor, strength, nightBrightness);

    engine::ShaderGlobals::SetVector("lightColor", Rgb1(light));
    engine::ShaderGlobals::SetVector("lightDir", {place.direction.x, place.direction.y, place.direction.z, 0.0f});
    const engine::SphericalHarmonics::PackedVectors packed = sky.Pack();
    engine::Material* material = skyRendererRef ? &skyRendererRef->GetMaterial() : nullptr;
    // Each packed vector goes out globally under a "My" prefix, and under its plain name to the
    // sky material when there is one.
    for (int i = 0; i < engine::SphericalHarmonics::PACKED_COUNT; ++i) {
        const std::string name(engine::SphericalHarmonics::PACKED_NAMES[i]);
        engine::ShaderGlobals::SetVector("My" + name, packed[i]);
        if (material != nullptr) material->SetVector(name, packed[i]);
    }
}
