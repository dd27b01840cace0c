/*
 * Runs the heroes of a run from the menu to the result screen. playerNameStack holds one name per
 * life with the running hero at its back, and playerNameList holds the names that can still be
 * drawn for a rescue. StartRun pushes the first hero, PushPlayer adds a freed one and KillPlayer
 * takes one off while a spare remains. Both switches are routines that last several frames, and
 * isInPlayerTransition keeps a second switch or death out until they finish. Each frame
 * UpdatePlayer sets the hero's speed and moves the revive flow on by its step number.
 */
#include "core/Game.h"

#include <algorithm>
#include <string>

#include "actors/LadderCtrler.h"
#include "actors/PlayerMenuController.h"
#include "actors/PlayerSpeedController.h"
#include "core/GameUtility.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "progression/FacebookFriendTargetReceiver.h"
#include "progression/GameSettingMgr.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "progression/SoundpackDef.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

// The hero stack: who runs, who waits as a spare life, the hero shown in the menu, the switch to a spare or a
// rescued hero, and the revive flow after the last hero's death.

namespace {

// A switched-in hero cannot be hurt for this long, so he is not killed by what killed the one before him.
constexpr float SWITCH_INVINCIBLE_TIME = 3.0f;
// The freed hero flies to the current one at this speed, in real time.
constexpr float RESCUE_FLIGHT_SPEED = 20.0f;
// The world crawls while the rescue banner shows; the camera runs that much faster to keep its pace.
constexpr float RESCUE_TIME_SCALE = 0.1f;
// The inverse of RESCUE_TIME_SCALE: 0.1 times 10 is 1, so the camera moves at its usual pace.
// Change the two together.
constexpr float RESCUE_CAMERA_TIME_SCALE = 10.0f;
constexpr float RESCUE_COLOR_MIX_TIME = 0.15f;
// The camera's lead grows back over this long after a rescue.
constexpr float RESCUE_LEAD_RETURN_TIME = 0.25f;

// Local and world position agree only for a node without a parent, which is how the hero nodes
// placed here are spawned.
void SetNodePosition(engine::SceneObject& node, physics::Vector2 position) {
    node.GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
}

physics::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

// Decides whether a killed hero plays out his death beside the spare, and whether the rescue
// sparkle is spawned.
bool HasEffects() { return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1; }

// Pack names are built from the hero's id: "Hero" with the suffix "_Angry" gives
// "Player_Hero_Angry". Loading and unloading share this code so that both build the same names.
void LoadHeroPacks(const std::string& id, bool load, std::initializer_list<const char*> suffixes) {
    SoundMgr& sounds = SoundMgr::Instance();
    for (const char* suffix : suffixes) {
        const std::string pack = "Player_" + id + suffix;
        if (load) {
            sounds.LoadSoundPack(pack);
        } else {
            sounds.UnloadSoundPack(pack);
        }
    }
}

}  // namespace

// --- the menu hero ---

void Game::CreatePlayerMenuController(const std::string& name) {
    if (PlayerMenuController* shown = playerMenuController.Get()) {
        // The node's name is the hero's id, so asking for the hero already shown costs nothing and
        // does not restart him.
        if (shown->Owner().Name() == name) return;
        shown->Owner().Destroy();
        playerMenuController = nullptr;
        // Definitions of the whole original list are dropped before the next hero is spawned;
        // doing it afterwards would also drop those of the new one.
        ClearAllPlayerDefs();
    }
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // An empty name therefore removes the hero shown and leaves the menu without one.
    if (objects == nullptr || name.empty()) return;
    engine::SceneObject* node = objects->SpawnPlayerSceneNode(name, nullptr);
    if (node == nullptr) {
        engine::Log::Error("[Game] The menu cannot show the hero " + name);
        return;
    }
    SetNodePosition(*node, playerStartPosition);
    playerMenuController = node->AddComponent<PlayerMenuController>();
}

void Game::ClearAllPlayerDefs() {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr) return;
    for (const std::string& id : playerOriginalNameList) {
        objects->ClearObjectDef(id);
        objects->ClearTemplateDef(id);
    }
}

