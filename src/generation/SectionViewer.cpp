/*
 * Builds a small scene in which a section can be looked at and written back to its file. Open
 * makes the camera and the viewer, and Show then loads the section, creates an object for each
 * entry and fills placed, editorInfo and outlines, which the other methods share. Each frame
 * Update pans the camera, saves if the key was pressed and draws the ranges and outlines. Saving
 * runs the other way: Collect reads the live objects back into a SectionDef, ToText turns that
 * into JSON and Save writes it.
 */
#include "generation/SectionViewer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/LevelObjectEditorInfo.h"
#include "core/PhysicsDebugLines.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "generation/LevelEditor.h"
#include "generation/SectionEditorInfo.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/ShapeDef.h"

namespace {

constexpr const char* TAG = "[SectionViewer] ";
// Pi / 180. Transforms and section entries hold degrees, while the outline bodies are given
// radians: 90 becomes about 1.5708.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// A save name becomes a file name in the data folder: letters, digits and "_-." only, so it can name no other
// folder or file.
bool IsPlainFileName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", which the character test below would let
    // through. A dot further on is fine, as in "cave.2".
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Whole numbers as whole numbers, as the section files are written by hand.
nlohmann::json Number(float value) {
    // 12.0 is written as 12, while 2.5 stays a float. Below 1e7 a float still holds whole numbers
    // exactly and the cast cannot overflow; NaN, infinities and larger values go on as they are.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e7f) {
        return static_cast<long long>(value);
    }
    return value;
}

// In an nlohmann list, pairs that begin with a string make an object, and the two bare numbers of
// position and scale make an array. The default json type sorts its keys, so the written order is
// alphabetical, not the order here.
nlohmann::json ToJson(const SectionObjectDef& object) {
    return {{"name", object.name},
            {"position", {Number(object.position.x), Number(object.position.y)}},
            {"scale", {Number(object.scale.x), Number(object.scale.y)}},
            {"rotation", Number(object.rotation)},
            {"layer", object.layer},
            {"objectTag", object.objectTag},
            {"properties", object.properties}};
}

