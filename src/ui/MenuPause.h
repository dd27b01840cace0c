#pragma once

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class Text;
}

// The pause menu of a run: opened by the UI manager once it has paused the game. Resume hands over to the
// resume countdown, options open in their in-game mode, and quit asks first, then ends the run into the main
// menu. The music fades out while it is up.
class MenuPause : public MenuScene {
public:
    MenuType GetMenuType() const override { return MenuType::MENU_PAUSE; }
    void Awake() override;
    void OnCreateMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override { OnResumeButtonClick(); }
    void OnMenuPressed() override { OnResumeButtonClick(); }

    // Resume is taken even while the menu is not shown: a pop asked during a transition is dropped anyway.
    void OnResumeButtonClick();
    void OnSettingsPressed();
    void OnQuitButtonClick();
    void OnHomePressed() { OnQuitButtonClick(); }

private:
    static void ResumeGame();
    static void BackToMain();
    void UpdateBestScore();

    engine::Ref<engine::Text> BestScore;
};

REGISTER_COMPONENT(MenuPause);