// --- the start of a run ---

void Game::StartRun() {
    // The sounds of a run, loaded once for the life of the scene.
    if (isFirstRun) {
        // Cleared before loading, so later runs in the same scene skip the packs.
        isFirstRun = false;
        for (const char* pack : {"Environment_SFX", "Environment_SFX2", "Environment_SFX3", "Rescue_SFX",
                                 "Enemy_StaticEnemy", "Enemy_StaticEnemy2", "Enemy_BigStaticEnemy",
                                 "Enemy_MovingEnemy", "Enemy_HopEnemy", "Firework_SFX"}) {
            SoundMgr::Instance().LoadSoundPack(pack);
        }
    }

    // No picture downloads while a run plays.
    facebookFriendTargetReceiver->SetActive(false);

    // Read before the run begins, so that it is the best of the earlier runs.
    bestDist = RunRecord::Instance().Get(RecordElement::DISTANCE_BEST);

    // A hero left over would run on beside the new one.
    if (player) UnspawnPlayer();

    // The hero standing in the menu steps into the run; otherwise the one the restart chose, or a random one.
    if (PlayerMenuController* shown = playerMenuController.Get()) {
        // The node is taken before its controller is destroyed. Only the controller goes; the node
        // itself becomes the running hero, so he does not have to be spawned again.
        engine::SceneObject& node = shown->Owner();
        shown->Destroy();
        playerMenuController = nullptr;
        SpawnPlayer(node, playerStartPosition);
    } else {
        std::string id = curPlayerName;
        // A random hero is drawn only when no name is set. With an empty draw list the name stays
        // empty and the run starts without a hero, which is logged below.
        if (id.empty()) id = GetNextPlayerName();
        if (!id.empty()) SpawnPlayer(id, playerStartPosition);
    }

    // Read again because SpawnPlayer has set it, from the node's name for the menu hero or from
    // the name chosen here.
    const std::string id = curPlayerName;
    if (id.empty()) {
        engine::Log::Error("[Game] Start run: no hero could be made");
    } else {
        // The hero becomes the only life so far. His name must leave the draw list before
        // PreloadNextPlayer draws from it, or the hero waiting in the cage could be the one
        // already running.
        playerNameStack.push_back(id);
        std::erase(playerNameList, id);
        startPlayerName = id;
    }

    PreloadNextPlayer();
    engine::Resources::UnloadUnusedAsync();
    if (!id.empty()) LoadHeroPacks(id, true, {"_Angry"});
    TrackingMgr::Instance().MarkRunStart();
    engine::Log::Info("[Game] Start run with " + (id.empty() ? std::string("no hero") : id));
    if (UIManager* ui = UIManager::Instance()) ui->StartRun(id);
}

// Draws the hero to be rescued next and spawns him ahead of time, hidden, with the banner loaded
// for the same name. When nobody is left to draw or the spawn fails, both the node and the banner
// data are cleared, so no rescue is prepared.
void Game::PreloadNextPlayer() {
    const std::string name = GetNextPlayerName();
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::SceneObject* node = name.empty() || objects == nullptr ? nullptr : objects->SpawnPlayerSceneNode(name, nullptr);
    if (node == nullptr) {
        nextPlayerSceneNode = nullptr;
        if (RescueEffect* banner = rescueEffect.Get()) banner->UnloadData();
        return;
    }
    node->SetActive(false);
    nextPlayerSceneNode = node;
    if (RescueEffect* banner = rescueEffect.Get()) banner->LoadData(name);
}

// Drawing does not remove the name; that happens when the hero joins. A drawn hero who is never
// rescued therefore stays available.
std::string Game::GetNextPlayerName() const {
    if (playerNameList.empty()) return {};
    return GameUtility::GetRandomCharacter(playerNameList);
}

// --- the playable hero ---

