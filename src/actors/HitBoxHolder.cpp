/*
 * Loads the starting values of two components that animation clips switch on and off, and finds
 * the tracked part by its path the first time it is asked for.
 */
#include "actors/HitBoxHolder.h"

#include <nlohmann/json.hpp>

#include "core/ObjectDef.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

void HitBoxHolder::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto it = fields.find("isEnabled"); it != fields.end() && it->is_boolean()) isEnabled = it->get<bool>();
    min = ObjectDef::ReadVector(fields, "min", min);
    max = ObjectDef::ReadVector(fields, "max", max);
}

void HitObjectTrackerHolder::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto it = fields.find("isEnabled"); it != fields.end() && it->is_boolean()) isEnabled = it->get<bool>();
    if (const auto it = fields.find("hitObject"); it != fields.end() && it->is_string()) {
        hitObjectPath = it->get<std::string>();
        hasPath = true;
        // A new path makes the part found for the old one stale, so the next GetHitObject searches
        // again.
        hitObject.Reset();
    }
}

engine::Transform* HitObjectTrackerHolder::GetHitObject() {
    if (engine::SceneObject* part = hitObject.Get()) return &part->GetTransform();
    if (!hasPath) return nullptr;
    engine::SceneObject* part = hitObjectPath.empty() ? &Owner() : Owner().FindChild(hitObjectPath);
    if (part == nullptr) {
        engine::Log::Warning("[HitObjectTrackerHolder] " + Owner().Name() + ": no part " + hitObjectPath);
        // Dropping the path stops the search and the warning from repeating on each call, until
        // ReadFields gives a path again.
        hasPath = false;
        return nullptr;
    }
    hitObject = part;
    return &part->GetTransform();
}
