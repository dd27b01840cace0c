#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "progression/SoundDefine.h"

namespace physics {
struct CollisionInfo;
}

// What every projectile's definition carries: how long it lives and the effect it ends in.
class BulletDef : public ObjectDef {
public:
    float lifetime = 0.0f;
    std::string explosionPath;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(BulletDef);

// The hit of a hero's shot or beam on what it touched: an obstacle of either kind is hurt (and rings with the
// impact sound when there is one), an enemy character is hurt; anything else is passed through. True when the
// contact hurt something, so that a shot that does not pierce ends there.
bool HitWithHeroShot(const physics::CollisionInfo& info, int damage, const SoundDefine::SoundInfo& impactSound);

// A projectile that only holds its damage and end effect: the body of a shot without its flight or its hits.
// The heroes fire GunBullets; this plain kind is kept for definitions that name it.
class Bullet : public LevelObject {
public:
    void Reset() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void SetupBody() override;

    void SetDamage(int value) { damage = value; }
    int GetDamage() const { return damage; }
    const std::string& GetExplosionPath() const { return explosionPath; }

private:
    std::string explosionPath;
    int damage = 1;
};
