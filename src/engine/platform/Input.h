#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase : std::uint8_t { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

// One finger in one frame. Positions are in screen pixels with y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the finger's previous record
    double timestamp = 0.0; // real time of the sample, seconds since start-up
    int tapCount = 1;
};

// The phone's back and menu keys, and the developers' save key of the editing scenes (F5 in the window).
enum class Key : std::uint8_t { BACK, MENU, SAVE, COUNT };

// This frame's input: touches and the Android back and menu keys. The backend, the script and tests add
// records during the input step; game code reads them for the rest of the frame.
class Input {
public:
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // The key went down this frame, went up this frame, or is held.
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);
    static bool GetBackKeyDown() { return GetKeyDown(Key::BACK); }
    static bool GetMenuKeyDown() { return GetKeyDown(Key::MENU); }

    // Feeding (backends, the script source, tests).
    static void AddTouch(const Touch& touch);
    // Down this frame and held until released.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);

    // Steering axes by name, each -1 .. 1 and held until set again: the window's arrow and WASD keys, the
    // script's axis lines and tests set them. An axis nobody set reads 0.
    static constexpr std::string_view HORIZONTAL = "Horizontal";
    static constexpr std::string_view VERTICAL = "Vertical";
    static float GetAxis(std::string_view name);
    // Values beyond the range are cut to it; a value that is not a number reads 0.
    static void SetAxis(std::string_view name, float value);

    // With multi-touch off a frame holds one touch, the first one added: one finger steers the game, and a
    // second finger (or a scripted stroke while the mouse is down) is not seen. On until someone turns it off.
    static void SetMultiTouchEnabled(bool enabled);
    static bool IsMultiTouchEnabled();
    // Sources asked for input in every input step, after the backend, in the order added.
    using Source = std::function<void()>;
    static int AddSource(Source source);
    static void RemoveSource(int id);

    // Presses the UI object at this path ("UI/MainMenu/Play") the way a touch would. The UI toolkit sets the
    // handler, which says whether the press landed; until there is one, presses are logged and refused.
    using PressHandler = std::function<bool(std::string_view path)>;
    static void SetPressHandler(PressHandler handler);
    static bool PressPath(std::string_view path);

    // The input step: clears last frame's records and asks the sources.
    static void BeginFrame();
    static void CollectFromSources();
    // Clears records, held keys and axes, turns multi-touch back on; keeps the sources (they belong to whoever
    // added them).
    static void ResetForTests();
};

}  // namespace engine
