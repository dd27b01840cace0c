/*
 * Decides from country and age what the profile service is told, and stores the outcome through
 * SkerraWrapper, which also supplies the country code.
 */
#include "online/framework/Coppa.h"

#include <algorithm>

#include "online/framework/SkerraWrapper.h"

namespace {

template <size_t N>
bool Listed(const std::array<std::string_view, N>& list, const std::string& country) {
    return std::find(list.begin(), list.end(), country) != list.end();
}

}  // namespace

bool Coppa::isEUCountry() { return Listed(coppaCountryEU, SkerraWrapper::Instance().GetCountryCode()); }

bool Coppa::isUSCountry() { return Listed(coppaCountryUS, SkerraWrapper::Instance().GetCountryCode()); }

// Age 0 passes through unchanged. With "US", 12 gives 0 and 13 stays 13; with "DE", 15 gives 0 and
// 16 stays 16. A country in neither list gets the age as it is.
uint32_t Coppa::ServiceAge(const std::string& country, uint32_t age) {
    if (age != 0 && Listed(coppaCountryUS, country) && age < minAge) return 0;
    if (age != 0 && Listed(coppaCountryEU, country) && age < minAgeEU) return 0;
    return age;
}

void Coppa::SetAge(uint32_t age) {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    const uint32_t allowed = ServiceAge(wrapper.GetCountryCode(), age);
    if (allowed == age) {
        wrapper.SetAge(age);
        return;
    }
    // The service hears 0; the device ends with the true age and its birthday.
    wrapper.SetAge(allowed);
    wrapper.WriteAgeToSaveFile(age);
}
