/*
 * Runs the game's interface from one object: a stack of menus and popups, the HUD, a counted
 * loading screen, the back and menu keys and advertisement rewards. ReadFields takes paths and
 * settings, Awake resolves them into scene objects and maps, and push and pop requests then start
 * routines that change menuStack. isInTransition is the lock they share: the push and pop routines
 * raise it first and lower it before their end action, and requests made in between are refused.
 * The routines hold menus through Refs and read them again after a wait, since a menu can go while
 * they sleep.
 */
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GameCamera.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/SoundMgr.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/TextPlaceholder.h"
#include "progression/TrackingMgr.h"
#include "ui/DialogPopup.h"
#include "ui/EnumNames.h"
#include "ui/RewardPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/NewVersionDialogs.h"
#include "ui/PlaceholderMenu.h"
#include "ui/UIElement.h"

namespace {

constexpr const char* TAG = "[UIManager] ";

// The part after the last slash: "icons/coin" gives "coin", a path without a slash comes back
// whole, and one that ends in a slash gives an empty string.
std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ReadPath(const nlohmann::json& fields, const char* key, std::string fallback) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// The names that the "Type" of a BoosterImageList entry is matched against. A booster without a
// row here is reported as unknown and gets no picture from the data.
constexpr EnumNameTable<UI_BOOSTER_TYPE, 7> BOOSTER_TYPE_NAMES{{
    {UI_BOOSTER_TYPE::SHIELD, "SHIELD"}, {UI_BOOSTER_TYPE::HELI, "HELI"}, {UI_BOOSTER_TYPE::DASH, "DASH"},
    {UI_BOOSTER_TYPE::DBCOIN, "DBCOIN"}, {UI_BOOSTER_TYPE::AIRSTRIKE, "AIRSTRIKE"},
    {UI_BOOSTER_TYPE::FULLDASH, "FULLDASH"}, {UI_BOOSTER_TYPE::END, "END"},
}};

// A missing picture is logged and returned as null. The lists filled in ReadFields keep the entry
// all the same, so a lookup can find its row and still yield null.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Warning(std::string(TAG) + "No picture \"" + path + "\"");
    return sprite;
}

// Entries {"type": name, "name": template path} of a table of templates by type.
template <class Info, class Parse>
void ReadTable(const nlohmann::json& fields, const char* key, Parse parse, std::vector<Info>& out) {
    const auto table = fields.find(key);
    if (table == fields.end() || !table->is_array()) return;
    for (const auto& entry : *table) {
        // An entry without a "type" is parsed as empty text. A row the parser does not know is
        // skipped, and the rows after it still load.
        const auto type = parse(entry.value("type", std::string()));
        if (!type) {
            engine::Log::Error(std::string(TAG) + key + " names an unknown type: " + entry.dump());
            continue;
        }
        out.push_back({*type, entry.value("name", std::string())});
    }
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------------

void UIManager::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto layers = fields.find("elementLayers"); layers != fields.end() && layers->is_array()) {
        // Paths are matched to layers by position. A layer with no entry, or with one that is not
        // text, keeps the path it had, and surplus entries are ignored.
        for (std::size_t i = 0; i < elementLayerPaths.size() && i < layers->size(); ++i) {
            if ((*layers)[i].is_string()) elementLayerPaths[i] = (*layers)[i].get<std::string>();
        }
    }
    // Each path is passed as its own fallback, so a field the data leaves out keeps its default.
    displayNodePath = ReadPath(fields, "displayNode", displayNodePath);
    inputBlockerPath = ReadPath(fields, "inputBlocker", inputBlockerPath);
    transitionBlockerPath = ReadPath(fields, "transitionBlocker", transitionBlockerPath);
    loadingScreenPath = ReadPath(fields, "loadingScreen", loadingScreenPath);
    nativeAdsBannerPath = ReadPath(fields, "nativeAdsBanner", nativeAdsBannerPath);
    hudPath = ReadPath(fields, "hudPath", hudPath);
    if (const auto skip = fields.find("IsSkipMainMenu"); skip != fields.end() && skip->is_boolean()) {
        IsSkipMainMenuFlag = skip->get<bool>();
    }
    if (const auto limit = fields.find("loadingTimeLimit"); limit != fields.end() && limit->is_number()) {
        loadingTimeLimit = limit->get<float>();
    }

    // The template tables: an entry of an unknown type is reported and left out.
    ReadTable(fields, "menuInfos", MenuScene::ParseMenuType, menuInfos);
#if !GROMBLE_CHEATS
    // The cheat menu is a developer's tool: a game built without it has no way to open it, whatever the data.
    std::erase_if(menuInfos, [](const MenuInfo& info) { return info.type == MenuScene::MenuType::MENU_CHEAT; });
#endif
    ReadTable(fields, "popupInfos", PopupScene::ParsePopupType, popupInfos);
    if (const auto images = fields.find("BoosterImageList"); images != fields.end() && images->is_array()) {
        for (const auto& entry : *images) {
            const auto type = EnumValue(BOOSTER_TYPE_NAMES, entry.value("Type", std::string()));
            if (!type) {
                engine::Log::Error(std::string(TAG) + "BoosterImageList names an unknown booster: " + entry.dump());
                continue;
            }
            BoosterImageList.push_back({*type, LoadSprite(entry.value("Image", std::string()))});
        }
    }
    if (const auto icons = fields.find("MissionIconList"); icons != fields.end() && icons->is_array()) {
        for (const auto& entry : *icons) {
            if (!entry.is_string()) continue;
            const std::string path = entry.get<std::string>();
            // The icon is filed under the last part of its path, so GetMissionIconByName is asked
            // for "coin" and not for "icons/coin". When two paths end alike, the lookup returns
            // the first.
            MissionIconList.emplace_back(FileNameOf(path), LoadSprite(path));
        }
    }
}

