/*
 * Keeps progress as ordered key/value texts in memory and moves them to and from storage as one
 * text. The typed savers all format their value and pass through SaveString, the gate that keeps
 * separators out; the typed getters parse the stored text anew on each call. LoadGame must run
 * before SaveGame can store anything, since it alone sets canWrite to true. A failed read or
 * backup clears that flag until a later load sets it again.
 */
#include "progression/SaveMgr.h"

#include <cmath>
#include <limits>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"

namespace {

constexpr char ENTRY_SEPARATOR = ';';
constexpr char KEY_VALUE_SEPARATOR = '=';

// Built on first use, so the order in which static objects are initialised does not matter.
// Holding a pointer lets ResetForTests replace the whole store.
std::unique_ptr<SaveMgr>& Slot() {
    static std::unique_ptr<SaveMgr> instance;
    return instance;
}

// A zero byte counts as one too: the save text travels to the library as a C string, which ends there.
bool HoldsSeparator(std::string_view text) {
    return text.find(ENTRY_SEPARATOR) != std::string_view::npos ||
           text.find(KEY_VALUE_SEPARATOR) != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

}  // namespace

// ---- SaveDict ----

void SaveMgr::SaveDict::Set(std::string key, std::string value) {
    const auto found = places.find(key);
    if (found != places.end()) {
        entries[found->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will get: with two entries stored,
    // a third key maps to 2. The key is copied here because the next line moves it away. Single
    // entries are never removed, so positions stay true.
    places.emplace(key, entries.size());
    entries.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the entries vector: it holds only until a new key is set or the
// dictionary is cleared.
const std::string* SaveMgr::SaveDict::Find(std::string_view key) const {
    const auto found = places.find(std::string(key));
    return found == places.end() ? nullptr : &entries[found->second].second;
}

// Both must go together, or a position left in places would point past the emptied list.
void SaveMgr::SaveDict::Clear() {
    entries.clear();
    places.clear();
}

// ---- SaveMgr ----

SaveMgr::SaveMgr() : storage(SaveStorage::OnlineService()) {}

SaveMgr& SaveMgr::Instance() {
    std::unique_ptr<SaveMgr>& instance = Slot();
    if (!instance) instance.reset(new SaveMgr());
    return *instance;
}

// The old store is destroyed here, so a reference taken earlier from Instance() dangles. The new
// one refuses SaveGame until LoadGame has run.
void SaveMgr::ResetForTests(std::shared_ptr<SaveStorage> storage) {
    Slot().reset(new SaveMgr());
    Slot()->SetStorage(storage ? std::move(storage) : std::make_shared<SaveStorage::InMemory>());
}

void SaveMgr::SetStorage(std::shared_ptr<SaveStorage> newStorage) {
    storage = newStorage ? std::move(newStorage) : std::make_shared<SaveStorage::InMemory>();
}

void SaveMgr::SaveInt(std::string_view key, int value) { SaveString(key, engine::Invariant::FormatInt(value)); }

void SaveMgr::SaveFloat(std::string_view key, float value) {
    SaveString(key, engine::Invariant::FormatFloat(value));
}

void SaveMgr::SaveString(std::string_view key, std::string_view value) {
    // An empty key is refused as well, because ConvertStringToDict skips an entry that begins with
    // "=" and the value would vanish at the next load. After a refusal the key keeps its earlier
    // value.
    if (key.empty() || HoldsSeparator(key) || HoldsSeparator(value)) {
        engine::Log::Error("[SaveMgr] Refused to store \"" + std::string(key) + "\": a key or value with ';', '=' or a "
                           "zero byte would break the save text");
        return;
    }
    saveDict.Set(std::string(key), std::string(value));
}

void SaveMgr::SaveDateTime(std::string_view key, std::chrono::system_clock::time_point time) {
    SaveString(key, engine::Invariant::FormatUtc(time));
}

// A stored -1 looks the same as an absent key; HasKey tells them apart.
int SaveMgr::GetInt(std::string_view key) const {
    const std::string* value = saveDict.Find(key);
    if (!value) return -1;
    const std::optional<std::int64_t> parsed = engine::Invariant::ParseInt64(*value);
    if (!parsed) return -1;
    constexpr std::int64_t LOW = std::numeric_limits<int>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
    // Clamped while still 64 bits wide, so 5000000000 comes back as 2147483647 instead of a
    // truncated number.
    return static_cast<int>(*parsed < LOW ? LOW : (*parsed > HIGH ? HIGH : *parsed));
}

float SaveMgr::GetFloat(std::string_view key) const {
    const std::string* value = saveDict.Find(key);
    if (!value) return -1.0f;
    const std::optional<float> parsed = engine::Invariant::ParseFloat(*value);
    return parsed && std::isfinite(*parsed) ? *parsed : -1.0f;
}

std::string SaveMgr::GetString(std::string_view key) const {
    const std::string* value = saveDict.Find(key);
    return value ? *value : std::string();
}

std::optional<std::chrono::system_clock::time_point> SaveMgr::GetDateTime(std::string_view key) const {
    const std::string* value = saveDict.Find(key);
    if (!value) return std::nullopt;
    return engine::Invariant::ParseUtc(*value);
}

bool SaveMgr::HasKey(std::string_view key) const { return saveDict.Find(key) != nullptr; }

SaveMgr::LoadResult SaveMgr::LoadGame() {
    // Cleared first, so that after a missing or failed read the conversion at the end gets an
    // empty text and leaves an empty map.
    loadedText.clear();
    if (!storage->IsReady()) {
        // Never read, so never to be written over: whatever is stored may be real progress.
        lastLoad = LoadResult::NOT_READY;
        canWrite = false;
        saveDict.Clear();
        return lastLoad;
    }
    SaveStorage::ReadResult read = storage->Read(fileName);
    switch (read.status) {
        case SaveStorage::ReadStatus::MISSING:
            lastLoad = LoadResult::MISSING;
            canWrite = true;
            break;
        case SaveStorage::ReadStatus::ERROR:
            // A failing read is not a new player: keep the file as it is and play on with defaults.
            engine::Log::Error(std::string("[SaveMgr] Cannot read ") + fileName +
                               "; it is kept and this session will not overwrite it");
            lastLoad = LoadResult::READ_ERROR;
            canWrite = false;
            break;
        case SaveStorage::ReadStatus::OK:
            lastLoad = LoadResult::LOADED;
            canWrite = true;
            loadedText = std::move(read.data);
            break;
    }
    saveDict = ConvertStringToDict(loadedText);
    return lastLoad;
}

bool SaveMgr::SaveGame() {
    if (!canWrite) return false;
    if (!storage->IsReady()) return false;
    // A failed write leaves the map and canWrite as they are, so a later call can try again.
    if (!storage->Write(fileName, ConvertDictToString(&saveDict))) {
        engine::Log::Error(std::string("[SaveMgr] Writing ") + fileName + " failed; the previous save is kept");
        return false;
    }
    return true;
}

// The loaded text and the write permission stay, so BackupLoadedSave still works after this.
void SaveMgr::ClearSaveFile() { saveDict.Clear(); }

bool SaveMgr::BackupLoadedSave() {
    // Writes the text exactly as it was read, not the map, so entries the parser dropped and
    // changes made since the load do not affect the backup.
    if (storage->IsReady() && storage->Write(BACKUP_FILE_NAME, loadedText)) return true;
    engine::Log::Error(std::string("[SaveMgr] Cannot keep the old save as ") + BACKUP_FILE_NAME +
                       "; it stays in place and this session will not overwrite it");
    canWrite = false;
    return false;
}

std::string SaveMgr::ConvertDictToString(const SaveDict* dict) {
    std::string text;
    if (!dict) return text;
    for (const SaveDict::Entry& entry : dict->Entries()) {
        // Only the first entry finds the text empty, so separators stand between entries and never
        // at the ends: a=1;b=2.
        if (!text.empty()) text += ENTRY_SEPARATOR;
        text += entry.first;
        text += KEY_VALUE_SEPARATOR;
        text += entry.second;
    }
    return text;
}

// For example, "a=1;b;=4;a=2=3" yields one entry, a with the value 2: "b" has no "=", "=4" has no
// key, and the last piece replaces the 1 and loses its "=3".
SaveMgr::SaveDict SaveMgr::ConvertStringToDict(std::string_view text) {
    SaveDict dict;
    for (const std::string& piece : SplitList(text, ENTRY_SEPARATOR)) {
        // A zero byte is never written, so an entry holding one is damage (a disk that lost its data) and goes.
        if (piece.find('\0') != std::string::npos) continue;
        const size_t firstEquals = piece.find(KEY_VALUE_SEPARATOR);
        if (firstEquals == std::string::npos || firstEquals == 0) continue;  // no key: nothing to read
        const size_t secondEquals = piece.find(KEY_VALUE_SEPARATOR, firstEquals + 1);
        const size_t valueEnd = secondEquals == std::string::npos ? piece.size() : secondEquals;
        dict.Set(piece.substr(0, firstEquals), piece.substr(firstEquals + 1, valueEnd - firstEquals - 1));
    }
    return dict;
}

std::vector<std::string> SaveMgr::SplitList(std::string_view value, char separator) {
    std::vector<std::string> pieces;
    // Without this the loop would return one empty piece for an empty value.
    if (value.empty()) return pieces;
    size_t start = 0;
    while (true) {
        const size_t end = value.find(separator, start);
        // The rest after the last separator is a piece even when empty: "a,,b," split at "," gives
        // "a", "", "b" and "".
        if (end == std::string_view::npos) {
            pieces.emplace_back(value.substr(start));
            return pieces;
        }
        pieces.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
}
