/*
 * Fills a hero definition from JSON, base fields first; a key the document lacks leaves its field
 * unchanged, because the field's current value is passed as the default.
 */
#include "actors/PlayerDef.h"

#include <nlohmann/json.hpp>

void PlayerDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    speed = document.value("speed", speed);
    jumpHeight = document.value("jumpHeight", jumpHeight);
    airJumpCount = document.value("airJumpCount", airJumpCount);
    airJumpHeight = document.value("airJumpHeight", airJumpHeight);
    dashDistance = document.value("dashDistance", dashDistance);
    dashSpeed = document.value("dashSpeed", dashSpeed);
    jumpDownSpeed = document.value("jumpDownSpeed", jumpDownSpeed);
}