// An empty path means the part is not used and gives null without a log; a path that leads nowhere
// is an error in the data and is logged. The callers then either put the manager's own object in
// its place or work without the part.
engine::SceneObject* UIManager::FindOwnChild(const std::string& path, const char* what) const {
    if (path.empty()) return nullptr;
    engine::SceneObject* found = Owner().FindChild(path);
    if (found == nullptr) engine::Log::Error(std::string(TAG) + "No " + what + " \"" + path + "\" under " + Owner().Name());
    return found;
}

// Needs the paths and tables that ReadFields stored. It also clears the stack, the loading count
// and the transition lock, so the manager begins with nothing open.
void UIManager::Awake() {
    instance = this;
    // The new-version check asks its questions with our dialogs from now on.
    NewVersionScreen::SetDialogs(std::make_shared<NewVersionDialogs>());
    for (std::size_t i = 0; i < elementLayers.size(); ++i) {
        engine::SceneObject* layer = FindOwnChild(elementLayerPaths[i], "element layer");
        // Elements still appear, only without the order the layers give them.
        elementLayers[i] = layer != nullptr ? layer : &Owner();
    }
    engine::SceneObject* display = FindOwnChild(displayNodePath, "menu node");
    displayNode = display != nullptr ? display : &Owner();
    inputBlocker = FindOwnChild(inputBlockerPath, "input blocker");
    transitionBlocker = FindOwnChild(transitionBlockerPath, "transition blocker");
    if (engine::SceneObject* loading = FindOwnChild(loadingScreenPath, "loading screen")) {
        loadingScreen = loading->GetComponent<LoadingScreen>();
    }
    if (!nativeAdsBannerPath.empty()) nativeAdsBanner = FindOwnChild(nativeAdsBannerPath, "native ad box");

    templateCache.clear();
    // When a type is listed twice, the later row overwrites the earlier one.
    for (const MenuInfo& info : menuInfos) menuPathMap[info.type] = info.name;
    for (const PopupInfo& info : popupInfos) popupPathMap[info.type] = info.name;
    menuStack.clear();
    hudManager.Reset();
    isInTransition = false;
    loadingCount = 0;

    // These three come after the lookups, because they act on the objects found there: whatever
    // the scene had switched on, the blockers and the loading screen begin switched off.
    DisableInputBlocker();
    if (engine::SceneObject* blocker = transitionBlocker.Get()) blocker->SetActive(false);
    if (LoadingScreen* loading = loadingScreen.Get()) loading->SetActive(false);
}

void UIManager::Start() {
    // The box is placed once the canvas has laid itself out, which the first frame does before any Start.
    SendNativeAdsBanner();
}

void UIManager::OnDestroy() {
    // Only the registered manager clears the pointer. If a new manager's Awake has run before the
    // old one is destroyed, the new registration has to survive.
    if (instance.Get() == this) instance.Reset();
}

// Corners (100, 50) and (740, 150) on a screen 1920 high give a width of 640, a height of 100 and
// a top edge at 1920 - (50 + 100) = 1770.
engine::Rect UIManager::NativeAdsRect(engine::Vector3 lowerLeft, engine::Vector3 upperRight, float screenHeight) {
    const float width = upperRight.x - lowerLeft.x;
    const float height = upperRight.y - lowerLeft.y;
    // The facade counts from the top of the screen.
    return {lowerLeft.x, screenHeight - (lowerLeft.y + height), width, height};
}

void UIManager::SendNativeAdsBanner() {
    engine::SceneObject* box = nativeAdsBanner.Get();
    if (box == nullptr || box->GetRectTransform() == nullptr) return;
    // Entries 0 and 2 are opposite corners, taken as lower left and upper right, which is all an
    // unrotated box needs.
    const auto corners = box->GetRectTransform()->WorldCorners();
    const engine::Rect rect = NativeAdsRect(corners[0], corners[2], static_cast<float>(engine::Screen::Height()));
    SkerraWrapper::Instance().SetNativeAdsSize(rect.x, rect.y, rect.width, rect.height);
}

// ---- the frame -------------------------------------------------------------------------------------------

void UIManager::Update() {
    // The time-out is checked before the keys, so in the frame that drops a stale loading screen a
    // back press already gets through.
    CheckLoadingTimeOut();
    HandleKeys();
}

