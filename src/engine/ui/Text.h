#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label in a box: wrapped at spaces to the box's width (or left to run over), aligned in nine ways, with
// line spacing and colour tags inside the text ("3 <color=#2aa018>new</color> records"). Sizes are canvas
// units; the canvas's scale turns them into pixels when drawn.
class Text : public Graphic {
public:
    using Align = DrawCommand::Align;
    enum class FontStyle { NORMAL, BOLD, ITALIC, BOLD_AND_ITALIC };
    enum class HorizontalOverflow { WRAP, OVERFLOW };
    // Lines below the box are dropped (truncate) or drawn past it (overflow, the default, so a label that
    // was made a little too short still shows).
    enum class VerticalOverflow { TRUNCATE, OVERFLOW };

    // Width of one line of plain text at a font size, in the same units as the size. Tests replace it to
    // get layouts that do not depend on the installed fonts.
    using MeasureFunction = std::function<float(std::string_view line, float fontSize, std::string_view language)>;
    static void SetMeasureFunction(MeasureFunction measure);  // empty: the fonts' own measure
    static float Measure(std::string_view line, float fontSize, std::string_view language);

    // A stretch of one colour on a line.
    struct Segment {
        std::string text;
        Color color;
        float width = 0.0f;
    };
    using Line = std::vector<Segment>;

    std::string font;      // the font asset's name, kept for the font settings of the languages
    std::string language;  // picks the face chain that draws it ("" Latin)
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::NORMAL;
    Align alignment = Align::UPPER_LEFT;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::WRAP;
    VerticalOverflow verticalOverflow = VerticalOverflow::OVERFLOW;
    float lineSpacing = 1.0f;
    bool supportRichText = true;

    const std::string& GetText() const { return text; }
    // Virtual so that a text kind which shows its text transformed (wrapped at word marks) is set the same way.
    virtual void SetText(std::string value) { text = std::move(value); }
    // The text without its tags: what a player reads.
    std::string ShownText() const;
    // The width the text needs on one line per paragraph, and the height it needs wrapped to its box.
    float PreferredWidth() const;
    float PreferredHeight() const;
    float LineHeight() const;
    // The lines as drawn in a box of this width (the box's own width when negative). The reference holds
    // until the next call.
    const std::vector<Line>& Layout(float width = -1.0f) const;

    // Colour runs of rich text over a base colour; a tag's colour takes the base's alpha along. Unknown or
    // unmatched tags stay as they are written; bold, italic and size tags are dropped.
    static std::vector<Segment> ParseRichText(std::string_view text, Color base);

    void Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const override;
    // Graphic fields, and "text", "font", "language", "fontSize", "fontStyle" ("Normal", "Bold", "Italic",
    // "BoldAndItalic"), "alignment" ("UpperLeft" ... "LowerRight"), "horizontalOverflow" ("Wrap",
    // "Overflow"), "verticalOverflow" ("Truncate", "Overflow"), "lineSpacing", "richText".
    void ReadFields(const nlohmann::json& fields) override;

private:
    // Lays the text out into `out`, over the lines it holds, so a text that changes reuses their room.
    void ComputeLayout(float width, std::vector<Line>& out) const;

    std::string text;
    // The last layout and what it was made from: labels rarely change, and measuring is the dear part.
    struct LayoutCache {
        std::string text;
        float width = -1.0f, fontSize = 0.0f;
        std::string language;
        Color color;
        HorizontalOverflow overflow = HorizontalOverflow::WRAP;
        bool richText = true;
        unsigned measureGeneration = 0;
        bool valid = false;
        std::vector<Line> lines;
        // Each segment's text as the draw commands share it, line by line.
        std::vector<std::vector<SharedText>> shared;
    };
    mutable LayoutCache cache;
};

REGISTER_COMPONENT(Text);

}  // namespace engine
