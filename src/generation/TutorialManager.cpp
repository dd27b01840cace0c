/*
 * Turns the text of a tutorial script into command objects and runs them frame by frame. Loading
 * cuts the text into lines and words, and each readable line adds one command to the list. Update
 * runs the command at currentCommand, which is -1 while nothing runs, and moves on as commands
 * finish. The popup, the time scale and the step mode are state a script can change; loading first
 * unloads, so one script's leftovers do not reach the next.
 */
#include "generation/TutorialManager.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "core/Game.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "generation/TutorialCommands.h"
#include "ui/TutorialPopup.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* TAG = "[Tutorial] ";

// Cuts at runs of spaces and tabs, so indentation and double blanks do not matter: "  wait until
// 2" gives wait, until and 2. There is no quoting, so one argument cannot hold a blank.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

std::optional<bool> ParseFlag(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

// NaN has to be stopped here: it compares false with everything, so a later range check such as
// the one for set_time_scale would let it pass.
std::optional<float> ParseFinite(const std::string& word) {
    const auto value = engine::Invariant::ParseFloat(word);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// "x,y": two numbers in one word.
std::optional<physics::Vector2> ParsePoint(const std::string& word) {
    // Splits at the first comma, so "12,-3.5" gives x 12 and y -3.5. The point must be written
    // without blanks, or SplitWords would already have cut it in two.
    const std::size_t comma = word.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseFinite(word.substr(0, comma));
    const auto y = ParseFinite(word.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return physics::Vector2{*x, *y};
}

// The command a line's words make, or none when the keyword is unknown or an argument is missing or unreadable.
std::unique_ptr<Command> MakeCommand(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    // Null stands for a missing argument. The pointer leads into words, so the commands below are
    // built from copies of the strings. Words beyond those a keyword reads are ignored.
    const auto arg = [&](std::size_t i) -> const std::string* { return i < words.size() ? &words[i] : nullptr; };

    if (keyword == "wait") {
        const std::string* kind = arg(1);
        if (kind == nullptr) return nullptr;
        if (*kind == "until") {
            const std::string* seconds = arg(2);
            const auto value = seconds != nullptr ? ParseFinite(*seconds) : std::nullopt;
            if (!value) return nullptr;
            return std::make_unique<WaitCommand>(std::make_unique<Time_WaitCondition>(*value));
        }
        if (*kind == "action") {
            const std::string* name = arg(2);
            if (name == nullptr) return nullptr;
            return std::make_unique<WaitCommand>(std::make_unique<UserAction_WaitCondition>(*name));
        }
        if (*kind == "marker_range") {
            const std::string* marker = arg(2);
            const std::string* distance = arg(3);
            const auto value = distance != nullptr ? ParseFinite(*distance) : std::nullopt;
            if (marker == nullptr || !value) return nullptr;
            return std::make_unique<WaitCommand>(std::make_unique<Marker_WaitCondition>(*marker, *value));
        }
        // An unknown kind still makes a command, but with a null condition, so code that uses
        // WaitCommand::condition has to allow for null.
        return std::make_unique<WaitCommand>(nullptr);
    }
    if (keyword == "call") {
        const std::string* action = arg(1);
        if (action == nullptr) return nullptr;
        const std::string* param = arg(2);
        return std::make_unique<ActionCommand>(*action, param != nullptr ? *param : std::string());
    }
    if (keyword == "set_time_scale") {
        const std::string* factor = arg(1);
        const auto value = factor != nullptr ? ParseFinite(*factor) : std::nullopt;
        // A negative scale has no meaning for the clock, which refuses it.
        if (!value || *value < 0.0f) return nullptr;
        return std::make_unique<SetTimeScaleCommand>(*value);
    }
    if (keyword == "show_ui") {
        const std::string* path = arg(1);
        if (path == nullptr) return nullptr;
        return std::make_unique<ShowUICommand>(*path);
    }
    if (keyword == "hide_ui") return std::make_unique<HideUICommand>();
    if (keyword == "ui_command") {
        const std::string* action = arg(1);
        if (action == nullptr) return nullptr;
        const std::string* param1 = arg(2);
        const std::string* param2 = arg(3);
        return std::make_unique<UIActionCommand>(
            *action, param1 != nullptr ? std::optional<std::string>(*param1) : std::nullopt,
            param1 != nullptr && param2 != nullptr ? std::optional<std::string>(*param2) : std::nullopt);
    }
    if (keyword == "enable_step_by_step") {
        const std::string* flag = arg(1);
        const auto value = flag != nullptr ? ParseFlag(*flag) : std::nullopt;
        if (!value) return nullptr;
        return std::make_unique<EnableStepByStepCommand>(*value);
    }
    if (keyword == "spawn_section") {
        const std::string* name = arg(1);
        if (name == nullptr) return nullptr;
        return std::make_unique<SpawnSectionCommand>(*name);
    }
    if (keyword == "set_marker") {
        const std::string* name = arg(1);
        const std::string* point = arg(2);
        const auto value = point != nullptr ? ParsePoint(*point) : std::nullopt;
        if (name == nullptr || !value) return nullptr;
        return std::make_unique<SetMarkerCommand>(*name, *value);
    }
    if (keyword == "lock_key" || keyword == "unlock_key") {
        const std::string* which = arg(1);
        if (which == nullptr) return nullptr;
        // Both keywords share one word table, so a word that locks can also unlock. A word outside
        // the table fails the whole line.
        const auto found = KeyMasksType().find(*which);
        if (found == KeyMasksType().end()) return nullptr;
        if (keyword == "lock_key") return std::make_unique<LockCommand>(*which, found->second);
        return std::make_unique<UnlockCommand>(*which, found->second);
    }
    return nullptr;
}

}  // namespace

TutorialManager::TutorialManager() { instance = this; }

TutorialManager::~TutorialManager() {
    // A manager replaced by a newer one leaves the newer one's registration alone.
    if (instance == this) Destroy();
}

// Clears just the static pointer. Commands, markers, popup and time scale stay as they are; Unload
// is what resets those.
void TutorialManager::Destroy() {
    if (instance == this) instance = nullptr;
}

void TutorialManager::LoadTutorial(const std::string& name) {
    const std::string path = std::string(TUTORIAL_PATH) + name;
    const std::shared_ptr<engine::TextAsset> script = engine::Resources::LoadText(path);
    if (!script) {
        // The earlier script must go too, or Update would carry on with it after the failed load.
        Unload();
        engine::Log::Error(std::string(TAG) + "No tutorial script \"" + path + "\": nothing to teach");
        return;
    }
    Load(script->text);
}

void TutorialManager::Load(const std::string& text) {
    Unload();
    std::size_t at = 0;
    while (at <= text.size()) {
        // Either character ends a line, so \r\n leaves an empty piece between the two, which the
        // length test skips. For "a\r\nb" the pieces are a, nothing and b; b runs to the end of
        // the text as no break follows it.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) {
            for (auto& command : Tokenizer(text.substr(at, end - at))) _commandsList.push_back(std::move(command));
        }
        at = end + 1;
    }
    // Also reached when every line was blank or unreadable. Staying at -1 keeps Update from
    // indexing an empty list.
    if (_commandsList.empty()) {
        engine::Log::Error(std::string(TAG) + "The tutorial script has no commands");
        currentCommand = -1;
    } else {
        currentCommand = 0;
    }
    lastTimeScale = 1.0f;
}

std::vector<std::unique_ptr<Command>> TutorialManager::Tokenizer(const std::string& line) {
    std::vector<std::unique_ptr<Command>> commands;
    const std::vector<std::string> words = SplitWords(line);
    // A blank line is not a mistake and gives no log line.
    if (words.empty()) return commands;
    if (auto command = MakeCommand(words)) {
        commands.push_back(std::move(command));
    } else {
        engine::Log::Error("wrong syntax cmd : " + line);
    }
    return commands;
}

// In step mode three commands that finish at once take three calls, returning true, true and
// false; with the mode off one call runs all three and returns false. A command's Run must not
// call Load or Unload, since both destroy the list that owns it.
bool TutorialManager::Update(float dt) {
    if (currentCommand == -1) return false;
    for (;;) {
        if (!_commandsList[static_cast<std::size_t>(currentCommand)]->Run(dt)) return true;
        ++currentCommand;
        if (currentCommand >= static_cast<int>(_commandsList.size())) {
            currentCommand = -1;
            return false;
        }
        // Tested after Run, so a mode switch made while the command ran already counts for this
        // frame.
        if (doStepByStep) return true;
    }
}

void TutorialManager::Unload() {
    _commandsList.clear();
    Game* game = Game::Instance();
    if (game != nullptr) game->ClearMarkers();
    currentCommand = -1;
    doStepByStep = true;
    SetUIElement(nullptr);
    if (game != nullptr) game->SetOverrideRewardName({});
    // The scale is put back only if this manager last set something other than 1, so a scale set
    // elsewhere is otherwise left alone.
    if (lastTimeScale != 1.0f) {
        Game::SetTimeScale(1.0f);
        lastTimeScale = 1.0f;
    }
}

const Command* TutorialManager::GetCommand(std::size_t index) const {
    return index < _commandsList.size() ? _commandsList[index].get() : nullptr;
}

TutorialPopup* TutorialManager::GetUIElement() const { return ui.Get(); }

// Passing the current popup again replays its show without hiding it, and null hides the current
// one with no successor.
void TutorialManager::SetUIElement(TutorialPopup* popup) {
    if (popup != nullptr) popup->PlayShow();
    TutorialPopup* current = ui.Get();
    if (current != nullptr && current != popup) current->HideAndDestroy();
    ui = popup;
}

void TutorialManager::ShowUI(const std::string& path) {
    const bool climbs = path.find("..") != std::string::npos;
    if (path.empty() || path.front() == '/' || climbs) {
        engine::Log::Warning(std::string(TAG) + "show_ui refuses the path \"" + path + "\": it must lie below UI/");
        return;
    }
    UIManager* manager = UIManager::Instance();
    UIElement* element = manager != nullptr ? manager->AddUIElement("UI/" + path, UIManager::ElementLayer::BACK) : nullptr;
    auto* popup = dynamic_cast<TutorialPopup*>(element);
    if (element != nullptr && popup == nullptr) {
        // Nothing would ever take it off the screen again.
        engine::Log::Error(std::string(TAG) + "show_ui \"" + path + "\" is not a tutorial popup: removed");
        element->Owner().Destroy();
    }
    // popup is null when the element could not be made or had the wrong type; the current popup is
    // then hidden as well, unlike after a refused path.
    SetUIElement(popup);
}

void TutorialManager::SetTimeScale(float factor) {
    // Remembered so that Unload knows whether there is a scale to undo.
    lastTimeScale = factor;
    Game::SetTimeScale(factor);
}

void TutorialManager::RunUICommand(const std::string& command) {
    if (TutorialPopup* popup = ui.Get()) popup->RunCommand(command);
}

void TutorialManager::RunUICommand(const std::string& command, const std::string& param) {
    if (TutorialPopup* popup = ui.Get()) popup->RunCommand(command, param);
}

void TutorialManager::RunUICommand(const std::string& command, const std::string& param1, const std::string& param2) {
    if (TutorialPopup* popup = ui.Get()) popup->RunCommand(command, param1, param2);
}
