/*
 * Wraps OpenSSL's digest, cipher and Base64 calls in functions on strings of bytes. Encryption and
 * decryption share one routine that owns the cipher context and turns each failed step into an
 * empty optional. Base64 input is stripped of blanks and checked in full before OpenSSL decodes
 * it, and the hexadecimal digest is the binary digest passed through the hex encoder. Nothing is
 * kept between calls.
 */
#include "engine/platform/Crypto.h"

#include <memory>
#include <openssl/evp.h>

namespace engine {

namespace {

constexpr std::size_t AES_BLOCK = 16;
constexpr std::size_t AES_128_KEY = 16;

// Frees the context on each return path, including the early failures.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Runs one whole message in either direction. ECB takes no initialisation vector, hence the null
// argument.
std::optional<std::string> RunAesEcb(std::string_view input, std::string_view key, bool encrypt) {
    if (key.size() != AES_128_KEY) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, Bytes(key), nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(context.get(), 1);
    // Padding adds 1 to 16 bytes, so one extra block is enough room: 5 bytes encrypt to 16, and 16
    // bytes encrypt to 32.
    std::string output(input.size() + AES_BLOCK, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written, Bytes(input), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Must follow the update and write after its output. When encrypting it emits the padded last
    // block; when decrypting it releases the block held back and fails if the padding is
    // malformed.
    if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) return std::nullopt;
    // Cuts the spare room, so a decrypted text ends at its real length.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

bool IsBase64Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

Crypto::Sha256Digest Crypto::Sha256(std::string_view data) {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string Crypto::Sha256Hex(std::string_view data) {
    const Sha256Digest digest = Sha256(data);
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::optional<std::string> Crypto::AesEcbEncrypt(std::string_view plain, std::string_view key) {
    return RunAesEcb(plain, key, true);
}

std::optional<std::string> Crypto::AesEcbDecrypt(std::string_view cipher, std::string_view key) {
    if (cipher.empty() || cipher.size() % AES_BLOCK != 0) return std::nullopt;
    return RunAesEcb(cipher, key, false);
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    // Every started group of three bytes becomes four characters: 5 bytes give 4 * ((5 + 2) / 3) =
    // 8.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return text;
    // The encoder also writes a closing zero, which falls on the string's own terminator and is
    // not in the returned count.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    // OpenSSL's block decoder is lenient about what it reads; check the form here first.
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsBase64Blank(c)) compact.push_back(c);
    }
    if (compact.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (c == '=') {
            // Only the last one or two characters may be padding.
            if (i + 2 < compact.size()) return std::nullopt;
            // Once a padding character is seen, a letter after it is refused, so "TW=E" fails
            // while "TWE=" passes.
            ++padding;
        } else if (!IsBase64Letter(c) || padding > 0) {
            return std::nullopt;
        }
    }
    // Empty or all-blank text is a valid encoding of no bytes, not an error.
    if (compact.empty()) return std::string();
    // Four characters make three bytes. "TWE=" decodes to 3 bytes with one padding character, so 2
    // remain after the cut below.
    std::string bytes(compact.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), Bytes(compact),
                                        static_cast<int>(compact.size()));
    if (written < 0) return std::nullopt;
    // The block decoder counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

std::string Crypto::ToHex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would give a negative
        // table index.
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(DIGITS[byte >> 4]);
        hex.push_back(DIGITS[byte & 0x0f]);
    }
    return hex;
}

}  // namespace engine
