#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "CommandLine.h"
#include "GameScenes.h"
#include "NamedScenes.h"
#include "RunSummary.h"
#include "core/GraphicProfiler.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderPipeline.h"
#include "engine/resources/DataFolder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_RUN_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Every message of the program itself is one line on standard error, as the log's errors are.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "gromble: %s\n", message.c_str());
    return code;
}

// Why a picture could not be written to this file, found before the run rather than after minutes of play;
// empty when it can.
std::string ScreenshotProblem(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "the folder \"" + folder.string() + "\" does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder \"" + folder.string() + "\" is not writable";
    if (fs::is_directory(file, error)) return "\"" + file.string() + "\" is a folder";
    return {};
}

std::unique_ptr<engine::Backend> ChooseBackend(const CommandLine& options) {
    if (!options.headless) {
        engine::SdlBackend::Options window;
        window.width = options.width;
        window.height = options.height;
        window.screenshotPath = options.screenshotFile;
        window.screenshotFrame = options.screenshotFrame.value_or(-1);
        // Without a display the window backend warns in one line, and the game plays headless.
        if (auto sdl = engine::SdlBackend::Create(window)) return sdl;
    }
    return std::make_unique<engine::HeadlessBackend>();
}

// Which of the limits asked for the run has reached ("frames", "seconds", "screenshot"); empty while none has.
const char* ReachedEnd(const CommandLine& options) {
    const int frame = engine::Time::FrameCount();
    if (options.frames && frame >= *options.frames) return "frames";
    if (options.seconds && engine::Time::UnscaledTimeSinceStart() + 1e-4 >= *options.seconds) return "seconds";
    if (options.screenshotFrame && frame >= *options.screenshotFrame) return "screenshot";
    return "";
}