void UIManager::CheckLoadingTimeOut() {
    if (loadingCount <= 0) return;
    const double now = engine::Time::RealtimeSinceStartup();
    // A full-screen ad is a wait the player sees the reason for: its time does not count.
    if (SkerraWrapper::Instance().IsAdsOnScreen()) {
        // Restarting the clock on each frame with an ad means the limit counts from the moment the
        // ad has gone: after 40 s of ad, the wait begins again at zero.
        loadingSince = now;
        return;
    }
    if (now - loadingSince < loadingTimeLimit) return;
    engine::Log::Warning(std::string(TAG) + "The loading screen has been up for " +
                         std::to_string(static_cast<int>(now - loadingSince)) +
                         " s with no ad on screen; it goes, and the " + std::to_string(loadingCount) +
                         " waits still counted with it");
    // The whole count goes, not just one wait, because any wait left counted would keep the back
    // and menu keys dead with no loading screen to show for it.
    loadingCount = 0;
    if (LoadingScreen* loading = loadingScreen.Get()) loading->SetActive(false);
}

// The back key wins when both keys go down in the same frame. The pending reward is looked at
// last, and not at all in a frame that returns early.
void UIManager::HandleKeys() {
#if GROMBLE_CHEATS
    // A developer's way in: the menu key on the main menu, which otherwise has nothing to do there.
    if (engine::Input::GetMenuKeyDown() && !isInTransition && GetTopMenuType() == MenuScene::MenuType::MENU_MAIN) {
        PushMenu(MenuScene::MenuType::MENU_CHEAT);
        return;
    }
#endif
    if (engine::Input::GetBackKeyDown()) {
        // The lock comes before every other receiver, so while it is set even an ad on screen does
        // not get the press.
        if (isLockBackKey) {
            SkerraWrapper::ShowCannotGoBack();
            return;
        }
        engine::Log::Info("[Game] OnBackPressed");
        // The press goes to the first that can take it: the ad, then the top menu, then the pause
        // menu when there is no menu. With a loading wait counted and no ad up, it is swallowed.
        if (SkerraWrapper::Instance().IsAdsOnScreen()) {
            SkerraWrapper::Instance().HandleBackPressed();
        } else if (loadingCount == 0) {
            if (MenuScene* top = GetTopMenu()) {
                top->OnBackPressed();
                SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::BACK);
            } else {
                StartOpenPauseMenu();
            }
        }
    } else if (engine::Input::GetMenuKeyDown() && loadingCount == 0) {
        engine::Log::Info("[Game] OnMenuPressed");
        MenuScene* top = GetTopMenu();
        // Only the pause menu handles this key itself. Under any other menu the request goes on to
        // OpenPauseMenu, which turns it away because the stack is not empty.
        if (top != nullptr && top->GetMenuType() == MenuScene::MenuType::MENU_PAUSE) {
            top->OnMenuPressed();
        } else {
            StartOpenPauseMenu();
        }
    }
    CheckPendingReward();
}

void UIManager::CheckPendingReward() {
    // Everything that can postpone a reward is tested before GetPendingReward is called, so one is
    // fetched only when a dialog could be pushed right now.
    if (GameSettingMgr::Instance().IsDisabledAds() || isInTransition) return;
    // A reward waits in the facade's queue while a run's own screens or another dialog are up.
    switch (GetTopMenuType()) {
        // NONE stands for an empty stack, as during a run, and also for a top entry whose menu no
        // longer exists.
        case MenuScene::MenuType::NONE:
        case MenuScene::MenuType::MENU_REVIVE:
        case MenuScene::MenuType::MENU_RESULT:
        case MenuScene::MenuType::MENU_RESUME:
        case MenuScene::MenuType::POPUP: return;
        default: break;
    }
    const auto reward = SkerraWrapper::Instance().GetPendingReward();
    if (!reward) return;
    // Accepted are "medals" in amounts from 1 to MAX_AD_REWARD_MEDALS, both included. Anything
    // else is logged and dropped, with neither dialog nor credit.
    if (reward->name != "medals" || reward->amount <= 0 || reward->amount > MAX_AD_REWARD_MEDALS) {
        engine::Log::Warning(std::string(TAG) + "Dropped an advertisement reward of " +
                             std::to_string(reward->amount) + " \"" + reward->name + "\"");
        return;
    }
    // Copied out so that the lambda holds a plain number: it runs at the end of the push
    // transition, when this method's reward may be long gone.
    const int32_t amount = reward->amount;
    // Credited and saved as soon as the dialog is up, so closing the game then loses nothing.
    auto credit = [amount] {
        GameSave& save = GameSave::Instance();
        save.AddMedalAmount(amount);
        save.Save();
        SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLAIM);
        TrackingMgr::Instance().CurrencyItemIncomes(TrackingEvents::TRACKING_INCOME_SOURCE_AD_REWARD, 0, amount, "",
                                                    0, 0);
    };
    // The credit travels as the end action, so PushTransition runs it after the dialog has opened
    // and gone onto the stack.
    auto* dialog = dynamic_cast<DialogPopup*>(PushPopup(PopupScene::PopupType::POPUP_OK, std::move(credit)));
    if (dialog == nullptr) return;
    const Localization& texts = Localization::Instance();
    dialog->SetContent(PopupScene::PopupType::POPUP_OK, texts.GetString("UI_REWARD_POPUP"),
                       FillPlaceholder(texts.GetString("UI_REWARD_MEDALS"), std::to_string(amount)), false);
}

// ---- the stack -------------------------------------------------------------------------------------------

MenuScene* UIManager::GetTopMenu() const { return menuStack.empty() ? nullptr : menuStack.back().menuScene.Get(); }

MenuScene::MenuType UIManager::GetTopMenuType() const {
    const MenuScene* top = GetTopMenu();
    return top != nullptr ? top->GetMenuType() : MenuScene::MenuType::NONE;
}

