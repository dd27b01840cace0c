#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored preferences: int, float and string values by key.
//
// Game code uses the static facade (Prefs::GetInt("IsCompletedStepTutorial", 0)), which works on one
// replaceable Store. The running game opens a store kept in the save folder as one JSON file; tests use an
// in-memory store that they seed and read back. A key holds one type at a time: reading it as another type
// gives the default, and setting it as another type replaces it. Main thread only.
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    enum class Write { SET, DELETE_KEY, DELETE_ALL, SAVE };

    // What a write did; the test harness records these in its event log.
    struct WriteEvent {
        Write kind = Write::SET;
        std::string key;  // empty for DELETE_ALL and SAVE
        Value value;      // the new value for SET
    };
    using WriteHook = std::function<void(const WriteEvent&)>;

    class Store {
    public:
        // A store that lives only in memory; Save does nothing and succeeds.
        static std::shared_ptr<Store> InMemory(Values seed = {});

        // A store backed by a JSON file. A missing file is an empty store. One that cannot be read or is
        // damaged is renamed to "<file>.bad" (replacing an older one) with a warning, and the store starts empty
        // (the good values are not guessed at); if it cannot be moved, the store never writes over it. Nothing is
        // written until Save.
        static std::shared_ptr<Store> OpenFile(std::filesystem::path file);

        int GetInt(std::string_view key, int defaultValue) const;
        float GetFloat(std::string_view key, float defaultValue) const;
        std::string GetString(std::string_view key, std::string_view defaultValue) const;
        bool HasKey(std::string_view key) const;

        void Set(std::string_view key, Value value);
        void DeleteKey(std::string_view key);
        void DeleteAll();

        // Writes the file atomically when anything changed since the last save. False when the write failed;
        // the previous file then stays as it was.
        bool Save();

        const Values& All() const { return values; }
        const std::filesystem::path& File() const { return file; }
        bool HasUnsavedChanges() const { return dirty; }

        // The JSON text the file holds for these values.
        std::string ToJson() const;
        // Parses file text; none (and the reason in error) when it is damaged.
        static std::optional<Values> FromJson(std::string_view text, std::string& error);

        static constexpr const char* BAD_SUFFIX = ".bad";

    private:
        static std::optional<Values> ValuesFromJson(std::string_view text, std::string& error);
        void KeepDamagedFileAside(const std::string& why);

        Values values;
        std::filesystem::path file;  // empty for an in-memory store
        bool dirty = false;
        bool writable = true;  // false while a damaged file that could not be moved aside is in the way
    };

    static constexpr const char* FILE_NAME = "prefs.json";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Opens <folder>/prefs.json as the store.
    static void OpenSaveFolder(const std::filesystem::path& folder);
    static void UseStore(std::shared_ptr<Store> store);
    static Store& CurrentStore();

    // Called after every write through the facade; an empty function removes it. Returns the previous hook.
    static WriteHook SetWriteHook(WriteHook hook);

    // A fresh empty in-memory store and no hook.
    static void ResetForTests();
};

}  // namespace engine
