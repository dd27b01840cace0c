/*
 * Keeps the list of canvases and, through hooks set when the first one arrives, lays them out,
 * draws them and turns touches into widget callbacks. A touch is matched to the topmost graphic
 * under it, then to the nearest enabled widget at or above that graphic, and a record per finger
 * carries the press and drag targets from one frame to the next. Presses by object path go through
 * the same raycast and handler search, but first explain any refusal in words. Raycasts read the
 * boxes of the last layout, so layouts must be updated before them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/math/StableSort.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/RenderPipeline.h"
// Every widget header, so that their template names are registered whenever the UI is linked at all:
// a menu may name a widget type in its data that no code of the game mentions.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

std::string Quoted(const SceneObject& o) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal added to a temporary string.
    std::string text = "\"";
    text += o.Path();
    text += '"';
    return text;
}

// Rounds to whole pixels: (12.6, 7.2) becomes "(13, 7)".
std::string Describe(Vector2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", p.x, p.y);
    return buffer;
}

const char* KindOf(const UIComponent& widget) {
    if (dynamic_cast<const Button*>(&widget) != nullptr) return "button";
    if (dynamic_cast<const Toggle*>(&widget) != nullptr) return "toggle";
    if (dynamic_cast<const Slider*>(&widget) != nullptr) return "slider";
    if (dynamic_cast<const InputField*>(&widget) != nullptr) return "input field";
    return "widget";
}

}  // namespace

EventSystem& EventSystem::Instance() {
    // Allocated once and not deleted, so objects torn down while the program exits can still call
    // it.
    static EventSystem* system = new EventSystem();
    return *system;
}

// The frame poll's id is kept, so the next Install does not add a second poll; the drawer's id
// goes back to zero because that drawer is really removed.
void EventSystem::ResetForTests() {
    EventSystem& s = Instance();
    s.canvases.clear();
    s.sortedCanvases.clear();
    s.layoutCanvases.clear();
    s.drawCanvases.clear();
    s.pointers.clear();
    s.selected.Reset();
    s.lastRefusal.clear();
    if (s.drawerId != 0) RenderPipeline::Instance().RemoveOverlayDrawer(s.drawerId);
    s.drawerId = 0;
    Input::SetPressHandler(nullptr);
    Text::SetMeasureFunction(nullptr);
}

// Drops references whose canvas is gone. The loops over the list dereference its entries
// unchecked, so they run only after this.
void EventSystem::Prune() {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
}

void EventSystem::Install() {
    // The touch step is the engine's for good; drawing and pressing are there while a canvas is.
    if (pollId == 0) pollId = Engine::Instance().AddFramePoll([] { Instance().ProcessTouches(); });
    // Install can run again after the list has emptied; removing the old drawer first keeps the
    // canvases from being drawn twice.
    if (drawerId != 0) RenderPipeline::Instance().RemoveOverlayDrawer(drawerId);
    drawerId = RenderPipeline::Instance().AddOverlayDrawer([](DrawList& list) { Instance().Draw(list); });
    Input::SetPressHandler([](std::string_view path) { return Instance().Press(path).ok; });
}

void EventSystem::AddCanvas(Canvas& canvas) {
    Prune();
    // The list also empties when a test resets the world without callbacks: install again then.
    if (canvases.empty()) Install();
    // A canvas added twice is listed once, so it is laid out and drawn once per pass.
    if (std::find(canvases.begin(), canvases.end(), Ref<Canvas>(&canvas)) == canvases.end()) {
        canvases.emplace_back(&canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases, Ref<Canvas>(&canvas));
    Prune();
}

// Fills a list the caller owns, in drawing order. Layout, drawing and raycasts each pass their own
// vector, so one pass does not overwrite the list another is looping over. The sort is stable:
// canvases A, B, C added with orders 0, 5, 0 come out as A, C, B.
void EventSystem::CollectCanvases(std::vector<Canvas*>& out) {
    Prune();
    out.clear();
    for (const Ref<Canvas>& c : canvases) {
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c.Get());
    }
    StableSortSmall(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

// The reference is to a shared list that the next call refills, so it should not be held across
// calls.
const std::vector<Canvas*>& EventSystem::Canvases() {
    CollectCanvases(sortedCanvases);
    return sortedCanvases;
}

bool EventSystem::HasCanvases() {
    Prune();
    return std::any_of(canvases.begin(), canvases.end(),
                       [](const Ref<Canvas>& c) { return c->IsActiveAndEnabled() && c->IsRoot(); });
}

void EventSystem::UpdateLayouts() {
    const RenderPipeline& pipeline = RenderPipeline::Instance();
    CollectCanvases(layoutCanvases);
    for (Canvas* c : layoutCanvases) c->UpdateLayout(pipeline.ScreenWidth(), pipeline.ScreenHeight());
}

EventSystem::Hit EventSystem::Raycast(Vector2 point) {
    const int height = RenderPipeline::Instance().ScreenHeight();
    // Boxes may reach past the screen, but no finger does.
    if (point.x < 0 || point.y < 0 || point.x >= RenderPipeline::Instance().ScreenWidth() || point.y >= height) return {};
    const auto& all = Canvases();
    // Front to back: the last canvas drawn first, and inside it the last graphic drawn.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (Graphic* g = (*it)->Raycast(point, height)) return {g, *it};
    }
    return {};
}

// Climbs from the hit graphic, so touching a label finds the button above it. A disabled widget is
// passed over and the search goes on upwards. Null in gives null out.
UIComponent* EventSystem::FindHandler(SceneObject* from, bool drag) {
    for (SceneObject* o = from; o != nullptr; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* ui = dynamic_cast<UIComponent*>(component.get());
            if (ui == nullptr || !ui->IsEnabled()) continue;
            if (drag ? ui->HandlesDrag() : ui->HandlesPress()) return ui;
        }
        // The root canvas's own components have been tried by now. A canvas nested in another does
        // not end the climb, since its root is the outer one.
        if (o->GetComponent<Canvas>() != nullptr && Canvas::RootOf(*o) == o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

std::vector<std::pair<int, EventSystem::Pointer>>::iterator EventSystem::FindPointer(int fingerId) {
    return std::find_if(pointers.begin(), pointers.end(), [fingerId](const auto& p) { return p.first == fingerId; });
}

void EventSystem::ProcessTouches() {
    if (!HasCanvases()) {
        // Forgets held fingers without further callbacks; their later moves find no record and are
        // ignored.
        pointers.clear();
        return;
    }
    // Drawing lays the canvases out anyway; here only a touch needs the boxes where they are now.
    if (Input::Touches().empty()) return;
    // Moves the boxes to where they are now, before the raycasts below read them.
    UpdateLayouts();
    for (const Touch& touch : Input::Touches()) {
        PointerEvent e;
        e.fingerId = touch.fingerId;
        e.position = touch.position;
        if (touch.phase == TouchPhase::BEGAN) {
            Pointer p;
            p.pressPosition = p.lastPosition = touch.position;
            const Hit hit = Raycast(touch.position);
            SceneObject* hitObject = hit ? &hit.graphic->Owner() : nullptr;
            // Press and drag targets are looked up separately from one hit: a finger on a button
            // inside a scrolling list can hold the button for the press and the list for the drag.
            p.press = FindHandler(hitObject, false);
            p.drag = FindHandler(hitObject, true);
            // A touch anywhere but on the field being edited ends the editing.
            if (InputField* editing = Selected(); editing != nullptr && p.press.Get() != editing) editing->EndEdit();
            e.pressPosition = touch.position;
            if (UIComponent* target = p.press.Get()) target->OnPointerDown(e);
            // A finger id that begins again while still recorded replaces its old record, so an id
            // has one record at most.
            if (auto held = FindPointer(touch.fingerId); held != pointers.end()) {
                held->second = p;
            } else {
                pointers.emplace_back(touch.fingerId, p);
            }
            continue;
        }
        auto found = FindPointer(touch.fingerId);
        // A finger without a record did not begin while canvases were there, so it has nothing to
        // move or release.
        if (found == pointers.end()) continue;
        Pointer& p = found->second;
        e.pressPosition = p.pressPosition;
        // Movement since this finger's last event; it has to be taken before the last position is
        // overwritten.
        e.delta = touch.position - p.lastPosition;
        p.lastPosition = touch.position;
        const bool over = touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED;

        if (!p.dragging && p.drag && Vector2::Distance(touch.position, p.pressPosition) >= DRAG_THRESHOLD) {
            p.dragging = true;
            // The whole way from the press counts, so a scroll keeps up with the finger.
            PointerEvent begin = e;
            // Pressed at y = 100, last seen at 110 and passing the threshold at 130, the finger
            // gives a first delta of 30, not 20.
            begin.delta = touch.position - p.pressPosition;
            p.drag->OnBeginDrag(begin);
            if (p.press && p.press.Get() != p.drag.Get()) {
                // Dragging a list is not pressing the button the finger started on.
                p.press->OnPointerUp(e);
                // Without a press target the release sends neither a second OnPointerUp nor a
                // click. A widget that is both press and drag target keeps its press.
                p.press.Reset();
            }
            // The first drag step is sent here with the whole distance; the branch below serves
            // later frames, and only when the finger has moved.
            p.drag->OnDrag(begin);
        } else if (p.dragging && p.drag && (e.delta.x != 0.0f || e.delta.y != 0.0f)) {
            p.drag->OnDrag(e);
        }
        if (!over) continue;
        if (p.dragging && p.drag) p.drag->OnEndDrag(e);
        if (UIComponent* target = p.press.Get()) {
            target->OnPointerUp(e);
            // A cancelled touch releases the widget but does not click it.
            if (touch.phase == TouchPhase::ENDED) {
                const Hit hit = Raycast(touch.position);
                // The release must resolve to the widget that was pressed. Another graphic inside
                // the same button still counts; lifting the finger elsewhere does not click.
                if (hit && FindHandler(&hit.graphic->Owner(), false) == target) target->OnPointerClick(e);
            }
        }
        pointers.erase(found);
    }
}

void EventSystem::Draw(DrawList& list) {
    if (!HasCanvases()) return;
    // Layout comes right before drawing because a canvas's draw trusts the tree check made by its
    // layout round.
    UpdateLayouts();
    const RenderPipeline& pipeline = RenderPipeline::Instance();
    CollectCanvases(drawCanvases);
    for (Canvas* c : drawCanvases) c->Draw(list, pipeline.ScreenWidth(), pipeline.ScreenHeight());
}

// Returns the first reason a finger could not press the widget, or an empty string when it could.
// The point is written only once the state checks have passed, so it is meaningful to the caller
// only with an empty result.
std::string EventSystem::WhyUnreachable(SceneObject& object, UIComponent& widget, Vector2& point) {
    // What a player could see of it: switched off somewhere up the tree.
    if (!object.ActiveInHierarchy()) {
        const SceneObject* off = &object;
        for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
            // Keeps overwriting, so the topmost switched-off object is named: with both a menu and
            // its button off, the menu is reported.
            if (!o->ActiveSelf()) off = o;
        }
        return off == &object ? "it is inactive" : "it is inactive (" + Quoted(*off) + " is switched off)";
    }
    if (!widget.IsEnabled()) return std::string("its ") + KindOf(widget) + " is disabled";
    Canvas* canvas = Canvas::RootOf(object);
    if (canvas == nullptr) return "it is on no enabled canvas";
    if (auto* selectable = dynamic_cast<Selectable*>(&widget); selectable != nullptr && !selectable->Interactable()) {
        return "it is not interactable";
    }
    const CanvasGroup* group = nullptr;
    if (!CanvasGroup::InteractableAt(object, &group)) {
        return "it is not interactable (the canvas group on " + Quoted(group->Owner()) + " is not interactable)";
    }
    if (!CanvasGroup::ReachableAt(object, &group)) {
        return group->alpha <= 0.0f ? "it is hidden (the canvas group on " + Quoted(group->Owner()) + " is transparent)"
                                    : "it takes no touches (the canvas group on " + Quoted(group->Owner()) +
                                          " lets touches through)";
    }

    // Where a finger would go: the centre of what shows of it.
    UpdateLayouts();
    engine::Rect box = widget.ScreenRect();
    const RenderPipeline& pipeline = RenderPipeline::Instance();
    canvas->Walk(
        [&](SceneObject& o, const UIWalkState& state) {
            if (&o == &object && state.clip) {
                const float x0 = std::max(box.x, state.clip->x), y0 = std::max(box.y, state.clip->y);
                const float x1 = std::min(box.x + box.width, state.clip->x + state.clip->width);
                const float y1 = std::min(box.y + box.height, state.clip->y + state.clip->height);
                // Cuts the box to the mask: x 100 and width 200 under a clip from 0 to 150 leaves
                // 100 to 150, so the centre moves from 200 to 125. Without overlap the size
                // becomes zero rather than negative.
                box = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            // Descends only through the object's ancestors, skipping the other branches.
            return &o == &object || object.IsChildOf(o);
        },
        pipeline.ScreenHeight());
    point = box.Center();
    if (box.width <= 0.0f || box.height <= 0.0f) return "it has no area on the screen";
    if (point.x < 0 || point.y < 0 || point.x >= pipeline.ScreenWidth() || point.y >= pipeline.ScreenHeight()) {
        return "it is off the screen, at " + Describe(point);
    }
    const Hit hit = Raycast(point);
    if (!hit) return "nothing at its centre " + Describe(point) + " takes touches";
    // Compares handlers, not graphics, so a hit on a child graphic of the widget counts as
    // reaching it.
    if (FindHandler(&hit.graphic->Owner(), false) != &widget) {
        return "it is covered by " + Quoted(hit.graphic->Owner()) + " at " + Describe(point);
    }
    return {};
}

EventSystem::PressResult EventSystem::Press(std::string_view path) {
    PressResult result;
    SceneObject* object = SceneObject::Find(path);
    UIComponent* widget = nullptr;
    if (object != nullptr) {
        for (const auto& component : object->Components()) {
            auto* ui = dynamic_cast<UIComponent*>(component.get());
            // Disabled widgets are accepted here, so the refusal can say that the widget is
            // disabled instead of that there is none.
            if (ui != nullptr && ui->HandlesPress()) {
                widget = ui;
                break;
            }
        }
    }
    Vector2 point;
    if (object == nullptr) {
        result.message = "there is no object at that path";
    } else if (widget == nullptr) {
        result.message = "it has no button, toggle, slider or input field";
    } else {
        result.message = WhyUnreachable(*object, *widget, point);
    }
    // An empty message means the press may go ahead.
    if (!result.message.empty()) {
        lastRefusal = "Press \"" + std::string(path) + "\" refused: " + result.message;
        Log::Warning("[UI] " + lastRefusal);
        return result;
    }

    // The same calls a finger down and up at that point makes.
    lastRefusal.clear();
    PointerEvent e;
    e.fingerId = -1;
    e.position = e.pressPosition = point;
    if (InputField* editing = Selected(); editing != nullptr && editing != widget) editing->EndEdit();
    Log::Info("[UI] Press \"" + std::string(path) + "\"");
    // A handler may destroy the widget, so the reference is tested again before each further call.
    Ref<UIComponent> held(widget);
    held->OnPointerDown(e);
    if (held) held->OnPointerUp(e);
    if (held) held->OnPointerClick(e);
    result.ok = true;
    return result;
}

// A Text on the object itself is preferred to one below it. A missing or inactive object, no Text
// and a disabled Text all give an empty string.
std::string EventSystem::ShownText(std::string_view path) {
    const SceneObject* object = SceneObject::Find(path);
    if (object == nullptr || !object->ActiveInHierarchy()) return {};
    const Text* text = object->GetComponent<Text>();
    if (text == nullptr) text = object->GetComponentInChildren<Text>();
    return text != nullptr && text->IsEnabled() ? text->ShownText() : std::string();
}

InputField* EventSystem::Selected() const { return selected.Get(); }

// Replaces the field being edited without ending its editing; null leaves none selected.
void EventSystem::SetSelected(InputField* field) { selected = field; }

}  // namespace engine
