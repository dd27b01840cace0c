#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/platform/DiskFile.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TextAsset.h"

namespace engine {

// Assets by resource path. A path P is one file under the data folder: P + ".json" for structured assets
// (whose "$type" names their class), P + ".txt" for text, and the extensions a file asset declares (".png"
// pictures, ".wav"/".ogg" clips). A missing asset and an asset of another type both read as none.
//
// An asset type T tells Load how it is made, in one of three ways:
//   - from JSON:  static constexpr std::string_view TYPE_NAME; static std::shared_ptr<T> FromJson(const json&);
//                 (optionally static bool AcceptsType(std::string_view) when subclasses' "$type"s also fit);
//   - from a file: TYPE_NAME, static constexpr EXTENSIONS (a list of ".ext"), static std::shared_ptr<T>
//                 FromFile(const Resources::File&);
//   - by a loader registered at run time under TYPE_NAME (the renderer and the mixer register theirs, since
//     what a picture or a clip becomes depends on the backend).
// Loaded assets are cached by path and type until released; UnloadUnused drops those nobody holds.
// Main thread only.
class Resources {
public:
    // The file found for a resource path, as file loaders see it.
    struct File {
        std::string path;  // the resource path, "Sprites/medal"
        std::string name;  // the store's file name, "Sprites/medal.png"
        std::optional<std::filesystem::path> diskPath;  // none for a file held in memory
        DiskFile::ReadResult Read() const;
    };
    using FileLoader = std::function<std::shared_ptr<void>(const File&)>;
    using JsonLoader = std::function<std::shared_ptr<void>(const nlohmann::json&, std::string_view path)>;

    struct Stats {
        int loads = 0;      // assets made and cached
        int cacheHits = 0;  // loads answered from the cache
        int misses = 0;     // loads that found nothing of the asked type
        int releases = 0;   // cached assets dropped
        int fileReads = 0;  // files read from the store
    };

    // The data folder, set once at start-up. False (with a log line) when it is not a readable folder.
    static bool SetDataRoot(const std::filesystem::path& root);
    // Replaces the store (tests: a fixture folder or memory) and empties the cache.
    static void UseStore(std::shared_ptr<ResourceStore> store);
    static ResourceStore& Store();

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);

    // The parsed "<path>.json", parsed once and shared; none when missing, malformed, or when typeName is not
    // empty and differs from its "$type" (an empty typeName accepts any document, e.g. a design table).
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path, std::string_view typeName);
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);

    // Every asset of type T under a folder and its subfolders, in path order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder);

    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);

    // The first of path + extension that exists, tried in the order given; none when no file fits.
    static std::optional<File> FindFile(std::string_view path, const std::vector<std::string_view>& extensions);

    // "$type" of a JSON asset, "TextAsset" for a text file, "" when there is neither.
    static std::string TypeNameOf(std::string_view path);

    // Drops the cached assets of a path (holders keep theirs). True when something was cached.
    static bool Release(std::string_view path);
    // Drops the cached asset that is this object, wherever it is cached.
    static bool ReleaseAsset(const std::shared_ptr<const void>& asset);
    // Drops every cached asset that nobody else holds; returns how many.
    static int UnloadUnused();
    static std::shared_ptr<ResourceRequest> UnloadUnusedAsync();

    // Advances the asynchronous requests; the frame loop calls it once at the start of every frame.
    static void Update();

    static void RegisterFileLoader(std::string typeName, std::vector<std::string> extensions, FileLoader loader);
    static void RegisterJsonLoader(std::string typeName, JsonLoader loader);

    static Stats GetStats();
    // How many frames an asynchronous request takes (1 unless a test asks for more).
    static void SetAsyncFramesForTests(int frames);
    // An empty in-memory store, an empty cache, no pending requests, zeroed counts. Registered loaders stay.
    static void ResetForTests();

