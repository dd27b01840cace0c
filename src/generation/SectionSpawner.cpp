#include "generation/SectionSpawner.h"

#include <charconv>
#include <string_view>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionDef.h"
#include "generation/SectionGeneratorDef.h"

namespace {

// The catalogue's lines: each ends at a line feed, a carriage return or both together; text after the last end
// is a line too when there is any.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The count line: a decimal number, blanks around it allowed.
bool ParseCount(std::string_view line, int& count) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    const char* end = line.data() + line.size();
    const auto [at, error] = std::from_chars(line.data(), end, count);
    return error == std::errc() && at == end && count >= 0;
}

}  // namespace

// --- creation ---

void SectionSpawner::Awake() {
    instance = this;
    sectionNameMap.clear();
    spawnCount = 0;
    spawnRegisterCount = 0;
    spawnOffset = 0.0f;
    ClearOverrideSection();
    syncMode = true;
}

void SectionSpawner::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

SectionSpawner::~SectionSpawner() = default;

void SectionSpawner::Init(const std::vector<std::string>& sectionGeneratorNames) {
    // The catalogue: the count, then one name a line, taken whole.
    defaultSectionId = 0;
    sectionNameMap.clear();
    std::vector<std::string_view> lines;
    const std::shared_ptr<engine::TextAsset> catalogue = engine::Resources::LoadText(CATALOGUE);
    if (catalogue) lines = SplitLines(catalogue->text);
    int count = 0;
    if (!catalogue) {
        engine::Log::Error(std::string("[SectionSpawner] No section catalogue at ") + CATALOGUE);
    } else if (lines.empty() || !ParseCount(lines.front(), count)) {
        engine::Log::Error(std::string("[SectionSpawner] ") + CATALOGUE + " does not start with its count of sections");
    } else if (count > static_cast<int>(lines.size()) - 1) {
        engine::Log::Error("[SectionSpawner] " + std::string(CATALOGUE) + " counts " + std::to_string(count) +
                           " sections but names " + std::to_string(lines.size() - 1));
        count = static_cast<int>(lines.size()) - 1;
    }
    sectionDefs.assign(static_cast<std::size_t>(count), nullptr);
    bool hasPlaceholder = false;
    for (int i = 0; i < count; ++i) {
        const std::string name(lines[static_cast<std::size_t>(i) + 1]);
        if (!sectionNameMap.emplace(name, i).second) {
            engine::Log::Error("[SectionSpawner] " + std::string(CATALOGUE) + " lists \"" + name +
                               "\" twice; the first stays");
            continue;
        }
        if (name == DUMMY_SECTION) {
            defaultSectionId = i;
            hasPlaceholder = true;
        }
    }
    if (!hasPlaceholder) {
        // Names it lacks still need somewhere to go, and that must not be the first section's slot.
        engine::Log::Error(std::string("[SectionSpawner] ") + CATALOGUE + " lacks " + DUMMY_SECTION);
        defaultSectionId = count;
        sectionDefs.emplace_back();
    }

    spawnQueue.clear();
    isSpawning = false;

    // The generators, in the order the scene names them.
    sectionGenerators.clear();
    for (const std::string& name : sectionGeneratorNames) {
        const auto definition = engine::Resources::Load<SectionGeneratorDef>(SectionGeneratorDef::FOLDER + name);
        if (!definition) {
            engine::Log::Error("[SectionSpawner] No section generator " + std::string(SectionGeneratorDef::FOLDER) +
                               name);
            continue;
        }
        if (definition->GetGeneratorType() == SectionGeneratorDef::GeneratorType::UNKNOWN) {
            engine::Log::Error("[SectionSpawner] " + std::string(SectionGeneratorDef::FOLDER) + name +
                               " is no kind of generator the game knows; it gives no sections");
        }
        sectionGenerators.push_back(SectionGenerator::Create(*definition));
    }
    numSectionGenerators = static_cast<int>(sectionGenerators.size());
    sectionGeneratorId = 0;

    Reset();
}

