#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "physics/Vector2.h"

// The items of a tutorial script. A script line becomes one command; the command reads its arguments when the
// script loads, and the tutorial manager runs it once per frame until it says it has finished.

class Token {
public:
    virtual ~Token() = default;
};

class Command : public Token {
public:
    // dt: the frame time in seconds. True once the command has finished, so the script may go on.
    virtual bool Run(float dt) {
        (void)dt;
        return true;
    }
};

class WaitCondition : public Token {
public:
    // firstRun: whether this is the wait's first run. True when the wait is over.
    virtual bool Check(bool firstRun) = 0;
};

// ---- conditions --------------------------------------------------------------------------------------------

// "wait until <seconds>": real time, so a paused or slowed game still lets the lesson go on.
class Time_WaitCondition : public WaitCondition {
public:
    explicit Time_WaitCondition(float seconds) : _value(seconds) {}
    bool Check(bool firstRun) override;

    float _value = 0.0f;
    double startTime = 0.0;
};

// "wait action <name>": the gesture the player made this frame ("jump", "dash", "swipedown").
class UserAction_WaitCondition : public WaitCondition {
public:
    explicit UserAction_WaitCondition(std::string action) : _value(std::move(action)) {}
    bool Check(bool firstRun) override;

    std::string _value;
};

// "wait marker_range <marker> <distance>": the hero, measured a little behind his centre, near a marker.
class Marker_WaitCondition : public WaitCondition {
public:
    static constexpr physics::Vector2 OffsetToWorldPos{3.0f, 0.0f};

    Marker_WaitCondition(std::string markerName, float distance)
        : _markerName(std::move(markerName)), _value(distance) {}
    bool Check(bool firstRun) override;

    std::string _markerName;
    float _value = 0.0f;

private:
    bool reportedMissing = false;
};

// ---- commands ----------------------------------------------------------------------------------------------

class WaitCommand : public Command {
public:
    explicit WaitCommand(std::unique_ptr<WaitCondition> condition) : condition(std::move(condition)) {}
    bool Run(float dt) override;

    std::unique_ptr<WaitCondition> condition;
    bool isFirstRun = true;
};

// "call <action> [<param>]"
class ActionCommand : public Command {
public:
    ActionCommand(std::string action, std::string param)
        : actionString(std::move(action)), param(std::move(param)) {}
    bool Run(float dt) override;

    std::string actionString;
    std::string param;
};

class SetTimeScaleCommand : public Command {
public:
    explicit SetTimeScaleCommand(float scale) : timeScale(scale) {}
    bool Run(float dt) override;

    float timeScale = 1.0f;
};

class ShowUICommand : public Command {
public:
    explicit ShowUICommand(std::string path) : path(std::move(path)) {}
    bool Run(float dt) override;

    std::string path;
};

class HideUICommand : public Command {
public:
    bool Run(float dt) override;
};

// "ui_command <word> [<param1> [<param2>]]": the number of words chooses the popup's command form.
class UIActionCommand : public Command {
public:
    UIActionCommand(std::string action, std::optional<std::string> param1, std::optional<std::string> param2)
        : actionString(std::move(action)), param1(std::move(param1)), param2(std::move(param2)) {}
    bool Run(float dt) override;

    std::string actionString;
    std::optional<std::string> param1;
    std::optional<std::string> param2;
};

class EnableStepByStepCommand : public Command {
public:
    explicit EnableStepByStepCommand(bool value) : value(value) {}
    bool Run(float dt) override;

    bool value = true;
};

// "spawn_section <name>": forces the section in once and waits until the section spawner has placed it.
class SpawnSectionCommand : public Command {
public:
    explicit SpawnSectionCommand(std::string name) : name(std::move(name)) {}
    bool Run(float dt) override;

    std::string name;
    bool hasStarted = false;
    // Shared with the end action, which may outlive the command when a script is unloaded mid-placement.
    std::shared_ptr<bool> hasFinished = std::make_shared<bool>(false);
};

// "set_marker <name> <x>,<y>": x counts from where the next section will start.
class SetMarkerCommand : public Command {
public:
    SetMarkerCommand(std::string name, physics::Vector2 position) : name(std::move(name)), position(position) {}
    bool Run(float dt) override;

    std::string name;
    physics::Vector2 position;
};

// The words "lock_key" and "unlock_key" take, as Game::KeyType bits.
const std::map<std::string, Game::KeyType>& KeyMasksType();

class LockCommand : public Command {
public:
    LockCommand(std::string action, Game::KeyType keys) : actionString(std::move(action)), keyMasksType(keys) {}
    bool Run(float dt) override;

    std::string actionString;
    Game::KeyType keyMasksType = Game::KeyType::NONE;
};

class UnlockCommand : public Command {
public:
    UnlockCommand(std::string action, Game::KeyType keys) : actionString(std::move(action)), keyMasksType(keys) {}
    bool Run(float dt) override;

    std::string actionString;
    Game::KeyType keyMasksType = Game::KeyType::NONE;
};
