/*
 * Runs one booster icon through its flight in, its countdown and its flight out, all stepped by
 * Update. A caller sets the kind, the three positions and the time, then calls Show. While
 * isActive holds and the icon is not endless, Update takes time off, repaints the ring and calls
 * Hide itself at zero. Hide clears isActive but leaves the object on for the flight out, and the
 * landing then calls Deactivate. Both flights share one set of transition fields, so starting one
 * replaces the other.
 */
#include "ui/BoosterItem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/render/Material.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "ui/BoosterRing.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* WHO = "BoosterItem";
constexpr const char* RING_SHADER = "UI/Ring";
}  // namespace

// A key missing from the template keeps the default set in the header; text where a number belongs
// makes the JSON library's value() throw.
void BoosterItem::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    imagePath = ui_binding::ReadString(fields, "Image");
    circlePath = ui_binding::ReadString(fields, "Circle");
    glowPath = ui_binding::ReadString(fields, "GlowEffect");
    GlowRotateSpeed = fields.value("GlowRotateSpeed", GlowRotateSpeed);
    Inner = fields.value("Inner", Inner);
    Outer = fields.value("Outer", Outer);
    PercentFixTop = fields.value("PercentFixTop", PercentFixTop);
    PercentBlur = fields.value("PercentBlur", PercentBlur);
    transitionTotalTime = fields.value("transitionTotalTime", transitionTotalTime);
}

void BoosterItem::Awake() {
    Image = ui_binding::FindComponent<engine::Image>(Owner(), imagePath, WHO);
    Circle = ui_binding::FindComponent<engine::Image>(Owner(), circlePath, WHO);
    GlowEffect = ui_binding::Find(Owner(), glowPath, WHO);
    // Each icon empties its own ring, so each gets its own copy of the material, made once.
    if (engine::Image* circle = Circle.Get()) {
        matLocal = circle->material ? std::make_shared<engine::Material>(*circle->material)
                                    : std::make_shared<engine::Material>(RING_SHADER);
        // These four values are written once here; later ring updates change only the fraction and
        // the head.
        matLocal->SetFloat(booster_ring::INNER, Inner);
        matLocal->SetFloat(booster_ring::OUTER, Outer);
        matLocal->SetFloat(booster_ring::PERCENT_FIX_TOP, PercentFixTop);
        matLocal->SetFloat(booster_ring::PERCENT_BLUR, PercentBlur);
        circle->material = matLocal;
    }
    if (engine::SceneObject* glow = GlowEffect.Get()) glow->SetActive(false);
}

void BoosterItem::SetBoosterType(UI_BOOSTER_TYPE kind) {
    type = kind;
    if (const UIManager* ui = UIManager::Instance()) ui_binding::ShowSprite(Image.Get(), ui->GetBoosterSprite(kind));
}

void BoosterItem::SetTransitionPos(engine::Vector2 start, engine::Vector2 display, engine::Vector2 hide) {
    startPosition = start;
    displayPosition = display;
    hidePosition = hide;
}

void BoosterItem::SetActiveTime(float time) {
    isInfinity = time < 0.0f;
    // Endless is stored as 1 of 1, which gives UpdateRing a full fraction without a special case.
    activeTime = totalActiveTime = isInfinity ? 1.0f : time;
    // An endless icon no longer counts down, so its ring must be full from now on.
    UpdateRing();
}

void BoosterItem::Show() {
    Owner().SetActive(true);
    // The flight first moves the icon in Update, so it is put at its start now rather than left
    // where it last stood.
    Place(startPosition);
    UpdateRing();
    isActive = true;
    // The time must be set by now: with none left and the icon not endless, the next Update would
    // send it straight out again.
    FlyTo(startPosition, displayPosition);
    isActiveGlow = true;
    if (engine::SceneObject* glow = GlowEffect.Get()) glow->SetActive(true);
}

void BoosterItem::Hide() {
    isActive = false;
    // A flight in may still be under way, so the icon jumps to its slot and the way out has a
    // fixed start.
    Place(displayPosition);
    FlyTo(displayPosition, hidePosition);
}

void BoosterItem::Update() {
    const float dt = engine::Time::DeltaTime();

    // The glow turns while it shows.
    if (isActiveGlow) {
        if (engine::SceneObject* glow = GlowEffect.Get()) {
            engine::Transform& t = glow->GetTransform();
            t.SetLocalRotation(t.LocalRotation() - GlowRotateSpeed * dt);
        }
    }

    // The flight in or out.
    if (isInTransition) {
        transitionTime += dt;
        // Testing this first also keeps a total time of zero away from the division below.
        if (transitionTime >= transitionTotalTime) {
            isActiveGlow = false;
            if (engine::SceneObject* glow = GlowEffect.Get()) glow->SetActive(false);
            Place(transitionEnd);
            isInTransition = false;
            // Only Hide clears isActive, so a landing without it is the end of the flight out.
            if (!isActive) {
                Deactivate();
                return;
            }
        } else {
            // With 0.05 of 0.2 seconds gone, t is 0.25 and the icon stands a quarter of the way
            // along.
            const float t = transitionTime / transitionTotalTime;
            Place(transitionStart + (transitionEnd - transitionStart) * t);
        }
    }

    // An icon on its way out must stop here, or Hide would run again each frame and restart its
    // flight.
    if (!isActive || isInfinity) return;
    // A dash or shield that ended early takes its icon with it in the same frame.
    const Game* game = Game::Instance();
    if (type == UI_BOOSTER_TYPE::DASH && (game == nullptr || !game->IsPlayerDashing())) activeTime = 0.0f;
    if (type == UI_BOOSTER_TYPE::SHIELD && (game == nullptr || !game->IsPlayerInvincible())) activeTime = 0.0f;
    if (activeTime > 0.0f) activeTime -= dt;
    if (activeTime <= 0.0f) {
        activeTime = 0.0f;
        Hide();
    }
    // This also runs after Hide, so an icon whose time is up flies out with an empty ring.
    UpdateRing();
}

engine::Vector2 BoosterItem::Position() const {
    const engine::RectTransform* box = Owner().GetRectTransform();
    return box != nullptr ? box->anchoredPosition : engine::Vector2{};
}

void BoosterItem::UpdateRing() {
    if (!matLocal) return;
    // With 2 of 8 seconds left the fraction is 0.25; a total of zero, as Deactivate leaves it,
    // gives 0 instead of a division by zero.
    const float percent = totalActiveTime > 0.0f ? std::clamp(activeTime / totalActiveTime, 0.0f, 1.0f) : 0.0f;
    booster_ring::Update(*matLocal, percent, Inner, Outer);
}

void BoosterItem::Place(engine::Vector2 position) {
    if (engine::RectTransform* box = Owner().GetRectTransform()) box->anchoredPosition = position;
}

void BoosterItem::FlyTo(engine::Vector2 from, engine::Vector2 to) {
    transitionStart = from;
    transitionEnd = to;
    transitionTime = 0.0f;
    isInTransition = true;
}

void BoosterItem::Deactivate() {
    Owner().SetActive(false);
    activeTime = totalActiveTime = 0.0f;
    transitionTime = 0.0f;
}
