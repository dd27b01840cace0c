#include "core/Game.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/PlayerSpeedController.h"
#include "core/GameInputManager.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/render/ShaderGlobals.h"
#include "generation/Background.h"
#include "generation/GrombleDatabase.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "generation/TutorialManager.h"
#include "physics/Constants.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "progression/FacebookFriendTargetReceiver.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/MiniMissionMgr.h"
#include "progression/PushNotificationMgr.h"
#include "progression/RateGameMgr.h"
#include "progression/RunRecord.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

namespace {

std::vector<std::string> ReadNames(const nlohmann::json& fields, const char* key, std::vector<std::string> fallback) {
    const auto found = fields.find(key);
    if (found == fields.end() || !found->is_array()) return fallback;
    std::vector<std::string> names;
    for (const auto& name : *found) {
        if (name.is_string()) names.push_back(name.get<std::string>());
    }
    return names;
}

}  // namespace

Game::Game() = default;
Game::~Game() = default;

void Game::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    environmentNameList = ReadNames(fields, "environmentNameList", std::move(environmentNameList));
    sectionGeneratorNameList = ReadNames(fields, "sectionGeneratorNameList", std::move(sectionGeneratorNameList));
    // The device's shader budget: backgrounds leave out the layers that ask for more.
    if (const auto lod = fields.find("maxShaderLOD"); lod != fields.end() && lod->is_number_integer()) {
        engine::ShaderGlobals::SetMaximumLOD(lod->get<int>());
    }
    if (const auto start = fields.find("playerStartPosition");
        start != fields.end() && start->is_array() && start->size() == 2 && (*start)[0].is_number() &&
        (*start)[1].is_number()) {
        playerStartPosition = {(*start)[0].get<float>(), (*start)[1].get<float>()};
    }
}

// --- creation ---

void Game::Awake() {
    instance = this;
    hasStarted = false;

    facebookFriendTargetReceiver = std::make_unique<FacebookFriendTargetReceiver>();
    inputManager = std::make_unique<GameInputManager>();
    playerSpeedController = std::make_unique<PlayerSpeedController>();

    world = std::make_unique<physics::World>();
    world->SetGravity(GRAVITY);

    // The scene is ours to get right; without these the run still plays, only without a view or a home for
    // static objects, and the log says which is missing.
    engine::SceneObject* cameraNode = engine::SceneObject::Find("GameCamera");
    gameCamera = cameraNode != nullptr ? cameraNode->GetComponent<GameCamera>() : nullptr;
    if (!gameCamera) engine::Log::Error("[Game] The game scene has no \"GameCamera\" with its camera");
    environmentNode = engine::SceneObject::Find("Environment");
    if (!environmentNode) engine::Log::Error("[Game] The game scene has no \"Environment\"");

    reviveStep = 0;
    revivableStatus = -1;
    bloodSplatterMask = 0;
    playerOriginalNameList.clear();
    playerNameStack.clear();
    playerNameList.clear();
    markers.clear();

    overrideRewardCollection.clear();
    overrideRewardCollection["TutorialAirStrike"] =
        OverrideRewardData{"BigStaticEnemy", {RewardResult(MedalType::PowerUp_AirStrike, 1)}};
    overrideRewardCollection["TutorialFrenzy"] =
        OverrideRewardData{"BigStaticEnemy", {RewardResult(MedalType::PowerUp_Frenzy, 1)}};

    RegisterOnlineCallbacks();

    // The run reports of the analytics read the clock and the distance of whatever game is in play.
    TrackingMgr::Instance().SetRunSource(TrackingMgr::RunSource{
        [] { return Game::Instance() != nullptr ? Game::Instance()->GetTotalRunTime() : 0.0f; },
        [] { return Game::Instance() != nullptr ? Game::Instance()->GetNormalRunDistance() : 0.0f; },
        [] { return SectionSpawner::Instance() != nullptr ? SectionSpawner::Instance()->GetSectionCount() : 0; }});
}

void Game::OnDestroy() {
    // The framework outlives the scene; it must not call into a game that is gone.
    UnregisterOnlineCallbacks();
    facebookFriendTargetReceiver->Deinit();
    if (instance.Get() == this) instance.Reset();
}

void Game::RegisterOnlineCallbacks() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    online.RegisterPauseUserMusicCallback(SkerraWrapper::PauseUserMusicCallback(this, &Game::OnAdPauseUserMusic));
    online.RegisterResumeUserMusicCallback(SkerraWrapper::ResumeUserMusicCallback(this, &Game::OnAdResumeUserMusic));
    online.RegisterFullScreenAdOnScreenCallback(
        SkerraWrapper::FullscreenAdOnScreenCallback(this, &Game::OnFullscreenAdOnScreen));
    online.RegisterFullScreenAdFinishCallback(SkerraWrapper::FullscreenAdFinishCallback(this, &Game::OnFullScreenAdHide));
    online.RegisterInternetStatusCallback(SkerraWrapper::InternetStatusCallback(this, &Game::OnInternetStatusChanged));
}

