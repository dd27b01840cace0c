#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// An asynchronous resource operation (a load or an unload). It never completes inside the call that started
// it: Resources::Update, called once at the start of every frame, completes it at a later frame, so game code
// behaves the same whether the asset was cached or not.
class ResourceRequest {
public:
    using Callback = std::function<void(ResourceRequest&)>;

    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : 0.0f; }
    const std::string& Path() const { return path; }

    // The loaded asset once done; none before, for a missing or wrong-typed asset, or when asked for
    // another type than the load's.
    template <class T>
    std::shared_ptr<T> Asset() const {
        if (!done || type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(asset);
    }

    // Runs when the request completes (at once if it already has).
    void OnCompleted(Callback callback);

    ResourceRequest(std::string path, std::type_index type, std::function<std::shared_ptr<void>()> work,
                    int framesLeft);

private:
    friend class Resources;
    // One frame has passed; true once the request has completed.
    bool Advance();

    std::string path;
    std::type_index type;
    std::function<std::shared_ptr<void>()> work;
    int framesLeft;
    bool done = false;
    std::shared_ptr<void> asset;
    std::vector<Callback> callbacks;
};

}  // namespace engine
