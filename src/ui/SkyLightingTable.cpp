/*
 * Builds the lighting table from JSON and evaluates its polynomials. FromJson fills a new table
 * section by section; the first missing or malformed one ends the load through Refuse, which logs
 * the reason and returns null, so the caller gets a complete table or none. The readers write as
 * they go and may leave their output half filled on failure, but that table is then dropped.
 */
#include "ui/SkyLightingTable.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Log.h"

namespace {

bool ReadPolynomial(const nlohmann::json& json, SkyLightingTable::Polynomial& out) {
    if (!json.is_array() || json.size() != out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!json[i].is_number()) return false;
        out[i] = json[i].get<double>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool ReadColor(const nlohmann::json& json, engine::Color& out) {
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return false;
    // Alpha starts at 1, so a colour of three numbers comes out opaque.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) return false;
        channels[i] = json[i].get<float>();
        // Tested after the conversion to float: 1e300 is finite as a double but too large for a
        // float.
        if (!std::isfinite(channels[i])) return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::shared_ptr<SkyLightingTable> Refuse(const std::string& why) {
    engine::Log::Error("[SkyLightingTable] " + why);
    return nullptr;
}

}  // namespace

// Horner's scheme, from the highest power down. With coefficients 1, 2, 3 and zeros after them, x
// = 2 gives 3, then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17.
double SkyLightingTable::Evaluate(const Polynomial& polynomial, double x) {
    double value = 0.0;
    for (auto it = polynomial.rbegin(); it != polynomial.rend(); ++it) value = value * x + *it;
    return value;
}

std::shared_ptr<SkyLightingTable> SkyLightingTable::FromJson(const nlohmann::json& json) {
    auto table = std::make_shared<SkyLightingTable>();
    const auto night = json.find("nightColors");
    if (night == json.end() || !night->is_array() || night->size() != table->nightColors.size()) {
        return Refuse("\"nightColors\" must hold 9 colours");
    }
    for (std::size_t k = 0; k < table->nightColors.size(); ++k) {
        if (!ReadColor((*night)[k], table->nightColors[k])) return Refuse("night colour " + std::to_string(k) + " is not [r, g, b]");
    }
    if (!json.contains("groundColor") || !ReadColor(json["groundColor"], table->groundColor)) {
        return Refuse("\"groundColor\" is not [r, g, b]");
    }
    if (!json.contains("sunIntensity") || !ReadPolynomial(json["sunIntensity"], table->sunIntensity)) {
        return Refuse("\"sunIntensity\" must hold 19 numbers");
    }
    const auto harmonics = json.find("harmonics");
    constexpr std::size_t COUNT = 3 * engine::SphericalHarmonics::COEFFICIENTS;
    if (harmonics == json.end() || !harmonics->is_array() || harmonics->size() != COUNT) {
        return Refuse("\"harmonics\" must hold 27 polynomials");
    }
    for (std::size_t i = 0; i < COUNT; ++i) {
        // The flat index splits into channel and coefficient: 13 gives 13 / 9 = 1 and 13 % 9 = 4,
        // green's coefficient 4.
        auto& polynomial = table->harmonics[i / engine::SphericalHarmonics::COEFFICIENTS]
                                           [i % engine::SphericalHarmonics::COEFFICIENTS];
        if (!ReadPolynomial((*harmonics)[i], polynomial)) {
            return Refuse("harmonics polynomial " + std::to_string(i) + " must hold 19 numbers");
        }
    }
    return table;
}
