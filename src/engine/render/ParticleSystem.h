#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A simple emitter: particles born at a rate and in bursts from a point, circle, cone or box, flying at a
// start speed under optional gravity, shrinking or fading to their end values over their life. It advances
// by the frame's scaled time (or real time when asked), and Simulate steps it by hand. Its own seeded
// generator keeps effects from drawing on the game's random numbers, so effects on or off replay the same run.
class ParticleSystem : public Renderer {
public:
    enum class EmitShape { POINT, CIRCLE, CONE, BOX };
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    struct Particle {
        Vector3 position;  // in the system's space (local unless worldSpace)
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;  // world units across
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool worldSpace = false;
    bool useUnscaledTime = false;
    // Emission and shape.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    EmitShape emitShape = EmitShape::CONE;
    float shapeRadius = 0.5f;
    float shapeAngle = 25.0f;  // degrees either side of up, for the cone
    Vector2 boxSize{1.0f, 1.0f};
    // Over the life of each particle.
    float endSizeMultiplier = 1.0f;
    Color endColor = Color::White();  // multiplies the start colour at the end of life
    std::shared_ptr<Sprite> sprite;
    std::uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    // Stops emitting; the particles in flight live out their lives unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Steps the system by seconds (children too when asked), from time 0 when restarting. Afterwards it is
    // paused, as the frame must not step it a second time; Play resumes it.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const;
    bool IsAlive() const { return IsEmitting() || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    float Time() const { return time; }

    // The frame's step (the presentation step calls it for every system).
    void FrameStep(float scaledDelta, float unscaledDelta);
    static const std::vector<ParticleSystem*>& All();

    void Draw(const CameraView& view, std::vector<DrawCommand>& out) const override;
    // Fields: the settings above by name ("emitShape": "Point"/"Circle"/"Cone"/"Box", "bursts": [[t, n]],
    // "sprite": a path, colours as arrays).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::vector<ParticleSystem*> WithChildren(bool withChildren);
    void Advance(float seconds);
    void Spawn();
    float Random01();

    std::vector<Particle> particles;
    bool playing = false;
    bool paused = false;
    bool stopped = false;  // emission stopped by hand
    float time = 0.0f;     // since play, delay included
    float emitCarry = 0.0f;
    std::uint32_t rng = 1;
    bool rngSeeded = false;
};

REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