// The kind of popup on top, or NONE when the top is a full menu or missing. A top that reports
// POPUP but is not a PopupScene also gives NONE.
PopupScene::PopupType UIManager::GetTopPopupType() const {
    const MenuScene* top = GetTopMenu();
    if (top == nullptr || top->GetMenuType() != MenuScene::MenuType::POPUP) return PopupScene::PopupType::NONE;
    const auto* popup = dynamic_cast<const PopupScene*>(top);
    return popup != nullptr ? popup->GetPopupType() : PopupScene::PopupType::NONE;
}

// The flag and the blocker object are switched together. The object is optional; the flag is what
// push and pop requests test.
void UIManager::SetInTransition(bool value) {
    isInTransition = value;
    if (engine::SceneObject* blocker = transitionBlocker.Get()) blocker->SetActive(value);
}

namespace {

// An instance of the template at path under parent, inactive, and its component of type T; none (with a log
// line, and no object left behind) when the path is missing or the template lacks the component.
template <class T>
T* SpawnFrom(const UIManager& manager, const std::string* path, const std::string& what, engine::SceneObject* parent) {
    if (path == nullptr || path->empty()) {
        engine::Log::Error(std::string(TAG) + "No template for " + what);
        return nullptr;
    }
    const auto source = manager.GetTemplate(*path);
    if (!source) {
        engine::Log::Error(std::string(TAG) + "No template \"" + *path + "\" for " + what);
        return nullptr;
    }
    engine::SceneObject* node = source->Instantiate(parent);
    if (node == nullptr) return nullptr;
    // Kept inactive from the start, so the instance stays out of sight until the push routine
    // opens it.
    node->SetActive(false);
    T* component = node->GetComponent<T>();
    if (component == nullptr) {
        engine::Log::Error(std::string(TAG) + "The template \"" + *path + "\" for " + what + " is no menu");
        // The caller receives only null and could not remove the instance itself, so it is
        // destroyed here.
        node->Destroy();
    }
    return component;
}

}  // namespace

MenuScene* UIManager::SpawnMenu(MenuScene::MenuType type) {
    const auto path = menuPathMap.find(type);
    // A type without a row is handed on as a null path, which SpawnFrom reports in the same way as
    // an empty one.
    return SpawnFrom<MenuScene>(*this, path != menuPathMap.end() ? &path->second : nullptr,
                                MenuScene::MenuTypeName(type), displayNode.Get());
}

PopupScene* UIManager::SpawnPopup(PopupScene::PopupType type) {
    const auto path = popupPathMap.find(type);
    return SpawnFrom<PopupScene>(*this, path != popupPathMap.end() ? &path->second : nullptr,
                                 PopupScene::PopupTypeName(type), displayNode.Get());
}

// Returns the new menu while its opening may still be running, or null when the push is refused or
// the template is unusable. On null, endAction is not called. Work that needs the menu fully open
// belongs in endAction, not after this call.
MenuScene* UIManager::PushMenu(MenuScene::MenuType type, std::function<void()> endAction) {
    // Tested before spawning, so a refused push leaves no instance behind.
    if (isInTransition) {
        engine::Log::Info(std::string(TAG) + "Refused to push " + MenuScene::MenuTypeName(type) +
                          ": a transition runs");
        return nullptr;
    }
    MenuScene* menu = SpawnMenu(type);
    if (menu == nullptr) return nullptr;
    StartRoutine(PushTransition(menu, menu->CanSeeThrough(), std::move(endAction)));
    return menu;
}

PopupScene* UIManager::PushPopup(PopupScene::PopupType type, std::function<void()> endAction) {
    if (isInTransition) {
        engine::Log::Info(std::string(TAG) + "Refused to push " + PopupScene::PopupTypeName(type) +
                          ": a transition runs");
        return nullptr;
    }
    PopupScene* popup = SpawnPopup(type);
    if (popup == nullptr) return nullptr;
    engine::Log::Info("Push Popup Successfully");
    // Over a full menu a popup lets it show; over another popup it hides the one below.
    const bool seeThrough = popup->CanSeeThrough() && (menuStack.empty() || !menuStack.back().isPopup);
    // On an empty stack or over a full menu the popup's own CanSeeThrough decides. Over another
    // popup the value is always false, so the lower one is closed now and opened again on the pop.
    StartRoutine(PushTransition(popup, seeThrough, std::move(endAction)));
    return popup;
}

