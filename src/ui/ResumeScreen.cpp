#include "ui/ResumeScreen.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/SoundMgr.h"
#include "ui/MenuParts.h"
#include "ui/UIManager.h"

void ResumeScreen::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    COUNT_DOWN_TIME = fields.value("COUNT_DOWN_TIME", COUNT_DOWN_TIME);
}

void ResumeScreen::Awake() {
    MenuScene::Awake();
    countdown.m_CountdownPanel = MenuParts::Find(*this, "m_CountdownPanel");
    countdown.tick = [this] { Tick(); };
}

void ResumeScreen::OnEnable() {
    if (countdown.currentTimerCount != COUNT_DOWN_TIME) countdown.Start(COUNT_DOWN_TIME);
}

void ResumeScreen::Tick() {
    // One source for every tick, restarted each time, so the ticks never pile up.
    if (engine::AudioSource* source = countDownSound.Get()) {
        source->Stop();
        source->Play();
        return;
    }
    countDownSound = SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::COUNTDOWN_UNPAUSE);
}

void ResumeScreen::Update() {
    // Real frame time: the game is still paused while the digits run.
    if (countdown.Step(engine::Time::UnscaledDeltaTime())) OnResumeGame();
}

void ResumeScreen::OnResumeGame() {
    // Until the screen has finished opening the end waits, and it happens once.
    UIManager* ui = UIManager::Instance();
    if (!isMenuShow || resumed || ui == nullptr || ui->IsInTransition()) return;
    resumed = true;
    SkerraWrapper::Instance().HideBanner();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::START_AP);
    ui->PopMenu([] { Game::Unpause(); });
}

void ResumeScreen::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    SoundMgr::Instance().PlayEnvironmentSound(1.5f);
}
