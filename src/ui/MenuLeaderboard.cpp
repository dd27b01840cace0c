/*
 * Runs the leaderboard menu from opening to closing: it queries the online wrapper for a tab's
 * entries, builds rows from templates and pins copies of the player's row. ChangeTab clears the
 * list, notes the query in pendingRequests and raises a loading screen; OnGetLeaderboard matches
 * the answer to that note, fills the rows if the tab is still current, and ends the wait. The
 * Facebook button adds a log-in whose last answer loads the current tab again. Handlers are
 * registered on the wrapper under this object, so they must be removed before the menu goes away.
 */
#include "ui/MenuLeaderboard.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "progression/GameSettingMgr.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/LeaderBoardElement.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuLeaderboard, OnScrollChanged);
REGISTER_UI_HANDLER(MenuLeaderboard, OnGlobalButtonClick);
REGISTER_UI_HANDLER(MenuLeaderboard, OnFriendsButtonClick);
REGISTER_UI_HANDLER(MenuLeaderboard, OnBackButtonClick);
REGISTER_UI_HANDLER(MenuLeaderboard, OnFacebookButtonClick);

namespace {

constexpr const char* TAG = "[Game] ";

const char* ResultName(SkerraWrapper::LBResultCode code) {
    switch (code) {
        case SkerraWrapper::LBResultCode::SUCCESS: return "SUCCESS";
        case SkerraWrapper::LBResultCode::FAIL_EMPTY_RESULT: return "FAIL_EMPTY_RESULT";
        case SkerraWrapper::LBResultCode::FAIL_NO_LEADERBOARD: return "FAIL_NO_LEADERBOARD";
        case SkerraWrapper::LBResultCode::FAIL_PARSE_RESPONSE_ERROR: return "FAIL_PARSE_RESPONSE_ERROR";
        case SkerraWrapper::LBResultCode::FAIL_INTERNAL_ERROR: return "FAIL_INTERNAL_ERROR";
        case SkerraWrapper::LBResultCode::FAIL_UNKNOWN_REASON: return "FAIL_UNKNOWN_REASON";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new code is not handled.
    return "FAIL_UNKNOWN_REASON";
}

void DestroyChildren(engine::SceneObject* parent) {
    if (parent == nullptr) return;
    // Runs from the last child to the first, so the indices still to visit stay valid even if
    // Destroy takes a child out of the list at once. The unsigned index is tested before 1 is
    // subtracted, so an empty parent does not wrap around.
    for (std::size_t i = parent->ChildCount(); i > 0; --i) parent->Child(i - 1)->Destroy();
}

bool LoggedIn() { return SkerraWrapper::Instance().IsFacebookLoggedIn(); }

}  // namespace

std::string MenuLeaderboard::TabName(Type tab) {
    switch (tab) {
        case Type::GLOBAL: return "GLOBAL";
        case Type::FRIENDS: return "FRIENDS";
        case Type::NONE: return "NONE";
    }
    return "NONE";
}

// Row templates are only noted as paths here and loaded in Awake, which therefore has to run
// afterwards; the two tab sprites are loaded right away.
void MenuLeaderboard::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    commonPath = ui_binding::ReadString(fields, "rankRowCommonTemplate");
    firstPath = ui_binding::ReadString(fields, "rankRowFirstTemplate");
    currentPlayerPath = ui_binding::ReadString(fields, "rankRowCurrentPlayerTemplate");
    emptyPath = ui_binding::ReadString(fields, "rankRowEmtyTemplate");
    activeTabSprite = ui_binding::LoadSprite(ui_binding::ReadString(fields, "activeTabSprite"), "MenuLeaderboard");
    deactiveTabSprite = ui_binding::LoadSprite(ui_binding::ReadString(fields, "deactiveTabSprite"), "MenuLeaderboard");
}

