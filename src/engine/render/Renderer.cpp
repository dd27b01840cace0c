/*
 * Holds what renderers share: a list of the live ones, their sorting keys and their material.
 * OnLiveChanged keeps the list current, and derived renderers call Stamp to fill the common part
 * of their draw commands. The sorting layer is stored by name and looked up again for each use.
 */
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {

std::vector<const Renderer*>& Live() {
    static std::vector<const Renderer*> live;
    return live;
}

std::uint64_t nextCreationSequence = 0;

}  // namespace

Renderer::Renderer() : creationSequence(nextCreationSequence++) {}

Renderer::~Renderer() {
    // A test reset deletes components without telling them; leave the list all the same.
    if (liveIndex != NOT_LISTED) OnLiveChanged(false);
}

const std::vector<const Renderer*>& Renderer::LiveRenderers() { return Live(); }

// Keeps list[liveIndex] == this for every listed renderer; repeated calls with the same state do
// nothing. Removing A from [A, B, C] moves C to place 0 and leaves [C, B].
void Renderer::OnLiveChanged(bool live) {
    std::vector<const Renderer*>& list = Live();
    if (live && liveIndex == NOT_LISTED) {
        liveIndex = list.size();
        list.push_back(this);
    } else if (!live && liveIndex != NOT_LISTED) {
        // Swap with the last one: order does not matter, removal stays cheap while objects come and go.
        Renderer* last = const_cast<Renderer*>(list.back());
        list[liveIndex] = last;
        last->liveIndex = liveIndex;
        list.pop_back();
        // Must come last: when this renderer is itself the last entry, the swap above has just
        // written its old place back.
        liveIndex = NOT_LISTED;
    }
}

void Renderer::SetSortingLayerName(std::string name) {
    // Done before the move below, which empties the name.
    SortingLayers::IndexOf(name);  // a new name takes its place in the order now
    sortingLayerName = name.empty() ? "Default" : std::move(name);
}

int Renderer::SortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

// The first call swaps a shared material for a private copy, or makes a new one if there is none.
// Edits made through the result then leave other renderers alone.
Material& Renderer::GetMaterial() {
    if (!ownsMaterial) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownsMaterial = true;
    }
    return *material;
}

void Renderer::Stamp(DrawCommand& command, const CameraView& view) const {
    command.target = view.target;
    command.viewport = view.viewport;
    command.camera = view.camera;
    command.object = Owner().SharedName();
    command.sortingLayer = SortingLayerIndex();
    command.sortingOrder = sortingOrder;
    // Without a material, the command's material, globals and texture offset are left as they
    // were.
    if (material) {
        command.material = recorder.Record(*material);
        command.globals = ShaderGlobals::Snapshot();
        const Vector2 offset = material->MainTextureOffset();
        command.textureOffset = {offset.x, offset.y};
    }
}

// A field that is missing or of the wrong type keeps its present value. A sortingOrder of 2.0 is
// ignored, because it is not stored as an integer.
void Renderer::ReadFields(const nlohmann::json& fields) {
    if (auto found = fields.find("sortingLayer"); found != fields.end() && found->is_string()) {
        SetSortingLayerName(found->get<std::string>());
    }
    if (auto found = fields.find("sortingOrder"); found != fields.end() && found->is_number_integer()) {
        sortingOrder = found->get<int>();
    }
    if (auto found = fields.find("material"); found != fields.end()) {
        if (found->is_string()) {
            material = Resources::Load<Material>(found->get<std::string>());
        } else if (found->is_object()) {
            material = Material::FromJson(*found);
            // An inline material is made for this renderer alone, so GetMaterial need not copy it.
            ownsMaterial = true;
        }
    }
}

}  // namespace engine
