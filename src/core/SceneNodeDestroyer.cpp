#include "core/SceneNodeDestroyer.h"