void MenuLeaderboard::Awake() {
    MenuScene::Awake();
    const auto load = [](const std::string& path) -> std::shared_ptr<const engine::Template> {
        // An empty path means the layout sets no such row and is not logged as an error. Either
        // way a null template makes AddRow skip those rows instead of failing.
        if (path.empty()) return nullptr;
        auto loaded = engine::Resources::Load<engine::Template>(path);
        if (!loaded) engine::Log::Error(std::string(TAG) + "MenuLeaderboard: no row template " + path);
        return loaded;
    };
    rankRowCommonTemplate = load(commonPath);
    rankRowFirstTemplate = load(firstPath);
    rankRowCurrentPlayerTemplate = load(currentPlayerPath);
    rankRowEmtyTemplate = load(emptyPath);
    rankContentContainer = MenuParts::Find(*this, "rankContentContainer");
    topRankPanel = MenuParts::Find(*this, "topRankPanel");
    botRankPanel = MenuParts::Find(*this, "botRankPanel");
    playerContainer = MenuParts::Find(*this, "playerContainer");
    loginContainer = MenuParts::Find(*this, "loginContainer");
    fullRankContainer = MenuParts::Find(*this, "fullRankContainer");
    scrollBar = MenuParts::Find(*this, "scrollBar");
    globalButton = MenuParts::Find<engine::Button>(*this, "globalButton");
    friendButton = MenuParts::Find<engine::Button>(*this, "friendButton");
    FBConnectText = MenuParts::Find<engine::Text>(*this, "FBConnectText");
    ContentContainer = MenuParts::Find(*this, "ContentContainer");
    // The size is taken before ChangeTab alters it. Every later resize starts from this value, so
    // switching tabs back and forth does not shrink the list further each time.
    if (engine::SceneObject* content = ContentContainer.Get(); content != nullptr && content->GetRectTransform()) {
        ContentOriginalSize = content->GetRectTransform()->sizeDelta;
    }
}

void MenuLeaderboard::OnCreateMenu() {
    currentTab = Type::NONE;
    Game::Pause();
    // Records that this menu owes one Unpause. OnDestroyMenu and OnDestroy may both run, and
    // whichever comes first pays it and clears the flag.
    paused = true;
}

void MenuLeaderboard::OnDestroyMenu() {
    UnregisterHandlers();
    // With the handlers gone, answers still pending can no longer take their loading screens down,
    // so the ones still held are released here.
    ReleaseLoading();
    if (paused) Game::Unpause();
    paused = false;
}

// Also when the menu goes with its scene, or under a pop-all that skips the close steps: the online side must
// never call a menu that is gone.
void MenuLeaderboard::OnDestroy() {
    UnregisterHandlers();
    if (paused) Game::Unpause();
    paused = false;
}

// A handler is identified by the object and the member function together, so each of these pairs
// must match the one used when registering.
void MenuLeaderboard::UnregisterHandlers() {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    wrapper.UnRegisterGetLeaderboardCallback({this, &MenuLeaderboard::OnGetLeaderboard});
    wrapper.UnregisterFacebookLoginStatusChangedCallback({this, &MenuLeaderboard::OnFacebookLoginStatusChanged});
    wrapper.UnregisterFacebookLoginOrrinCallback({this, &MenuLeaderboard::OnFacebookLoginOrrin});
}

// Pointcuts are triggered only while ads are enabled and a game exists whose basic tutorial is
// finished.
bool MenuLeaderboard::PointcutAllowed() {
    const Game* game = Game::Instance();
    return !GameSettingMgr::Instance().IsDisabledAds() && game != nullptr && game->FinishBasicTutorial();
}

void MenuLeaderboard::OnStartOpenMenu() {
    isNeedGetAnchorPos = true;
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    // Removing the handler before adding it keeps a single registration if the menu is opened
    // again; a doubled one would handle each answer twice.
    wrapper.UnRegisterGetLeaderboardCallback({this, &MenuLeaderboard::OnGetLeaderboard});
    wrapper.RegisterGetLeaderboardCallback({this, &MenuLeaderboard::OnGetLeaderboard});
    if (PointcutAllowed()) wrapper.TriggerPointcut("enter_section_leaderboards_banner");
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::GOO);
}

void MenuLeaderboard::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    wrapper.HideBanner();
    wrapper.UnRegisterGetLeaderboardCallback({this, &MenuLeaderboard::OnGetLeaderboard});
}

void MenuLeaderboard::Update() {
    // The first load waits for the opening animation to end, and the flag is cleared first so that
    // it happens once per opening.
    if (isNeedGetAnchorPos && !isInAnimation) {
        isNeedGetAnchorPos = false;
        ChangeTab(Type::GLOBAL);
    }
}