void Game::UnregisterOnlineCallbacks() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    online.UnRegisterPauseUserMusicCallback(SkerraWrapper::PauseUserMusicCallback(this, &Game::OnAdPauseUserMusic));
    online.UnRegisterResumeUserMusicCallback(
        SkerraWrapper::ResumeUserMusicCallback(this, &Game::OnAdResumeUserMusic));
    online.UnRegisterFullScreenAdOnScreenCallback(
        SkerraWrapper::FullscreenAdOnScreenCallback(this, &Game::OnFullscreenAdOnScreen));
    online.UnRegisterFullScreenAdFinishCallback(
        SkerraWrapper::FullscreenAdFinishCallback(this, &Game::OnFullScreenAdHide));
    online.UnregisterInternetStatusCallback(
        SkerraWrapper::InternetStatusCallback(this, &Game::OnInternetStatusChanged));
}

// --- start-up ---

engine::Routine Game::Init(std::function<void(float)> progressCallback) {
    // Run state and the first environment.
    isFirstRun = true;
    facebookFriendTargetReceiver->Init();
    runTime = totalRunTime = tutorialWaitTime = prevTime = runDist = normalDist = 0.0f;
    bestDist = 0;
    isShowingFirework = false;
    overrideRewardName.clear();
    isRestarting = false;
    lastTimeStep = physics::Constants::TIME_STEP;
    environmentRunCount = 0;
    curEnvironmentName.clear();
    isInEnvTransition = false;
    needRestart = false;
    background = nullptr;
    // With fewer than three the next environment can be the current one again, or the mothership too early.
    if (environmentNameList.empty()) {
        engine::Log::Error("[Game] The game scene names no environment");
    } else if (environmentNameList.size() < 3) {
        engine::Log::Error("[Game] The game scene names " + std::to_string(environmentNameList.size()) +
                           " environments; at least three are needed");
    }
    InitEnvironmentData(GetNextEnvironmentName());
    if (progressCallback) progressCallback(0.2f);
    co_await engine::NextFrame{};

    // Design tables and the heroes of the shop.
    GrombleDatabase::Init();
    ShopMgr::Instance().GetAllCharacter(playerOriginalNameList);
    if (playerOriginalNameList.empty()) engine::Log::Error("[Game] The shop lists no hero");
    playerNameList.insert(playerNameList.end(), playerOriginalNameList.begin(), playerOriginalNameList.end());
    curPlayerName.clear();
    startPlayerName.clear();
    nextPlayerSceneNode = nullptr;
    isInPlayerTransition = false;
    player = nullptr;
    playerMenuController = nullptr;
    if (progressCallback) progressCallback(0.4f);
    co_await engine::NextFrame{};

    // Spawners.
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Init(sectionGeneratorNameList);
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->Init();
    if (progressCallback) progressCallback(0.6f);
    co_await engine::NextFrame{};

    // Camera and the hero of the menu.
    if (GameCamera* camera = gameCamera.Get()) {
        camera->Init();
        camera->HideCamera();
    }
    startPlayerName = playerOriginalNameList.empty() ? std::string() : playerOriginalNameList.front();
    CreatePlayerMenuController(startPlayerName);
    SetGameCameraState(CameraState::Menu, 1.0f);
    if (progressCallback) progressCallback(0.8f);
    co_await engine::NextFrame{};

    // Tutorial state, a first camera and level placement, and the sequence that waits for the first run.
    curSequenceType = SequenceType::NONE;
    tutorialStep = GameSave::Instance().IsCompletedStepTutorial();
    if (tutorialStep == -1) tutorialStep = 0;
    reviveNumber = 0;
    tutorialManager = std::make_unique<TutorialManager>();
    if (GameCamera* camera = gameCamera.Get()) camera->Run(0.0f, true);
    if (Background* current = background.Get()) current->Run(0.0f);
    CheckStartSequence();
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Run();
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->Run();
    if (progressCallback) progressCallback(1.0f);
}

engine::Routine Game::StartGame() {
    if (SectionSpawner* sections = SectionSpawner::Instance()) {
        // From now on sections are placed over several frames instead of all at once.
        sections->SetSyncMode(false);
        sections->SetSpawnOffset(SECTION_SPAWN_OFFSET);
    }
    co_await DelayInit();
}

