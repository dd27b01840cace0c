/*
 * Carries an actor through its pooled life: set-up, simulation, display and teardown. Init places
 * the actor, reads its design values, builds the body from them, then attaches the scene object.
 * In each step Run saves the position as the previous one, PostRun takes the new one from the
 * body, and SyncPosition shows a blend of the two. Unspawn gives the arrow, body and scene object
 * back; Reset then clears what is left for the record's next life, so it must come after Unspawn.
 * Most accessors accept an actor without a body or scene object.
 */
#include "core/LevelObject.h"

#include <algorithm>
#include <array>

#include "core/Game.h"
#include "core/ObjectDef.h"
#include "core/TemplatePoolObject.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "physics/ShapeDef.h"

namespace {

// Pi / 180. Init turns 90 degrees into about 1.5708 for the body, while the transform receives the
// degrees as they came.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// The index of a name is its enum value, so the order must match PoolType exactly. The size comes
// from COUNT: a surplus name does not compile, but a forgotten one only leaves an empty view at
// the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(LevelObject::PoolType::COUNT)> POOL_TYPE_NAMES = {
    "LEVEL_OBJECT",       "FALLING_PLATFORM",     "GUN_BULLET",       "AIR_STRIKE_BOMB",   "LASER_BEAM",
    "NET",                "EXPLOSION",            "MEDAL",            "ROCK",              "ELECTRIC_ROD",
    "ALIEN",              "BOMBER_ENEMY",         "DIGGER_ENEMY",     "JUMPER_ENEMY",      "HOPPER_ENEMY",
    "HANGER_ENEMY",       "BIKER_ENEMY",          "UFO_PATROL_ENEMY", "NET_THROWER_ENEMY", "HAMMER_SWINGER_ENEMY",
    "BULLET_EATER",       "SPIDER",               "MINE",             "BARREL",            "WHEEL",
    "CAGE",               "TELEPORTER",           "ROCKET",           "HIDDEN_BOX",        "MAGNET",
    "SHIELD",             "MEDAL_MULTIPLIER",     "DAMAGE_MULTIPLIER", "ROCKET_BOOSTER",   "AIR_STRIKE_CALLER",
    "FRENZY_BOOSTER",     "DESTROYABLE_OBSTACLE", "COMMANDO",         "JEDI",              "KILL_BILL",
    "ROBO_COP",           "AGENT",                "SPARTAN_WARRIOR",  "WHEEL_STATIC",
};

}  // namespace

std::string_view LevelObject::PoolTypeName(PoolType type) {
    // A negative value turns into a huge unsigned index, so the single comparison below rejects it
    // along with COUNT and anything above; all of these give an empty name.
    const auto index = static_cast<std::size_t>(type);
    return index < POOL_TYPE_NAMES.size() ? POOL_TYPE_NAMES[index] : std::string_view{};
}

std::optional<LevelObject::PoolType> LevelObject::PoolTypeFromName(std::string_view name) {
    // The match is exact and case-sensitive. "GUN_BULLET" is found at index 2, which is its enum
    // value; an empty name matches nothing.
    const auto found = std::find(POOL_TYPE_NAMES.begin(), POOL_TYPE_NAMES.end(), name);
    if (found == POOL_TYPE_NAMES.end()) return std::nullopt;
    return static_cast<PoolType>(found - POOL_TYPE_NAMES.begin());
}

LevelObject::LevelObject() = default;
LevelObject::~LevelObject() = default;

// --- the twenty operations ---

void LevelObject::Reset() {
    isStatic = true;
    templatePoolObject.reset();
    arrow.reset();
    markUnspawnCallback = nullptr;
    sceneNode.Reset();
    transform = nullptr;
    animationExtraInfo.reset();
    // Only the pointer is dropped. Unspawn has to have removed the body from the game before this,
    // or it would stay in the world with its user data still pointing at this record.
    body = nullptr;
    needUnspawn = false;
    useCCD = false;
    isEnabled = true;
    shouldUnspawnOOB = true;
    lockDisplay = false;
    linkItem.Reset();
    while (!properties.empty()) spareProperties.push_back(properties.extract(properties.begin()));
}

void LevelObject::SetSceneNode(engine::SceneObject* node) {
    sceneNode = node;
    // The cached pointer says nothing about whether the object still lives. Read it through
    // GetTransform, which checks sceneNode first.
    transform = node != nullptr ? &node->GetTransform() : nullptr;
    // With no node the old name stays, so later log messages can still name the actor.
    if (node != nullptr) name = node->Name();
}

