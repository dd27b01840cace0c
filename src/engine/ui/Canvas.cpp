#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Shadow.h"

namespace engine {
namespace {

std::optional<engine::Rect> Intersect(const std::optional<engine::Rect>& clip, const engine::Rect& r) {
    if (!clip) return r;
    const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    const float x1 = std::min(clip->x + clip->width, r.x + r.width);
    const float y1 = std::min(clip->y + clip->height, r.y + r.height);
    return engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void WalkFrom(SceneObject& object, UIWalkState state, const Canvas::Visitor& visit) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) continue;
        if (const auto* g = dynamic_cast<const CanvasGroup*>(component.get())) {
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha;
                state.interactable = g->interactable;
                state.blocksRaycasts = g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha;
                state.interactable = state.interactable && g->interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (const auto* mask = dynamic_cast<const RectMask2D*>(component.get())) {
            state.clip = Intersect(state.clip, mask->ScreenRect());
        }
    }
    if (!visit(object, state)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) WalkFrom(*object.Child(i), state, visit);
}

// Content fitters first, children before parents, so a list's size follows its rows in the same pass.
void FitSizes(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FitSizes(*object.Child(i));
    for (ContentSizeFitter* f : object.GetComponents<ContentSizeFitter>()) f->OnCanvasLayout();
}

// Then parents before children: each object's widgets and layout group set up its children's boxes, and
// every child is placed from its box before its own children are.
void LayOut(SceneObject& object) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto* ui = dynamic_cast<UIComponent*>(object.Components()[i].get());
        if (ui != nullptr && dynamic_cast<ContentSizeFitter*>(ui) == nullptr) ui->OnCanvasLayout();
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = *object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (RectTransform* box = child.GetRectTransform()) box->ApplyLayout();
        LayOut(child);
    }
}

}  // namespace

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->IsEnabled()) root = c;
    }
    return root;
}

bool Canvas::IsRoot() const { return RootOf(Owner()) == this; }

float Canvas::ScaleFactor() const {
    const SceneObject& o = Owner();
    return o.GetTransform().LocalScale().x > 0.0f ? o.GetTransform().LocalScale().x : 1.0f;
}

Vector2 Canvas::SizeFor(int screenWidth, int screenHeight) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float k = scaler != nullptr && scaler->IsEnabled() ? scaler->FactorFor(screenWidth, screenHeight) : 1.0f;
    return {static_cast<float>(screenWidth) / k, static_cast<float>(screenHeight) / k};
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    SceneObject& o = Owner();
    RectTransform& box = o.GetRectTransform() != nullptr ? *o.GetRectTransform() : o.AddRectTransform();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float k = scaler != nullptr && scaler->IsEnabled() ? scaler->FactorFor(screenWidth, screenHeight) : 1.0f;
    box.anchorMin = box.anchorMax = box.pivot = {0.5f, 0.5f};
    box.anchoredPosition = {};
    box.sizeDelta = {static_cast<float>(screenWidth) / k, static_cast<float>(screenHeight) / k};
    Transform& t = o.GetTransform();
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({k, k, 1.0f});
    t.SetPosition({screenWidth * 0.5f, screenHeight * 0.5f, t.Position().z});
    FitSizes(o);
    LayOut(o);
}

void Canvas::Walk(const Visitor& visit, int screenHeight) const {
    UIWalkState state;
    state.scale = ScaleFactor();
    state.screenHeight = static_cast<float>(screenHeight);
    WalkFrom(Owner(), state, visit);
}

void Canvas::Draw(DrawList& list, int screenWidth, int screenHeight) {
    scratch.clear();
    Walk(
        [&](SceneObject& object, const UIWalkState& state) {
            if (state.alpha <= 0.0f) return false;
            for (const auto& component : object.Components()) {
                const auto* g = dynamic_cast<const Graphic*>(component.get());
                if (g == nullptr || !g->IsEnabled()) continue;
                // Rows scrolled out of a list are cut away whole: no need to draw them.
                if (state.clip && !Overlaps(*state.clip, g->ScreenRect())) continue;
                effectScratch.clear();
                g->Draw(state, effectScratch);
                // Shadows and outlines go under the graphic, in the order the object lists them.
                for (const auto& other : object.Components()) {
                    const auto* effect = dynamic_cast<const Shadow*>(other.get());
                    if (effect != nullptr && effect->IsEnabled()) effect->AddCopies(effectScratch, state.scale, scratch);
                }
                for (DrawCommand& c : effectScratch) scratch.push_back(std::move(c));
            }
            return true;
        },
        screenHeight);
    for (DrawCommand& c : scratch) {
        c.viewport.width = static_cast<float>(screenWidth);
        list.Add(std::move(c));
    }
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    return Owner().GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}).XY();
}

Vector2 Canvas::WorldToCanvas(const Camera& camera, Vector3 world) const {
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    const RectTransform* box = Owner().GetRectTransform();
    const Vector2 size = box != nullptr ? box->Size() : Vector2{};
    const Vector2 pivot = box != nullptr ? box->pivot : Vector2{0.5f, 0.5f};
    return {viewport.x * size.x - size.x * pivot.x, viewport.y * size.y - size.y * pivot.y};
}

void Canvas::OnEnable() { EventSystem::Instance().AddCanvas(*this); }

void Canvas::OnDisable() { EventSystem::Instance().RemoveCanvas(*this); }

void Canvas::ReadFields(const nlohmann::json& fields) {
    if (Owner().GetRectTransform() == nullptr) Owner().AddRectTransform();
    sortingOrder = fields.value("sortingOrder", sortingOrder);
}

float CanvasScaler::FactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    // Blended in log space, so matching halfway treats doubling the width like doubling the height.
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::ReadFields(const nlohmann::json& fields) {
    const std::string mode = fields.value("uiScaleMode", std::string());
    if (mode == "ConstantPixelSize") uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    if (mode == "ScaleWithScreenSize") uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaleFactor = fields.value("scaleFactor", scaleFactor);
    if (auto it = fields.find("referenceResolution"); it != fields.end() && it->is_array() && it->size() == 2) {
        referenceResolution = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    matchWidthOrHeight = fields.value("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
