#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/LineBreak.h"

namespace engine {
namespace {

Text::MeasureFunction& MeasureOverride() {
    static Text::MeasureFunction measure;
    return measure;
}

// Grows whenever the measure is replaced, so layouts made with the old one are made again.
unsigned& MeasureGeneration() {
    static unsigned generation = 0;
    return generation;
}

bool ParseColorName(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') return ParseHexColor(value, out);
    static const std::pair<std::string_view, Color> NAMES[] = {
        {"white", Color::White()}, {"black", Color::Black()}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [name, c] : NAMES) {
        if (value == name) {
            out = c;
            return true;
        }
    }
    return false;
}

// Tags that change nothing the draw list can show are read and dropped, so they never show as text.
bool IsSilentTag(std::string_view tag) {
    return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
           (tag.starts_with("size=") && tag.size() > 5);
}

void Append(std::vector<Text::Segment>& out, std::string_view piece, Color color) {
    if (piece.empty()) return;
    if (!out.empty() && out.back().color == color) {
        out.back().text.append(piece);
    } else {
        out.push_back({std::string(piece), color, 0.0f});
    }
}

}  // namespace

void Text::SetMeasureFunction(MeasureFunction measure) {
    MeasureOverride() = std::move(measure);
    ++MeasureGeneration();
}

float Text::Measure(std::string_view line, float size, std::string_view lang) {
    if (const MeasureFunction& measure = MeasureOverride()) return measure(line, size, lang);
    return Fonts::Measure(line, size, lang).width;
}

std::vector<Text::Segment> Text::ParseRichText(std::string_view source, Color base) {
    std::vector<Segment> out;
    std::vector<Color> colors{base};
    std::size_t openColors = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t open = source.find('<', i);
        if (open == std::string_view::npos) {
            Append(out, source.substr(i), colors.back());
            break;
        }
        Append(out, source.substr(i, open - i), colors.back());
        const std::size_t close = source.find('>', open + 1);
        if (close == std::string_view::npos) {
            Append(out, source.substr(open), colors.back());
            break;
        }
        const std::string_view tag = source.substr(open + 1, close - open - 1);
        Color c;
        if (tag.starts_with("color=") && ParseColorName(tag.substr(6), c)) {
            // The label's own alpha still counts, so fading a label fades its coloured words too.
            c.a *= base.a;
            colors.push_back(c);
            ++openColors;
        } else if (tag == "/color" && openColors > 0) {
            colors.pop_back();
            --openColors;
        } else if (!IsSilentTag(tag)) {
            // Not a tag we know: the '<' is just a character.
            Append(out, source.substr(open, 1), colors.back());
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return out;
}

std::string Text::ShownText() const {
    if (!supportRichText) return text;
    std::string shown;
    for (const Segment& s : ParseRichText(text, color)) shown += s.text;
    return shown;
}

float Text::LineHeight() const { return Fonts::LineHeight(fontSize, language) * lineSpacing; }

const std::vector<Text::Line>& Text::Layout(float width) const {
    if (width < 0.0f) {
        const RectTransform* box = Rect();
        width = box != nullptr ? box->Size().x : 0.0f;
    }
    LayoutCache& c = cache;
    const bool same = c.valid && c.width == width && c.fontSize == fontSize && c.overflow == horizontalOverflow &&
                      c.richText == supportRichText && c.color == color && c.measureGeneration == MeasureGeneration() &&
                      c.language == language && c.text == text;
    if (!same) {
        c.lines = ComputeLayout(width);
        c.text = text;
        c.width = width;
        c.fontSize = fontSize;
        c.language = language;
        c.color = color;
        c.overflow = horizontalOverflow;
        c.richText = supportRichText;
        c.measureGeneration = MeasureGeneration();
        c.valid = true;
    }
    return c.lines;
}

std::vector<Text::Line> Text::ComputeLayout(float width) const {
    const bool wrap = horizontalOverflow == HorizontalOverflow::WRAP;
    std::vector<Segment> runs = supportRichText ? ParseRichText(text, color) : std::vector<Segment>{{text, color, 0}};

    // Cut the runs into words and spaces, each with its colour, and paragraphs at line breaks.
    struct Token {
        std::string text;
        Color color;
        bool space = false;
        bool newline = false;
    };
    std::vector<Token> tokens;
    for (const Segment& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                tokens.push_back({"", run.color, false, true});
                ++i;
                continue;
            }
            const bool space = c == ' ';
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            if (space || !wrap) {
                tokens.push_back({run.text.substr(i, j - i), run.color, space, false});
            } else {
                // Chinese and Japanese break between characters too: each piece is a word of its own.
                for (std::string& piece : LineBreak::SplitWord(std::string_view(run.text).substr(i, j - i))) {
                    tokens.push_back({std::move(piece), run.color, false, false});
                }
            }
            i = j;
        }
    }

