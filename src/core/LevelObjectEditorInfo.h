#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectDef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/math/Matrix4x4.h"
#include "physics/Vector2.h"

// The base of the level-editor components on level-object templates: it knows the object's definition, keeps
// its world transform and the world box of what can be seen of it, and reads and writes the section properties
// of its kind (nothing at this level).
class LevelObjectEditorInfo : public engine::Behaviour {
public:
    using ShapeDefs = ObjectDef::ShapeDefs;

    // tagOverride wins unless it is empty; otherwise the tag comes from the object's section entry.
    void Init(std::shared_ptr<const ObjectDef> definition, std::string_view sectionObjectTag,
              std::string_view tagOverride);

    // --- in slot order ---
    virtual void Load(const std::vector<std::string>& sectionProperties);
    // The section properties of the object; none at this level.
    virtual std::optional<std::vector<std::string>> Save();
    virtual void InitShape(std::shared_ptr<const ObjectDef> definition);
    virtual void Refresh();
    // Each frame: the transform again, then the display range from it.
    void Update() override;
    virtual void UpdateDisplayRange();

    void GetDisplayRange(physics::Vector2& min, physics::Vector2& max) const;
    const std::string& GetObjectTag() const { return objectTag; }
    const std::shared_ptr<const ObjectDef>& GetObjectDef() const { return objectDef; }
    const ShapeDefs* GetShapeDefs() const { return shapeDefs; }

protected:
    std::string objectTag;
    std::shared_ptr<const ObjectDef> objectDef;
    const ShapeDefs* shapeDefs = nullptr;  // the definition's shapes, none when it has none
    engine::Matrix4x4 matrix;
    physics::Vector2 minDisplay;
    physics::Vector2 maxDisplay;
};

REGISTER_COMPONENT(LevelObjectEditorInfo);
