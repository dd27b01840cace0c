#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LinkManagerItem.h"
#include "core/NoticeArrow.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "physics/Vector2.h"

class AnimationExtraInfo;
class ObjectDef;
class TemplatePoolObject;

namespace physics {
class Body;
class Shape;
class ShapeDef;
struct CollisionInfo;
}  // namespace physics

// The base of every simulated actor of a run. It joins the scene object that shows the actor, the optional
// physics body the world steps, and the kind's own logic, which subclasses add through the virtual operations.
// It keeps the simulated positions of the last two steps and shows a blend of them, keeps its bounds for the
// spawn window, reads design values from its definition and named properties, and records the spawner lists
// that hold it so that it leaves all of them at once.
class LevelObject : public engine::Object {
public:
    // The kinds, one record pool each in the object spawner.
    enum class PoolType : int {
        LEVEL_OBJECT = 0,
        FALLING_PLATFORM,
        GUN_BULLET,
        AIR_STRIKE_BOMB,
        LASER_BEAM,
        NET,
        EXPLOSION,
        MEDAL,
        ROCK,
        ELECTRIC_ROD,
        ALIEN,
        BOMBER_ENEMY,
        DIGGER_ENEMY,
        JUMPER_ENEMY,
        HOPPER_ENEMY,
        HANGER_ENEMY,
        BIKER_ENEMY,
        UFO_PATROL_ENEMY,
        NET_THROWER_ENEMY,
        HAMMER_SWINGER_ENEMY,
        BULLET_EATER,
        SPIDER,
        MINE,
        BARREL,
        WHEEL,
        CAGE,
        TELEPORTER,
        ROCKET,
        HIDDEN_BOX,
        MAGNET,
        SHIELD,
        MEDAL_MULTIPLIER,
        DAMAGE_MULTIPLIER,
        ROCKET_BOOSTER,
        AIR_STRIKE_CALLER,
        FRENZY_BOOSTER,
        DESTROYABLE_OBSTACLE,
        COMMANDO,
        JEDI,
        KILL_BILL,
        ROBO_COP,
        AGENT,
        SPARTAN_WARRIOR,
        WHEEL_STATIC,
        COUNT
    };
    static std::string_view PoolTypeName(PoolType type);
    static std::optional<PoolType> PoolTypeFromName(std::string_view name);

    // Every kind shares its base's record pools and spawner lists.
    using PoolBase = LevelObject;
    using LinkItem = LinkManagerItem<LevelObject*>;
    using ListNode = LinkItem::Node;
    using MarkUnspawnCallback = std::function<void(LevelObject&)>;
    using Properties = std::map<std::string, std::string, std::less<>>;

    // The body's category and mask until a kind sets its own: scenery that meets the hero, enemies, pickups
    // and obstacles.
    static constexpr int DEFAULT_MASK = 62;

    LevelObject();
    ~LevelObject() override;

    // --- the twenty operations kinds override, in slot order ---
    virtual void Reset();
    virtual void SetSceneNode(engine::SceneObject* node);
    virtual void SwapSceneNode(engine::SceneObject* next);
    virtual void SetupBody();
    virtual void SyncPosition(float ratio);
    virtual void Run(float dt);
    virtual void PostRun(float dt);
    virtual void Update(float dt);
    virtual void PostUpdate();
    virtual void InitSectionProperties(const std::vector<std::string>& sectionProperties);
    virtual void InitObjectDef(const ObjectDef& definition);
    virtual void CreateBody(const ObjectDef& definition);
    virtual void InitAnimationExtraInfo(std::shared_ptr<const AnimationExtraInfo> info);
    virtual void PostInit();
    // Spawn-time set-up. Rotation comes in degrees; definition and section properties may be none.
    virtual void Init(engine::SceneObject* node, const ObjectDef* definition, physics::Vector2 origMinBound,
                      physics::Vector2 origMaxBound, physics::Vector2 initPosition, float initRotation,
                      physics::Vector2 initScale, int layer, const std::vector<std::string>* sectionProperties);
    virtual void Unspawn();
    virtual void MarkUnspawn();
    virtual physics::Shape* CreateShape(const physics::ShapeDef& shapeDef);
    virtual bool CallEvent(const std::string& name);
    virtual bool GetHit(int damage, const physics::CollisionInfo& info);

    // --- positions ---
    physics::Vector2 GetPosition() const { return position; }
    physics::Vector2 GetOldPosition() const { return oldPosition; }
    physics::Vector2 GetDisplayPosition() const { return displayPosition; }
    physics::Vector2 GetCenterOffset() const { return centerOffset; }
    physics::Vector2 GetCenterPosition() const { return position + centerOffset; }
    float GetRotation() const { return rotation; }
    physics::Vector2 GetScale() const { return scale; }
    // Moves the simulated position (and the body) without touching the previous one.
    void Move(physics::Vector2 newPosition);
    // A teleport: both simulated positions and the display jump there.
    void SetPosition(physics::Vector2 newPosition);
    physics::Vector2 GetVelocity() const;
    void SetVelocity(physics::Vector2 velocity);
    float GetMass() const;

    // --- the body box, relative to the position ---
    float GetTopOffset() const { return topOffset; }
    float GetBottomOffset() const { return bottomOffset; }
    float GetLeftOffset() const { return leftOffset; }
    float GetRightOffset() const { return rightOffset; }
    float GetHeight() const { return topOffset - bottomOffset; }
    float GetWidth() const { return rightOffset - leftOffset; }

