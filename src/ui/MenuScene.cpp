/*
 * Opens and closes a menu through routines: a trigger starts a clip, and the clip's last event
 * clears isInAnimation, which the routine checks each frame. isMenuShow marks when the menu takes
 * input; it is set when the opening finishes and cleared when the closing starts. A menu without a
 * usable animator passes through the same start and finish hooks at once. Each routine first waits
 * out a running animation and holds a Ref, so it ends quietly if the menu goes meanwhile.
 */
#include "ui/MenuScene.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/EnumNames.h"
#include "ui/UIManager.h"

// Clip events reach these two methods by name; without them the waits in OpenMenu and CloseMenu
// would go on for as long as the menu lives.
REGISTER_ANIMATION_EVENT(MenuScene, OnFinishOpenMenu);
REGISTER_ANIMATION_EVENT(MenuScene, OnFinishCloseMenu);

namespace {

constexpr const char* SHOW_TRIGGER = "MenuShow";
constexpr const char* HIDE_TRIGGER = "MenuHide";

// Both name conversions read this table, so a new menu type needs an entry here and a higher count
// in the table's type.
constexpr EnumNameTable<MenuScene::MenuType, 15> MENU_TYPE_NAMES{{
    {MenuScene::MenuType::NONE, "NONE"},
    {MenuScene::MenuType::MENU_MAIN, "MENU_MAIN"},
    {MenuScene::MenuType::MENU_CHARACTER, "MENU_CHARACTER"},
    {MenuScene::MenuType::MENU_RESULT, "MENU_RESULT"},
    {MenuScene::MenuType::MENU_OPTIONS, "MENU_OPTIONS"},
    {MenuScene::MenuType::MENU_PAUSE, "MENU_PAUSE"},
    {MenuScene::MenuType::MENU_LEADERBOARD, "MENU_LEADERBOARD"},
    {MenuScene::MenuType::MENU_REVIVE, "MENU_REVIVE"},
    {MenuScene::MenuType::MENU_ARCHIVEMENT, "MENU_ARCHIVEMENT"},
    {MenuScene::MenuType::MENU_DAILY_REWARD, "MENU_DAILY_REWARD"},
    {MenuScene::MenuType::MENU_RESUME, "MENU_RESUME"},
    {MenuScene::MenuType::MENU_AGE_GATE, "MENU_AGE_GATE"},
    {MenuScene::MenuType::MENU_CHEAT, "MENU_CHEAT"},
    {MenuScene::MenuType::MENU_CONSENT, "MENU_CONSENT"},
    {MenuScene::MenuType::POPUP, "POPUP"},
}};

}  // namespace

std::string MenuScene::MenuTypeName(MenuType type) { return EnumName(MENU_TYPE_NAMES, type); }

std::optional<MenuScene::MenuType> MenuScene::ParseMenuType(std::string_view name) {
    return EnumValue(MENU_TYPE_NAMES, name);
}

// This may find no animator; opening and closing then skip the animation.
void MenuScene::Awake() { m_Animator = GetComponent<engine::Animator>(); }

void MenuScene::OnFinishOpenMenu() {
    isMenuShow = true;
    isInAnimation = false;
}

// Input ends when the closing starts, not when it finishes. An override that leaves out this call
// keeps buttons that test isMenuShow responsive during the closing clip.
void MenuScene::OnStartCloseMenu() { isMenuShow = false; }

void MenuScene::OnFinishCloseMenu() {
    // The object is hidden before the flag is cleared, so a routine waiting on the flag goes on
    // with the menu already inactive.
    Owner().SetActive(false);
    isInAnimation = false;
}

void MenuScene::OnBackPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->PopMenu();
}

// Changes the input state without a clip or a change of the object's activity, and calls the hook
// only when turning it on.
void MenuScene::SetIsShown(bool value) {
    isMenuShow = value;
    if (value) OnMenuEnabled();
}

// ---- opening and closing ----