void LevelObject::SwapSceneNode(engine::SceneObject* next) {
    // Swapping an object for itself must stop here, since the code below would destroy the very
    // object it is meant to show.
    if (next == nullptr || next == sceneNode.Get()) return;
    next->SetName(name);
    // The old object may already be marked for destruction by its template-pool entry; it stays readable
    // until the end of the frame, and destroying it again does nothing.
    if (engine::SceneObject* current = sceneNode.Get()) {
        // The parent is set before the local placement is copied, so the copied values are
        // relative to the same parent. If the old object is already gone, the new one keeps its
        // own parent and placement.
        next->SetParent(current->Parent(), false);
        next->SetActive(current->ActiveSelf());
        const engine::Transform& from = current->GetTransform();
        engine::Transform& to = next->GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        current->Destroy();
    }
    sceneNode = next;
    transform = &next->GetTransform();
}

// SetBody calls this before the body joins the world, so an override's category and mask are in
// place from the start. Position, rotation, scale and useCCD must already be set.
void LevelObject::SetupBody() {
    body->Init(position, rotation, scale);
    body->SetUserData(this);
    body->SetUseCCD(useCCD);
    body->SetCategory(Game::ENVIRONMENT);
    body->SetMask(DEFAULT_MASK);
}

void LevelObject::SyncPosition(float ratio) {
    // Ratio 0 shows the previous step and 1 the latest; clamping keeps the picture from running
    // past either. With x going from 10 to 14, a ratio of 0.25 shows 11.
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    displayPosition = oldPosition + (position - oldPosition) * ratio;
    // displayPosition is computed even while locked, so unlocking has a current value to write.
    if (!lockDisplay) WriteDisplayPosition();
}

void LevelObject::Run(float dt) {
    (void)dt;
    // Must happen before the position changes in this step; otherwise both ends of the blend would
    // be equal and the motion would show as jumps.
    oldPosition = position;
}

void LevelObject::PostRun(float dt) {
    (void)dt;
    // A kind without shapes has no body; it keeps the position its own logic gave it.
    if (body != nullptr) position = body->GetPosition();
    // Comes after the position is taken over, because the bounds of an actor without a body are
    // built from it.
    UpdateBound();
}

void LevelObject::Update(float dt) { (void)dt; }

void LevelObject::PostUpdate() {
    if (!arrow) return;
    const Game* game = Game::Instance();
    if (game == nullptr) return;
    // How far the actor's left edge still is beyond the screen's right edge.
    const float distance = leftOffset + displayPosition.x - game->GetScreenRight();
    // With a left offset of -1, a display x of 25 and the screen edge at 20, the distance is 4:
    // the arrow shows if its maximum is above 4, level with the middle of the body box. At 0 or
    // less the actor has reached the screen and the arrow goes for good, not just out of sight.
    if (distance > 0.0f) {
        arrow->UpdateDisplayY(displayPosition.y + (bottomOffset + topOffset) * 0.5f);
        arrow->SetVisible(distance < arrow->GetMaxDisplayDistance());
    } else {
        DestroyArrow();
    }
}

void LevelObject::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    (void)sectionProperties;
}

void LevelObject::InitObjectDef(const ObjectDef& definition) {
    // Copied here because SetupBody passes it on when the body is made later in Init.
    useCCD = definition.useCCD;
    for (const EntryDef& entry : definition.properties) {
        // Tested before a spare node is taken, so a repeated key does not use one up.
        if (properties.find(entry.key) != properties.end()) {
            engine::Log::Warning("[LevelObject] " + name + " repeats property \"" + entry.key + "\"; the first stays");
            continue;
        }
        if (spareProperties.empty()) {
            properties.emplace(entry.key, entry.value);
            continue;
        }
        // Assigning into a kept node reuses its strings' storage whenever the text fits.
        Properties::node_type node = std::move(spareProperties.back());
        // The handle left in the vector is empty after the move, so this only shortens the list.
        spareProperties.pop_back();
        // A key can be changed only while its node is outside the map; inserting the node
        // afterwards sorts it into its new place.
        node.key() = entry.key;
        node.mapped() = entry.value;
        properties.insert(std::move(node));
    }
}

