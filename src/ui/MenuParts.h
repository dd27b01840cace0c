#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Text;
}

// Menus find the objects of their screen by name: each part of a menu's template is named after the field that
// holds it ("BestScore", "m_CountdownPanel"), anywhere below the menu's root.
namespace MenuParts {

inline engine::SceneObject* Find(const engine::Component& menu, std::string_view name) {
    return menu.Owner().FindDeep(name);
}

template <class T>
T* Find(const engine::Component& menu, std::string_view name) {
    engine::SceneObject* found = Find(menu, name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// Nothing when the text is missing.
void SetText(engine::Text* text, const std::string& value);
void SetActive(engine::SceneObject* object, bool active);

// The localised text of a key, and a localised whole number.
std::string Text(const std::string& key);
std::string Number(long long value);
// "<best label> 1,234 <unit>": the best-distance line of the pause and result menus.
std::string BestLine(long long best);
// "1,234 <unit>".
std::string DistanceLine(long long distance);

// Banners and their pointcuts belong to players past the basic tutorial whose campaign shows ads.
bool AdsAllowed();

}  // namespace MenuParts
