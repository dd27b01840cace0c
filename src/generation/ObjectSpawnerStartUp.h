#pragma once

#include <span>

namespace engine {
class SceneObject;
}

// The object spawner's start-up table: the template pools it makes while the game loads, in order, and where
// the definitions of the common kinds and the unpooled effects are loaded between them.
struct ObjectSpawnerStartUp {
    struct Step {
        enum class Kind { POOL, PRELOAD, GENERIC };
        // Idle pool instances wait under the environment node or under the spawner's own pool root.
        enum class Parent { POOL_ROOT, ENVIRONMENT };
        // GENERIC: the effects folder. MODEL: the low-model-quality folder on devices that need it, else the
        // level objects' folder.
        enum class Folder { LEVEL_OBJECTS, MODEL, GENERIC };

        Kind kind = Kind::POOL;
        // Only when the quality profile has effects on.
        bool effectsOnly = false;
        // The template of a pool or an unpooled effect, or the object whose definition is preloaded.
        const char* name = "";
        int initialSize = 0;
        int maxSize = -1;  // idle instances kept at most; -1 for no limit
        Parent parent = Parent::POOL_ROOT;
        Folder folder = Folder::LEVEL_OBJECTS;
        bool hasEnvMapper = false;
        // Run on an instance as it comes back to its pool.
        void (*reset)(engine::SceneObject&) = nullptr;
    };

    static std::span<const Step> Steps();
    // The folder a step's templates come from under the current quality profile.
    static const char* FolderOf(Step::Folder folder);
};