    // Lay the words out greedily: a word that does not fit starts a new line, unless it is alone on it.
    std::vector<std::vector<Token>> lines(1);
    float lineWidth = 0.0f;
    bool wrapped = false;  // the current line was started by wrapping, so its leading spaces go
    for (Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineWidth = 0.0f;
            wrapped = false;
            continue;
        }
        const float w = Measure(t.text, fontSize, language);
        const bool hasWord = std::any_of(lines.back().begin(), lines.back().end(), [](const Token& k) { return !k.space; });
        if (wrap && !t.space && hasWord && lineWidth + w > width + 0.01f) {
            while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
            lines.emplace_back();
            lineWidth = 0.0f;
            wrapped = true;
        }
        if (t.space && wrapped && lines.back().empty()) continue;
        lineWidth += w;
        lines.back().push_back(std::move(t));
    }

    // Join neighbours of one colour back into segments and measure them.
    std::vector<Line> out;
    for (auto& tokensOfLine : lines) {
        if (wrap) {
            while (!tokensOfLine.empty() && tokensOfLine.back().space) tokensOfLine.pop_back();
        }
        Line line;
        for (const Token& t : tokensOfLine) {
            if (!line.empty() && line.back().color == t.color) {
                line.back().text += t.text;
            } else {
                line.push_back({t.text, t.color, 0.0f});
            }
        }
        for (Segment& s : line) s.width = Measure(s.text, fontSize, language);
        out.push_back(std::move(line));
    }
    return out;
}

float Text::PreferredWidth() const {
    float widest = 0.0f;
    for (const Line& line : ComputeLayout(1e9f)) {
        float w = 0.0f;
        for (const Segment& s : line) w += s.width;
        widest = std::max(widest, w);
    }
    return widest;
}

float Text::PreferredHeight() const { return static_cast<float>(Layout().size()) * LineHeight(); }

void Text::Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const {
    const RectTransform* box = Rect();
    if (box == nullptr || text.empty()) return;
    // The walk has the box already; asking it would go up through every parent again.
    const Vector2 size = state.rect != nullptr ? Vector2{state.rect->width, state.rect->height} : box->Size();
    const std::vector<Line>& lines = Layout(size.x);
    const float lineHeight = LineHeight();
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;

    std::size_t shown = lines.size();
    if (verticalOverflow == VerticalOverflow::TRUNCATE && lineHeight > 0.0f) {
        shown = std::min(shown, static_cast<std::size_t>(std::max(0.0f, (size.y + 0.01f) / lineHeight)));
    }
    const float block = lineHeight * static_cast<float>(shown);
    float top = row == 0 ? 0.0f : row == 1 ? (size.y - block) * 0.5f : size.y - block;

    // Canvas units from the box's top-left corner to screen pixels (the box is drawn unrotated).
    const auto corners = ScreenCorners(state);
    const DrawPoint origin = corners[0];
    // A box its transforms scale to nothing (a banner folded away by its animation) shows no text, as an image
    // there shows no picture; the text's own size otherwise ignores that scale.
    const auto extent = [](DrawPoint a, DrawPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    if ((size.x > 0.0f && extent(corners[0], corners[1]) < 1e-3f) ||
        (size.y > 0.0f && extent(corners[0], corners[3]) < 1e-3f)) {
        return;
    }
    const float k = state.scale;
    const DrawCommand::Align lineAlign = static_cast<DrawCommand::Align>(3 + column);
    const Color shade = Shade(state);
    for (std::size_t i = 0; i < shown; ++i, top += lineHeight) {
        const Line& line = lines[i];
        if (line.empty()) continue;
        float lineWidth = 0.0f;
        for (const Segment& s : line) lineWidth += s.width;
        float x = column == 0 ? 0.0f : column == 1 ? (size.x - lineWidth) * 0.5f : size.x - lineWidth;
        auto emit = [&](const std::string& piece, Color c, float left, float width, DrawCommand::Align align) {
            DrawCommand command = Stamp(state);
            command.kind = DrawCommand::Kind::TEXT;
            command.text = piece;
            command.fontSize = fontSize * k;
            command.language = language;
            command.align = align;
            command.color = MultiplyColor(c, shade);
            const float x0 = origin.x + left * k, y0 = origin.y + top * k;
            const float x1 = x0 + width * k, y1 = y0 + lineHeight * k;
            command.corners = {DrawPoint{x0, y0}, DrawPoint{x1, y0}, DrawPoint{x1, y1}, DrawPoint{x0, y1}};
            out.push_back(std::move(command));
        };
        if (line.size() == 1) {
            // One colour: the backend aligns it in the full line, so its own measure decides the place.
            emit(line[0].text, line[0].color, 0.0f, size.x, lineAlign);
            continue;
        }
        for (const Segment& s : line) {
            emit(s.text, s.color, x, s.width, DrawCommand::Align::MIDDLE_LEFT);
            x += s.width;
        }
    }
}

void Text::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    text = fields.value("text", text);
    font = fields.value("font", font);
    language = fields.value("language", language);
    fontSize = fields.value("fontSize", fontSize);
    const std::string style = fields.value("fontStyle", std::string());
    if (style == "Normal") fontStyle = FontStyle::NORMAL;
    if (style == "Bold") fontStyle = FontStyle::BOLD;
    if (style == "Italic") fontStyle = FontStyle::ITALIC;
    if (style == "BoldAndItalic") fontStyle = FontStyle::BOLD_AND_ITALIC;
    TextRenderer::ParseAlign(fields.value("alignment", std::string()), alignment);
    const std::string h = fields.value("horizontalOverflow", std::string());
    if (h == "Wrap") horizontalOverflow = HorizontalOverflow::WRAP;
    if (h == "Overflow") horizontalOverflow = HorizontalOverflow::OVERFLOW;
    const std::string v = fields.value("verticalOverflow", std::string());
    if (v == "Truncate") verticalOverflow = VerticalOverflow::TRUNCATE;
    if (v == "Overflow") verticalOverflow = VerticalOverflow::OVERFLOW;
    lineSpacing = fields.value("lineSpacing", lineSpacing);
    supportRichText = fields.value("richText", supportRichText);
}

}  // namespace engine
