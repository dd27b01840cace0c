/*
 * Keeps a shader name, the effect it resolves to and the parameter maps, and lets draw commands
 * hold on to those parameters cheaply. A setter that changes something ends in Touch, which takes
 * a fresh number from one shared counter. MaterialRecorder compares that number, along with the
 * material's address, to decide whether its last snapshot still stands. MaterialSnapshot shares
 * one copy through a shared pointer and splits off its own before a write. FromJson builds a
 * material through the same setters.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/resources/Resources.h"
#include "engine/render/ColorMath.h"

namespace engine {
namespace {

struct EffectName {
    std::string_view shader;
    Material::Effect effect;
};

// Shader names as the templates write them; several spellings of one effect are in use.
constexpr EffectName EFFECT_NAMES[] = {
    {"Sprite", Material::Effect::SPRITE},
    {"Grey", Material::Effect::GREY},
    {"Greyscale", Material::Effect::GREY},
    {"UI/Grey", Material::Effect::GREY},
    {"HorizontalFill", Material::Effect::HORIZONTAL_FILL},
    {"RadialFill", Material::Effect::RADIAL_FILL},
    {"Blur", Material::Effect::BLUR},
    {"EnvTransition", Material::Effect::ENV_TRANSITION},
    {"EnvironmentTransition", Material::Effect::ENV_TRANSITION},
    {"Sky", Material::Effect::SKY},
    {"UI/Ring", Material::Effect::RING},
    {"Ring", Material::Effect::RING},
    {"Scroll", Material::Effect::SCROLL},
    {"Water", Material::Effect::WATER},
};

}  // namespace

namespace {
// One counter serves all materials, so two that were changed separately can't end up with the same
// version. It needs only unique numbers, not ordering between threads, so relaxed increments are
// enough.
std::atomic<std::uint64_t> nextVersion{0};
}  // namespace

Material::Material() { Touch(); }

// Goes through SetShader so that the name and its effect agree from the start and the version is
// already non-zero.
Material::Material(std::string name) { SetShader(std::move(name)); }

void Material::Touch() { version = nextVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

Material::Effect Material::EffectOf(std::string_view name) {
    for (const EffectName& entry : EFFECT_NAMES) {
        // The match is exact and case-sensitive: "UI/Grey" finds GREY, while "grey" runs off the
        // table and becomes SPRITE.
        if (entry.shader == name) return entry.effect;
    }
    return Effect::SPRITE;
}

void Material::SetShader(std::string name) {
    // The effect must be looked up before the move below, which leaves name with unspecified
    // contents.
    effect = EffectOf(name);
    shader = std::move(name);
    Touch();
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto found = floats.find(name);
    return found == floats.end() ? fallback : found->second;
}

Vector4 Material::GetVector(const std::string& name) const {
    auto found = vectors.find(name);
    return found == vectors.end() ? Vector4{0, 0, 0, 0} : found->second;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
    auto found = colors.find(name);
    return found == colors.end() ? fallback : found->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second;
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    // Found first, so a layer moving its offset every frame never builds a key again.
    if (auto found = textureOffsets.find(name); found != textureOffsets.end()) {
        // An unchanged offset keeps the version, so the snapshot already recorded stays in use.
        if (found->second.x == offset.x && found->second.y == offset.y) return;
        found->second = offset;
    } else {
        textureOffsets.emplace(name, offset);
    }
    Touch();
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto found = textureOffsets.find(name);
    return found == textureOffsets.end() ? Vector2{} : found->second;
}

Vector2 Material::MainTextureOffset() const {
    static const std::string MAIN_TEXTURE = "_MainTex";
    const Vector2 offset = GetTextureOffset(MAIN_TEXTURE);
    // Subtracting the floor wraps both ways: 1.25 gives 0.25 and -0.25 gives 0.75. A tiny negative
    // such as -1e-9 rounds to exactly 1.0 in float, which the last test turns into 0 to keep the
    // range half open.
    const auto wrap = [](float value) {
        if (!std::isfinite(value)) return 0.0f;
        const float wrapped = value - std::floor(value);
        return wrapped >= 1.0f ? 0.0f : wrapped;
    };
    return {wrap(offset.x), wrap(offset.y)};
}

// A texture offset alone doesn't count as a property, while a texture stored as null does, because
// only the key is looked for.
bool Material::HasProperty(const std::string& name) const {
    return floats.count(name) || vectors.count(name) || colors.count(name) || textures.count(name);
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    auto material = std::make_shared<Material>(json.value("shader", std::string("Sprite")));
    if (auto found = json.find("floats"); found != json.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) {
            if (value.is_number()) material->SetFloat(name, value.get<float>());
        }
    }
    if (auto found = json.find("vectors"); found != json.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) {
            if (!value.is_array()) continue;
            Vector4 vector{0, 0, 0, 0};
            // A short array leaves the remaining components at 0 and extra entries are ignored; a
            // non-number keeps its place as 0, so later values don't shift.
            for (std::size_t i = 0; i < value.size() && i < 4; ++i) {
                if (value[i].is_number()) vector[i] = value[i].get<float>();
            }
            material->SetVector(name, vector);
        }
    }
    if (auto found = json.find("colors"); found != json.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) material->SetColor(name, ColorFromJson(value));
    }
    if (auto found = json.find("textureOffsets"); found != json.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) {
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
                material->SetTextureOffset(name, {value[0].get<float>(), value[1].get<float>()});
            }
        }
    }
    if (auto found = json.find("textures"); found != json.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) {
            if (value.is_string()) material->SetTexture(name, Resources::Load<Texture>(value.get<std::string>()));
        }
    }
    return material;
}

MaterialSnapshot& MaterialSnapshot::operator=(const Material& value) {
    // Makes a new copy instead of writing into the held one, which other snapshots may share.
    held = std::make_shared<Material>(value);
    return *this;
}

MaterialSnapshot& MaterialSnapshot::operator=(Material&& value) {
    held = std::make_shared<Material>(std::move(value));
    return *this;
}

Material& MaterialSnapshot::Own() {
    // Copy on write: an empty snapshot gets a default material, and a shared one is copied so the
    // other holders keep what they recorded. With a single holder the material is changed in
    // place.
    if (!held) held = std::make_shared<Material>();
    else if (held.use_count() > 1) held = std::make_shared<Material>(*held);
    return *held;
}

const MaterialSnapshot& MaterialRecorder::Record(const Material& source) {
    // Both tests are needed: the version catches a changed material, and the address catches a
    // switch to another one.
    if (snapshot.held && from == &source && version == source.Version()) return snapshot;
    if (snapshot.held && snapshot.held.use_count() == 1) {
        // Nothing drawn holds the old copy any more: refilling it reuses its maps' nodes.
        *snapshot.held = source;
    } else {
        snapshot.held = std::make_shared<Material>(source);
    }
    from = &source;
    version = source.Version();
    return snapshot;
}

}  // namespace engine
