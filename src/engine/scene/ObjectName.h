#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

// An object's name as the scene and the draw list hold it: every distinct name is kept once for the whole run,
// so handing a name on (to each command an object draws, every frame) is a pointer copy, and two names are
// the same exactly when they point at the same text. A game has few distinct names, those of its templates and
// their parts, so the table stays small.
class ObjectName {
public:
    ObjectName();  // ""
    // Explicit, so that comparing a name with a text never has two ways to go.
    explicit ObjectName(std::string_view text);

    const std::string& str() const { return *text; }
    operator const std::string&() const { return *text; }
    const char* c_str() const { return text->c_str(); }
    bool empty() const { return text->empty(); }
    std::size_t size() const { return text->size(); }

    friend bool operator==(const ObjectName& a, const ObjectName& b) { return a.text == b.text; }
    friend bool operator==(const ObjectName& a, std::string_view b) { return *a.text == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectName& name) { return out << *name.text; }

private:
    const std::string* text;
};

}  // namespace engine
