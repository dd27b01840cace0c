/*
 * Carries out tutorial steps, each through a Run that returns true when finished and false to be
 * run again. Most commands act once on the game, the tutorial manager or the spawner and finish at
 * once, even if that object is absent. WaitCommand and SpawnSectionCommand can last over many runs
 * and keep their progress in members. Wait conditions that need the game stay unmet while there is
 * none.
 */
#include "generation/TutorialCommands.h"

#include "actors/Player.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "generation/SectionSpawner.h"
#include "generation/TutorialManager.h"

namespace {

constexpr const char* TAG = "[Tutorial] ";

}  // namespace

bool Time_WaitCondition::Check(bool firstRun) {
    const double now = engine::Time::RealtimeSinceStartup();
    if (firstRun) {
        // The first check only starts the clock: with a value of 2 and a start at 10.0, the wait
        // ends from 12.0 on. Real time is used, so a changed time scale does not stretch it.
        startTime = now;
        return false;
    }
    return now - startTime >= static_cast<double>(_value);
}

bool UserAction_WaitCondition::Check(bool firstRun) {
    (void)firstRun;
    Game* game = Game::Instance();
    // The first run is not treated apart, so a matching gesture still stored from before the wait
    // ends it at once.
    if (game == nullptr || game->GetUserAction() != _value) return false;
    // The gesture is used up: a second wait for the same action needs a second gesture.
    game->ResetUserAction();
    return true;
}

bool Marker_WaitCondition::Check(bool firstRun) {
    (void)firstRun;
    Game* game = Game::Instance();
    if (game == nullptr) return false;
    if (!game->HasMarker(_markerName)) {
        // Waiting for a place never marked would otherwise finish wherever the origin happens to be.
        if (!reportedMissing) {
            engine::Log::Error(std::string(TAG) + "wait marker_range: no marker \"" + _markerName +
                               "\" was set; the wait is never reached");
            reportedMissing = true;
        }
        return false;
    }
    const Player* hero = game->GetPlayer();
    if (hero == nullptr) return false;
    // Markers are measured without OffsetToWorldPos, so it is taken off the hero's position first.
    // Hero x 105, offset 100 and marker 2 leave a distance of 3, which a value of 3 just reaches.
    const physics::Vector2 offset = hero->GetPosition() - OffsetToWorldPos - game->GetMarker(_markerName);
    return offset.Length() <= _value;
}

bool WaitCommand::Run(float dt) {
    (void)dt;
    if (!condition) return true;
    const bool done = condition->Check(isFirstRun);
    // The condition sees true once only; nothing here sets the flag back.
    isFirstRun = false;
    return done;
}

bool ActionCommand::Run(float dt) {
    (void)dt;
    Game* game = Game::Instance();
    if (game == nullptr) return true;
    // An unknown action does nothing and still finishes, so it cannot hold up the tutorial.
    if (actionString == "set_fulldash") {
        game->SetFullDash();
    } else if (actionString == "set_override_reward") {
        game->SetOverrideRewardName(param);
    } else if (actionString == "unset_override_reward") {
        game->SetOverrideRewardName({});
    }
    return true;
}

bool SetTimeScaleCommand::Run(float dt) {
    (void)dt;
    if (TutorialManager* manager = TutorialManager::Instance()) manager->SetTimeScale(timeScale);
    return true;
}

bool ShowUICommand::Run(float dt) {
    (void)dt;
    if (TutorialManager* manager = TutorialManager::Instance()) manager->ShowUI(path);
    return true;
}

bool HideUICommand::Run(float dt) {
    (void)dt;
    if (TutorialManager* manager = TutorialManager::Instance()) manager->SetUIElement(nullptr);
    return true;
}

bool UIActionCommand::Run(float dt) {
    (void)dt;
    TutorialManager* manager = TutorialManager::Instance();
    if (manager == nullptr) return true;
    // The second parameter is looked at only when the first is present.
    if (!param1) {
        manager->RunUICommand(actionString);
    } else if (!param2) {
        manager->RunUICommand(actionString, *param1);
    } else {
        manager->RunUICommand(actionString, *param1, *param2);
    }
    return true;
}

bool EnableStepByStepCommand::Run(float dt) {
    (void)dt;
    if (TutorialManager* manager = TutorialManager::Instance()) manager->EnableStepByStep(value);
    return true;
}

bool SpawnSectionCommand::Run(float dt) {
    (void)dt;
    // The section is requested once; later runs only look at the flag.
    if (!hasStarted) {
        hasStarted = true;
        SectionSpawner* sections = SectionSpawner::Instance();
        if (sections == nullptr) {
            // No level to force a section into: nothing to wait for.
            *hasFinished = true;
        } else {
            // The callback may outlive this command, so it holds a weak pointer to the flag and
            // does nothing once the flag is gone.
            std::weak_ptr<bool> finished = hasFinished;
            sections->ForceSpawn(name, [finished] {
                if (auto flag = finished.lock()) *flag = true;
            });
        }
    }
    return *hasFinished;
}

bool SetMarkerCommand::Run(float dt) {
    (void)dt;
    if (Game* game = Game::Instance()) game->AddMarker(name, position);
    return true;
}

const std::map<std::string, Game::KeyType>& KeyMasksType() {
    // Built on the first call and kept for the whole program, so the returned reference stays
    // valid.
    static const std::map<std::string, Game::KeyType> words{
        {"all", Game::KeyType::ALL},
        {"jump", Game::KeyType::JUMP},
        {"down", Game::KeyType::DOWN},
        {"dash", Game::KeyType::DASH},
    };
    return words;
}

bool LockCommand::Run(float dt) {
    (void)dt;
    // The command finishes straight away and does not undo the lock itself; that takes an
    // UnlockCommand.
    if (Game* game = Game::Instance()) game->LockKeyMasks(static_cast<int>(keyMasksType));
    return true;
}

bool UnlockCommand::Run(float dt) {
    (void)dt;
    if (Game* game = Game::Instance()) game->UnlockKeyMasks(static_cast<int>(keyMasksType));
    return true;
}
