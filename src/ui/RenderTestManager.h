#pragma once

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/SphericalHarmonics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/SkyLightingTable.h"

// Runs the sky lighting test scene: a day and a night every 32 seconds of scaled time. Each frame it moves the
// sun along its path and lights the scene for it: the sky's spherical harmonics from the table's polynomials in
// the sun's elevation, turned to the sun's azimuth and blended into the night below the horizon, and the sunlight's
// colour from a texture row over the day. The results go to the global shader vectors "lightColor", "lightDir"
// and "MySHAr" ... "MySHC", and to the sky material's "SHAr" ... "SHC". Nothing in the game uses it.
class RenderTestManager : public engine::Behaviour {
public:
    static constexpr float INITIAL_SUN_ELEVATION = std::numbers::pi_v<float> / 3.0f;
    static constexpr float DAY_SPEED = std::numbers::pi_v<float> / 16.0f;  // radians of the day a second
    static constexpr float SUN_PATH_RADIUS = 0.9f;
    static constexpr float SUN_PATH_TILT = 10.0f * std::numbers::pi_v<float> / 180.0f;
    static constexpr float SUN_DISTANCE = 10.0f;
    // Below this elevation it is all night; from it up to the horizon the night gives way to the day.
    static constexpr float NIGHT_ELEVATION = -0.1f * std::numbers::pi_v<float>;
    // From the sky model's units of sunlight to the scene's.
    static constexpr float SUN_COLOR_SCALE = 0.0001f;

    // Template fields: the lighting table and the sun-colour texture by resource path, the texture's row, and the
    // sky renderer's and the sun's objects by path under this one.
    std::string lightingTable = "RenderTest/SkyLighting";
    std::string sunColorTexture = "RenderTest/SunColor";
    int sunColorRow = 0;
    std::string skyRenderer = "SkyDome";
    std::string sun = "Sun";

    struct SunPlace {
        engine::Vector3 direction;  // unit, y up
        float elevation = 0.0f;     // above the horizon, radians
        float azimuth = 0.0f;       // atan2(z, x)
    };
    // Where the sun is at an angle of the day: a circle of radius 0.9 on the sky, tilted by 10 degrees.
    static SunPlace SunAt(float timeAngle);
    // The row's colour at an angle of the day: the row spans one whole day, and its ends meet.
    static engine::Color SunColorAt(const std::vector<engine::Color>& row, float timeAngle);
    // How much of the day's sky shows: 0 all night at and below NIGHT_ELEVATION, 1 from the horizon up, smooth between.
    static float DayWeight(float elevation);
    // The sunlight: its colour at the given strength, but never darker than the night.
    static engine::Color LightColor(const engine::Color& sunColor, float strength, float nightBrightness);

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

    float TimeAngle() const { return timeAngle; }
    float SunElevation() const { return sunElevation; }
    // The day sky the table gives for an elevation, before it is turned to the sun's azimuth.
    engine::SphericalHarmonics DaySky(float elevation) const;
    const engine::SphericalHarmonics& NightSky() const { return night; }
    float NightBrightness() const { return nightBrightness; }

private:
    std::shared_ptr<const SkyLightingTable> table;
    engine::SphericalHarmonics night;   // linear
    float nightBrightness = 0.0f;
    std::vector<engine::Color> sunRow;  // linear
    engine::Ref<engine::Renderer> skyRendererRef;
    engine::Ref<engine::SceneObject> sunObject;
    float timeAngle = 0.0f;
    float sunElevation = INITIAL_SUN_ELEVATION;
};

REGISTER_COMPONENT(RenderTestManager);
