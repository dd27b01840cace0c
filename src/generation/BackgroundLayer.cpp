/*
 * Implements the parallax layers: a texture strip scrolled by its offset, water with waves and
 * glow set in the material, single sprites re-placed after leaving on the left, and a group that
 * keeps such sprites apart. Fields are read first, Init then takes material and sizes, SetCamera
 * supplies the view, and Run gets the camera's x each frame. The base Init clears the camera, so
 * SetCamera must follow it. A layer that cannot work marks itself refused instead of throwing. A
 * group passes these calls on to its members and finds free places for them.
 */
#include "generation/BackgroundLayer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/GameCamera.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

const std::string MAIN_TEXTURE = "_MainTex";
const std::string AMPLITUDE = "_Amplitude";
const std::string WAVE_NUMBER = "_WaveNumber";
const std::string MULTIPLIER = "_Multiplier";
const std::string PHASE = "_Phase";

// A value of the wrong type gives the fallback instead of throwing, unlike the JSON library's
// value().
float ReadFloat(const nlohmann::json& fields, const char* key, float fallback) {
    const auto found = fields.find(key);
    return found != fields.end() && found->is_number() ? found->get<float>() : fallback;
}

VerticalAnchor ReadAnchor(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const int number = value.get<int>();
        return number == 1 ? VerticalAnchor::TOP : number == 2 ? VerticalAnchor::BOTTOM : VerticalAnchor::NONE;
    }
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        if (name == "TOP") return VerticalAnchor::TOP;
        if (name == "BOTTOM") return VerticalAnchor::BOTTOM;
    }
    return VerticalAnchor::NONE;
}

}  // namespace

// --- the texture strip ---

