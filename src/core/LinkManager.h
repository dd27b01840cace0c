#pragma once

#include "core/LinkedList.h"

// One shared list that remembers, for many objects at once, which nodes of other lists hold each of them.
//
// The list is cut into segments, one per item: a segment starts with the item's root marker (a wrapper that
// holds no node in any list) and goes on with the wrappers of the nodes the item recorded, newest first, up to
// the next root marker or the end. An object can then leave every list it is in with one step per recorded
// node, instead of searching each list.
template <typename T>
class LinkManager {
public:
    using Node = typename LinkedList<T>::Node;
    using NodePtr = typename LinkedList<T>::NodePtr;
    using Wrappers = LinkedList<NodePtr>;
    using Wrapper = typename Wrappers::Node;
    using WrapperPtr = typename Wrappers::NodePtr;

    LinkManager() = default;
    LinkManager(const LinkManager&) = delete;
    LinkManager& operator=(const LinkManager&) = delete;

    // Appends a new root marker at the end and returns it.
    WrapperPtr CreateRoot() { return list.AddLast(nullptr); }

    // A wrapper that holds no node in a list starts a segment. A recorded node that left its list behind its
    // item's back looks the same, which is why recorded nodes must leave only through their item.
    static bool IsRootMarker(const Wrapper& wrapper) {
        return wrapper.value == nullptr || wrapper.value->List() == nullptr;
    }

    const Wrappers& GetList() const { return list; }
    Wrappers& GetList() { return list; }

private:
    Wrappers list;
};
