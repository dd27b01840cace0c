/*
 * Turns the text of an encrypted descriptor file into identity values and lays them over a
 * settings record. Decrypt undoes Base64 and then AES with the key from BuildKey, Parse fills a
 * Data from the resulting lines, and Apply copies the values that were set. No state is kept
 * between calls, so the caller carries each result to the next step. A failed decryption comes out
 * as empty text, for which Parse returns false.
 */
#include "online/framework/ContentDescriptor.h"

#include <array>

#include "engine/platform/Crypto.h"
#include "online/framework/GameConfig.h"

namespace {

// Counted in hex characters, each of which is one byte of the key: 16 bytes make an AES-128 key.
constexpr size_t KEY_LENGTH = 16;

struct KeyField {
    const char* key;
    std::string ContentDescriptor::Data::*field;
};

using D = ContentDescriptor::Data;
// Keys match exactly, case included. The array size must equal the number of entries, as a spare
// entry would hold a null key for Parse to compare. A new identity value also needs a line in
// Apply.
constexpr std::array<KeyField, 8> KEYS{{
    {"GAME-IGP-CODE", &D::igp_code},
    {"MIDlet-Version", &D::version},
    {"GAME-PRODUCT-ID", &D::pid},
    {"GAME-QGI", &D::qgi},
    {"GAME-CLIENT-ID", &D::client_id},
    {"GAME-OPERATOR", &D::game_operator},
    {"FACEBOOK-PAGE", &D::facebook_page},
    {"DRM-TYPE", &D::drm_type},
}};

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t point = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            point = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            point = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            point = byte & 0x07;
        } else {
            return false;
        }
        // Checked before the loop below reads the continuation bytes, so a sequence cut off by the
        // end of the text is refused without reading past it.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80
        // decodes to 0, below 0x80, and is refused as overlong; E2 82 AC decodes to 0x20AC, above
        // 0x800, and passes.
        constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < SMALLEST[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string ContentDescriptor::BuildKey(std::string_view password) {
    return engine::Crypto::Sha256Hex(password).substr(0, KEY_LENGTH);
}

std::optional<std::string> ContentDescriptor::Decrypt(std::string_view fileText, std::string_view password) {
    const std::optional<std::string> cipher = engine::Crypto::Base64Decode(fileText);
    if (!cipher) return std::nullopt;
    std::optional<std::string> plain = engine::Crypto::AesEcbDecrypt(*cipher, BuildKey(password));
    return plain ? std::move(*plain) : std::string();
}

bool ContentDescriptor::Parse(std::string_view plainText, Data& data) {
    data = Data{};
    bool known = false;
    size_t start = 0;
    // The last line needs no newline: end becomes the text size and start one more, which ends the
    // loop.
    while (start <= plainText.size()) {
        size_t end = plainText.find('\n', start);
        if (end == std::string_view::npos) end = plainText.size();
        std::string line;
        for (char c : plainText.substr(start, end - start))
            if (c != '\r') line.push_back(c);
        start = end + 1;

        // Exactly one separator: a value that itself holds ": " makes the line ambiguous, so it is skipped.
        const size_t separator = line.find(": ");
        if (separator == std::string::npos || line.find(": ", separator + 2) != std::string::npos) continue;
        // The values go into the creation settings, which are JSON: text that is not UTF-8 (a damaged file)
        // could not be written there, so such a line is skipped like any other unreadable one.
        if (!IsUtf8(line)) continue;
        const std::string_view key(line.data(), separator);
        for (const KeyField& entry : KEYS) {
            if (key != entry.key) continue;
            // For "DRM-TYPE: x" the separator is at 8 and the value starts at 10. A repeated key
            // overwrites the earlier value, and an empty value still counts as a known key.
            data.*entry.field = line.substr(separator + 2);
            known = true;
        }
    }
    return known;
}

void ContentDescriptor::Apply(const Data& data, GameConfig& config) {
    auto copy = [](const std::string& value, std::string& field) {
        // An empty value leaves the record's own, so a descriptor cannot blank a field.
        if (!value.empty()) field = value;
    };
    copy(data.igp_code, config.igp_code);
    copy(data.version, config.version);
    copy(data.pid, config.pid);
    copy(data.qgi, config.qgi);
    copy(data.client_id, config.client_id);
    copy(data.game_operator, config.game_operator);
    copy(data.facebook_page, config.facebookPageLink);
}