engine::Routine MenuScene::OpenMenu() {
    const engine::Ref<MenuScene> self(this);
    while (self && self->isInAnimation) co_await engine::NextFrame{};
    if (!self) co_return;

    // Activated before the animator is chosen, because an object that is itself inactive would
    // fail the ActiveInHierarchy test.
    Owner().SetActive(true);
    // A clip that cannot start, or an animator that cannot run under a hidden parent, would leave the stack
    // waiting for good: such a menu opens at once instead.
    engine::Animator* animator = Owner().ActiveInHierarchy() ? m_Animator.Get() : nullptr;
    if (animator != nullptr && !animator->SetTrigger(SHOW_TRIGGER)) {
        engine::Log::Error("[MenuScene] " + Owner().Name() + " has an animator without \"MenuShow\"; it opens at once");
        animator = nullptr;
    }
    if (animator == nullptr) {
        OnStartOpenMenu();
        OnFinishOpenMenu();
        // Cleared here as well, so the end of the opening does not depend on what the finish hook
        // does with the flag.
        isInAnimation = false;
        co_return;
    }
    // Raised before the start hook, so another open or close begun from there waits for this one.
    isInAnimation = true;
    OnStartOpenMenu();
    // The clip's last event (OnFinishOpenMenu) ends the wait.
    while (self && self->isInAnimation) co_await engine::NextFrame{};
}

engine::Routine MenuScene::CloseMenu() {
    const engine::Ref<MenuScene> self(this);
    while (self && self->isInAnimation) co_await engine::NextFrame{};
    if (!self) co_return;

    // A hidden menu's animator does not run, and a clip that cannot start would never end: either closes at once.
    engine::Animator* animator = Owner().ActiveInHierarchy() ? m_Animator.Get() : nullptr;
    if (animator != nullptr && !animator->SetTrigger(HIDE_TRIGGER)) {
        engine::Log::Error("[MenuScene] " + Owner().Name() + " has an animator without \"MenuHide\"; it closes at once");
        animator = nullptr;
    }
    if (animator == nullptr) {
        // On this path the object is hidden before OnStartCloseMenu runs, so overrides cannot
        // count on an active object.
        Owner().SetActive(false);
        OnStartCloseMenu();
        OnFinishCloseMenu();
        isInAnimation = false;
        co_return;
    }
    OnStartCloseMenu();
    isInAnimation = true;
    // The clip's last event (OnFinishCloseMenu) ends the wait.
    while (self && self->isInAnimation) co_await engine::NextFrame{};
}

// Closes without a clip. With a delay of 0.5 this routine returns at once and the menu goes half a
// real second later; isInAnimation stays true until then, so a later open or close waits.
engine::Routine MenuScene::CloseMenuDelay(float delay, bool destroy) {
    const engine::Ref<MenuScene> self(this);
    while (self && self->isInAnimation) co_await engine::NextFrame{};
    if (!self) co_return;

    OnStartCloseMenu();
    if (delay > 0.0f) {
        isInAnimation = true;
        // The wait runs on the menu itself, so the transition that asked goes on meanwhile.
        if (StartRoutine(FinishCloseAfter(delay, destroy))) co_return;
        // Reached when the waiting routine could not be started; the close then finishes now,
        // without the delay.
        isInAnimation = false;
    }
    FinishClose(destroy);
}

engine::Routine MenuScene::FinishCloseAfter(float delay, bool destroy) {
    // Real time is used, so the menu also goes while the game is paused.
    co_await engine::WaitRealtime{delay};
    FinishClose(destroy);
}

void MenuScene::FinishClose(bool destroy) {
    OnFinishCloseMenu();
    isInAnimation = false;
    if (destroy) {
        // The hook runs before the object is destroyed, while the menu can still reach its parts.
        // Without destroy the menu is only hidden and can be opened again.
        OnDestroyMenu();
        Owner().Destroy();
    }
}

// ---- buttons ----

void MenuScene::ActiveButton(engine::Button& button, bool active) {
    // The button itself stays enabled; it stops taking presses because the images on it and below
    // it no longer catch raycasts.
    for (engine::Image* image : button.Owner().GetComponentsInChildren<engine::Image>(true)) image->raycastTarget = active;
}

void MenuScene::DisableAllButton() {
    // Covers the buttons found at the time of the call; one added later keeps its own state.
    for (engine::Button* button : Owner().GetComponentsInChildren<engine::Button>()) ActiveButton(*button, false);
}

void MenuScene::EnableAllButton() {
    // Turns raycasts on for the images of the buttons it finds, including those that were off
    // before DisableAllButton ran.
    for (engine::Button* button : Owner().GetComponentsInChildren<engine::Button>()) ActiveButton(*button, true);
}
