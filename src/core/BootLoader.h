#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class LogoScreen;
class SplashScreen;
class StoryScreen;
class UIElement;

// How the game was started: from the boot scene as a player starts it, or with the game scene alone (for
// development and tests).
enum class BootLoaderType : int { BOOT = 0, GAME = 1 };

// Brings the game from an empty screen to its first menu. Each of the two scenes carries one; whichever is made
// first runs the start-up, and the other, made later by that start-up, removes itself.
//
// From the boot scene: analytics, the online framework and the quality profile; three black frames; the logo;
// then the game scene loads while the splash screen shows its progress for at least a second; the intro story
// on a first launch; the menu music. From the game scene alone: the same build steps with no screen.
class BootLoader : public engine::Behaviour {
public:
    // What the start-up did, frame by frame, in the event log (a test reads it back).
    static constexpr std::string_view EVENT_KIND = "boot";
    // Longer than any logo animation; a logo whose end never comes is given up after this much real time.
    static constexpr float LOGO_TIME_OUT = 5.0f;
    // The splash screen stays at least this much real time.
    static constexpr float SPLASH_MIN_TIME = 1.0f;
    static constexpr float ONLINE_TICK_PERIOD = 0.05f;
    static constexpr float MUSIC_FADE_IN = 0.5f;
    static constexpr float STORY_MUSIC_FADE_OUT = 1.0f;

    static constexpr const char* LOGO_SCREEN = "UI/LogoScreen";
    static constexpr const char* SPLASH_SCREEN = "UI/SplashScreen";
    static constexpr const char* STORY_SCREEN = "UI/StoryScreen";
    static constexpr const char* STORY_MUSIC_PACK = "Story_BGM";

    // None once the loader's scene is gone.
    static BootLoader* Instance() { return instance.Get(); }

    // Field: "loaderType", "BOOT" or "GAME" (BOOT when absent).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    BootLoaderType GetBootLoaderType() const { return type; }
    float GetLoadingPercentage() const { return loadingPercentage; }
    bool IsLoading() const { return isLoading; }

    // Overall progress from the progress of the loading part under way: the parts done, plus this part's share
    // of the value. It is the progress the game's build reports to.
    void SetLoadingPercentage(float value);
    // The share of the whole that the next loading part takes.
    void SetSubLoadingPercentage(float value);
    // The current part is done: the next one starts where it ended.
    void FinishSubLoading();

    // The shared managers over two frames: the save, fonts and language in the first; in the second everything
    // that reads them.
    engine::Routine InitGlobalManagers();
    // Loads the game scene and builds the game beside the screens.
    engine::Routine Load();

private:
    inline static engine::Ref<BootLoader> instance;

    engine::Routine StartUp();
    // The game's staged build, the shared managers and the game's start, one after another.
    engine::Routine BuildGame(std::function<void(float)> progress);
    engine::Routine StartFromGameScene();
    engine::Routine StartFromBootScene();
    engine::Routine PlayIntroStory();
    // Lets go of what the screens left behind; the second half waits for the release.
    engine::Routine ReleaseUnused();

    // A start-up screen on the overlay layer; none, with a log line, when it cannot be made.
    template <class T>
    T* AddScreen(const char* path);
    // Destroys the screen and forgets its template.
    void RemoveScreen(UIElement* screen, const char* path);
    void LockBackKey(bool locked);

    BootLoaderType type = BootLoaderType::BOOT;
    float baseLoadingPercentage = 0.0f;
    float loadingPercentageScale = 1.0f;
    float loadingPercentage = 0.0f;
    bool isLoading = false;
    // A loader that found another at work only removes itself.
    bool isDuplicate = false;
};

REGISTER_COMPONENT(BootLoader);