// After the run: the picture asked for is on disk, or the run says why not. The window writes its own as the frame
// is shown; headless, the picture is the last frame's draw list drawn in memory.
bool WriteScreenshot(const CommandLine& options, engine::Backend& backend) {
    const int frame = engine::Time::FrameCount();
    if (frame < *options.screenshotFrame) {
        Fail(EXIT_RUN_FAILED, "the run ended at frame " + std::to_string(frame) + ", before frame " +
                                  std::to_string(*options.screenshotFrame) + " of the screenshot");
        return false;
    }
    if (auto* window = dynamic_cast<engine::SdlBackend*>(&backend)) return window->ScreenshotWritten();
    const engine::RenderPipeline& pipeline = engine::RenderPipeline::Instance();
    return engine::OffscreenPicture::WritePng(pipeline.Frame(), pipeline.ScreenWidth(), pipeline.ScreenHeight(),
                                              options.screenshotFile);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string message;
    switch (CommandLine::Parse(argc, argv, options, message)) {
        case CommandLine::Outcome::HELP: std::printf("%s", message.c_str()); return 0;
        case CommandLine::Outcome::REFUSED: return Fail(EXIT_USAGE, message + " (gromble --help lists the options)");
        case CommandLine::Outcome::RUN: break;
    }
    if (options.log) engine::Log::SetRequested(true);
    engine::DebugLines::SetOn(options.debugDraw);

    const std::string dataDir = options.dataDir.empty() ? std::string(GROMBLE_DEFAULT_DATA_DIR) : options.dataDir;
    if (const std::string problem = engine::DataFolder::Problem(dataDir); !problem.empty()) {
        return Fail(EXIT_USAGE, problem + " (give the game's data folder with --data DIR)");
    }
    if (!engine::Resources::SetDataRoot(dataDir)) return Fail(EXIT_USAGE, "cannot open the data folder \"" + dataDir + "\"");

    if (!options.screenshotFile.empty()) {
        if (const std::string problem = ScreenshotProblem(options.screenshotFile); !problem.empty()) {
            return Fail(EXIT_RUN_FAILED, "cannot write the screenshot \"" + options.screenshotFile + "\": " + problem);
        }
    }

    std::string error;
    std::optional<engine::InputScript> script;
    if (!options.scriptFile.empty()) {
        script = engine::InputScript::Load(options.scriptFile, error);
        if (!script) return Fail(EXIT_USAGE, error);
    }

    const std::string saveDir = options.saveDir.empty() ? CommandLine::DefaultSaveDir() : options.saveDir;
    std::error_code ec;
    fs::create_directories(saveDir, ec);
    if (ec || !fs::is_directory(saveDir, ec)) {
        return Fail(EXIT_USAGE, "cannot make the save folder \"" + saveDir + "\"" + (ec ? ": " + ec.message() : ""));
    }
    engine::Prefs::OpenSaveFolder(saveDir);
    engine::Files::SetSaveFolder(saveDir);
    engine::Files::SetDataFolder(dataDir);

    engine::Random::InitState(CommandLine::RandomSeed(options.seed ? *options.seed : std::random_device{}()));
    engine::Screen::SetResolution(options.width, options.height, false);
    if (!options.deviceModel.empty()) {
        engine::Device::SetModel(options.deviceModel);
        // The stored answer may be for the model of an earlier run: the one named now is looked up afresh.
        engine::Prefs::DeleteKey(GraphicProfiler::OVERRIDE_PROFILE_CACHE);
    }

    std::unique_ptr<engine::Backend> backend = ChooseBackend(options);
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(backend.get());
    engine::Log::Info(std::string("[App] Backend ") + backend->Name() + ", data " + dataDir + ", saves " + saveDir);
    engine::Log::Info("[App] Screen " + std::to_string(engine::Screen::Width()) + "x" +
                      std::to_string(engine::Screen::Height()) + ", device model \"" + engine::Device::Model() + "\"");
    if (script) engine::InputScript::Play(std::move(*script));

    engine::SceneManager& scenes = engine::SceneManager::Instance();
    if (const std::optional<NamedScene> scene = FindNamedScene(options.scene)) {
        // A test scene stands alone: no start-up, no game, no online framework.
        if (scene->problem) {
            if (const std::string problem = scene->problem(); !problem.empty()) {
                return Fail(EXIT_USAGE, "--scene " + options.scene + ": " + problem);
            }
        }
        scenes.RegisterBuilder(std::string(scene->name), scene->build);
        scenes.LoadScene(scene->name);
        engine::Log::Info("[App] Scene \"" + std::string(scene->name) + "\" in place of the game");
    } else {
        RegisterGameScenes();
        scenes.LoadScene("boot");
    }

    // A scripted run tells what it did in one line on standard output, the same line for the same seed and script.
    const bool summarise = !options.scriptFile.empty() && options.scene.empty();
    RunSummary summary;
    std::string stoppedBy = "quit";
    std::string summaryLine;
    try {
        while (!engine.IsQuitRequested()) {
            if (const char* limit = ReachedEnd(options); *limit != '\0') {
                stoppedBy = limit;
                break;
            }
            engine.RunFrame();
            if (summarise) summary.Observe();
        }
        // Read before leaving: going to the background opens the pause menu.
        if (summarise) summaryLine = summary.Line(stoppedBy);
        // A phone sends a closing app to the background before it ends it, and the game saves there; closing
        // the window or reaching the end of the frames asked for goes the same way, so no progress is lost.
        if (!engine.IsApplicationPaused()) engine.SendApplicationPause(true);
        engine.SendApplicationQuit();
    } catch (const std::exception& e) {
        return Fail(EXIT_RUN_FAILED, std::string("stopped by an error: ") + e.what());
    }
    const bool pictureWritten = options.screenshotFile.empty() || WriteScreenshot(options, *backend);
    engine::Prefs::Save();
    engine.SetBackend(nullptr);
    engine::Log::Info("[App] Quit after " + std::to_string(engine::Time::FrameCount()) + " frames");
    if (summarise) std::printf("%s\n", summaryLine.c_str());
    return pictureWritten ? 0 : EXIT_RUN_FAILED;
}