// One object a line, as the shipped sections are laid out, so a saved section reads well in a diff.
std::string ToText(const SectionDef& section) {
    // The frame is put together by hand because dump() writes a value either all on one line or
    // fully indented. The section's name is not in the text; the file name carries it.
    std::string text = "{\n  \"$type\": \"" + std::string(SectionDef::TYPE_NAME) +
                       "\",\n  \"width\": " + Number(section.width).dump() + ",\n  \"objects\": [";
    for (std::size_t i = 0; i < section.objects.size(); ++i) {
        // The comma goes before each object but the first, so none trails after the last. dump()
        // without an indent keeps the object on its one line.
        text += (i == 0 ? "\n    " : ",\n    ") + ToJson(section.objects[i]).dump();
    }
    text += section.objects.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace

bool SectionViewer::Open(std::string_view sectionName) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("MainCamera");
    // With a half height of 6 the camera stands at x = 9, so on a 3:2 screen the left edge of the
    // view falls on x = 0, where the section starts. The objects lie at z = 0, in front of the
    // camera at -20.
    cameraObject->GetTransform().SetLocalPosition({VIEW_HALF_HEIGHT * 1.5f, 2.0f, -20.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = VIEW_HALF_HEIGHT;
    camera->backgroundColor = {0.42f, 0.68f, 0.9f, 1.0f};
    auto* viewer = engine::SceneObject::Create("SectionViewer")->AddComponent<SectionViewer>();
    return viewer->Show(sectionName);
}

bool SectionViewer::Show(std::string_view name) {
    sectionName = std::string(name);
    // A section that does not load ends the method before any object is made. placed is appended
    // to further down and not emptied first, so one viewer is for one section.
    const std::shared_ptr<SectionDef> section = SectionDef::Load(name);
    if (section == nullptr) {
        engine::Log::Error(std::string(TAG) + "There is no section \"" + sectionName + "\"");
        return false;
    }
    // Has to exist before the loop below, since AddOutlines takes its bodies and shapes from it.
    outlines = std::make_unique<physics::World>();
    engine::SceneObject* root = engine::SceneObject::Create("Section", &Owner());
    editorInfo = root->AddComponent<SectionEditorInfo>();
    // Width and save name live in this component from here on. Collect reads them back from it, so
    // a change made there reaches the saved file.
    editorInfo->width = section->width;
    editorInfo->saveName = sectionName;

    for (const SectionObjectDef& entry : section->objects) {
        const std::string defPath = "LevelObjects/" + entry.name;
        // The store is asked for the file with its extension, the loader for the path without it.
        // An entry without a definition file is still placed, just with no template and no
        // outlines.
        const std::shared_ptr<ObjectDef> definition =
            engine::Resources::Store().Exists(defPath + ".json") ? engine::Resources::Load<ObjectDef>(defPath) : nullptr;
        engine::SceneObject* object = nullptr;
        if (definition != nullptr && !definition->templatePath.empty()) {
            object = engine::Template::Instantiate("LevelObjects/Templates/" + definition->templatePath, root);
        }
        // Kinds without a picture of their own (scale platforms) still stand where they are, to hold their pieces.
        if (object == nullptr) object = engine::SceneObject::Create(entry.name, root);
        object->SetName(entry.name);
        engine::Transform& transform = object->GetTransform();
        transform.SetLocalPosition({entry.position.x, entry.position.y, 0.0f});
        transform.SetLocalRotation(entry.rotation);
        transform.SetLocalScale({entry.scale.x, entry.scale.y, 1.0f});

        // Every object gets a component for its display range; the kinds without section properties take the
        // base one, whose Save keeps the entry's properties as they were.
        LevelObjectEditorInfo* info = level_editor::AddEditorInfo(*object, entry.name);
        if (info == nullptr) info = object->AddComponent<LevelObjectEditorInfo>();
        // The entry is kept as read, because Collect takes from it what the scene object does not
        // give back: name, layer and tag.
        Placed record{object, info, entry};
        info->Init(definition, entry.objectTag, "");
        info->Load(entry.properties);
        info->Refresh();
        // Comes after the properties are loaded. DrawRanges reads this range each frame, and the
        // viewer itself does not ask for a new one later.
        info->UpdateDisplayRange();
        // Must come before the record is moved into placed, as it still reads the record's object
        // and entry.
        if (definition != nullptr) AddOutlines(record, *definition);
        placed.push_back(std::move(record));
    }
    engine::Log::Info(std::string(TAG) + "Section \"" + sectionName + "\": " + std::to_string(placed.size()) +
                      " objects over " + engine::Invariant::FormatFloat(section->width) + " units");
    return true;
}

// Gives one object a static body with the shapes of its definition. It runs once per object, while
// the section is laid out, so the outlines show the section as it was read.
void SectionViewer::AddOutlines(const Placed& record, const ObjectDef& definition) {
    if (definition.shapes.empty()) return;
    physics::Body* body = outlines->GetBody();
    if (body == nullptr) return;
    body->Setup();
    body->SetStatic(true);
    const engine::Transform& transform = record.object->GetTransform();
    body->Init({record.entry.position.x, record.entry.position.y}, transform.LocalRotation() * DEGREES_TO_RADIANS,
               {record.entry.scale.x, record.entry.scale.y});
    for (const std::shared_ptr<physics::ShapeDef>& shapeDef : definition.shapes) {
        // An empty definition entry, or a world with no shape to give, skips this one shape; the
        // others are still added.
        physics::Shape* shape = shapeDef ? outlines->GetShape() : nullptr;
        if (shape == nullptr) continue;
        bool made = false;
        if (shapeDef->GetShapeType() == physics::ShapeDef::ShapeType::POLYGON) {
            // Its own copy of the points: the definition may be let go while the viewer lives.
            const auto& polygon = static_cast<const physics::PolygonDef&>(*shapeDef);
            shape->allocPoints = polygon.points;
            made = shape->SetupPoly(shape->allocPoints.data(), static_cast<int>(polygon.points.size()), polygon.radius);
        } else {
            made = shapeDef->SetupShape(*shape);
        }
        if (made) {
            body->AddShape(shape);
        } else {
            // A shape that could not be set up belongs to no body, so it is handed back to the
            // world it came from.
            outlines->ReturnShape(shape);
        }
    }
    outlines->AddBody(body);
}

SectionDef SectionViewer::Collect() const {
    SectionDef section;
    section.name = editorInfo != nullptr ? editorInfo->saveName : sectionName;
    section.width = editorInfo != nullptr ? editorInfo->width : 0.0f;
    for (const Placed& record : placed) {
        // Starts from the entry as read and replaces what the scene can change: position, scale,
        // rotation and properties.
        SectionObjectDef entry = record.entry;
        if (record.object != nullptr) {
            const engine::Transform& transform = record.object->GetTransform();
            entry.position = {transform.LocalPosition().x, transform.LocalPosition().y};
            entry.scale = {transform.LocalScale().x, transform.LocalScale().y};
            // Degrees on both sides, as Show set it, so no conversion is needed. The z of position
            // and scale is left out because a section entry has only x and y.
            entry.rotation = transform.LocalRotation();
        }
        if (record.info != nullptr) {
            // When the component gives nothing back, the entry keeps the properties it was read
            // with.
            if (auto saved = record.info->Save()) entry.properties = std::move(*saved);
        }
        section.objects.push_back(std::move(entry));
    }
    return section;
}

bool SectionViewer::Save() const {
    const SectionDef section = Collect();
    // Checked before the name becomes part of a path, so a refused name touches nothing on disk.
    if (!IsPlainFileName(section.name)) {
        engine::Log::Error(std::string(TAG) + "\"" + section.name + "\" is no plain file name; nothing is saved");
        return false;
    }
    const auto& root = engine::Resources::Store().Root();
    if (!root) {
        engine::Log::Error(std::string(TAG) + "The data is not read from a folder; nothing is saved");
        return false;
    }
    // The path follows the save name, not the section that was opened: with "cave_2" the result is
    // Sections/cave_2.json, and the file first read stays as it was.
    const std::filesystem::path file = *root / "Sections" / (section.name + ".json");
    if (!engine::DiskFile::WriteAtomically(file, ToText(section))) {
        engine::Log::Error(std::string(TAG) + "Could not write " + file.string());
        return false;
    }
    engine::Log::Info(std::string(TAG) + "Saved " + file.string());
    return true;
}

void SectionViewer::Pan() {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    engine::Transform& transform = camera->GetTransform();
    engine::Vector3 at = transform.LocalPosition();
    // Unscaled time keeps the view movable while game time is slowed or stopped. At 60 frames a
    // second and full axis a step is 15 / 60 = 0.25 units.
    const float step = PAN_SPEED * engine::Time::UnscaledDeltaTime();
    at.x += engine::Input::GetAxis(engine::Input::HORIZONTAL) * step;
    at.y += engine::Input::GetAxis(engine::Input::VERTICAL) * step;
    // A drag carries the section with the finger.
    const float unitsPerPixel = 2.0f * camera->orthographicSize / static_cast<float>(std::max(1, engine::Screen::Height()));
    // orthographicSize is half the view's height, so at 6 a screen 1080 pixels high shows 12
    // units, and a drag of 90 pixels moves the view by 1 unit. The lower bound of 1 avoids a
    // division by zero.
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase != engine::TouchPhase::MOVED) continue;
        // Subtracted, because the camera has to go against the finger for the section to go with
        // it. Moving touches add up, so two fingers pan twice as far.
        at.x -= touch.deltaPosition.x * unitsPerPixel;
        at.y -= touch.deltaPosition.y * unitsPerPixel;
    }
    transform.SetLocalPosition(at);
}

