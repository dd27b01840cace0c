#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

struct FaceCandidates {
    const char* name;
    std::vector<const char*> paths;
};

// The faces of the Debian font packages, by the paths those packages install.
const std::vector<FaceCandidates>& Candidates() {
    static const std::vector<FaceCandidates> candidates = {
        {"Latin",  // Latin, Cyrillic and Vietnamese
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}},
        {"Thai",
         {"/usr/share/fonts/truetype/tlwg/Loma.ttf", "/usr/share/fonts/opentype/tlwg/Loma.otf",
          "/usr/share/fonts/truetype/thai/Loma.ttf"}},
        {"CJK",  // Chinese, Japanese and Korean
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"}},
    };
    return candidates;
}

constexpr int LATIN = 0;
constexpr int THAI = 1;
constexpr int CJK = 2;

std::mutex& FontMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// Never destroyed: the exit handler that closes the fonts runs after ordinary statics are gone.
std::map<std::pair<int, int>, TTF_Font*>& OpenFonts() {
    static auto* fonts = new std::map<std::pair<int, int>, TTF_Font*>();
    return *fonts;
}

bool EnsureTtf() {
    static bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Warning(std::string("[Fonts] Text engine unavailable: ") + TTF_GetError());
            return false;
        }
        // Open faces hold memory of the shaping library; hand it back when the program ends.
        std::atexit([] {
            Fonts::ShutDown();
            TTF_Quit();
        });
        return true;
    }();
    return ready;
}

TTF_Font* OpenLocked(int face, int size) {
    const auto& faces = Fonts::Faces();
    if (face < 0 || face >= static_cast<int>(faces.size()) || faces[face].path.empty() || size <= 0) return nullptr;
    if (!EnsureTtf()) return nullptr;
    auto key = std::make_pair(face, size);
    auto& open = OpenFonts();
    if (auto found = open.find(key); found != open.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(faces[face].path.c_str(), size, faces[face].index);
    if (font == nullptr) Log::Warning("[Fonts] Cannot open " + faces[face].path);
    open[key] = font;
    return font;
}

// Glyph coverage is asked often and never changes: one probe font per face answers it.
bool HasGlyph(int face, char32_t character) {
    std::lock_guard lock(FontMutex());
    TTF_Font* font = OpenLocked(face, 16);
    if (font == nullptr) return false;
    return TTF_GlyphIsProvided32(font, static_cast<Uint32>(character)) != 0;
}

bool IsBreakable(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

const std::vector<Fonts::Face>& Fonts::Faces() {
    static const std::vector<Face> faces = [] {
        std::vector<Face> found;
        for (const FaceCandidates& candidate : Candidates()) {
            Face face{candidate.name, "", 0};
            for (const char* path : candidate.paths) {
                std::error_code error;
                if (std::filesystem::exists(path, error)) {
                    face.path = path;
                    break;
                }
            }
            if (face.path.empty()) Log::Warning(std::string("[Fonts] No font installed for ") + candidate.name);
            found.push_back(face);
        }
        return found;
    }();
    return faces;
}

const std::vector<int>& Fonts::ChainFor(std::string_view language) {
    // Every text asks for its chain several times a frame: three fixed chains, never built again.
    static const std::vector<int> thai{THAI, LATIN, CJK};
    static const std::vector<int> cjk{CJK, LATIN, THAI};
    static const std::vector<int> latin{LATIN, THAI, CJK};
    if (language == "Thai" || language == "th") return thai;
    if (language == "Chinese" || language == "cn" || language == "Korean" || language == "kr" ||
        language == "Japanese" || language == "jp" || language == "CJK") {
        return cjk;
    }
    return latin;
}

int Fonts::FaceFor(char32_t character, std::string_view language) {
    const std::vector<int>& chain = ChainFor(language);
    // Spaces and line ends belong to whatever face is current; the first face is as good as any.
    if (character == ' ' || character == '\n' || character == '\t') return chain.front();
    for (int face : chain) {
        if (HasGlyph(face, character)) return face;
    }
    return -1;
}

std::vector<Fonts::Run> Fonts::Runs(std::string_view line, std::string_view language) {
    std::vector<Run> runs;
    for (char32_t character : Utf8::Decode(line)) {
        int face = FaceFor(character, language);
        // A blank joins the run before it rather than splitting two runs of one face.
        if (IsBreakable(character) && !runs.empty()) face = runs.back().face;
        if (runs.empty() || runs.back().face != face) runs.push_back({"", face});
        Utf8::Append(runs.back().text, character);
    }
    return runs;
}

Fonts::Metrics Fonts::Measure(std::string_view text, float sizePixels, std::string_view language) {
    // Malformed bytes measure as the replacement characters they draw as.
    if (!Utf8::IsValid(text)) return Measure(Utf8::Sanitize(text), sizePixels, language);
    Metrics metrics;
    const int size = std::max(1, static_cast<int>(std::lround(sizePixels)));
    const float lineHeight = LineHeight(sizePixels, language);
    // Labels are measured whenever their text changes, some every few frames: the runs are walked in place
    // (the same runs Runs gives) and only copied into a kept buffer, for the font's NUL-terminated call.
    thread_local std::string runText;
    const auto runWidth = [&](std::string_view run, int face, std::size_t characters) {
        std::lock_guard lock(FontMutex());
        TTF_Font* font = OpenLocked(face < 0 ? ChainFor(language).front() : face, size);
        int w = 0, h = 0;
        runText.assign(run);
        if (font != nullptr && TTF_SizeUTF8(font, runText.c_str(), &w, &h) == 0) return static_cast<float>(w);
        // Without a font file the layout still needs sizes: half an em a character.
        return static_cast<float>(characters) * sizePixels * 0.5f;
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        float width = 0.0f;
        std::size_t runStart = 0, characters = 0;
        int runFace = 0;
        bool inRun = false;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t here = at;
            const char32_t character = Utf8::Next(line, at);
            int face = FaceFor(character, language);
            // A blank joins the run before it rather than splitting two runs of one face.
            if (IsBreakable(character) && inRun) face = runFace;
            if (!inRun || face != runFace) {
                if (inRun) width += runWidth(line.substr(runStart, here - runStart), runFace, characters);
                runStart = here;
                runFace = face;
                characters = 0;
                inRun = true;
            }
            ++characters;
        }
        if (inRun) width += runWidth(line.substr(runStart), runFace, characters);
        metrics.width = std::max(metrics.width, width);
        ++metrics.lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    metrics.height = lineHeight * static_cast<float>(metrics.lines);
    return metrics;
}

float Fonts::LineHeight(float sizePixels, std::string_view language) {
    const int size = std::max(1, static_cast<int>(std::lround(sizePixels)));
    std::lock_guard lock(FontMutex());
    TTF_Font* font = OpenLocked(ChainFor(language).front(), size);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : sizePixels * 1.2f;
}

void* Fonts::Handle(int face, int sizePixels) {
    std::lock_guard lock(FontMutex());
    return OpenLocked(face, sizePixels);
}

void Fonts::ShutDown() {
    std::lock_guard lock(FontMutex());
    for (auto& [key, font] : OpenFonts()) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    OpenFonts().clear();
}

}  // namespace engine
