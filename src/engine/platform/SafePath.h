#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Joins names that come from outside the program (resource paths from data, cache names from the network,
// streaming-asset names from the native library) to the folder they must stay in.
class SafePath {
public:
    // True for a non-empty relative name without ".." components or NUL characters.
    static bool IsSafeRelative(std::string_view name);

    // folder/name, or none when the name is not safe or, following any links that already exist,
    // it resolves outside the folder.
    static std::optional<std::filesystem::path> Join(const std::filesystem::path& folder, std::string_view name);
};

}  // namespace engine
