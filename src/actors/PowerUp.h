#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"

class Player;

namespace physics {
struct CollisionInfo;
}

// A timed booster waiting in the level as a sensor bubble until the hero runs into it. Like a medal it can be
// sent flying to the hero (a saucer's reward) or thrown out in a burst.
class PowerUp : public LevelObject {
public:
    float burstTime = 0.0f;
    bool lockToPlayer = false;
    float lockPlayerSpeed = 0.0f;

    void Reset() override;
    void SetupBody() override;
    void Run(float dt) override;

    // Every kind runs this first (the hero looks surprised, the bubble goes), then applies its own effect.
    virtual void Collected(Player& hero);

    void SetLockToPlayer(float speed);
    void SetBurst(float velocityX, float velocityY);

protected:
    // Where the heads-up display's booster icon starts its flight.
    engine::Vector3 IconStart() const { return {position.x, position.y, 0.0f}; }

private:
    void CollisionCheck(const physics::CollisionInfo& info);
};

// --- the kinds and their definitions ---

class ShieldDef : public ObjectDef {
public:
    float shieldTime = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(ShieldDef);

class Shield : public PowerUp {
public:
    float shieldTime = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};

class MagnetDef : public ObjectDef {
public:
    float medalLockRadius = 0.0f;
    float medalLockTime = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(MagnetDef);

class Magnet : public PowerUp {
public:
    float medalLockSpeed = 20.0f;
    float medalLockRadius = 0.0f;
    float medalLockTime = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};

class RocketBoosterDef : public ObjectDef {
public:
    float boostSpeed = 0.0f;
    float boostTime = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(RocketBoosterDef);

class RocketBooster : public PowerUp {
public:
    float boostTime = 0.0f;
    float boostSpeed = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};

class DamageMultiplierDef : public ObjectDef {
public:
    float multiplier = 1.0f;
    float time = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(DamageMultiplierDef);

class DamageMultiplier : public PowerUp {
public:
    float multiplier = 1.0f;
    float time = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};

class MedalMultiplierDef : public ObjectDef {
public:
    float multiplier = 1.0f;
    float time = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(MedalMultiplierDef);

class MedalMultiplier : public PowerUp {
public:
    float multiplier = 1.0f;
    float time = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};

class FrenzyBoosterDef : public ObjectDef {
public:
    float frenzyTime = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(FrenzyBoosterDef);

class FrenzyBooster : public PowerUp {
public:
    float frenzyTime = 0.0f;
    void InitObjectDef(const ObjectDef& definition) override;
    void Collected(Player& hero) override;
};
