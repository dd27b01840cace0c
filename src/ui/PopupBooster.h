#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class SceneObject;
class Text;
}  // namespace engine

class IconAdsSwitcher;

// The offer that opens a run: the rocket and the double medals, each for medals, for a watched video, or free
// from the boosters the player owns. The game core's booster sequence adds it, shows it once the run's hero
// exists and waits for the class-wide result; the offer closes by itself after a while on the game's time.
// Video results only set flags here and are acted on in the offer's next frame, so a booster never starts in the
// middle of the online framework's dispatch.
class PopupBooster : public UIElement {
public:
    enum class BoosterType : int { NONE = 0, DOUBLE_MEDAL = 1, HELICOPTER = 2 };
    enum class EBoosterMode : int { Medal = 0, Ads = 1, Free = 2, Ads_Disable = 3 };

    static constexpr const char* ROCKET_VIDEO = "enter_section_boostrocket";
    static constexpr const char* DOUBLE_MEDAL_VIDEO = "enter_section_boostmedal";
    static constexpr int DEFAULT_PRICE = 300;

    // One booster's button and what its video request is doing.
    struct BoosterButton {
        engine::Ref<IconAdsSwitcher> switcher;
        std::vector<engine::Ref<engine::Text>> text;
        int price = DEFAULT_PRICE;
        std::string pointcut_name;
        EBoosterMode mode = EBoosterMode::Medal;
        bool isRewardCallback = false;
        bool isTriggeringAd = false;
        std::string rewardName;
        std::function<void()> DoIt;

        // The request in flight: its number (notices of an older one are ignored), whether its result is in,
        // whether it still holds the game's pause, and how long it has waited in real time.
        int request = 0;
        bool answered = false;
        bool holdsPause = false;
        std::optional<float> finishedWithoutReward;
        float videoWaited = 0.0f;

        // The face and texts for a mode; a price of -1 keeps the one shown.
        void SetMode(EBoosterMode newMode, int newPrice, int ownedCount);
    };

    // The booster the last offer started; the booster sequence polls it.
    static BoosterType boosterResult;

    // Fields: "m_popupShowTime" (seconds of game time before it closes by itself), "videoRewardGrace" (real
    // seconds a reward may still come after its video closed), "videoTimeout" (real seconds a request may go
    // unanswered, not counting time a video is on screen); the paths of "medalButton" (the rocket's button),
    // "watchVideoButton" (the double medals'), "m_helicopterContainer", "m_doubleMedalsContainer" and the
    // animator's object "animator" (its own when absent).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Show();
    // The end of the opening animation: presses count from here.
    void Enable() { isEnabled = true; }
    void Hide();
    // The end of the closing animation.
    void Destroy() { needDestroy = true; }
    bool NeedDestroy() const { return needDestroy; }

    void OnRocketButtonPress();
    void OnWatchVideoButtonPress();
    void OnSkipButtonPressed();

    // --- what tests and the booster sequence read ---
    const BoosterButton& RocketButton() const { return rocketButton; }
    const BoosterButton& DoubleCoinButton() const { return doubleCoinButton; }
    bool IsEnabled() const { return isEnabled; }
    float RunTime() const { return runTime; }
    float PopupShowTime() const { return m_popupShowTime; }
    int EnterTimes() const { return enterTimes; }
    bool IsHelicopterOffered() const;
    bool IsDoubleMedalsOffered() const;

private:
    void OnClick(BoosterButton& button);
    void RequestVideo(BoosterButton& button);
    void StepButton(BoosterButton& button);
    void StartGameWithRocketBooster();
    void StartGameWithMedalBooster();
    // Spends, counts and saves what the chosen button's mode asks, then closes: once per offer.
    void StartWith(BoosterButton& button, BoosterType result);
    void OnIVAdsAvailable(const std::string& location, bool available);
    void ReleasePause(BoosterButton& button);
    bool VideoAvailable(const std::string& location) const;
    BoosterButton* ButtonFor(const std::string& location);
    void SetContainerShown(engine::SceneObject* container, bool shown);

    engine::Ref<engine::SceneObject> watchVideoButton;
    engine::Ref<engine::SceneObject> medalButton;
    BoosterButton rocketButton;
    BoosterButton doubleCoinButton;
    int enterTimes = 0;
    float runTime = 0.0f;
    float m_popupShowTime = 5.0f;
    float videoRewardGrace = 2.0f;
    float videoTimeout = 15.0f;
    bool isEnabled = false;
    bool needDestroy = false;
    bool started = false;
    bool subscribed = false;
    engine::Ref<engine::SceneObject> m_helicopterContainer;
    engine::Ref<engine::SceneObject> m_doubleMedalsContainer;
    engine::Ref<engine::Animator> animator;
    std::string medalButtonPath, videoButtonPath, helicopterPath, doubleMedalsPath, animatorPath;
};

REGISTER_COMPONENT(PopupBooster);