void Game::SpawnPlayer(engine::SceneObject& node, physics::Vector2 position) {
    // The node must be named after the hero's id, because the player object is looked up by this
    // name.
    curPlayerName = node.Name();
    node.SetParent(nullptr, true);
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // The player can come back null. curPlayerName keeps the requested name even then, and
    // PostSpawnPlayer does nothing.
    player = objects != nullptr ? objects->SpawnPlayer(curPlayerName, &node, position) : nullptr;
    PostSpawnPlayer();
}

void Game::SpawnPlayer(const std::string& name, physics::Vector2 position) {
    curPlayerName = name;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    player = objects != nullptr ? objects->SpawnPlayer(name, position) : nullptr;
    PostSpawnPlayer();
}

void Game::PostSpawnPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    // A speed recovery still pending belonged to the hero before him.
    isWaitingForPlayerSpeedRecovery = false;
    // Read straight after the spawn, while the target speed is still the hero's own:
    // SwitchPlayerObject copies the old hero's data only later, and UpdatePlayerSpeed overwrites
    // the target every frame.
    playerSpeedController->SetBaseSpeed(hero->GetTargetSpeed());
    if (GameCamera* camera = gameCamera.Get()) camera->SetFollowTarget(hero);
    SetGameCameraState(CameraState::Normal, 1.0f);
}

void Game::UnspawnPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    // StartRun takes an empty name as no choice and draws a hero at random.
    curPlayerName.clear();
    hero->Unspawn();
    if (GameCamera* camera = gameCamera.Get()) camera->UnsetFollowTarget();
    // From here on UpdatePlayer returns at once, until another hero is spawned.
    player = nullptr;
}

// --- death and the spare heroes ---

bool Game::KillPlayer() {
    Player* hero = player.Get();
    // Returns false when the death does not count. Refusing it during a transition keeps a single
    // accident from costing two lives, since the hero stays in place while the switch is under
    // way.
    if (hero == nullptr || isInPlayerTransition || isInEnvTransition) return false;
    // The last name stays on the stack. With two names the first death leaves one and brings in
    // the spare; the next death finds one name and ends up here.
    if (playerNameStack.size() <= 1) {
        // The last hero of the run dies; his revival takes over from here.
        SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::DIE, curPlayerName);
        hero->Die();
    } else {
        StartRoutine(PopPlayer_Routine());
    }
    return true;
}

// Needs at least two names on the stack, which KillPlayer has checked: the back is read again
// right after the pop, and that is undefined on an empty stack.
engine::Routine Game::PopPlayer_Routine() {
    isInPlayerTransition = true;
    SetTimeScale(0.0f);
    // Taken while time stands still, so the spare appears exactly where the hero was hit.
    const physics::Vector2 position = GetPlayerPosition();
    const std::string killed = playerNameStack.back();
    playerNameStack.pop_back();
    LoadHeroPacks(killed, false, {"_Angry", "_Rescued"});
    const std::string id = playerNameStack.back();
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // Held as a reference rather than a bare pointer, because the node could be destroyed during
    // the waits below.
    engine::Ref<engine::SceneObject> node = objects != nullptr ? objects->SpawnPlayerSceneNode(id, nullptr) : nullptr;
    if (engine::SceneObject* spare = node.Get()) {
        // Hidden until the switch at the end of the frame, so the two heroes are not shown on top
        // of each other.
        spare->SetActive(false);
        SetNodePosition(*spare, position);
    }
    co_await engine::EndOfFrame{};

    if (engine::SceneObject* spare = node.Get(); spare != nullptr && player) {
        spare->SetActive(true);
        // Without effects the killed hero is not left to play his death; he is removed at once.
        SwitchPlayerObject(*spare, position, HasEffects());
    } else {
        // No spare could be made: the killed hero dies as the last one would, and the life is lost all the same.
        engine::Log::Error("[Game] The spare hero " + id + " could not be made");
        if (engine::SceneObject* spare = node.Get()) spare->Destroy();
        if (Player* hero = player.Get()) hero->Die();
    }
    // He is running now, so his name must not be drawn for a rescue. With the name off the list,
    // his definitions can go too.
    std::erase(playerNameList, id);
    if (objects != nullptr && std::find(playerNameList.begin(), playerNameList.end(), id) == playerNameList.end()) {
        objects->ClearObjectDef(id);
        objects->ClearTemplateDef(id);
    }
    co_await engine::NextFrame{};

    // The unloading is awaited while time is still stopped, so a pause it causes costs the player
    // nothing. Time resumes next, and the flag falls last, so deaths count again only in a running
    // world.
    co_await engine::Resources::UnloadUnusedAsync();
    SetTimeScale(1.0f);
    isInPlayerTransition = false;
}

