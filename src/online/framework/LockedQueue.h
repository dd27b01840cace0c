#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// A queue fed by native callbacks, which may arrive on a thread of the library's own, and drained by the
// framework tick on the main thread. Each queue has its own lock, held only to move records in or out: the tick
// handles a record after the lock is released, so a handler that makes a native call cannot deadlock a callback.
template <typename T>
class LockedQueue {
public:
    void Push(T record) {
        std::lock_guard lock(mutex);
        records.push_back(std::move(record));
    }

    std::optional<T> TryPop() {
        std::lock_guard lock(mutex);
        if (records.empty()) return std::nullopt;
        T record = std::move(records.front());
        records.pop_front();
        return record;
    }

    std::vector<T> DrainAll() {
        std::lock_guard lock(mutex);
        std::vector<T> all(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
        records.clear();
        return all;
    }

    size_t Size() const {
        std::lock_guard lock(mutex);
        return records.size();
    }

    void Clear() {
        std::lock_guard lock(mutex);
        records.clear();
    }

private:
    mutable std::mutex mutex;
    std::deque<T> records;
};
