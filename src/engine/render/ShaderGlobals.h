#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using Vector4 = std::array<float, 4>;

// Vectors every effect can read by name, beside the vectors of its own material: lighting that a whole scene
// shares (the light's direction and colour, the ambient light) is set once here instead of on every material.
// A draw command keeps the values it was recorded with, so a frame drawn later still shows its own lighting.
class ShaderGlobals {
public:
    using Vectors = std::map<std::string, Vector4, std::less<>>;

    static void SetVector(std::string_view name, const Vector4& value);
    // (0, 0, 0, 0) for a name never set.
    static Vector4 GetVector(std::string_view name);
    static bool HasVector(std::string_view name);
    // The values as they are now. Setting a vector afterwards leaves this copy as it was.
    static std::shared_ptr<const Vectors> Snapshot();

    // The most demanding shader level of detail the device draws: scenery that asks for more is left out where
    // it is made. Unlimited until the game's scene sets it.
    static constexpr int UNLIMITED_LOD = 2147483647;
    static void SetMaximumLOD(int lod);
    static int MaximumLOD();

    // The vectors cleared and the level of detail unlimited again.
    static void ResetForTests();
};

}  // namespace engine
