/*
 * Binds a panel's widgets from data with three tables, one per widget kind, that pair a field's
 * name with the member it fills. ReadFields walks the tables to collect the paths given under
 * those names, and Awake walks them again to look the paths up and store what they lead to, so
 * ReadFields has to run first. A further widget of these kinds needs a member and one table row,
 * and no change to either method.
 */
#include "ui/DebugPanel.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace {

// The member pointer belongs to no instance, so the tables can be shared constants; Awake applies
// them to its own panel with this->*.
template <class T>
struct Binding {
    const char* name;
    engine::Ref<T> DebugPanel::*field;
};

// Each name serves twice, as the key looked up in the fields and as the key in paths, so it must
// match the template's spelling exactly.
const Binding<engine::SceneObject> OBJECTS[] = {
    {"layoutRoot", &DebugPanel::layoutRoot},     {"ControlPanel", &DebugPanel::ControlPanel},
    {"FPSPanel", &DebugPanel::FPSPanel},         {"SectionPanel", &DebugPanel::SectionPanel},
    {"PlayerPanel", &DebugPanel::PlayerPanel},   {"SoundPanel", &DebugPanel::SoundPanel},
    {"MiscPanel", &DebugPanel::MiscPanel},       {"TrackingPanel", &DebugPanel::TrackingPanel},
    {"SoundSFXHistoryRoot", &DebugPanel::SoundSFXHistoryRoot},
};

const Binding<engine::Toggle> TOGGLES[] = {
    {"FPSToggle", &DebugPanel::FPSToggle},     {"SectionToggle", &DebugPanel::SectionToggle},
    {"PlayerToggle", &DebugPanel::PlayerToggle}, {"SoundToggle", &DebugPanel::SoundToggle},
    {"MiscToggle", &DebugPanel::MiscToggle},   {"TrackingToggle", &DebugPanel::TrackingToggle},
};

const Binding<engine::Text> TEXTS[] = {
    {"ShowControlButtonText", &DebugPanel::ShowControlButtonText},
    {"FPSTimeText", &DebugPanel::FPSTimeText},
    {"FPSRateText", &DebugPanel::FPSRateText},
    {"FPSScreenText", &DebugPanel::FPSScreenText},
    {"PlayerSpeedText", &DebugPanel::PlayerSpeedText},
    {"PlayerStateText", &DebugPanel::PlayerStateText},
    {"SectionCurrentText", &DebugPanel::SectionCurrentText},
    {"SectionLastSpawnText", &DebugPanel::SectionLastSpawnText},
    {"SectionLastSpawnInfoText", &DebugPanel::SectionLastSpawnInfoText},
    {"SoundSFXHistoryBaseText", &DebugPanel::SoundSFXHistoryBaseText},
    {"SoundMusicNameText", &DebugPanel::SoundMusicNameText},
    {"MiscText", &DebugPanel::MiscText},
    {"TryAgainTimesText", &DebugPanel::TryAgainTimesText},
};

}  // namespace

void DebugPanel::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    auto read = [&](const char* name) {
        // A field that is absent or not a string leaves no entry in paths, which Awake takes as
        // nothing to bind.
        if (auto found = fields.find(name); found != fields.end() && found->is_string()) paths[name] = *found;
    };
    for (const auto& binding : OBJECTS) read(binding.name);
    for (const auto& binding : TOGGLES) read(binding.name);
    for (const auto& binding : TEXTS) read(binding.name);
}

void DebugPanel::Awake() {
    auto find = [&](const char* name) -> engine::SceneObject* {
        auto path = paths.find(name);
        // A field without a path is passed over silently; only a path that leads to no object is
        // logged.
        if (path == paths.end()) return nullptr;
        engine::SceneObject* found = Owner().FindChild(path->second);
        if (found == nullptr) engine::Log::Warning("[DebugPanel] No \"" + path->second + "\" for " + name);
        return found;
    };
    for (const auto& binding : OBJECTS) this->*binding.field = find(binding.name);
    for (const auto& binding : TOGGLES) {
        // The path names an object while the member refers to a component on it, so a failed
        // lookup has to be skipped here before the component is asked for.
        if (engine::SceneObject* object = find(binding.name)) this->*binding.field = object->GetComponent<engine::Toggle>();
    }
    for (const auto& binding : TEXTS) {
        if (engine::SceneObject* object = find(binding.name)) this->*binding.field = object->GetComponent<engine::Text>();
    }
}
