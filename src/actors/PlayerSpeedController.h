#pragma once

// Turns the distance run into the hero's target speed: his own run speed plus the difficulty offset of the
// current stretch, and after a revival a slow climb back to that speed so that a revived hero does not land at
// full speed into whatever killed him. Game owns one for the life of the game scene and resets it at each restart.
class PlayerSpeedController {
public:
    // A revived hero starts again at no more than this.
    static constexpr float MAX_RECOVER_SPEED = 20.0f;
    // The recovering speed climbs by one for every stretch of this length.
    static constexpr float RECOVER_DISTANCE = 35.0f;
    // The offset that stands for none.
    static constexpr float NO_OFFSET = -2147483648.0f;

    void Reset();
    // The hero's own run speed, when a hero is spawned.
    void SetBaseSpeed(float value) { baseSpeed = value; }
    // The difficulty offset of the current stretch; it shows in the speed from the next distance reported.
    void SetSpeedOffset(float value) { speedOffset = value; }
    // The distance run so far; only the greatest reported counts.
    void SetCurDist(float dist);
    // Once, when a revived hero is back in play, at the distance run.
    void StartSpeedRecovery(float dist);
    float GetSpeed() const { return speed; }
    bool IsRecovering() const { return isRecovering; }

private:
    float FormedSpeed() const { return speedOffset == NO_OFFSET ? baseSpeed : baseSpeed + speedOffset; }

    float startDist = 0.0f;
    float curDist = 0.0f;
    float baseSpeed = 0.0f;
    bool isRecovering = false;
    float speed = 0.0f;
    float speedOffset = 0.0f;
    float recoverTargetSpeed = 0.0f;
};
