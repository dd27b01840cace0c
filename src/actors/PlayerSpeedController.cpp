/*
 * Holds the speed at base plus offset, except in a recovery, which climbs from the cap to a target
 * fixed when it began.
 */
#include "actors/PlayerSpeedController.h"

#include <algorithm>

void PlayerSpeedController::Reset() { *this = PlayerSpeedController(); }

void PlayerSpeedController::SetCurDist(float dist) {
    curDist = std::max(curDist, dist);
    if (!isRecovering) {
        speed = FormedSpeed();
        return;
    }
    // One report may cover several stretches: from 0 at speed 20, a distance of 80 gives 22 and
    // leaves startDist at 70.
    while (curDist - startDist >= RECOVER_DISTANCE) {
        startDist += RECOVER_DISTANCE;
        speed += 1.0f;
        if (speed > recoverTargetSpeed) {
            speed = recoverTargetSpeed;
            startDist = curDist;
            isRecovering = false;
            break;
        }
    }
}

void PlayerSpeedController::StartSpeedRecovery(float dist) {
    startDist = curDist = dist;
    speed = FormedSpeed();
    if (speed > MAX_RECOVER_SPEED) {
        recoverTargetSpeed = speed;
        speed = MAX_RECOVER_SPEED;
        isRecovering = true;
    }
}
