// The input script of headless and window runs.

#include <string>

#include "FuzzInput.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::InputScript::Parse(gromble::fuzz::Text(data, size), error);
    return 0;
}
