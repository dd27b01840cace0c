#include "generation/GroundSpawner.h"

#include <span>

#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "core/LevelObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/Matrix3x3.h"
#include "physics/Shape.h"

namespace {

// A run's body meets everything that stands, walks or lies on the ground.
constexpr int GROUND_MASK = Game::PLAYER | Game::ENEMY | Game::PICKUP | Game::OBSTACLE_NON_DESTROYABLE |
                            Game::OBSTACLE_DESTROYABLE;
// Keeps a rounded choice from falling through a weight by a rounding error.
constexpr float CHOOSE_EPSILON = 0.00001f;
// The narrowest bottom a short block keeps, so that its corners never cross.
constexpr float MIN_SOLID_BOTTOM = 0.1f;
// Pieces of one-way runs are drawn over the solid ground.
constexpr int LINE_PIECE_LAYER = 2;
constexpr int DECORATION_LAYER = 2;

// The shape keeps its own copy of the points, as the physics engine reads them in place.
template <std::size_t N>
const physics::Vector2* AssignOwnPoints(physics::Shape& shape, const std::array<physics::Vector2, N>& points) {
    shape.allocPoints.assign(points.begin(), points.end());
    return shape.allocPoints.data();
}

// An index drawn by weight: a value from 0 to the total walked down the weights, the first one by default.
int Choose(std::span<const float> weights, float total) {
    float u = engine::Random::Range(0.0f, total);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        if (u < weights[j] + CHOOSE_EPSILON) return static_cast<int>(j);
        u -= weights[j];
    }
    return 0;
}

}  // namespace

GroundSpawner::GroundSpawner(float x, float y, int runLength, int runBodyType, int runDisplayType)
    : length(runLength), bodyType(runBodyType), displayType(runDisplayType), position(x, y), left(x),
      right(x + static_cast<float>(runLength)) {
    spawnLength = 0;
    nextDecorationOffset = GroundDecorationBoundOffset +
                           engine::Random::Range(0.0f, GroundDecorationMaxGlobalOffset - GroundDecorationMinGlobalOffset);

    // One static body for the whole run, in the world from now on.
    Game* game = Game::Instance();
    if (game == nullptr) return;
    body = game->GetBody();
    physics::Shape* shape = body != nullptr ? game->GetShape() : nullptr;
    if (shape == nullptr) {
        engine::Log::Error("[GroundSpawner] No body for the ground at " + std::to_string(x) +
                           ": the physics world is full");
        if (body != nullptr) game->ReturnBody(body);
        body = nullptr;
        return;
    }
    body->Setup();
    body->SetStatic(true);
    body->SetUserData(this);
    body->SetUseCCD(true);
    body->SetCategory(Game::ENVIRONMENT);
    body->SetMask(GROUND_MASK);
    const bool made = bodyType == LINE_BODY
                          ? shape->SetupLine(LinePoints()[0], LinePoints()[1], true)
                          : shape->SetupPoly(AssignOwnPoints(*shape, SolidPoints()), 4, SolidGroundRadius);
    if (!made) {
        engine::Log::Error("[GroundSpawner] The ground at " + std::to_string(x) + " has no usable shape");
        game->ReturnShape(shape);
        game->ReturnBody(body);
        body = nullptr;
        return;
    }
    body->AddShape(shape);
    body->Init(position);
    game->AddBody(body);
}

GroundSpawner::~GroundSpawner() {
    // Pieces still alive keep their own records; they only stop pointing into this run.
    groundObjects.Clear();
}

std::array<physics::Vector2, 2> GroundSpawner::LinePoints() const {
    const float stretch = static_cast<float>(length - 1);
    std::array<physics::Vector2, 2> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = LineCollisionPoints[i] + LineCollisionPointRightOffsets[i] * stretch;
    }
    return points;
}

std::array<physics::Vector2, 4> GroundSpawner::SolidPoints() const {
    const float stretch = static_cast<float>(length - 1);
    std::array<physics::Vector2, 4> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = SolidCollisionPoints[i] + SolidCollisionPointRightOffsets[i] * stretch;
    }
    // A block shorter than its two bottom insets would cross itself: its bottom narrows to a sliver instead.
    if (points[1].x <= points[0].x) {
        const float middle = static_cast<float>(length) * 0.5f;
        points[0].x = middle - MIN_SOLID_BOTTOM * 0.5f;
        points[1].x = middle + MIN_SOLID_BOTTOM * 0.5f;
    }
    return points;
}

void GroundSpawner::UpdateShapePoints() {
    if (body == nullptr || body->GetNumShapes() == 0) return;
    physics::Shape* shape = body->GetShape(0);
    if (bodyType == LINE_BODY) {
        const auto points = LinePoints();
        shape->UpdatePoints(points.data(), static_cast<int>(points.size()), physics::Matrix3x3::identity());
    } else {
        const auto points = SolidPoints();
        shape->UpdatePoints(points.data(), static_cast<int>(points.size()), physics::Matrix3x3::identity());
    }
}

