/*
 * Looks a scene up by name, first in a fixed table of test scenes, then by the section prefix. A
 * table scene instantiates one template and has an empty problem callback, so callers test that
 * callback before calling it. A section scene is made afresh on each lookup, with a check that its
 * JSON file exists. The help and refusal texts walk the same table and add the section form
 * themselves.
 */
#include "NamedScenes.h"

#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "generation/SectionViewer.h"

namespace {

constexpr std::string_view SECTION_DESCRIPTION =
    "the named section of data/Sections laid out for its editor: pan with the arrows or a drag, F5 saves it";

const std::vector<NamedScene>& Table() {
    static const std::vector<NamedScene> scenes = {
        {"sky-test", "the sky lighting test, a day and a night every 32 seconds",
         [](engine::Scene&) { engine::Template::Instantiate("RenderTest/SkyTest"); }, nullptr},
        {"physics-test", "the physics test bench: steer the capsule with the arrows or WASD, tap or Space to jump",
         [](engine::Scene&) { engine::Template::Instantiate("PhysicsTest/PhysicsTestScene"); }, nullptr},
    };
    return scenes;
}

}  // namespace

std::span<const NamedScene> NamedScenes() { return Table(); }

std::optional<NamedScene> FindNamedScene(std::string_view name) {
    for (const NamedScene& scene : Table()) {
        if (scene.name == name) return scene;
    }
    // The prefix alone names no section, so it is refused like an unknown name.
    if (!name.starts_with(SectionViewer::SCENE_PREFIX) || name.size() == SectionViewer::SCENE_PREFIX.size()) {
        return std::nullopt;
    }
    // Both callbacks keep their own copy of the section's name, because they may run after the
    // caller's text is gone.
    const std::string section(name.substr(SectionViewer::SCENE_PREFIX.size()));
    return NamedScene{name, SECTION_DESCRIPTION, [section](engine::Scene&) { SectionViewer::Open(section); },
                      [section]() -> std::string {
                          if (engine::Resources::Store().Exists(SectionDef::FOLDER + section + ".json")) return "";
                          return "there is no section \"" + section + "\" in the data folder";
                      }};
}

std::string DescribeNamedScenes() {
    std::string text;
    for (const NamedScene& scene : Table()) {
        if (!text.empty()) text += "\n";
        text += "  " + std::string(scene.name) + ": " + std::string(scene.description);
    }
    return text + "\n  section:NAME: " + std::string(SECTION_DESCRIPTION);
}

std::string NamedSceneNames() {
    std::string text;
    for (const NamedScene& scene : Table()) {
        if (!text.empty()) text += ", ";
        text += scene.name;
    }
    return text + " and section:NAME";
}
