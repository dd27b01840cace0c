/*
 * Reads the flag from the scene data; an absent field leaves it unchanged.
 */
#include "core/BoolHolder.h"

#include <nlohmann/json.hpp>

void BoolHolder::ReadFields(const nlohmann::json& fields) { value = fields.value("value", value); }
