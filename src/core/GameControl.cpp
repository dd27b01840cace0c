#include "core/Game.h"

#include "core/GameInputManager.h"

// Touch control: the gestures of the frame become the hero's requests, which his next step acts on.

namespace {

// A dash holds its line this long before the finger may steer it.
constexpr float DASH_STEER_DELAY = 0.2f;

}  // namespace

void Game::UpdatePlayerControl() {
    Player* hero = player.Get();
    if (hero == nullptr || !hero->IsAlive() || !inputManager) return;
    using Gesture = GameInputManager::EGesture;
    const GameInputManager& input = *inputManager;

    // A dash takes no other gesture; after its first moments the finger steers it up or down.
    if (hero->IsDashing()) {
        int dir = 0;
        if (hero->GetDashTime() > DASH_STEER_DELAY && !IsKeyLocked(KeyType::DASH)) {
            if (input.IsDraggingUp()) {
                dir = 1;
            } else if (input.IsDraggingDown()) {
                dir = -1;
            }
        }
        hero->SetDashDir(dir);
        return;
    }

    // Otherwise the first that applies: a dash on a full gauge, a slam, a jump.
    if (hero->CanActiveDash() && !IsKeyLocked(KeyType::DASH) && input.GetGestureStatus(Gesture::SWIPE_RIGHT)) {
        actionName = "dash";
        hero->Dash();
    } else if (!IsKeyLocked(KeyType::DOWN) && input.GetGestureStatus(Gesture::SWIPE_DOWN)) {
        actionName = "swipedown";
        hero->JumpDown();
    } else if (!IsKeyLocked(KeyType::JUMP) && input.GetGestureStatus(Gesture::TAP)) {
        actionName = "jump";
        hero->Jump();
    }
}
