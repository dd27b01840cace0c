#pragma once

#include <string>

#include "actors/Player.h"
#include "actors/PlayerDef.h"

class KillBillPlayerDef : public PlayerDef {};

REGISTER_OBJECT_DEF(KillBillPlayerDef);

// The sword fighter. A strike starts only when its blade will meet something; a second strike soon after the
// first continues the combo with the other cut. In the air he always cuts the first way. His own dash sends three
// shadow blades ahead of him.
class KillBill : public Player {
public:
    void Reset() override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    void StartDash(float time, int type) override;
    void UpdateAttackControl(float dt) override;

    // Starts the strike when its hit boxes will reach a target; whether it started.
    bool StartMeleeAttack(const std::string& clipName);

    int GetAttackComboCounter() const { return attackComboCounter; }
    float GetComboBreakerTimer() const { return comboBreakerTimer; }

private:
    void ThrowShadows();

    // Fields in their declared order.
    int attackComboCounter = 0;
    float comboBreakerTime = 0.25f;
    float comboBreakerTimer = 0.0f;
    std::string shadowPath = "KillBillShadow";
};
