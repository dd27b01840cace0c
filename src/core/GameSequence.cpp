#include "core/Game.h"

#include <algorithm>

#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "generation/Background.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "actors/LadderCtrler.h"
#include "actors/PlayerSpeedController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "ui/BoosterItem.h"
#include "ui/PopupBooster.h"
#include "progression/GameSave.h"
#include "progression/MiniMissionMgr.h"
#include "progression/RunRecord.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "generation/TutorialManager.h"
#include "ui/UIManager.h"

// Sequences, the restart and the environments of a run.

namespace {

constexpr const char* HELICOPTER_SFX = "Helicopter_SFX";
constexpr const char* HELICOPTER_BGM = "Helicopter_BGM";
// Seconds of a run without a sequence before the cage tutorial, and before the later ones.
constexpr float CAGE_TUTORIAL_WAIT = 10.0f;
constexpr float LATER_TUTORIAL_WAIT = 20.0f;
// The offer opens this long after the run has begun.
constexpr float BOOSTER_OFFER_DELAY = 1.0f;

}  // namespace

void Game::CheckStartSequence() {
    StartSequence(FinishBasicTutorial() ? SequenceType::BOOSTER : SequenceType::TUTORIAL_START);
}

void Game::StartSequence(SequenceType type) {
    if (curSequenceType != SequenceType::NONE) return;
    const int value = static_cast<int>(type);
    if (type == SequenceType::BOOSTER) {
        StartRoutine(RunBoosterSequence());
    } else if (value >= static_cast<int>(SequenceType::TUTORIAL_START) &&
               value <= static_cast<int>(SequenceType::TUTORIAL_END)) {
        StartRoutine(RunTutorialSequence(type));
    }
}

void Game::CheckTutorialSequence() {
    if (curSequenceType != SequenceType::NONE) return;
    if (!FinishCageTutorial()) {
        if (tutorialWaitTime > CAGE_TUTORIAL_WAIT) StartSequence(SequenceType::TUTORIAL_CAGE);
        return;
    }
    // The later tutorials wait for a player who has already come back for another run once.
    if (RunRecord::Instance().Get(RecordElement::TRY_AGAIN_TIME) < 1) return;
    if (tutorialWaitTime <= LATER_TUTORIAL_WAIT) return;
    if (!FinishAirStrikeTutorial()) {
        StartSequence(SequenceType::TUTORIAL_AIRSTRIKE);
    } else if (!FinishFrenzyTutorial()) {
        StartSequence(SequenceType::TUTORIAL_FRENZY);
    }
}

