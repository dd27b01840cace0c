/*
 * Lays a fixed list of ground and platform pieces once a player exists. ReadFields fills the two
 * lists, and Update waits for the game and its player before passing each piece to Lay. Lay makes
 * a static body and a row of picture tiles for it. The bodies are remembered so that OnDestroy can
 * take them out of the game again.
 */
#include "generation/StandInGround.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Game.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/Shape.h"

namespace {

// Ground pictures reach this far below the ground's top; platforms hang below their line by their own height.
constexpr float GROUND_PICTURE_Y = -4.85f;
constexpr float PLATFORM_PICTURE_Y = -0.25f;
// How far the solid box reaches below the ground's top.
constexpr float GROUND_BODY_DEPTH = 10.0f;
// Negative, so sprites with a higher sorting order are drawn over the ground.
constexpr int GROUND_ORDER = -20;
constexpr const char* PICTURES = "Sprites/Environments/Jungle/";

std::vector<StandInGround::Piece> ReadPieces(const nlohmann::json& fields, const char* key) {
    std::vector<StandInGround::Piece> pieces;
    const auto list = fields.find(key);
    if (list == fields.end() || !list->is_array()) return pieces;
    for (const nlohmann::json& entry : *list) {
        // An entry that is not a list of exactly three values, such as [0, 12], is skipped and the
        // rest are still read.
        if (!entry.is_array() || entry.size() != 3) continue;
        pieces.push_back({entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>()});
    }
    return pieces;
}

}  // namespace

void StandInGround::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    ground = ReadPieces(fields, "ground");
    platforms = ReadPieces(fields, "platforms");
}

void StandInGround::Update() {
    const Game* game = Game::Instance();
    if (laid || game == nullptr || !game->HasPlayer()) return;
    // Set before laying, so the pieces are laid once even if a body could not be had for one of
    // them.
    laid = true;
    for (const Piece& piece : ground) Lay(piece, false);
    for (const Piece& piece : platforms) Lay(piece, true);
}

void StandInGround::OnDestroy() {
    Game* game = Game::Instance();
    if (game == nullptr) return;
    for (physics::Body* body : bodies) game->RemoveBody(body);
    bodies.clear();
}

void StandInGround::Lay(const Piece& piece, bool oneWay) {
    Game* game = Game::Instance();
    // A piece without width, or with its ends swapped, lays neither body nor pictures.
    if (game == nullptr || piece.x1 <= piece.x0) return;

    // The body sits at the piece's top, as the level's ground does, so that a platform's line is at its y.
    physics::Body* body = game->GetBody();
    physics::Shape* shape = game->GetShape();
    if (body == nullptr || shape == nullptr) return;
    body->Setup();
    // The shape is centred on the body: a piece from 4 to 10 has half 3, a body at x = 7 and a
    // shape from -3 to 3.
    const float half = (piece.x1 - piece.x0) * 0.5f;
    if (oneWay) {
        shape->SetupLine({-half, 0.0f}, {half, 0.0f}, true);
    } else {
        // The box hangs below the body's origin, which puts its top surface exactly at the piece's
        // y.
        shape->SetupBox({-half, -GROUND_BODY_DEPTH}, {half, 0.0f}, 0.0f);
    }
    body->AddShape(shape);
    body->Init({piece.x0 + half, piece.y});
    body->SetStatic(true);
    body->SetCategory(Game::ENVIRONMENT);
    body->SetMask(Game::PLAYER | Game::ENEMY | Game::PICKUP | Game::OBSTACLE);
    // Added only after shape, position, category and mask are set, so the game receives a finished
    // body.
    game->AddBody(body);
    bodies.push_back(body);

    // Pictures two units long, the ends rounded off.
    const std::string kind = oneWay ? "Platform" : "Ground";
    // A length of 6 gives 3 tiles; 5 gives 2.5, rounded up to 3. A very short piece still gets
    // one.
    const int count = std::max(1, static_cast<int>(std::lround((piece.x1 - piece.x0) / 2.0f)));
    for (int i = 0; i < count; ++i) {
        // A lone tile uses the middle picture, since neither end picture would suit both sides.
        const std::string which = count == 1 ? "Mid" : i == 0 ? "Left" : i == count - 1 ? "Right" : "Mid";
        engine::SceneObject* tile = engine::SceneObject::Create(kind + which, &Owner());
        // Each tile is placed by its centre: from x0 = 4, three tiles stand at 5, 7 and 9.
        const float centre = piece.x0 + 1.0f + 2.0f * static_cast<float>(i);
        tile->GetTransform().SetLocalPosition(
            {centre, piece.y + (oneWay ? PLATFORM_PICTURE_Y : GROUND_PICTURE_Y), 0.0f});
        auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Resources::Load<engine::Sprite>(PICTURES + kind + which));
        renderer->SetSortingOrder(GROUND_ORDER);
    }
}
