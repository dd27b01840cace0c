#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gromble::fuzz {

// The fuzzer's bytes as the text a reader is handed.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace gromble::fuzz
