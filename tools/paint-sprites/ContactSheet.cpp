/*
 * Lays painted sprites out as labelled cells under their section headings and returns one large
 * canvas. Work goes in two passes: the first walks the catalogue, keeps the paths that start with
 * the prefix and records where headings and cells go, because the canvas can't be created until
 * the total height is known; the second paints background, headings, checkers, pictures and names.
 * Layout runs in texels with y down, painting in canvas units with y up, and toWorld is the bridge
 * between them.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "paint-sprites/Catalogue.h"

namespace paint {

namespace {

// A three-by-five texel alphabet for the names under the pictures.
const std::map<char, const char*>& Glyphs() {
    // Fifteen characters per glyph, read row by row from the top: the index is row * 3 + col, so
    // index 13 is the middle of the bottom row. A lower-case x has its own entry, which Text
    // reaches by leaving that letter out of its upper-casing.
    static const std::map<char, const char*> glyphs = {
        {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
        {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
        {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
        {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
        {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
        {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
        {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
        {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
        {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
        {'_', "000000000000111"}, {'-', "000000111000000"}, {'/', "001001010100100"}, {'.', "000000000000010"},
        {'?', "110001010000010"}, {'(', "010100100100010"}, {')', "010001001001010"}, {'x', "000101010101000"},
    };
    return glyphs;
}

constexpr float GLYPH = 2.0f;  // texels of the sheet per texel of the alphabet
constexpr float LINE_HEIGHT = 6 * GLYPH;

void Text(Canvas& sheet, Vec topLeft, const std::string& text, Rgba color) {
    float x = topLeft.x;
    for (char c : text) {
        // toupper is undefined for negative values, hence the cast through unsigned char. A
        // character without a glyph paints nothing but still advances x, which keeps Text in step
        // with TextWidth.
        const char key = (c == 'x') ? 'x' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto found = Glyphs().find(key);
        if (found != Glyphs().end()) {
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (found->second[row * 3 + col] != '1') continue;
                    const Vec min = {x + static_cast<float>(col) * GLYPH,
                                     topLeft.y - static_cast<float>(row + 1) * GLYPH};
                    sheet.Paint(Rect(min, {min.x + GLYPH, min.y + GLYPH}), color);
                }
            }
        }
        x += 4 * GLYPH;
    }
}

float TextWidth(const std::string& text) {
    return static_cast<float>(text.size()) * 4 * GLYPH;
}

struct Placed {
    const SpriteDef* sprite;
    float x, y, w, h, scale;  // top-left corner in sheet texels (y down), cell size, texels per sprite texel
    std::string label;
};

}  // namespace

Canvas ContactSheet(const Catalogue& catalogue, const std::string& prefix, float cell) {
    constexpr float SHEET_WIDTH = 2400.0f;
    const float MAX_CELL_H = cell, MAX_CELL_W = cell * 2.0f;
    constexpr float PAD = 10.0f;
    std::vector<Placed> placed;
    std::vector<std::pair<float, std::string>> headings;
    float x = PAD, y = PAD, rowHeight = 0.0f;
    for (const Catalogue::Section& section : catalogue.Sections()) {
        bool any = false;
        for (const SpriteDef& sprite : section.sprites) any = any || sprite.path.rfind(prefix, 0) == 0;
        if (!any) continue;
        // Closes the previous section's last row, which is still open whenever something has been
        // placed on it.
        if (x > PAD) {
            y += rowHeight + PAD;
            x = PAD;
            rowHeight = 0.0f;
        }
        headings.emplace_back(y, section.heading);
        y += LINE_HEIGHT * 1.5f + PAD;
        for (const SpriteDef& sprite : section.sprites) {
            if (sprite.path.rfind(prefix, 0) != 0) continue;
            const float pw = sprite.width * TEXELS_PER_UNIT, ph = sprite.height * TEXELS_PER_UNIT;
            // At cell 220 the ceiling is 1, so small pictures keep their size and bigger ones
            // shrink to fit 220 high and 440 wide; a cell of 440 allows up to double size.
            const float scale = std::min({std::max(1.0f, cell / 220.0f), MAX_CELL_H / ph, MAX_CELL_W / pw});
            // Searching from index 8 skips the slash of a leading "Sprites/", so
            // "Sprites/Effects/Dust_1" is labelled "Dust_1".
            const std::string label =
                sprite.path.substr(sprite.path.find('/', 8) == std::string::npos ? 0 : sprite.path.find('/', 8) + 1);
            const float cw = std::max(pw * scale, TextWidth(label)) + PAD;
            const float ch = ph * scale + LINE_HEIGHT + PAD;
            // The second test keeps a cell wider than the sheet from wrapping off a row that is
            // still empty.
            if (x + cw > SHEET_WIDTH - PAD && x > PAD) {
                y += rowHeight + PAD;
                x = PAD;
                rowHeight = 0.0f;
            }
            placed.push_back({&sprite, x, y, cw, ch, scale, label});
            x += cw + PAD;
            rowHeight = std::max(rowHeight, ch);
        }
    }
    const float height = y + rowHeight + PAD;
    Canvas sheet(static_cast<int>(SHEET_WIDTH), static_cast<int>(std::ceil(height)), 1.0f);
    // Taken from the rounded-up canvas height, so that layout y 0 lands exactly on the sheet's top
    // edge.
    const float halfW = SHEET_WIDTH * 0.5f, halfH = static_cast<float>(sheet.Height()) * 0.5f;
    auto toWorld = [&](float px, float py) { return Vec{px - halfW, halfH - py}; };
    sheet.Paint(Rect(toWorld(0, static_cast<float>(sheet.Height())), toWorld(SHEET_WIDTH, 0)), Hex(0x5A5E6E));
    for (const auto& [hy, heading] : headings) {
        Text(sheet, toWorld(PAD, hy + 2), heading, Hex(0xFFFFFF));
    }
    for (const Placed& p : placed) {
        // A light checker behind each picture shows its bounds and its transparent parts.
        const Vec tl = toWorld(p.x, p.y);
        const float pw = p.sprite->width * TEXELS_PER_UNIT * p.scale, ph = p.sprite->height * TEXELS_PER_UNIT * p.scale;
        const Vec min = {tl.x + (p.w - PAD - pw) * 0.5f, tl.y - ph};
        sheet.Paint(Rect(min, {min.x + pw, tl.y}), Hex(0xB9BCC8));
        for (float cy = 0; cy < ph; cy += 16) {
            // Odd rows start 16 texels in, which makes the checker; the min calls below trim the
            // last squares to the picture's bounds.
            for (float cx = static_cast<float>(static_cast<int>(cy / 16) % 2) * 16; cx < pw; cx += 32) {
                sheet.Paint(
                    Rect({min.x + cx, tl.y - std::min(cy + 16, ph)}, {min.x + std::min(cx + 16, pw), tl.y - cy}),
                    Hex(0xA9ACBA));
            }
        }
        const Canvas picture = PaintSprite(*p.sprite);
        // One sheet unit is one texel, so a sprite unit has to span TEXELS_PER_UNIT of them, times
        // the cell's scale.
        sheet.Stamp(picture, {min.x + pw * 0.5f, tl.y - ph * 0.5f}, p.scale * TEXELS_PER_UNIT);
        Text(sheet, {tl.x, tl.y - ph - 3}, p.label, p.sprite->sheetOnly ? Hex(0xFFE07A) : Hex(0xFFFFFF));
    }
    return sheet;
}

}  // namespace paint
