#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The age rule: which age the profile service may receive. A child under the minimum age of the country's list is
// sent to the service with age 0, while the device keeps the true age.
class Coppa {
public:
    Coppa() = delete;

    enum class COPPA_FLOW : int32_t { NOT_CHECKED = 0, NORMAL = 1, COPPA = 2, SHOW_AGEGATE = 3, BLOCKED = 4 };

    static constexpr uint32_t minAge = 13;
    static constexpr uint32_t minAgeEU = 16;
    // Compared exactly, case included.
    static constexpr std::array<std::string_view, 7> coppaCountryUS{"US", "AS", "UM", "VI", "GU", "MP", "PR"};
    static constexpr std::array<std::string_view, 27> coppaCountryEU{
        "AT", "IT", "BE", "LV", "BG", "LT", "HR", "LU", "CY", "MT", "CZ", "NL", "DK", "PL",
        "EE", "PT", "FI", "RO", "FR", "SK", "DE", "SI", "ES", "HU", "SE", "IE", "GB"};

    // The menus never hide their social features in this game.
    static COPPA_FLOW GetCoppaFlow() { return COPPA_FLOW::NORMAL; }
    static bool ShouldDisplayCoppaMessage() { return false; }
    static bool isEUCountry();
    static bool isUSCountry();

    // Stores the true age on the device and sends the age the rule allows.
    static void SetAge(uint32_t age);
    // The age the service may receive for a player of this age in this country: 0 under the list's minimum.
    static uint32_t ServiceAge(const std::string& country, uint32_t age);
};
