#pragma once

#include <memory>

// The shared instance of a plain manager: made with its parameterless constructor on first use.
// Destroy forgets it (tests use this to start clean); the next Instance makes a new one.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance.reset(new T());
        return *_instance;
    }

    static bool HasInstance() { return _instance != nullptr; }

    static void Destroy() { _instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    inline static std::unique_ptr<T> _instance;
};
