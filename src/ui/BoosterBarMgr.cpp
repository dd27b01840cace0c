/*
 * Manages a fixed pool of booster icons stacked in a column. Awake finds the cameras and canvas
 * and fills the pool with inactive icons, where inactive means free. AddBooster first tries to
 * restart an icon already showing that kind, then takes the first free slot, derives its positions
 * from the slot number and shows it. Removal only asks active icons to hide; a slot counts as free
 * again once its icon reports itself inactive.
 */
#include "ui/BoosterBarMgr.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"

// The bar that woke last; empty before the first Awake and after that bar is destroyed.
engine::Ref<BoosterBarMgr> BoosterBarMgr::instance;

namespace {

// Accepts only an array of exactly two numbers: [40, -40] is read, while [40] or ["a", 1] gives
// the fallback.
engine::Vector2 ReadVector2(const nlohmann::json& fields, const char* key, engine::Vector2 fallback) {
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The camera on the scene object of that name anywhere in the loaded scenes.
engine::Camera* CameraNamed(std::string_view name) {
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
        if (camera->Owner().Name() == name) return camera;
    }
    return nullptr;
}

}  // namespace

void BoosterBarMgr::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    SpaceBetweenItems = fields.value("SpaceBetweenItems", SpaceBetweenItems);
    HideOffset = ReadVector2(fields, "HideOffset", HideOffset);
    TopOffset = ReadVector2(fields, "TopOffset", TopOffset);
}

void BoosterBarMgr::Awake() {
    instance = this;
    // The world is seen through the main camera. A screen-space interface has no camera of its own, and its
    // canvas is the one the bar sits on when no object is named so.
    mainCamera = CameraNamed("MainCamera");
    if (!mainCamera) mainCamera = engine::Camera::Main();
    UICamera = CameraNamed("UICamera");
    engine::SceneObject* canvasObject = engine::SceneObject::Find("Canvas");
    canvas = canvasObject != nullptr ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) canvas = engine::Canvas::RootOf(Owner());

    for (int i = 0; i < m_totalBooster; ++i) {
        engine::SceneObject* icon = engine::Template::Instantiate(ITEM_TEMPLATE, &Owner());
        BoosterItem* item = icon != nullptr ? icon->GetComponent<BoosterItem>() : nullptr;
        // A slot whose icon could not be made stays empty in the pool. The searches skip empty
        // slots, so the bar carries on with fewer icons.
        if (item == nullptr) {
            engine::Log::Error(std::string("[BoosterBarMgr] ") + ITEM_TEMPLATE + " gives no booster icon");
            if (icon != nullptr) icon->Destroy();
            continue;
        }
        icon->SetActive(false);
        BoosterPool[static_cast<std::size_t>(i)] = item;
    }
}

void BoosterBarMgr::OnDestroy() {
    // A bar replaced by a newer one must not clear the newer one's registration when it is
    // destroyed.
    if (instance.Get() == this) instance.Reset();
}

void BoosterBarMgr::AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                               engine::Vector3 worldPosition) {
    // One icon per kind: a second start only restarts its time.
    if (RefreshBooster(type, activeTime)) return;

    // The first free slot, so a freed slot is filled again before the ones below it.
    BoosterItem* item = GetAvailableItem();
    // Same search as in GetAvailableItem with nothing changed in between, so the slot belongs to
    // the item, and it is -1 only when item is null.
    const int slot = GetAvailableSlot();
    if (item != nullptr) {
        // With the default offsets and spacing, slot 2 shows at (40, -40 - 2 * 80) = (40, -200)
        // and hides at (-120, -200), to the left at the same height.
        const engine::Vector2 display{TopOffset.x, TopOffset.y - static_cast<float>(slot) * SpaceBetweenItems};
        const engine::Vector2 hide = display + HideOffset;
        const engine::Vector2 start = appearType == BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND
                                          ? CanvasToBar(WorldPositionToCanvas(worldPosition))
                                          : hide;
        // Kind, slot, positions and time are all set before Show, so a reused icon does not appear
        // with what its previous effect left behind.
        item->SetBoosterType(type);
        item->SetSlot(slot);
        item->SetTransitionPos(start, display, hide);
        item->SetActiveTime(activeTime);
        item->Show();
    }
    ++m_ActiveBooster;
}

void BoosterBarMgr::RemoveBooster(UI_BOOSTER_TYPE type) {
    for (const auto& ref : BoosterPool) {
        BoosterItem* item = ref.Get();
        if (item != nullptr && item->IsActive() && item->GetBoosterType() == type) item->Hide();
    }
    --m_ActiveBooster;
}

void BoosterBarMgr::RemoveAll() {
    for (const auto& ref : BoosterPool) {
        if (BoosterItem* item = ref.Get(); item != nullptr && item->IsActive()) item->Hide();
    }
    m_ActiveBooster = 0;
}

// Only the time changes, so the icon keeps its slot and position. False means no active icon has
// this kind, which sends AddBooster on to a free slot.
bool BoosterBarMgr::RefreshBooster(UI_BOOSTER_TYPE type, float activeTime) {
    for (const auto& ref : BoosterPool) {
        BoosterItem* item = ref.Get();
        if (item != nullptr && item->IsActive() && item->GetBoosterType() == type) {
            item->SetActiveTime(activeTime);
            return true;
        }
    }
    return false;
}

BoosterItem* BoosterBarMgr::GetAvailableItem() const {
    const int slot = GetAvailableSlot();
    // The check must precede the cast, which would turn -1 into a huge index.
    return slot >= 0 ? BoosterPool[static_cast<std::size_t>(slot)].Get() : nullptr;
}

// Scans from slot 0 up: with 0 and 2 in use it returns 1. The result is -1 when no slot holds an
// inactive icon.
int BoosterBarMgr::GetAvailableSlot() const {
    for (int i = 0; i < m_totalBooster; ++i) {
        const BoosterItem* item = BoosterPool[static_cast<std::size_t>(i)].Get();
        if (item != nullptr && !item->IsActive()) return i;
    }
    return -1;
}

engine::Vector2 BoosterBarMgr::WorldPositionToCanvas(engine::Vector3 worldPosition) const {
    const engine::Camera* camera = mainCamera.Get();
    const engine::Canvas* on = canvas.Get();
    // Without a camera or canvas the result is the zero point, not an error.
    if (camera == nullptr || on == nullptr) return {};
    return on->WorldToCanvas(*camera, worldPosition);
}

engine::Vector2 BoosterBarMgr::CanvasToBar(engine::Vector2 canvasPoint) const {
    const engine::Canvas* on = canvas.Get();
    if (on == nullptr) return {};
    // The canvas's world space is the screen; with a camera of its own it would be that camera's view, which a
    // screen-space interface does not have.
    const engine::Vector3 screen = on->Owner().GetTransform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
    return Owner().GetTransform().InverseTransformPoint(screen).XY();
}

BoosterItem* BoosterBarMgr::Item(int index) const {
    // Null for an index outside the pool as well as for a slot left empty.
    return index >= 0 && index < POOL_SIZE ? BoosterPool[static_cast<std::size_t>(index)].Get() : nullptr;
}
