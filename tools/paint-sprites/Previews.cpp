#include <map>
#include <memory>
#include <string>

#include "paint-sprites/Art.h"
#include "paint-sprites/Catalogue.h"
#include "paint-sprites/Heroes.h"

// Contact-sheet scenes built only from the catalogue's own pictures, each put where its "place at" says, the way
// templates will put them: if a scene looks wrong, so will the game.
namespace paint {

namespace {

using Sprites = std::map<std::string, SpriteDef>;

void Put(Canvas& c, const Sprites& sprites, const std::string& path, Vec origin) {
    const auto found = sprites.find(path);
    if (found == sprites.end()) return;
    const SpriteDef& sprite = found->second;
    c.Stamp(PaintSprite(sprite), origin + sprite.place);
}

// A hero at rest assembled from his part pictures: each node at its parent's joint plus its own "place at".
void PutHero(Canvas& c, const Sprites& sprites, const Hero& hero, Vec feet) {
    const std::string base = "Sprites/Heroes/" + hero.name + "/";
    const Rig& r = hero.rig;
    const Vec hip = feet + r.hip;
    const Vec neck = hip + r.neck;
    const Vec shoulder = hip + r.shoulder;
    const Vec elbow = shoulder + r.elbow;
    // Each part's picture centre is its node: the parent node's position plus the part's own "place at".
    auto at = [&](const std::string& part, Vec parent) {
        const auto found = sprites.find(base + part);
        if (found != sprites.end()) c.Stamp(PaintSprite(found->second), parent + found->second.place);
    };
    at("Cape", hip);
    at("UpperArmBack", hip);
    at("LowerArmBack", shoulder);
    at("WeaponBack", elbow);
    at("LegBack", feet);
    at("LegFront", feet);
    at("Torso", feet);
    at("Hair", neck);
    at("Head", hip);
    at("Face/Eyes_Idle", neck);
    at("Face/Brows_Idle", neck);
    at("Face/Mouth_Idle", neck);
    at("Shield", elbow);
    at("UpperArmFront", hip);
    at("LowerArmFront", shoulder);
    at("Weapon", elbow);
}

}  // namespace

void AddPreviews(Catalogue& catalogue) {
    auto sprites = std::make_shared<Sprites>();
    for (const SpriteDef* sprite : catalogue.All()) {
        if (!sprite->sheetOnly) (*sprites)[sprite->path] = *sprite;
    }
    catalogue.Group("Scenes built from the pictures (contact sheet only)");
    const char* const envs[] = {"Jungle", "JungleNight", "Desert", "DesertNight", "Mothership"};
    const char* const heroes[] = {"Commando", "RoboCop", "Agent", "Jedi", "KillBill"};
    for (int i = 0; i < 5; ++i) {
        const std::string env = "Sprites/Environments/" + std::string(envs[i]) + "/";
        const std::string heroName = heroes[i];
        SpriteDef scene{"Sprites/Scene/" + std::string(envs[i]), "", 16.0f, 9.0f, {}, [sprites, env, heroName](Canvas& c) {
                            const SpriteDef& sky = sprites->at(env + "Sky");
                            for (float x = -8.0f; x < 9.0f; x += 0.5f * 3.6f) {
                                c.Stamp(PaintSprite(sky), {x, 0.0f}, 3.6f);
                            }
                            const float ground = -2.5f;
                            // A run from -9 to 1 (Left, Mid2, Mid, Mid1_2, Right), a hole, then a Full piece from 3 to 6
                            // and a Left piece from 7; a platform run above the hole.
                            const float left = -9.0f;
                            Put(c, *sprites, env + "SmallDeco", {-6.5f, ground});
                            Put(c, *sprites, env + "LargeDeco", {5.0f, ground});
                            Put(c, *sprites, env + "GroundLeft", {left + 2.0f, ground});
                            Put(c, *sprites, env + "GroundMid2", {left + 4.0f, ground});
                            Put(c, *sprites, env + "GroundMid", {left + 7.0f, ground});
                            Put(c, *sprites, env + "GroundMid1_2", {left + 8.5f, ground});
                            Put(c, *sprites, env + "GroundRight", {left + 9.0f, ground});
                            Put(c, *sprites, env + "GroundFull", {4.5f, ground});
                            Put(c, *sprites, env + "GroundLeft", {9.0f, ground});
                            Put(c, *sprites, env + "PlatformLeft", {0.0f, 0.5f});
                            Put(c, *sprites, env + "PlatformRight", {0.0f, 0.5f});
                            Put(c, *sprites, "Sprites/Enemies/Crate", {-2.0f, ground});
                            Put(c, *sprites, "Sprites/Enemies/Alien", {-0.8f, ground});
                            Put(c, *sprites, "Sprites/Enemies/LaserSmall", {4.0f, ground});
                            Put(c, *sprites, "Sprites/Enemies/BigAlien", {6.8f, ground});
                            for (int m = 0; m < 5; ++m) {
                                const float x = -1.6f + 0.8f * static_cast<float>(m);
                                Put(c, *sprites, "Sprites/Pickups/Medal", {x, 1.6f + 0.3f * static_cast<float>(m % 2)});
                            }
                            Put(c, *sprites, "Sprites/Pickups/PowerUp_Bubble", {2.8f, 2.4f});
                            Put(c, *sprites, "Sprites/Pickups/Magnet", {2.8f, 2.4f});
                            for (const Hero& hero : Heroes()) {
                                if (hero.name == heroName) PutHero(c, *sprites, hero, {-4.5f, ground});
                            }
                            Put(c, *sprites, "Sprites/Effects/DustBurst", {-4.9f, ground + 0.2f});
                        }};
        scene.sheetOnly = true;
        catalogue.Add(std::move(scene));
    }
}

}  // namespace paint