// ---- tabs ----------------------------------------------------------------------------------------------------

void MenuLeaderboard::ShowTabPicture(engine::Button* button, bool active) {
    if (button == nullptr) return;
    ui_binding::ShowSprite(button->GetComponent<engine::Image>(), active ? activeTabSprite : deactiveTabSprite);
}

void MenuLeaderboard::ChangeTab(Type tab) {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    // Offline, the method leaves before touching the rows or currentTab. After a failed first load
    // currentTab is therefore still NONE, and a press on either tab button tries again.
    if (!wrapper.IsOnline()) {
        MenuDialogs::ShowNoInternet();
        return;
    }
    engine::Log::Info(std::string(TAG) + "Change tab " + TabName(tab));
    ShowTabPicture(globalButton.Get(), tab == Type::GLOBAL);
    ShowTabPicture(friendButton.Get(), tab == Type::FRIENDS);
    ClearLeaderboard();
    if (tab == Type::FRIENDS) {
        if (engine::Button* button = friendButton.Get()) button->Owner().SetAsFirstSibling();
        if (LoggedIn()) {
            MenuParts::SetActive(loginContainer.Get(), false);
            // The note goes in before the query is sent, so that its answer finds an entry to
            // match. Without a log-in there is no friends query and no wait, only the invitation.
            pendingRequests.push_back(Type::FRIENDS);
            wrapper.GetFriendLeaderboard(Max_Entry_Leaderboard);
            StartLoading();
        } else {
            MenuParts::SetActive(loginContainer.Get(), true);
        }
    } else if (tab == Type::GLOBAL) {
        if (engine::Button* button = globalButton.Get()) button->Owner().SetAsFirstSibling();
        engine::RectTransform* box = ContentContainer.Get() != nullptr ? ContentContainer.Get()->GetRectTransform() : nullptr;
        if (LoggedIn()) {
            MenuParts::SetActive(loginContainer.Get(), false);
            if (box != nullptr) box->sizeDelta = ContentOriginalSize;
        } else {
            MenuParts::SetActive(loginContainer.Get(), true);
            // Room for the log-in invitation under the list.
            if (box != nullptr) box->sizeDelta = {ContentOriginalSize.x, ContentOriginalSize.y * 0.82f};
        }
        // The global list is queried with or without a log-in; only the size of the list differs.
        pendingRequests.push_back(Type::GLOBAL);
        wrapper.GetTopLeaderboard(Max_Entry_Leaderboard);
        StartLoading();
    }
    // The pinned copies were destroyed with the old rows, so both panels stay hidden until the new
    // list or a scroll shows them.
    MenuParts::SetActive(topRankPanel.Get(), false);
    MenuParts::SetActive(botRankPanel.Get(), false);
    // OnGetLeaderboard compares answers with this value, so from here on those of the previous tab
    // are no longer drawn.
    currentTab = tab;
}

void MenuLeaderboard::OnGlobalButtonClick() {
    engine::Log::Info(std::string(TAG) + "MenuLeaderboard OnGlobalButtonClick");
    // Pressing the tab already shown does not query again; a forced refresh calls ChangeTab
    // directly and so gets past this test.
    if (currentTab == Type::GLOBAL) return;
    ChangeTab(Type::GLOBAL);
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON);
    MenuParts::SetText(FBConnectText.Get(), MenuParts::Text("UI_LEADERBOARD_GLOBAL_SHARE"));
}

void MenuLeaderboard::OnFriendsButtonClick() {
    engine::Log::Info(std::string(TAG) + "MenuLeaderboard OnFriendsButtonClick");
    if (currentTab == Type::FRIENDS) return;
    ChangeTab(Type::FRIENDS);
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON);
    MenuParts::SetText(FBConnectText.Get(), MenuParts::Text("UI_LEADERBOARD_FRIEND_SHARE"));
}

void MenuLeaderboard::SetActiveLoginContainer(bool isActive) {
    MenuParts::SetActive(loginContainer.Get(), isActive);
    MenuParts::SetActive(fullRankContainer.Get(), !isActive);
}

void MenuLeaderboard::ClearLeaderboard() {
    DestroyChildren(rankContentContainer.Get());
    DestroyChildren(topRankPanel.Get());
    DestroyChildren(botRankPanel.Get());
    // The row it referred to was just destroyed; clearing it stops UpdateAvailableRect until a new
    // list names the player's row.
    m_userRank = nullptr;
}