// The parameters are taken by value because the routine outlives the call that started it. The
// menu comes as a Ref, so that one destroyed during a wait reads as null here instead of leaving a
// dangling pointer.
engine::Routine UIManager::PushTransition(engine::Ref<MenuScene> menu, bool canSeeThrough,
                                          std::function<void()> endAction) {
    SetInTransition(true);
    DisableInputBlocker();

    // The menu below stays on the stack: visible under a see-through menu, hidden a moment after otherwise.
    if (MenuScene* below = GetTopMenu()) {
        if (canSeeThrough) {
            below->SetIsShown(false);
        } else {
            co_await below->CloseMenuDelay(CLOSE_STACK_MENU_DELAY_TIME, false);
        }
    }

    if (menu) {
        // The menu gets its creation call before it is opened, so what it sets up there is ready
        // when it appears.
        menu->OnCreateMenu();
        co_await menu->OpenMenu();
    }
    // Only a menu that survived its opening goes onto the stack. Until the entry is added,
    // GetTopMenu still names the menu below.
    if (MenuScene* opened = menu.Get()) {
        EnableInputBlocker(*opened);
        // canSeeThrough is stored with the entry, because PopTransition has to undo exactly the
        // choice made above for the menu below.
        menuStack.push_back({opened, opened->IsPopup(), canSeeThrough});
    }
    co_await engine::Resources::UnloadUnusedAsync();

    // Unlocked before the end action runs, so that the action can itself push or pop a menu.
    SetInTransition(false);
    if (endAction) endAction();
    if (MenuScene* opened = menu.Get()) {
        engine::Log::Info(std::string(TAG) + "Push menu " + opened->Owner().Name());
        engine::EventLog::Instance().Record(engine::EventLog::MENU, "push " + opened->Owner().Name());
    }
}

void UIManager::PopMenu(std::function<void()> endAction) {
    // Unlike a refused push, this is silent. The end action is not kept for later either, so a
    // caller cannot rely on it being run.
    if (isInTransition) return;
    // Nothing to close: nothing happens, the end action included.
    if (menuStack.empty()) {
        engine::Log::Warning(std::string(TAG) + "Pop menu asked with no menu on screen");
        return;
    }
    StartRoutine(PopTransition(std::move(endAction)));
}

void UIManager::DestroyMenu(MenuScene& menu) {
    // The menu is told first, while its object and parts are still there to be used.
    menu.OnDestroyMenu();
    menu.Owner().Destroy();
}

engine::Routine UIManager::PopTransition(std::function<void()> endAction) {
    SetInTransition(true);
    DisableInputBlocker();

    // Copied before pop_back, since the routine needs the menu and its flag across the waits
    // below. The entry must exist, which PopMenu has checked. From here on GetTopMenu already
    // names the menu underneath.
    const MenuStackItem popped = menuStack.back();
    menuStack.pop_back();
    if (menuStack.empty()) {
        // The last menu leaves with its hide animation.
        if (MenuScene* last = popped.menuScene.Get()) co_await last->CloseMenu();
        // Read a second time because the hide animation takes frames in which the menu may have
        // been destroyed.
        if (MenuScene* last = popped.menuScene.Get()) DestroyMenu(*last);
        co_await engine::NextFrame{};
    } else {
        // A menu over another is hidden a moment later, with no animation, and goes; the one below comes back.
        if (MenuScene* top = popped.menuScene.Get()) co_await top->CloseMenuDelay(CLOSE_STACK_MENU_DELAY_TIME, true);
        const engine::Ref<MenuScene> below = menuStack.back().menuScene;
        if (below) {
            // This reverses what the push did. Under a see-through menu the lower one was never
            // closed and is only marked as shown again; otherwise it was closed and has to be
            // opened.
            if (popped.canSeeThrough) {
                below->SetIsShown(true);
            } else {
                co_await below->OpenMenu();
            }
        }
        const engine::Ref<MenuScene> closing = popped.menuScene;
        while (closing && closing->IsInAnimation()) co_await engine::NextFrame{};
        // The blocker was taken back to the manager at the start of the pop. It now goes under the
        // uncovered menu, once the popped one has finished its animation or is gone.
        if (MenuScene* shown = below.Get()) EnableInputBlocker(*shown);
    }
    co_await CleanUp(true);

    SetInTransition(false);
    if (endAction) endAction();
    engine::Log::Info(std::string(TAG) + "Pop menu");
    engine::EventLog::Instance().Record(engine::EventLog::MENU, "pop");
}

// Unlike PopMenu, this accepts an empty stack: the routine then waits a frame, cleans up and still
// runs endAction. A caller can therefore use it to carry on from whatever was open.
void UIManager::PopAllMenu(std::function<void()> endAction) {
    if (isInTransition) return;
    StartRoutine(PopAllTransition(std::move(endAction)));
}

engine::Routine UIManager::PopAllTransition(std::function<void()> endAction) {
    SetInTransition(true);
    DisableInputBlocker();

    if (menuStack.empty()) {
        co_await engine::NextFrame{};
    } else {
        // Only the top menu is seen to close; the covered ones go at once.
        const engine::Ref<MenuScene> top = menuStack.back().menuScene;
        menuStack.pop_back();
        if (top) co_await top->CloseMenu();
        if (MenuScene* last = top.Get()) DestroyMenu(*last);
        while (!menuStack.empty()) {
            const engine::Ref<MenuScene> next = menuStack.back().menuScene;
            // Each entry leaves the stack before its menu is destroyed, so code run by
            // OnDestroyMenu does not find the dying menu on top. The order is from the top down.
            menuStack.pop_back();
            if (MenuScene* covered = next.Get()) DestroyMenu(*covered);
        }
    }
    co_await CleanUp(true);

    SetInTransition(false);
    if (endAction) endAction();
    engine::Log::Info(std::string(TAG) + "Pop menu");
    engine::EventLog::Instance().Record(engine::EventLog::MENU, "pop");
}

engine::Routine UIManager::CleanUp(bool afterPop) {
    // The popped objects go at the end of the frame; what only they held can be released from the next.
    if (afterPop) co_await engine::NextFrame{};
    co_await engine::Resources::UnloadUnusedAsync();
}

