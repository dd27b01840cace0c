/*
 * Simulates particles in small steps and draws each as a square facing the screen. FrameStep and
 * Simulate both lead to Advance, which ages and moves the living particles, removes the dead, then
 * emits new ones through Emit and Spawn; Draw only reads the result. The flags playing, paused and
 * stopped are separate: stopped ends emission while particles fly on, and paused freezes the
 * frame's step. Live systems sit in a shared registry that the presentation step walks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"
#include "engine/render/PresentationStep.h"

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;
// A delta of 0.05 s, for example, runs as one step of 1/30 s and one of about 1/60 s.
constexpr float MAX_STEP = 1.0f / 30.0f;  // long steps are cut so bursts and deaths land where they should

// A function-local static is built on first use, so a system can register whatever the order of
// static initialisation. The pointers don't own their systems, so the destructor has to take its
// own out.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    PresentationStep::Ensure();
    Registry().push_back(this);
    playing = playOnAwake;
}

ParticleSystem::~ParticleSystem() { std::erase(Registry(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

float ParticleSystem::Random01() {
    if (!rngSeeded) {
        // Xorshift can't leave a state of 0 and would return 0 for good, so a zero seed is
        // replaced with a non-zero constant.
        rng = randomSeed == 0 ? 0x9E3779B9u : randomSeed;
        rngSeeded = true;
    }
    // xorshift32: small, fast and the same on every platform.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    if (!withChildren) return {this};
    return Owner().GetComponentsInChildren<ParticleSystem>(true);
}

bool ParticleSystem::IsEmitting() const {
    // Without looping, emission ends at the delay plus the duration: a delay of 1 and a duration
    // of 5 stop it at time 6. Pausing doesn't count here.
    return playing && !stopped && (loop || time < startDelay + duration);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : WithChildren(withChildren)) {
        if (!system->playing || system->stopped) {
            // A stopped system starts its cycle again; a paused one resumes where it was.
            if (system->stopped || !system->IsAlive()) {
                // The cycle restarts but the random generator runs on, so a replay differs from
                // the last one; only Simulate with restart goes back to the seed.
                system->time = 0.0f;
                system->emitCarry = 0.0f;
            }
            system->stopped = false;
        }
        system->playing = true;
        system->paused = false;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* system : WithChildren(withChildren)) {
        // Leaves playing set, because FrameStep must go on moving the particles already in flight.
        system->stopped = true;
        system->paused = false;
        if (clear) system->particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : WithChildren(withChildren)) system->paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : WithChildren(withChildren)) system->particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    for (ParticleSystem* system : WithChildren(withChildren)) {
        if (restart) {
            system->particles.clear();
            system->time = 0.0f;
            system->emitCarry = 0.0f;
            // Makes the next Random01 start again from randomSeed, so the same settings and step
            // give the same picture.
            system->rngSeeded = false;
            system->stopped = false;
        }
        system->playing = true;
        system->paused = false;
        system->Advance(std::max(0.0f, seconds));
        system->paused = true;
    }
}

void ParticleSystem::FrameStep(float scaledDelta, float unscaledDelta) {
    if (!IsPlaying() && particles.empty()) return;
    if (paused) return;
    if (!Owner().ActiveInHierarchy()) return;
    Advance(useUnscaledTime ? unscaledDelta : scaledDelta);
}

void ParticleSystem::Spawn() {
    // At the cap a birth is dropped, not put off: Advance has already taken it out of emitCarry.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle particle;
    // Drawn for every shape, though only POINT and CIRCLE use it. Moving it into those cases would
    // shift the random sequence of the others and change how a given seed plays.
    const float angle = 2.0f * std::numbers::pi_v<float> * Random01();
    Vector3 direction{0.0f, 1.0f, 0.0f};
    switch (emitShape) {
        case EmitShape::POINT:
            direction = {std::cos(angle), std::sin(angle), 0.0f};
            break;
        case EmitShape::CIRCLE: {
            // The square root spreads births evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, inside which lies a quarter of the area. A plain product would
            // crowd the centre.
            const float r = shapeRadius * std::sqrt(Random01());
            direction = {std::cos(angle), std::sin(angle), 0.0f};
            particle.position = direction * r;
            break;
        }
        case EmitShape::CONE: {
            // Maps the draw to -shapeAngle..shapeAngle and then to radians: at 25 degrees, a draw
            // of 0.75 leans 12.5 degrees to the right of up.
            const float spread = (Random01() * 2.0f - 1.0f) * shapeAngle * std::numbers::pi_v<float> / 180.0f;
            direction = {std::sin(spread), std::cos(spread), 0.0f};
            particle.position = {(Random01() * 2.0f - 1.0f) * shapeRadius, 0.0f, 0.0f};
            break;
        }
        case EmitShape::BOX:
            particle.position = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y, 0.0f};
            break;
    }
    // Fixed at birth, so a world-space particle stays behind when the object moves on.
    if (worldSpace) particle.position = Owner().GetTransform().TransformPoint(particle.position);
    particle.velocity = direction * startSpeed;
    // The lower limit keeps Draw from dividing the age by zero.
    particle.lifetime = std::max(1e-3f, startLifetime);
    particle.size = startSize;
    particle.color = startColor;
    particles.push_back(particle);
}

void ParticleSystem::Advance(float seconds) {
    while (seconds > 0.0f) {
        const float dt = std::min(seconds, MAX_STEP);
        seconds -= dt;
        // Age and move what is in flight; the dead go.
        for (Particle& p : particles) {
            p.age += dt;
            p.velocity.y -= GRAVITY * gravityModifier * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
        // Tested before the clock moves, so the step that crosses the end of the duration still
        // emits. Afterwards the clock runs on, and a one-shot system clears playing once its last
        // particle has died, which lets FrameStep return early.
        if (!IsEmitting()) {
            if (!loop && playing && !stopped && particles.empty()) playing = false;
            time += dt;
            continue;
        }
        // Births: the rate, then bursts whose time this step passes (once per cycle of a looping system).
        const float before = time - startDelay;
        time += dt;
        const float after = time - startDelay;
        if (after <= 0.0f) continue;
        // When the delay ends inside this step, only the part after it counts. The fraction is
        // carried over: a rate of 10 adds a third per 1/30 s step, so a particle is born about
        // every third step.
        emitCarry += rateOverTime * std::min(dt, after);
        const int born = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(born);
        Emit(born);
        // Each burst fires when its time falls in [from, to) of this step, once per cycle when looping.
        const float cycle = duration > 0.0f ? duration : 1.0f;
        const float from = std::max(before, 0.0f);
        for (const Burst& burst : bursts) {
            // A step may straddle two cycles. With a duration of 5 and a step from 4.99 to 5.02, k
            // runs over 0 and 1, and a burst at time 0 fires for k = 1 at 5.0. The half-open test
            // gives a burst on the border to the later step only.
            const long firstCycle = loop ? static_cast<long>(std::floor(from / cycle)) : 0;
            const long lastCycle = loop ? static_cast<long>(std::floor(after / cycle)) : 0;
            for (long k = firstCycle; k <= lastCycle; ++k) {
                const float at = static_cast<float>(k) * cycle + burst.time;
                if (at >= from && at < after && (loop || burst.time < duration)) Emit(burst.count);
            }
        }
    }
}

void ParticleSystem::Draw(const CameraView& view, std::vector<DrawCommand>& out) const {
    if (particles.empty()) return;
    const Matrix4x4 local = Owner().GetTransform().LocalToWorld();
    // Local particles grow with the object's x scale, which is used for both sides of the square;
    // world-space ones ignore it.
    const float scale = worldSpace ? 1.0f : Owner().GetTransform().LossyScale().x;
    const float ppu = view.PixelsPerUnit();
    for (const Particle& p : particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // The multiplier is blended in over the life: an end value of 0.5 gives 0.75 of the size
        // at half life.
        const float size = p.size * (1.0f + (endSizeMultiplier - 1.0f) * life) * scale * ppu;
        const DrawPoint c = view.ToPixels(worldSpace ? p.position : local.MultiplyPoint(p.position));
        // The square is built in pixels around the projected centre, so it stays upright when the
        // object turns.
        const float h = size * 0.5f;
        DrawCommand command;
        command.kind = DrawCommand::Kind::QUAD;
        command.corners = {DrawPoint{c.x - h, c.y - h}, DrawPoint{c.x + h, c.y - h}, DrawPoint{c.x + h, c.y + h},
                           DrawPoint{c.x - h, c.y + h}};
        if (!view.Overlaps(command.Bounds())) continue;
        Stamp(command, view);
        command.color = MultiplyColor(p.color, LerpColor(Color::White(), endColor, life));
        if (sprite && sprite->texture) {
            command.texture = sprite->texture;
        } else {
            command.shape = DrawCommand::Shape::ELLIPSE;
        }
        out.push_back(std::move(command));
    }
}

void ParticleSystem::ReadFields(const nlohmann::json& fields) {
    Renderer::ReadFields(fields);
    duration = fields.value("duration", duration);
    loop = fields.value("loop", loop);
    playOnAwake = fields.value("playOnAwake", playOnAwake);
    // Set again here because the constructor ran before the fields were read and saw only the
    // default.
    playing = playOnAwake;
    startDelay = fields.value("startDelay", startDelay);
    startLifetime = fields.value("startLifetime", startLifetime);
    startSpeed = fields.value("startSpeed", startSpeed);
    startSize = fields.value("startSize", startSize);
    if (auto found = fields.find("startColor"); found != fields.end()) startColor = ColorFromJson(*found, startColor);
    if (auto found = fields.find("endColor"); found != fields.end()) endColor = ColorFromJson(*found, endColor);
    gravityModifier = fields.value("gravityModifier", gravityModifier);
    maxParticles = fields.value("maxParticles", maxParticles);
    worldSpace = fields.value("worldSpace", worldSpace);
    useUnscaledTime = fields.value("useUnscaledTime", useUnscaledTime);
    rateOverTime = fields.value("rateOverTime", rateOverTime);
    shapeRadius = fields.value("shapeRadius", shapeRadius);
    shapeAngle = fields.value("shapeAngle", shapeAngle);
    endSizeMultiplier = fields.value("endSizeMultiplier", endSizeMultiplier);
    randomSeed = fields.value("randomSeed", randomSeed);
    const std::string shapeName = fields.value("emitShape", std::string());
    // A missing or unknown name leaves the current shape as it is.
    if (shapeName == "Point") emitShape = EmitShape::POINT;
    else if (shapeName == "Circle") emitShape = EmitShape::CIRCLE;
    else if (shapeName == "Cone") emitShape = EmitShape::CONE;
    else if (shapeName == "Box") emitShape = EmitShape::BOX;
    if (auto found = fields.find("boxSize"); found != fields.end() && found->is_array() && found->size() == 2) {
        boxSize = {(*found)[0].get<float>(), (*found)[1].get<float>()};
    }
    if (auto found = fields.find("bursts"); found != fields.end() && found->is_array()) {
        // A "bursts" array replaces the whole list, even when it is empty; entries that aren't
        // pairs are skipped.
        bursts.clear();
        for (const auto& burst : *found) {
            if (burst.is_array() && burst.size() == 2) bursts.push_back({burst[0].get<float>(), burst[1].get<int>()});
        }
    }
    if (auto found = fields.find("sprite"); found != fields.end() && found->is_string()) {
        sprite = Resources::Load<Sprite>(found->get<std::string>());
    }
}

}  // namespace engine