// ---- loading ------------------------------------------------------------------------------------------------

void MenuLeaderboard::StartLoading() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowLoading();
        // Counted only when a manager really raised the screen, so each count stands for exactly
        // one HideLoading still due.
        ++loadingHeld;
    }
    MenuParts::SetActive(playerContainer.Get(), false);
    MenuParts::SetActive(scrollBar.Get(), false);
}

void MenuLeaderboard::DoneLoading(bool forceRefresh) {
    // Only a loading screen this menu raised is taken down: an answer without a request of its own (the
    // entries around the player) must not hide a wait that belongs to someone else.
    if (loadingHeld > 0) {
        --loadingHeld;
        if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
    }
    // A refresh leaves the player panel and the scroll bar as they are: ChangeTab starts its own
    // wait, and the answer to that shows them.
    if (forceRefresh) {
        if (currentTab != Type::NONE) ChangeTab(currentTab);
        return;
    }
    MenuParts::SetActive(playerContainer.Get(), true);
    MenuParts::SetActive(scrollBar.Get(), true);
}

void MenuLeaderboard::ReleaseLoading() {
    UIManager* ui = UIManager::Instance();
    // The count falls to zero even without a manager, so nothing is hidden twice later.
    for (; loadingHeld > 0; --loadingHeld) {
        if (ui != nullptr) ui->HideLoading();
    }
}

// ---- answers ------------------------------------------------------------------------------------------------

std::optional<MenuLeaderboard::Type> MenuLeaderboard::TakeRequest(const Board* leaderboard) {
    // An answer nobody asked for matches no tab, and the caller ignores it.
    if (pendingRequests.empty()) return std::nullopt;
    if (leaderboard == nullptr) {
        // A failure says nothing of its kind: it answers the oldest query.
        const Type tab = pendingRequests.front();
        pendingRequests.pop_front();
        return tab;
    }
    // Everything but a friends board counts as global, including the entries around the player,
    // which only the global tab requests. The search goes by kind because answers may arrive out
    // of order: with GLOBAL and FRIENDS waiting, a friends board removes the second entry and
    // leaves the first.
    const Type wanted = leaderboard->type == SkerraWrapper::LBType::FRIENDS ? Type::FRIENDS : Type::GLOBAL;
    for (auto it = pendingRequests.begin(); it != pendingRequests.end(); ++it) {
        if (*it == wanted) {
            pendingRequests.erase(it);
            return wanted;
        }
    }
    return std::nullopt;
}

// Ends one wait per answered query, whichever tab is shown. If Friends is chosen while the global
// query is open, two queries and two loading screens are pending; the global answer only lowers
// loadingHeld from 2 to 1, and the friends answer fills the list and brings it to 0.
void MenuLeaderboard::OnGetLeaderboard(ResultCode resultCode, const Board* leaderboard) {
    // A failed result is passed on as null even if a board came with it, so that it is matched as
    // a failure.
    const std::optional<Type> tab = TakeRequest(resultCode == ResultCode::SUCCESS ? leaderboard : nullptr);
    if (!tab || *tab != currentTab) {
        // The answer of a tab no longer shown (or of nobody's query): its rows are not ours to show, but the
        // wait it was counted in ends.
        if (tab) DoneLoading(false);
        return;
    }
    if (resultCode != ResultCode::SUCCESS || leaderboard == nullptr) {
        engine::Log::Info(std::string(TAG) + "OnGetLeaderboard Error:" + ResultName(resultCode));
        ClearLeaderboard();
        if (UIManager* ui = UIManager::Instance()) ui->ShowErrorPopup(MenuParts::Text("UI_ERROR_DESCRIPTION"));
    } else {
        engine::Log::Info(std::string(TAG) + "OnGetLeaderboard Total: " + std::to_string(leaderboard->data.size()));
        switch (leaderboard->type) {
            case SkerraWrapper::LBType::TOP:
            case SkerraWrapper::LBType::FRIENDS: FillTopLeaderboard(*leaderboard); break;
            case SkerraWrapper::LBType::AROUND_ME: FillAroundMe(*leaderboard); break;
            case SkerraWrapper::LBType::LOCATION: break;
        }
    }
    DoneLoading(false);
}

