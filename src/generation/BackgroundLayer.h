#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

class GameCamera;

namespace engine {
class SceneObject;
}

enum class VerticalAnchor { NONE = 0, TOP = 1, BOTTOM = 2 };

// How a layer moves against the camera.
struct LayerInfo {
    // The share of the camera's movement by which the layer's content moves across the screen: 0 keeps it still
    // on screen, 1 keeps it still in the world.
    float scale = 0.0f;
    VerticalAnchor verticalAnchor = VerticalAnchor::NONE;
};

// A sensor box a layer carries, for the physics world to report what enters it (the game's water).
struct PhysicsObjectInfo {
    engine::Vector2 min;
    engine::Vector2 max;
    // The scene object the box follows, a path from the background's root; empty: the layer itself.
    std::string transform;
    std::string name;
};

// One layer of a background, moved by its Background every frame: the base kind scrolls its material's
// texture by the layer's share of the camera's movement.
class BackgroundLayerProcessor : public engine::Component {
public:
    static constexpr float BOUND_OFFSET = 0.5f;

    std::vector<PhysicsObjectInfo> physicsObjectInfos;
    LayerInfo layerInfo;
    int LevelOfDetailRequire = 0;
    engine::Material* material = nullptr;
    engine::Vector2 size;       // not read
    engine::Vector2 layerSize;  // the layer's local scale when it was initialised
    float layerOffsetUs = 0.0f; // texture offset in texture widths
    engine::Ref<GameCamera> gameCamera;

    virtual void UpdateAnchor();
    virtual void SetCamera(GameCamera* camera);
    virtual void Init();
    // dt: the frame time; moveTarget: the x of the camera's shown position.
    virtual void Run(float dt, float moveTarget);
    virtual void Reset();

    // Faulty template data found by Init: the background leaves such a layer out (the reason is logged).
    bool IsRefused() const { return refused; }

    // "layerInfo" {"scale", "verticalAnchor"}, "LevelOfDetailRequire", "size", "physicsObjectInfos".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // A template's [x, y]; the fallback when it is absent or not two numbers.
    static engine::Vector2 ReadVector2(const nlohmann::json& fields, const char* key, engine::Vector2 fallback);
    void Refuse(const std::string& reason);
    // The layer's material when it draws with one, as its own copy (layers never share their scrolling).
    engine::Material* OwnMaterial() const;
    engine::SceneObject* FindUnder(const std::string& path) const;
    GameCamera* Camera() const;

private:
    bool refused = false;
};

// A strip of water: the base scrolling, and waves and a glow that rise and fall over time.
class BackgroundWaterLayerProcessor : public BackgroundLayerProcessor {
public:
    float waveAmplitude = 0.005f;
    float waveFrequency = 5.0f;
    float waveLength = 0.1f;
    float glowPeriod = 2.0f;
    float t = 0.0f;

    void Init() override;
    void Run(float dt, float moveTarget) override;
    void Reset() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class BackgroundLayerDiscreteMulti;

// A single sprite object, re-placed ahead at a random distance each time it leaves the view behind.
class BackgroundLayerDiscrete : public BackgroundLayerProcessor {
public:
    struct Bound {
        engine::Vector2 center;
        engine::Vector2 size;
    };

    engine::Vector2 OffsetMin;
    engine::Vector2 OffsetMax;
    float lastMovePos = 0.0f;
    float width = -1.0f;
    float z = 0.0f;
    BackgroundLayerDiscreteMulti* multiOption = nullptr;

    void UpdateAnchor() override;
    void Init() override;
    void Run(float dt, float moveTarget) override;
    void Reset() override;
    Bound GetBound() const;
    void ReadFields(const nlohmann::json& fields) override;
};

// Discrete layers that keep apart: each one re-placed is pushed along past any other it would overlap.
class BackgroundLayerDiscreteMulti : public BackgroundLayerProcessor {
public:
    std::vector<BackgroundLayerDiscrete*> Layers;

    void SetCamera(GameCamera* camera) override;
    void Init() override;
    void Run(float dt, float moveTarget) override;
    void Reset() override;
    engine::Vector2 GetValidPosition(const BackgroundLayerDiscrete* layer, engine::Vector2 center,
                                     engine::Vector2 size) const;
    // "Layers": paths of the member layers' objects under this one.
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::vector<std::string> layerPaths;
};

REGISTER_COMPONENT(BackgroundLayerProcessor);
REGISTER_COMPONENT(BackgroundWaterLayerProcessor);
REGISTER_COMPONENT(BackgroundLayerDiscrete);
REGISTER_COMPONENT(BackgroundLayerDiscreteMulti);