DialogPopup* UIManager::ShowOKPopup(const std::string& title, const std::string& content, SoundDefine::UI soundType) {
    // NONE is how a caller asks for no sound, not a sound to look for.
    if (soundType != SoundDefine::UI::NONE) SoundMgr::Instance().PlaySFX_UI(soundType);
    auto* dialog = dynamic_cast<DialogPopup*>(PushPopup(PopupScene::PopupType::POPUP_OK));
    // PushPopup hands back the instance before its opening has to be over, so the texts are set
    // here at once rather than in an end action. Null means that the push was refused or that the
    // template holds no DialogPopup.
    if (dialog != nullptr) dialog->SetContent(PopupScene::PopupType::POPUP_OK, title, content, false);
    return dialog;
}

DialogPopup* UIManager::ShowErrorPopup(const std::string& contentText) {
    return ShowOKPopup(Localization::Instance().GetString("UI_ERROR"), contentText, SoundDefine::UI::ERROR);
}

RewardPopup* UIManager::ShowRewardPopup(std::shared_ptr<engine::Sprite> icon, const std::string& desc,
                                        std::function<void()> claimAction) {
    auto* popup = dynamic_cast<RewardPopup*>(PushPopup(PopupScene::PopupType::POPUP_REWARD));
    // claimAction is given to the popup with its content and not to PushPopup, which would run it
    // as soon as the popup had opened.
    if (popup != nullptr) popup->SetContent(std::move(icon), desc, std::move(claimAction));
    return popup;
}

// openAction runs when the dialog has opened, while closeAction is handed to the dialog itself.
// When null is returned there is no dialog, and neither of them is called here.
DialogPopup* UIManager::PushAdsErrorPopup(std::function<void()> openAction, std::function<void()> closeAction) {
    // Read once, so that title and description come from the same pair even if the connection
    // changes in between: the NO_ADS texts when online, the NO_INTERNET texts when not.
    const bool online = SkerraWrapper::Instance().IsOnline();
    const Localization& texts = Localization::Instance();
    const std::string title = texts.GetString(online ? "ADS_ERROR_NO_ADS_TITLE" : "ADS_ERROR_NO_INTERNET_TITLE");
    // Without a title there is nothing to show, so this leaves before the error sound is played.
    if (title.empty()) return nullptr;
    const std::string description = texts.GetString(online ? "ADS_ERROR_NO_ADS_DES" : "ADS_ERROR_NO_INTERNET_DES");
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::ERROR);
    auto* dialog = dynamic_cast<DialogPopup*>(PushPopup(PopupScene::PopupType::POPUP_OK, std::move(openAction)));
    if (dialog == nullptr) return nullptr;
    dialog->SetContent(PopupScene::PopupType::POPUP_OK, title, description, false);
    dialog->SetAction(nullptr, nullptr, std::move(closeAction));
    return dialog;
}

// Only the top menu is refreshed; the covered ones keep what they show.
void UIManager::RefreshUI() {
    if (MenuScene* top = GetTopMenu()) top->RefreshUI();
}

void UIManager::OnGamePause() {
    if (MenuScene* top = GetTopMenu()) top->OnGamePaused();
}

// Pause and resume each go to the menu on top at that moment, so a menu opened in between gets the
// resume without having had the pause.
void UIManager::OnGameResume() {
    if (MenuScene* top = GetTopMenu()) top->OnGameResumed();
}

// The whole stack is covered here, not just the top: a covered menu comes back as the same
// instance and would otherwise still show the old language.
void UIManager::RefreshLocalization() {
    for (auto entry = menuStack.rbegin(); entry != menuStack.rend(); ++entry) {
        if (MenuScene* menu = entry->menuScene.Get()) menu->UpdateLocalization();
    }
    if (HUDMgr* hud = hudManager.Get()) {
        hud->UpdateLocalization();
        hud->RestartMedalCounter();
    }
}

void UIManager::EnableInputBlocker(MenuScene& menuScene) {
    engine::SceneObject* blocker = inputBlocker.Get();
    if (blocker == nullptr) return;
    // First under the menu: drawn behind the menu's own content, in front of everything below it.
    blocker->SetParent(&menuScene.Owner(), false);
    blocker->SetAsFirstSibling();
    blocker->SetActive(true);
}

// There is a single blocker, lent to one menu at a time as its child. The transitions call this
// before they close anything, because a blocker still under a menu would be destroyed along with
// it.
void UIManager::DisableInputBlocker() {
    engine::SceneObject* blocker = inputBlocker.Get();
    if (blocker == nullptr) return;
    blocker->SetParent(&Owner(), false);
    blocker->SetAsFirstSibling();
    blocker->SetActive(false);
}

// ---- elements and templates ------------------------------------------------------------------------------

engine::SceneObject* UIManager::GetLayer(ElementLayer layer) const {
    const auto index = static_cast<std::size_t>(layer);
    // A value beyond the last layer gives null instead of reading past the array.
    return index < elementLayers.size() ? elementLayers[index].Get() : nullptr;
}

std::shared_ptr<const engine::Template> UIManager::GetTemplate(std::string_view path) const {
    return engine::Resources::Load<engine::Template>(path);
}

