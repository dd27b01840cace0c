#pragma once

#include "core/LinkManager.h"

// An object's record of the list nodes that hold it, kept as a segment of its LinkManager's list.
// A small value: owners keep it by value; copies share the same segment.
template <typename T>
class LinkManagerItem {
public:
    using Manager = LinkManager<T>;
    using Node = typename Manager::Node;

    LinkManagerItem() = default;
    explicit LinkManagerItem(Manager* manager) : manager(manager) {}

    // Forgets every link without touching any list: a fresh record for a new life.
    void Reset(Manager* newManager = nullptr) {
        manager = newManager;
        root = nullptr;
        linkCount = 0;
    }

    int GetLinkCount() const { return linkCount; }
    Manager* GetManager() const { return manager; }

    // Records a node that already sits in some list. The first link makes the item's root marker; the newest
    // link goes right after it. A detached node is refused: recorded, it would read as a root marker.
    bool AddLink(Node* node) {
        if (manager == nullptr || node == nullptr || node->List() == nullptr) return false;
        auto shared = node->List()->Share(node);
        if (root == nullptr) root = manager->CreateRoot();
        manager->GetList().AddAfter(root.get(), std::move(shared));
        ++linkCount;
        return true;
    }

    // Takes one recorded node out of the list that holds it and drops its record.
    void RemoveLink(Node* node) {
        if (root == nullptr || node == nullptr) return;
        auto* wrappers = root->List();
        for (auto* wrapper = root->Next(); wrapper != nullptr && !Manager::IsRootMarker(*wrapper);
             wrapper = wrapper->Next()) {
            if (wrapper->value.get() != node) continue;
            node->List()->Remove(node);
            wrappers->Remove(wrapper);
            --linkCount;
            if (linkCount == 0) DropRoot();
            return;
        }
    }

    // Leaves every list the item recorded, then drops its root marker.
    void ClearLinks() {
        if (root == nullptr) return;
        auto* wrappers = root->List();
        auto* wrapper = root->Next();
        while (wrapper != nullptr && !Manager::IsRootMarker(*wrapper)) {
            auto* next = wrapper->Next();
            Node* node = wrapper->value.get();
            node->List()->Remove(node);
            wrappers->Remove(wrapper);
            wrapper = next;
        }
        DropRoot();
    }

private:
    void DropRoot() {
        if (auto* wrappers = root->List()) wrappers->Remove(root.get());
        root = nullptr;
        linkCount = 0;
    }

    Manager* manager = nullptr;
    typename Manager::WrapperPtr root;
    int linkCount = 0;
};
