/*
 * Settles a finished run when the menu is created: it takes the distance, compares it with the
 * stored best, raises the record, posts the score and fills the texts, then pauses the game.
 * Destroying the menu lifts that pause. The distance stays in a field, so the share message quotes
 * the same figure as the screen. Home pops the menu and leaves the report and the restart to the
 * pop's callback, while sharing first goes through the Facebook dialog helper.
 */
#include "ui/MenuResult.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/Coppa.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/SoundpackDef.h"
#include "progression/TextPlaceholder.h"
#include "progression/TrackingMgr.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuResult, OnHomeButtonPressed);
REGISTER_UI_HANDLER(MenuResult, OnShareButtonPressed);

void MenuResult::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    if (const auto list = fields.find("m_laughFaceList"); list != fields.end() && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            LaughFace face;
            // The empty default covers an absent key only; an entry that is not an object, or a
            // name that is not a string, makes value throw.
            face.name = entry.value("name", std::string());
            // An entry without an icon path still joins the list with a null icon, so looking it
            // up gives the same result as an unknown name.
            if (const std::string icon = entry.value("icon", std::string()); !icon.empty()) {
                face.icon = engine::Resources::Load<engine::Sprite>(icon);
            }
            m_laughFaceList.push_back(std::move(face));
        }
    }
}

void MenuResult::Awake() {
    MenuScene::Awake();
    ResultDistance = MenuParts::Find<engine::Text>(*this, "ResultDistance");
    BestScore = MenuParts::Find<engine::Text>(*this, "BestScore");
    m_newRecord = MenuParts::Find(*this, "m_newRecord");
    m_laughFace = MenuParts::Find<engine::Image>(*this, "m_laughFace");
    m_shareButton = MenuParts::Find(*this, "m_shareButton");
}

// The match is exact and case-sensitive, and the first of two entries with the same name wins.
std::shared_ptr<engine::Sprite> MenuResult::GetLaughFace(const std::string& name) const {
    for (const LaughFace& face : m_laughFaceList) {
        if (face.name == name) return face.icon;
    }
    return nullptr;
}

void MenuResult::OnCreateMenu() {
    Game* game = Game::Instance();
    // The sprite is assigned even when no face matches, so the image then holds null instead of
    // the sprite set in its template.
    if (engine::Image* face = m_laughFace.Get()) face->sprite = GetLaughFace(game != nullptr ? game->GetPlayerName() : "");

    // The cast cuts any fraction, so 1234.9 would count as 1234 in the record, the posted score
    // and the texts alike.
    distance = game != nullptr ? static_cast<int>(game->GetNormalRunDistance()) : 0;
    RunRecord& record = RunRecord::Instance();
    // Only a strictly longer run is a new record.
    const bool newRecord = distance > record.Get(RecordElement::DISTANCE_BEST);
    // Called in both cases, so the mark is also hidden when the record stands. With a best of 500,
    // a run of 500 hides it and a run of 501 shows it.
    MenuParts::SetActive(m_newRecord.Get(), newRecord);
    if (newRecord) {
        // Stored before the BestScore text is filled further down, because that text reads the
        // record again.
        record.Set(RecordElement::DISTANCE_BEST, distance);
        if (game != nullptr) game->ReceiveFriendTargetList();
    }
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlaySFX(sound.GetSoundPackUI().debrief, SoundDefine::GroupName::UseMusicMixer);
    // A post that throws a standard exception is only logged, so the texts, the share button and
    // the pause below are still set up.
    try {
        SkerraWrapper::Instance().PostScoreToLeaderboard(static_cast<float>(distance));
    } catch (const std::exception& failure) {
        engine::Log::Error(std::string("[Error] Cannot post score with reason: ") + failure.what());
    }
    MenuParts::SetText(ResultDistance.Get(), MenuParts::DistanceLine(distance));
    MenuParts::SetText(BestScore.Get(), MenuParts::BestLine(record.Get(RecordElement::DISTANCE_BEST)));
    sound.StopEnvironmentSound(1.5f);
    // This decides whether the share button is visible; whether it can be pressed is decided in
    // RefreshUI.
    MenuParts::SetActive(m_shareButton.Get(), Coppa::GetCoppaFlow() != Coppa::COPPA_FLOW::COPPA);
    if (UIManager* ui = UIManager::Instance()) ui->ClearMissionCompleteStack();
    // Paired with the Unpause in OnDestroyMenu, so the pause lasts until the menu is destroyed,
    // not merely until it starts to close.
    Game::Pause();
}

void MenuResult::OnDestroyMenu() { Game::Unpause(); }

void MenuResult::OnStartOpenMenu() {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POPUP);
    RefreshUI();
}

// Runs at each opening through OnStartOpenMenu, and leaves the button visible but not pressable
// while offline.
void MenuResult::RefreshUI() {
    engine::SceneObject* share = m_shareButton.Get();
    if (auto* button = share != nullptr ? share->GetComponent<engine::Button>() : nullptr) {
        button->SetInteractable(SkerraWrapper::Instance().IsOnline());
    }
}

void MenuResult::OnHomeButtonPressed() {
    // The back key comes here too, so both are ignored until the opening has finished and again
    // once the closing starts.
    if (!isMenuShow) return;
    if (UIManager* ui = UIManager::Instance()) ui->PopMenu(&MenuResult::BackToMain);
}

void MenuResult::BackToMain() {
    // The run is reported as lost before RestartGame is called.
    TrackingMgr& tracking = TrackingMgr::Instance();
    tracking.SingleMissionPlayedEvent(TrackingEvents::TRACKING_RESULT_LOSE,
                                      TrackingEvents::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
    tracking.Progression();
    if (!GameSettingMgr::Instance().IsDisabledAds()) SkerraWrapper::Instance().TriggerPointcut("exit_section_results");
    if (Game* game = Game::Instance()) game->RestartGame(true);
}

void MenuResult::OnShareButtonPressed() {
    // The login can outlast the menu, so the handlers hold a Ref instead of a plain pointer, and
    // the first of them tells the helper whether the menu is still there.
    const engine::Ref<MenuResult> self(this);
    MenuDialogs::WithFacebook(
        this, [self] { return self.Get() != nullptr; }, [self] { self.Get()->PostToFacebook(); },
        [self](const std::string& error) {
            // Logging in gives the social-login hero.
            ShopMgr::Instance().UnlockCharacterByLogin("");
            TrackingMgr& tracking = TrackingMgr::Instance();
            tracking.ConnectToSocialNetwork(true, error);
            tracking.InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS);
            self.Get()->PostToFacebook();
        });
}

void MenuResult::PostToFacebook() {
    Localization& text = Localization::Instance();
    const std::string message = FillPlaceholder(text.GetString("FB_SHARE_MESSAGE_RESULT"), MenuParts::Number(distance));
    SkerraWrapper::Instance().FacebookShare(
        message, text.GetString("FB_SHARE_TITLE"), "SNS_Icon_v001.jpg", text.GetString("ABOUT_GAME_NAME"),
        SkerraWrapper::FacebookPostToWallResultCallback(static_cast<const void*>(this), [](bool) {
            // The result flag is ignored, so the loading screen is hidden after a failed share as
            // well as after a successful one.
            if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
        }),
        text.GetCurrentLanguageCode());
}
