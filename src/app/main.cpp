#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "CommandLine.h"
#include "GameScenes.h"
#include "engine/platform/Device.h"
#include "engine/scene/Engine.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/RenderPipeline.h"

namespace {

constexpr int EXIT_USAGE = 2;

// A folder we can list: anything less and the game could not load a single asset.
bool IsReadableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::filesystem::directory_iterator it(folder, ec);
    return !ec;
}

std::unique_ptr<engine::Backend> ChooseBackend(const CommandLine& options) {
    if (!options.headless) {
        engine::SdlBackend::Options window;
        window.width = options.width;
        window.height = options.height;
        window.screenshotPath = options.screenshotFile;
        window.screenshotFrame = options.screenshotFrame.value_or(-1);
        // Without a display the window backend says why in one line, and the game plays headless.
        if (auto sdl = engine::SdlBackend::Create(window)) return sdl;
    }
    return std::make_unique<engine::HeadlessBackend>();
}

bool ReachedEnd(const CommandLine& options) {
    const int frame = engine::Time::FrameCount();
    if (options.frames && frame >= *options.frames) return true;
    if (options.seconds && engine::Time::UnscaledTimeSinceStart() + 1e-4 >= *options.seconds) return true;
    if (options.screenshotFrame && frame >= *options.screenshotFrame) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "gromble: %s\n%s", error.c_str(), CommandLine::Usage());
        return EXIT_USAGE;
    }
    if (options.help) {
        std::printf("%s", CommandLine::Usage());
        return 0;
    }
    if (options.log) engine::Log::SetEnabled(true);

    const std::string dataDir = options.dataDir.empty() ? std::string(GROMBLE_DEFAULT_DATA_DIR) : options.dataDir;
    if (!IsReadableFolder(dataDir) || !engine::Resources::SetDataRoot(dataDir)) {
        std::fprintf(stderr, "gromble: the data folder \"%s\" is missing or unreadable (give it with --data DIR)\n",
                     dataDir.c_str());
        return EXIT_USAGE;
    }

    const std::string saveDir = options.saveDir.empty() ? CommandLine::DefaultSaveDir() : options.saveDir;
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (ec) {
        std::fprintf(stderr, "gromble: cannot create the save folder \"%s\": %s\n", saveDir.c_str(),
                     ec.message().c_str());
        return EXIT_USAGE;
    }
    engine::Prefs::OpenSaveFolder(saveDir);
    engine::Files::SetSaveFolder(saveDir);
    engine::Files::SetDataFolder(dataDir);

    if (!options.scriptFile.empty()) {
        auto script = engine::InputScript::Load(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "gromble: %s\n", error.c_str());
            return EXIT_USAGE;
        }
        engine::InputScript::Play(std::move(*script));
    }

    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    engine::Screen::SetResolution(options.width, options.height, false);
    if (!options.deviceModel.empty()) engine::Device::SetModel(options.deviceModel);

    std::unique_ptr<engine::Backend> backend = ChooseBackend(options);
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(backend.get());
    engine::Log::Info(std::string("[App] Backend ") + backend->Name() + ", data " + dataDir + ", saves " + saveDir);
    engine::Log::Info("[App] Screen " + std::to_string(engine::Screen::Width()) + "x" +
                      std::to_string(engine::Screen::Height()) + ", device model \"" + engine::Device::Model() + "\"");

    RegisterGameScenes();
    engine::SceneManager::Instance().LoadScene("boot");

    try {
        while (!engine.IsQuitRequested() && !ReachedEnd(options)) engine.RunFrame();
        engine.SendApplicationQuit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gromble: stopped by an error: %s\n", e.what());
        return 1;
    }
    // Headless, the picture is the last frame's draw list drawn in memory; the window wrote its own.
    if (!options.screenshotFile.empty() && dynamic_cast<engine::HeadlessBackend*>(backend.get()) != nullptr) {
        const engine::RenderPipeline& pipeline = engine::RenderPipeline::Instance();
        if (!engine::OffscreenPicture::WritePng(pipeline.Frame(), pipeline.ScreenWidth(), pipeline.ScreenHeight(),
                                                options.screenshotFile)) {
            std::fprintf(stderr, "gromble: cannot write the screenshot \"%s\"\n", options.screenshotFile.c_str());
        }
    }
    engine::Prefs::Save();
    engine.SetBackend(nullptr);
    engine::Log::Info("[App] Quit after " + std::to_string(engine::Time::FrameCount()) + " frames");
    return 0;
}
