// The user profile of the facade: age, gender, name, country, birthday and best score, kept on the device as one
// JSON record and sent (age and gender) to the profile service. Nothing of it ever goes to the log: it is a
// player's personal data, a child's included.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Random.h"
#include "online/bridge/OnlineLibsUtils.h"
#include "online/bridge/Orrin.h"
#include "online/framework/Coppa.h"
#include "online/framework/JobScheduler.h"
#include "online/framework/SkerraWrapper.h"

namespace {

constexpr int MADE_UP_NUMBER_MIN = 1;
constexpr int MADE_UP_NUMBER_END = 99999;  // exclusive: 1 to 99998

std::optional<std::string> OptionalText(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

using Days = std::chrono::sys_days;

std::chrono::year_month_day Today() { return std::chrono::floor<std::chrono::days>(engine::Clock::Now()); }

// No age reaches this, but an absurd one must still give a four-digit year.
constexpr uint32_t OLDEST_BIRTHDAY_AGE = 999;

// Today moved back by whole years; a 29 February in a year without one becomes the 28th.
std::string BirthdayFor(uint32_t age) {
    const std::chrono::year_month_day today = Today();
    const auto years = std::chrono::years(static_cast<int>(std::min(age, OLDEST_BIRTHDAY_AGE)));
    std::chrono::year_month_day day{today.year() - years, today.month(), today.day()};
    if (!day.ok()) day = std::chrono::year_month_day_last{day.year(), std::chrono::month_day_last{day.month()}};
    return engine::Invariant::FormatUtc(Days{day}).substr(0, 10);
}

}  // namespace

// ---- The stored record ----

std::string SkerraWrapper::Profile::ToJson() const {
    nlohmann::ordered_json json;
    json["age"] = age;
    json["gender"] = static_cast<uint32_t>(gender);
    json["username"] = TextOrNull(username);
    json["isAgeSentToKwendel"] = isAgeSentToKwendel;
    json["country"] = TextOrNull(country);
    json["birthday"] = TextOrNull(birthday);
    json["bestScore"] = bestScore;
    return json.dump();
}

std::optional<SkerraWrapper::Profile> SkerraWrapper::Profile::FromJson(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Profile read;
    if (auto it = json.find("age"); it != json.end() && it->is_number_unsigned())
        read.age = static_cast<uint32_t>(std::min<uint64_t>(it->get<uint64_t>(), UINT32_MAX));
    if (auto it = json.find("gender"); it != json.end() && it->is_number_unsigned() && it->get<uint64_t>() <= 3)
        read.gender = static_cast<Gender>(it->get<uint32_t>());
    read.username = OptionalText(json, "username");
    if (auto it = json.find("isAgeSentToKwendel"); it != json.end() && it->is_boolean())
        read.isAgeSentToKwendel = it->get<bool>();
    read.country = OptionalText(json, "country");
    read.birthday = OptionalText(json, "birthday");
    if (auto it = json.find("bestScore"); it != json.end() && it->is_number()) {
        const float best = static_cast<float>(it->get<double>());
        if (std::isfinite(best)) read.bestScore = best;
    }
    return read;
}

void SkerraWrapper::WriteFile() {
    profileRead = true;  // what memory holds is now what the device holds
    SaveFileUnSafe(profileFileName, profile.ToJson());
}

bool SkerraWrapper::ReadFile() {
    profileRead = true;
    const std::string text = LoadFileUnSafe(profileFileName);
    if (!text.empty()) {
        // A damaged record changes nothing rather than wiping what memory holds.
        if (std::optional<Profile> stored = Profile::FromJson(text)) profile = std::move(*stored);
    }
    return profile.age != 0;
}

void SkerraWrapper::LoadProfileOnce() {
    if (!profileRead) ReadFile();
}

// ---- Age and birthday ----

uint32_t SkerraWrapper::GetAge() {
    LoadProfileOnce();
    if (profile.age == 0) ReadFile();
    return profile.age;
}

uint32_t SkerraWrapper::GetAgeFromSaveFile() {
    ReadFile();
    return profile.age;
}

SkerraWrapper::ACTION_RESULT SkerraWrapper::SetAge(uint32_t age) {
    LoadProfileOnce();
    profile.age = age;
    profile.isAgeSentToKwendel = false;
    profile.birthday = BirthdayFor(age);
    if (!profile.country || profile.country->empty())
        profile.country = OnlineLibsUtils::DeviceInfo::OLCB_GetCountryCode();
    WriteFile();
    if (!s_isOrrinInit) return ACTION_RESULT::ORRIN_NOT_INIT_ERROR;
    Orrin::OLCB_SetUserAge(age, true, &SkerraWrapper::OnSetAgeResult);
    return ACTION_RESULT::SUCCESSFUL;
}

void SkerraWrapper::WriteAgeToSaveFile(uint32_t age) {
    LoadProfileOnce();
    profile.age = age;
    profile.birthday = BirthdayFor(age);
    WriteFile();
}

void SkerraWrapper::UpdateAgeFromBirthday() {
    LoadProfileOnce();
    uint32_t fromBirthday = 0;
    if (profile.birthday && !profile.birthday->empty()) {
        if (std::optional<engine::Clock::TimePoint> born = engine::Invariant::ParseUtc(*profile.birthday)) {
            const auto lived = std::chrono::floor<std::chrono::days>(engine::Clock::Now() - *born).count();
            if (lived > 0) fromBirthday = static_cast<uint32_t>(lived / 365);
        }
    }
    if (fromBirthday > 0 && fromBirthday < 100 && fromBirthday != profile.age) {
        profile.age = fromBirthday;
        WriteFile();
    }
}

void SkerraWrapper::OnSetAgeResult(int32_t errorCode) {
    if (errorCode != 0) return;  // refused: the next profile send tries again
    SkerraWrapper& self = Instance();
    self.LoadProfileOnce();
    self.profile.isAgeSentToKwendel = true;
    self.WriteFile();
}

void SkerraWrapper::OnSetGenderResult(int32_t /*errorCode*/) {}

std::string SkerraWrapper::GetCountryCode() {
    LoadProfileOnce();
    if (!profile.country || profile.country->empty())
        profile.country = OnlineLibsUtils::DeviceInfo::OLCB_GetCountryCode();
    return *profile.country;
}

// ---- Gender ----

SkerraWrapper::ACTION_RESULT SkerraWrapper::SetGender(Gender gender) {
    LoadProfileOnce();
    Gender toSend = gender;
    if (gender == Gender::DECLINED) {
        // A gender the player once gave is what every start sends.
        ReadFile();
        if (profile.gender == Gender::MALE || profile.gender == Gender::FEMALE) toSend = profile.gender;
    } else if (gender == Gender::MALE || gender == Gender::FEMALE) {
        profile.gender = gender;
        WriteFile();
    }
    if (!s_isOrrinInit) return ACTION_RESULT::ORRIN_NOT_INIT_ERROR;
    Orrin::OLCB_SetUserGender(static_cast<uint32_t>(toSend), true, &SkerraWrapper::OnSetGenderResult);
    return ACTION_RESULT::SUCCESSFUL;
}

// ---- Sending the profile ----

void SkerraWrapper::SendUserProfile() {
    if (ProfileSend() != ACTION_RESULT::ORRIN_NOT_INIT_ERROR) return;
    // One more try later, and no further one.
    JobScheduler::AddJobs([] { Instance().ProfileSend(); }, timeWaitSendAgeToOrrin);
}

SkerraWrapper::ACTION_RESULT SkerraWrapper::ProfileSend() {
    if (!s_isOrrinInit) return ACTION_RESULT::ORRIN_NOT_INIT_ERROR;
    ReadFile();
    if (profile.isAgeSentToKwendel) return ACTION_RESULT::SUCCESSFUL;
    ReadFile();
    if (profile.age == 0) return ACTION_RESULT::CACHE_FILE_NOT_EXIST;
    // The device keeps a child's true age; the service still only ever hears what the age rule allows.
    Orrin::OLCB_SetUserAge(Coppa::ServiceAge(GetCountryCode(), profile.age), true, &SkerraWrapper::OnSetAgeResult);
    if (profile.gender != Gender::UNSPECIFIED)
        Orrin::OLCB_SetUserGender(static_cast<uint32_t>(profile.gender), true, &SkerraWrapper::OnSetGenderResult);
    return ACTION_RESULT::SUCCESSFUL;
}

// ---- Name and best score ----

std::string SkerraWrapper::MakeUpUsername() {
    char name[16];
    std::snprintf(name, sizeof(name), "Player%05d", engine::Random::Range(MADE_UP_NUMBER_MIN, MADE_UP_NUMBER_END));
    return name;
}

std::string SkerraWrapper::Username() {
    LoadProfileOnce();
    if (!profile.username || profile.username->empty()) ReadFile();
    // A made-up name lives in memory until the next write stores it.
    if (!profile.username || profile.username->empty()) profile.username = MakeUpUsername();
    return *profile.username;
}

void SkerraWrapper::Username(const std::string& name) {
    LoadProfileOnce();
    profile.username = name.empty() ? MakeUpUsername() : name;
    WriteFile();
}

bool SkerraWrapper::RaiseBestScore(float score) {
    LoadProfileOnce();
    // A score beyond float range or below zero comes from a damaged answer, never from a run.
    if (!std::isfinite(score) || score < 0.0f || score <= profile.bestScore) return false;
    profile.bestScore = score;
    WriteFile();
    return true;
}
