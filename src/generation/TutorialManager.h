#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

class Command;
class TutorialPopup;

// Runs the tutorial scripts. Game makes the one manager while it loads; its tutorial sequence loads a script by
// name, updates it once a frame until the script has ended, and unloads it. A script is one command a line
// (see TutorialCommands.h); the manager runs the current command each frame until it finishes, and in
// step-by-step mode (on at every load) lets at most one command finish a frame, so a lesson's lines reach the
// player one by one.
class TutorialManager {
public:
    static constexpr const char* TUTORIAL_PATH = "TutorialScripts/";

    TutorialManager();
    ~TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    static TutorialManager* Instance() { return instance; }

    // Loads "TutorialScripts/" + name. A missing script loads nothing (one log line) and Update reports it ended.
    void LoadTutorial(const std::string& name);
    // Unloads what ran before, then reads the script text; a line it cannot read is skipped with a log line.
    void Load(const std::string& text);
    // The commands one line makes: one, or none when the line is not a command (logged).
    static std::vector<std::unique_ptr<Command>> Tokenizer(const std::string& line);

    // dt: the frame time in seconds. True while the script still runs; false once it has ended, and always
    // when none is loaded.
    bool Update(float dt);
    // Back to idle: no commands, no markers, no popup, no reward override, time scale 1 if the script changed it.
    void Unload();

    // Makes popup the current one: the new one is sent "show", the previous one "hide" (and is destroyed when its
    // hide clip ends, at once when it has no hide clip).
    void SetUIElement(TutorialPopup* popup);
    // The element "UI/" + path on the back layer; it becomes the current popup when it is a tutorial popup.
    // A path climbing out of "UI/" is refused and the current popup stays.
    void ShowUI(const std::string& path);
    void SetTimeScale(float factor);
    void RunUICommand(const std::string& command);
    void RunUICommand(const std::string& command, const std::string& param);
    void RunUICommand(const std::string& command, const std::string& param1, const std::string& param2);
    void EnableStepByStep(bool flag) { doStepByStep = flag; }
    // Called as the game scene goes: the manager is no longer reachable.
    void Destroy();

    bool IsRunning() const { return currentCommand != -1; }
    int GetCurrentCommand() const { return currentCommand; }
    std::size_t GetCommandCount() const { return _commandsList.size(); }
    const Command* GetCommand(std::size_t index) const;
    TutorialPopup* GetUIElement() const;
    bool IsStepByStep() const { return doStepByStep; }
    float GetLastTimeScale() const { return lastTimeScale; }

private:
    inline static TutorialManager* instance = nullptr;

    std::vector<std::unique_ptr<Command>> _commandsList;
    int currentCommand = -1;
    engine::Ref<TutorialPopup> ui;
    bool doStepByStep = true;
    float lastTimeScale = 1.0f;
};
