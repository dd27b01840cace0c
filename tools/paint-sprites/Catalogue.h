#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paint-sprites/Paint.h"

namespace paint {

// One picture of the game: its resource path (the file is path + ".png" under data/), what it shows, its size
// in units, and where its centre goes relative to the origin of the object that shows it (the engine draws a
// sprite around its centre, so "place at" is the local position to give the sprite's node).
struct SpriteDef {
    std::string path;
    std::string what;
    float width = 1.0f;
    float height = 1.0f;
    Vec place;
    std::function<void(Canvas&)> paint;
    // Shown on the contact sheet only, never written (poses of the assembled heroes).
    bool sheetOnly = false;
    // Meant to reach the picture's edges (pieces that join, backgrounds, bars, repeating ropes); every other
    // picture keeps a clear margin, so nothing of it is cut off.
    bool edgeToEdge = false;
};

// The pictures in painting order, grouped under headings, with notes for whoever writes the templates.
class Catalogue {
public:
    void Group(std::string heading, std::string note = "");
    void Add(SpriteDef sprite);
    // The common case. Width and height are the painting's own box: the picture gets a clear margin round it
    // (MARGIN on each side, centre unchanged), so an outline on the box's edge is never cut off.
    void Add(std::string path, std::string what, float width, float height, std::function<void(Canvas&)> paint,
             Vec place = {});
    // A picture that fills its box to the edges on purpose (pieces that join, backgrounds, bars, repeating ropes).
    void AddTile(std::string path, std::string what, float width, float height, std::function<void(Canvas&)> paint,
                 Vec place = {});
    static constexpr float MARGIN = 0.04f;

    struct Section {
        std::string heading;
        std::string note;
        std::vector<SpriteDef> sprites;
    };
    const std::vector<Section>& Sections() const { return sections; }
    std::vector<const SpriteDef*> All() const;

private:
    std::vector<Section> sections;
};

// Every picture of the game.
Catalogue BuildCatalogue();

// The painters of each family, in the order the catalogue lists them.
void AddHeroes(Catalogue& catalogue);
void AddWorld(Catalogue& catalogue);
void AddItems(Catalogue& catalogue);
void AddEffects(Catalogue& catalogue);
void AddEnemies(Catalogue& catalogue);
void AddScreens(Catalogue& catalogue);
// Contact-sheet scenes made of the pictures above; added last.
void AddPreviews(Catalogue& catalogue);

// The texels along a picture's border that are more than faintly covered: a picture cut off by its own size.
int EdgeTexels(const Canvas& canvas);

// The painted picture of one sprite.
Canvas PaintSprite(const SpriteDef& sprite);

// The catalogue as Markdown: one table per group (path, what, size, place at).
std::string CatalogueText(const Catalogue& catalogue);

// All pictures (or those whose path starts with prefix) laid out on one sheet with their names, for looking at;
// no picture is drawn taller than cell texels or larger than it is.
Canvas ContactSheet(const Catalogue& catalogue, const std::string& prefix, float cell = 220.0f);

}  // namespace paint
