// The stored preferences file: read, and what was read written again.

#include <string>

#include "FuzzInput.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto values = engine::Prefs::Store::FromJson(gromble::fuzz::Text(data, size), error);
    if (!values) return 0;
    const std::string written = engine::Prefs::Store::InMemory(*values)->ToJson();
    // What was written reads again.
    if (!engine::Prefs::Store::FromJson(written, error)) __builtin_trap();
    return 0;
}
