/*
 * Splits form text at its raw separators first and decodes each name and value afterwards, so an
 * encoded separator stays inside its value: "a=1%262" gives the single pair "a" and "1&2".
 */
#include "support/FormText.h"

#include <cstdlib>

namespace gromble::test {

std::string DecodeFormValue(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            decoded += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
            i += 2;
        } else {
            // A "%" without two characters after it lands here and is kept as it stands, so "5%"
            // stays "5%".
            decoded += text[i];
        }
    }
    return decoded;
}

std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        // Only the first "=" splits, so "a=b=c" gives "a" and "b=c".
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos)
            fields.emplace_back(DecodeFormValue(field), "");
        else
            fields.emplace_back(DecodeFormValue(field.substr(0, equals)), DecodeFormValue(field.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

}  // namespace gromble::test
