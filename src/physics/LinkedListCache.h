/*
 * Keeps a doubly linked list over nodes it owns for its whole lifetime. Adding takes a node from
 * the pool, or allocates one when the pool is empty, and links it at either end; removing unlinks
 * the node and puts it back in the pool. Callers hold raw node pointers, which are theirs to use
 * only until the node is removed, as the next add may hand the same node out again.
 */
#pragma once

#include <memory>
#include <vector>

namespace physics {

template <typename T>
struct LinkedListCacheNode {
    T item{};
    LinkedListCacheNode* prev = nullptr;
    LinkedListCacheNode* next = nullptr;
};

// Doubly linked list whose nodes are recycled, so adding and removing in steady
// play never touches the heap.
template <typename T>
class LinkedListCache {
public:
    using Node = LinkedListCacheNode<T>;

    LinkedListCache() = default;
    LinkedListCache(const LinkedListCache&) = delete;
    LinkedListCache& operator=(const LinkedListCache&) = delete;

    Node* AddLast(T item) {
        Node* node = TakeNode(item);
        node->prev = last;
        if (last) last->next = node; else first = node;
        last = node;
        ++count;
        return node;
    }

    Node* AddFirst(T item) {
        Node* node = TakeNode(item);
        node->next = first;
        if (first) first->prev = node; else last = node;
        first = node;
        ++count;
        return node;
    }

    // The node must be linked in this list. During a walk, read its next before calling this,
    // since both links are cleared here.
    void Remove(Node* node) {
        if (node->prev) node->prev->next = node->next; else first = node->next;
        if (node->next) node->next->prev = node->prev; else last = node->prev;
        node->prev = node->next = nullptr;
        node->item = T{};
        --count;
        nodePool.push_back(node);
    }

    // The removed node goes back to the pool; its item is returned.
    bool RemoveFirst(T* removed = nullptr) { return RemoveEnd(first, removed); }
    bool RemoveLast(T* removed = nullptr) { return RemoveEnd(last, removed); }

    Node* GetFirst() const { return first; }
    Node* GetLast() const { return last; }
    int GetCount() const { return count; }

private:
    // The item is taken before Remove resets it. An empty list gives false and leaves *removed
    // untouched.
    bool RemoveEnd(Node* node, T* removed) {
        if (!node) return false;
        if (removed) *removed = node->item;
        Remove(node);
        return true;
    }

    Node* TakeNode(T item) {
        Node* node;
        if (!nodePool.empty()) {
            node = nodePool.back();
            nodePool.pop_back();
        } else {
            storage.push_back(std::make_unique<Node>());
            node = storage.back().get();
        }
        node->item = item;
        node->prev = node->next = nullptr;
        return node;
    }

    // Owns every node, linked or pooled; each is allocated separately, so node pointers survive
    // the vector's growth.
    std::vector<std::unique_ptr<Node>> storage;
    std::vector<Node*> nodePool;
    Node* first = nullptr;
    Node* last = nullptr;
    int count = 0;
};

}  // namespace physics
