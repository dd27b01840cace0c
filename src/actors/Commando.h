#pragma once

#include "actors/Gunner.h"
#include "actors/Player.h"
#include "actors/PlayerDef.h"
#include "engine/scene/Ref.h"

class CommandoPlayerDef : public PlayerDef {};
REGISTER_OBJECT_DEF(CommandoPlayerDef);

// The gunner with one rifle whose aim sways up and down once a second. During his own dash he fires three
// bullets a shot, fanned out, whether or not anything is ahead.
class Commando : public Player {
public:
    static constexpr float TRIPLE_BULLET_ANGLE = 25.0f;
    // A triple shot's bullets fly this long instead of to his range.
    static constexpr float TRIPLE_BULLET_LIFETIME = 3.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void Unspawn() override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    bool ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) override;
    void StartReincarnateDrop() override;
    bool CanAttackWhileDashing() const override { return true; }
    void StartDash(float time, int type) override;
    void EndDash() override;
    void UpdateAttackControl(float dt) override;

    using Player::HasEnemiesInRange;
    bool HasEnemiesInRange() const { return Player::HasEnemiesInRange(weapon.gunLineDetectOffset, weapon.fireRange); }
    void Shoot();

    bool HasTripleBullet() const { return hasTripleBullet; }
    float GetFireTimer() const { return weapon.fireTimer; }
    float GetGunShakeAngle() const { return gunShakeAngle; }
    float GetGunShakePhase() const { return gunShakePhase; }
    void SetGunShakePhase(float value) { gunShakePhase = value; }
    engine::SceneObject* GetNozzleObject() const { return nozzleObject.Get(); }

private:
    bool hasTripleBullet = false;
    GunnerWeapon weapon{{1.8f, 1.0f}};
    float gunShakeAngle = 0.0f;
    float gunShakePhase = 0.0f;
    engine::Ref<engine::SceneObject> gunPointNode;
    engine::Ref<engine::SceneObject> nozzleObject;
};
