#include "ui/TopBar.h"

// The marker has no work of its own; this file gives its registration a place to live.
