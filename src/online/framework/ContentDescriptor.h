#pragma once

#include <optional>
#include <string>
#include <string_view>

class GameConfig;

// The content descriptor: "content.bin" in the streaming assets, a short encrypted list of "key: value" lines
// that gives a build its own identity (operator, product, version...) over the Android settings record before
// the native library starts. Builds for the publisher's own shop are told apart by one of its values.
class ContentDescriptor {
public:
    static constexpr const char* FILE_NAME = "content.bin";

    // The identity values a descriptor can carry; empty when it does not carry them.
    struct Data {
        std::string client_id;
        std::string igp_code;
        std::string version;
        std::string pid;
        std::string qgi;
        std::string game_operator;
        std::string facebook_page;
        std::string drm_type;

        bool operator==(const Data&) const = default;
    };

    // The AES key: the first 16 lower-case hex digits of the password's SHA-256, as their ASCII bytes. The
    // descriptor files are made that way, so the key must be too.
    static std::string BuildKey(std::string_view password);

    // The plain text of a descriptor file's text: none when it is not Base64, the empty text when it does not
    // decrypt under the password.
    static std::optional<std::string> Decrypt(std::string_view fileText, std::string_view password);

    // Fills data from the plain text, starting from empty fields; a line that is not UTF-8 is skipped. True when
    // at least one known key was seen.
    static bool Parse(std::string_view plainText, Data& data);

    // Copies the values that are set over the record's identity fields; drm_type has no field there.
    static void Apply(const Data& data, GameConfig& config);
};
