/*
 * Slides the inner faces of the top bar by one place, each from a neighbour's position to its own.
 * Awake looks the places up once, and one that is not found stays in the list as an empty
 * reference, so the others keep their index.
 */
#include "ui/TopBarCharacterList.h"

#include <nlohmann/json.hpp>

#include "ui/TweenToObject.h"
#include "ui/UIBinding.h"

void TopBarCharacterList::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    if (const auto list = fields.find("IconList"); list != fields.end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (entry.is_string()) iconPaths.push_back(entry.get<std::string>());
        }
    }
}

void TopBarCharacterList::Awake() {
    for (const std::string& path : iconPaths) {
        iconList.emplace_back(ui_binding::FindComponent<TweenToObject>(Owner(), path, "TopBarCharacterList"));
    }
}

void TopBarCharacterList::RunEffectPush() { RunEffect(-1); }

void TopBarCharacterList::RunEffectPop() { RunEffect(+1); }

void TopBarCharacterList::RunEffect(int from) {
    // With five places k runs from 1 to 3, so k + from stays within 0 to 4. The count is signed:
    // an empty list gives -1 as the bound and neither loop runs.
    const int count = static_cast<int>(iconList.size());
    // Every start is taken before any icon moves, so each slides from where its neighbour stands now.
    for (int k = 1; k < count - 1; ++k) {
        TweenToObject* icon = iconList[k].Get();
        TweenToObject* source = iconList[k + from].Get();
        if (icon != nullptr && source != nullptr) icon->PreStartTween(source->Owner(), icon->Owner());
    }
    for (int k = 1; k < count - 1; ++k) {
        if (TweenToObject* icon = iconList[k].Get()) icon->StartTween();
    }
}
