/*
 * Turns resource paths into shared assets, with one process-wide State behind the static methods.
 * A load asks the cache first, then the store, and what it makes goes into the cache through
 * Remember, which also counts it. Parsed JSON documents share that cache with finished assets,
 * under a type key of their own. Asynchronous work waits in a pending list that Update advances,
 * and runs the same load code. Bad data is logged and read as none, so callers have to handle a
 * null result.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/SafePath.h"
#include "engine/resources/MissingAsset.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JSON_EXTENSION = ".json";
constexpr std::string_view TEXT_EXTENSION = ".txt";

// How one type name is made. Either loader may be empty, and both may be set; LoadRegistered then
// tries the JSON one first.
struct Registered {
    std::vector<std::string> extensions;
    Resources::FileLoader fileLoader;
    Resources::JsonLoader jsonLoader;
};

using CacheKey = std::pair<std::string, std::type_index>;
using CacheProbe = std::pair<std::string_view, std::type_index>;

// Orders keys by path, then type, and lets a look-up use a borrowed path: the animator asks for a picture at
// every state change, and a hit must not build a string.
struct CacheOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& left, const B& right) const {
        // Both key kinds are compared as views, so a CacheKey and a CacheProbe with the same text
        // and type are equal to the map.
        const std::string_view leftPath(left.first);
        const std::string_view rightPath(right.first);
        if (leftPath != rightPath) return leftPath < rightPath;
        return left.second < right.second;
    }
};

// Everything the static methods share. The store is never null: it starts as an empty in-memory
// one, and UseStore puts another such store in place of a null.
struct State {
    std::shared_ptr<ResourceStore> store = ResourceStore::InMemory();
    std::map<CacheKey, std::shared_ptr<void>, CacheOrder> cache;
    std::map<std::string, Registered, std::less<>> loaders;
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    int asyncFrames = 1;
    Resources::Stats stats;
    int fileReadsBefore = 0;  // reads of stores replaced since the counts were zeroed
};

// Built on first use, so a loader registered while other static objects are being set up still
// finds a complete State.
State& S() {
    static State state;
    return state;
}

// The cache key type for parsed documents. One path can thus hold its document and an asset made
// from it as two separate entries.
const std::type_index JSON_TYPE{typeid(nlohmann::json)};

// Drops the cached assets the test picks and counts them as releases.
template <class Pick>
int DropCached(Pick&& pick) {
    State& state = S();
    // Erasing gives up only the cache's own reference; an asset somebody still holds lives on, and
    // the next load of its path makes a new one.
    const int dropped = static_cast<int>(
        std::erase_if(state.cache, [&pick](const auto& entry) { return pick(entry.first, entry.second); }));
    state.stats.releases += dropped;
    return dropped;
}

// Resource paths come from data files and from the network: refuse any that would leave the data folder.
bool CheckPath(std::string_view path) {
    if (SafePath::IsSafeRelative(path)) return true;
    Log::Warning("[Resources] Refused resource path outside the data folder: \"" + std::string(path) + "\"");
    return false;
}

// Gives "" when the document is not an object, or its "$type" is absent or not a string, so such a
// document fits only a caller that accepts an empty type name.
std::string TypeOfDocument(const nlohmann::json& document) {
    if (!document.is_object()) return "";
    const auto found = document.find("$type");
    if (found == document.end() || !found->is_string()) return "";
    return found->get<std::string>();
}

// Line and column of a byte offset, for messages a person can follow to the fault.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Parses "<path>.json" from the store; none, with the file (and the position) in the log, when malformed or
// damaged.
std::shared_ptr<const nlohmann::json> ParseDocument(std::string_view path) {
    const std::string name = std::string(path) + std::string(JSON_EXTENSION);
    const DiskFile::ReadResult read = S().store->Read(name);
    // Missing is an ordinary answer and stays silent here; a file that exists but cannot be read
    // is logged.
    if (read.status == DiskFile::Status::MISSING) return nullptr;
    if (read.status == DiskFile::Status::ERROR) {
        Log::Error("[Resources] Cannot read " + S().store->Describe(name));
        return nullptr;
    }
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(read.data));
    } catch (const nlohmann::json::parse_error& error) {
        const auto [line, column] = LineAndColumn(read.data, error.byte);
        Log::Error("[Resources] Malformed JSON in " + S().store->Describe(name) + " at byte " +
                   std::to_string(error.byte) + " (line " + std::to_string(line) + ", column " +
                   std::to_string(column) + "): " + error.what());
        return nullptr;
    } catch (const nlohmann::json::exception& error) {
        // Well formed but unreadable, such as a number beyond what a double holds (1e400): as damaged as a
        // malformed file, and never a reason to stop the game.
        Log::Error("[Resources] Damaged JSON in " + S().store->Describe(name) + ": " + error.what());
        return nullptr;
    }
}

}  // namespace

// Reads by store name rather than by disk path, so it works for in-memory files too. It asks the
// store in use at the time of the call.
DiskFile::ReadResult Resources::File::Read() const { return S().store->Read(name); }

// On failure the current store and its cache stay as they were.
bool Resources::SetDataRoot(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        Log::Error("[Resources] The data folder " + root.string() + " is missing or not a folder");
        return false;
    }
    UseStore(ResourceStore::OverFolder(root));
    return true;
}

void Resources::UseStore(std::shared_ptr<ResourceStore> store) {
    State& state = S();
    // The old store's reads must be added before it is replaced, or GetStats would lose them.
    state.fileReadsBefore += state.store->FileReads();
    state.store = store ? std::move(store) : ResourceStore::InMemory();
    // The same paths may name other files in the new store. Assets already handed out stay valid
    // for their holders.
    state.cache.clear();
    MissingAsset::Forget();
}

ResourceStore& Resources::Store() { return *S().store; }

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path, std::string_view typeName) {
    const auto accepts = [typeName](std::string_view name) { return typeName.empty() || name == typeName; };
    // Only paths that passed CheckPath ever reach the cache, so a hit needs no second check.
    if (std::shared_ptr<void> cached = FindCached(path, JSON_TYPE)) {
        auto document = std::static_pointer_cast<const nlohmann::json>(cached);
        if (accepts(TypeOfDocument(*document))) return document;
        // FindCached has already counted a hit here, so a cached document of the wrong type adds
        // to both counts.
        CountMiss();
        return nullptr;
    }
    if (!CheckPath(path)) return nullptr;
    std::shared_ptr<const nlohmann::json> document = ParseDocument(path);
    if (!document) {
        CountMiss();
        return nullptr;
    }
    // Cached whatever its type: the next load of another type must not parse it again.
    Remember(path, JSON_TYPE, std::const_pointer_cast<nlohmann::json>(document));
    if (accepts(TypeOfDocument(*document))) return document;
    CountMiss();
    return nullptr;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    const std::type_index type(typeid(TextAsset));
    if (std::shared_ptr<void> cached = FindCached(path, type)) return std::static_pointer_cast<TextAsset>(cached);
    // The order matters: with both "a.json" and "a.txt" present, "a" reads as the text of
    // "a.json".
    std::optional<File> file = FindFile(path, {JSON_EXTENSION, TEXT_EXTENSION});
    DiskFile::ReadResult read;
    if (file) read = file->Read();
    if (!read.Ok()) {
        if (read.status == DiskFile::Status::ERROR) Log::Error("[Resources] Cannot read " + S().store->Describe(file->name));
        CountMiss();
        return nullptr;
    }
    // All callers that load this path get the same object until it is released, so a change made
    // through one pointer shows through the others.
    auto asset = std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(read.data)});
    Remember(path, type, asset);
    return asset;
}

// For JSON this is a real load: the document is parsed, cached and counted. A malformed ".json"
// gives "" even when a ".txt" lies beside it.
std::string Resources::TypeNameOf(std::string_view path) {
    if (!SafePath::IsSafeRelative(path)) return "";
    if (S().store->Exists(std::string(path) + std::string(JSON_EXTENSION))) {
        std::shared_ptr<const nlohmann::json> document = LoadJson(path, "");
        return document ? TypeOfDocument(*document) : "";
    }
    if (S().store->Exists(std::string(path) + std::string(TEXT_EXTENSION))) return std::string(TextAsset::TYPE_NAME);
    return "";
}

// Drops the entries of every type under the path, the parsed document included. The text must
// match the one used to load: keys are not normalised, so "a/./b" does not release "a/b".
bool Resources::Release(std::string_view path) {
    return DropCached([path](const CacheKey& key, const std::shared_ptr<void>&) { return key.first == path; }) > 0;
}

// Compares addresses, so an object cached under several paths or types loses all those entries at
// once.
bool Resources::ReleaseAsset(const std::shared_ptr<const void>& asset) {
    if (!asset) return false;
    return DropCached([&asset](const CacheKey&, const std::shared_ptr<void>& cached) {
        return cached.get() == asset.get();
    }) > 0;
}

// An asset held by another cached asset counts as in use until its holder goes. It leaves in the
// same pass only if its key sorts after the holder's; otherwise the next call takes it.
int Resources::UnloadUnused() {
    // Only the cache holds it: nobody is using it.
    return DropCached([](const CacheKey&, const std::shared_ptr<void>& cached) { return cached.use_count() == 1; });
}

std::shared_ptr<ResourceRequest> Resources::UnloadUnusedAsync() {
    return Enqueue("", std::type_index(typeid(void)), []() -> std::shared_ptr<void> {
        UnloadUnused();
        return nullptr;
    });
}

void Resources::Update() {
    // Requests started by a completion callback wait for the next frame, like any other.
    std::vector<std::shared_ptr<ResourceRequest>> advancing = std::move(S().pending);
    // A moved-from vector has no promised content, so it is emptied explicitly before callbacks
    // can add to it.
    S().pending.clear();
    std::vector<std::shared_ptr<ResourceRequest>> waiting;
    for (const std::shared_ptr<ResourceRequest>& request : advancing) {
        if (!request->Advance()) waiting.push_back(request);
    }
    std::vector<std::shared_ptr<ResourceRequest>>& pending = S().pending;
    // Older requests go in front of those started during the loop. If A still waits while B
    // completes and starts C, the list becomes A, C.
    pending.insert(pending.begin(), waiting.begin(), waiting.end());
}

void Resources::RegisterFileLoader(std::string typeName, std::vector<std::string> extensions, FileLoader loader) {
    // Creates the entry or reuses it: registering again replaces the file loader and its
    // extensions but leaves a JSON loader of the same name alone.
    Registered& registered = S().loaders[std::move(typeName)];
    registered.extensions = std::move(extensions);
    registered.fileLoader = std::move(loader);
}

void Resources::RegisterJsonLoader(std::string typeName, JsonLoader loader) {
    S().loaders[std::move(typeName)].jsonLoader = std::move(loader);
}

Resources::Stats Resources::GetStats() {
    Stats stats = S().stats;
    // The current store counts only its own reads: 5 from replaced stores and 3 from this one
    // report as 8.
    stats.fileReads = S().fileReadsBefore + S().store->FileReads();
    return stats;
}

// Zero and negative values become 1. Requests already queued keep the count they were created
// with.
void Resources::SetAsyncFramesForTests(int frames) { S().asyncFrames = std::max(1, frames); }

void Resources::ResetForTests() {
    State& state = S();
    // Set directly, not through UseStore, since the old store's reads are to be forgotten rather
    // than carried over.
    state.store = ResourceStore::InMemory();
    state.cache.clear();
    state.pending.clear();
    state.asyncFrames = 1;
    state.stats = {};
    state.fileReadsBefore = 0;
    MissingAsset::Forget();
}

// ---- helpers the templates use ----

std::shared_ptr<void> Resources::FindCached(std::string_view path, std::type_index type) {
    State& state = S();
    const auto found = state.cache.find(CacheProbe{path, type});
    if (found == state.cache.end()) return nullptr;
    ++state.stats.cacheHits;
    return found->second;
}

void Resources::Remember(std::string_view path, std::type_index type, std::shared_ptr<void> asset) {
    State& state = S();
    // An entry already under this path and type is replaced, and the load is counted again.
    state.cache.insert_or_assign(CacheKey{std::string(path), type}, std::move(asset));
    ++state.stats.loads;
}

void Resources::CountMiss() { ++S().stats.misses; }

// Counts no miss itself; Load does that once when nothing was made. A document that LoadJson
// cached earlier is reused without reading the file again, and counts as a cache hit.
std::shared_ptr<const nlohmann::json> Resources::ReadDocument(std::string_view path,
                                                              const std::function<bool(std::string_view)>& accepts) {
    std::shared_ptr<const nlohmann::json> document;
    if (std::shared_ptr<void> cached = FindCached(path, JSON_TYPE)) {
        document = std::static_pointer_cast<const nlohmann::json>(cached);
    } else {
        if (!CheckPath(path)) return nullptr;
        document = ParseDocument(path);
    }
    if (!document || !accepts(TypeOfDocument(*document))) return nullptr;
    return document;
}

std::optional<Resources::File> Resources::FindFile(std::string_view path, const std::vector<std::string_view>& extensions) {
    if (!CheckPath(path)) return std::nullopt;
    const ResourceStore& store = *S().store;
    for (std::string_view extension : extensions) {
        std::string name = std::string(path) + std::string(extension);
        if (store.Exists(name)) {
            // Taken before the name is moved into the File below.
            std::optional<fs::path> diskPath = store.DiskPath(name);
            return File{std::string(path), std::move(name), std::move(diskPath)};
        }
    }
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadRegistered(std::string_view path, std::string_view typeName) {
    const auto found = S().loaders.find(typeName);
    if (found == S().loaders.end()) {
        Log::Warning("[Resources] No loader for type " + std::string(typeName) + " (loading \"" + std::string(path) +
                     "\")");
        return nullptr;
    }
    const Registered& registered = found->second;
    try {
        if (registered.jsonLoader) {
            const auto accepts = [typeName](std::string_view name) { return name == typeName; };
            if (std::shared_ptr<const nlohmann::json> document = ReadDocument(path, accepts)) {
                // The JSON loader's answer is final, even a null one. The file loader gets its
                // turn only when no document of this type was found.
                return registered.jsonLoader(*document, path);
            }
        }
        if (registered.fileLoader) {
            const std::vector<std::string_view> extensions(registered.extensions.begin(), registered.extensions.end());
            if (std::optional<File> file = FindFile(path, extensions)) return registered.fileLoader(*file);
        }
    } catch (const std::exception& error) {
        // An exception from a loader ends here as a log line, and the load reads as none.
        ReportBadAsset(path, typeName, error.what());
    }
    return nullptr;
}

std::shared_ptr<ResourceRequest> Resources::Enqueue(std::string path, std::type_index type,
                                                    std::function<std::shared_ptr<void>()> work) {
    auto request = std::make_shared<ResourceRequest>(std::move(path), type, std::move(work), S().asyncFrames);
    // The list shares ownership, so the work still gets done when the caller drops the returned
    // request.
    S().pending.push_back(request);
    return request;
}

std::vector<std::string> Resources::PathsUnder(std::string_view folder) {
    std::vector<std::string> paths;
    if (!folder.empty() && !CheckPath(folder)) return paths;
    for (const std::string& name : S().store->List(folder)) {
        const fs::path file(name);
        // A resource path is a file name less its extension, so "Sprites/medal.png" gives
        // "Sprites/medal". Only the last extension goes: "a.b.json" gives "a.b".
        if (!file.has_extension()) continue;
        paths.push_back(fs::path(file).replace_extension().generic_string());
    }
    // "a.json" and "a.txt" are one resource path.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

void Resources::ReportBadAsset(std::string_view path, std::string_view typeName, const char* what) {
    Log::Error("[Resources] Cannot make " + std::string(typeName) + " from \"" + std::string(path) + "\": " + what);
}

}  // namespace engine
