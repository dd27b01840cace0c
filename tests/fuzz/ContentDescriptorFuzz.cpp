// The content descriptor: its plain text read and laid over a settings record, and its file text decrypted.

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "online/framework/ContentDescriptor.h"
#include "online/framework/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = gromble::fuzz::Text(data, size);
    ContentDescriptor::Data descriptor;
    ContentDescriptor::Parse(text, descriptor);
    GameConfig config;
    ContentDescriptor::Apply(descriptor, config);
    // Whatever the descriptor held, the library is still handed JSON.
    if (nlohmann::json::parse(config.ToJson(), nullptr, false).is_discarded()) __builtin_trap();
    ContentDescriptor::Decrypt(text, "fuzz-password");
    return 0;
}
