#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/platform/Utf8.h"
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

// Segments are written over the first `count` of `out`, whose strings keep their room from layout to layout.
void Append(std::vector<Text::Segment>& out, std::size_t& count, std::string_view piece, Color color) {
    if (piece.empty()) return;
    if (count > 0 && out[count - 1].color == color) {
        out[count - 1].text.append(piece);
        return;
    }
    if (count == out.size()) out.emplace_back();
    Text::Segment& segment = out[count++];
    segment.text.assign(piece);
    segment.color = color;
    segment.width = 0.0f;
}

// The colour runs of rich text into the first entries of `out`; how many it wrote.
std::size_t ParseRichTextInto(std::string_view source, Color base, std::vector<Text::Segment>& out,
                              std::vector<Color>& colors) {
    std::size_t count = 0;
    colors.assign(1, base);
    std::size_t openColors = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t open = source.find('<', i);
        if (open == std::string_view::npos) {
            Append(out, count, source.substr(i), colors.back());
            break;
        }
        Append(out, count, source.substr(i, open - i), colors.back());
        const std::size_t close = source.find('>', open + 1);
        if (close == std::string_view::npos) {
            Append(out, count, source.substr(open), colors.back());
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
            Append(out, count, source.substr(open, 1), colors.back());
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return count;
}

// A word or a blank of one colour, or a line break, as the layout cuts the runs; it points into the runs.
struct Token {
    std::string_view text;
    Color color;
    bool space = false;
    bool newline = false;
};

// The layout's working room, kept from one layout to the next: labels such as the distance change their text
// every few frames, and laying them out must not go to the heap each time.
struct LayoutRoom {
    std::vector<Text::Segment> runs;
    std::vector<Color> colors;
    std::vector<Token> tokens;
    std::vector<Token> placed;           // the tokens line after line
    std::vector<std::size_t> lineEnds;   // one past each line's last token in `placed`
    std::deque<std::string> splitWords;  // pieces of words with malformed bytes, which the tokens point into
    std::vector<Text::Line> measured;    // the lines of a preferred-width measure
};

LayoutRoom& Room() {
    static thread_local LayoutRoom room;
    return room;
}

// Appends the pieces of a word cut at every place a line may break, pointing into the word (or, for a word
// with malformed bytes, into the room's copies).
void SplitWordInto(std::string_view word, Color color, LayoutRoom& room) {
    if (!LineBreak::MayBreakInside(word)) {
        room.tokens.push_back({word, color, false, false});
        return;
    }
    if (!Utf8::IsValid(word)) {
        for (std::string& piece : LineBreak::SplitWord(word)) {
            room.tokens.push_back({room.splitWords.emplace_back(std::move(piece)), color, false, false});
        }
        return;
    }
    for (std::size_t start = 0, end = 0; start < word.size(); start = end) {
        end = LineBreak::PieceEnd(word, start);
        room.tokens.push_back({word.substr(start, end - start), color, false, false});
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
    std::vector<Color> colors;
    out.resize(ParseRichTextInto(source, base, out, colors));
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
        ComputeLayout(width, c.lines);
        c.shared.resize(c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            c.shared[i].resize(c.lines[i].size());
            for (std::size_t j = 0; j < c.lines[i].size(); ++j) c.shared[i][j].Assign(c.lines[i][j].text);
        }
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

void Text::ComputeLayout(float width, std::vector<Line>& out) const {
    const bool wrap = horizontalOverflow == HorizontalOverflow::WRAP;
    LayoutRoom& room = Room();
    std::size_t runCount = 0;
    if (supportRichText) {
        runCount = ParseRichTextInto(text, color, room.runs, room.colors);
    } else {
        Append(room.runs, runCount, text, color);
    }

    // Cut the runs into words and spaces, each with its colour, and paragraphs at line breaks.
    room.tokens.clear();
    room.splitWords.clear();
    for (std::size_t r = 0; r < runCount; ++r) {
        const std::string_view run = room.runs[r].text;
        const Color runColor = room.runs[r].color;
        std::size_t i = 0;
        while (i < run.size()) {
            const char c = run[i];
            if (c == '\n') {
                room.tokens.push_back({{}, runColor, false, true});
                ++i;
                continue;
            }
            const bool space = c == ' ';
            std::size_t j = i;
            while (j < run.size() && run[j] != '\n' && (run[j] == ' ') == space) ++j;
            if (space || !wrap) {
                room.tokens.push_back({run.substr(i, j - i), runColor, space, false});
            } else {
                // Chinese and Japanese break between characters too: each piece is a word of its own.
                SplitWordInto(run.substr(i, j - i), runColor, room);
            }
            i = j;
        }
    }

    // Lay the words out greedily: a word that does not fit starts a new line, unless it is alone on it.
    room.placed.clear();
    room.lineEnds.clear();
    std::size_t lineStart = 0;
    float lineWidth = 0.0f;
    bool hasWord = false;
    bool wrapped = false;  // the current line was started by wrapping, so its leading spaces go
    for (const Token& t : room.tokens) {
        if (t.newline) {
            room.lineEnds.push_back(room.placed.size());
            lineStart = room.placed.size();
            lineWidth = 0.0f;
            hasWord = false;
            wrapped = false;
            continue;
        }
        const float w = Measure(t.text, fontSize, language);
        if (wrap && !t.space && hasWord && lineWidth + w > width + 0.01f) {
            while (room.placed.size() > lineStart && room.placed.back().space) room.placed.pop_back();
            room.lineEnds.push_back(room.placed.size());
            lineStart = room.placed.size();
            lineWidth = 0.0f;
            hasWord = false;
            wrapped = true;
        }
        if (t.space && wrapped && room.placed.size() == lineStart) continue;
        lineWidth += w;
        room.placed.push_back(t);
        if (!t.space) hasWord = true;
    }
    room.lineEnds.push_back(room.placed.size());

    // Join neighbours of one colour back into segments and measure them, over the lines already there so
    // their strings keep their room.
    out.resize(room.lineEnds.size());
    std::size_t first = 0;
    for (std::size_t n = 0; n < room.lineEnds.size(); ++n) {
        std::size_t last = room.lineEnds[n];
        const std::size_t next = last;
        if (wrap) {
            while (last > first && room.placed[last - 1].space) --last;
        }
        Line& line = out[n];
        std::size_t count = 0;
        for (std::size_t k = first; k < last; ++k) Append(line, count, room.placed[k].text, room.placed[k].color);
        line.resize(count);
        for (Segment& s : line) s.width = Measure(s.text, fontSize, language);
        first = next;
    }
}

float Text::PreferredWidth() const {
    std::vector<Line>& lines = Room().measured;
    ComputeLayout(1e9f, lines);
    float widest = 0.0f;
    for (const Line& line : lines) {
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
        const std::vector<SharedText>& pieces = cache.shared[i];
        auto emit = [&](const SharedText& piece, Color c, float left, float width, DrawCommand::Align align) {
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
            emit(pieces[0], line[0].color, 0.0f, size.x, lineAlign);
            continue;
        }
        for (std::size_t j = 0; j < line.size(); ++j) {
            emit(pieces[j], line[j].color, x, line[j].width, DrawCommand::Align::MIDDLE_LEFT);
            x += line[j].width;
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