// Puts the hero on this node in place of the current one and hands over his state. isDeadSwitch
// tells a death, where the old hero may stay visible for a while, from a rescue, where he vanishes
// at once.
void Game::SwitchPlayerObject(engine::SceneObject& node, physics::Vector2 position, bool isDeadSwitch) {
    Player* old = player.Get();
    if (old != nullptr && isDeadSwitch) {
        // Must come before Die, so that this death does not start a revival; the spare takes his
        // place instead.
        old->SetEnableReincarnate(false);
        old->Die();
    }
    if (old != nullptr) old->ClearEffect();
    // This overwrites player, which is why the old hero is kept in a local pointer for the copying
    // and the removal below.
    SpawnPlayer(node, position);
    Player* hero = player.Get();
    if (hero != nullptr) {
        if (old != nullptr) hero->CopyData(*old);
        // Set after CopyData, so that the copied state cannot overwrite the protection.
        hero->StartInvincible(SWITCH_INVINCIBLE_TIME);
        hero->SetAngry();
    }
    // If the spawn gave back the same hero, removing the old one would remove the one now running.
    if (old == nullptr || old == hero) return;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (isDeadSwitch && objects != nullptr) {
        // He plays his death out in the level and leaves with it.
        objects->ManageLevelObject(old);
    } else {
        old->Unspawn();
    }
}

// --- rescue ---

void Game::PushPlayer(engine::SceneObject* node, physics::Vector2 position) {
    if (node == nullptr) return;
    if (isInPlayerTransition || isInEnvTransition) {
        // Taking him now could lose or double a hero of the stack; the cage's hero is lost instead, and with him
        // the rescues of this run when he was the one preloaded.
        if (node == nextPlayerSceneNode.Get()) nextPlayerSceneNode = nullptr;
        node->Destroy();
        return;
    }
    // Counted as soon as the rescue is accepted, so it stays counted even if the flight is broken
    // off.
    RunRecord::Instance().Add(RecordElement::RESCUE_CHARACTER, 1);
    StartRoutine(PushPlayer_Routine(node->Name(), node, position));
}

