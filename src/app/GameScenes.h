#pragma once

// Registers the builders of the scenes "boot" and "game"; each, started alone, brings in the other.
void RegisterGameScenes();
