#include "engine/platform/SafePath.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

bool SafePath::IsSafeRelative(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const fs::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const fs::path& part : path) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<fs::path> SafePath::Join(const fs::path& folder, std::string_view name) {
    if (!IsSafeRelative(name)) return std::nullopt;
    const fs::path joined = folder / fs::path(std::string(name)).lexically_normal();

    // A link inside the folder could still point elsewhere: compare the resolved forms.
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(joined, error);
    if (error) return std::nullopt;
    const fs::path inside = resolved.lexically_relative(root);
    // An empty or "." result names the folder itself, not a file in it.
    if (inside.empty() || inside == "." || *inside.begin() == "..") return std::nullopt;
    return joined;
}

}  // namespace engine
