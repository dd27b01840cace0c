/*
 * Keeps typed values by key in memory and moves them to and from one JSON file. The static calls
 * work on the Store held in State, and those that write then tell the hook. OpenFile fills a store
 * through FromJson or sets a damaged file aside; later changes only mark the store dirty until
 * Save writes the text made by ToJson. ToJson and ValuesFromJson must agree on the sections,
 * because the section a key stands in decides its type.
 */
#include "engine/platform/Prefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/platform/Crypto.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {

namespace {

constexpr int FORMAT_VERSION = 1;

// The store pointer is never null: it starts in memory, and UseStore replaces a null with a fresh
// in-memory store, so CurrentStore dereferences it without a check.
struct Facade {
    std::shared_ptr<Prefs::Store> store = Prefs::Store::InMemory();
    Prefs::WriteHook hook;
};

Facade& State() {
    static Facade facade;
    return facade;
}

// Callers change the store first, so a hook that reads the preferences already sees the new state.
void Notify(Prefs::WriteEvent event) {
    if (State().hook) State().hook(event);
}

}  // namespace

// ---- Store ----

std::shared_ptr<Prefs::Store> Prefs::Store::InMemory(Values seed) {
    auto store = std::make_shared<Store>();
    // Seeded values do not count as unsaved changes, since dirty stays false; the same holds for
    // values loaded by OpenFile.
    store->values = std::move(seed);
    return store;
}

std::shared_ptr<Prefs::Store> Prefs::Store::OpenFile(std::filesystem::path file) {
    auto store = std::make_shared<Store>();
    store->file = std::move(file);

    // A leftover temporary file is a write that never finished; the file beside it is the last good one.
    const DiskFile::ReadResult read = DiskFile::Read(store->file);
    if (read.status == DiskFile::Status::MISSING) return store;
    std::string error;
    std::optional<Values> values;
    if (read.status == DiskFile::Status::OK) values = FromJson(read.data, error);
    if (values) {
        store->values = std::move(*values);
        return store;
    }
    // The parser's reason is set only when the file was read but made no sense; after a failed
    // read it is empty, so the text names the file alone.
    const std::string why = read.status == DiskFile::Status::ERROR
                                ? "Cannot read " + store->file.string()
                                : "Damaged preferences file " + store->file.string() + " (" + error + ")";
    store->KeepDamagedFileAside(why);
    return store;
}

// The store stays empty and not dirty here, so after a successful move no new file appears until
// something is set and Save is called.
void Prefs::Store::KeepDamagedFileAside(const std::string& why) {
    // The player's settings are never thrown away unseen: the file that could not be read stays beside the new
    // one for whoever wants to look at it or mend it. Only the newest is kept, so the folder cannot fill up.
    const std::filesystem::path aside = file.string() + BAD_SUFFIX;
    std::error_code ec;
    std::filesystem::remove(aside, ec);
    // A failed removal, such as when there is no older copy, is no reason to stop; only the result
    // of the rename decides.
    ec.clear();
    std::filesystem::rename(file, aside, ec);
    if (!ec) {
        Log::Warning("[Prefs] " + why + "; kept as " + aside.string() + ", starting with default preferences");
        return;
    }
    // It cannot be moved, so it must not be written over either: this session's changes stay in memory.
    writable = false;
    Log::Error("[Prefs] " + why + "; it cannot be kept as " + aside.string() + " (" + ec.message() +
               "), so preferences are not saved this session");
}

// Types are not converted: after Set with the int 1, GetFloat on that key with default 0.5 gives
// 0.5, not 1.0. The map's transparent comparison lets find take the string_view without building a
// string.
int Prefs::Store::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<int>(found->second)) return defaultValue;
    return std::get<int>(found->second);
}

float Prefs::Store::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<float>(found->second)) return defaultValue;
    return std::get<float>(found->second);
}

std::string Prefs::Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<std::string>(found->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(found->second);
}

bool Prefs::Store::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Prefs::Store::Set(std::string_view key, Value value) {
    const auto found = values.find(key);
    if (found != values.end()) {
        // The comparison covers the type as well as the value, so the int 1 replaces the float 1.0
        // and marks the store dirty, while setting the int 1 twice does not. A NaN never equals
        // itself, so setting it counts as a change each time.
        if (found->second == value) return;
        found->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    dirty = true;
}

void Prefs::Store::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    dirty = true;
}

void Prefs::Store::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

bool Prefs::Store::Save() {
    // With nothing changed there is nothing to lose, so this succeeds even when the store is not
    // writable.
    if (file.empty() || !dirty) return true;
    if (!writable) return false;
    if (!DiskFile::WriteAtomically(file, ToJson())) {
        Log::Error("[Prefs] Cannot write " + file.string() + "; the previous preferences are kept");
        return false;
    }
    // Cleared only after the write succeeded; after a failure the changes stay marked and the next
    // Save tries again.
    dirty = false;
    return true;
}

