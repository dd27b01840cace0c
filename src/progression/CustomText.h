#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

// A text of the interface that can show Thai. Thai is written without spaces between words, so the packs
// mark with "|" where a line may break; while the game is in Thai, setting the text lays the words out in
// lines that fit the box and shows those (reading the text gives it as shown). In any other language the
// text is shown as it is given.
class CustomText : public engine::Text {
public:
    static constexpr char WORD_MARK = '|';

    void SetText(std::string value) override;
    // The text as shown in Thai: the words between the marks, with a line feed wherever the next word would
    // reach the box's width.
    std::string WordWrap(const std::string& source) const;
    // The width this text would want for a string with its current font, size and style.
    float PreferredWidthOf(std::string_view source) const;

    // The Text fields; a text given by the template is shown as if set.
    void ReadFields(const nlohmann::json& fields) override;

private:
    static std::string WordWrapItem(const CustomText& item, const std::string& source, float limit);
};

REGISTER_COMPONENT(CustomText);