engine::Routine Game::DelayInit() {
    SoundMgr::Instance().LoadSoundPack("Menu_Action_SFX");
    SoundMgr::Instance().LoadSoundPack("Menu_Action_SFX2");
    co_await engine::NextFrame{};

    if (UIManager* ui = UIManager::Instance()) {
        ui->LoadHUD();
        ui->SetActiveHUD(false);
    }
    co_await engine::NextFrame{};

    if (UIManager* ui = UIManager::Instance()) {
        rescueEffect = dynamic_cast<RescueEffect*>(ui->AddUIElement("UI/RescueEffect", UIManager::ElementLayer::BACK));
    }
    co_await engine::NextFrame{};

    if (UIManager* ui = UIManager::Instance()) {
        ui->SetActiveHUD(true);
        ui->StartGame();
    }
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->DelayInit();
    if (GameCamera* camera = gameCamera.Get()) camera->SetCameraEnvName(curEnvironmentName, false);
    co_await engine::NextFrame{};

    hasStarted = true;
    engine::Log::Info("[Game] Started");
}

// --- the frame ---

void Game::Update() {
    if (isQuitting) {
        engine::Engine::Instance().RequestQuit();
        return;
    }

    // A pause or resume left by the holders since the last frame.
    ApplyPauseToScreen(ApplyPendingAction());

    if (!hasStarted || isRestarting) return;

    if (inputManager) inputManager->Run();
    facebookFriendTargetReceiver->Run();

    const float dt = std::min(engine::Time::DeltaTime(), MAX_FRAME_TIME);
    actionName.clear();

    // A restart waits for a quiet frame, but not for the pause: the pause menu's restart starts from here.
    if (needRestart && !isInEnvTransition && !isInPlayerTransition && curSequenceType == SequenceType::NONE &&
        !isShowingFirework) {
        needRestart = false;
        StartRoutine(Restart_Routine());
        return;
    }

    if (IsPause()) return;

    UpdatePlayer(dt);
    CheckTutorialSequence();

    // The run clock.
    totalRunTime += dt;
    runTime += dt;
    if (curSequenceType == SequenceType::NONE) tutorialWaitTime += dt;
    const bool panelsAllowed =
        curSequenceType != SequenceType::TUTORIAL_MAIN && curSequenceType != SequenceType::BOOSTER;

    UpdateDistance();
    UpdatePanels(panelsAllowed);

    RunRecord::Instance().SetRunTime(static_cast<int32_t>(totalRunTime));
    RunRecord::Instance().SetRunDistance(static_cast<int32_t>(normalDist));
    MiniMissionMgr::Instance().Update();

    // Fixed steps until the world has caught up with the clock. A step that does not move the world's clock
    // (after very many hours a float no longer takes a short step) ends the loop instead of spinning in it.
    while (world->GetRunTime() < totalRunTime) {
        prevTime = world->GetRunTime();
        Run();
        if (!(world->GetRunTime() > prevTime)) break;
    }

    // Display between the last two steps, by the share of the last step the clock has reached; before any
    // step has run there is nothing to blend, so everything shows where it is.
    const float stepSpan = world->GetRunTime() - prevTime;
    const float ratio = stepSpan > 0.0f ? (totalRunTime - prevTime) / stepSpan : 1.0f;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (Player* hero = player.Get()) hero->SyncPosition(ratio);
    if (objects != nullptr) {
        for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr;) {
            auto* next = node->Next();
            node->value->SyncPosition(ratio);
            node = next;
        }
    }
    if (GameCamera* camera = gameCamera.Get()) camera->SyncPosition(ratio);

    // Scenery and spawning.
    if (Background* current = background.Get()) current->Run(dt);
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Run();
    if (objects != nullptr) objects->Run();

    if (Player* hero = player.Get()) hero->Update(dt);
    ForEachEnabledDynamicObject([dt](LevelObject& object) { object.Update(dt); });
}

void Game::UpdateDistance() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    const float previousRunDist = runDist;
    runDist = std::max(runDist, hero->GetPosition().x - playerStartPosition.x);
    if (!EnableRecord) return;

    const float oldNormalDist = normalDist;
    normalDist += runDist - previousRunDist;
    const float best = static_cast<float>(bestDist);
    if (bestDist >= 1 && oldNormalDist <= best && normalDist > best &&
        GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1) {
        StartRoutine(ShowFirework_Routine());
    }
}

