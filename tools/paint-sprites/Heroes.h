#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paint-sprites/Paint.h"

// The heroes' looks and rig, shared by the part pictures and by every picture that shows a whole hero (menus,
// rescue banners, the story).
namespace paint {

enum class Face { IDLE, LAUGH, SURPRISED, ANGRY, DEAD };

// Joint positions in units: the hip from the hero's origin (between his feet), the neck and shoulders from the
// hip, the elbow from the shoulder, the hand from the elbow, the face parts from the neck.
struct Rig {
    Vec hip{0.0f, 0.8f};
    Vec neck{0.02f, 0.58f};
    Vec shoulder{0.0f, 0.47f};
    Vec elbow{0.0f, -0.28f};
    Vec hand{0.0f, -0.25f};
    Vec eyes{0.13f, 0.3f};
    Vec brows{0.13f, 0.41f};
    Vec mouth{0.17f, 0.12f};
};

// Joint angles in degrees (counter-clockwise; 0 is the rest pose: limbs hanging, weapon pointing forward).
struct Pose {
    float torso = 0, head = 0;
    float frontUpper = 0, frontLower = 0, backUpper = 0, backLower = 0;
    float frontLeg = 0, backLeg = 0;
    float frontWeapon = 0, backWeapon = 0;
    float extra = 0;  // cape or ponytail
    float lift = 0;   // the hip raised above its rest height
    Face face = Face::IDLE;
};

struct FaceStyle {
    Rgba white{1, 1, 1, 1};
    Rgba pupil{0.14f, 0.11f, 0.18f, 1};
    Rgba brow{0.23f, 0.16f, 0.12f, 1};
    Rgba lips{0.56f, 0.18f, 0.18f, 1};
    bool lashes = false;
};

struct Hero {
    std::string name;
    std::string look;
    Rig rig;
    Rgba main, accent;
    Rgba badge;  // behind his portrait, chosen to stand apart from his clothes
    FaceStyle face;
    Vec torsoSize{0.8f, 1.44f}, headSize{1.0f, 1.4f}, upperSize{0.3f, 0.8f}, lowerSize{0.3f, 0.76f},
        legSize{0.5f, 1.72f};
    Vec weaponSize{1.0f, 0.4f};
    Vec muzzle;  // where shots leave the weapon, from its grip (a "GunPoint" node goes there)
    std::function<void(Canvas&)> torso, head, weapon;
    std::function<void(Canvas&, bool front)> upperArm, lowerArm, leg;
    std::function<void(Canvas&, Face)> eyes;  // when the hero's eyes are his own (glasses, visor)
    struct Extra {
        std::string name, what;
        Vec size;
        std::string attach;
        Vec place;
        std::function<void(Canvas&)> paint;
    };
    std::vector<Extra> extras;
    Pose stand;  // how the whole hero stands in menus
};

const std::vector<Hero>& Heroes();
// The whole hero at the current origin (his feet), in a pose.
void PaintHero(Canvas& canvas, const Hero& hero, const Pose& pose);

}  // namespace paint
