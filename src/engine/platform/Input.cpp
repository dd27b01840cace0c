/*
 * Keeps one record of input for the whole program, which feeders write and game code reads through
 * static calls. BeginFrame drops the touches and the key edges, then CollectFromSources runs the
 * registered callbacks, which can refill the record through AddTouch, PressKey, ReleaseKey and
 * SetAxis. Records added before BeginFrame are lost, so that order matters. Held keys and axis
 * values outlive the frame. Nothing here locks.
 */
#include "engine/platform/Input.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

// A source whose id is 0 has been removed and waits to be erased, which is why nextSourceId starts
// at 1.
struct InputState {
    std::vector<Touch> touches;
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keysDown{};
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keysUp{};
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keysHeld{};
    std::vector<std::pair<std::string, float>> axes;
    bool multiTouch = true;
    std::vector<std::pair<int, Input::Source>> sources;
    int nextSourceId = 1;
    Input::PressHandler pressHandler;
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

// An index out of range gives a default touch instead of failing. The reference may point into the
// frame's list, so it must not be kept past the next AddTouch or BeginFrame.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    const auto& touches = State().touches;
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<std::size_t>(index)] : none;
}

const std::vector<Touch>& Input::Touches() { return State().touches; }

bool Input::GetKeyDown(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < State().keysDown.size() && State().keysDown[index];
}

bool Input::GetKeyUp(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < State().keysUp.size() && State().keysUp[index];
}

bool Input::GetKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < State().keysHeld.size() && State().keysHeld[index];
}

void Input::AddTouch(const Touch& touch) {
    InputState& s = State();
    // The check is on the frame's whole list, whatever the finger: a second record of the same
    // finger is dropped too.
    if (!s.multiTouch && !s.touches.empty()) return;
    s.touches.push_back(touch);
}

void Input::PressKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= State().keysDown.size()) return;
    State().keysDown[index] = true;
    State().keysHeld[index] = true;
}

// The down mark of the same frame stays, so a press and release within one frame read as down and
// up, but not held.
void Input::ReleaseKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= State().keysUp.size()) return;
    State().keysUp[index] = true;
    State().keysHeld[index] = false;
}

float Input::GetAxis(std::string_view name) {
    for (const auto& [axis, value] : State().axes) {
        if (axis == name) return value;
    }
    return 0.0f;
}

void Input::SetAxis(std::string_view name, float value) {
    // std::clamp would let a NaN through, since its comparisons with the bounds are false.
    const float held = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    auto& axes = State().axes;
    for (auto& [axis, current] : axes) {
        if (axis == name) {
            current = held;
            return;
        }
    }
    axes.emplace_back(std::string(name), held);
}

void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

bool Input::IsMultiTouchEnabled() { return State().multiTouch; }

int Input::AddSource(Source source) {
    InputState& s = State();
    // Ids count up and are not handed out again, so a late RemoveSource with an old id cannot hit
    // a newer source.
    const int id = s.nextSourceId++;
    s.sources.emplace_back(id, std::move(source));
    return id;
}

void Input::RemoveSource(int id) {
    // Only marked here: a source may remove itself while it runs, so it is dropped before the next round.
    for (auto& source : State().sources) {
        if (source.first == id) source.first = 0;
    }
}

void Input::SetPressHandler(PressHandler handler) { State().pressHandler = std::move(handler); }

bool Input::PressPath(std::string_view path) {
    if (!State().pressHandler) {
        Log::Info("[Input] Press \"" + std::string(path) + "\" ignored: no UI is present");
        return false;
    }
    return State().pressHandler(path);
}

void Input::BeginFrame() {
    InputState& s = State();
    s.touches.clear();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
}

void Input::CollectFromSources() {
    auto& sources = State().sources;
    // Done before the loop, because erasing during it would shift the indexes and skip a source.
    std::erase_if(sources, [](const auto& source) { return source.first == 0; });
    // By index: a source may add others, which then run in this round too.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Passes over a source removed earlier in this round; calling an empty std::function would
        // throw.
        if (sources[i].first == 0 || !sources[i].second) continue;
        // A copy runs: a source that adds another may move the list under itself.
        const Source source = sources[i].second;
        source();
    }
}

// The press handler stays set, as the sources do.
void Input::ResetForTests() {
    InputState& s = State();
    s.touches.clear();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.keysHeld.fill(false);
    s.axes.clear();
    s.multiTouch = true;
}

}  // namespace engine
