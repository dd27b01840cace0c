/*
 * Collects single camera frames into one sheet held in memory and writes it as a PNG. Start
 * measures the camera's target and makes the blank sheet, Grab notes which cell is wanted, and
 * OnPostRender does the copying once the camera has drawn. Export therefore has to come after the
 * render that follows the last Grab.
 */
#include "generation/SpriteCaptureRenderer.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace {

void Warn(const std::string& line) { engine::Log::Warning("[SpriteCaptureRenderer] " + line); }

}  // namespace

void SpriteCaptureRenderer::ReadFields(const nlohmann::json& fields) {
    // A missing key keeps the value the field already has.
    textureWidth = fields.value("textureWidth", textureWidth);
    textureHeight = fields.value("textureHeight", textureHeight);
}

void SpriteCaptureRenderer::Start() {
    renderCamera = Owner().GetComponent<engine::Camera>();
    const auto target = renderCamera ? renderCamera->TargetTexture() : nullptr;
    if (target == nullptr) {
        Warn(Owner().Name() + " has no camera rendering into a texture; nothing will be captured");
        return;
    }
    frameWidth = target->Width();
    frameHeight = target->Height();
    // Whole cells only: a 1024 wide sheet with 128 wide frames has 8 columns, while 1000 gives 7
    // and leaves the rest of the width unused.
    numCols = frameWidth > 0 ? textureWidth / frameWidth : 0;
    numRows = frameHeight > 0 ? textureHeight / frameHeight : 0;
    // The camera's view already takes the shape of its target, so its aspect is the frame's.
    if (textureWidth <= 0 || textureHeight <= 0) {
        Warn("the sheet size " + std::to_string(textureWidth) + "x" + std::to_string(textureHeight) + " holds nothing");
        return;
    }
    // Four zero bytes per pixel, so cells that are never grabbed stay fully transparent.
    image = engine::Texture::FromPixels(
        textureWidth, textureHeight,
        std::vector<std::uint8_t>(static_cast<std::size_t>(textureWidth) * textureHeight * 4, 0), "SpriteSheet");
}

// Only one request is kept: a second Grab before the next render replaces the first.
void SpriteCaptureRenderer::Grab(int frame) {
    grab = true;
    id = frame;
}

void SpriteCaptureRenderer::OnPostRender() {
    if (!grab) return;
    // Cleared before the checks, so a request that fails is dropped and not tried again on every
    // render.
    grab = false;
    if (image == nullptr || renderCamera == nullptr || renderCamera->TargetTexture() == nullptr) return;
    // The column test comes first because it guards the division. On an 8x8 grid, frame 63 is in
    // row 7 and fits; frame 64 would be row 8 and is refused.
    if (numCols <= 0 || id < 0 || id / numCols >= numRows) {
        Warn("frame " + std::to_string(id) + " is outside the sheet's " + std::to_string(numCols) + "x" +
             std::to_string(numRows) + " grid");
        return;
    }
    const std::shared_ptr<engine::Texture> picture =
        engine::OffscreenPicture::DrawTarget(engine::RenderPipeline::Instance().Frame(), *renderCamera->TargetTexture());
    // The copy below takes its row length and row count from the frame size, so a picture of
    // another size would be read out of bounds.
    if (picture == nullptr || picture->Width() != frameWidth || picture->Height() != frameHeight) {
        Warn("the camera drew nothing for frame " + std::to_string(id));
        return;
    }
    // Both pictures keep their rows top first, so the cell's top-left pixel is (column, row) scaled.
    const int column = id % numCols;
    const int row = id / numCols;
    std::vector<std::uint8_t> sheet = image->Pixels();
    const std::vector<std::uint8_t>& cell = picture->Pixels();
    const std::size_t rowBytes = static_cast<std::size_t>(frameWidth) * 4;
    for (int y = 0; y < frameHeight; ++y) {
        // Byte offset of this pixel row in the sheet. For frame 10 with 128x128 cells on a 1024
        // wide sheet, column 2 and row 1 start at (128 * 1024 + 256) * 4 = 525312.
        const std::size_t into =
            (static_cast<std::size_t>(row * frameHeight + y) * textureWidth + static_cast<std::size_t>(column) * frameWidth) * 4;
        std::memcpy(sheet.data() + into, cell.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    image->SetPixels(std::move(sheet));
}

bool SpriteCaptureRenderer::Export(const std::filesystem::path& folder, std::string_view name) const {
    const std::string png = image ? image->EncodePng() : "";
    const std::filesystem::path file = folder / (std::string(name) + ".png");
    // A missing sheet ends in the same logged failure as a failed write.
    if (png.empty() || !engine::DiskFile::WriteAtomically(file, png)) {
        engine::Log::Error("[SpriteCaptureRenderer] Cannot write the sprite sheet " + file.string());
        return false;
    }
    engine::Log::Info("[SpriteCaptureRenderer] Wrote " + file.string());
    return true;
}