// Leaves the actor without a body on any failure, and the actor still runs. It needs position,
// rotation and scale set beforehand, because SetBody places the body with them.
void LevelObject::CreateBody(const ObjectDef& definition) {
    if (definition.shapes.empty()) return;
    Game* game = Game::Instance();
    physics::Body* made = game != nullptr ? game->GetBody() : nullptr;
    if (made == nullptr) {
        engine::Log::Error("[LevelObject] No body for " + name + ": the physics world is missing or full");
        return;
    }
    made->Setup();
    for (const auto& shapeDef : definition.shapes) {
        if (shapeDef == nullptr) continue;
        // A shape that cannot be made is left out, and the remaining ones still form the body.
        if (physics::Shape* shape = CreateShape(*shapeDef)) made->AddShape(shape);
    }
    // A body none of whose shapes could be made would sit in the world without a box.
    if (made->GetNumShapes() == 0) {
        // This body has not joined the world yet, so it goes straight back with ReturnBody;
        // Unspawn uses RemoveBody for one that has joined.
        game->ReturnBody(made);
        return;
    }
    SetBody(made);
}

void LevelObject::InitAnimationExtraInfo(std::shared_ptr<const AnimationExtraInfo> info) {
    animationExtraInfo = std::move(info);
}

void LevelObject::PostInit() {}

// The order matters: placement first, since the body is built from it; then definition and section
// properties, so an override can settle design values before CreateBody runs; PostInit last, when
// body, scene object and bounds are ready.
void LevelObject::Init(engine::SceneObject* node, const ObjectDef* definition, physics::Vector2 origMinBound,
                       physics::Vector2 origMaxBound, physics::Vector2 initPosition, float initRotation,
                       physics::Vector2 initScale, int layer, const std::vector<std::string>* sectionProperties) {
    // Local bounds and where the actor starts.
    objectMinBound = origMinBound;
    objectMaxBound = origMaxBound;
    // All three start equal, so the first blend does not slide in from where the record's previous
    // actor stood.
    position = oldPosition = displayPosition = initPosition;
    rotation = initRotation * DEGREES_TO_RADIANS;
    scale = initScale;
    // The name is known before the scene object is set, so that data errors of the definition name the actor.
    if (node != nullptr) name = node->Name();

    // Design values, then the body built from them.
    if (definition != nullptr) InitObjectDef(*definition);
    if (sectionProperties != nullptr) InitSectionProperties(*sectionProperties);
    if (definition != nullptr) CreateBody(*definition);

    // The scene object takes the placement; the layer is only its first depth.
    SetSceneNode(node);
    if (engine::Transform* t = GetTransform()) {
        t->SetLocalPosition({initPosition.x, initPosition.y, static_cast<float>(layer)});
        t->SetLocalRotation(initRotation);
        t->SetLocalScale({initScale.x, initScale.y, 1.0f});
    }

    // Clears info from an earlier life. InitAnimationExtraInfo therefore has to be called after
    // Init, or what it set is lost here.
    animationExtraInfo.reset();
    UpdateBound();
    PostInit();
}

void LevelObject::Unspawn() {
    DestroyArrow();

    if (body != nullptr) {
        // If the game is already gone there is no world to leave, and only the pointer is cleared.
        if (Game* game = Game::Instance()) game->RemoveBody(body);
        body = nullptr;
    }

    // A scene object destroyed behind the actor's back is neither returned nor destroyed again.
    if (engine::SceneObject* node = sceneNode.Get()) {
        if (templatePoolObject) {
            // A pooled scene object goes back through its entry for reuse; one without an entry
            // belongs to the actor alone and is destroyed.
            templatePoolObject->Return();
            templatePoolObject.reset();
        } else {
            node->Destroy();
        }
    }

    linkItem.ClearLinks();
    sceneNode.Reset();
    transform = nullptr;
}

// Only requests removal; the teardown itself is Unspawn's work. The flag is set before the
// callback runs, so a repeated call, even from inside the callback, does not report the actor
// twice. Reset clears it.
void LevelObject::MarkUnspawn() {
    if (needUnspawn) return;
    needUnspawn = true;
    if (markUnspawnCallback) markUnspawnCallback(*this);
}

physics::Shape* LevelObject::CreateShape(const physics::ShapeDef& shapeDef) {
    using Type = physics::ShapeDef::ShapeType;
    const Type type = shapeDef.GetShapeType();
    // Rejected before a shape is taken from the game, so there is nothing to give back.
    if (type == Type::UNKNOWN || type == Type::COUNT) return nullptr;
    Game* game = Game::Instance();
    physics::Shape* shape = game != nullptr ? game->GetShape() : nullptr;
    if (shape == nullptr) return nullptr;

    bool made = false;
    if (type == Type::POLYGON) {
        // The shape keeps its own copy of the points: a definition may be released while the body lives.
        const auto& polygon = static_cast<const physics::PolygonDef&>(shapeDef);
        // The copy must be made before SetupPoly, which receives a pointer into it.
        shape->allocPoints = polygon.points;
        made = shape->SetupPoly(shape->allocPoints.data(), static_cast<int>(polygon.points.size()), polygon.radius);
    } else {
        made = shapeDef.SetupShape(*shape);
    }
    if (!made) {
        engine::Log::Error("[LevelObject] " + name + " has a shape the physics engine cannot use");
        // The shape was taken from the game above and no body holds it yet, so it has to be
        // returned here. The null result makes CreateBody skip it.
        game->ReturnShape(shape);
        return nullptr;
    }
    return shape;
}