void SectionSpawner::Reset() {
    offsetX = 0.0f;
    sectionGeneratorId = 0;
    sectionCount = 0;
    lastSectionName.clear();
    ClearOverrideSection();
    for (const auto& generator : sectionGenerators) generator->Reset();
}

// --- choosing ---

void SectionSpawner::SetOverrideSection(const std::string& name, int count) {
    overrideSectionName = name;
    hasOverrideSection = true;
    overrideSectionLoopCount = count;
}

void SectionSpawner::ClearOverrideSection() {
    overrideSectionName.clear();
    hasOverrideSection = false;
    overrideSectionLoopCount = 0;
}

std::string SectionSpawner::GetNextSectionName(SectionGenerator::StartCallback& onStart) {
    onStart = nullptr;

    // A forced section holds the generators where they are; a counted one wears off, this use included.
    if (hasOverrideSection) {
        std::string name = overrideSectionName;
        if (overrideSectionLoopCount >= 1 && --overrideSectionLoopCount == 0) ClearOverrideSection();
        return name;
    }

    // The generator in use, else the next ones in turn, each from its start. One full round is the limit: past
    // it, none of them has anything to give.
    for (int asked = 0; asked <= numSectionGenerators && numSectionGenerators > 0; ++asked) {
        if (asked > 0) {
            sectionGeneratorId = (sectionGeneratorId + 1) % numSectionGenerators;
            sectionGenerators[static_cast<std::size_t>(sectionGeneratorId)]->Reset();
        }
        if (auto name = sectionGenerators[static_cast<std::size_t>(sectionGeneratorId)]->Next(onStart)) {
            return *std::move(name);
        }
    }
    onStart = nullptr;
    engine::Log::Error(std::string("[SectionSpawner] No generator gives a section; ") + DUMMY_SECTION +
                       " stands in");
    return DUMMY_SECTION;
}

// --- placing ---

void SectionSpawner::Run() {
    const Game* game = Game::Instance();
    const float right = game != nullptr ? game->GetScreenRight() : 0.0f;

    // One more section once the next one's start is near enough to the screen, and only one at a time.
    if (!isSpawning && spawnQueue.empty() && offsetX <= right + spawnOffset) {
        ++spawnRegisterCount;
        SectionGenerator::StartCallback onStart;
        std::string name = GetNextSectionName(onStart);
        spawnQueue.push_back({std::move(name), std::move(onStart)});
    }

    if (syncMode) {
        while (!spawnQueue.empty()) {
            SpawnQueueData next = std::move(spawnQueue.front());
            spawnQueue.pop_front();
            SpawnNextSync(next.SectionName, std::move(next.OnStartSection));
        }
    } else if (!isSpawning && !spawnQueue.empty()) {
        SpawnQueueData next = std::move(spawnQueue.front());
        spawnQueue.pop_front();
        StartRoutine(SpawnNext(std::move(next.SectionName), std::move(next.OnStartSection)));
    }
}

int SectionSpawner::ResolveSection(const std::string& name) {
    lastSectionName = name;
    if (const auto found = sectionNameMap.find(name); found != sectionNameMap.end()) return found->second;
    lastSectionName = DUMMY_SECTION;
    return defaultSectionId;
}

std::shared_ptr<SectionDef> SectionSpawner::Loaded(int index) {
    auto& slot = sectionDefs[static_cast<std::size_t>(index)];
    if (!slot) slot = SectionDef::Load(lastSectionName);
    if (slot || index == defaultSectionId) return slot;

    // A listed section without a readable asset: the placeholder goes there instead, and stays for it.
    SubstitutePlaceholder();
    auto& placeholder = sectionDefs[static_cast<std::size_t>(defaultSectionId)];
    if (!placeholder) placeholder = SectionDef::Load(DUMMY_SECTION);
    slot = placeholder;
    return slot;
}

void SectionSpawner::SubstitutePlaceholder() {
    engine::Log::Error("[SectionSpawner] Section " + lastSectionName + " does not load; " + DUMMY_SECTION +
                       " stands in");
    lastSectionName = DUMMY_SECTION;
}

