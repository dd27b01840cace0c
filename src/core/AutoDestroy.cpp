/*
 * Each enabling starts a routine that waits, then destroys the owner; a missing TimeToDestroy
 * field keeps the current delay.
 */
#include "core/AutoDestroy.h"

#include <nlohmann/json.hpp>

void AutoDestroy::ReadFields(const nlohmann::json& fields) {
    TimeToDestroy = fields.value("TimeToDestroy", TimeToDestroy);
}

void AutoDestroy::OnEnable() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroy::DestroyLater() {
    co_await engine::WaitSeconds{TimeToDestroy};
    Owner().Destroy();
}