void Game::UpdatePanels(bool panelsAllowed) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    if (!panelsAllowed) {
        ui->SetMyBestScorePanelActive(false);
        ui->SetFriendTargetPanelActive(false);
        return;
    }
    const FacebookFriendTargetInfo* target = nullptr;
    if (HasPlayer() && EnableRecord && normalDist > 0.0f) {
        target = facebookFriendTargetReceiver->GetFriendTargetInfo(normalDist, -1);
    }
    if (target != nullptr) {
        ui->SetMyBestScorePanelActive(false);
        ui->SetFriendTargetPanelActive(true);
        // A friend whose picture did not come is shown with the default one.
        if (!target->avatar && !defaultFriendAvatar) {
            defaultFriendAvatar = engine::Resources::Load<engine::Texture>(DEFAULT_FRIEND_AVATAR);
        }
        ui->SetupFriendTargetPanelActive(target->avatar ? target->avatar : defaultFriendAvatar,
                                         static_cast<int>(std::floor(target->score - normalDist)));
        return;
    }
    if (normalDist < static_cast<float>(bestDist)) {
        ui->SetMyBestScorePanelActive(true);
        ui->UpdateMyBestScorePanel(bestDist - static_cast<int>(normalDist));
    } else {
        ui->SetMyBestScorePanelActive(false);
    }
    ui->SetFriendTargetPanelActive(false);
}

template <class F>
void Game::ForEachEnabledDynamicObject(F&& fn) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr) return;
    for (auto* node = objects->GetDynamicLevelObjectList().First(); node != nullptr;) {
        auto* next = node->Next();
        LevelObject* object = node->value;
        if (object->IsEnabled()) fn(*object);
        node = next;
    }
}

void Game::Run() {
    if (isInAirStrike) UpdateAirStrike(lastTimeStep);

    // Actors act on the previous step's contacts with its length...
    if (Player* hero = player.Get()) hero->Run(lastTimeStep);
    ForEachEnabledDynamicObject([this](LevelObject& object) { object.Run(lastTimeStep); });

    // ...the world steps (continuous collision may cut the step short, and contact callbacks run inside)...
    isWorldStepping = true;
    lastTimeStep = world->Run();
    isWorldStepping = false;
    for (physics::Body* joining : bodiesJoiningAfterStep) world->AddBody(joining);
    bodiesJoiningAfterStep.clear();
    SpawnPendingRewards();

    // ...and everything after it sees the length of the step just taken.
    if (Player* hero = player.Get()) hero->PostRun(lastTimeStep);
    ForEachEnabledDynamicObject([this](LevelObject& object) { object.PostRun(lastTimeStep); });

    if (bloodSplatterMask != 0) {
        if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1) {
            AddCameraBloodSplatter(bloodSplatterMask);
        }
        bloodSplatterMask = 0;
    }
    if (GameCamera* camera = gameCamera.Get()) camera->Run(lastTimeStep, false);
    // A gesture stays visible to the touch control until the end of the next step.
    if (inputManager) inputManager->ResetGestures();
}

void Game::LateUpdate() {
    // The developer's outlines, in every frame they are asked for: paused, between runs and during the start-up.
    if (engine::DebugLines::IsOn()) DrawDebug();
    if (!hasStarted || isRestarting || IsPause()) return;
    if (Player* hero = player.Get()) hero->PostUpdate();
    ForEachEnabledDynamicObject([](LevelObject& object) { object.PostUpdate(); });
}

// --- the counted pause ---

void Game::Pause() {
    std::lock_guard lock(pauseLock);
    if (++pauseCount != 1) return;
    pauseAction = pauseAction == PendingAction::RESUME ? PendingAction::NONE : PendingAction::PAUSE;
}

void Game::Unpause() {
    std::lock_guard lock(pauseLock);
    if (pauseCount <= 0) return;
    if (--pauseCount != 0) return;
    pauseAction = pauseAction == PendingAction::PAUSE ? PendingAction::NONE : PendingAction::RESUME;
}

int Game::GetPauseCount() {
    std::lock_guard lock(pauseLock);
    return pauseCount;
}

Game::PendingAction Game::GetPendingAction() {
    std::lock_guard lock(pauseLock);
    return pauseAction;
}

Game::PendingAction Game::ApplyPendingAction() {
    PendingAction action;
    {
        std::lock_guard lock(pauseLock);
        action = pauseAction;
        pauseAction = PendingAction::NONE;
    }
    if (action == PendingAction::PAUSE && !pauseApplied) {
        // The engine may have been set directly; the scale it runs at is the one to come back to.
        desiredTimeScale = engine::Time::TimeScale();
        pauseApplied = true;
        engine::Time::SetTimeScale(0.0f);
        return action;
    }
    if (action == PendingAction::RESUME && pauseApplied) {
        pauseApplied = false;
        engine::Time::SetTimeScale(desiredTimeScale);
        return action;
    }
    return PendingAction::NONE;
}