bool LevelObject::CallEvent(const std::string& eventName) {
    (void)eventName;
    return false;
}

bool LevelObject::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    return false;
}

// --- positions and the body ---

void LevelObject::Move(physics::Vector2 newPosition) {
    position = newPosition;
    // The body has to move as well: PostRun reads the position back from it and would otherwise
    // undo the move.
    if (body != nullptr) body->SetPosition(newPosition);
}

void LevelObject::SetPosition(physics::Vector2 newPosition) {
    if (body != nullptr) body->Init(newPosition);
    position = oldPosition = newPosition;
    // Ratio 1 puts the display exactly on the new position. A locked scene object stays where it
    // is until it is unlocked.
    SyncPosition(1.0f);
}

physics::Vector2 LevelObject::GetVelocity() const { return body != nullptr ? body->GetVelocity() : physics::Vector2{}; }

void LevelObject::SetVelocity(physics::Vector2 velocity) {
    if (body != nullptr) body->SetVelocity(velocity);
}

float LevelObject::GetMass() const { return body != nullptr ? body->GetMass() : 0.0f; }

void LevelObject::UpdateBound() {
    if (body != nullptr) {
        // TransformBound works on its arguments in place, so it gets copies and the local bounds
        // stay intact for the next call.
        minBound = objectMinBound;
        maxBound = objectMaxBound;
        body->TransformBound(minBound, maxBound);
    } else {
        // Without a body the bounds are only shifted; rotation and scale do not count. A local
        // minimum of (-1, 0) at position (10, 2) becomes (9, 2).
        minBound = objectMinBound + position;
        maxBound = objectMaxBound + position;
    }
}

// Null only clears the pointer. A body held before is not taken out of the world here, so the
// caller must have dealt with it.
void LevelObject::SetBody(physics::Body* newBody) {
    body = newBody;
    if (body == nullptr) return;
    SetupBody();
    if (Game* game = Game::Instance()) game->AddBody(body);
    // The box edges relative to the position, as they are when the body joins the world.
    const physics::AABB& box = body->GetAABB();
    // With position y at 5 and a box from 4 to 7, the top offset is 2, the bottom offset -1, the
    // height 3 and the centre offset 0.5. The offsets are not refreshed here when the body turns
    // later.
    leftOffset = box.min.x - position.x;
    rightOffset = box.max.x - position.x;
    topOffset = box.max.y - position.y;
    bottomOffset = box.min.y - position.y;
    centerOffset = {(leftOffset + rightOffset) * 0.5f, (bottomOffset + topOffset) * 0.5f};
}

bool LevelObject::CollideRect(physics::Vector2 min, physics::Vector2 max) const {
    return body != nullptr && body->CollideRect(min, max);
}

bool LevelObject::CollideCircle(physics::Vector2 center, float radius) const {
    return body != nullptr && body->CollideCircle(center, radius);
}

// --- display and scene object ---

void LevelObject::WriteDisplayPosition() {
    // Depth is written as 0, so the layer that Init gave the transform lasts only until the first
    // unlocked write.
    if (engine::Transform* t = GetTransform()) t->SetLocalPosition({displayPosition.x, displayPosition.y, 0.0f});
}

void LevelObject::SetLockDisplay(bool value) {
    if (lockDisplay == value) return;
    lockDisplay = value;
    // Catches up at once with the position computed while locked, without waiting for the next
    // SyncPosition.
    if (!lockDisplay) WriteDisplayPosition();
}

// Afterwards Unspawn finds no scene object to return or destroy, so its fate is up to the caller.
// The template-pool entry stays with the actor.
engine::SceneObject* LevelObject::DetachSceneNode() {
    engine::SceneObject* node = sceneNode.Get();
    sceneNode.Reset();
    transform = nullptr;
    return node;
}

void LevelObject::SetParent(engine::Transform* parent) {
    if (engine::SceneObject* node = sceneNode.Get()) node->SetParent(parent != nullptr ? &parent->Owner() : nullptr);
}

