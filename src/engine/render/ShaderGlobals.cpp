/*
 * Stores named vectors and a level-of-detail limit for all effects, copying the vectors only when
 * a write would disturb a snapshot. Snapshot hands out the current map itself, and SetVector
 * clones it first if anyone else still holds it.
 */
#include "engine/render/ShaderGlobals.h"

namespace engine {
namespace {

std::shared_ptr<ShaderGlobals::Vectors>& Current() {
    static std::shared_ptr<ShaderGlobals::Vectors> vectors = std::make_shared<ShaderGlobals::Vectors>();
    return vectors;
}

int maximumLOD = ShaderGlobals::UNLIMITED_LOD;

}  // namespace

void ShaderGlobals::SetMaximumLOD(int lod) { maximumLOD = lod; }

int ShaderGlobals::MaximumLOD() { return maximumLOD; }

void ShaderGlobals::SetVector(std::string_view name, const Vector4& value) {
    std::shared_ptr<Vectors>& vectors = Current();
    // Draw commands of an earlier frame may still hold the values: they keep theirs, the scene gets a copy.
    if (vectors.use_count() > 1) vectors = std::make_shared<Vectors>(*vectors);
    if (auto found = vectors->find(name); found != vectors->end()) {
        found->second = value;
    } else {
        vectors->emplace(std::string(name), value);
    }
}

Vector4 ShaderGlobals::GetVector(std::string_view name) {
    const Vectors& vectors = *Current();
    auto found = vectors.find(name);
    return found == vectors.end() ? Vector4{0, 0, 0, 0} : found->second;
}

// Tells a vector set to zero from one never set, which GetVector cannot.
bool ShaderGlobals::HasVector(std::string_view name) { return Current()->find(name) != Current()->end(); }

std::shared_ptr<const ShaderGlobals::Vectors> ShaderGlobals::Snapshot() { return Current(); }

void ShaderGlobals::ResetForTests() {
    // A new map instead of clearing the old one, which snapshots may still share.
    Current() = std::make_shared<Vectors>();
    maximumLOD = UNLIMITED_LOD;
}

}  // namespace engine