// Returns the UIElement on the new instance, or null when there is no template or no such
// component. The manager keeps no record of the element, so whoever asked for it also has to take
// it away, as UnloadHUD does.
UIElement* UIManager::AddUIElement(std::string_view path, ElementLayer layer) {
    const auto source = GetTemplate(path);
    if (!source) {
        engine::Log::Error(std::string(TAG) + "No UI template \"" + std::string(path) + "\"");
        return nullptr;
    }
    engine::SceneObject* node = source->Instantiate(GetLayer(layer));
    return node != nullptr ? node->GetComponent<UIElement>() : nullptr;
}

void UIManager::ClearTemplate(std::string_view path) {
    if (auto found = templateCache.find(path); found != templateCache.end()) templateCache.erase(found);
}

void UIManager::LoadHUD() {
    // One HUD at a time: while one is loaded, a further call does nothing.
    if (hudManager) return;
    UIElement* element = AddUIElement(hudPath, ElementLayer::BACK);
    // AddUIElement finds the component by its base type, so the cast is what proves that the
    // template really carries a HUDMgr.
    hudManager = dynamic_cast<HUDMgr*>(element);
    if (element != nullptr && !hudManager) {
        engine::Log::Error(std::string(TAG) + "The HUD template \"" + hudPath + "\" carries no HUD");
    }
}

void UIManager::UnloadHUD() {
    if (HUDMgr* hud = hudManager.Get()) hud->Owner().Destroy();
    // Cleared at once, because the destroyed object lasts until the end of the frame. Calls made
    // in the meantime then find no HUD rather than one on its way out.
    hudManager.Reset();
    engine::Resources::UnloadUnusedAsync();
}

void UIManager::SetActiveHUD(bool value) {
    if (HUDMgr* hud = hudManager.Get()) hud->Owner().SetActive(value);
}

// The first entry of the type wins. Null means either that the booster is not listed or that its
// picture could not be loaded.
std::shared_ptr<engine::Sprite> UIManager::GetBoosterSprite(UI_BOOSTER_TYPE type) const {
    for (const BoosterImage& entry : BoosterImageList) {
        if (entry.Type == type) return entry.Image;
    }
    return nullptr;
}

std::shared_ptr<engine::Sprite> UIManager::GetMissionIconByName(std::string_view name) const {
    for (const auto& [iconName, sprite] : MissionIconList) {
        if (iconName == name) return sprite;
    }
    return nullptr;
}

// Reaches the texts that exist now; a menu spawned later brings the font of its own template.
void UIManager::SetFont(const std::string& newFont) {
    for (engine::Text* text : Owner().GetComponentsInChildren<engine::Text>()) text->font = newFont;
}

// ---- loading, keys, pause and run ------------------------------------------------------------------------

void UIManager::ShowLoading() {
    // Calls are counted, so two ShowLoading need two HideLoading. Only the first starts the clock:
    // with waits begun at 0 s and 10 s, the time limit still runs from 0.
    if (loadingCount++ == 0) {
        loadingSince = engine::Time::RealtimeSinceStartup();
        if (LoadingScreen* loading = loadingScreen.Get()) loading->SetActive(true);
    }
}

void UIManager::HideLoading() {
    // A call with nothing counted is ignored, such as the late end of a wait that the time-out has
    // already dropped. Below zero, the next ShowLoading would not bring the screen up.
    if (loadingCount <= 0) return;
    if (--loadingCount == 0) {
        if (LoadingScreen* loading = loadingScreen.Get()) loading->SetActive(false);
    }
}

void UIManager::StartGame() {
    if (IsSkipMainMenuFlag) {
        if (Game* game = Game::Instance()) game->StartRun();
        return;
    }
    // A missing key and a stored value other than 1 both count as not consented and lead to the
    // consent menu.
    const bool consented = engine::Prefs::HasKey("isShowedConsent") && engine::Prefs::GetInt("isShowedConsent") == 1;
    PushMenu(consented ? MenuScene::MenuType::MENU_MAIN : MenuScene::MenuType::MENU_CONSENT);
}

void UIManager::StartOpenPauseMenu() {
    if (isInTransition) return;
    StartRoutine(OpenPauseMenuTransition());
}

engine::Routine UIManager::OpenPauseMenuTransition() {
    // The lock is held through the wait, so no menu opens meanwhile and a second key press does
    // not start a second wait.
    SetInTransition(true);
    // An environment or hero change plays to its end before the game can stop for the pause menu.
    while (Game::Instance() != nullptr && Game::Instance()->IsInGameTransition()) co_await engine::NextFrame{};
    // It has to come down before OpenPauseMenu, since that method and PushMenu both refuse to act
    // under the lock.
    SetInTransition(false);
    // The game is looked up again because the run may have ended during the wait.
    if (Game* game = Game::Instance(); game != nullptr && game->IsPlaying()) OpenPauseMenu();
}

void UIManager::OpenPauseMenu() {
    // Both tests come before the game is paused: turning back after that would leave it stopped
    // with no pause menu to resume from.
    if (!menuStack.empty() || isInTransition) return;
    Game::Pause();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::PAUSE);
    PushMenu(MenuScene::MenuType::MENU_PAUSE);
}

void UIManager::UnPause() { Game::Unpause(); }

void UIManager::Quit() {
    if (Game* game = Game::Instance()) game->Quit();
}

