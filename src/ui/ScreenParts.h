#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// A screen's parts are named in its template by path ("Grid/CharacterListNode") or, when no such path exists,
// by the name of an object anywhere below it. None for an empty name.
inline engine::SceneObject* FindScreenPart(const engine::Component& screen, const std::string& path) {
    if (path.empty()) return nullptr;
    if (engine::SceneObject* node = screen.Owner().FindChild(path)) return node;
    return screen.Owner().FindDeep(path);
}

template <class T>
T* FindScreenPart(const engine::Component& screen, const std::string& path) {
    engine::SceneObject* node = FindScreenPart(screen, path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}
