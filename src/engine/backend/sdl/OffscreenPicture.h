#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// The picture a draw list makes, drawn by the window backend's renderer in memory: no display needed, so a
// headless run can still write what its last frame shows.
class OffscreenPicture {
public:
    static std::shared_ptr<Texture> Draw(const DrawList& list, int width, int height);
    // The picture the list draws into one render texture, read back into memory (a capture of a camera that
    // renders into a texture); none when the list draws nothing into it.
    static std::shared_ptr<Texture> DrawTarget(const DrawList& list, const Texture& target);
    // False (with a log line) when drawing or writing failed. The file is written atomically.
    static bool WritePng(const DrawList& list, int width, int height, const std::string& path);
};

}  // namespace engine
