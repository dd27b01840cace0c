#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ui/BoosterItem.h"
#include "ui/HUDMgr.h"
#include "ui/MenuScene.h"
#include "ui/PopupScene.h"

namespace engine {
class SceneObject;
class Sprite;
class Template;
class Texture;
}  // namespace engine

class LoadingScreen;
class UIElement;

// The one behaviour through which the game shows everything that is not the game world: elements made from
// templates on three layers, the stack of menus and popups with its animated transitions (one at a time), the
// input blocker behind the top menu, the loading screen, the back and menu keys, the first screen after start-up
// and the heads-up display, reached through its forwarders. Its instance exists only with the game scene;
// callers ask Instance and do without when it is none.
class DialogPopup;
class RewardPopup;

class UIManager : public engine::Behaviour {
public:
    enum class ElementLayer : int { BACK = 0, FRONT = 1, OVERLAY = 2 };

    struct BoosterImage {
        UI_BOOSTER_TYPE Type = UI_BOOSTER_TYPE::END;
        std::shared_ptr<engine::Sprite> Image;
    };
    struct MenuInfo {
        MenuScene::MenuType type = MenuScene::MenuType::NONE;
        std::string name;  // template path
    };
    struct PopupInfo {
        PopupScene::PopupType type = PopupScene::PopupType::NONE;
        std::string name;
    };
    struct MenuStackItem {
        engine::Ref<MenuScene> menuScene;
        bool isPopup = false;
        bool canSeeThrough = false;
    };
    using HudPanels = HUDMgr::Panels;

    // The delay after which a covered or popped menu is hidden.
    static constexpr float CLOSE_STACK_MENU_DELAY_TIME = 0.05f;
    // How long the loading screen may stay up, in real seconds, while no full-screen ad explains the wait.
    static constexpr float DEFAULT_LOADING_TIME_LIMIT = 20.0f;
    // The most medals one advertisement reward may bring. The name and amount come from the ad library
    // unchecked; anything else than medals within this is not credited.
    static constexpr int32_t MAX_AD_REWARD_MEDALS = 10000;

    static UIManager* Instance() { return instance.Get(); }

    // Fields (object paths are children of the manager's object): "elementLayers" (three paths: back, front,
    // overlay), "displayNode", "inputBlocker", "transitionBlocker", "loadingScreen", "nativeAdsBanner",
    // "IsSkipMainMenu" (true by default), "hudPath", "menuInfos" and "popupInfos" ([{"type": name, "name":
    // template path}]), "BoosterImageList" ([{"Type": name, "Image": sprite path}]), "MissionIconList" (sprite
    // paths), "loadingTimeLimit" (seconds).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- menu stack and popups ---
    // Refused (none, nothing made, the end action never runs) while a transition runs. Otherwise the new menu,
    // before it has opened; the end action runs once it is open and on the stack.
    MenuScene* PushMenu(MenuScene::MenuType type, std::function<void()> endAction = nullptr);
    PopupScene* PushPopup(PopupScene::PopupType type, std::function<void()> endAction = nullptr);
    // Dropped with its end action while a transition runs; does nothing on an empty stack.
    void PopMenu(std::function<void()> endAction = nullptr);
    void PopAllMenu(std::function<void()> endAction = nullptr);
    MenuScene* GetTopMenu() const;
    MenuScene::MenuType GetTopMenuType() const;
    PopupScene::PopupType GetTopPopupType() const;
    bool IsMenuOnScreen() const { return !menuStack.empty(); }
    bool IsInTransition() const { return isInTransition; }
    const std::vector<MenuStackItem>& MenuStack() const { return menuStack; }
    MenuScene* SpawnMenu(MenuScene::MenuType type);
    PopupScene* SpawnPopup(PopupScene::PopupType type);
    void RefreshUI();
    // The interface sound, then the OK dialog with this title and text (none while a transition runs).
    DialogPopup* ShowOKPopup(const std::string& title, const std::string& content, SoundDefine::UI soundType);
    // The OK dialog titled with the error text, with the error sound.
    DialogPopup* ShowErrorPopup(const std::string& contentText);
    // The reward dialog: the picture, the text, and the claim as its OK.
    RewardPopup* ShowRewardPopup(std::shared_ptr<engine::Sprite> icon, const std::string& desc,
                                 std::function<void()> claimAction);
    // An advertisement cannot be shown: says why (no video, or no network). openAction runs once the dialog has
    // opened, closeAction once its OK or the back key has closed it.
    DialogPopup* PushAdsErrorPopup(std::function<void()> openAction, std::function<void()> closeAction);
    void OnGamePause();
    void OnGameResume();
    void RefreshLocalization();
    void EnableInputBlocker(MenuScene& menuScene);
    void DisableInputBlocker();

    // --- elements, templates, sprites ---
    // A copy of the template at path under the layer's parent, and its element; none when the template is
    // missing or carries no element.
    UIElement* AddUIElement(std::string_view path, ElementLayer layer);
    std::shared_ptr<const engine::Template> GetTemplate(std::string_view path) const;
    void ClearTemplate(std::string_view path);
    engine::SceneObject* GetLayer(ElementLayer layer) const;
    void LoadHUD();
    void UnloadHUD();
    void SetActiveHUD(bool value);
    HUDMgr* GetHUD() const { return hudManager.Get(); }
    std::shared_ptr<engine::Sprite> GetBoosterSprite(UI_BOOSTER_TYPE type) const;
    std::shared_ptr<engine::Sprite> GetMissionIconByName(std::string_view name) const;
    // Every active text under the manager is drawn with this font.
    void SetFont(const std::string& newFont);

