#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/ObjectName.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture.h"

namespace engine {

// A point in a render target's pixels: x to the right, y down from the top-left corner.
struct DrawPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

struct DrawRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(DrawPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// The text of a TEXT command. Labels keep theirs while it does not change, so the commands of every frame share
// it rather than copy it.
class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string text);

    // Takes a new text. While no command holds the old one it is refilled where it is, so a label whose text
    // changes every few frames keeps one buffer.
    void Assign(std::string_view text);
    const std::string& str() const;
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

private:
    std::shared_ptr<std::string> held;  // none: ""; never changed while shared
};

// One drawing request in target pixels. Both backends consume the same list: the window backend rasterises
// it and the headless backend keeps it for tests to read, so a test of what is drawn covers both.
struct DrawCommand {
    enum class Kind { CLEAR, QUAD, LINE, TEXT, BLIT };
    // The outline of an untextured quad: a sprite renderer without a picture draws its template's shape.
    enum class Shape { RECT, ELLIPSE, TRIANGLE };
    // How a fill amount cuts the quad (UI images): the material's fill effects use the same code.
    enum class Fill { NONE, HORIZONTAL, VERTICAL, RADIAL };
    enum class Align { UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
                       LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT };

    Kind kind = Kind::QUAD;
    std::uint64_t target = 0;  // 0: the screen; otherwise the id of a render texture
    DrawRect viewport;         // the camera's rectangle in the target
    ObjectName camera;         // name of the camera's object ("" for passes drawn without a camera)
    ObjectName object;         // name of the object that drew it

    // QUAD and BLIT: corners top-left, top-right, bottom-right, bottom-left as seen on screen.
    std::array<DrawPoint, 4> corners{};
    std::shared_ptr<const Texture> texture;   // none: a solid shape
    std::array<float, 4> uv{0, 0, 1, 1};     // u0, v0, u1, v1 of the texture (v down)
    // Where the picture starts across the quad, in shares of the uv rectangle, each in [0, 1): the picture
    // wraps round, so an offset of 0.25 shows its last quarter at the left edge (the material's "_MainTex").
    std::array<float, 2> textureOffset{0, 0};
    Shape shape = Shape::RECT;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Fill fill = Fill::NONE;
    float fillAmount = 1.0f;
    // The material's parameters, and the global shader vectors, as they were when the command was recorded.
    MaterialSnapshot material;
    std::shared_ptr<const ShaderGlobals::Vectors> globals;
    std::optional<DrawRect> clip;

    int sortingLayer = 0;  // index in the sorting-layer order
    int sortingOrder = 0;

    // LINE: a polyline with a width and colour at each end.
    std::vector<DrawPoint> points;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color endColor = Color::White();

    // TEXT: drawn inside corners[0]..corners[2] (an unrotated box), lines split at '\n'.
    SharedText text;
    float fontSize = 16.0f;  // pixels
    std::string language;    // picks the font chain; "" for the Latin one
    Align align = Align::MIDDLE_CENTER;

    DrawRect Bounds() const;
    DrawPoint Center() const;
    // A vector an effect reads: the material's own when it sets one of that name, else the global one recorded
    // with the command, else (0, 0, 0, 0).
    Vector4 ShaderVector(const std::string& name) const;
    // How far the material mixes the picture towards its "_MixColor" (white when unset): its "_MixRatio",
    // held within 0..1; 0 without a material.
    float MixRatio() const;
    Color MixColor() const;
};

// The commands of one rendered frame, in drawing order.
class DrawList {
public:
    void Clear() {
        commands.clear();
        targets.clear();
    }
    // Render textures drawn into by this list, so a backend can make their targets.
    void AddTarget(std::shared_ptr<const Texture> target);
    const std::vector<std::shared_ptr<const Texture>>& Targets() const { return targets; }
    const Texture* FindTarget(std::uint64_t id) const;
    DrawCommand& Add(DrawCommand command);
    const std::vector<DrawCommand>& Commands() const { return commands; }
    std::vector<DrawCommand>& Commands() { return commands; }
    std::size_t Size() const { return commands.size(); }

    // Test helpers: commands drawn by an object, and the topmost command covering a point of a target.
    std::vector<const DrawCommand*> ByObject(const std::string& object) const;
    const DrawCommand* FirstByObject(const std::string& object) const;
    const DrawCommand* TopmostAt(DrawPoint point, std::uint64_t target = 0) const;
    int IndexOf(const DrawCommand* command) const;

private:
    std::vector<DrawCommand> commands;
    std::vector<std::shared_ptr<const Texture>> targets;
};

}  // namespace engine