engine::Routine Game::WaitSequence(float sec) {
    while (sec > 0.0f && !needRestart) {
        sec -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Routine Game::RunBoosterSequence() {
    curSequenceType = SequenceType::BOOSTER;
    EnableRecord = true;
    engine::Ref<PopupBooster> offer;
    if (UIManager* ui = UIManager::Instance()) {
        offer = dynamic_cast<PopupBooster*>(ui->AddUIElement("UI/PopupBooster", UIManager::ElementLayer::BACK));
    }
    if (!offer) {
        // The run goes on as one without a booster; the generators give its sections as they would after the offer.
        engine::Log::Error("[Game] The booster offer cannot be made; the run starts without a booster");
        while (GetPlayer() == nullptr && !needRestart) co_await engine::NextFrame{};
        if (GetPlayer() != nullptr) RunRecord::Instance().RecordEnvironment(curEnvironmentName);
        curSequenceType = SequenceType::NONE;
        co_return;
    }
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->SetOverrideSection("Menu", -1);

    // The menu shows until the run begins; a restart asked meanwhile (from the options) must not wait for it.
    while (GetPlayer() == nullptr && !needRestart) co_await engine::NextFrame{};
    // The records were read from the save after the game scene was built: the run is counted from here.
    if (GetPlayer() != nullptr) RunRecord::Instance().RecordEnvironment(curEnvironmentName);

    SoundMgr& sound = SoundMgr::Instance();
    sound.LoadSoundPack(HELICOPTER_SFX);
    sound.LoadSoundPack(HELICOPTER_BGM);
    if (UIManager* ui = UIManager::Instance()) ui->SetDashbarActive(false);
    co_await WaitSequence(BOOSTER_OFFER_DELAY);

    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->SetOverrideSection("MenuEnd", 1);
    PopupBooster::BoosterType result = PopupBooster::BoosterType::NONE;
    if (!needRestart) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowMissionList();
        if (PopupBooster* popup = offer.Get()) {
            popup->UpdateLocalization();
            popup->Show();
        }
        bool waiting = true;
        for (PopupBooster* popup = offer.Get(); popup != nullptr && !popup->NeedDestroy(); popup = offer.Get()) {
            if (needRestart) popup->Hide();
            if (waiting) {
                result = PopupBooster::boosterResult;
                if (result == PopupBooster::BoosterType::HELICOPTER) {
                    waiting = false;
                    RunRecord::Instance().RecordBooster(RecordElement::USE_HELICOPTER);
                    StartLadder();
                    if (Player* hero = GetPlayer()) hero->SetLaugh();
                } else if (result == PopupBooster::BoosterType::DOUBLE_MEDAL) {
                    waiting = false;
                    RunRecord::Instance().RecordBooster(RecordElement::USE_DOUBLE_MEDAL);
                    if (Player* hero = GetPlayer()) {
                        hero->SetBaseMedalMultiplier(2.0f);
                        hero->SetLaugh();
                    }
                    if (UIManager* ui = UIManager::Instance()) {
                        ui->AddBooster(UI_BOOSTER_TYPE::DBCOIN, -1.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT,
                                       engine::Vector3{0.0f, 0.0f, 0.0f});
                    }
                }
            }
            co_await engine::NextFrame{};
        }
    }

    if (PopupBooster* popup = offer.Get()) popup->Owner().Destroy();
    if (result != PopupBooster::BoosterType::HELICOPTER) {
        sound.UnloadSoundPack(HELICOPTER_SFX);
        sound.UnloadSoundPack(HELICOPTER_BGM);
    }
    if (UIManager* ui = UIManager::Instance()) ui->SetDashbarActive(true);
    curSequenceType = SequenceType::NONE;
}

engine::Routine Game::RunTutorialSequence(SequenceType type) {
    const char* script = nullptr;
    TutorialStep bit = TutorialStep::NONE;
    switch (type) {
        case SequenceType::TUTORIAL_START:
            script = "TutorialMainScript";
            bit = TutorialStep::BASIC_TUTORIAL;
            break;
        case SequenceType::TUTORIAL_CAGE:
            script = "TutorialCageScript";
            bit = TutorialStep::CAGE_TUTORIAL;
            break;
        case SequenceType::TUTORIAL_AIRSTRIKE:
            script = "TutorialAirStrikeScript";
            bit = TutorialStep::AIRSTRIKE_TUTORIAL;
            break;
        case SequenceType::TUTORIAL_FRENZY:
            script = "TutorialFrenzyScript";
            bit = TutorialStep::FRENZY_TUTORIAL;
            break;
        default: co_return;
    }
    const int step = static_cast<int>(type);
    if (type == SequenceType::TUTORIAL_START) {
        // Nothing of the basic tutorial counts towards the records.
        EnableRecord = false;
    } else {
        TrackingMgr::Instance().TutorialInteraction(
            TrackingEvents::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED, step);
    }
    if (!tutorialManager) tutorialManager = std::make_unique<TutorialManager>();
    tutorialManager->LoadTutorial(script);
    curSequenceType = type;

    bool completed = false;
    for (;;) {
        if (needRestart) {
            // The locks of an interrupted script must not outlive it.
            keyMask &= ~static_cast<int>(KeyType::ALL);
            break;
        }
        if (!tutorialManager->Update(engine::Time::DeltaTime())) {
            completed = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    tutorialManager->Unload();

    if (completed) {
        // A script that ends at once (none to run) ends while the game still loads: the records and the save are
        // read only after the game scene is built, and writing either before would lose them.
        while (!hasStarted && !needRestart) co_await engine::NextFrame{};
        tutorialWaitTime = 0.0f;
        if (type == SequenceType::TUTORIAL_START) {
            EnableRecord = true;
            RunRecord::Instance().RecordEnvironment(curEnvironmentName);
        } else {
            TrackingMgr::Instance().TutorialInteraction(
                TrackingEvents::TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED, step);
        }
        tutorialStep |= static_cast<int>(bit);
        GameSave::Instance().SetIsCompletedStepTutorial(tutorialStep);
        GameSave::Instance().Save();
    }
    curSequenceType = SequenceType::NONE;
}

void Game::StartLadder() {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::SceneObject* node = objects != nullptr ? objects->SpawnSceneNode("Ladder") : nullptr;
    LadderCtrler* ladder = node != nullptr ? node->GetComponent<LadderCtrler>() : nullptr;
    if (ladder == nullptr) {
        engine::Log::Error("[Game] The helicopter's \"Ladder\" cannot be made; the rocket booster is lost");
        if (node != nullptr) node->Destroy();
        return;
    }
    ladder->Init();
}

void Game::AddMarker(const std::string& key, physics::Vector2 value) {
    // Stored again, a marker takes its new place: a script that sets it twice means the later one.
    const SectionSpawner* sections = SectionSpawner::Instance();
    const float offsetX = sections != nullptr ? sections->GetOffsetX() : 0.0f;
    markers[key] = {value.x + offsetX, value.y};
}

physics::Vector2 Game::GetMarker(const std::string& key) const {
    const auto found = markers.find(key);
    if (found != markers.end()) return found->second;
    // A script that reads a marker it never set is wrong; say so once, not every frame it waits on it.
    if (std::find(missingMarkersLogged.begin(), missingMarkersLogged.end(), key) == missingMarkersLogged.end()) {
        missingMarkersLogged.push_back(key);
        engine::Log::Warning("[Game] No marker \"" + key + "\" was set; it reads as the origin");
    }
    return {};
}