    // --- loading, keys, pause and run ---
    void ShowLoading();
    void HideLoading();
    int GetLoadingCount() const { return loadingCount; }
    void SetLockBackKey(bool val) { isLockBackKey = val; }
    bool IsLockBackKey() const { return isLockBackKey; }
    bool IsSkipMainMenu() const { return IsSkipMainMenuFlag; }
    // The first screen after start-up: a run at once when the skip switch is on, else the consent menu until
    // the player has accepted it, and the main menu afterwards.
    void StartGame();
    void StartOpenPauseMenu();
    void OpenPauseMenu();
    void UnPause();
    void Quit();
    void Restart();
    void StartRun(const std::string& playerName);
    void SetUIIngame(const std::string& playerName);
    void SetAllowScreenSleep(bool value);
    void ZoomInCharacter();
    void ZoomOutCharacter();
    // The per-frame hand-over of a reward an advertisement left waiting.
    void CheckPendingReward();

    // --- heads-up display: each does nothing until a HUD is loaded ---
    void ShowIngameTopbar();
    void ShowPurchaseTopbar();
    void HidePurchaseTopbar();
    // The HUD's run bars hidden under a screen that covers the whole game (HUDMgr::SetRunBarsCovered).
    void SetRunBarsCovered(bool covered);
    void SetDashbarActive(bool show);
    void UpdateDashBar(float percentage);
    void ResetDashBar();
    void SyncPlayerStack();
    void SetCharacterEmoticon(int emoticon);
    void AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                    engine::Vector3 startPosition);
    void RemoveBooster(UI_BOOSTER_TYPE type);
    void RemoveAllBoosters();
    void ShowMissionList();
    void CloseMissionList();
    void SetPauseButtonActive(bool value);
    void ShowMissionCompleteNotification(const std::string& des, const std::string& icon, SoundDefine::UI appearSFX,
                                         SoundDefine::UI disappearSFX);
    void ClearMissionCompleteStack();
    engine::SceneObject* GetTopbarPurchaseCoin() const;
    void SetFriendTargetPanelActive(bool value);
    void SetMyBestScorePanelActive(bool value);
    void SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance);
    void UpdateMyBestScorePanel(int distance);
    // What the HUD's panels were last told (all off without a HUD).
    const HudPanels& GetHudPanels() const;

    // The rectangle handed to the online facade for a native ad, from a box's corners in screen pixels with the
    // origin at the bottom left: x, y (from the top of the screen), width and height.
    static engine::Rect NativeAdsRect(engine::Vector3 lowerLeft, engine::Vector3 upperRight, float screenHeight);

private:
    engine::Routine PushTransition(engine::Ref<MenuScene> menu, bool canSeeThrough, std::function<void()> endAction);
    engine::Routine PopTransition(std::function<void()> endAction);
    engine::Routine PopAllTransition(std::function<void()> endAction);
    engine::Routine OpenPauseMenuTransition();
    // Frees what only the popped menus held, a frame apart: objects destroyed, then resources nobody holds.
    engine::Routine CleanUp(bool afterPop);
    void SetInTransition(bool value);
    void DestroyMenu(MenuScene& menu);
    void CheckLoadingTimeOut();
    void HandleKeys();
    engine::SceneObject* FindOwnChild(const std::string& path, const char* what) const;
    void SendNativeAdsBanner();

    inline static engine::Ref<UIManager> instance;

    std::array<std::string, 3> elementLayerPaths{"Back", "Front", "Overlay"};
    std::array<engine::Ref<engine::SceneObject>, 3> elementLayers;
    std::vector<BoosterImage> BoosterImageList;
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> templateCache;
    std::vector<MenuInfo> menuInfos;
    std::map<MenuScene::MenuType, std::string> menuPathMap;
    std::vector<PopupInfo> popupInfos;
    std::map<PopupScene::PopupType, std::string> popupPathMap;
    std::string loadingScreenPath = "LoadingScreen";
    engine::Ref<LoadingScreen> loadingScreen;
    int loadingCount = 0;
    std::string nativeAdsBannerPath;
    engine::Ref<engine::SceneObject> nativeAdsBanner;
    bool IsSkipMainMenuFlag = true;
    std::vector<MenuStackItem> menuStack;
    std::string displayNodePath = "Menus";
    engine::Ref<engine::SceneObject> displayNode;
    std::string inputBlockerPath = "InputBlocker";
    engine::Ref<engine::SceneObject> inputBlocker;
    // Over the menus while a transition runs, so that a menu still opening or already closing takes no press.
    std::string transitionBlockerPath = "TransitionBlocker";
    engine::Ref<engine::SceneObject> transitionBlocker;
    bool isInTransition = false;
    std::string hudPath;
    engine::Ref<HUDMgr> hudManager;
    // Each icon under the name the missions know it by (the file name of its picture).
    std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> MissionIconList;
    bool isLockBackKey = false;
    float loadingTimeLimit = DEFAULT_LOADING_TIME_LIMIT;
    double loadingSince = 0.0;  // real time the loading screen's wait counts from
};

REGISTER_COMPONENT(UIManager);
