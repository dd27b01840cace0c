#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "progression/SoundDefine.h"
#include "ui/MenuScene.h"

namespace engine {
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace engine
class IconOnOff;
class CustomButton;

// The options screen: volumes, vibration, the language, the Facebook log-in, the support and page links and the
// credits. It opens from the main menu (language chooser shown, leaving returns there) or from the pause menu
// of a run (a back button, and home asks whether to quit the run); the opener says which right after the push.
// The game stays paused while it exists.
class MenuSoundOption : public MenuScene {
public:
    struct LanguageElement {
        std::shared_ptr<engine::Sprite> flag;
        std::string name;  // the language's own name, as its speakers write it where our faces draw it
    };
    static constexpr int LANGUAGE_COUNT = 10;

    MenuType GetMenuType() const override { return MenuType::MENU_OPTIONS; }
    void Awake() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override;
    void RefreshUI() override;
    void OnDestroy() override;

    void SetIngameOptions(bool isIngame);
    bool IsIngameOptions() const { return m_IsIngameOptions; }

    void OnMusicSlicerChanged(float value);
    void OnSoundSlicerChanged(float value);
    void OnMusicSlicerDragEnded(float value);
    void OnSoundSlicerDragEnded(float value);
    void ShowNextLanguage();
    void ShowPreviousLanguage();
    void RefreshLanguageUI();
    // Puts the stored language into effect everywhere: texts, fonts, achievements and missions, the online side.
    static void UpdateLanguageSetting();
    void OnVibrationPressed();
    void OnFacebookButtonClick();
    void OnLikeButtonPressed();
    void OnSupportButtonClick();
    void OnCreditsButtonClick();
    void OnHomeButtonPressed();
    void OnPlayButtonPressed();
    void OnBackButtonPressed() { OnBackPressed(); }
    void RefreshUI(bool isLogin);

    int IndexLanguage() const { return indexLanguage; }
    bool IsCreditsShown() const;

private:
    void ProcessFacebookLogin(bool isOnline);
    void OnFacebookLoginStatusChanged(bool isLogin, std::string errorMsg);
    void UnregisterHandlers();
    static void SetIconOnOff(IconOnOff* controller, bool val);
    static bool PointcutAllowed();
    // The language the player chose differs from the one the texts are in.
    static bool LanguageChanged();

    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> SFXSlider;
    SoundDefine::SoundInfo soundTestSFX;
    SoundDefine::SoundInfo soundTestMusic;
    engine::Ref<engine::SceneObject> MenuAbout;
    engine::Ref<engine::SceneObject> MenuOptions;
    engine::Ref<engine::Image> LanguageFlag;
    engine::Ref<engine::Text> LanguageName;
    std::array<LanguageElement, LANGUAGE_COUNT> AvailableLanguage;
    engine::Ref<engine::SceneObject> m_LanguageArea;
    engine::Ref<engine::SceneObject> m_BackButton;
    engine::Ref<engine::SceneObject> m_fbButton;
    engine::Ref<engine::SceneObject> m_likeButton;
    engine::Ref<engine::Text> fbStatus;
    bool m_IsIngameOptions = false;
    engine::Ref<IconOnOff> vibrationIconOnOff;
    engine::Ref<IconOnOff> sfxIconOnOff;
    engine::Ref<IconOnOff> musicIconOnOff;
    int indexLanguage = 0;
    int prevIndexLanguage = 0;
    bool paused = false;        // this menu holds one of the game's pauses
    bool packLoaded = false;    // and the test sounds' pack
};

REGISTER_COMPONENT(MenuSoundOption);
