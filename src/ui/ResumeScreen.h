#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Ref.h"
#include "ui/DigitCountdown.h"
#include "ui/MenuScene.h"

namespace engine {
class AudioSource;
}

// The countdown between the pause menu and the run: the digits tick down on real time, so the wait is the same
// at every frame rate and while the game stands still, then the game runs again and the music fades back in.
// The back key is ignored meanwhile.
class ResumeScreen : public MenuScene {
public:
    // Fields: "COUNT_DOWN_TIME" (the start value, 3 unless set).
    void ReadFields(const nlohmann::json& fields) override;
    MenuType GetMenuType() const override { return MenuType::MENU_RESUME; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override {}

    const DigitCountdown& Countdown() const { return countdown; }

private:
    void Tick();
    void OnResumeGame();

    float COUNT_DOWN_TIME = 3.0f;
    DigitCountdown countdown;
    engine::Ref<engine::AudioSource> countDownSound;
    bool resumed = false;
};

REGISTER_COMPONENT(ResumeScreen);
