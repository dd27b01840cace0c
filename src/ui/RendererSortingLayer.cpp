/*
 * Passes a sorting order and a sorting layer name from the template's fields to the renderer on
 * the same object at Start; without a renderer it does nothing.
 */
#include "ui/RendererSortingLayer.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"

void RendererSortingLayer::Start() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    renderer->SetSortingOrder(SortLayer);
    renderer->SetSortingLayerName(SortingLayerName);
}

void RendererSortingLayer::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    SortLayer = fields.value("SortLayer", SortLayer);
    SortingLayerName = fields.value("SortingLayerName", SortingLayerName);
}
