#pragma once

#include <algorithm>
#include <string>

#include "actors/Player.h"
#include "physics/Vector2.h"

// The weapon the three gunners share: what they fire, how far and how often, and the line they look along
// for a target. Each reads it from his definition's named values and ticks it in his attack update.
struct GunnerWeapon {
    std::string bulletPath;
    float fireRange = 0.0f;
    float fireDelay = 0.0f;
    float fireTimer = 0.0f;
    physics::Vector2 gunLineDetectOffset;

    explicit GunnerWeapon(physics::Vector2 detectOffset) : gunLineDetectOffset(detectOffset) {}

    // "BulletPath", "FireDelay" and "FireRange" of the hero's definition.
    void Read(const LevelObject& hero) {
        bulletPath = hero.GetObjectProperty("BulletPath");
        fireDelay = hero.GetObjectPropertyAsFloat("FireDelay");
        fireRange = hero.GetObjectPropertyAsFloat("FireRange");
    }
    void Tick(float dt) { fireTimer = std::max(0.0f, fireTimer - dt); }
    // A shot may start: the wait rule allows it, the gun is ready and (unless he fires blind) a target is in line.
    bool IsReady(const Player& hero, bool needsTarget) const {
        return hero.CanStartAttack() && fireTimer <= 0.0f &&
               (!needsTarget || hero.HasEnemiesInRange(gunLineDetectOffset, fireRange));
    }
    void Fired() { fireTimer = fireDelay; }
};
