#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectDef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "generation/SectionDef.h"
#include "physics/World.h"

class LevelObjectEditorInfo;
class SectionEditorInfo;

// A developer's look at one hand-made section (gromble --scene section:NAME): its objects from their templates,
// each with its kind's editor component loaded from the section's properties (so scale platforms show their
// pieces), every object's display range in yellow, the shapes' outlines and the section's end guides. The arrows
// or a drag pan the view; the save key (F5) writes the section back under the editor's save name.
class SectionViewer : public engine::Behaviour {
public:
    // The scene's name prefix on the command line.
    static constexpr std::string_view SCENE_PREFIX = "section:";
    static constexpr float PAN_SPEED = 15.0f;  // units a second at full axis
    static constexpr float VIEW_HALF_HEIGHT = 6.0f;

    // The camera and the viewer for the named section; false (with a log line) when there is no such section.
    static bool Open(std::string_view sectionName);

    // Lays the section out under a "Section" object; false when it cannot be read.
    bool Show(std::string_view sectionName);
    // The section as it stands now, every object's properties from its component.
    SectionDef Collect() const;
    // Collect, written to the data folder as "Sections/<saveName>.json" in one piece; false (with a log line) when
    // the save name is no plain file name or the file cannot be written.
    bool Save() const;

    void Update() override;

    SectionEditorInfo* GetEditorInfo() const { return editorInfo; }

private:
    struct Placed {
        engine::SceneObject* object = nullptr;
        LevelObjectEditorInfo* info = nullptr;
        SectionObjectDef entry;                 // as read
    };

    void AddOutlines(const Placed& placed, const ObjectDef& definition);
    void Pan();
    void DrawRanges() const;

    std::string sectionName;
    SectionEditorInfo* editorInfo = nullptr;
    std::vector<Placed> placed;
    // The outlines' static bodies only: nothing steps it.
    std::unique_ptr<physics::World> outlines;
};

REGISTER_COMPONENT(SectionViewer);
