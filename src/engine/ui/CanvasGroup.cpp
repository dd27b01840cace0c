/*
 * Decides whether an object may be pressed or touched by asking the enabled canvas groups on it
 * and above it; both questions share one upward walk that ends at the first group saying no, and
 * meeting no group means yes.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!visit(*g)) return;
            // Only noted here, so the other groups on the same object are still asked before the
            // walk ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

bool CanvasGroup::InteractableAt(const SceneObject& object, const CanvasGroup** locking) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (g.interactable) return true;
        ok = false;
        // Written only on a refusal, with the nearest refusing group; otherwise the caller's
        // pointer stays as it was.
        if (locking != nullptr) *locking = &g;
        return false;
    });
    return ok;
}

bool CanvasGroup::ReachableAt(const SceneObject& object, const CanvasGroup** hiding) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (g.blocksRaycasts && g.alpha > 0.0f) return true;
        ok = false;
        if (hiding != nullptr) *hiding = &g;
        return false;
    });
    return ok;
}

void CanvasGroup::ReadFields(const nlohmann::json& fields) {
    alpha = fields.value("alpha", alpha);
    interactable = fields.value("interactable", interactable);
    blocksRaycasts = fields.value("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = fields.value("ignoreParentGroups", ignoreParentGroups);
}

void RectMask2D::ReadFields(const nlohmann::json&) { EnsureRect(); }

}  // namespace engine