// The arguments are taken by value because they must outlive the caller's frame: the routine runs
// across many frames, and a reference to the name could dangle by then.
engine::Routine Game::PushPlayer_Routine(std::string id, engine::Ref<engine::SceneObject> node,
                                         physics::Vector2 position) {
    isInPlayerTransition = true;
    LoadHeroPacks(id, true, {"_Rescued", "_Angry"});
    if (Player* hero = player.Get()) hero->SetLockAttack(true);
    if (RescueEffect* banner = rescueEffect.Get()) {
        const GameCamera* camera = gameCamera.Get();
        // The anchor is 1 when the hero is freed level with the camera or above it, and 0 when he
        // is below it or there is no camera.
        banner->SetAnchor(camera != nullptr && position.y >= camera->GetPosition().y ? 1 : 0);
    }
    if (engine::SceneObject* freed = node.Get()) freed->SetActive(true);
    co_await engine::EndOfFrame{};

    // Kept as the lead to restore, since the flight shrinks the offset to nothing on the way.
    const physics::Vector2 followOffset = GetCameraFollowTargetOffset();

    // The flight, in real time so that a slowed world does not slow it.
    while (player && node) {
        const physics::Vector2 heroAt = Flat(GetPlayerDisplayPosition());
        const physics::Vector2 away = position - heroAt;
        // The distance left after this frame's step. At 5 units away and a frame of 0.05 seconds
        // the step is 1, which leaves 4; zero or less means arrival.
        const float distance = away.Length() - RESCUE_FLIGHT_SPEED * engine::Time::UnscaledDeltaTime();
        if (distance <= 0.0f) break;
        const float length = away.Length();
        // He is placed at the remaining distance on the line from the hero, measured from where
        // the hero is now, so the flight follows a hero who keeps moving.
        position = heroAt + (length > 0.0f ? away * (1.0f / length) : physics::Vector2{}) * distance;
        SetNodePosition(*node.Get(), position);
        // The camera's lead stays whole until the last unit and then shrinks with the distance: at
        // 0.25 units a quarter of it is left. The camera is thus centred on arrival without a
        // jump.
        SetCameraFollowTargetOffset(followOffset * std::min(distance, 1.0f));
        co_await engine::EndOfFrame{};
    }
    if (!player || !node) {
        // The hero he flew to, or the freed hero himself, went away meanwhile: nobody joins.
        if (engine::SceneObject* freed = node.Get()) freed->Destroy();
        // The lead has been shrunk by then, so it is put back before leaving.
        SetCameraFollowTargetOffset(followOffset);
        isInPlayerTransition = false;
        co_return;
    }

    // Arrival: the world nearly stops while the banner shows.
    SetCameraFollowTargetOffset({});
    // The flight stops one step short, so the last gap is closed here.
    SetNodePosition(*node.Get(), Flat(GetPlayerDisplayPosition()));
    SetTimeScale(RESCUE_TIME_SCALE);
    GameCamera* camera = gameCamera.Get();
    if (camera != nullptr) camera->SetTimeScale(RESCUE_CAMERA_TIME_SCALE);
    RescueEffect* banner = rescueEffect.Get();
    if (banner != nullptr) banner->Show();
    player->SetColorMix(RESCUE_COLOR_MIX_TIME, 0);
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (HasEffects() && objects != nullptr) {
        // The sparkle is a child of the freed hero's node, so it moves with him, and the centre
        // offset is applied in his local space.
        if (engine::SceneObject* sparkle = objects->SpawnSceneNode("Transform_FX", &node->GetTransform())) {
            const physics::Vector2 centre = GetPlayerCenterOffset();
            sparkle->GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
        }
    }
    // Everything is looked up again each frame, because any of it can disappear while the banner
    // shows; losing one ends the wait. The freed hero is kept on the running one, who still creeps
    // forward.
    while ((banner = rescueEffect.Get()) != nullptr && banner->IsShowing() && player && node) {
        SetNodePosition(*node.Get(), Flat(GetPlayerDisplayPosition()));
        co_await engine::NextFrame{};
    }

    // The freed hero takes over.
    SetTimeScale(0.0f);
    // Noted before the switch, because it decides afterwards whether a new hero has to be
    // preloaded. If someone else was freed, the preloaded one is still waiting.
    const bool wasPreloaded = node && node.Get() == nextPlayerSceneNode.Get();
    if (node && player) {
        SwitchPlayerObject(*node.Get(), GetPlayerPosition(), false);
        // The name goes on top, making him the running life and the hero before him a spare. It
        // leaves the draw list before the next preload, so he cannot be drawn again.
        playerNameStack.push_back(id);
        std::erase(playerNameList, id);
        if (wasPreloaded) PreloadNextPlayer();
    } else if (engine::SceneObject* freed = node.Get()) {
        freed->Destroy();
    }
    co_await engine::NextFrame{};

    co_await engine::Resources::UnloadUnusedAsync();

    // Back to the crawl rather than full speed, so that the flash and the camera's return play out
    // while the world barely moves.
    SetTimeScale(RESCUE_TIME_SCALE);
    if (Player* hero = player.Get()) {
        hero->SetColorMix(RESCUE_COLOR_MIX_TIME, 1);
        if (objects != nullptr) {
            if (engine::SceneObject* flash = objects->SpawnSceneNode("Flash")) {
                const physics::Vector2 centre = hero->GetCenterPosition();
                flash->GetTransform().SetPosition({centre.x, centre.y, 0.0f});
            }
        }
    }
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::RESCUE_LIGHT);
    SetCameraFollowTargetOffset({});
    // The switch has already changed curPlayerName, so this is the voice of the freed hero.
    SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::REVIVE, curPlayerName);
    // Counted in unscaled time; in the slowed world it would take ten times as long, 2.5 seconds
    // instead of 0.25.
    for (float waitTime = RESCUE_LEAD_RETURN_TIME; waitTime > 0.0f; waitTime -= engine::Time::UnscaledDeltaTime()) {
        // The factor 4 is 1 divided by RESCUE_LEAD_RETURN_TIME. At 0.25 seconds left the lead is
        // 0, at 0.125 it is half, and near 0 it is almost whole. A different return time needs a
        // different factor.
        SetCameraFollowTargetOffset(followOffset * (1.0f - 4.0f * waitTime));
        co_await engine::EndOfFrame{};
    }

    SetGameCameraState(CameraState::Normal, 1.0f);
    SetTimeScale(1.0f);
    if ((camera = gameCamera.Get()) != nullptr) camera->SetTimeScale(1.0f);
    // Cleared last, so the hero cannot be killed and nobody else can be freed before time and
    // camera are back to normal.
    isInPlayerTransition = false;
}

