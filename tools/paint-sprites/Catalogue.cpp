/*
 * Gathers the sprites of all painters into headed sections, paints one on request, and writes the
 * list as Markdown tables. Adding a sprite only stores its paint function, which PaintSprite runs
 * later on a canvas of the sprite's size. Sections and rows keep the order in which they were
 * added, so the order of calls in BuildCatalogue sets the order of the text.
 */
#include "paint-sprites/Catalogue.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace paint {

// Opens a section that takes every later Add until the next Group.
void Catalogue::Group(std::string heading, std::string note) {
    sections.push_back({std::move(heading), std::move(note), {}});
}

void Catalogue::Add(SpriteDef sprite) {
    // Calling back() on an empty vector is undefined, so a sprite added before any Group gets a
    // default section.
    if (sections.empty()) Group("Pictures");
    sections.back().sprites.push_back(std::move(sprite));
}

void Catalogue::Add(std::string path, std::string what, float width, float height, std::function<void(Canvas&)> paint,
                    Vec place) {
    // The margin goes on both sides of each dimension, hence twice; the centre does not move, so
    // place needs no correction.
    Add(SpriteDef{std::move(path), std::move(what), width + 2 * MARGIN, height + 2 * MARGIN, place, std::move(paint)});
}

// Takes the size as given, with no margin, and marks the sprite as meant to reach its edges.
void Catalogue::AddTile(std::string path, std::string what, float width, float height,
                        std::function<void(Canvas&)> paint, Vec place) {
    SpriteDef sprite{std::move(path), std::move(what), width, height, place, std::move(paint)};
    sprite.edgeToEdge = true;
    Add(std::move(sprite));
}

// The pointers lead into the catalogue's own vectors: adding a sprite or section may move the
// elements and leave them dangling.
std::vector<const SpriteDef*> Catalogue::All() const {
    std::vector<const SpriteDef*> all;
    for (const Section& section : sections) {
        for (const SpriteDef& sprite : section.sprites) all.push_back(&sprite);
    }
    return all;
}

Catalogue BuildCatalogue() {
    Catalogue catalogue;
    AddHeroes(catalogue);
    AddWorld(catalogue);
    AddItems(catalogue);
    AddEffects(catalogue);
    AddEnemies(catalogue);
    AddScreens(catalogue);
    AddPreviews(catalogue);
    // Two painters claiming one path would silently overwrite each other's picture.
    std::set<std::string> seen;
    // Covers sheet-only sprites too, although CatalogueText leaves them out.
    for (const SpriteDef* sprite : catalogue.All()) {
        if (!seen.insert(sprite->path).second) throw std::logic_error("two pictures share the path " + sprite->path);
    }
    return catalogue;
}

// An empty paint function would throw std::bad_function_call here.
Canvas PaintSprite(const SpriteDef& sprite) {
    Canvas canvas(sprite.width, sprite.height);
    sprite.paint(canvas);
    return canvas;
}

int EdgeTexels(const Canvas& canvas) {
    int count = 0;
    const int w = canvas.Width(), h = canvas.Height();
    for (int x = 0; x < w; ++x) count += (canvas.At(x, 0).a > 0.25f) + (canvas.At(x, h - 1).a > 0.25f);
    // The rows above already counted the corners, so the columns skip the first and last y. A
    // fully opaque 4 by 3 canvas gives 8 from the rows and 2 from here, 10 in all.
    for (int y = 1; y < h - 1; ++y) count += (canvas.At(0, y).a > 0.25f) + (canvas.At(w - 1, y).a > 0.25f);
    return count;
}

namespace {

// Two decimals at most, without trailing zeros: 1.50 becomes "1.5". The decimal point stops the
// stripping, so 10.00 becomes "10." and then "10", not "1".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string CatalogueText(const Catalogue& catalogue) {
    std::string out =
        "# Sprite catalogue\n\n"
        "Written by `paint-sprites` (tools/paint-sprites) with the pictures beside it: change a painter there and run "
        "it\n"
        "again rather than editing this file or the pictures. Paths are resource paths (the file is the path + "
        "\".png\");\n"
        "sizes are in world units at 100 texels a unit; \"place at\" is the local position of the sprite's node that "
        "puts\n"
        "the picture where it belongs relative to its object's origin (the engine draws every sprite around its "
        "centre).\n"
        "Conventions and the heroes' rig are in data/README.md.\n";
    for (const Catalogue::Section& section : catalogue.Sections()) {
        // A section with nothing but sheet-only sprites, or none at all, gets no heading or empty
        // table.
        bool any = false;
        for (const SpriteDef& sprite : section.sprites) any = any || !sprite.sheetOnly;
        if (!any) continue;
        out += "\n## " + section.heading + "\n\n";
        if (!section.note.empty()) out += section.note + "\n\n";
        out += "| path | what | size | place at |\n|---|---|---|---|\n";
        for (const SpriteDef& sprite : section.sprites) {
            if (sprite.sheetOnly) continue;
            out += "| " + sprite.path + " | " + sprite.what + " | " + Number(sprite.width) + " x " +
                   Number(sprite.height) + " | (" + Number(sprite.place.x) + ", " + Number(sprite.place.y) + ") |\n";
        }
    }
    return out;
}

}  // namespace paint
