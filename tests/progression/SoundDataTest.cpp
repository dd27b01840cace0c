// The shipped sound data against the manager: every sound a definition names must be in some pack, or it
// would never play.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "progression/SoundMgr.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// An empty name means the definition leaves that sound out on purpose, so it is not counted as
// missing. The set keeps a name once, however many definitions share it.
void Collect(const SoundDefine::SoundInfo& info, std::set<std::string>& names) {
    if (!info.name.empty()) names.insert(info.name);
}
void Collect(const SoundDefine::SoundInfoList& list, std::set<std::string>& names) {
    for (const auto& info : list) Collect(info, names);
}
// The fold calls Collect once for each argument, and overload resolution takes single sounds and
// lists alike, so both kinds can be mixed in one call. Both overloads have to stand above this
// template, since they are in the unnamed namespace and argument-dependent lookup would not find
// later ones.
template <class... T>
void CollectAll(std::set<std::string>& names, const T&... sounds) {
    (Collect(sounds, names), ...);
}

TEST(SoundData, EverySoundTheDefinitionsNameIsInAPackAndPlays) {
    gromble::test::HeadlessHarness harness;
    // The data root must be set before Init, which already loads definitions and the menu packs
    // from it.
    ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
    SoundMgr& manager = SoundMgr::Instance();
    manager.Init();
    // These two checks stop the test early when no definitions were read; the loops over heroes
    // and environments would otherwise have nothing to collect.
    ASSERT_NE(manager.GetSoundPackCharacter("Commando"), nullptr);
    ASSERT_NE(manager.GetSoundPackEnviroment("desert"), nullptr);

    const fs::path packs = fs::path(gromble::test::DataDir()) / "Audios/Soundpack/Packs";
    // The stem drops folder and extension, so a file Menu_SFX.json is loaded as "Menu_SFX". Packs
    // that Init has already loaded are just counted once more.
    for (const auto& entry : fs::directory_iterator(packs)) manager.LoadSoundPack(entry.path().stem().string());
    harness.RunFrames(1);
    // A clip still on its way would look the same as a clip in no pack, so the test stops here if
    // loading has not finished.
    ASSERT_FALSE(manager.IsLoadingSound());

    std::set<std::string> names;
    // The fields are written out by hand here and below. A sound added to a definition goes
    // unchecked until it is added to these calls too.
    for (const auto& hero : manager.CharacterSoundPacks()) {
        CollectAll(names, hero->footStep_desert, hero->footStep_jungle, hero->footStep_spaceship, hero->shoot,
                   hero->impactWeaponHitObstacle, hero->jump, hero->doubleJump, hero->landing, hero->die,
                   hero->revive, hero->dash, hero->laugh, hero->angry, hero->surprise, hero->beRescued);
    }
    for (const auto& environment : manager.EnvironmentSoundPacks()) {
        CollectAll(names, environment->music, environment->loseMusic, environment->ambience,
                   environment->playerFallHole, environment->crateSpecialExplode);
    }
    const auto& shared = manager.GetSoundPackCharacterShared();
    CollectAll(names, shared.enterPortal, shared.enterPortalTransition, shared.impactHitObstacle,
               shared.shieldHitObstacle, shared.shieldHitEnemy, shared.downAttackLand, shared.downAttackWhoosh,
               shared.downAttackSmall, shared.mcRescue, shared.mcFallWater, shared.impactHitLasers,
               shared.impactHitSpike);
    const auto& enemy = manager.GetSoundPackEnemy();
    CollectAll(names, enemy.enemyDie, enemy.fatEnemyDie, enemy.bigEnemyDie, enemy.hopEnemyDie, enemy.ufoEnemyDie,
               enemy.ufoEnemyLoop);
    const auto& world = manager.GetSoundPackEnvironmentShared();
    CollectAll(names, world.helicopter, world.mainmenu, world.storyBGM);
    const auto& node = manager.GetSoundPackSceneNode();
    CollectAll(names, node.medalCollected, node.magnetCollected, node.shieldCollected, node.airstrikeCollected,
               node.airstrikeFalling, node.frenzyCollected, node.megaCashCollected, node.explosion,
               node.boulderSmallFall, node.boulderSmallScroll, node.obstacleFlying, node.bigMedalCollected,
               node.ufoStart, node.ufoLoop, node.ufoEnd, node.crateExplode, node.sandbagExplode, node.skullExplode,
               node.treestumpExplode, node.boulderBigFall, node.boulderBigScrollWater, node.boulderBigRoll,
               node.firework);
    const auto& ui = manager.GetSoundPackUI();
    CollectAll(names, ui.buttonClick, ui.pauseClick, ui.unpauseClick, ui.startActionPhase, ui.endActionPhase,
               ui.mainMenuMusic, ui.countDown, ui.countDown_unPause, ui.powerbarFull, ui.powerUpHelicopter, ui.buyItem,
               ui.claim, ui.objectiveCompleteIn, ui.objectiveCompleteOut, ui.objectiveStartAP, ui.popup, ui.back,
               ui.confirm, ui.rescueBanner, ui.rescueLight, ui.newRecordIn, ui.newRecordOut, ui.debrief,
               ui.tutorialCheckmark, ui.goo, ui.error);

    // Without a lower bound, an empty set would let the loop below pass without checking a single
    // sound.
    EXPECT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        const SoundMgr::SoundData* sound = manager.FindSound(name);
        // An entry alone is not enough, because it exists before its clip arrives. EXPECT rather
        // than ASSERT lets one run report each missing name.
        EXPECT_TRUE(sound != nullptr && sound->clip != nullptr) << name << " is in no pack";
    }
}

// No pack is loaded by name here, so a sound can play only if Init itself brought in its pack.
TEST(SoundData, TheMenuPacksAreEnoughForTheMenus) {
    gromble::test::HeadlessHarness harness;
    ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
    SoundMgr& manager = SoundMgr::Instance();
    manager.Init();
    harness.RunFrames(1);
    // The loop walks the ids as integers and relies on ERROR being the last one. An id placed
    // after it would not be tested, and a gap in the numbering would be cast to an id that does
    // not exist.
    for (int id = 0; id <= static_cast<int>(SoundDefine::UI::ERROR); ++id) {
        const auto ui = static_cast<SoundDefine::UI>(id);
        // NONE has no sound, and PlaySFX_UI answers it with null.
        if (ui == SoundDefine::UI::NONE) continue;
        EXPECT_NE(manager.PlaySFX_UI(ui), nullptr) << SoundDefine::NameOf(ui);
    }
}

}  // namespace
