#pragma once

#include <utility>

namespace engine {

// A stable sort in place for the few items walked every frame (cameras, canvases): std::stable_sort takes a
// buffer from the heap each time it runs, and with a handful of items insertion is as quick.
template <typename Iterator, typename Less>
void StableSortSmall(Iterator first, Iterator last, Less less) {
    if (first == last) return;
    for (Iterator i = first + 1; i != last; ++i) {
        auto item = std::move(*i);
        Iterator j = i;
        for (; j != first && less(item, *(j - 1)); --j) *j = std::move(*(j - 1));
        *j = std::move(item);
    }
}

}  // namespace engine