    void UpdateBound();
    physics::Vector2 GetMinBound() const { return minBound; }
    physics::Vector2 GetMaxBound() const { return maxBound; }

    void SetBody(physics::Body* newBody);
    physics::Body* GetBody() const { return body; }

    // --- flags ---
    void SetEnabled(bool value) { isEnabled = value; }
    bool IsEnabled() const { return isEnabled; }
    bool IsStatic() const { return isStatic; }
    bool ShouldUnspawnOOB() const { return shouldUnspawnOOB; }
    bool NeedUnspawn() const { return needUnspawn; }
    void SetLockDisplay(bool value);
    bool IsDisplayLocked() const { return lockDisplay; }

    // --- the scene object ---
    engine::SceneObject* GetSceneNode() const { return sceneNode.Get(); }
    engine::Transform* GetTransform() const { return sceneNode ? transform : nullptr; }
    const std::string& GetName() const { return name; }
    // Hands the scene object to the caller without destroying it.
    engine::SceneObject* DetachSceneNode();
    void SetParent(engine::Transform* parent);
    void SetTemplatePoolObject(std::shared_ptr<TemplatePoolObject> entry) { templatePoolObject = std::move(entry); }
    const std::shared_ptr<TemplatePoolObject>& GetTemplatePoolObject() const { return templatePoolObject; }
    const std::shared_ptr<const AnimationExtraInfo>& GetAnimationExtraInfo() const { return animationExtraInfo; }

    // --- spawner lists ---
    void SetLinkItem(const LinkItem& item) { linkItem = item; }
    const LinkItem& GetLinkItem() const { return linkItem; }
    void AddLink(ListNode* node) { linkItem.AddLink(node); }
    void RemoveLink(ListNode* node) { linkItem.RemoveLink(node); }
    void SetMarkUnspawnCallback(MarkUnspawnCallback callback) { markUnspawnCallback = std::move(callback); }

    // --- the off-screen arrow ---
    void SpawnNoticeArrow(std::string_view templateName, float maxDisplayDistance);
    void DestroyArrow();
    NoticeArrow* GetArrow() const { return arrow.get(); }

    // --- overlap with the body (false without one) ---
    bool CollideRect(physics::Vector2 min, physics::Vector2 max) const;
    bool CollideCircle(physics::Vector2 center, float radius) const;

    // --- named properties ---
    // A key the actor reads and its data lacks, or text that does not parse, is a data error: it is logged
    // with the object and the key, and the fallback comes back so that the run goes on.
    const Properties& GetProperties() const { return properties; }
    bool HasObjectProperty(std::string_view key) const;
    std::string GetObjectProperty(std::string_view key, std::string_view fallback = {}) const;
    int GetObjectPropertyAsInt(std::string_view key, int fallback = 0) const;
    float GetObjectPropertyAsFloat(std::string_view key, float fallback = 0.0f) const;
    // "r,g,b" or "r,g,b,a", each 0..255; components after the fourth are ignored.
    engine::Color GetObjectPropertyAsColor(std::string_view key, engine::Color fallback = engine::Color::White()) const;
    // Split at every ",", empty pieces kept, nothing trimmed.
    std::vector<std::string> GetObjectPropertyAsStringArray(std::string_view key) const;

    // The parsers behind the getters, for section properties and tools; none when the text does not parse.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<engine::Color> ParseColor(std::string_view text);
    static std::vector<std::string> SplitList(std::string_view text);

protected:
    // The property text, or none after logging that the key is missing.
    const std::string* FindObjectProperty(std::string_view key) const;
    void ReportBadProperty(std::string_view key, std::string_view what) const;

    // Fields in their declared order.
    engine::Ref<engine::SceneObject> sceneNode;
    engine::Transform* transform = nullptr;  // valid while sceneNode reads as live
    std::shared_ptr<const AnimationExtraInfo> animationExtraInfo;
    physics::Body* body = nullptr;
    bool useCCD = false;
    Properties properties;
    // The map's nodes from earlier lives of this record. Pooled records take the same kind again and again, so
    // refilling these keeps a spawn off the heap once the record has lived once.
    std::vector<Properties::node_type> spareProperties;
    std::string name;
    std::shared_ptr<TemplatePoolObject> templatePoolObject;
    bool isEnabled = true;
    bool isStatic = true;
    bool needUnspawn = false;
    MarkUnspawnCallback markUnspawnCallback;
    bool shouldUnspawnOOB = true;
    bool lockDisplay = false;
    physics::Vector2 position;
    physics::Vector2 oldPosition;
    float rotation = 0.0f;
    physics::Vector2 scale{1.0f, 1.0f};
    physics::Vector2 objectMinBound;
    physics::Vector2 objectMaxBound;
    physics::Vector2 minBound;
    physics::Vector2 maxBound;
    float leftOffset = 0.0f;
    float rightOffset = 0.0f;
    float topOffset = 0.0f;
    float bottomOffset = 0.0f;
    physics::Vector2 centerOffset;
    physics::Vector2 displayPosition;
    std::unique_ptr<NoticeArrow> arrow;
    LinkItem linkItem;

private:
    void WriteDisplayPosition();
    // The property read by parse, or the fallback after logging why it could not be.
    template <class T>
    T ParsedProperty(std::string_view key, T fallback, std::optional<T> (*parse)(std::string_view),
                     std::string_view kind) const;
};
