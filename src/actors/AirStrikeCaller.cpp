/*
 * Starts the medal pull, the air strike, the sound and the run record together on pickup, with the
 * pull lasting the boostTime that PostInit read.
 */
#include "actors/AirStrikeCaller.h"

#include "actors/Player.h"
#include "core/Game.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"

void AirStrikeCaller::PostInit() {
    PowerUp::PostInit();
    // Read once every property is in, a section's own included.
    boostTime = GetObjectPropertyAsFloat("BoostTime", 0.0f);
}

void AirStrikeCaller::Collected(Player& hero) {
    PowerUp::Collected(hero);
    hero.StartMedalLock(MEDAL_LOCK_RADIUS, MEDAL_LOCK_SPEED, boostTime);
    // Without a game only the strike is skipped; the pickup is still recorded.
    if (Game* game = Game::Instance()) game->StartAirStrike(IconStart());
    SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_AIRSTRIKE);
    RunRecord::Instance().RecordPowerUp(RecordElement::GET_AIRSTRIKE);
}
