#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace detail {

// Hands out single blocks of one size again once they are freed. The spawner's lists take and drop nodes with
// every spawn and every retirement; recycling them keeps a warm run off the heap. Blocks are never given back
// to the heap, so the pool stays as large as the most nodes ever alive at once. Lists belong to the main
// thread, like the spawner that owns them.
template <typename T>
struct NodeAllocator {
    using value_type = T;

    NodeAllocator() = default;
    template <typename U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1 && freeHead != nullptr) {
            Block* block = freeHead;
            freeHead = block->next;
            return reinterpret_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n * sizeof(Slot)));
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        Block* block = reinterpret_cast<Block*>(p);
        block->next = freeHead;
        freeHead = block;
    }

    template <typename U>
    bool operator==(const NodeAllocator<U>&) const noexcept {
        return true;
    }

private:
    struct Block {
        Block* next;
    };
    // Big and aligned enough for a T or a free-list link.
    union Slot {
        alignas(T) unsigned char object[sizeof(T)];
        Block block;
    };
    inline static Block* freeHead = nullptr;
};

}  // namespace detail

// A doubly linked list whose nodes know the list that holds them, so that an object holding a node can
// take itself out in one step (the spawner's lists, ground runs, the link manager's own bookkeeping).
//
// Nodes are shared: the list keeps every node it holds alive, and anyone may keep a node past its removal.
// A removed node is detached (no list, no neighbours) and stays valid to read, which is what lets a link
// record treat "this node is in no list" as a marker instead of a dangling pointer.
template <typename T>
class LinkedList {
public:
    class Node {
    public:
        explicit Node(T v) : value(std::move(v)) {}
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        T value;

        LinkedList* List() const { return list; }
        Node* Next() const { return next.get(); }
        Node* Previous() const { return previous; }

    private:
        friend class LinkedList;
        LinkedList* list = nullptr;
        std::shared_ptr<Node> next;
        Node* previous = nullptr;
    };
    using NodePtr = std::shared_ptr<Node>;

    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    ~LinkedList() { Clear(); }

    int Count() const { return count; }
    Node* First() const { return head.get(); }
    Node* Last() const { return tail; }

    NodePtr AddFirst(T value) { return Insert(nullptr, head.get(), std::move(value)); }
    NodePtr AddLast(T value) { return Insert(tail, nullptr, std::move(value)); }

    // Both return none when the anchor is not a node of this list.
    NodePtr AddBefore(Node* anchor, T value) {
        if (anchor == nullptr || anchor->list != this) return nullptr;
        return Insert(anchor->previous, anchor, std::move(value));
    }
    NodePtr AddAfter(Node* anchor, T value) {
        if (anchor == nullptr || anchor->list != this) return nullptr;
        return Insert(anchor, anchor->next.get(), std::move(value));
    }

    // Detaches the node; false when it is not in this list.
    bool Remove(Node* node) {
        if (node == nullptr || node->list != this) return false;
        NodePtr keep = OwnerSlot(node);  // holds the node while its links are rewired
        Node* previous = node->previous;
        NodePtr next = std::move(node->next);
        if (next) next->previous = previous; else tail = previous;
        (previous ? previous->next : head) = std::move(next);
        node->previous = nullptr;
        node->list = nullptr;
        --count;
        return true;
    }

    // Detaches every node, front to back; iterative so that a long list cannot exhaust the stack.
    void Clear() {
        NodePtr node = std::move(head);
        while (node) {
            NodePtr next = std::move(node->next);
            node->previous = nullptr;
            node->list = nullptr;
            node = std::move(next);
        }
        tail = nullptr;
        count = 0;
    }

    // Shared handle of a node of this list (none otherwise), for callers that keep nodes.
    NodePtr Share(Node* node) const {
        if (node == nullptr || node->list != this) return nullptr;
        return OwnerSlot(node);
    }

private:
    NodePtr Insert(Node* previous, Node* next, T value) {
        auto node = std::allocate_shared<Node>(detail::NodeAllocator<Node>(), std::move(value));
        node->list = this;
        node->previous = previous;
        NodePtr& slot = previous ? previous->next : head;
        node->next = std::move(slot);
        slot = node;
        if (next) next->previous = node.get(); else tail = node.get();
        ++count;
        return node;
    }

    const NodePtr& OwnerSlot(Node* node) const { return node->previous ? node->previous->next : head; }

    NodePtr head;
    Node* tail = nullptr;
    int count = 0;
};
