#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Puts the renderer of its object on a named sorting layer with an order, for templates whose renderers the
// engine would otherwise sort on the default layer (particles over a menu, a sky behind its sun).
class RendererSortingLayer : public engine::Behaviour {
public:
    int SortLayer = 0;             // the sorting order
    std::string SortingLayerName;  // the sorting layer

    void Start() override;
    // "SortLayer" and "SortingLayerName".
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(RendererSortingLayer);