// Each value goes into the section for its type. A float is widened to double, which is exact:
// 0.1f is written as 0.10000000149011612 and narrows back to the same float on reading.
std::string Prefs::Store::ToJson() const {
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    nlohmann::json bytes = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinity or NaN; keep the key with a value that reads back as a number.
            floats[key] = std::isfinite(*f) ? static_cast<double>(*f) : 0.0;
        } else if (const std::string& text = std::get<std::string>(value); Utf8::IsValid(text)) {
            // JSON text must be UTF-8; a string that is not (bytes a caller stored as text) goes in Base64.
            strings[key] = text;
        } else {
            // The text declared in the condition above is still in scope in this last branch.
            bytes[key] = Crypto::Base64Encode(text);
        }
    }
    nlohmann::json document = {{"version", FORMAT_VERSION}, {"int", ints}, {"float", floats}, {"string", strings}};
    // Written only when needed; the reader takes an absent section as an empty one.
    if (!bytes.empty()) document["bytes"] = bytes;
    // Keys are the game's own names, but a key that is not UTF-8 must not cost the whole file.
    return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<Prefs::Values> Prefs::Store::FromJson(std::string_view text, std::string& error) {
    // Any complaint of the JSON reader (a number too large for a double is one) is damage, like a torn file.
    try {
        return ValuesFromJson(text, error);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// One bad entry rejects the whole text, so a caller never gets part of the values. If a key stands
// in two sections, the one read later wins, in the order int, float, string, bytes.
std::optional<Prefs::Values> Prefs::Store::ValuesFromJson(std::string_view text, std::string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not JSON at byte " + std::to_string(e.byte);
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    // The pointer leads into document, which must stay unchanged while a section is being read.
    const auto section = [&](const char* name) -> const nlohmann::json* {
        const auto found = document.find(name);
        if (found == document.end()) return nullptr;
        return &*found;
    };
    // Checked before any reading because items() also walks arrays, with the index as key: [5]
    // under "int" would otherwise load as key "0" with value 5.
    for (const char* name : {"int", "float", "string", "bytes"}) {
        const nlohmann::json* members = section(name);
        if (members != nullptr && !members->is_object()) {
            error = std::string("\"") + name + "\" is not an object";
            return std::nullopt;
        }
    }
    if (const nlohmann::json* ints = section("int")) {
        for (const auto& [key, value] : ints->items()) {
            if (!value.is_number_integer()) {
                error = "int \"" + key + "\" is not an integer";
                return std::nullopt;
            }
            // Read as unsigned, a value above the signed range would come back negative.
            const bool inRange = value.is_number_unsigned()
                                     ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                     : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
            // For example, 3000000000 is parsed as unsigned, exceeds 2147483647 and is refused,
            // while -2147483648 takes the signed test and passes.
            if (!inRange) {
                error = "int \"" + key + "\" is out of range";
                return std::nullopt;
            }
            values[key] = static_cast<int>(value.get<std::int64_t>());
        }
    }
    if (const nlohmann::json* floats = section("float")) {
        for (const auto& [key, value] : floats->items()) {
            if (!value.is_number()) {
                error = "float \"" + key + "\" is not a number";
                return std::nullopt;
            }
            const double number = value.get<double>();
            // The test comes before the narrowing, since converting a double outside the float
            // range is undefined. 1e39 is a valid double but is refused here.
            if (std::abs(number) > static_cast<double>(FLT_MAX)) {
                error = "float \"" + key + "\" is out of range";
                return std::nullopt;
            }
            values[key] = static_cast<float>(number);
        }
    }
    if (const nlohmann::json* strings = section("string")) {
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                error = "string \"" + key + "\" is not a string";
                return std::nullopt;
            }
            values[key] = value.get<std::string>();
        }
    }
    if (const nlohmann::json* encoded = section("bytes")) {
        for (const auto& [key, value] : encoded->items()) {
            std::optional<std::string> decoded;
            if (value.is_string()) decoded = Crypto::Base64Decode(value.get<std::string>());
            if (!decoded) {
                error = "bytes \"" + key + "\" are not Base64";
                return std::nullopt;
            }
            // Decoded bytes become an ordinary string value, so GetString returns them like any
            // other; ToJson chooses the section afresh at the next save.
            values[key] = std::move(*decoded);
        }
    }
    return values;
}

// ---- Facade ----

int Prefs::GetInt(std::string_view key, int defaultValue) { return CurrentStore().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return CurrentStore().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return CurrentStore().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return CurrentStore().HasKey(key); }

// The hook hears of each call, even when the value was already the same and the store did not
// become dirty.
void Prefs::SetInt(std::string_view key, int value) {
    CurrentStore().Set(key, value);
    Notify({Write::SET, std::string(key), value});
}

void Prefs::SetFloat(std::string_view key, float value) {
    CurrentStore().Set(key, value);
    Notify({Write::SET, std::string(key), value});
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    CurrentStore().Set(key, std::string(value));
    Notify({Write::SET, std::string(key), std::string(value)});
}

void Prefs::DeleteKey(std::string_view key) {
    CurrentStore().DeleteKey(key);
    Notify({Write::DELETE_KEY, std::string(key), {}});
}

void Prefs::DeleteAll() {
    CurrentStore().DeleteAll();
    Notify({Write::DELETE_ALL, {}, {}});
}

// The event is sent whether or not the write succeeded; only the return value tells.
bool Prefs::Save() {
    const bool saved = CurrentStore().Save();
    Notify({Write::SAVE, {}, {}});
    return saved;
}

void Prefs::OpenSaveFolder(const std::filesystem::path& folder) { UseStore(Store::OpenFile(folder / FILE_NAME)); }

// The store being replaced is not saved first, so its unsaved changes are lost unless someone else
// still holds it. References from CurrentStore must not be kept across this call for the same
// reason.
void Prefs::UseStore(std::shared_ptr<Store> store) {
    State().store = store ? std::move(store) : Store::InMemory();
}

Prefs::Store& Prefs::CurrentStore() { return *State().store; }

Prefs::WriteHook Prefs::SetWriteHook(WriteHook hook) {
    WriteHook previous = std::move(State().hook);
    State().hook = std::move(hook);
    return previous;
}

void Prefs::ResetForTests() {
    State().store = Store::InMemory();
    State().hook = nullptr;
}

}  // namespace engine