engine::Vector2 BackgroundLayerProcessor::ReadVector2(const nlohmann::json& fields, const char* key,
                                                      engine::Vector2 fallback) {
    // One bad element discards the pair, so a vector is never half read; elements past the second
    // are ignored.
    const auto found = fields.find(key);
    if (found == fields.end() || !found->is_array() || found->size() < 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number()) {
        return fallback;
    }
    return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

void BackgroundLayerProcessor::ReadFields(const nlohmann::json& fields) {
    if (const auto info = fields.find("layerInfo"); info != fields.end() && info->is_object()) {
        layerInfo.scale = ReadFloat(*info, "scale", layerInfo.scale);
        if (const auto anchor = info->find("verticalAnchor"); anchor != info->end()) {
            layerInfo.verticalAnchor = ReadAnchor(*anchor);
        }
    }
    if (const auto lod = fields.find("LevelOfDetailRequire"); lod != fields.end() && lod->is_number_integer()) {
        LevelOfDetailRequire = lod->get<int>();
    }
    size = ReadVector2(fields, "size", size);
    if (const auto boxes = fields.find("physicsObjectInfos"); boxes != fields.end() && boxes->is_array()) {
        for (const auto& box : *boxes) {
            if (!box.is_object()) continue;
            PhysicsObjectInfo info;
            info.min = ReadVector2(box, "min", info.min);
            info.max = ReadVector2(box, "max", info.max);
            // Left empty when absent, which makes the sensor follow the layer's own object.
            info.transform = box.value("transform", std::string());
            info.name = box.value("name", std::string());
            physicsObjectInfos.push_back(std::move(info));
        }
    }
}

// Only marks and logs. Background tests the mark after Init and switches the object off, so an
// Init that refuses must also return by itself.
void BackgroundLayerProcessor::Refuse(const std::string& reason) {
    refused = true;
    engine::Log::Error("[Background] Layer \"" + Owner().Path() + "\" left out: " + reason);
}

engine::Material* BackgroundLayerProcessor::OwnMaterial() const {
    engine::Renderer* renderer = Owner().GetComponent<engine::Renderer>();
    // Tested first because GetMaterial yields a reference and could not report that there is none.
    if (renderer == nullptr || renderer->SharedMaterial() == nullptr) return nullptr;
    return &renderer->GetMaterial();
}

GameCamera* BackgroundLayerProcessor::Camera() const { return gameCamera.Get(); }

engine::SceneObject* BackgroundLayerProcessor::FindUnder(const std::string& path) const {
    return path.empty() ? &Owner() : Owner().FindChild(path);
}

void BackgroundLayerProcessor::Init() {
    material = OwnMaterial();
    const engine::Vector3 scale = GetTransform().LocalScale();
    // The local scale serves as width and height, for the anchor as well as the scroll. A later
    // change of scale is not noticed until Init runs again.
    layerSize = {scale.x, scale.y};
    layerOffsetUs = 0.0f;
    gameCamera.Reset();
}

void BackgroundLayerProcessor::SetCamera(GameCamera* camera) {
    gameCamera = camera;
    UpdateAnchor();
}

void BackgroundLayerProcessor::UpdateAnchor() {
    const GameCamera* camera = Camera();
    if (camera == nullptr || layerInfo.verticalAnchor == VerticalAnchor::NONE) return;
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    if (layerInfo.verticalAnchor == VerticalAnchor::BOTTOM) {
        // Position is the layer's centre, hence the half height: a bottom bound of -5 and a height
        // of 4 give -3, less BOUND_OFFSET, so the lower edge lies that offset below the bound. The
        // top case mirrors this.
        position.y = camera->GetBottomBound() + layerSize.y * 0.5f - BOUND_OFFSET;
    } else {
        position.y = camera->GetTopBound() - layerSize.y * 0.5f + BOUND_OFFSET;
    }
    transform.SetLocalPosition(position);
}

void BackgroundLayerProcessor::Run(float dt, float moveTarget) {
    (void)dt;
    // Repeated each frame so that the layer keeps to its edge when the camera's bounds change.
    UpdateAnchor();
    // fmod keeps the sign of the camera's position: a layer left of the start scrolls the other way.
    layerOffsetUs = layerSize.x != 0.0f ? std::fmod(layerInfo.scale * moveTarget, layerSize.x) / layerSize.x : 0.0f;
    // The offset is a fraction of the layer's width: scale 0.5, camera x 30 and width 20 give
    // fmod(15, 20) / 20 = 0.75. Dropping whole widths keeps the number small and makes no
    // difference on a repeating texture.
    if (material != nullptr) material->SetTextureOffset(MAIN_TEXTURE, {layerOffsetUs, 0.0f});
}

// The material shows the old offset until the next Run writes a new one.
void BackgroundLayerProcessor::Reset() { layerOffsetUs = 0.0f; }

// --- water ---

void BackgroundWaterLayerProcessor::ReadFields(const nlohmann::json& fields) {
    BackgroundLayerProcessor::ReadFields(fields);
    waveAmplitude = ReadFloat(fields, "waveAmplitude", waveAmplitude);
    waveFrequency = ReadFloat(fields, "waveFrequency", waveFrequency);
    waveLength = ReadFloat(fields, "waveLength", waveLength);
    glowPeriod = ReadFloat(fields, "glowPeriod", glowPeriod);
}

void BackgroundWaterLayerProcessor::Init() {
    BackgroundLayerProcessor::Init();
    // The waves live in the material: water that draws with none would be a sensor nobody sees.
    if (material == nullptr) {
        Refuse("water without a material");
        return;
    }
    material->SetFloat(AMPLITUDE, waveAmplitude);
    // Radians per unit of length: a wave length of 4 gives about 1.57. The length must not be
    // zero.
    material->SetFloat(WAVE_NUMBER, 2.0f * std::numbers::pi_v<float> / waveLength);
    // No glow at first; with a glowPeriod of 0 or less, Run leaves it so.
    material->SetFloat(MULTIPLIER, 0.0f);
    t = 0.0f;
}

void BackgroundWaterLayerProcessor::Run(float dt, float moveTarget) {
    BackgroundLayerProcessor::Run(dt, moveTarget);
    t += dt;
    if (material == nullptr) return;
    constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
    // waveFrequency counts radians per unit of time. A full turn looks the same as none, so the
    // phase can be wrapped: frequency 2 at t = 4 gives 8 - 6.28, about 1.72.
    material->SetFloat(PHASE, std::fmod(t * waveFrequency, TWO_PI));
    if (glowPeriod > 0.0f) {
        // Half a sine per period, rising from 0 to 0.5 and back, so the wrap causes no jump. With
        // a period of 4, t = 6 wraps to 2, the middle, and gives 0.5.
        material->SetFloat(MULTIPLIER, std::sin(std::fmod(t, glowPeriod) / glowPeriod * std::numbers::pi_v<float>) * 0.5f);
    }
}

void BackgroundWaterLayerProcessor::Reset() {
    layerOffsetUs = 0.0f;
    t = 0.0f;
}

// --- single sprites re-placed ahead ---

void BackgroundLayerDiscrete::ReadFields(const nlohmann::json& fields) {
    BackgroundLayerProcessor::ReadFields(fields);
    OffsetMin = ReadVector2(fields, "OffsetMin", OffsetMin);
    OffsetMax = ReadVector2(fields, "OffsetMax", OffsetMax);
    width = ReadFloat(fields, "width", width);
}

void BackgroundLayerDiscrete::Init() {
    BackgroundLayerProcessor::Init();
    lastMovePos = 0.0f;
    // A group sets this link after calling Init; a sprite without one is re-placed with no overlap
    // test.
    multiOption = nullptr;
    z = GetTransform().LocalPosition().z;
    // A negative width means none was given, so the drawn width stands in.
    if (width < 0.0f) width = GetTransform().LocalScale().x;
}

void BackgroundLayerDiscrete::UpdateAnchor() {
    BackgroundLayerProcessor::UpdateAnchor();
    // Re-placing keeps the height the anchor gives.
    const float y = GetTransform().LocalPosition().y;
    // Both ends become the current height, replacing the y values from the template, so the draw
    // in Run returns that same height.
    OffsetMin.y = y;
    OffsetMax.y = y;
}

// The base Run is not called, because here the object itself moves and not its texture. A camera
// going from 10 to 14 at a scale of 0.5 moves it 2 to the left.
void BackgroundLayerDiscrete::Run(float dt, float moveTarget) {
    (void)dt;
    UpdateAnchor();
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    position.x -= (moveTarget - lastMovePos) * layerInfo.scale;
    lastMovePos = moveTarget;
    const GameCamera* camera = Camera();
    const float halfView = camera != nullptr ? camera->GetMaxHalfScreenW() : 0.0f;
    // Takes local x as counted from the camera's x, which the background follows. With a half view
    // of 10 and a width of 4, the sprite is re-placed once x falls below -12. Only the left side
    // is tested: one that drifts off to the right when the camera goes back is left alone.
    if (position.x + width * 0.5f < -halfView) {
        // Added to the old x, not to the view's edge: from -12.5 a draw of 30 lands on 17.5. The
        // range must span more than the view and the sprite for it to reappear out of sight.
        position.x += engine::Random::Range(OffsetMin.x, OffsetMax.x);
        position.y = engine::Random::Range(OffsetMin.y, OffsetMax.y);
        if (multiOption != nullptr) {
            const engine::Vector3 scale = transform.LocalScale();
            // The size passed is the local scale, the same measure GetBound uses for the others,
            // and not width.
            const engine::Vector2 placed = multiOption->GetValidPosition(this, {position.x, position.y}, {scale.x, scale.y});
            position.x = placed.x;
            position.y = placed.y;
        }
        position.z = z;
    }
    transform.SetLocalPosition(position);
}

BackgroundLayerDiscrete::Bound BackgroundLayerDiscrete::GetBound() const {
    const engine::Vector3 position = GetTransform().LocalPosition();
    const engine::Vector3 scale = GetTransform().LocalScale();
    return {{position.x, position.y}, {scale.x, scale.y}};
}

// Centres the sprite at x = 0 whatever x the template gave. Clearing lastMovePos expects the
// camera to begin at 0 as well.
void BackgroundLayerDiscrete::Reset() {
    layerOffsetUs = 0.0f;
    lastMovePos = 0.0f;
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    position.x = 0.0f;
    transform.SetLocalPosition(position);
}

// --- a group of single sprites ---

void BackgroundLayerDiscreteMulti::ReadFields(const nlohmann::json& fields) {
    BackgroundLayerProcessor::ReadFields(fields);
    if (const auto found = fields.find("Layers"); found != fields.end() && found->is_array()) {
        for (const auto& path : *found) {
            if (path.is_string()) layerPaths.push_back(path.get<std::string>());
        }
    }
}

void BackgroundLayerDiscreteMulti::Init() {
    BackgroundLayerProcessor::Init();
    Layers.clear();
    // All paths are resolved before any member is touched, so a refused group leaves none linked
    // to it. One bad path refuses the whole group.
    for (const std::string& path : layerPaths) {
        engine::SceneObject* node = FindUnder(path);
        auto* member = node != nullptr ? node->GetComponent<BackgroundLayerDiscrete>() : nullptr;
        if (member == nullptr) {
            Refuse("no discrete layer at \"" + path + "\"");
            Layers.clear();
            return;
        }
        Layers.push_back(member);
    }
    for (BackgroundLayerDiscrete* member : Layers) {
        member->Init();
        // Set after Init, which clears it.
        member->multiOption = this;
    }
}

void BackgroundLayerDiscreteMulti::SetCamera(GameCamera* camera) {
    // The group itself is not anchored; each member anchors itself.
    gameCamera = camera;
    for (BackgroundLayerDiscrete* member : Layers) member->SetCamera(camera);
}

void BackgroundLayerDiscreteMulti::Run(float dt, float moveTarget) {
    // Members move one after another, so a re-placed one is compared with the new positions of
    // those before it and the previous positions of those after it.
    for (BackgroundLayerDiscrete* member : Layers) member->Run(dt, moveTarget);
}

void BackgroundLayerDiscreteMulti::Reset() {
    layerOffsetUs = 0.0f;
    for (BackgroundLayerDiscrete* member : Layers) member->Reset();
}

// Pushes the wanted place to the right until it is free of the other members. A sprite of width 4
// wanted at 20 overlaps one of width 6 at 21, since 1 * 2 < 10, and goes to 21 + 5 + 1 = 27.
engine::Vector2 BackgroundLayerDiscreteMulti::GetValidPosition(const BackgroundLayerDiscrete* layer,
                                                                engine::Vector2 center, engine::Vector2 size) const {
    engine::Vector2 candidate = center;
    // Each push moves the candidate right past one member, so it passes each at most once: the members' count
    // bounds the passes.
    for (std::size_t pass = 0; pass <= Layers.size(); ++pass) {
        bool moved = false;
        for (const BackgroundLayerDiscrete* other : Layers) {
            if (other == layer) continue;
            const BackgroundLayerDiscrete::Bound bound = other->GetBound();
            // Centre distances are doubled to compare with the summed sizes; boxes that just touch
            // do not overlap.
            const bool overlaps = std::fabs(candidate.x - bound.center.x) * 2.0f < size.x + bound.size.x &&
                                  std::fabs(candidate.y - bound.center.y) * 2.0f < size.y + bound.size.y;
            if (!overlaps) continue;
            candidate = {bound.center.x + (size.x + bound.size.x) * 0.5f + 1.0f, center.y};
            moved = true;
            // The scan starts over, because the new place may overlap a member already tested.
            break;
        }
        if (!moved) break;
    }
    return candidate;
}
