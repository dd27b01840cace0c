#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/math/Color.h"

// The colours and fog of an environment as the artists tune them: ambient light, fog and the sky's two ends,
// with how much fog and parallax each depth band gets.
class ColorScheme {
public:
    static constexpr std::string_view TYPE_NAME = "ColorScheme";
    // Missing members keep the defaults below; a member of the wrong kind throws (the store reports the asset).
    static std::shared_ptr<ColorScheme> FromJson(const nlohmann::json& document);

    engine::Color Ambient = engine::Color::White();
    engine::Color Fog = {1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color SkyBtm = engine::Color::White();
    engine::Color SkyTop = engine::Color::White();
    float PlatformFog = 0.0f;
    float NearestFog = 0.0f;
    float MiddleFog = 0.2f;
    float FarthestFog = 0.5f;
    float NearestMove = 0.0f;
    float MiddleMove = 0.2f;
    float FarthestMove = 0.4f;

    // A new scheme with these colours and the six band factors. The platform fog is not one of them and
    // stays at its default: schemes made this way have always been used without it.
    std::shared_ptr<ColorScheme> Clone() const;
    // Each colour and band factor becomes the linear blend from a to b by amount (the platform fog is left
    // as it is, like Clone).
    void LerpThis(const ColorScheme& a, const ColorScheme& b, float amount);
};
