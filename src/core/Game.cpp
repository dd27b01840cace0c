#include "core/Game.h"

void Game::Pause() {
    std::lock_guard lock(pauseLock);
    if (++pauseCount != 1) return;
    pendingAction = pendingAction == PendingAction::RESUME ? PendingAction::NONE : PendingAction::PAUSE;
}

void Game::Unpause() {
    std::lock_guard lock(pauseLock);
    if (pauseCount <= 0) return;
    if (--pauseCount != 0) return;
    pendingAction = pendingAction == PendingAction::PAUSE ? PendingAction::NONE : PendingAction::RESUME;
}

int Game::GetPauseCount() {
    std::lock_guard lock(pauseLock);
    return pauseCount;
}

Game::PendingAction Game::GetPendingAction() {
    std::lock_guard lock(pauseLock);
    return pendingAction;
}

void Game::ApplyPendingAction() {
    PendingAction action;
    {
        std::lock_guard lock(pauseLock);
        action = pendingAction;
        pendingAction = PendingAction::NONE;
    }
    if (action == PendingAction::PAUSE && !timePaused) {
        timeScaleBeforePause = timeScale;
        timeScale = 0.0f;
        timePaused = true;
    } else if (action == PendingAction::RESUME && timePaused) {
        timeScale = timeScaleBeforePause;
        timePaused = false;
    }
}

float Game::GetTimeScale() { return timeScale; }
void Game::SetTimeScale(float scale) { timeScale = scale; }

void Game::ResetForTests() {
    {
        std::lock_guard lock(pauseLock);
        pauseCount = 0;
        pendingAction = PendingAction::NONE;
    }
    timeScale = timeScaleBeforePause = 1.0f;
    timePaused = false;
}