// --- carriers and boosters ---

void Game::SetPlayerLadder(LadderCtrler* ladder) {
    if (Player* hero = player.Get()) hero->SetLadder(ladder);
}

void Game::StartHelicopterDash() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::HELI, ROCKET_BOOST_TIME, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    }
    // The hero and the booster display get the same duration, so they run for the same time. Each
    // part is skipped on its own when its owner is missing.
    if (Player* hero = player.Get()) hero->StartHelicopterDash(ROCKET_BOOST_TIME);
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->SetOverrideSection("BR_01_RocketPush01", 1);
}

void Game::SetFullDash() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    // Full is the hero's own maximum, so that a raised maximum still lets the dash start.
    hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
    // Shown at once instead of waiting for the next UpdatePlayer.
    if (UIManager* ui = UIManager::Instance()) ui->UpdateDashBar(hero->GetDashPercentage());
}

void Game::SetPlayerSpeedOffset(float offset) { playerSpeedController->SetSpeedOffset(offset); }

// --- each frame ---

void Game::UpdatePlayer(float dt) {
    (void)dt;
    Player* hero = player.Get();
    if (hero == nullptr) return;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateDashBar(hero->GetDashPercentage());
    UpdatePlayerControl();
    UpdatePlayerSpeed();
    // Comes last because it can unspawn the hero at the end of a run; the steps before it still
    // need him.
    UpdateRevive();
}

void Game::UpdatePlayerSpeed() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    // Measured from the start of the run, so a switched-in hero carries on at the distance of the
    // one before him.
    const float distance = hero->GetPosition().x - playerStartPosition.x;
    if (isWaitingForPlayerSpeedRecovery) {
        // The speed is left alone until the revival is over. The first frame after it starts the
        // recovery from the current distance, and the frame after that applies the speed.
        if (hero->IsReincarnating()) return;
        isWaitingForPlayerSpeedRecovery = false;
        playerSpeedController->StartSpeedRecovery(distance);
        return;
    }
    // In the frame in which a death begins the waiting flag is not set yet, since UpdateRevive
    // runs later; this check keeps the distance still in that frame too.
    if (!hero->IsReincarnating()) playerSpeedController->SetCurDist(distance);
    hero->SetTargetSpeed(playerSpeedController->GetSpeed());
}

