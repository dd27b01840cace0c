#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// A picture, clip or template that the data names but the game cannot load is drawn as a box of this colour,
// so a broken asset is seen in the first screenshot instead of leaving a hole or ending the run. Each such path
// is logged once, however many objects ask for it.
class MissingAsset {
public:
    static constexpr Color COLOR{1.0f, 0.0f, 1.0f, 1.0f};

    // Logs "[Missing] <what> "<path>" is drawn as a magenta box" the first time a path is reported; true then.
    static bool Report(std::string_view what, std::string_view path);
    // Forgets what was reported (a new data folder, a test's own store).
    static void Forget();
};

}  // namespace engine
