#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// A first-in first-out queue in one vector that it keeps: taking from the front only moves the front forward,
// and the dead front is dropped when it outgrows the live part (or the queue runs empty). Steady churn, as in
// the pools and the spawn queue, then never touches the heap once the vector has reached its largest size.
// Items can also be put anywhere in the live part, for queues kept in order.
template <typename T>
class CompactQueue {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    bool empty() const { return head == items.size(); }
    std::size_t size() const { return items.size() - head; }

    T& front() { return items[head]; }
    const T& front() const { return items[head]; }
    T& operator[](std::size_t index) { return items[head + index]; }
    const T& operator[](std::size_t index) const { return items[head + index]; }

    iterator begin() { return items.begin() + static_cast<std::ptrdiff_t>(head); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
    const_iterator end() const { return items.end(); }

    void push_back(T item) { items.push_back(std::move(item)); }
    iterator insert(iterator at, T item) { return items.insert(at, std::move(item)); }

    // Takes the front item out.
    T pop_front() {
        T item = std::move(items[head]);
        ++head;
        if (head == items.size()) {
            clear();
        } else if (head >= COMPACT_AT && head * 2 >= items.size()) {
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        return item;
    }

    // Empties the queue and keeps the storage.
    void clear() {
        items.clear();
        head = 0;
    }

private:
    // Below this many dead items the front is left where it is: moving a few items costs more than it saves.
    static constexpr std::size_t COMPACT_AT = 32;

    std::vector<T> items;
    std::size_t head = 0;
};
