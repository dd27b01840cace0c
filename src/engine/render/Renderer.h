#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// The base of everything a camera draws: a sorting layer and order and a material.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The renderers that are active and enabled, kept up to date as they come and go so that drawing a frame
    // never searches the scene. In no particular order: the creation sequence breaks sorting ties.
    static const std::vector<const Renderer*>& LiveRenderers();
    std::uint64_t CreationSequence() const { return creationSequence; }

    const std::string& SortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(std::string name);
    // Looked up when asked: defining the layers later reorders renderers already set up.
    int SortingLayerIndex() const;
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // The shared material: changing it changes every renderer that shares it.
    std::shared_ptr<Material> SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    // This renderer's own copy, made the first time it is asked for.
    Material& GetMaterial();

    // Appends this renderer's commands in the view's pixels (culled commands may be left out).
    virtual void Draw(const CameraView& view, std::vector<DrawCommand>& out) const = 0;

    // "sortingLayer", "sortingOrder", and "material" (a resource path or an inline material).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    Renderer();
    void OnLiveChanged(bool live) override;

    // Fills the fields every command of this renderer shares.
    void Stamp(DrawCommand& command, const CameraView& view) const;

private:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::shared_ptr<Material> material;
    mutable MaterialRecorder recorder;  // what the commands drawn from the material share
    bool ownsMaterial = false;
    std::uint64_t creationSequence;
    static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);
    std::size_t liveIndex = NOT_LISTED;  // place in LiveRenderers()
};

}  // namespace engine
