#pragma once

#include <array>

#include "actors/Gunner.h"
#include "actors/Player.h"
#include "actors/PlayerDef.h"
#include "engine/scene/Ref.h"

class AgentPlayerDef : public PlayerDef {};
REGISTER_OBJECT_DEF(AgentPlayerDef);

// The gunner with two pistols whose bullets go through everything. His "Shoot" clip numbers its shots: the
// first two fly straight ahead as far as his range, later ones follow the way the gun points at that moment.
// He does not attack while dashing.
class Agent : public Player {
public:
    // Aimed shots fly this long.
    static constexpr float AIMED_SHOT_LIFETIME = 3.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    bool ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) override;
    void UpdateAttackControl(float dt) override;

    using Player::HasEnemiesInRange;
    bool HasEnemiesInRange() const { return Player::HasEnemiesInRange(weapon.gunLineDetectOffset, weapon.fireRange); }
    // Shot shotIndex of the clip, from gun shotIndex modulo 2 (0 left, 1 right).
    void Shoot(int shotIndex);

    float GetFireTimer() const { return weapon.fireTimer; }

private:
    std::array<engine::Ref<engine::SceneObject>, 2> gunPointNodes;
    GunnerWeapon weapon{{3.0f, 1.2f}};
};