engine::SceneObject* MenuLeaderboard::AddRow(const std::shared_ptr<const engine::Template>& row,
                                             engine::SceneObject* parent,
                                             const SkerraWrapper::LeaderboardEntry& entry) {
    if (!row || parent == nullptr) return nullptr;
    engine::SceneObject* object = row->Instantiate(parent);
    if (object == nullptr) return nullptr;
    // A template without this component still yields a row, just with nothing filled in.
    if (auto* element = object->GetComponent<LeaderBoardElement>()) element->Display(entry);
    return object;
}

void MenuLeaderboard::FillTopLeaderboard(const Board& leaderboard) {
    ClearLeaderboard();
    // Must be set before the loop, since PushMeToAchors builds both pinned copies from it.
    myEntry = leaderboard.my_entry;
    const int myRank = leaderboard.my_entry.rank;
    for (const SkerraWrapper::LeaderboardEntry& entry : leaderboard.data) {
        const bool mine = entry.rank == myRank;
        // Rank 1 is tested before ownership, so a leading player gets the first-place row in the
        // list, while his pinned copies still use the current-player template.
        const auto& kind = entry.rank == 1 ? rankRowFirstTemplate : mine ? rankRowCurrentPlayerTemplate : rankRowCommonTemplate;
        engine::SceneObject* row = AddRow(kind, rankContentContainer.Get(), entry);
        if (mine && row != nullptr) PushMeToAchors(row);
    }
    if (currentTab == Type::GLOBAL && myRank > Max_Entry_Leaderboard) {
        // This follow-up raises no loading screen of its own, but it needs a note here or
        // TakeRequest would reject its answer.
        pendingRequests.push_back(Type::GLOBAL);
        SkerraWrapper::Instance().GetAroundMeLeaderboard(Max_Entry_Around_Me);
    }
    // A fresh list has had no scroll event yet, so the bottom copy is switched on by rank: from 13
    // on, the player's row is taken to lie below the visible part.
    if (LoggedIn() && myRank > Max_Entry_Display) MenuParts::SetActive(botRankPanel.Get(), true);
}

void MenuLeaderboard::FillAroundMe(const Board& leaderboard) {
    myEntry = leaderboard.my_entry;
    const int myRank = leaderboard.my_entry.rank;
    // Decides whether ranks are missing between the two lists. The limit is 100 + 5 / 2 = 102 in
    // integer division. With five entries centred on the player, rank 103 covers 101 to 105 and
    // joins the top list directly (102 > 102 is false), while rank 104 starts at 102, leaves out
    // 101 and gets the gap row.
    if (myRank - 1 > Max_Entry_Leaderboard + Max_Entry_Around_Me / 2) {
        if (rankRowEmtyTemplate && rankContentContainer.Get() != nullptr) {
            rankRowEmtyTemplate->Instantiate(rankContentContainer.Get());
        }
    }
    for (const SkerraWrapper::LeaderboardEntry& entry : leaderboard.data) {
        // The top list holds the first hundred already.
        if (entry.rank <= Max_Entry_Leaderboard) continue;
        const bool mine = entry.rank == myRank;
        engine::SceneObject* row =
            AddRow(mine ? rankRowCurrentPlayerTemplate : rankRowCommonTemplate, rankContentContainer.Get(), entry);
        if (mine && row != nullptr) PushMeToAchors(row);
    }
}

void MenuLeaderboard::PushMeToAchors(engine::SceneObject* myRow) {
    // Old copies go first so that each panel holds one row at most. If several entries share the
    // player's rank, this runs for each of them and the last one becomes the tracked row.
    DestroyChildren(topRankPanel.Get());
    DestroyChildren(botRankPanel.Get());
    AddRow(rankRowCurrentPlayerTemplate, topRankPanel.Get(), myEntry);
    AddRow(rankRowCurrentPlayerTemplate, botRankPanel.Get(), myEntry);
    m_userRank = myRow;
}

void MenuLeaderboard::OnScrollChanged(engine::Vector2) { UpdateAvailableRect(); }

