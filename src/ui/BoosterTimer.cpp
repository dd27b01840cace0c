/*
 * Polls the game each frame and shows the gauge's objects while the hero dashes, feeding his dash
 * percentage to the ring material. Awake finds the material and objects, Start writes the fixed
 * ring settings, and Update then changes only the fraction and the head. A missing ring image
 * leaves Mat empty, and the objects are still shown and hidden.
 */
#include "ui/BoosterTimer.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "ui/BoosterRing.h"
#include "ui/UIBinding.h"

namespace {
constexpr const char* WHO = "BoosterTimer";
}

void BoosterTimer::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    matPath = ui_binding::ReadString(fields, "Mat");
    if (const auto childs = fields.find("Childs"); childs != fields.end() && childs->is_array()) {
        for (const auto& path : *childs) {
            // Entries that are not strings are skipped, and the paths are only resolved in Awake.
            if (path.is_string()) childPaths.push_back(path.get<std::string>());
        }
    }
    Inner = fields.value("Inner", Inner);
    Outer = fields.value("Outer", Outer);
    PercentFixTop = fields.value("PercentFixTop", PercentFixTop);
}

void BoosterTimer::Awake() {
    if (engine::Image* ring = ui_binding::FindComponent<engine::Image>(Owner(), matPath, WHO)) {
        if (!ring->material) ring->material = std::make_shared<engine::Material>("UI/Ring");
        // The material is shared with the image, not copied, so what is written to Mat shows on
        // the image directly.
        Mat = ring->material;
    }
    for (const std::string& path : childPaths) Childs.emplace_back(ui_binding::Find(Owner(), path, WHO));
    // Hidden until the hero dashes.
    SetShown(false);
}

void BoosterTimer::Start() {
    if (!Mat) return;
    Mat->SetFloat(booster_ring::INNER, Inner);
    Mat->SetFloat(booster_ring::OUTER, Outer);
    Mat->SetFloat(booster_ring::PERCENT_FIX_TOP, PercentFixTop);
}

void BoosterTimer::Update() {
    const Game* game = Game::Instance();
    if (game != nullptr && game->IsPlayerDashing()) {
        // The objects are switched only when the state changes, while the ring is updated on each
        // dashing frame.
        if (!isActive) SetShown(true);
        if (Mat) booster_ring::Update(*Mat, game->GetPlayerDashPercentage(), Inner, Outer);
    } else if (isActive) {
        SetShown(false);
    }
}

void BoosterTimer::SetShown(bool shown) {
    isActive = shown;
    for (const auto& child : Childs) {
        if (engine::SceneObject* object = child.Get()) object->SetActive(shown);
    }
}
