/*
 * Gathers a run's totals by comparing the game's state from one frame to the next, then puts them
 * in one line. Deaths and finished distances show only as changes between two calls of Observe, so
 * a skipped frame can lose one. The end state is not gathered: it is read when the line is made.
 */
#include "RunSummary.h"

#include <cstdio>

#include "core/Game.h"
#include "engine/scene/Time.h"
#include "progression/RecordElement.h"
#include "progression/RunRecord.h"
#include "ui/MenuScene.h"
#include "ui/UIManager.h"

void RunSummary::Observe() {
    Game* game = Game::Instance();
    if (game == nullptr || !game->HasStarted()) return;
    // The saved counters are read during start-up: medals count from the game's first started frame.
    if (!started) {
        started = true;
        medalsAtStart = RunRecord::Instance().Get(RecordElement::MEDAL);
    }
    medals = RunRecord::Instance().Get(RecordElement::MEDAL) - medalsAtStart;
    const bool alive = game->HasPlayer() && game->IsPlayerAlive();
    // Only the step from alive to dead counts, so a hero lying dead for many frames adds one; a
    // player that is gone altogether adds none.
    if (heroAlive && !alive && game->HasPlayer()) ++deaths;
    heroAlive = alive;
    // A new run starts its distance again from nothing.
    const float distance = game->GetRunDistance();
    // Distances of 30, 42.5 and then 0 bank 42.5, and Line adds the unfinished run to that.
    if (distance < lastRunDistance) finishedRunsDistance += lastRunDistance;
    lastRunDistance = distance;
}

std::string RunSummary::EndState() {
    Game* game = Game::Instance();
    if (game == nullptr) return "boot";
    if (UIManager* ui = UIManager::Instance()) {
        switch (ui->GetTopMenuType()) {
            case MenuScene::MenuType::MENU_REVIVE: return "revive-offer";
            case MenuScene::MenuType::MENU_RESULT: return "result";
            case MenuScene::MenuType::NONE: break;
            // Any other menu open over a run leaves the answer to the player's state below.
            default:
                if (!game->HasPlayer()) return "menu";
                break;
        }
    }
    if (game->HasPlayer() && !game->IsPlayerAlive()) return "dead";
    return "running";
}

std::string RunSummary::Line(std::string_view stoppedBy) const {
    char text[256];
    std::snprintf(text, sizeof text, "run: frames=%d time=%.3f distance=%.2f medals=%d deaths=%d end=%s stop=%.*s",
                  engine::Time::FrameCount(), static_cast<double>(engine::Time::TimeSinceStart()),
                  finishedRunsDistance + static_cast<double>(lastRunDistance), medals, deaths, EndState().c_str(),
                  static_cast<int>(stoppedBy.size()), stoppedBy.data());
    return text;
}
