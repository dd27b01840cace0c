/*
 * Records what the menu stack does to test menus, and builds the JSON that describes those menus.
 * Traced turns each handler it overrides into a note in the one list that MenuTrace keeps and
 * reads back by name or time. TraceMenu and TracePopup take their type from their JSON fields, so
 * one class can stand for different menus. MenuFixtures writes clips, a controller, screens and a
 * UI root into a resource store, where they refer to each other by path. The list outlives a test,
 * so a test that compares the whole list has to clear it first.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "ui/MenuScene.h"
#include "ui/PopupScene.h"

namespace gromble::test {

// What the menu stack did to the fixture menus, in order, as "Name.Operation", each with the unscaled time
// it happened at.
struct MenuTrace {
    struct Call {
        std::string what;
        double at = 0.0;
    };
    // One list for the whole program, made on first use. It is handed out by reference, so a
    // caller that keeps the reference also sees later notes. Nothing locks it, so notes and reads
    // belong on one thread.
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    // Copies the names without their times, so the result stays as it was after further notes or a
    // Clear.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Call& c : Calls()) names.push_back(c.what);
        return names;
    }
    // The time of the first call of this name; -1 when there was none.
    static double At(const std::string& what) {
        // Compares the whole string, object name included: "Shop.Awake" does not match
        // "Shop2.Awake".
        for (const Call& c : Calls()) {
            if (c.what == what) return c.at;
        }
        return -1.0;
    }
    static void Clear() { Calls().clear(); }
};

// A menu or popup that writes down every operation the stack calls on it and keeps the base behaviour.
template <class Base>
class Traced : public Base {
public:
    // The base runs first here, so whatever its Awake sets off is noted before "Awake" itself. The
    // handlers below that call their base do so after the note, so calls made from inside the base
    // follow them in the list.
    void Awake() override {
        Base::Awake();
        Note("Awake");
    }
    // The one-line handlers, this one included, only write the note and do not go on to the base
    // class.
    void OnCreateMenu() override { Note("OnCreateMenu"); }
    void OnDestroyMenu() override { Note("OnDestroyMenu"); }
    void OnStartOpenMenu() override { Note("OnStartOpenMenu"); }
    void OnFinishOpenMenu() override {
        Note("OnFinishOpenMenu");
        Base::OnFinishOpenMenu();
    }
    void OnStartCloseMenu() override {
        Note("OnStartCloseMenu");
        Base::OnStartCloseMenu();
    }
    void OnFinishCloseMenu() override {
        Note("OnFinishCloseMenu");
        Base::OnFinishCloseMenu();
    }
    void OnBackPressed() override {
        Note("OnBackPressed");
        Base::OnBackPressed();
    }
    void OnMenuPressed() override { Note("OnMenuPressed"); }
    void OnGamePaused() override { Note("OnGamePaused"); }
    void OnGameResumed() override { Note("OnGameResumed"); }
    void RefreshUI() override { Note("RefreshUI"); }
    void OnMenuEnabled() override { Note("OnMenuEnabled"); }

protected:
    // The name is that of the object the component sits on, so a screen put as "Shop" gives
    // "Shop.RefreshUI". Two screens of one name can't be told apart in the trace. Owner needs
    // "this->" because it comes from a base that depends on the template parameter.
    void Note(const char* operation) {
        MenuTrace::Calls().push_back({this->Owner().Name() + "." + operation, engine::Time::UnscaledTimeSinceStart()});
    }
};

// Fields: "menuType" (a MenuType's name), "seeThrough".
class TraceMenu : public Traced<MenuScene> {
public:
    void ReadFields(const nlohmann::json& fields) override {
        Traced<MenuScene>::ReadFields(fields);
        // A missing field and a name that ParseMenuType does not know both end as NONE. A field
        // that is not a string throws instead.
        type = ParseMenuType(fields.value("menuType", std::string("NONE"))).value_or(MenuType::NONE);
        seeThrough = fields.value("seeThrough", false);
    }
    MenuType GetMenuType() const override { return type; }
    bool CanSeeThrough() const override { return seeThrough; }

private:
    MenuType type = MenuType::NONE;
    bool seeThrough = false;
};

// Fields: "popupType" (a PopupType's name).
class TracePopup : public Traced<PopupScene> {
public:
    void ReadFields(const nlohmann::json& fields) override {
        Traced<PopupScene>::ReadFields(fields);
        type = ParsePopupType(fields.value("popupType", std::string("NONE"))).value_or(PopupType::NONE);
    }
    PopupType GetPopupType() const override { return type; }

private:
    PopupType type = PopupType::NONE;
};

REGISTER_COMPONENT(TraceMenu);
REGISTER_COMPONENT(TracePopup);

// Fixture screens in a resource store: menus and popups with a trace, some opening and closing with clips of
// SHOW_SECONDS and HIDE_SECONDS on real time, and a UI root over them.
struct MenuFixtures {
    static constexpr float SHOW_SECONDS = 0.1f;
    static constexpr float HIDE_SECONDS = 0.2f;
    // References leave out the ".json" ending, while the store's keys carry it, so it is added
    // where the controller is put.
    static constexpr const char* CONTROLLER = "Fixtures/Animators/Menu";

    // Anchors on the parent's opposite corners and no extra size: the rect fills its parent.
    static nlohmann::json Stretch() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}; }

    // The show and hide clips end by finishing the open or close, as a menu's clips must.
    static void PutAnimations(engine::ResourceStore& store) {
        // Each clip has one event at its very end: Show calls OnFinishOpenMenu at 0.1 s, Hide
        // calls OnFinishCloseMenu at 0.2 s. The extra pair of braces around the event keeps
        // "events" an array of one object; without it the list would become the object itself.
        auto clip = [](const char* name, float length, const char* finish) {
            return nlohmann::json{{"$type", "AnimationClip"}, {"name", name}, {"length", length},
                                  {"events", {{{"time", length}, {"function", finish}}}}};
        };
        store.Put("Fixtures/Animations/Show.json", clip("Show", SHOW_SECONDS, "OnFinishOpenMenu").dump());
        store.Put("Fixtures/Animations/Hide.json", clip("Hide", HIDE_SECONDS, "OnFinishCloseMenu").dump());
        // The trigger's name is also the target state's name, so the two must stay equal in the
        // controller below. The transition starts from any state, even its own, so a repeated
        // trigger starts the clip again.
        auto on = [](const char* trigger) {
            return nlohmann::json{{"from", "Any"}, {"to", trigger}, {"canTransitionToSelf", true},
                                  {"conditions", {{{"parameter", trigger}, {"mode", "If"}}}}};
        };
        // The default state has no clip, so no finish event fires until one of the triggers is
        // set.
        const nlohmann::json controller = {
            {"$type", "AnimatorController"},
            {"parameters", {{{"name", "MenuShow"}, {"type", "Trigger"}}, {{"name", "MenuHide"}, {"type", "Trigger"}}}},
            {"layers",
             {{{"name", "Base"},
               {"defaultState", "Idle"},
               {"states",
                {{{"name", "Idle"}},
                 {{"name", "MenuShow"}, {"clip", "Fixtures/Animations/Show"}},
                 {{"name", "MenuHide"}, {"clip", "Fixtures/Animations/Hide"}}}},
               {"transitions", {on("MenuShow"), on("MenuHide")}}}}}};
        store.Put(std::string(CONTROLLER) + ".json", controller.dump());
    }

    // A full-screen screen named `name` with one button "Button" (a click does nothing) and the component given.
    static void PutScreen(engine::ResourceStore& store, const std::string& path, const std::string& name,
                          nlohmann::json component, bool animated) {
        // An array even for one component, because the Animator may be appended to it.
        nlohmann::json components = {std::move(component)};
        // Only the controller's path is written here; PutAnimations has to put the controller
        // itself into the same store. Unscaled time keeps the clips on the same clock as the times
        // in the trace.
        if (animated) components.push_back({{"type", "Animator"}, {"controller", CONTROLLER}, {"updateMode", "UnscaledTime"}});
        const nlohmann::json button = {{"name", "Button"},
                                       {"rect", {{"size", {200, 80}}}},
                                       {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
        const nlohmann::json document = {
            {"$type", "Template"},
            {"root", {{"name", name}, {"rect", Stretch()}, {"components", components}, {"children", {button}}}}};
        store.Put(path + ".json", document.dump());
    }

    // The UI root "UI" at `path`, laid out as the game's, with these tables and fields over the manager's.
    static void PutRoot(engine::ResourceStore& store, const std::string& path, const nlohmann::json& menuInfos,
                        const nlohmann::json& popupInfos, const nlohmann::json& extraFields = nlohmann::json::object()) {
        nlohmann::json manager = {{"type", "UIManager"},       {"IsSkipMainMenu", false},
                                  {"menuInfos", menuInfos},     {"popupInfos", popupInfos},
                                  {"hudPath", "Fixtures/HUD"}};
        // Fields given here replace those of the same name, for example "IsSkipMainMenu" with
        // true. Only the top level is merged: a nested object is replaced whole. The argument must
        // be a JSON object, as null would throw, hence the empty object as default.
        manager.update(extraFields);
        // Layers without components pass json::array(), because empty braces would give null
        // instead of an empty list.
        auto layer = [](const char* name, bool active, nlohmann::json components) {
            return nlohmann::json{{"name", name}, {"active", active}, {"rect", Stretch()}, {"components", components}};
        };
        const nlohmann::json image = {{{"type", "Image"}, {"color", {0, 0, 0, 0}}}};
        const nlohmann::json document = {
            {"$type", "Template"},
            {"root",
             {{"name", "UI"},
              {"components",
               {{{"type", "Canvas"}},
                {{"type", "CanvasScaler"}, {"uiScaleMode", "ScaleWithScreenSize"}, {"referenceResolution", {1280, 720}}},
                manager}},
              {"children",
               {layer("InputBlocker", false, image), layer("Back", true, nlohmann::json::array()),
                layer("Menus", true, nlohmann::json::array()), layer("TransitionBlocker", false, image),
                layer("Front", true, nlohmann::json::array()),
                layer("LoadingScreen", false, {{{"type", "LoadingScreen"}}}),
                layer("Overlay", true, nlohmann::json::array())}}}}};
        store.Put(path + ".json", document.dump());
        // Stored where the manager's default "hudPath" points. The place is fixed, so a test that
        // gives another "hudPath" has to put its own HUD there.
        store.Put("Fixtures/HUD.json",
                  nlohmann::json{{"$type", "Template"},
                                 {"root", {{"name", "HUD"}, {"components", {{{"type", "HUDMgr"}}}}}}}
                      .dump());
    }
};

}  // namespace gromble::test
