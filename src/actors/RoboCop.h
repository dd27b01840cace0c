#pragma once

#include <array>

#include "actors/Gunner.h"
#include "actors/Player.h"
#include "actors/PlayerDef.h"
#include "engine/scene/Ref.h"

class LaserBeam;

class RoboCopPlayerDef : public PlayerDef {};
REGISTER_OBJECT_DEF(RoboCopPlayerDef);

// The gunner with two pistols fired by turns (his "Shoot" clip says which). During his own dash he fires no
// bullets but a beam from his chest every 1.5 s, the first just after the dash starts; the beam travels with him.
class RoboCop : public Player {
public:
    static constexpr float LASER_PERIOD = 1.5f;
    static constexpr float LASER_OFFSET_TIME = 0.05f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void Unspawn() override;
    void PostRun(float dt) override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    bool ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) override;
    bool CanAttackWhileDashing() const override { return true; }
    void StartDash(float time, int type) override;
    void UpdateAttackControl(float dt) override;

    using Player::HasEnemiesInRange;
    bool HasEnemiesInRange() const { return Player::HasEnemiesInRange(weapon.gunLineDetectOffset, weapon.fireRange); }
    // Fires gun 0 (right) or 1 (left).
    void Shoot(int gunIndex);
    void SpawnLaserBeam();
    void ShootLaser() { SpawnLaserBeam(); }

    float GetFireTimer() const { return weapon.fireTimer; }
    float GetLaserTimer() const { return laserTimer; }
    LaserBeam* GetLaserBeam() const;
    engine::SceneObject* GetNozzleObject(int gunIndex) const;

private:
    float laserTimer = 0.0f;
    std::array<engine::Ref<engine::SceneObject>, 2> gunPointNodes;
    std::array<engine::Ref<engine::SceneObject>, 2> nozzleObjects;
    GunnerWeapon weapon{{0.8f, 0.6f}};
    engine::Ref<LevelObject> laserBeam;
    engine::Ref<engine::SceneObject> laserPointNode;
};
