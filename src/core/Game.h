#pragma once

#include <mutex>

// The run orchestrator's services that the screens and the online layer rely on: the counted pause. Menus and
// full-screen ads pause in pairs from wherever they are; the frame applies what is left pending, so a pause and
// an unpause within one frame cancel out and never flicker the time scale.
class Game {
public:
    enum class PendingAction { NONE, PAUSE, RESUME };

    // Collision categories of bodies, shared by every level object; two bodies meet when each one's mask holds
    // the other's category.
    enum PhysicsGroup : int {
        ENVIRONMENT = 1,
        PLAYER = 2,
        ENEMY = 4,
        PICKUP = 8,
        OBSTACLE_NON_DESTROYABLE = 16,
        OBSTACLE_DESTROYABLE = 32,
        OBSTACLE = OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE,
        EXPLOSION = 64,
        BULLET = 128,
        ENEMY_BULLET = 256,
        BACKGROUND = 512,
    };

    // One more holder of the pause; the first one leaves a pause pending (or cancels a resume still pending).
    static void Pause();
    // One holder fewer (nothing at 0); the last one leaves a resume pending (or cancels a pause still pending).
    static void Unpause();

    static int GetPauseCount();
    static PendingAction GetPendingAction();

    // The frame's step: a pending pause sets the time scale to 0, a pending resume restores the scale that was
    // in force before the pause.
    static void ApplyPendingAction();
    static float GetTimeScale();
    static void SetTimeScale(float scale);

    static void ResetForTests();

    // Whether the run counts towards the records: off during the basic tutorial and from a restart until the
    // booster offer; the lifetime counters read it too.
    static inline bool EnableRecord = true;

private:
    static inline std::mutex pauseLock;
    static inline int pauseCount = 0;
    static inline PendingAction pendingAction = PendingAction::NONE;

    // Main-thread state: only the frame touches the time scale.
    static inline float timeScale = 1.0f;
    static inline float timeScaleBeforePause = 1.0f;
    static inline bool timePaused = false;
};
