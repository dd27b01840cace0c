/*
 * Paints the catalogue's pictures in memory, then brings the sprite folder into line with them, or
 * only compares, lists or draws a contact sheet. Run settles the list and the sheet first;
 * otherwise Render builds a map from path to file bytes, Stale names the files on disk that the
 * map lacks, and Run writes what differs and removes what is stale. Render and Stale must get the
 * same prefix, or files that were merely not painted this time would count as stale and be
 * deleted.
 */
#include "paint-sprites/PaintSprites.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "paint-sprites/Catalogue.h"
#include "paint-sprites/Png.h"

namespace paintsprites {

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty, just like a file of no bytes, so Run checks that the
// file exists before it trusts a match.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes go to a ".tmp" neighbour first, so the old file keeps its content until the rename
// replaces it.
bool WriteAll(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    // The error is not tested here: a missing folder shows up when the stream fails to open, and
    // the rename sets error afresh. A bare file name has an empty parent path, which must not
    // count as a failure.
    fs::create_directories(file.parent_path(), error);
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return false;
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!stream) return false;
    }
    // The block above has closed the stream by now; Windows can refuse to rename a file that is
    // still open.
    fs::rename(temporary, file, error);
    return !error;
}

// Every file the painters make, keyed by its path relative to the data folder, and the pictures a painter let
// run off their edge (cut off), which are never right.
struct Rendered {
    std::map<std::string, std::string> files;
    std::vector<std::string> cutOff;
};

Rendered Render(const paint::Catalogue& catalogue, const std::string& prefix) {
    Rendered rendered;
    for (const paint::SpriteDef* sprite : catalogue.All()) {
        // rfind with position 0 matches only at the start, and an empty prefix matches every path.
        if (sprite->sheetOnly || sprite->path.rfind(prefix, 0) != 0) continue;
        const paint::Canvas canvas = paint::PaintSprite(*sprite);
        if (!sprite->edgeToEdge && paint::EdgeTexels(canvas) > 0) rendered.cutOff.push_back(sprite->path);
        rendered.files[sprite->path + ".png"] = paint::EncodePng(canvas.Width(), canvas.Height(), canvas.Pixels());
    }
    const std::string readme = std::string(SPRITE_FOLDER) + "/README.md";
    if (readme.rfind(prefix, 0) == 0) rendered.files[readme] = paint::CatalogueText(catalogue);
    return rendered;
}

// The files under the sprite folder that the painters did not make (within prefix).
std::vector<std::string> Stale(const fs::path& data, const std::map<std::string, std::string>& made,
                               const std::string& prefix) {
    std::vector<std::string> stale;
    const fs::path folder = data / SPRITE_FOLDER;
    // Without this, the iterator would throw when the folder doesn't exist yet, as on a first run.
    if (!fs::is_directory(folder)) return stale;
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // generic_string gives forward slashes on every platform, so the name can match the map's
        // keys.
        const std::string name = fs::relative(entry.path(), data).generic_string();
        if (name.rfind(prefix, 0) == 0 && !made.count(name)) found.insert(name);
    }
    // Directory order is unspecified; the set makes the report sorted and repeatable.
    return {found.begin(), found.end()};
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dataDir = GROMBLE_DEFAULT_DATA_DIR;
    std::string only;
    std::string sheet;
    bool check = false;
    bool list = false;
    float cell = 220.0f;
    CLI::App app("Paints the game's pictures into the data folder", args.empty() ? "paint-sprites" : args[0]);
    app.add_option("--data", dataDir, "The game's data folder")->capture_default_str();
    app.add_option("--only", only, "Only the pictures whose resource path starts with this");
    app.add_flag("--check", check, "Compare with the files instead of writing them");
    app.add_option("--sheet", sheet, "Write a contact sheet of the pictures to this PNG file instead");
    app.add_option("--cell", cell, "On the contact sheet, the tallest a picture is drawn, in texels")
        ->check(CLI::Range(16.0f, 2000.0f))
        ->capture_default_str();
    app.add_flag("--list", list, "Print the catalogue, one picture a line");
    if (const std::optional<int> status = tools::Parse(app, args, out, err)) return *status;
    // Each mode counts as 0 or 1, so --check with --list gives 2 and is refused, while --only and
    // --cell combine with any mode.
    if (static_cast<int>(check) + static_cast<int>(list) + static_cast<int>(!sheet.empty()) > 1) {
        err << "paint-sprites: --check, --sheet and --list go one at a time\n";
        return EXIT_USAGE;
    }

    const paint::Catalogue catalogue = paint::BuildCatalogue();
    bool any = false;
    // Sheet-only pictures count as matches here, though the list and Render skip them.
    for (const paint::SpriteDef* sprite : catalogue.All()) any = any || sprite->path.rfind(only, 0) == 0;
    if (!any) {
        err << "paint-sprites: no picture's path starts with \"" << only << "\"\n";
        return EXIT_USAGE;
    }

    if (list) {
        for (const paint::SpriteDef* sprite : catalogue.All()) {
            if (sprite->sheetOnly || sprite->path.rfind(only, 0) != 0) continue;
            out << sprite->path << '\t' << sprite->width << 'x' << sprite->height << '\t' << sprite->what << '\n';
        }
        return EXIT_OK;
    }
    if (!sheet.empty()) {
        const paint::Canvas canvas = paint::ContactSheet(catalogue, only, cell);
        if (!WriteAll(sheet, paint::EncodePng(canvas.Width(), canvas.Height(), canvas.Pixels()))) {
            err << "paint-sprites: cannot write " << sheet << '\n';
            return EXIT_BAD_DATA;
        }
        out << "wrote " << sheet << " (" << canvas.Width() << " x " << canvas.Height() << ")\n";
        return EXIT_OK;
    }

    const fs::path data(dataDir);
    const Rendered rendered = Render(catalogue, only);
    const std::map<std::string, std::string>& made = rendered.files;
    const std::vector<std::string> stale = Stale(data, made, only);
    for (const std::string& path : rendered.cutOff) err << "paint-sprites: " << path << " is cut off at its edge\n";
    int differences = 0;
    for (const auto& [name, bytes] : made) {
        const fs::path file = data / name;
        const bool exists = fs::is_regular_file(file);
        if (exists && ReadAll(file) == bytes) continue;
        ++differences;
        if (check) {
            out << (exists ? "differs: " : "missing: ") << name << '\n';
        } else if (!WriteAll(file, bytes)) {
            err << "paint-sprites: cannot write " << file.string() << '\n';
            return EXIT_BAD_DATA;
        } else {
            out << (exists ? "updated: " : "added: ") << name << '\n';
        }
    }
    // Outside check mode this deletes any unpainted file under the prefix, hand-placed ones
    // included.
    for (const std::string& name : stale) {
        ++differences;
        if (check) {
            out << "not painted: " << name << '\n';
        } else {
            std::error_code error;
            fs::remove(data / name, error);
            out << "removed: " << name << '\n';
        }
    }
    if (check) {
        out << made.size() << " files checked, " << differences << " differ\n";
        // With 40 files made, one missing and one stale on disk, this reports 40 checked and 2
        // differ, and fails. A cut-off picture fails the check even when every file matches.
        return differences == 0 && rendered.cutOff.empty() ? EXIT_OK : EXIT_BAD_DATA;
    }
    out << made.size() << " files painted, " << differences << " changed\n";
    // Cut-off pictures have still been written by now; only the exit status tells of them.
    return rendered.cutOff.empty() ? EXIT_OK : EXIT_BAD_DATA;
}

}  // namespace paintsprites
