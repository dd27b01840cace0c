#include "engine/scene/Object.h"

#include <vector>

namespace engine {
namespace {

// One slot per live object; a slot's generation moves on whenever its object dies or is retired, which is
// what makes old handles read as empty. Freed slots are reused, so the table stays as big as the peak count.
struct HandleTable {
    // Slot 0 is never handed out: a default handle is empty.
    std::vector<Object::HandleEntry> slots{Object::HandleEntry{}};
    std::uint32_t freeHead = 0;
    std::uint32_t live = 0;
};

// Never torn down: objects still alive while static storage unwinds at exit must find it intact.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (t.freeHead != 0) {
        slot = t.freeHead;
        t.freeHead = t.slots[slot].nextFree;
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        handles = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    HandleEntry& s = t.slots[slot];
    s.object = nullptr;
    ++s.generation;
    s.nextFree = t.freeHead;
    t.freeHead = slot;
    --t.live;
}

void Object::InvalidateRefs() {
    HandleEntry& s = Table().slots[slot];
    ++s.generation;
    generation = s.generation;
}

std::uint32_t Object::LiveHandleCount() { return Table().live; }

}  // namespace engine
