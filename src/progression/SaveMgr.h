#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "progression/SaveStorage.h"

// The key/value store beneath the save model: a map of text keys to text values, turned into one save text
// ("key=value" entries joined by ";") and kept in storage under "gromble.sav".
class SaveMgr {
public:
    static constexpr const char* fileName = "gromble.sav";
    // Where a save is kept before it is replaced for its version, so no progress is lost to an upgrade.
    static constexpr const char* BACKUP_FILE_NAME = "gromble.sav.bak";

    // Keys in the order they were first set; a new value keeps its key's place.
    class SaveDict {
    public:
        using Entry = std::pair<std::string, std::string>;

        void Set(std::string key, std::string value);
        const std::string* Find(std::string_view key) const;
        void Clear();
        const std::vector<Entry>& Entries() const { return entries; }
        size_t Size() const { return entries.size(); }
        bool operator==(const SaveDict& other) const { return entries == other.entries; }

    private:
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> places;
    };

    // What the last load found in storage.
    enum class LoadResult {
        NOT_READY,   // the save service could not be asked
        MISSING,     // nothing stored: a fresh install
        READ_ERROR,  // something is stored but could not be read
        LOADED,
    };

    static SaveMgr& Instance();
    // A fresh store over the given storage (in memory when none).
    static void ResetForTests(std::shared_ptr<SaveStorage> storage = nullptr);

    void SaveInt(std::string_view key, int value);
    void SaveFloat(std::string_view key, float value);
    // Refused (and logged) when the key or the value holds ";", "=" or a zero byte: each would cut every later
    // entry.
    void SaveString(std::string_view key, std::string_view value);
    // ISO 8601 in UTC, so a change of region or of daylight saving never misreads it.
    void SaveDateTime(std::string_view key, std::chrono::system_clock::time_point time);

    // -1 when absent or when the value is not a whole number; numbers beyond 32 bits saturate.
    int GetInt(std::string_view key) const;
    // -1 when absent or when the value is not a finite number.
    float GetFloat(std::string_view key) const;
    // Empty when absent.
    std::string GetString(std::string_view key) const;
    std::optional<std::chrono::system_clock::time_point> GetDateTime(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Replaces the map by what storage holds (an empty map when there is nothing to read).
    LoadResult LoadGame();
    // Stores the save text. False when nothing was stored: the service is not ready, the write failed, or the
    // stored save must be kept (see CanWrite).
    bool SaveGame();
    // Empties the map; storage is untouched until the next SaveGame.
    void ClearSaveFile();

    // Copies the text read by the last load to the backup file. False when that failed; the stored save is then
    // protected from being written over for the rest of the session.
    bool BackupLoadedSave();
    // False after a load that could not read the stored save (or did not ask storage at all), and after a failed
    // backup: the game then plays on without ever writing over a save it has not safely read or kept.
    bool CanWrite() const { return canWrite; }
    LoadResult LastLoadResult() const { return lastLoad; }
    const std::string& LoadedText() const { return loadedText; }

    const SaveDict& GetSaveDict() const { return saveDict; }
    void SetStorage(std::shared_ptr<SaveStorage> storage);
    SaveStorage& Storage() { return *storage; }

    static std::string ConvertDictToString(const SaveDict* dict);
    // Reads entry by entry, so a damaged text loses only its damaged entries: an entry without "=" is skipped, a
    // repeated key keeps its last value, anything after a second "=" is dropped, and an entry holding a zero byte
    // is skipped.
    static SaveDict ConvertStringToDict(std::string_view text);
    // The pieces of a list value; an empty value is an empty list.
    static std::vector<std::string> SplitList(std::string_view value, char separator);

private:
    SaveMgr();

    SaveDict saveDict;
    std::shared_ptr<SaveStorage> storage;
    LoadResult lastLoad = LoadResult::NOT_READY;
    std::string loadedText;
    bool canWrite = false;
};
