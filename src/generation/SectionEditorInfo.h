#pragma once

#include <memory>
#include <string>

#include "core/ObjectDef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// On a section's root while it is being laid out: how wide the section is and the name it is saved under. Each
// frame it draws the section's two ends as blue guides, so pieces can be lined up with where the next section
// starts.
class SectionEditorInfo : public engine::Behaviour {
public:
    // The guides run this far up and down, past anything a section holds.
    static constexpr float GUIDE_REACH = 100.0f;

    void ReadFields(const nlohmann::json& fields) override;
    void Update() override;

    float width = 0.0f;
    std::string saveName;
};

// Holds an object's definition while its collision shapes are edited; the editor does the rest.
class ObjectCollisionHelper : public engine::Behaviour {
public:
    std::shared_ptr<ObjectDef> Data;
};

// One step of a cage and power-up plan: from this distance on, the shares of cages and of hero unlocks.
struct CageOrPowerUpEle {
    CageOrPowerUpEle(int distance, float cagePercent, float unlockCharacterPercent)
        : Distance(distance), CagePercent(cagePercent), UnlockCharacterPercent(unlockCharacterPercent) {}

    int Distance;
    float CagePercent;
    float UnlockCharacterPercent;
};

REGISTER_COMPONENT(SectionEditorInfo);
REGISTER_COMPONENT(ObjectCollisionHelper);
