#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/BoosterItem.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

// The heads-up display's column of booster icons, one per active effect. Its six icons are made once, when the
// HUD is built, and reused for the whole game: a slot keeps its place while the others come and go, so a freed
// slot is the first to be filled again and the column is never closed up.
class BoosterBarMgr : public engine::Behaviour {
public:
    static constexpr int POOL_SIZE = 6;
    static constexpr const char* ITEM_TEMPLATE = "UI/BoosterItem";

    float SpaceBetweenItems = 80.0f;
    engine::Vector2 HideOffset{-160.0f, 0.0f};
    engine::Vector2 TopOffset{40.0f, -40.0f};

    static BoosterBarMgr* Instance() { return instance.Get(); }

    // Fields: "SpaceBetweenItems", "HideOffset" and "TopOffset" ([x, y], in the bar's own units from its pivot).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // Restarts the icon of that kind when one shows, else brings a new one in (nothing shows when all six are
    // in use). A time below 0 makes an endless icon; a world position is where FLY_FROM_GROUND starts.
    void AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                    engine::Vector3 worldPosition);
    void RemoveBooster(UI_BOOSTER_TYPE type);
    void RemoveAll();
    bool RefreshBooster(UI_BOOSTER_TYPE type, float activeTime);
    BoosterItem* GetAvailableItem() const;
    int GetAvailableSlot() const;
    // A world point seen by the main camera, in the canvas's units from its pivot.
    engine::Vector2 WorldPositionToCanvas(engine::Vector3 worldPosition) const;

    // --- what tests read ---
    BoosterItem* Item(int index) const;
    int ActiveBoosterCount() const { return m_ActiveBooster; }

private:
    // A canvas point in the bar's own units, where its icons are placed.
    engine::Vector2 CanvasToBar(engine::Vector2 canvasPoint) const;

    static engine::Ref<BoosterBarMgr> instance;
    std::array<engine::Ref<BoosterItem>, POOL_SIZE> BoosterPool;
    int m_totalBooster = POOL_SIZE;
    int m_ActiveBooster = 0;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::Canvas> canvas;
};

REGISTER_COMPONENT(BoosterBarMgr);