engine::Routine SectionSpawner::LoadSectionAsync(int index, std::string name) {
    if (sectionDefs[static_cast<std::size_t>(index)]) co_return;
    auto load = engine::Resources::LoadAsync<SectionDef>(SectionDef::FOLDER + name);
    co_await load;
    // An immediate placement may have loaded it during the wait: that copy stays.
    auto& slot = sectionDefs[static_cast<std::size_t>(index)];
    if (slot) co_return;
    slot = load->Asset<SectionDef>();
    if (slot) slot->name = name;
}

void SectionSpawner::Place(const SectionDef& section, SectionGenerator::StartCallback onStart) {
    ++sectionCount;
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->RegisterSpawnSync(section, {offsetX, 0.0f}, std::move(onStart));
    }
    offsetX += section.width;
}

void SectionSpawner::SpawnNextSync(const std::string& sectionName, SectionGenerator::StartCallback onStart) {
    // A placement over frames may still be under way (the mode changed meanwhile): it stays marked as such.
    const bool wasSpawning = isSpawning;
    isSpawning = true;
    const int index = ResolveSection(sectionName);
    if (std::shared_ptr<SectionDef> section = Loaded(index)) {
        Place(*section, std::move(onStart));
    } else {
        engine::Log::Error("[SectionSpawner] Neither " + sectionName + " nor " + DUMMY_SECTION +
                           " loads; nothing is placed");
    }
    ++spawnCount;
    isSpawning = wasSpawning;
}

engine::Routine SectionSpawner::SpawnNext(std::string sectionName, SectionGenerator::StartCallback onStart) {
    isSpawning = true;
    const int index = ResolveSection(sectionName);

    // First use: loaded in the background, one frame after another until it is there.
    co_await LoadSectionAsync(index, lastSectionName);
    std::shared_ptr<SectionDef> section = sectionDefs[static_cast<std::size_t>(index)];
    if (!section && index != defaultSectionId) {
        SubstitutePlaceholder();
        co_await LoadSectionAsync(defaultSectionId, DUMMY_SECTION);
        section = sectionDefs[static_cast<std::size_t>(defaultSectionId)];
        sectionDefs[static_cast<std::size_t>(index)] = section;
    }

    if (section) {
        // The offset is read only now: an immediate placement made during the wait has moved it on.
        ++sectionCount;
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            co_await objects->RegisterSpawn(section, {offsetX, 0.0f}, std::move(onStart));
        }
        offsetX += section->width;
    } else {
        engine::Log::Error("[SectionSpawner] Neither " + sectionName + " nor " + DUMMY_SECTION +
                           " loads; nothing is placed");
    }
    ++spawnCount;
    isSpawning = false;
}

// --- forced sections ---

void SectionSpawner::ForceSpawn(const std::string& sectionName, std::function<void()> endAction) {
    if (syncMode) {
        ForceSpawnSync(sectionName, endAction);
    } else {
        StartRoutine(ForceSpawn_Routine(sectionName, std::move(endAction)));
    }
}

void SectionSpawner::ForceSpawnSync(const std::string& sectionName, const std::function<void()>& endAction) {
    ++spawnRegisterCount;
    if (isSpawning) {
        spawnQueue.push_back({sectionName, nullptr});
        while (!spawnQueue.empty()) {
            SpawnQueueData next = std::move(spawnQueue.front());
            spawnQueue.pop_front();
            SpawnNextSync(next.SectionName, std::move(next.OnStartSection));
        }
    } else {
        SpawnNextSync(sectionName, nullptr);
    }
    if (endAction) endAction();
}

engine::Routine SectionSpawner::ForceSpawn_Routine(std::string sectionName, std::function<void()> endAction) {
    // The placements queued or forced before this one; the end action waits for that many to complete.
    const int ticket = spawnRegisterCount++;
    if (!isSpawning) {
        co_await SpawnNext(std::move(sectionName), nullptr);
    } else {
        spawnQueue.push_back({std::move(sectionName), nullptr});
        while (spawnCount < ticket) co_await engine::NextFrame{};
    }
    if (endAction) endAction();
}
