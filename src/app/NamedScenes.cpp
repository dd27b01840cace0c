#include "NamedScenes.h"

#include <vector>

#include "engine/scene/Template.h"

namespace {

const std::vector<NamedScene>& Table() {
    static const std::vector<NamedScene> scenes = {
        {"sky-test", "the sky lighting test, a day and a night every 32 seconds",
         [](engine::Scene&) { engine::Template::Instantiate("RenderTest/SkyTest"); }},
        {"physics-test", "the physics test bench: steer the capsule with the arrows or WASD, tap or Space to jump",
         [](engine::Scene&) { engine::Template::Instantiate("PhysicsTest/PhysicsTestScene"); }},
    };
    return scenes;
}

}  // namespace

std::span<const NamedScene> NamedScenes() { return Table(); }

const NamedScene* FindNamedScene(std::string_view name) {
    for (const NamedScene& scene : Table()) {
        if (scene.name == name) return &scene;
    }
    return nullptr;
}

std::string DescribeNamedScenes() {
    std::string text;
    for (const NamedScene& scene : Table()) {
        if (!text.empty()) text += "\n";
        text += "  " + std::string(scene.name) + ": " + std::string(scene.description);
    }
    return text;
}

std::string NamedSceneNames() {
    std::string text;
    for (const NamedScene& scene : Table()) {
        if (!text.empty()) text += ", ";
        text += scene.name;
    }
    return text;
}
