#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace gromble::test {

struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Switches the C++ locale, and the C locale when the machine has one, to a decimal comma, as a phone set to German
// or French has it; the previous locales come back when it goes.
class CommaLocale {
public:
    CommaLocale() : previousC(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) break;
        }
        previousCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previousC.c_str());
        std::locale::global(previousCpp);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    std::string previousC;
    std::locale previousCpp;
};

}  // namespace gromble::test
