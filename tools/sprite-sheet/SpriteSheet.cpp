/*
 * Poses the animation clips of one template in front of a camera that draws into a cell-sized
 * texture, and has the cells gathered into a PNG. Run fills an Options from the arguments and
 * hands it to Make. Make checks them, loads the template, picks the clips and builds three scene
 * objects: the instance, the camera and the maker. It then runs engine frames until the maker is
 * done or a frame budget is spent. The engine is a shared instance, so the scene and a backend set
 * here are removed before Make returns.
 */
#include "sprite-sheet/SpriteSheet.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/ToolRun.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Invariant.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "generation/SpriteCaptureRenderer.h"
#include "generation/SpriteMaker.h"

namespace spritesheet {
namespace {

namespace fs = std::filesystem;

struct Size {
    int width = 0;
    int height = 0;
};

// Past this a sheet is a mistake in the arguments rather than a picture anyone wants.
constexpr int MAX_PIXELS = 16384;

bool Fits(int pixels) { return pixels > 0 && pixels <= MAX_PIXELS; }

// "128x96": both parts whole numbers from 1 to MAX_PIXELS.
std::optional<Size> ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::optional<int> w = engine::Invariant::ParseInt(text.substr(0, x));
    const std::optional<int> h = engine::Invariant::ParseInt(text.substr(x + 1));
    if (!w || !h || !Fits(*w) || !Fits(*h)) return std::nullopt;
    return Size{*w, *h};
}

// Splits at the first comma, so "0.5,-1" gives {0.5, -1}. Unlike ParseSize it applies no range,
// since a point may lie on either side of the origin.
std::optional<std::pair<float, float>> ParsePoint(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<float> x = engine::Invariant::ParseFloat(text.substr(0, comma));
    const std::optional<float> y = engine::Invariant::ParseFloat(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

struct Options {
    std::string dataDir = GROMBLE_DEFAULT_DATA_DIR;
    std::string templatePath;
    std::string outDir;
    std::string name;
    std::vector<std::string> clips;
    int frames = 8;
    bool noEndCap = false;
    int startFrame = 0;
    int endFrame = -1;
    std::string frameSize = "128x128";
    // Empty means that Make derives the size from the frame size, the frame count and the number
    // of clips.
    std::string sheetSize;
    // Half the visible height: 2.0 shows 4 world units, which in a cell 128 pixels high is 32
    // pixels per unit.
    float viewSize = 2.0f;
    std::string center = "0,0";
};

struct NamedClip {
    std::string name;
    std::shared_ptr<const engine::AnimationClip> clip;
};

// The clips of the animator's first layer, in state order, or those named, in the order named.
std::optional<std::vector<NamedClip>> PickClips(const engine::Animator& animator, const Options& options,
                                                std::ostream& err) {
    std::vector<NamedClip> all;
    // An animator without layers leaves the list empty; with no names asked for, Make then reports
    // that there are no clips.
    if (animator.LayerCount() > 0) {
        for (const engine::AnimatorState& state : animator.Controller().layers[0].states) {
            all.push_back({state.name, state.clip});
        }
    }
    if (options.clips.empty()) return all;
    std::vector<NamedClip> picked;
    for (const std::string& wanted : options.clips) {
        // The first state with the name wins. Each request is looked up afresh, so a name given
        // twice is picked twice and adds two entries to the sheet.
        const auto found = std::find_if(all.begin(), all.end(), [&](const NamedClip& c) { return c.name == wanted; });
        if (found == all.end()) {
            std::string names;
            for (const NamedClip& c : all) names += (names.empty() ? "" : ", ") + c.name;
            err << "sprite-sheet: the template " << options.templatePath << " has no clip \"" << wanted
                << "\" (it has: " << names << ")\n";
            return std::nullopt;
        }
        picked.push_back(*found);
    }
    return picked;
}

// What the tool made of the scene, destroyed again at the end so nothing outlives it.
struct Scene {
    engine::SceneObject* display = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* maker = nullptr;
    // Covers the early returns in Make, such as a template without an animator. After a full run
    // the pointers are already null and this does nothing.
    ~Scene() { DestroyAll(); }
    void DestroyAll() {
        // Walks the addresses of the members, not copies of them, so that each one is really set
        // to null and a second call cannot destroy an object twice.
        for (engine::SceneObject** object : {&display, &camera, &maker}) {
            if (*object != nullptr) (*object)->Destroy();
            *object = nullptr;
        }
    }
};

// Returns EXIT_USAGE for bad arguments and EXIT_BAD_DATA for a template that cannot be used or a
// sheet that was not written. The sheet size is settled only after the template is loaded, because
// its default depends on how many clips were picked.
int Make(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<Size> frame = ParseSize(options.frameSize);
    if (!frame) {
        err << "sprite-sheet: --frame-size \"" << options.frameSize << "\" is not WIDTHxHEIGHT of 1 to " << MAX_PIXELS
            << " pixels\n";
        return EXIT_USAGE;
    }
    const std::optional<std::pair<float, float>> center = ParsePoint(options.center);
    if (!center) {
        err << "sprite-sheet: --center \"" << options.center << "\" is not X,Y\n";
        return EXIT_USAGE;
    }
    // Must come before Load, which looks for the template under this root.
    if (!engine::Resources::SetDataRoot(options.dataDir)) {
        err << "sprite-sheet: --data \"" << options.dataDir << "\" is not a data folder\n";
        return EXIT_USAGE;
    }
    const std::shared_ptr<engine::Template> source = engine::Resources::Load<engine::Template>(options.templatePath);
    if (source == nullptr) {
        err << "sprite-sheet: no template " << options.templatePath << " in " << options.dataDir << "\n";
        return EXIT_BAD_DATA;
    }

    Scene scene;
    scene.display = source->Instantiate();
    engine::Animator* animator = scene.display->GetComponentInChildren<engine::Animator>(true);
    if (animator == nullptr) {
        err << "sprite-sheet: the template " << options.templatePath << " has no animator\n";
        return EXIT_BAD_DATA;
    }
    const std::optional<std::vector<NamedClip>> clips = PickClips(*animator, options, err);
    // PickClips has already written the message.
    if (!clips) return EXIT_BAD_DATA;
    if (clips->empty()) {
        err << "sprite-sheet: the template " << options.templatePath << " has no clips\n";
        return EXIT_BAD_DATA;
    }

    // One row of cells per clip unless told otherwise.
    const long long rowWidth = static_cast<long long>(frame->width) * options.frames;
    // Both products are taken in long long because --frames has no upper limit: 128 pixels times
    // 20,000,000 frames is 2,560,000,000, more than a 32-bit int holds.
    const long long columnHeight = static_cast<long long>(frame->height) * static_cast<long long>(clips->size());
    // Clamping to one past the limit keeps the cast in range while Fits still refuses the value. 8
    // frames of 3 clips at 128x128 give 1024x384; 200 frames give 25600, clamped to 16385 and
    // rejected below.
    Size sheet{static_cast<int>(std::min<long long>(rowWidth, MAX_PIXELS + 1)),
               static_cast<int>(std::min<long long>(columnHeight, MAX_PIXELS + 1))};
    // A given size replaces the derived one, whose limit is then not tested, so a run too wide for
    // one row per clip can go ahead with --sheet-size.
    if (!options.sheetSize.empty()) {
        const std::optional<Size> given = ParseSize(options.sheetSize);
        if (!given) {
            err << "sprite-sheet: --sheet-size \"" << options.sheetSize << "\" is not WIDTHxHEIGHT of 1 to "
                << MAX_PIXELS << " pixels\n";
            return EXIT_USAGE;
        }
        sheet = *given;
    } else if (!Fits(sheet.width) || !Fits(sheet.height)) {
        err << "sprite-sheet: " << options.frames << " frames of " << clips->size() << " clips make a sheet over "
            << MAX_PIXELS << " pixels; give --sheet-size, fewer --frames or a smaller --frame-size\n";
        return EXIT_USAGE;
    }

    scene.camera = engine::SceneObject::Create("SpriteCamera");
    scene.camera->GetTransform().SetLocalPosition({center->first, center->second, -10.0f});
    auto* camera = scene.camera->AddComponent<engine::Camera>();
    camera->orthographicSize = options.viewSize;
    camera->backgroundColor = engine::Color::Clear();
    // The target is one cell, not the sheet; the sheet's size goes to the capture component below.
    camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(frame->width, frame->height, "SpriteFrame"));
    auto* capture = scene.camera->AddComponent<SpriteCaptureRenderer>();
    capture->textureWidth = sheet.width;
    capture->textureHeight = sheet.height;

    scene.maker = engine::SceneObject::Create("SpriteMaker");
    auto* maker = scene.maker->AddComponent<SpriteMaker>();
    maker->spriteRenderer = capture;
    // The object that carries the animator, which may be a child of the instance's root.
    maker->displayObject = &animator->Owner();
    maker->numFrames = options.frames;
    maker->hasEndCap = !options.noEndCap;
    maker->startFrame = options.startFrame;
    maker->endFrame = options.endFrame;
    for (const NamedClip& clip : *clips) maker->clips.push_back(clip.clip);
    maker->outputPath = fs::absolute(options.outDir).string();
    // Only the last part of the template path is used by default: "creatures/Imp" gives "Imp".
    maker->textureName = options.name.empty() ? fs::path(options.templatePath).filename().string() : options.name;

    // Headless unless a caller already runs the engine on a backend of its own.
    engine::Engine& engine = engine::Engine::Instance();
    // A local that the engine points to while frames run, so it has to be detached before Make
    // returns. It is also destroyed before scene, being declared later, which is why the scene is
    // taken down explicitly below.
    engine::HeadlessBackend headless;
    const bool ownBackend = engine.GetBackend() == nullptr;
    if (ownBackend) engine.SetBackend(&headless);
    // An upper bound, so a maker that never finishes cannot hang the tool. 3 clips of 8 frames are
    // 24 samples, each allowed FRAMES_BETWEEN_SAMPLES + 2 engine frames, with 10 to spare.
    const int budget = static_cast<int>(clips->size()) * options.frames * (SpriteMaker::FRAMES_BETWEEN_SAMPLES + 2) + 10;
    for (int i = 0; i < budget && !maker->IsDone(); ++i) engine.RunFrame();
    // The result and the path are read now because maker belongs to an object that DestroyAll is
    // about to destroy.
    const bool written = maker->Succeeded();
    const std::string file = (fs::path(maker->outputPath) / (maker->textureName + ".png")).string();
    const int cells = static_cast<int>(clips->size()) * options.frames;
    scene.DestroyAll();
    // One more frame after the Destroy calls, run while the backend is still attached.
    engine.RunFrame();
    // A caller's own backend stays in place.
    if (ownBackend) engine.SetBackend(nullptr);

    if (!written) {
        err << "sprite-sheet: cannot write " << file << "\n";
        return EXIT_BAD_DATA;
    }
    out << "wrote " << file << ": " << clips->size() << " clips of " << options.frames << " frames (" << cells
        << " cells of " << frame->width << "x" << frame->height << ")\n";
    return EXIT_OK;
}

}  // namespace

// The options are bound to the fields by reference, so Parse fills them directly and the initial
// values in Options serve as the defaults.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    bool log = false;
    CLI::App app("A template's animation clips posed into one PNG sheet", args.empty() ? "sprite-sheet" : args[0]);
    app.add_option("--template", options.templatePath, "The template's resource path")->required();
    app.add_option("--out", options.outDir, "The folder the sheet is written to")->required();
    app.add_option("--name", options.name, "The sheet's file name, without .png (default: the template's name)");
    app.add_option("--data", options.dataDir, "The game's data folder")->capture_default_str();
    // "Idle,Walk" becomes two entries, and their order is the order PickClips keeps.
    app.add_option("--clips", options.clips, "The animator states to pose, in order (default: all)")->delimiter(',');
    // At least 1, so the row width computed in Make cannot be zero or negative.
    app.add_option("--frames", options.frames, "Poses of each clip")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_flag("--no-end-cap", options.noEndCap, "Leave out the clip's last frame");
    app.add_option("--start-frame", options.startFrame, "The first frame posed")->check(CLI::NonNegativeNumber);
    app.add_option("--end-frame", options.endFrame, "The last frame posed (-1: the clip's last)")->check(CLI::Range(-1, 1 << 20));
    app.add_option("--frame-size", options.frameSize, "One cell, in pixels")->capture_default_str();
    app.add_option("--sheet-size", options.sheetSize, "The sheet, in pixels (default: a row of cells per clip)");
    app.add_option("--view-size", options.viewSize, "Half the cell's height in world units")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--center", options.center, "The point the cell is centred on")->capture_default_str();
    app.add_flag("--log", log, "Print the game's log lines");

    // A status here ends the run before Make touches the engine.
    if (const std::optional<int> status = tools::Parse(app, args, out, err)) return *status;
    return tools::WithLog(log, [&] { return Make(options, out, err); });
}

}  // namespace spritesheet
