#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/render/SphericalHarmonics.h"

namespace engine {

// What the "Sky" effect shows, point by point, for the backends to rasterise and tests to check. Its material's
// "_Part" picks one of three parts, each drawn by its own renderer so that sorting puts the sun between them:
// - DOME (0): the sky as seen from its centre, the half of it that faces away from the viewer drawn as the disc
//   inside the quad: the disc's point (u, v), from -1 to 1 with v up, looks along (u, v, sqrt(1 - u^2 - v^2)).
//   The light there is the spherical harmonics "SHAr" ... "SHC" of the material (else the global ones).
// - GROUND (1): the lower half of that disc: the global "groundColor" lit from above by the ambient light of the
//   global harmonics "MySHAr" ... "MySHC" and by the sun ("lightColor" along "lightDir"), hazy towards the horizon.
// - SUN (2): the quad's own shape, in the colour of "lightColor" at full brightness.
// Lighting is linear; Displayed turns it into what the screen shows.
class SkyShading {
public:
    enum class Part { DOME, GROUND, SUN };

    static Part PartOf(const DrawCommand& command);
    // The direction a point of the disc looks along; (u, v) outside the disc look along its rim.
    static Vector3 DomeDirection(float u, float v);
    static Color Dome(const DrawCommand& command, Vector3 direction);
    static Color Ground(const DrawCommand& command, Vector3 direction);
    // Already as displayed: the light's hue with its brightest channel at 1 (white when there is no light).
    static Color SunTint(const DrawCommand& command);
    // Linear light to the screen's colour, each channel clamped to 0..1, alpha 1.
    static Color Displayed(const Color& linear);
    // The packed harmonics of the given names' prefix ("" or "My") as the command reads them.
    static SphericalHarmonics::PackedVectors Harmonics(const DrawCommand& command, const char* prefix);
};

}  // namespace engine
