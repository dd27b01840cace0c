#pragma once

#include <string>

#include "actors/Player.h"
#include "actors/PlayerDef.h"
#include "engine/scene/Ref.h"

class SpartanWarriorPlayerDef : public PlayerDef {};

REGISTER_OBJECT_DEF(SpartanWarriorPlayerDef);

// The shield-bearer. He strikes when his blow will meet something, and in his own dash (never hanging from the
// helicopter) his shield sends out a wave every 0.3 s.
class SpartanWarrior : public Player {
public:
    static constexpr float shieldWavePeriod = 0.3f;
    static constexpr const char* SHIELD_WAVE_PATH = "ShieldWave";

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    bool CanAttackWhileDashing() const override { return true; }
    void StartDash(float time, int type) override;
    void UpdateAttackControl(float dt) override;

    // Starts the strike when its hit boxes will reach a target; whether it started.
    bool StartMeleeAttack(const std::string& clipName);

    float GetShieldWaveTimer() const { return shieldWaveTimer; }
    engine::SceneObject* GetShieldPoint() const { return shieldPointNode.Get(); }

private:
    void SpawnShieldWave();

    float shieldWaveTimer = 0.0f;
    engine::Ref<engine::SceneObject> shieldPointNode;
};
