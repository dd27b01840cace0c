/*
 * Keeps a thin image placed under a range of a text's characters. Start creates the image as a
 * child object and fixes the end of the range; each Update lays the text out anew through LayOut
 * and moves the image to match. LayOut rebuilds character positions from the text's broken lines,
 * counting decoded characters rather than bytes, as both ends of the range do. When Start finds no
 * Text, Update does nothing.
 */
#include "progression/Underline.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace {

// Where the text's layout puts each character: the top-left corner of its cell, in screen pixels from the
// box's pivot, y up; one more entry than there are characters, for the place after the last.
struct CharacterLayout {
    std::vector<engine::Vector2> cursor;
    float lineHeight = 0.0f;
    // Needed beside cursor, which gets one entry even when the text has no lines.
    bool hasLine = false;
};

CharacterLayout LayOut(const engine::Text& text, float pixelsPerUnit) {
    CharacterLayout layout;
    const engine::RectTransform* box = text.Rect();
    if (box == nullptr) return layout;
    const std::vector<engine::Text::Line>& lines = text.Layout();
    layout.hasLine = !lines.empty();
    const std::vector<char32_t> shown = engine::Utf8::Decode(text.ShownText());

    const engine::Vector2 size = box->Size();
    const float lineHeight = text.LineHeight();
    // The alignment number splits into column and row, three of each: 5 gives column 2 (right) and
    // row 1 (middle).
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float block = lineHeight * static_cast<float>(lines.size());
    // With a box 100 high, two lines of 20 and the middle row, the block is 40 and starts 30 below
    // the box's top; a pivot at half height then puts top at 50 - 30 = 20.
    const float blockTop = row == 0 ? 0.0f : row == 1 ? (size.y - block) * 0.5f : size.y - block;
    const float left = -box->pivot.x * size.x;
    const float top = (1.0f - box->pivot.y) * size.y - blockTop;

    // The lines hold the shown characters in order, less the spaces and line feeds where they were broken.
    std::size_t next = 0;
    engine::Vector2 end{left, top};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string lineText;
        float lineWidth = 0.0f;
        for (const engine::Text::Segment& segment : lines[i]) {
            lineText += segment.text;
            lineWidth += segment.width;
        }
        const std::vector<char32_t> characters = engine::Utf8::Decode(lineText);
        // Characters dropped at a break still need an entry, or later indices would shift. For "ab
        // cd" broken into "ab" and "cd", the space takes the place just after b, and five
        // characters end up with six entries.
        while (next < shown.size() && (characters.empty() || shown[next] != characters.front()) &&
               (shown[next] == ' ' || shown[next] == '\n')) {
            layout.cursor.push_back(end);
            ++next;
        }
        const float x = left + (column == 0 ? 0.0f : column == 1 ? (size.x - lineWidth) * 0.5f : size.x - lineWidth);
        const float y = top - lineHeight * static_cast<float>(i);
        std::string prefix;
        for (char32_t c : characters) {
            if (next >= shown.size()) break;
            // A character starts where the text before it on its line ends, so the prefix is
            // measured before the character is appended.
            layout.cursor.push_back({x + engine::Text::Measure(prefix, text.fontSize, text.language), y});
            engine::Utf8::Append(prefix, c);
            ++next;
        }
        end = {x + engine::Text::Measure(prefix, text.fontSize, text.language), y};
    }
    while (layout.cursor.size() <= shown.size()) layout.cursor.push_back(end);
    for (engine::Vector2& p : layout.cursor) p = p * pixelsPerUnit;
    layout.lineHeight = lineHeight * pixelsPerUnit;
    return layout;
}

}  // namespace

void Underline::Start() {
    engine::Text* own = Owner().GetComponent<engine::Text>();
    text = own;
    if (own == nullptr) return;
    // Fixed once here: text that grows later is not underlined past this index.
    underlineEnd = static_cast<int>(engine::Utf8::Decode(own->GetText()).size());

    engine::SceneObject* line = engine::SceneObject::Create("Underline", &Owner());
    engine::RectTransform& lineBox = line->AddRectTransform();
    auto* image = line->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->color = own->color;
    // Both anchors sit on the text's pivot, the origin LayOut measures from, so its positions can
    // be used directly as offsets.
    if (const engine::RectTransform* textBox = own->Rect()) lineBox.anchorMin = lineBox.anchorMax = textBox->pivot;
    lineSceneNode = line;
    lineImage = image;
}

void Underline::Update() {
    engine::Text* own = text.Get();
    engine::SceneObject* line = lineSceneNode.Get();
    if (own == nullptr || line == nullptr) return;
    const engine::Canvas* canvas = engine::Canvas::RootOf(Owner());
    const float scaleFactor = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const CharacterLayout layout = LayOut(*own, scaleFactor);
    // A range that does not fit the current layout leaves the line where it was last put.
    if (underlineStart >= underlineEnd || underlineEnd >= static_cast<int>(layout.cursor.size()) || !layout.hasLine ||
        underlineStart < 0) {
        return;
    }

    // Cursor positions are screen pixels; the line's box is in canvas units, except its thickness, a fifth
    // of the line height as the layout gives it.
    const float h = layout.lineHeight;
    // Undoes the scale LayOut applied: at a factor of 2, ends at 100 and 300 pixels give a centre
    // of 100 and a width of 100 units.
    const float k = 1.0f / scaleFactor;
    const engine::Vector2 from = layout.cursor[static_cast<std::size_t>(underlineStart)];
    const engine::Vector2 to = layout.cursor[static_cast<std::size_t>(underlineEnd)];
    engine::RectTransform* box = line->GetRectTransform();
    box->anchoredPosition = {k * (from.x + to.x) / 2.0f, k * (from.y - h)};
    box->sizeDelta = {k * std::abs(from.x - to.x), h / 5.0f};
}

// A missing key keeps the current start. The end is not read, since Start sets it from the text.
void Underline::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    underlineStart = fields.value("underlineStart", underlineStart);
}
