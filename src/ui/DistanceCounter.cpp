/*
 * Writes the run's distance to a text when its whole part grows, and goes back to "0" through
 * Init, which the constructor and Restart share.
 */
#include "ui/DistanceCounter.h"

#include "core/Game.h"
#include "engine/ui/Text.h"
#include "progression/Localization.h"

DistanceCounter::DistanceCounter(engine::Text* text) {
    ApplyTextField(text);
    Init();
}

void DistanceCounter::ApplyTextField(engine::Text* text) { txtField = text; }

void DistanceCounter::Init() {
    if (engine::Text* text = txtField.Get()) text->SetText("0");
    lastDistance = 0;
}

void DistanceCounter::Update(float dt) {
    (void)dt;
    const Game* game = Game::Instance();
    const auto distance = static_cast<int32_t>(game != nullptr ? game->GetNormalRunDistance() : 0.0f);
    // After 12, a distance of 12.9 is cut to 12 and stops here, as does the 0 used without a game.
    if (distance <= lastDistance) return;
    if (engine::Text* text = txtField.Get()) text->SetText(Localization::Instance().GetLocalizeNumber(distance));
    lastDistance = distance;
}
