/*
 * Advances animators, writes their poses to the scene and hands out the events that playback
 * reports. Animators join a shared registry on construction and leave it on destruction, and
 * StepAll walks that registry once per step. Update keeps a fixed order, playback first, then the
 * pose, then the events, so a handler finds its object already posed for the new time. ReadFields
 * chooses the controller that playback runs and remembers a path that failed to load, which each
 * later pose shows on the object.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/MissingAsset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/anim/AnimatedFields.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/render/PresentationStep.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

std::vector<Animator*>& Registry() {
    static std::vector<Animator*> animators;
    return animators;
}

// Weight 0 gives a and weight 1 gives b: from 2 to 6 at weight 0.25 the result is 3.
float Blend(float a, float b, float weight) { return a + (b - a) * weight; }

}  // namespace

// Playback exists from the start, even without a controller, because the forwarding methods in the
// header dereference it unchecked.
Animator::Animator() : playback(std::make_unique<AnimatorPlayback>(nullptr)) {
    PresentationStep::Ensure();
    Registry().push_back(this);
}

Animator::~Animator() { std::erase(Registry(), this); }

// The whole playback is replaced, so parameter values and state times held by the old one are gone
// afterwards. The speed alone is carried over, and it has to be read before the old playback is
// destroyed.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    const float speed = playback->speed;
    playback = std::make_unique<AnimatorPlayback>(std::move(controller));
    playback->speed = speed;
}

void Animator::StepAll(float scaledDelta, float unscaledDelta) {
    // By index, and only those that existed when the step began: an event may make new animators.
    auto& animators = Registry();
    const std::size_t count = animators.size();
    // The second test keeps the index in range if animators leave the registry during the step.
    for (std::size_t i = 0; i < count && i < animators.size(); ++i) {
        Animator* animator = animators[i];
        if (animator->IsBeingDestroyed() || !animator->IsActiveAndEnabled()) continue;
        animator->Update(animator->updateMode == UpdateMode::UNSCALED_TIME ? unscaledDelta : scaledDelta);
    }
}

void Animator::Update(float seconds) {
    fired.clear();
    playback->Step(seconds, fired);
    ApplyPose();
    if (fired.empty()) return;
    // Copied first: a handler may change states (and so the events' owner list) or step this animator again.
    // The copy reuses its room, so a clip's events cost no allocation once they have fired before; a
    // destroyed object keeps its members until the frame ends.
    std::vector<AnimatorPlayback::FiredEvent> nested;
    // If a handler calls Update on this same animator, the outer loop is still walking the shared
    // list. The inner call therefore fills a local one, and the flag is cleared by the outermost
    // call alone.
    std::vector<AnimatorPlayback::FiredEvent>& events = dispatching ? nested : dispatched;
    events.assign(fired.begin(), fired.end());
    const bool outer = !dispatching;
    dispatching = true;
    for (const AnimatorPlayback::FiredEvent& entry : events) {
        if (eventListener) eventListener(*entry.event, entry.layer);
        // A listener counts as a receiver, so the warning appears when neither a component nor a
        // listener took the event.
        if (AnimationEvents::Dispatch(*this, *entry.event) == 0 && !eventListener) {
            Log::Warning("[Animator] " + Owner().Name() + ": no receiver for event " + entry.event->functionName);
        }
    }
    if (outer) dispatching = false;
}

void Animator::ShowMissing(std::string_view what, const std::string& path) {
    auto* renderer = Owner().GetComponent<SpriteRenderer>();
    if (renderer == nullptr) {
        MissingAsset::Report(what, path);
        return;
    }
    // ApplyPose comes here on each step while something is missing; comparing the path avoids
    // showing the same placeholder again.
    if (renderer->MissingPath() != path) renderer->ShowMissing(what, path);
}

void Animator::ApplyPose() {
    if (!missingController.empty()) ShowMissing("controller", missingController);
    // Layers are applied in index order, so where two of them key the same property the higher
    // layer's value stays.
    for (int layer = 0; layer < playback->LayerCount(); ++layer) {
        const AnimatorPlayback::LayerPose pose = playback->Pose(layer);
        if (pose.current == nullptr) continue;
        if (!pose.current->missingClip.empty()) ShowMissing("clip", pose.current->missingClip);
        const AnimationClip& clip = *pose.current->clip;
        const AnimationClip* next = pose.next ? pose.next->clip.get() : nullptr;
        // Clips without keys, such as those made by AnimationClip::Empty, need no tree lookups at
        // all.
        if (clip.curves.empty() && clip.sprites.empty() && (next == nullptr || (next->curves.empty() && next->sprites.empty()))) {
            continue;
        }
        // A clip keys one part in several curves in a row (its position, turn and scale), so the part found
        // for one curve serves the next ones on the same path. Only switching a part on or off, or a
        // behaviour's field, can run code that changes the tree; the part is looked up afresh after those.
        const std::string* lastPath = nullptr;
        SceneObject* lastNode = nullptr;
        // The cache points at the path string inside the clip rather than copying it. A failed
        // lookup is cached as well, so several curves in a row on an absent child search once.
        auto target = [&](const std::string& path) {
            if (path.empty()) return &Owner();
            if (lastPath == nullptr || *lastPath != path) {
                lastNode = Owner().FindChild(path);
                lastPath = &path;
            }
            return lastNode;
        };
        // Numeric keys blend towards the next state during a cross-fade; sprites switch at its end.
        auto apply = [&](const AnimationCurve& curve, float value) {
            SceneObject* node = target(curve.path);
            if (node == nullptr) return;
            Transform& t = node->GetTransform();
            Vector3 p = t.LocalPosition();
            Vector3 s = t.LocalScale();
            using P = AnimationCurve::Property;
            switch (curve.property) {
                // A UI box is placed by its canvas from its anchored position, which is what moves it.
                case P::POSITION_X:
                    if (RectTransform* box = node->GetRectTransform()) box->anchoredPosition.x = value;
                    else { p.x = value; t.SetLocalPosition(p); }
                    break;
                case P::POSITION_Y:
                    if (RectTransform* box = node->GetRectTransform()) box->anchoredPosition.y = value;
                    else { p.y = value; t.SetLocalPosition(p); }
                    break;
                case P::POSITION_Z: p.z = value; t.SetLocalPosition(p); break;
                case P::ROTATION: t.SetLocalRotation(value); break;
                case P::SCALE_X: s.x = value; t.SetLocalScale(s); break;
                case P::SCALE_Y: s.y = value; t.SetLocalScale(s); break;
                case P::SCALE_Z: s.z = value; t.SetLocalScale(s); break;
                case P::ACTIVE:
                    // A blended value can lie between 0 and 1. Going from 1 to 0 at weight 0.6
                    // gives 0.4, which switches the node off.
                    node->SetActive(value >= 0.5f);
                    lastPath = nullptr;
                    break;
                case P::BEHAVIOUR_FIELD:
                    AnimatedFields::Apply(curve.field, *node, value);
                    lastPath = nullptr;
                    break;
                case P::COLOR_R: case P::COLOR_G: case P::COLOR_B: case P::COLOR_A: {
                    Color* color = nullptr;
                    // With both components on a node, the SpriteRenderer takes the colour and the
                    // Graphic is left alone.
                    if (auto* renderer = node->GetComponent<SpriteRenderer>()) {
                        color = &renderer->color;
                    } else if (auto* graphic = node->GetComponent<Graphic>()) {
                        color = &graphic->color;
                    }
                    if (color != nullptr) {
                        float* channel = curve.property == P::COLOR_R   ? &color->r
                                         : curve.property == P::COLOR_G ? &color->g
                                         : curve.property == P::COLOR_B ? &color->b
                                                                        : &color->a;
                        *channel = value;
                    }
                    break;
                }
            }
        };
        for (const AnimationCurve& curve : clip.curves) {
            float value = curve.Evaluate(pose.currentTime);
            // Curves are paired by path, property and field. With 10 here, 20 in the next clip and
            // weight 0.25 the node gets 12.5; a curve without a partner keeps its own value
            // throughout the fade.
            if (next != nullptr) {
                for (const AnimationCurve& other : next->curves) {
                    if (other.SameTarget(curve)) {
                        value = Blend(value, other.Evaluate(pose.nextTime), pose.nextWeight);
                    }
                }
            }
            apply(curve, value);
        }
        for (const SpriteCurve& curve : clip.sprites) {
            const int key = curve.KeyAt(pose.currentTime);
            // Before the first key the renderer keeps whatever sprite it already has.
            if (key < 0) continue;
            SceneObject* node = target(curve.path);
            auto* renderer = node ? node->GetComponent<SpriteRenderer>() : nullptr;
            if (renderer == nullptr) continue;
            const std::string& path = curve.keys[key].sprite;
            // This path is already shown as missing, so the load is not tried again on each step.
            if (renderer->MissingPath() == path) continue;
            if (!renderer->GetSprite() || renderer->GetSprite()->name != path) {
                auto sprite = Resources::Load<Sprite>(path);
                if (!sprite) {
                    renderer->ShowMissing("picture", path);
                    continue;
                }
                // The name is what the test above compares; without it the sprite would be loaded
                // again on the next step.
                sprite->name = path;
                renderer->SetSprite(std::move(sprite));
            }
        }
    }
}

void Animator::ReadFields(const nlohmann::json& fields) {
    if (auto found = fields.find("controller"); found != fields.end() && found->is_string()) {
        auto controller = Resources::Load<AnimatorController>(found->get<std::string>());
        if (!controller) {
            missingController = found->get<std::string>();
            MissingAsset::Report("controller", missingController);
        }
        // When the load fails, the short form in the same fields takes over, so states and
        // parameters listed there still exist. Without such lists the result is a single layer
        // with one state.
        SetController(controller ? controller : AnimatorController::FromTemplateFields(fields));
    } else if (fields.contains("states") || fields.contains("layers")) {
        SetController(AnimatorController::FromTemplateFields(fields));
    }
    // An absent or unknown mode leaves updateMode unchanged.
    const std::string mode = fields.value("updateMode", std::string());
    if (mode == "UnscaledTime") updateMode = UpdateMode::UNSCALED_TIME;
    else if (mode == "Normal") updateMode = UpdateMode::NORMAL;
    playback->speed = fields.value("speed", playback->speed);
}

}  // namespace engine
