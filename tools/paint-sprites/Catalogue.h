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
};

// The pictures in painting order, grouped under headings, with notes for whoever writes the templates.
class Catalogue {
public:
    void Group(std::string heading, std::string note = "");
    void Add(SpriteDef sprite);
    // A convenience for the common case: the picture centred on its object (pickups, effects, icons).
    void Add(std::string path, std::string what, float width, float height, std::function<void(Canvas&)> paint,
             Vec place = {});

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

// The painted picture of one sprite.
Canvas PaintSprite(const SpriteDef& sprite);

// The catalogue as Markdown: one table per group (path, what, size, place at).
std::string CatalogueText(const Catalogue& catalogue);

// All pictures (or those whose path starts with prefix) laid out on one sheet with their names, for looking at;
// no picture is drawn taller than cell texels or larger than it is.
Canvas ContactSheet(const Catalogue& catalogue, const std::string& prefix, float cell = 220.0f);

}  // namespace paint