// Goes to the HUD alone; neither the menu stack nor the game is touched here.
void UIManager::Restart() {
    if (HUDMgr* hud = hudManager.Get()) hud->Restart();
}

// The HUD has to be loaded already, because the top bar and stack calls inside SetUIIngame do
// nothing without one.
void UIManager::StartRun(const std::string& playerName) {
    GameSave::Instance().SaveLastMedal();
    SetUIIngame(playerName);
    ZoomOutCharacter();
}

void UIManager::SetUIIngame(const std::string& playerName) {
    (void)playerName;
    SetAllowScreenSleep(true);
    ShowIngameTopbar();
    SyncPlayerStack();
    SoundMgr::Instance().PlayEnvironmentSound(1.5f);
}

void UIManager::SetAllowScreenSleep(bool value) {
    // True leaves the screen's sleep to the player's system setting, false keeps the screen on.
    engine::Screen::SetSleepTimeout(value ? engine::Screen::SYSTEM_SETTING : engine::Screen::NEVER_SLEEP);
}

void UIManager::ZoomInCharacter() {
    if (Game* game = Game::Instance()) game->SetGameCameraState(CameraState::Menu, 1.0f);
}

void UIManager::ZoomOutCharacter() {
    if (Game* game = Game::Instance()) game->SetGameCameraState(CameraState::MenuEnd, 1.0f);
}

// ---- heads-up display ------------------------------------------------------------------------------------

void UIManager::ShowIngameTopbar() {
    // From here down, calls are passed to the HUD when there is one and dropped when there is not,
    // so callers need no check of their own. Nothing is stored for later: a booster added before
    // LoadHUD does not appear afterwards.
    if (HUDMgr* hud = hudManager.Get()) hud->ShowIngameTopbar();
}
void UIManager::SetRunBarsCovered(bool covered) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetRunBarsCovered(covered);
}

void UIManager::ShowPurchaseTopbar() {
    if (HUDMgr* hud = hudManager.Get()) hud->ShowPurchaseTopbar();
}
void UIManager::HidePurchaseTopbar() {
    if (HUDMgr* hud = hudManager.Get()) hud->HidePurchaseTopbar();
}
void UIManager::SetDashbarActive(bool show) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetDashbarActive(show);
}
void UIManager::UpdateDashBar(float percentage) {
    if (HUDMgr* hud = hudManager.Get()) hud->UpdateDashBar(percentage);
}
void UIManager::ResetDashBar() {
    if (HUDMgr* hud = hudManager.Get()) hud->ResetDashBar();
}
void UIManager::SyncPlayerStack() {
    if (HUDMgr* hud = hudManager.Get()) hud->SyncPlayerStack();
}
void UIManager::SetCharacterEmoticon(int emoticon) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetCharacterEmoticon(emoticon);
}
void UIManager::AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                           engine::Vector3 startPosition) {
    if (HUDMgr* hud = hudManager.Get()) hud->AddBooster(type, activeTime, appearType, startPosition);
}
void UIManager::RemoveBooster(UI_BOOSTER_TYPE type) {
    if (HUDMgr* hud = hudManager.Get()) hud->RemoveBooster(type);
}
void UIManager::RemoveAllBoosters() {
    if (HUDMgr* hud = hudManager.Get()) hud->RemoveAllBoosters();
}
void UIManager::ShowMissionList() {
    if (HUDMgr* hud = hudManager.Get()) hud->ShowMissionList();
}
void UIManager::CloseMissionList() {
    if (HUDMgr* hud = hudManager.Get()) hud->CloseMissionList();
}
void UIManager::SetPauseButtonActive(bool value) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetPauseButtonActive(value);
}
void UIManager::ShowMissionCompleteNotification(const std::string& des, const std::string& icon,
                                                SoundDefine::UI appearSFX, SoundDefine::UI disappearSFX) {
    if (HUDMgr* hud = hudManager.Get()) hud->ShowMissionCompleteNotification(des, icon, appearSFX, disappearSFX);
}
void UIManager::ClearMissionCompleteStack() {
    if (HUDMgr* hud = hudManager.Get()) hud->ClearMissionCompleteStack();
}
engine::SceneObject* UIManager::GetTopbarPurchaseCoin() const {
    // The object belongs to the HUD, so the pointer must not be kept beyond UnloadHUD. Without a
    // HUD it is null.
    const HUDMgr* hud = hudManager.Get();
    return hud != nullptr ? hud->GetTopbarPurchaseCoin() : nullptr;
}
void UIManager::SetFriendTargetPanelActive(bool value) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetFriendTargetPanelActive(value);
}
void UIManager::SetMyBestScorePanelActive(bool value) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetMyBestScorePanelActive(value);
}
void UIManager::SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance) {
    if (HUDMgr* hud = hudManager.Get()) hud->SetupFriendTargetPanelActive(texture, distance);
}
void UIManager::UpdateMyBestScorePanel(int distance) {
    if (HUDMgr* hud = hudManager.Get()) hud->UpdateMyBestScorePanel(distance);
}

const UIManager::HudPanels& UIManager::GetHudPanels() const {
    // Static because the method returns a reference, and a plain local would be gone on return.
    // Callers without a HUD read a default-built set of panels instead of having to test for null.
    static const HudPanels NONE;
    const HUDMgr* hud = hudManager.Get();
    return hud != nullptr ? hud->GetPanels() : NONE;
}