void SectionViewer::DrawRanges() const {
    const engine::Color yellow{1.0f, 0.85f, 0.1f, 1.0f};
    for (const Placed& record : placed) {
        if (record.info == nullptr) continue;
        physics::Vector2 lo, hi;
        record.info->GetDisplayRange(lo, hi);
        // The four lines run round the rectangle from its lower left corner lo to its upper right
        // corner hi and back.
        engine::DebugLines::Draw({lo.x, lo.y, 0.0f}, {hi.x, lo.y, 0.0f}, yellow);
        engine::DebugLines::Draw({hi.x, lo.y, 0.0f}, {hi.x, hi.y, 0.0f}, yellow);
        engine::DebugLines::Draw({hi.x, hi.y, 0.0f}, {lo.x, hi.y, 0.0f}, yellow);
        engine::DebugLines::Draw({lo.x, hi.y, 0.0f}, {lo.x, lo.y, 0.0f}, yellow);
    }
}

void SectionViewer::Update() {
    Pan();
    // The result can be dropped, as Save logs both success and failure itself.
    if (engine::Input::GetKeyDown(engine::Key::SAVE)) Save();
    DrawRanges();
    // There are no outlines until Show has loaded a section.
    if (outlines) outlines->DrawDebug(PhysicsDebugLines::Instance());
}
