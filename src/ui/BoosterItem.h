#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Material;
class SceneObject;
}  // namespace engine

// The heads-up display's booster icons.
enum class UI_BOOSTER_TYPE : int { SHIELD = 0, HELI = 1, DASH = 2, DBCOIN = 3, AIRSTRIKE = 4, FULLDASH = 5, END = 6 };

// One icon of the booster bar: a booster's picture in a ring that empties as its time runs out. It flies into
// its slot with a turning glow, counts down on the game's scaled time, and flies out when its time is up (or at
// once when the hero's dash or shield it stands for has ended). An endless icon keeps a full ring.
class BoosterItem : public engine::Behaviour {
public:
    enum class APPEAR_TYPE : int { FLY_FROM_LEFT = 0, FLY_FROM_GROUND = 1 };

    float GlowRotateSpeed = 3.0f;  // degrees a second, clockwise on screen
    float Inner = 0.4f;            // ring radii, as fractions of the ring's box (0.5 is its edge)
    float Outer = 0.5f;
    float PercentFixTop = 0.02f;
    float PercentBlur = 0.3f;
    float transitionTotalTime = 0.2f;

    // Fields: the paths of "Image" (the booster's picture), "Circle" (the ring image, whose material is copied)
    // and "GlowEffect"; "GlowRotateSpeed", "Inner", "Outer", "PercentFixTop", "PercentBlur",
    // "transitionTotalTime".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    bool IsActive() const { return isActive; }
    UI_BOOSTER_TYPE GetBoosterType() const { return type; }
    float GetTimeActive() const { return activeTime; }
    int GetCurrentSlot() const { return slot; }
    void SetSlot(int value) { slot = value; }
    void SetBoosterType(UI_BOOSTER_TYPE kind);
    void SetTransitionPos(engine::Vector2 start, engine::Vector2 display, engine::Vector2 hide);
    // Restarts the time left; below 0 the icon is endless (a full ring that never empties).
    void SetActiveTime(float time);

    // Into the bar: shown at its start, flying to its slot with the glow on.
    void Show();
    // Out of the bar: no longer in use, flying from its slot to where it hides.
    void Hide();

    // --- what tests and the bar read ---
    bool IsInfinity() const { return isInfinity; }
    bool IsInTransition() const { return isInTransition; }
    bool IsGlowing() const { return isActiveGlow; }
    float TotalActiveTime() const { return totalActiveTime; }
    engine::Vector2 DisplayPosition() const { return displayPosition; }
    engine::Vector2 HidePosition() const { return hidePosition; }
    engine::Vector2 StartPosition() const { return startPosition; }
    // Where the icon stands in the bar now.
    engine::Vector2 Position() const;
    // The icon's own copy of the ring material.
    const engine::Material* RingMaterial() const { return matLocal.get(); }

private:
    void UpdateRing();
    void Place(engine::Vector2 position);
    void FlyTo(engine::Vector2 from, engine::Vector2 to);
    void Deactivate();

    UI_BOOSTER_TYPE type = UI_BOOSTER_TYPE::END;
    engine::Ref<engine::Image> Image;
    bool isActive = false;
    float activeTime = 0.0f;
    float totalActiveTime = 0.0f;
    bool isInfinity = false;
    int slot = -1;
    engine::Ref<engine::SceneObject> GlowEffect;
    engine::Ref<engine::Image> Circle;
    std::shared_ptr<engine::Material> matLocal;
    engine::Vector2 startPosition, displayPosition, hidePosition;
    engine::Vector2 transitionStart, transitionEnd;
    float transitionTime = 0.0f;
    bool isInTransition = false;
    bool isActiveGlow = false;
    std::string imagePath, circlePath, glowPath;
};

REGISTER_COMPONENT(BoosterItem);
