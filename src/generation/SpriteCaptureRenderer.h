#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

// Sits on a camera that renders into a texture and copies chosen frames of it into the cells of a sprite
// sheet: the camera's texture is one cell, the sheet is textureWidth x textureHeight pixels, and frame n
// goes to column n % numCols of row n / numCols, rows counted from the top.
class SpriteCaptureRenderer : public engine::Behaviour {
public:
    // The grid is made when the behaviour starts, so the sheet's size can be set after it is added.
    void Start() override;
    // Copies the camera's picture into frame's cell after the camera next renders; a frame below the grid's
    // last row is left out (logged).
    void Grab(int frame);
    void OnPostRender() override;
    // Writes the sheet as <folder>/<name>.png. False (logged) when there is no sheet or the file cannot be written.
    bool Export(const std::filesystem::path& folder, std::string_view name) const;

    // "textureWidth", "textureHeight".
    void ReadFields(const nlohmann::json& fields) override;

    bool grab = false;
    int id = 0;
    int textureWidth = 1024;
    int textureHeight = 1024;
    int frameWidth = 0;
    int frameHeight = 0;
    int numCols = 0;
    int numRows = 0;
    std::shared_ptr<engine::Texture> image;
    engine::Camera* renderCamera = nullptr;
};

REGISTER_COMPONENT(SpriteCaptureRenderer);
