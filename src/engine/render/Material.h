#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

using Vector4 = std::array<float, 4>;

// A named effect with parameters by name. The backends implement the effects the game draws with; an
// unknown shader name draws as a plain sprite, so a material typo never hides an object.
class Material {
public:
    static constexpr std::string_view TYPE_NAME = "Material";

    enum class Effect {
        SPRITE,           // textured or solid quad, tinted
        GREY,             // greyscale, "_GreyAmount" 0..1 (1 when absent)
        HORIZONTAL_FILL,  // shows the left "_FillAmount" of the quad
        RADIAL_FILL,      // a clockwise sweep from the top, "_FillAmount" of a full turn
        BLUR,             // box blur of "_BlurSize" texels (2 when absent)
        ENV_TRANSITION,   // the old picture outside a circle that grows with "_NormalizedTime" from the
                          // point ("_DisplayInfo".z, .w) relative to a view of half size (.x, .y)
        SKY,              // a part of a sky lit by spherical harmonics and a sun (SkyShading), "_Part" saying which
        RING,             // an arc of the ring between "_Inner" and "_Outer" (0.5 is the box's edge), swept
                          // clockwise from the top over "_Percent" of a turn, with round ends
        SCROLL,           // a texture repeated across the quad, shifted by its "_MainTex" offset
        WATER,            // a scrolling texture whose top edge waves: "_Amplitude" (of the quad's height),
                          // "_WaveNumber" (radians per texture width), "_Phase"; "_Multiplier" 0..1 adds the
                          // light of "_GlowColor" (white when absent), full at the surface, none at the bottom
    };

    Material();
    explicit Material(std::string shader);

    // {"$type": "Material", "shader": "...", "floats": {..}, "vectors": {..}, "colors": {..}, "textures": {..}}.
    // Textures are resource paths loaded as textures. The "$type" may be absent (materials inline in templates).
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json);
    static Effect EffectOf(std::string_view shader);

    const std::string& Shader() const { return shader; }
    void SetShader(std::string name);
    Effect GetEffect() const { return effect; }

    void SetFloat(const std::string& name, float value) { Set(floats, name, value); }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetVector(const std::string& name, Vector4 value) { Set(vectors, name, value); }
    Vector4 GetVector(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { Set(colors, name, value); }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { Set(textures, name, std::move(value)); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // Where a texture starts across its quad, in texture sizes: it wraps round, so any offset draws the whole
    // picture, shifted. Every effect honours the offset of "_MainTex".
    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& name) const;
    // The "_MainTex" offset as the backends draw it: each coordinate in [0, 1).
    Vector2 MainTextureOffset() const;
    bool HasProperty(const std::string& name) const;

    const std::map<std::string, float>& Floats() const { return floats; }
    const std::map<std::string, Vector4>& Vectors() const { return vectors; }
    const std::map<std::string, Color>& Colors() const { return colors; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures; }
    const std::map<std::string, Vector2>& TextureOffsets() const { return textureOffsets; }

    // Changes whenever a parameter does; a copy takes its original's. Equal versions mean equal parameters, so
    // what was drawn from a material can be kept until it changes.
    std::uint64_t Version() const { return version; }

private:
    template <typename Map, typename Value>
    void Set(Map& map, const std::string& name, Value&& value) {
        auto [slot, added] = map.try_emplace(name, value);
        if (!added) {
            if (slot->second == value) return;
            slot->second = std::forward<Value>(value);
        }
        Touch();
    }
    void Touch();

    std::uint64_t version = 0;
    std::string shader = "Sprite";
    Effect effect = Effect::SPRITE;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Color> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, Vector2> textureOffsets;
};

}  // namespace engine

namespace engine {

// A material's parameters as they were when a command was recorded. The commands of one material share one
// copy until it changes (MaterialRecorder), so a frame's list copies no parameter maps; changing the
// parameters through a command that shares its copy gives that command a copy of its own first.
class MaterialSnapshot {
public:
    MaterialSnapshot() = default;
    MaterialSnapshot& operator=(const Material& value);
    MaterialSnapshot& operator=(Material&& value);

    bool has_value() const { return held != nullptr; }
    explicit operator bool() const { return held != nullptr; }
    void reset() { held.reset(); }
    const Material* operator->() const { return held.get(); }
    const Material& operator*() const { return *held; }
    Material* operator->() { return &Own(); }
    Material& operator*() { return Own(); }

private:
    friend class MaterialRecorder;
    Material& Own();
    std::shared_ptr<Material> held;
};

// What one renderer or graphic recorded of its material last: the same snapshot while the material stays the
// same, refreshed in place once no command holds it any more.
class MaterialRecorder {
public:
    const MaterialSnapshot& Record(const Material& source);

private:
    MaterialSnapshot snapshot;
    const Material* from = nullptr;
    std::uint64_t version = 0;
};

}  // namespace engine
