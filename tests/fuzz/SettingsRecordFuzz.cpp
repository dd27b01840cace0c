// The online settings records: any JSON read as a record, and the record's creation settings read back.

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "online/framework/ContentDescriptorSettings.h"
#include "online/framework/GameConfig.h"
#include "online/framework/OnlineEndpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json parsed = nlohmann::json::parse(gromble::fuzz::Text(data, size), nullptr, false);
    if (parsed.is_discarded()) return 0;
    const GameConfig config = GameConfig::FromJson(parsed);
    // The creation settings the library starts with read back as the same record.
    const nlohmann::json written = nlohmann::json::parse(config.ToJson(), nullptr, false);
    if (written.is_discarded() || !(GameConfig::FromJson(written) == config)) __builtin_trap();
    OnlineEndpoints::FromJson(parsed);
    ContentDescriptorSettings::FromJson(parsed);
    return 0;
}
