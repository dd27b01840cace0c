#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paint {

// Encodes 8-bit RGBA pixels (rows top to bottom) as a PNG file. The compressor is our own, so the bytes depend
// on nothing but the pixels: the same picture gives the same file on every machine and with every library
// version, which is what lets the pictures be regenerated and compared byte for byte.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// The deflate stream alone (RFC 1951, dynamic Huffman codes), exposed for the tests.
std::string Deflate(const std::string& data);

}  // namespace paint
