#pragma once

#include <array>
#include <string_view>

#include "core/LinkedList.h"
#include "physics/Vector2.h"

class LevelObject;

namespace physics {
class Body;
}

// One ground run: touching ground or platform pieces of one kind and height, merged into a single static body.
// The run shows itself from left to right, one display piece after another, as the spawn window reaches it, with
// decorations along the way; its body stays in the world until every piece it showed has been retired.
//
// A solid run is a rounded block 10 deep whose top lies at the run's height; a line run is a one-way line there.
class GroundSpawner {
public:
    // Display pieces by index: Left, Right, Full, Mid1_2, Mid, Mid2, Mid3.
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int FULL = 2;
    static constexpr int FIRST_MID = 3;
    static constexpr std::array<std::string_view, 7> SolidGroundNames = {
        "GroundLeft", "GroundRight", "GroundFull", "GroundMid1_2", "GroundMid", "GroundMid2", "GroundMid3"};
    static constexpr std::array<std::string_view, 7> LineGroundNames = {
        "PlatformLeft", "PlatformRight", "PlatformFull", "PlatformMid1_2", "PlatformMid", "PlatformMid2",
        "PlatformMid3"};
    static constexpr std::array<int, 7> GroundLengths = {2, 2, 3, 1, 2, 4, 6};
    // From a piece's left end to where it is placed.
    static constexpr std::array<float, 7> GroundPivotOffsets = {2.0f, 0.0f, 1.5f, 0.5f, 1.0f, 2.0f, 3.0f};
    static constexpr std::array<int, 4> GroundMidLengths = {1, 2, 4, 6};
    static constexpr std::array<float, 4> GroundMidChooseValues = {1.0f, 4.0f, 8.0f, 8.0f};
    static constexpr std::array<float, 4> GroundMidTotalChooseValues = {1.0f, 5.0f, 13.0f, 21.0f};
    static constexpr std::array<std::string_view, 3> GroundDecorationNames = {"SmallDeco", "MediumDeco",
                                                                              "LargeDeco"};
    static constexpr std::array<float, 3> GroundDecorationChooseValues = {3.0f, 2.0f, 1.0f};
    // The gap each decoration leaves after itself, beyond the random one.
    static constexpr std::array<float, 3> GroundDecorationOffsets = {2.0f, 4.0f, 6.0f};
    // The block of a run one unit long; the points whose right offset is (1, 0) move right with the length.
    static constexpr std::array<physics::Vector2, 4> SolidCollisionPoints = {
        physics::Vector2{0.95f, -9.75f}, physics::Vector2{0.05f, -9.75f}, physics::Vector2{0.75f, -0.25f},
        physics::Vector2{0.25f, -0.25f}};
    static constexpr std::array<physics::Vector2, 4> SolidCollisionPointRightOffsets = {
        physics::Vector2{0.0f, 0.0f}, physics::Vector2{1.0f, 0.0f}, physics::Vector2{1.0f, 0.0f},
        physics::Vector2{0.0f, 0.0f}};
    static constexpr std::array<physics::Vector2, 2> LineCollisionPoints = {physics::Vector2{0.0f, 0.0f},
                                                                            physics::Vector2{1.0f, 0.0f}};
    static constexpr std::array<physics::Vector2, 2> LineCollisionPointRightOffsets = {
        physics::Vector2{0.0f, 0.0f}, physics::Vector2{1.0f, 0.0f}};

    static constexpr int LIMIT_LENGTH = 200;
    static constexpr float GroundDecorationMinGlobalOffset = 4.0f;
    static constexpr float GroundDecorationMaxGlobalOffset = 8.0f;
    static constexpr float GroundDecorationBoundOffset = 3.0f;
    static constexpr float SolidGroundRadius = 0.25f;
    static constexpr float GroundDecorationTotalChooseValue = 7.0f;

    // Body types and display types.
    static constexpr int SOLID_BODY = 0;
    static constexpr int LINE_BODY = 1;
    static constexpr int GROUND_DISPLAY = 0;
    static constexpr int PLATFORM_DISPLAY = 1;

    using PieceList = LinkedList<LevelObject*>;

    // The run from (x, y) to the right, with its body in the world at once. Lengths are whole units, at least 1.
    GroundSpawner(float x, float y, int length, int bodyType, int displayType);
    ~GroundSpawner();
    GroundSpawner(const GroundSpawner&) = delete;
    GroundSpawner& operator=(const GroundSpawner&) = delete;

    // How far from the left the run shows pieces.
    float GetSpawnLeftBound() const { return left + static_cast<float>(spawnLength); }
    float GetLeft() const { return left; }
    float GetRight() const { return right; }
    float GetY() const { return position.y; }
    int GetBodyType() const { return bodyType; }
    int GetDisplayType() const { return displayType; }
    int GetLength() const { return length; }
    int GetSpawnLength() const { return spawnLength; }
    physics::Body* GetBody() const { return body; }
    const PieceList& GetGroundObjects() const { return groundObjects; }

    // Longer to the right; a run grown past LIMIT_LENGTH loses its far left once that part is shown.
    void IncreaseLength(int value);
    // Shows the next piece, and the decorations it reaches; true once the whole run is shown.
    bool Spawn();
    // Takes the body out of the world once no piece it showed is alive; false while one is.
    bool Unspawn();
    // Takes the body out whatever still lives, and retires the pieces still alive with it.
    void ForceUnspawn();

private:
    friend struct GroundSpawnerTestPeer;

    // The body's points for the current length.
    std::array<physics::Vector2, 2> LinePoints() const;
    std::array<physics::Vector2, 4> SolidPoints() const;
    void UpdateShapePoints();
    void SpawnDecorations();

    // Fields in their declared order.
    int length = 0;
    int bodyType = SOLID_BODY;
    int displayType = GROUND_DISPLAY;
    physics::Body* body = nullptr;
    PieceList groundObjects;
    physics::Vector2 position;
    float left = 0.0f;
    float right = 0.0f;
    int spawnLength = 0;
    float nextDecorationOffset = 0.0f;
};