private:
    template <class T>
    static bool Accepts(std::string_view typeName);
    template <class T, class Make>
    static std::shared_ptr<T> Guarded(std::string_view path, Make&& make);

    static std::shared_ptr<void> FindCached(std::string_view path, std::type_index type);
    static void Remember(std::string_view path, std::type_index type, std::shared_ptr<void> asset);
    static void CountMiss();
    // A document whose "$type" passes the test, read through the cache but not added to it.
    static std::shared_ptr<const nlohmann::json> ReadDocument(std::string_view path,
                                                              const std::function<bool(std::string_view)>& accepts);
    static std::shared_ptr<void> LoadRegistered(std::string_view path, std::string_view typeName);
    static std::shared_ptr<ResourceRequest> Enqueue(std::string path, std::type_index type,
                                                    std::function<std::shared_ptr<void>()> work);
    static std::vector<std::string> PathsUnder(std::string_view folder);
    static void ReportBadAsset(std::string_view path, std::string_view typeName, const char* what);
};

template <class T>
concept JsonResource = requires(const nlohmann::json& json) {
    { T::TYPE_NAME } -> std::convertible_to<std::string_view>;
    T::FromJson(json);
};

template <class T>
concept FileResource = requires(const Resources::File& file) {
    { T::TYPE_NAME } -> std::convertible_to<std::string_view>;
    T::EXTENSIONS;
    T::FromFile(file);
};

namespace detail {

// Lets FromJson/FromFile return a shared_ptr, an optional or a plain value.
template <class T, class R>
std::shared_ptr<T> ToShared(R&& result) {
    using Result = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<Result, std::shared_ptr<T>>) {
        return std::forward<R>(result);
    } else if constexpr (std::is_same_v<Result, std::optional<T>>) {
        return result ? std::make_shared<T>(std::move(*result)) : nullptr;
    } else {
        return std::make_shared<T>(std::forward<R>(result));
    }
}

}  // namespace detail

template <class T>
bool Resources::Accepts(std::string_view typeName) {
    if constexpr (requires { T::AcceptsType(typeName); }) {
        return T::AcceptsType(typeName);
    } else {
        return typeName == std::string_view(T::TYPE_NAME);
    }
}

template <class T, class Make>
std::shared_ptr<T> Resources::Guarded(std::string_view path, Make&& make) {
    // Data is read at the boundary; a field of the wrong kind must not end the run.
    try {
        return detail::ToShared<T>(make());
    } catch (const std::exception& error) {
        ReportBadAsset(path, T::TYPE_NAME, error.what());
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    const std::type_index type(typeid(T));
    if (std::shared_ptr<void> cached = FindCached(path, type)) return std::static_pointer_cast<T>(cached);

    std::shared_ptr<T> made;
    if constexpr (std::is_same_v<T, TextAsset>) {
        made = LoadText(path);
        return made;  // LoadText caches and counts by itself
    } else if constexpr (JsonResource<T>) {
        if (auto document = ReadDocument(path, [](std::string_view name) { return Accepts<T>(name); })) {
            made = Guarded<T>(path, [&] { return T::FromJson(*document); });
        }
    } else if constexpr (FileResource<T>) {
        const std::vector<std::string_view> extensions(std::begin(T::EXTENSIONS), std::end(T::EXTENSIONS));
        if (std::optional<File> file = FindFile(path, extensions)) {
            made = Guarded<T>(path, [&] { return T::FromFile(*file); });
        }
    } else {
        made = std::static_pointer_cast<T>(LoadRegistered(path, T::TYPE_NAME));
    }
    if (!made) {
        CountMiss();
        return nullptr;
    }
    Remember(path, type, made);
    return made;
}

template <class T>
std::vector<std::shared_ptr<T>> Resources::LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> assets;
    for (const std::string& path : PathsUnder(folder)) {
        if (std::shared_ptr<T> asset = Load<T>(path)) assets.push_back(std::move(asset));
    }
    return assets;
}

template <class T>
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    std::string owned(path);
    return Enqueue(owned, std::type_index(typeid(T)),
                   [owned]() -> std::shared_ptr<void> { return Load<T>(owned); });
}

}  // namespace engine
