/*
 * Null-tolerant setters and localised line builders shared by the menus, so a menu whose template
 * lacks a part can still fill in the others.
 */
#include "ui/MenuParts.h"

#include "core/Game.h"
#include "engine/ui/Text.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"

namespace MenuParts {

void SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

std::string Text(const std::string& key) { return Localization::Instance().GetString(key); }

std::string Number(long long value) { return Localization::Instance().GetLocalizeNumber(value); }

std::string BestLine(long long best) {
    return Text("UI_RESULTS_BESTSCORE") + " " + Number(best) + " " + Text("UI_DISTANCE_UNIT");
}

std::string DistanceLine(long long distance) { return Number(distance) + " " + Text("UI_DISTANCE_UNIT"); }

// The ad setting is tested first and a missing game counts as not allowed, so the tutorial is
// asked about only once a game is known to exist.
bool AdsAllowed() {
    const Game* game = Game::Instance();
    return !GameSettingMgr::Instance().IsDisabledAds() && game != nullptr && game->FinishBasicTutorial();
}

}  // namespace MenuParts
