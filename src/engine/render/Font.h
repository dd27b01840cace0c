#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// A font asset ("Fonts/" + name): which of the installed faces leads the text's face chain. The faces
// themselves are the system's (Fonts); the asset only names one, so a language's texts can be given the
// face that draws its script best while every other character still finds a face further down the chain.
class Font {
public:
    static constexpr std::string_view TYPE_NAME = "Font";

    std::string familyName;  // the family of the face, as the font package names it ("DejaVu Sans")
    std::string face;        // "Latin", "Thai" or "CJK"

    // "familyName", "face" (required, one of the faces).
    static std::shared_ptr<Font> FromJson(const nlohmann::json& json);
    // The face every text can fall back to.
    static std::shared_ptr<const Font> Latin();
};

}  // namespace engine
