#pragma once

#include "actors/PowerUp.h"

// Its values live in the object's "BoostTime" property; the definition only names the kind.
class AirStrikeCallerDef : public ObjectDef {};
REGISTER_OBJECT_DEF(AirStrikeCallerDef);

// The crosshair pickup: calls the air strike in, and pulls medals from a wide circle while the bombs fall.
class AirStrikeCaller : public PowerUp {
public:
    static constexpr float MEDAL_LOCK_RADIUS = 7.0f;
    static constexpr float MEDAL_LOCK_SPEED = 50.0f;

    float boostTime = 0.0f;

    void PostInit() override;
    void Collected(Player& hero) override;
};
