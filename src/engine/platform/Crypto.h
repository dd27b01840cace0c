#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The cryptographic primitives the online layer needs, on OpenSSL's audited implementations. Bytes travel in
// std::string (any byte values). Bad input is a failure return, never a crash.
class Crypto {
public:
    using Sha256Digest = std::array<std::uint8_t, 32>;

    static Sha256Digest Sha256(std::string_view data);
    // Lower-case hexadecimal, 64 characters.
    static std::string Sha256Hex(std::string_view data);

    // AES-128 in ECB mode with PKCS#7 padding, as the back end speaks it. The key is exactly 16 bytes.
    static std::optional<std::string> AesEcbEncrypt(std::string_view plain, std::string_view key);
    // None for a wrong key length, a cipher text that is empty or not whole blocks, or a bad padding.
    static std::optional<std::string> AesEcbDecrypt(std::string_view cipher, std::string_view key);

    // Base64 with the standard alphabet and "=" padding.
    static std::string Base64Encode(std::string_view bytes);
    // Blanks and line breaks are skipped; anything else outside the alphabet, a length that is not whole
    // groups of four, or misplaced padding gives none.
    static std::optional<std::string> Base64Decode(std::string_view text);

    static std::string ToHex(std::string_view bytes);
};

}  // namespace engine
