/*
 * Builds environment colour schemes from JSON, copies them and blends two into one. A new field
 * has to be added by hand to each of FromJson, Clone and LerpThis that should handle it, since
 * each lists the fields itself.
 */
#include "generation/ColorScheme.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/ColorMath.h"

namespace {

void ReadColor(const nlohmann::json& document, const char* key, engine::Color& into) {
    const auto found = document.find(key);
    if (found == document.end()) return;
    // The fallback doubles as the failure mark: getting it back means the value could not be read.
    // A missing key has already returned above and is no error.
    const engine::Color unset{-1.0f, -1.0f, -1.0f, -1.0f};
    const engine::Color read = engine::ColorFromJson(*found, unset);
    if (read == unset) throw std::runtime_error(std::string(key) + " is not a colour");
    into = read;
}

// The current value is the default, so a missing key changes nothing, while a string or null under
// the key makes value() throw.
void ReadFloat(const nlohmann::json& document, const char* key, float& into) {
    into = document.value(key, into);
}

// The amount is not clamped: from 0.2 to 0.6, 0.25 gives 0.3 and 1.5 gives 0.8.
float Lerp(float a, float b, float amount) { return a + (b - a) * amount; }

}  // namespace

std::shared_ptr<ColorScheme> ColorScheme::FromJson(const nlohmann::json& document) {
    auto scheme = std::make_shared<ColorScheme>();
    ReadColor(document, "Ambient", scheme->Ambient);
    ReadColor(document, "Fog", scheme->Fog);
    ReadColor(document, "SkyBtm", scheme->SkyBtm);
    ReadColor(document, "SkyTop", scheme->SkyTop);
    ReadFloat(document, "PlatformFog", scheme->PlatformFog);
    ReadFloat(document, "NearestFog", scheme->NearestFog);
    ReadFloat(document, "MiddleFog", scheme->MiddleFog);
    ReadFloat(document, "FarthestFog", scheme->FarthestFog);
    ReadFloat(document, "NearestMove", scheme->NearestMove);
    ReadFloat(document, "MiddleMove", scheme->MiddleMove);
    ReadFloat(document, "FarthestMove", scheme->FarthestMove);
    return scheme;
}

std::shared_ptr<ColorScheme> ColorScheme::Clone() const {
    auto copy = std::make_shared<ColorScheme>();
    copy->Ambient = Ambient;
    copy->Fog = Fog;
    copy->SkyBtm = SkyBtm;
    copy->SkyTop = SkyTop;
    copy->NearestFog = NearestFog;
    copy->MiddleFog = MiddleFog;
    copy->FarthestFog = FarthestFog;
    copy->NearestMove = NearestMove;
    copy->MiddleMove = MiddleMove;
    copy->FarthestMove = FarthestMove;
    return copy;
}

// Either input may be this scheme itself, since each field is computed from its own old values
// before it is written.
void ColorScheme::LerpThis(const ColorScheme& a, const ColorScheme& b, float amount) {
    Ambient = engine::LerpColor(a.Ambient, b.Ambient, amount);
    Fog = engine::LerpColor(a.Fog, b.Fog, amount);
    SkyBtm = engine::LerpColor(a.SkyBtm, b.SkyBtm, amount);
    SkyTop = engine::LerpColor(a.SkyTop, b.SkyTop, amount);
    NearestFog = Lerp(a.NearestFog, b.NearestFog, amount);
    MiddleFog = Lerp(a.MiddleFog, b.MiddleFog, amount);
    FarthestFog = Lerp(a.FarthestFog, b.FarthestFog, amount);
    NearestMove = Lerp(a.NearestMove, b.NearestMove, amount);
    MiddleMove = Lerp(a.MiddleMove, b.MiddleMove, amount);
    FarthestMove = Lerp(a.FarthestMove, b.FarthestMove, amount);
}
