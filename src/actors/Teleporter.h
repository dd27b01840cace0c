#pragma once

#include <string>

#include "core/LevelObject.h"

class Player;

namespace physics {
struct CollisionInfo;
}

// The portal into the next environment. It picks its destination when it is placed, and the hero who runs
// into it while playing takes the run there, once.
class Teleporter : public LevelObject {
public:
    static constexpr float MUSIC_FADE_OUT_TIME = 2.5f;

    std::string envName;
    bool hasActivated = false;
    bool hasEntered = false;

    void Reset() override;
    void SetupBody() override;
    void PostInit() override;
    void Activate(Player& hero);

private:
    void CollisionCheck(const physics::CollisionInfo& info);
};
