#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;

// Routes touches to the UI. Each frame (in the input step, before any Update) the canvases lay themselves
// out and every touch is hit-tested against the frontmost active graphic that takes touches: canvases of
// higher sorting order first, then what is drawn later. The widget that takes the touch is the nearest one
// at or above the graphic that was hit: a press goes down, a drag past a few pixels moves a slider or a
// scroll view (and cancels the click of a button under it), and a release on the same widget clicks it.
// A full-screen image that takes touches (the input blocker) keeps them from everything behind it.
//
// Tests and scripts press widgets by path; the press is refused, with the reason, wherever a real touch at
// the widget's centre could not reach it.
class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;  // pixels before a press becomes a drag

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        explicit operator bool() const { return graphic != nullptr; }
    };
    struct PressResult {
        bool ok = false;
        std::string message;  // why it was refused
    };

    static EventSystem& Instance();
    // Forgets canvases, touches and the selection; gives Text its own measure back.
    static void ResetForTests();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled outermost canvases, in drawing order (lowest sorting order first). The list is kept between calls
    // (a frame asks for it several times) and holds until the next call.
    const std::vector<Canvas*>& Canvases();

    void UpdateLayouts();
    // The frontmost graphic that takes a touch at a screen point (pixels, y up).
    Hit Raycast(Vector2 screenPoint);
    // The nearest component at or above an object, on the same canvas, that takes presses (or drags).
    static UIComponent* FindHandler(SceneObject* from, bool drag);

    // One frame of touches: the engine runs it in the input step.
    void ProcessTouches();
    void Draw(DrawList& list);

    // Presses the button, toggle, slider or input field at a path as a touch at its centre would.
    PressResult Press(std::string_view path);
    const std::string& LastRefusal() const { return lastRefusal; }
    // The text a player reads at a path: its text (or the first active one below it) without tags;
    // "" when there is none or it is not shown.
    static std::string ShownText(std::string_view path);

    InputField* Selected() const;
    void SetSelected(InputField* field);

private:
    struct Pointer {
        Ref<UIComponent> press;
        Ref<UIComponent> drag;
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
    };

    EventSystem() = default;
    void Install();
    void Prune();
    std::string WhyUnreachable(SceneObject& object, UIComponent& widget, Vector2& point);

    std::vector<Ref<Canvas>> canvases;
    // Kept lists of the enabled root canvases: one for callers, and one each for the layout and drawing walks, so
    // that a canvas asking for the list while being walked cannot change the list under the walk.
    std::vector<Canvas*> sortedCanvases;
    std::vector<Canvas*> layoutCanvases;
    std::vector<Canvas*> drawCanvases;
    void CollectCanvases(std::vector<Canvas*>& out);
    bool HasCanvases();
    // The fingers down now, by finger id: one or two, so a list that keeps its room between touches.
    std::vector<std::pair<int, Pointer>> pointers;
    std::vector<std::pair<int, Pointer>>::iterator FindPointer(int fingerId);
    Ref<InputField> selected;
    std::string lastRefusal;
    int drawerId = 0;
    int pollId = 0;
};

}  // namespace engine
