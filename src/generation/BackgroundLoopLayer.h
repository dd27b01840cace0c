#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "generation/BackgroundLayer.h"

namespace engine {
class SpriteRenderer;
class Transform;
}

// A chain of repeated pieces and gaps of random lengths, laid along the world as the camera goes. At most two
// elements show at once: pieces are longer than the view, and a piece repeated right after itself is one
// object whose texture scrolls.
class BackgroundLoopLayerProcessor : public BackgroundLayerProcessor {
public:
    // One element of the chain; a gap has no object.
    struct BaseObject {
        engine::Transform* transform = nullptr;
        engine::Material* material = nullptr;
        int minLoopCount = 1;
        int maxLoopCount = 1;
        float minLength = 0.0f;
        float maxLength = 0.0f;
    };

    // Steps the walk may take in one frame: a jump of the camera far along catches up over the next frames
    // instead of stalling one.
    static constexpr int MAX_STEPS_PER_FRAME = 64;

    // "0 <childPath> <minLoop> <maxLoop>" for a piece, "<non-zero> <minLen> <maxLen>" for a gap.
    std::vector<std::string> configInfos;
    std::vector<BaseObject> baseObjects;
    int numBaseObjects = 0;
    int curId = 0;
    float curPos = 0.0f;
    float curLen = 0.0f;
    int curLoopCount = 0;
    int nextId = -1;
    float nextLen = 0.0f;
    int prevId = -1;
    float prevLen = 0.0f;
    int displayId = -1;
    int nextDisplayId = -1;

    void Init() override;
    void Run(float dt, float moveTarget) override;
    void Reset() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    bool ParseConfig();
    float RandomLength(int id) const;
    int RandomLoopCount(int id) const;
    void StepBack();
    void Shift();
    void GiveRepeatBack();
    void SetVisible(int id, bool visible);
    void SetLocalX(int id, float x);
    void SetTextureX(int id, float offset);
};

// A repeating strip of sprites that moves itself; kept for templates that carry one. Nothing calls it.
class BackgroundLoopObject : public engine::Component {
public:
    float LoopSize = 0.0f;
    std::vector<engine::SpriteRenderer*> Renderers;
    engine::Vector3 initialPos;

    float GetRight() const;
    float NextLoop(float x);
    void Move(float amount);
    void Restart();
    void SetMaterial(const std::shared_ptr<engine::Material>& material);
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnLiveChanged(bool live) override;

private:
    bool recorded = false;
    bool renderersFound = false;
};

REGISTER_COMPONENT(BackgroundLoopLayerProcessor);
REGISTER_COMPONENT(BackgroundLoopObject);
