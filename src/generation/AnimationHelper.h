#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// Where an animator set-up for a character comes from and the commands that build it; kept with the data for
// the animators' authors, not read during a run.
struct AnimationHelper {
    static constexpr std::string_view TYPE_NAME = "AnimationHelper";
    static std::shared_ptr<AnimationHelper> FromJson(const nlohmann::json& document);

    struct Command {
        std::string name;
        std::vector<std::string> data;
    };

    std::string dataPath;
    std::string controllerSubPath;
    std::string overrideFolderPath;
    std::string characterName;
    std::string armatureName;
    std::string templatePath;
    std::vector<Command> commands;
};