// Steps through a death: 0 waits for one, 1 opens the revive menu, 2 waits for the answer, 3 waits
// until the hero is no longer reincarnating, 4 ends the run. In revivableStatus -1 means no answer
// yet, 0 a refusal, and other values an acceptance.
void Game::UpdateRevive() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    UIManager* ui = UIManager::Instance();
    switch (reviveStep) {
        case 0:
            if (!hero->IsReincarnating()) return;
            isWaitingForPlayerSpeedRecovery = true;
            revivableStatus = -1;
            hero->SetRevivableStatus(-1);
            isLoseMusicPlayed = false;
            reviveStep = 1;
            [[fallthrough]];
        case 1: {
            if (!hero->ShouldCheckRevive()) return;
            // This step can repeat for several frames while the menu stack is busy, and the music
            // must start only once.
            if (!isLoseMusicPlayed) {
                isLoseMusicPlayed = true;
                SoundMgr& sounds = SoundMgr::Instance();
                if (const EnvironmentSoundpackDef* pack = sounds.GetSoundPackEnviroment()) {
                    sounds.PlaySFX(pack->loseMusic, SoundDefine::GroupName::UseMusicMixer);
                }
            }
            if (reviveNumber >= MAX_REVIVE_PER_RUN) {
                // With the revives used up no menu opens; the refusal is set here and handled by
                // the next step like an answer.
                revivableStatus = 0;
            } else if (ui != nullptr && ui->IsInTransition()) {
                return;  // the stack is busy: ask again next frame
            } else {
                reviveMenu = ui != nullptr ? ui->PushMenu(MenuScene::MenuType::MENU_REVIVE) : nullptr;
                if (!reviveMenu) {
                    engine::Log::Info("[Game] No revive menu: the revive is declined");
                    revivableStatus = 0;
                }
            }
            reviveStep = 2;
            return;
        }
        case 2:
            if (revivableStatus == -1 && IsReviveMenuGoneUnanswered()) {
                engine::Log::Info("[Game] The revive menu closed unanswered: the revive is declined");
                revivableStatus = 0;
            }
            if (revivableStatus == -1) return;
            // The hero gets the answer before it is reset below, so that the next death starts
            // without an old one.
            hero->SetRevivableStatus(revivableStatus);
            if (revivableStatus != 0) {
                // Only accepted revives use up the allowance.
                ++reviveNumber;
                reviveStep = 3;
            } else {
                reviveStep = 4;
            }
            revivableStatus = -1;
            reviveMenu = nullptr;
            return;
        case 3:
            // Only when the revival is over may the next death be noticed; going back earlier
            // would take the same death for a new one.
            if (!hero->IsReincarnating()) reviveStep = 0;
            return;
        case 4: {
            // Waits until the hero has been taken away before the result covers the scene.
            if (!hero->HasBeenCaptured()) return;
            if (ui != nullptr && ui->IsInTransition()) return;  // the result menu must not be lost to a busy stack
            facebookFriendTargetReceiver->SetActive(true);
            GameSettingMgr::Instance().ResetReviveCount();
            const MenuScene* result = ui != nullptr ? ui->PushMenu(MenuScene::MenuType::MENU_RESULT) : nullptr;
            if (ui != nullptr) {
                ui->ResetDashBar();
                ui->ShowPurchaseTopbar();
            }
            engine::Log::Info(result != nullptr ? "[Game] Run over: the result menu opens"
                                                : "[Game] Run over: the hero was carried away, no result menu");
            UnspawnPlayer();
            // There is no hero now, so UpdateRevive returns early until the next run. Its new hero
            // is not reincarnating, which takes step 3 back to 0.
            reviveStep = 3;
            return;
        }
        default: return;
    }
}

// Tells whether waiting for an answer has become pointless. Without a UI no answer can come, so
// that counts as gone.
bool Game::IsReviveMenuGoneUnanswered() const {
    const UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return true;
    // An answer arrives at the end of the menu's closing transition, so only a quiet stack without it is final.
    if (ui->IsInTransition()) return false;
    const MenuScene* menu = reviveMenu.Get();
    // The reference is empty once the menu object has been destroyed.
    if (menu == nullptr) return true;
    const auto& stack = ui->MenuStack();
    // A menu covered by another one is still on the stack and counts as open; only one that has
    // left the stack is gone.
    return std::none_of(stack.begin(), stack.end(),
                        [menu](const UIManager::MenuStackItem& item) { return item.menuScene.Get() == menu; });
}
