#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/resources/AsyncOperation.h"

namespace engine {

// An asynchronous resource operation (a load or an unload). It never completes inside the call that started
// it: Resources::Update, called once a frame before any behaviour runs, completes it at a later frame, so game
// code behaves the same whether the asset was cached or not. Routines co_await it like any operation.
class ResourceRequest : public AsyncOperation {
public:
    const std::string& Path() const { return path; }

    // The loaded asset once done; none before, for a missing or wrong-typed asset, or when asked for
    // another type than the load's.
    template <class T>
    std::shared_ptr<T> Asset() const {
        if (!IsDone() || type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(asset);
    }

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
    std::shared_ptr<void> asset;
};

}  // namespace engine
