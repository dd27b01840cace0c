#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

// A handler the framework calls back, with an identity so that it can be unregistered again: a free function,
// an object's member function, or any callable under a key its owner chooses (usually the owner's address).
template <typename... Args>
class Handler {
public:
    Handler(void (*function)(Args...)) : call(function) {
        SetIdentity(reinterpret_cast<const void*>(function), &function, sizeof(function));
    }

    template <typename T>
    Handler(T* object, void (T::*method)(Args...)) : call([object, method](Args... args) { (object->*method)(args...); }) {
        SetIdentity(object, &method, sizeof(method));
    }

    Handler(const void* key, std::function<void(Args...)> callable) : call(std::move(callable)) {
        SetIdentity(key, nullptr, 0);
    }

    void operator()(Args... args) const {
        if (call) call(args...);
    }

    bool operator==(const Handler& other) const { return owner == other.owner && tag == other.tag; }

private:
    void SetIdentity(const void* key, const void* bytes, size_t size) {
        owner = key;
        tag.fill(0);
        if (bytes) std::memcpy(tag.data(), bytes, std::min(size, tag.size()));
    }

    std::function<void(Args...)> call;
    const void* owner = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> tag{};
};

// Handlers called in registration order. A handler registered twice is called twice; unregistering removes its
// latest registration only, so paired register/unregister calls from nested owners unwind correctly.
template <typename... Args>
class HandlerList {
public:
    using Entry = Handler<Args...>;

    void Register(Entry handler) { handlers.push_back(std::move(handler)); }

    void Unregister(const Entry& handler) {
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (*it == handler) {
                handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    // Calls a copy of the list, so a handler may register or unregister handlers while it runs.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = handlers;
        for (const Entry& handler : snapshot) handler(args...);
    }

    bool Empty() const { return handlers.empty(); }
    size_t Size() const { return handlers.size(); }
    void Clear() { handlers.clear(); }

private:
    std::vector<Entry> handlers;
};