// --- the off-screen arrow ---

void LevelObject::SpawnNoticeArrow(std::string_view templateName, float maxDisplayDistance) {
    // One arrow at a time: while one exists, a further call is ignored, including its template and
    // distance.
    if (arrow) return;
    Game* game = Game::Instance();
    engine::Transform* arrowTransform = game != nullptr ? game->AddCameraRightBoundArrow(templateName) : nullptr;
    if (arrowTransform == nullptr) return;
    arrow = std::make_unique<NoticeArrow>(arrowTransform, position.x);
    // Hidden until PostUpdate has measured the distance, so an actor still too far away does not
    // flash its arrow.
    arrow->SetVisible(false);
    arrow->SetMaxDisplayDistance(maxDisplayDistance);
}

void LevelObject::DestroyArrow() {
    if (!arrow) return;
    arrow->Unspawn();
    arrow.reset();
}

// --- named properties ---

bool LevelObject::HasObjectProperty(std::string_view key) const { return properties.find(key) != properties.end(); }

// Logs a missing key as an error, so ask HasObjectProperty first about an optional one. The
// pointer leads into the map and must not be kept past Reset, which hands the node on for reuse.
const std::string* LevelObject::FindObjectProperty(std::string_view key) const {
    const auto found = properties.find(key);
    if (found != properties.end()) return &found->second;
    ReportBadProperty(key, "is missing");
    return nullptr;
}

void LevelObject::ReportBadProperty(std::string_view key, std::string_view what) const {
    engine::Log::Error("[LevelObject] " + name + ": property \"" + std::string(key) + "\" " + std::string(what));
}

std::string LevelObject::GetObjectProperty(std::string_view key, std::string_view fallback) const {
    const std::string* text = FindObjectProperty(key);
    return text != nullptr ? *text : std::string(fallback);
}

// A missing key is logged by FindObjectProperty and unreadable text here, so each failed read
// leaves one message. T ties the fallback and the parser to the same type.
template <class T>
T LevelObject::ParsedProperty(std::string_view key, T fallback, std::optional<T> (*parse)(std::string_view),
                              std::string_view kind) const {
    const std::string* text = FindObjectProperty(key);
    if (text == nullptr) return fallback;
    if (std::optional<T> value = parse(*text)) return *value;
    ReportBadProperty(key, "is not " + std::string(kind) + ": \"" + *text + "\"");
    return fallback;
}

int LevelObject::GetObjectPropertyAsInt(std::string_view key, int fallback) const {
    return ParsedProperty(key, fallback, &ParseInt, "an integer");
}

float LevelObject::GetObjectPropertyAsFloat(std::string_view key, float fallback) const {
    return ParsedProperty(key, fallback, &ParseFloat, "a number");
}

engine::Color LevelObject::GetObjectPropertyAsColor(std::string_view key, engine::Color fallback) const {
    return ParsedProperty(key, fallback, &ParseColor, "a colour");
}

std::vector<std::string> LevelObject::GetObjectPropertyAsStringArray(std::string_view key) const {
    const std::string* text = FindObjectProperty(key);
    // A missing key gives an empty list, but a key with empty text gives a list holding one empty
    // string.
    return text != nullptr ? SplitList(*text) : std::vector<std::string>{};
}

std::optional<int> LevelObject::ParseInt(std::string_view text) { return engine::Invariant::ParseInt(text); }

std::optional<float> LevelObject::ParseFloat(std::string_view text) { return engine::Invariant::ParseFloat(text); }

std::optional<engine::Color> LevelObject::ParseColor(std::string_view text) {
    const std::vector<std::string> parts = SplitList(text);
    if (parts.size() < 3) return std::nullopt;
    // Alpha starts at 255, so three components give an opaque colour: "255,128,0" becomes about
    // (1, 0.502, 0, 1).
    float channels[4] = {0.0f, 0.0f, 0.0f, 255.0f};
    // Pieces after the fourth are not even parsed, so text there cannot make the colour fail,
    // while one bad piece among the first four rejects it whole.
    const std::size_t used = std::min<std::size_t>(parts.size(), 4);
    for (std::size_t i = 0; i < used; ++i) {
        std::optional<float> value = engine::Invariant::ParseFloat(parts[i]);
        if (!value) return std::nullopt;
        channels[i] = *value;
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

std::vector<std::string> LevelObject::SplitList(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, comma - start));
        // After a trailing comma this equals the text's length, which is still a valid start: the
        // next round finds no comma and adds an empty piece. "a,,b," gives "a", "", "b" and "".
        start = comma + 1;
    }
}
