#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Marks the hero standing in the main menu before a run: his scene object is made from the hero's template with
// no level object behind it, and the run takes it over as the playable hero. His menu faces come with the looks.
class PlayerMenuController : public engine::Behaviour {};

REGISTER_COMPONENT(PlayerMenuController);
