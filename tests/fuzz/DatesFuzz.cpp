// The invariant readers of dates and numbers.

#include <chrono>

#include "FuzzInput.h"
#include "engine/platform/Invariant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::Invariant;
    const std::string_view text = gromble::fuzz::Text(data, size);
    // A date that reads writes as a text that reads as the same time, to the millisecond.
    if (const auto time = Invariant::ParseUtc(text)) {
        const auto again = Invariant::ParseUtc(Invariant::FormatUtc(*time, true));
        if (!again || *again != std::chrono::floor<std::chrono::milliseconds>(*time)) __builtin_trap();
    }
    if (const auto time = Invariant::ParseHttpDate(text)) Invariant::FormatUtc(*time);
    Invariant::ParseInt(text);
    Invariant::ParseInt64(text);
    Invariant::ParseFloat(text);
    Invariant::ParseDouble(text);
    return 0;
}
