#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/SceneManager.h"

// The scenes the command line opens in place of the game (--scene NAME): developers' test scenes, each built on its
// own, without the game's start-up.
struct NamedScene {
    std::string_view name;
    std::string_view description;  // for the help text
    engine::SceneManager::Builder build;
    // Why the scene cannot open with the data at hand ("" when it can), asked once the data folder is known.
    std::function<std::string()> problem;
};

std::span<const NamedScene> NamedScenes();
// None for a name that is not in the table and not "section:" followed by a section's name. The scene's name
// points into the text given.
std::optional<NamedScene> FindNamedScene(std::string_view name);
// One line a scene, "sky-test: the sky lighting test ...", for the help text.
std::string DescribeNamedScenes();
// "sky-test, ...", for a refusal.
std::string NamedSceneNames();