void MenuLeaderboard::UpdateAvailableRect() {
    engine::SceneObject* row = m_userRank.Get();
    if (row == nullptr || !LoggedIn()) return;
    // Compares heights in the same space as the panels: above the top panel's position the top
    // copy shows, below the bottom panel's position the bottom copy shows, and in between both are
    // hidden.
    const float rowHeight = row->GetTransform().Position().y;
    if (engine::SceneObject* top = topRankPanel.Get()) top->SetActive(rowHeight > top->GetTransform().Position().y);
    if (engine::SceneObject* bottom = botRankPanel.Get()) {
        bottom->SetActive(rowHeight < bottom->GetTransform().Position().y);
    }
}

// ---- back and log-in ------------------------------------------------------------------------------------------

void MenuLeaderboard::OnBackButtonClick() {
    engine::Log::Info(std::string(TAG) + "MenuLeaderboard OnBackButtonClick");
    if (PointcutAllowed()) SkerraWrapper::Instance().TriggerPointcut("exit_section_leaderboards");
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowPurchaseTopbar();
        ui->PopMenu();
    }
}

void MenuLeaderboard::OnFacebookButtonClick() {
    StartLoading();
    // The check may answer after the menu is gone, so the callback holds a reference it can test
    // instead of a bare this.
    const engine::Ref<MenuLeaderboard> self(this);
    SkerraWrapper::Instance().CheckInternetStatus([self](bool online, SkerraWrapper::DateTime) {
        if (MenuLeaderboard* menu = self.Get()) menu->ProcessFacebookButtonClick(online);
    });
}

void MenuLeaderboard::ProcessFacebookButtonClick(bool online) {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    if (!online) {
        DoneLoading(false);
        MenuDialogs::ShowNoInternet();
        return;
    }
    // Already logged in, the button needs no log-in answer, so its wait ends before the call.
    if (wrapper.IsFacebookLoggedIn()) {
        DoneLoading(false);
        wrapper.ConnectFacebook(false);
        return;
    }
    // Starts from no handlers at all, so that repeated presses do not add doubles, and registers
    // all three before the log-in starts so that an early answer is not missed. The loading screen
    // raised by the button stays up until one of the log-in handlers ends it.
    UnregisterHandlers();
    wrapper.RegisterGetLeaderboardCallback({this, &MenuLeaderboard::OnGetLeaderboard});
    wrapper.RegisterFacebookLoginOrrinCallback({this, &MenuLeaderboard::OnFacebookLoginOrrin});
    wrapper.RegisterFacebookLoginStatusChangedCallback({this, &MenuLeaderboard::OnFacebookLoginStatusChanged});
    wrapper.ConnectFacebook(true);
}

// First of two log-in answers. An error or a cancel ends the wait here and drops the second
// handler; a success leaves the loading screen up for OnFacebookLoginOrrin to take down.
void MenuLeaderboard::OnFacebookLoginStatusChanged(bool isLogin, std::string errorMsg) {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    wrapper.UnregisterFacebookLoginStatusChangedCallback({this, &MenuLeaderboard::OnFacebookLoginStatusChanged});
    if (!errorMsg.empty()) {
        DoneLoading(false);
        if (UIManager* ui = UIManager::Instance()) ui->ShowErrorPopup(MenuParts::Text("UI_ERROR_DESCRIPTION"));
        wrapper.UnregisterFacebookLoginOrrinCallback({this, &MenuLeaderboard::OnFacebookLoginOrrin});
        return;
    }
    engine::Log::Info(std::string(TAG) + "OnFacebookLoginStatusChanged " + (isLogin ? "True" : "False"));
    if (isLogin) {
        ShopMgr::Instance().UnlockCharacterByLogin("");
        TrackingMgr& tracking = TrackingMgr::Instance();
        tracking.ConnectToSocialNetwork(isLogin, errorMsg);
        tracking.InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS);
    } else {
        DoneLoading(false);
        // A cancelled log-in has no account answer to wait for.
        wrapper.UnregisterFacebookLoginOrrinCallback({this, &MenuLeaderboard::OnFacebookLoginOrrin});
    }
}

void MenuLeaderboard::OnFacebookLoginOrrin(bool) {
    SkerraWrapper::Instance().UnregisterFacebookLoginOrrinCallback({this, &MenuLeaderboard::OnFacebookLoginOrrin});
    // The result passed in is not used: either way the wait ends and the current tab is loaded
    // again, now reading the log-in state afresh.
    DoneLoading(true);
}
