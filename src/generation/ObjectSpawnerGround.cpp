#include <charconv>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "generation/ObjectSpawner.h"

// Ground runs: the pieces sections place merge into runs, which the spawn window shows piece by piece and the
// retirement pass takes out once their pieces are gone.

namespace {

constexpr std::string_view SCALE_PLATFORM = "ScalePlatform";
// How close a piece must come to a run, in height and at its ends, to join it.
constexpr float MATCH_TOLERANCE = 0.001f;

// Every piece comes in three kinds that share lengths and offsets: ground, high ground (drawn as ground, stood on
// from above only) and platforms.
struct PieceShape {
    std::string_view suffix;
    int length;
    float offsetX;  // from the placed position to the left end
};
constexpr PieceShape PIECE_SHAPES[] = {{"Left", 2, -2.0f},  {"Right", 2, 0.0f},   {"Full", 3, -1.5f}, {"Mid", 2, -1.0f},
                                       {"Mid1_2", 1, -0.5f}, {"Mid2", 4, -2.0f}, {"Mid3", 6, -3.0f}};
struct PieceKind {
    std::string_view prefix;
    int bodyType;
    int displayType;
};
constexpr PieceKind PIECE_KINDS[] = {
    {"Ground", GroundSpawner::SOLID_BODY, GroundSpawner::GROUND_DISPLAY},
    {"HighGround", GroundSpawner::LINE_BODY, GroundSpawner::GROUND_DISPLAY},
    {"Platform", GroundSpawner::LINE_BODY, GroundSpawner::PLATFORM_DISPLAY},
};

// By platform type: BASE, LOW_PLATFORM, THICK_PLATFORM.
constexpr PieceKind PLATFORM_TYPES[] = {
    {"BASE", GroundSpawner::SOLID_BODY, GroundSpawner::GROUND_DISPLAY},
    {"LOW_PLATFORM", GroundSpawner::LINE_BODY, GroundSpawner::PLATFORM_DISPLAY},
    {"THICK_PLATFORM", GroundSpawner::LINE_BODY, GroundSpawner::GROUND_DISPLAY},
};

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool ParseInt(std::string_view text, int& value) {
    text = Trimmed(text);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

// A platform type by its name, or by its number.
const PieceKind* ParsePlatformType(std::string_view text) {
    text = Trimmed(text);
    int number = -1;
    if (ParseInt(text, number)) {
        return number >= 0 && number < static_cast<int>(std::size(PLATFORM_TYPES)) ? &PLATFORM_TYPES[number] : nullptr;
    }
    for (const PieceKind& type : PLATFORM_TYPES) {
        if (type.prefix == text) return &type;
    }
    return nullptr;
}

}  // namespace

void ObjectSpawner::FillGroundSpawnInfos() {
    specificGroundSpawnInfos.clear();
    for (const PieceKind& kind : PIECE_KINDS) {
        for (const PieceShape& shape : PIECE_SHAPES) {
            specificGroundSpawnInfos[std::string(kind.prefix) + std::string(shape.suffix)] = {
                shape.length, kind.bodyType, kind.displayType, {shape.offsetX, 0.0f}};
        }
    }
}

// --- registration ---

void ObjectSpawner::RegisterGroundSpawn(std::string_view name, physics::Vector2 position,
                                        const std::vector<std::string>& properties) {
    // A platform of any length, placed by its left end.
    if (name == SCALE_PLATFORM) {
        if (properties.size() < 2) return;
        int length = 0;
        const PieceKind* type = ParsePlatformType(properties[1]);
        if (!ParseInt(properties[0], length) || length < 1 || type == nullptr) {
            engine::Log::Error("[ObjectSpawner] A ScalePlatform at " + std::to_string(position.x) + ", " +
                               std::to_string(position.y) + " needs a length of 1 or more and a platform type, not \"" +
                               properties[0] + "\" and \"" + properties[1] + "\"; it is left out");
            return;
        }
        RegisterGroundSpawn(position.x, position.y, length, type->bodyType, type->displayType);
        return;
    }

    // A piece of the table; names only like one are left out.
    const auto found = specificGroundSpawnInfos.find(name);
    if (found == specificGroundSpawnInfos.end()) return;
    const SpecificGroundSpawnInfo& info = found->second;
    const physics::Vector2 leftEnd = position + info.offset;
    RegisterGroundSpawn(leftEnd.x, leftEnd.y, info.length, info.bodyType, info.displayType);
}

void ObjectSpawner::RegisterGroundSpawn(float x, float y, int length, int bodyType, int displayType) {
    const float pieceRight = x + static_cast<float>(length);
    const auto matches = [&](const GroundSpawner& run) {
        return run.GetBodyType() == bodyType && run.GetDisplayType() == displayType &&
               std::fabs(run.GetY() - y) < MATCH_TOLERANCE && run.GetLeft() < pieceRight + MATCH_TOLERANCE &&
               x < run.GetRight() + MATCH_TOLERANCE;
    };
    // How far the piece reaches past the run's right end, in whole units (halves to the even one).
    const auto extension = [&](const GroundSpawner& run) {
        return static_cast<int>(std::nearbyint(pieceRight - run.GetRight()));
    };

    // A run still being shown grows where it is in the list: its spawn left bound does not change.
    for (auto* node = groundSpawnList.First(); node != nullptr; node = node->Next()) {
        GroundSpawner& run = *node->value;
        if (!matches(run)) continue;
        if (const int grow = extension(run); grow > 0) run.IncreaseLength(grow);
        return;
    }

    // A run shown whole has something to show again.
    for (auto* node = groundUnspawnList.First(); node != nullptr; node = node->Next()) {
        GroundSpawner& run = *node->value;
        if (!matches(run)) continue;
        const int grow = extension(run);
        if (grow <= 0) return;
        const float shownTo = run.GetRight();
        run.IncreaseLength(grow);
        std::unique_ptr<GroundSpawner> owned = std::move(node->value);
        groundUnspawnList.Remove(node);
        InsertGroundSpawn(std::move(owned), shownTo);
        return;
    }

    InsertGroundSpawn(std::make_unique<GroundSpawner>(x, y, length, bodyType, displayType), x);
}

void ObjectSpawner::InsertGroundSpawn(std::unique_ptr<GroundSpawner> run, float x) {
    GroundRunList::Node* anchor = groundSpawnList.Last();
    while (anchor != nullptr && x < anchor->value->GetSpawnLeftBound()) anchor = anchor->Previous();
    if (anchor != nullptr) {
        groundSpawnList.AddAfter(anchor, std::move(run));
    } else {
        groundSpawnList.AddFirst(std::move(run));
    }
}

// --- the window ---

void ObjectSpawner::SpawnGround(float right) {
    // Piece after piece until the window is covered, always at the run that shows least so far.
    while (groundSpawnList.First() != nullptr && groundSpawnList.First()->value->GetSpawnLeftBound() <= right) {
        GroundRunList::Node* first = groundSpawnList.First();
        if (first->value->Spawn()) {
            std::unique_ptr<GroundSpawner> shown = std::move(first->value);
            groundSpawnList.Remove(first);
            groundUnspawnList.AddLast(std::move(shown));
            continue;
        }
        // Its bound has grown: it moves back past the runs that now show less, so the list stays sorted.
        for (GroundRunList::Node* at = first;
             at->Next() != nullptr && at->Next()->value->GetSpawnLeftBound() < at->value->GetSpawnLeftBound();
             at = at->Next()) {
            std::swap(at->value, at->Next()->value);
        }
    }
}

void ObjectSpawner::UnspawnGround() {
    for (auto* node = groundUnspawnList.First(); node != nullptr;) {
        auto* next = node->Next();
        if (node->value->Unspawn()) groundUnspawnList.Remove(node);
        node = next;
    }
}

void ObjectSpawner::ResetGround() {
    // Every level object is gone by now, so every run lets go of its body; one that does not had a piece
    // outlive the restart, which is taken out with it.
    for (auto* node = groundSpawnList.First(); node != nullptr; node = node->Next()) {
        if (!node->value->Unspawn()) node->value->ForceUnspawn();
    }
    groundSpawnList.Clear();
    for (auto* node = groundUnspawnList.First(); node != nullptr; node = node->Next()) {
        if (!node->value->Unspawn()) {
            engine::Log::Error("WTF");
            node->value->ForceUnspawn();
        }
    }
    groundUnspawnList.Clear();
}