void Game::ApplyPauseToScreen(PendingAction applied) {
    GameCamera* camera = gameCamera.Get();
    if (applied == PendingAction::PAUSE) {
        if (camera != nullptr) camera->StartFakeScreenMode();
    } else if (applied == PendingAction::RESUME) {
        if (inputManager) inputManager->ResetGestures();
        if (camera != nullptr) camera->EndFakeScreenMode();
    }
}

void Game::SetTimeScale(float scale) {
    // The engine refuses these too; kept, one would come back on resume and leave the game frozen.
    if (!std::isfinite(scale) || scale < 0.0f) return;
    // Remembered even while paused, so that the resume brings back the latest wish, never a stale one.
    desiredTimeScale = scale;
    if (!pauseApplied) engine::Time::SetTimeScale(scale);
}

float Game::GetTimeScale() { return engine::Time::TimeScale(); }

void Game::ResetForTests() {
    {
        std::lock_guard lock(pauseLock);
        pauseCount = 0;
        pauseAction = PendingAction::NONE;
    }
    desiredTimeScale = 1.0f;
    pauseApplied = false;
    engine::Time::SetTimeScale(1.0f);
    EnableRecord = false;
}

bool Game::IsPlaying() const { return !needRestart && !isRestarting && HasPlayer() && !IsPause(); }

// --- the application ---

void Game::OnApplicationPause(bool paused) {
    if (!hasStarted) return;
    UIManager* ui = UIManager::Instance();
    SoundMgr& sound = SoundMgr::Instance();
    engine::Log::Info(paused ? "[Game] Application paused" : "[Game] Application resumed");
    if (paused) {
        // An ad on screen holds its own pause and brings the game back itself; a pause menu would wait under it.
        if (!isAdOnScreen && !isAdPauseUserMusic && ui != nullptr) ui->StartOpenPauseMenu();
        sound.SetMute(true);
        if (ui != nullptr) ui->OnGamePause();
        GameSave::Instance().Save();
        TrackingMgr::Instance().WriteSingleMissionPlayedData();
        PushNotificationMgr::Instance().RegisterLocalPushNotifications();
        return;
    }

    if (!isAdPauseUserMusic) {
        sound.SetMute(false);
        if (ui != nullptr) ui->OnGameResume();
    }
    if (!GameSettingMgr::Instance().IsDisabledAds() && FinishBasicTutorial() && !isAdOnScreen) {
        // Coming back from an outside network's ad is not a return to the game worth an ad of its own; nor is
        // the first resume after start-up, since the flag starts set.
        if (!isResumeFrom3rdPartyAd) SkerraWrapper::Instance().TriggerPointcut("resume");
        isResumeFrom3rdPartyAd = false;
    }
    PushNotificationMgr::Instance().UnregisterLocalPushNotifications();
}

void Game::Quit() {
    if (!RateGameMgr::Instance().IsSameDay()) {
        GameSave& save = GameSave::Instance();
        save.SetLastStartTime(save.LastStartTime() + static_cast<float>(engine::Time::RealtimeSinceStartup()));
    }
    GameSave::Instance().Save();
    SoundMgr::Instance().StopMusic();
    SoundMgr::Instance().StopMusicAMB();
    PushNotificationMgr::Instance().RegisterLocalPushNotifications();
    isQuitting = true;
}

void Game::OnApplicationQuit() {
    engine::Log::Info("[Game] Quit: " + std::to_string(totalRunTime) + " s of play, the world at " +
                      std::to_string(world->GetRunTime()) + " s");
    GrombleDatabase::Destroy();
    if (instance.Get() == this) instance.Reset();
}

// --- the online framework's callbacks ---

void Game::OnFullscreenAdOnScreen() {
    if (!isAdOnScreen.exchange(true)) Pause();
}

void Game::OnFullScreenAdHide(bool is3rdPartyAd) {
    isResumeFrom3rdPartyAd = is3rdPartyAd;
    if (isAdOnScreen.exchange(false)) Unpause();
}

void Game::OnAdPauseUserMusic() {
    if (!isAdPauseUserMusic.exchange(true)) SoundMgr::Instance().SetMute(true);
}

void Game::OnAdResumeUserMusic() {
    if (isAdPauseUserMusic.exchange(false)) SoundMgr::Instance().SetMute(false);
}

void Game::OnInternetStatusChanged(SkerraWrapper::INTERNET_STATUS status) {
    (void)status;
    if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
}

void Game::ReceiveFriendTargetList() { facebookFriendTargetReceiver->ReceiveFriendTargetList(); }