void GroundSpawner::IncreaseLength(int value) {
    length += value;
    right = left + static_cast<float>(length);

    // Past the limit the far left goes, but only once it is shown (and so already behind the hero); the right
    // end stays where it is.
    if (length > LIMIT_LENGTH && spawnLength >= length - LIMIT_LENGTH) {
        const int cut = length - LIMIT_LENGTH;
        left = right - static_cast<float>(LIMIT_LENGTH);
        position.x = left;
        spawnLength -= cut;
        length = LIMIT_LENGTH;
        if (body != nullptr) body->SetPosition(position);
    }
    UpdateShapePoints();
    if (body != nullptr) {
        if (Game* game = Game::Instance()) game->RefreshBody(body);
    }
}

bool GroundSpawner::Spawn() {
    if (spawnLength >= length) return true;

    // Which piece: a run starts with its Left piece (or is one Full piece), ends with its Right piece, and fills
    // the middle by weight with pieces that leave room for the Right one. A rest too short for any piece stays
    // bare.
    const int rest = length - spawnLength;
    int index = 0;
    if (spawnLength == 0) {
        if (rest == GroundLengths[FULL]) {
            index = FULL;
        } else if (rest < GroundLengths[FULL]) {
            return true;
        } else {
            index = LEFT;
        }
    } else if (rest == GroundLengths[RIGHT]) {
        index = RIGHT;
    } else if (rest < GroundLengths[FULL]) {
        return true;
    } else {
        int largest = 0;
        for (int i = 0; i < static_cast<int>(GroundMidLengths.size()); ++i) {
            if (GroundMidLengths[static_cast<std::size_t>(i)] <= rest - GroundLengths[RIGHT]) largest = i;
        }
        const auto fitting = std::span<const float>(GroundMidChooseValues).first(static_cast<std::size_t>(largest) + 1);
        index = FIRST_MID + Choose(fitting, GroundMidTotalChooseValues[static_cast<std::size_t>(largest)]);
    }

    const std::string_view name = displayType != GROUND_DISPLAY ? LineGroundNames[static_cast<std::size_t>(index)]
                                                                 : SolidGroundNames[static_cast<std::size_t>(index)];
    const float x =
        position.x + static_cast<float>(spawnLength) + GroundPivotOffsets[static_cast<std::size_t>(index)];
    spawnLength += GroundLengths[static_cast<std::size_t>(index)];

    SpawnDecorations();

    // The piece leaves this run by itself when it is retired: its link record knows the node.
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        const int layer = bodyType == LINE_BODY ? LINE_PIECE_LAYER : 0;
        if (LevelObject* piece = objects->SpawnLevelObject(name, {x, position.y}, 0.0f, {1.0f, 1.0f}, layer, nullptr)) {
            auto node = groundObjects.AddLast(piece);
            piece->AddLink(node.get());
        }
    }
    return spawnLength == length;
}

void GroundSpawner::SpawnDecorations() {
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::DECORATION_LEVEL) < 1) return;
    if (!(static_cast<float>(spawnLength) > nextDecorationOffset)) return;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    do {
        // None near the run's right end, where it may drop away.
        if (nextDecorationOffset >= static_cast<float>(length) - GroundDecorationBoundOffset) break;
        const int k = Choose(GroundDecorationChooseValues, GroundDecorationTotalChooseValue);
        if (objects != nullptr) {
            objects->SpawnLevelObject(GroundDecorationNames[static_cast<std::size_t>(k)],
                                      {position.x + nextDecorationOffset, position.y}, 0.0f, {1.0f, 1.0f},
                                      DECORATION_LAYER, nullptr);
        }
        nextDecorationOffset += GroundDecorationOffsets[static_cast<std::size_t>(k)] +
                                engine::Random::Range(GroundDecorationMinGlobalOffset, GroundDecorationMaxGlobalOffset);
    } while (static_cast<float>(spawnLength) > nextDecorationOffset);
}

bool GroundSpawner::Unspawn() {
    if (groundObjects.Count() > 0) return false;
    if (body != nullptr) {
        if (Game* game = Game::Instance()) game->RemoveBody(body);
        body = nullptr;
    }
    return true;
}

void GroundSpawner::ForceUnspawn() {
    // Each piece leaves every list it is in through its own link record, this run's list included.
    while (PieceList::Node* node = groundObjects.First()) {
        node->value->Unspawn();
        if (groundObjects.First() == node) groundObjects.Remove(node);
    }
    Unspawn();
}
