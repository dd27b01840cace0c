#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gromble::test {

// Reads form-encoded text back as a browser or a web server would: "+" is a space, "%XX" a byte.
std::string DecodeFormValue(std::string_view text);
// The fields of a form body or a query, in their order.
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view text);

}  // namespace gromble::test
