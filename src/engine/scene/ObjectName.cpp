#include "engine/scene/ObjectName.h"

#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Table {
    std::mutex lock;
    // Nodes never move, so the texts' addresses hold for the whole run.
    std::unordered_set<std::string, Hash, std::equal_to<>> names;
};

Table& Names() {
    static Table* table = new Table();  // never destroyed: names may be read while statics go
    return *table;
}

const std::string& Empty() {
    static const std::string* empty = [] {
        Table& table = Names();
        std::lock_guard<std::mutex> guard(table.lock);
        return &*table.names.emplace().first;
    }();
    return *empty;
}

}  // namespace

ObjectName::ObjectName() : text(&Empty()) {}

ObjectName::ObjectName(std::string_view value) {
    if (value.empty()) {
        text = &Empty();
        return;
    }
    Table& table = Names();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.names.find(value);
    if (found == table.names.end()) found = table.names.emplace(value).first;
    text = &*found;
}

}  // namespace engine
