/*
 * Turns script text into a list of timed events and replays them as input. Load reads a file and
 * hands its text to Parse, which checks each line and sorts the events by time; Play then
 * registers Step as an input source. In each input step, Step passes the events that have come due
 * to Fire, which forwards them to the touch synthesizer, Input or the engine. Step stops at the
 * first event not yet due, so it relies on the sorted order. One script plays at a time, held in
 * the slot behind Playing.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/scene/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Frame times add up in float, so "1.0" may be reached a hair late; this keeps it on its frame.
constexpr double TIME_TOLERANCE = 1e-4;

// next is the index of the first event not yet fired; sourceId is what Stop needs to take Step out
// of the input sources.
struct Player {
    InputScript script;
    std::size_t next = 0;
    int sourceId = 0;
};

std::optional<Player>& Playing() {
    static std::optional<Player> player;
    return player;
}

std::optional<TouchSynthesizer::Direction> ParseDirection(std::string_view word) {
    if (word == "up") return TouchSynthesizer::Direction::UP;
    if (word == "down") return TouchSynthesizer::Direction::DOWN;
    if (word == "left") return TouchSynthesizer::Direction::LEFT;
    if (word == "right") return TouchSynthesizer::Direction::RIGHT;
    return std::nullopt;
}

void Fire(const InputScript::Event& e) {
    TouchSynthesizer& touches = TouchSynthesizer::Instance();
    switch (e.command) {
        case InputScript::Command::TAP: touches.Tap(); break;
        case InputScript::Command::SWIPE: touches.Swipe(e.direction); break;
        case InputScript::Command::DRAG: touches.Drag(e.direction); break;
        case InputScript::Command::BACK:
            // A press as quick as a frame: down and up again.
            Input::PressKey(Key::BACK);
            // The order matters: released first, the key would stay held after this event.
            Input::ReleaseKey(Key::BACK);
            break;
        // The result is dropped, so a press that does not land leaves the script running.
        case InputScript::Command::PRESS: Input::PressPath(e.path); break;
        case InputScript::Command::QUIT: Engine::Instance().RequestQuit(); break;
        case InputScript::Command::AXIS:
            // Both axes are set together and keep their values after the event, so a script
            // centres the steering again with "axis 0 0".
            Input::SetAxis(Input::HORIZONTAL, e.axisX);
            Input::SetAxis(Input::VERTICAL, e.axisY);
            break;
    }
}

void Step() {
    auto& player = Playing();
    if (!player) return;
    const double now = Time::UnscaledTimeSinceStart();
    const auto& events = player->script.Events();
    // Several events may fire in one step, so a long frame loses none. With the tolerance, an
    // event at 1.0 fires when now is 0.99995, since 1.0 <= 1.00005.
    while (player->next < events.size() && events[player->next].seconds <= now + TIME_TOLERANCE) {
        Fire(events[player->next++]);
    }
}

// An axis value, -1 to 1, read the same in every locale.
std::optional<float> ParseAxisValue(std::string_view word) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses a number with text behind it, such as "0.5x". The range test is
    // negated so that NaN, which fails both comparisons, is refused too. Unlike SetAxis, a value
    // such as 1.5 is an error here and is not cut to 1.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !(value >= -1.0f && value <= 1.0f)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The first bad line ends the parse and no part of the script is returned. Text without events
// gives an empty script, not an error.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Reading by words skips a '\r' as a blank, but the path of a press takes the rest of the
        // line and would keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string timeWord;
        // A '#' counts only at the start of the first word: "1 tap # now" fails as a word too
        // many, and in a press it becomes part of the path.
        if (!(words >> timeWord) || timeWord[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        Event e;
        // from_chars: the script's numbers read the same whatever the machine's locale. It also reads "inf" and
        // "nan", which are no moment of a run.
        const auto [end, ec] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), e.seconds);
        if (ec != std::errc() || end != timeWord.data() + timeWord.size() || !std::isfinite(e.seconds) ||
            e.seconds < 0.0) {
            return fail("\"" + timeWord + "\" is not a time in seconds (0 or more)");
        }
        std::string command;
        if (!(words >> command)) return fail("a command must follow the time");
        std::string argument;
        // May find nothing and leave the argument empty; the branches below decide whether that is
        // an error.
        words >> argument;
        if (command == "tap") {
            e.command = Command::TAP;
        } else if (command == "swipe" || command == "drag") {
            e.command = command == "swipe" ? Command::SWIPE : Command::DRAG;
            const auto direction = ParseDirection(argument);
            const bool vertical = direction == TouchSynthesizer::Direction::UP || direction == TouchSynthesizer::Direction::DOWN;
            // An empty direction equals neither UP nor DOWN, so a drag without one fails here as
            // well.
            if (!direction || (e.command == Command::DRAG && !vertical)) {
                return fail(command + " needs a direction (" + (e.command == Command::DRAG ? "up or down" : "up, down, left or right") + ")");
            }
            e.direction = *direction;
        } else if (command == "back") {
            e.command = Command::BACK;
        } else if (command == "press") {
            if (argument.empty()) return fail("press needs a UI object path");
            e.command = Command::PRESS;
            // A path may hold blanks ("UI/Main Menu/Play"): it is the rest of the line.
            std::string rest;
            std::getline(words, rest);
            // The word read stopped before the blank, so rest still starts with it: "UI/Main" and
            // " Menu/Play" join to the path as written.
            e.path = argument + rest;
            while (!e.path.empty() && (e.path.back() == ' ' || e.path.back() == '\t')) e.path.pop_back();
        } else if (command == "quit") {
            e.command = Command::QUIT;
        } else if (command == "axis") {
            e.command = Command::AXIS;
            std::string yWord;
            // A missing second number leaves yWord empty, which ParseAxisValue refuses like any
            // other bad value.
            words >> yWord;
            const auto x = ParseAxisValue(argument);
            const auto y = ParseAxisValue(yWord);
            if (!x || !y) return fail("axis needs two numbers from -1 to 1 (x and y)");
            e.axisX = *x;
            e.axisY = *y;
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        // A word too many is a typing slip ("1 tap tap", "2 swipe up left"): guessing what was meant would play
        // another session than the one written.
        std::string extra;
        // These three have used up their arguments, so the next unread word is the extra one. For
        // tap, back and quit the argument itself is already too much, and a press has taken the
        // whole line.
        if (e.command == Command::SWIPE || e.command == Command::DRAG || e.command == Command::AXIS) {
            words >> extra;
        } else if (e.command != Command::PRESS) {
            extra = argument;
        }
        if (!extra.empty()) return fail("\"" + extra + "\" after " + command + " is one word too many");
        script.events.push_back(std::move(e));
    }
    // Lines out of order still play in time order; equal times keep the file's order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    const std::string name = "script \"" + file.string() + "\"";
    std::error_code status;
    // With an error_code these checks return false on failure instead of throwing, so a path that
    // cannot be examined is reported as not existing.
    if (std::filesystem::is_directory(file, status)) {
        error = "the " + name + " is a folder, not a file";
        return std::nullopt;
    }
    if (!std::filesystem::exists(file, status)) {
        error = "the " + name + " does not exist";
        return std::nullopt;
    }
    // Not only plain files: a script may come down a pipe ("--script <(make-session)").
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        error = "cannot read the " + name;
        return std::nullopt;
    }
    auto script = Parse(text, error);
    if (!script) error = name + ", " + error;
    return script;
}

void InputScript::Play(InputScript script) {
    // Without this the old source would stay registered, and Step would run twice in each input
    // step.
    Stop();
    Player player{std::move(script), 0, 0};
    player.sourceId = Input::AddSource(Step);
    Playing() = std::move(player);
}

// Does nothing when no script is playing. Axis values the script has set stay as they are.
void InputScript::Stop() {
    auto& player = Playing();
    if (!player) return;
    Input::RemoveSource(player->sourceId);
    player.reset();
}

// False once the last event has fired, although Step stays registered until Stop or the next Play;
// a script without events never counts as playing.
bool InputScript::IsPlaying() {
    const auto& player = Playing();
    return player && player->next < player->script.Events().size();
}

}  // namespace engine
