/*
 * Plays music, ambience and effects from one library of clips, which counts how many times loaded
 * packs list each file. Loading a pack only files requests; OnPostRender collects the finished
 * clips every frame. The PlaySFX_ methods turn an id into an entry of a definition, and PlaySFX
 * finds its clip and a channel to play it on. Environment changes and fades are queued as
 * commands, of which OnPostRender runs the one at the head. Init has to run before any of this, as
 * it makes the sources and loads the definitions.
 */
#include "progression/SoundMgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/audio/AudioMixer.h"
#include "core/GraphicProfiler.h"
#include "online/framework/SkerraWrapper.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* TAG = "[SoundMgr] ";
constexpr const char* PACK_FOLDER = "Audios/Soundpack/Packs/";
constexpr const char* CLIP_FOLDER = "Audios/";

void Warn(std::string_view text) { engine::Log::Warning(std::string(TAG) + std::string(text)); }

// The library is keyed by file name, so packs in different folders that list the same file share one clip.
std::string_view FileNameOf(std::string_view path) {
    // "Menu/Click" gives "Click", and a path without a separator is returned whole. The result is
    // a view into the argument and lives no longer than that.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The sizes are compared first because this form of std::equal trusts b to be at least as long as
// a. The casts are needed because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::shared_ptr<engine::AudioMixerGroup> FirstGroup(std::string_view name) {
    return engine::AudioMixer::Instance().FindFirstMatchingGroup(name);
}

// Never returns null: a missing definition is logged and replaced by a default-constructed one, so
// the play methods can dereference their definitions without a test.
template <class T>
std::shared_ptr<const T> LoadDefinition(std::string_view path) {
    if (auto loaded = engine::Resources::Load<T>(path)) return loaded;
    Warn("Sound definition missing: " + std::string(path));
    return std::make_shared<T>();
}

// Drops the handles whose source has been destroyed. Callers do this before they walk a list,
// because they then use its handles without testing them.
void Prune(std::vector<engine::Ref<engine::AudioSource>>& sources) {
    std::erase_if(sources, [](const engine::Ref<engine::AudioSource>& source) { return !source; });
}

}  // namespace

// ---- start ----------------------------------------------------------------------------------------------

void SoundMgr::Init() {
    // The music source may not exist yet at this point, in which case only the mixer receives the
    // saved music volume. The SetBGMVolume call further down gives it to the source once that is
    // made.
    LoadSave();
    // The same number is the level OnPostRender shrinks the list back to after a burst, so a
    // higher value also keeps more idle sources around.
    for (int i = 0; i < numberOfDefaultSFX; ++i) {
        if (engine::AudioSource* channel = MakeSource(&Owner())) sfxAudioSrcChannel.emplace_back(channel);
    }
    // One source carries every sound of the Facial group, so a new face sound cuts off the one
    // before it.
    if (!facialSFX) {
        engine::SceneObject* face = engine::SceneObject::Create("FacialSFX", &Owner());
        auto* source = face->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        facialSFX = source;
    }
    if (!musicAudioSrc) musicAudioSrc = MakeDedicatedSource("Music", "Music");
    if (!musicAMBAudioSrc) musicAMBAudioSrc = MakeDedicatedSource("Ambience", "Ambience");
    SetBGMVolume(musicVolume);

    // The lists are emptied before they are filled, so that running Init again does not enter each
    // definition twice.
    characterSoundPacks.clear();
    for (auto& def : engine::Resources::LoadAll<CharacterSoundpackDef>("Audios/Soundpack/Character")) {
        characterSoundPacks.push_back(std::move(def));
    }
    environmentSoundPacks.clear();
    for (auto& def : engine::Resources::LoadAll<EnvironmentSoundpackDef>("Audios/Soundpack/Environment")) {
        environmentSoundPacks.push_back(std::move(def));
    }
    characterSharedSoundPack = LoadDefinition<CharacterSharedSoundpackDef>("Audios/Soundpack/CharacterSharedSoundpackDef");
    enemySoundPack = LoadDefinition<EnemySoundpackDef>("Audios/Soundpack/EnemySoundpackDef");
    uiSoundPack = LoadDefinition<UISoundpackDef>("Audios/Soundpack/UISoundpackDef");
    sceneNodeSoundPack = LoadDefinition<SceneNodeSoundpackDef>("Audios/Soundpack/SceneNodeSoundpackDef");
    environmentSharedSoundPack =
        LoadDefinition<EnvironmentSharedSoundpackDef>("Audios/Soundpack/EnvironmentSharedSoundpackDef");

    // These calls return before the clips are there. Menu music asked for straight away therefore
    // waits under its delay name until OnPostRender can start it.
    LoadSoundPack("Menu_SFX");
    LoadSoundPack("Menu_BGM");

    // The flag keeps a repeated Init from registering a second handler, and tells OnDestroy that
    // there is one to take back.
    if (!userMusicRegistered) {
        userMusicRegistered = true;
        SkerraWrapper::Instance().RegisterUserMusicStatusCallback(
            SkerraWrapper::UserMusicStatusCallback(this, &SoundMgr::SoundFocusChangeCallback));
    }
}

void SoundMgr::OnDestroy() {
    // Put-aside channels wait outside the manager's object, so they do not go with it.
    for (const auto& spare : spareSFXChannels) {
        if (engine::AudioSource* channel = spare.Get()) channel->Owner().Destroy();
    }
    spareSFXChannels.clear();
    // The framework outlives scene objects; a handler left behind would call into a destroyed manager.
    if (userMusicRegistered) {
        // The callback has to name the same object and method as the one registered in Init.
        SkerraWrapper::Instance().UnregisterUserMusicStatusCallback(
            SkerraWrapper::UserMusicStatusCallback(this, &SoundMgr::SoundFocusChangeCallback));
        userMusicRegistered = false;
    }
}

// Has to run before Init, which uses both values to make the first channels. A template path that
// is absent or not a string leaves sfxTemplate as it was, and an absent count keeps its current
// value.
void SoundMgr::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto path = fields.find("sfxTemplate"); path != fields.end() && path->is_string()) {
        sfxTemplate = engine::Resources::Load<engine::Template>(path->get<std::string>());
    }
    numberOfDefaultSFX = fields.value("numberOfDefaultSFX", numberOfDefaultSFX);
}

void SoundMgr::OnPostRender() {
    // Unscaled: the pause menu's music fades and the angry pause go on while the game stands still.
    const float dt = engine::Time::UnscaledDeltaTime();
    // The timer may end a little below zero, which PlaySFX_Character takes as expired just like
    // zero itself.
    if (angryTimer > 0.0f) angryTimer -= dt;
    // Clips that have arrived enter the library before the command and the delayed music run, so
    // music can start in the same frame as its clip comes in.
    UpdateRequestList();

    // One music command a frame; the next starts in the frame after this one finished.
    if (!soundCommandQueue.empty() && soundCommandQueue.front()->Run(dt)) soundCommandQueue.pop_front();

    // Music that was still loading starts as soon as its clip is there.
    if (!musicDelayName.empty()) PlayMusic(std::string(musicDelayName));
    // The name is passed as a copy because StartLoop clears the delay name and goes on using its
    // name argument. Given the member itself, it would log and record an empty name.
    if (!musicAMBDelayName.empty()) PlayMusicAMB(std::string(musicAMBDelayName));

    // Channels made while every one was busy go again, one a frame.
    Prune(sfxAudioSrcChannel);
    // With 8 default channels and 11 in the list, three frames that each find an idle channel
    // bring it back to 8. Whichever idle channel comes first is taken, whether it was made by Init
    // or in a burst.
    if (static_cast<int>(sfxAudioSrcChannel.size()) > numberOfDefaultSFX) {
        const auto idle = std::find_if(sfxAudioSrcChannel.begin(), sfxAudioSrcChannel.end(),
                                       [](const engine::Ref<engine::AudioSource>& c) { return !c->IsPlaying(); });
        if (idle != sfxAudioSrcChannel.end()) {
            // The pointer is taken out and the list entry erased before the channel is retired,
            // because RetireChannel empties every handle to it, this one included.
            engine::AudioSource* channel = idle->Get();
            sfxAudioSrcChannel.erase(idle);
            RetireChannel(*channel);
        }
    }

    // Level objects hum on under a menu otherwise.
    if (!m_loopingAudioSource.empty()) {
        Prune(m_loopingAudioSource);
        // Mute is written in both directions every frame, so the loops are heard again by
        // themselves once the menu has gone. Without a UI manager, no menu counts as shown.
        const UIManager* ui = UIManager::Instance();
        const bool menuShown = ui != nullptr && ui->IsMenuOnScreen();
        for (const auto& source : m_loopingAudioSource) source->SetMute(menuShown);
    }
}

// ---- the library ----------------------------------------------------------------------------------------

std::shared_ptr<const SoundDataPack> SoundMgr::GetPack(std::string_view name) {
    // A pack that could not be loaded is cached as null too, so it is looked for and warned about
    // only once, and later calls get null straight from the cache.
    if (auto cached = soundDataPackCache.find(name); cached != soundDataPackCache.end()) return cached->second;
    std::shared_ptr<const SoundDataPack> pack = engine::Resources::Load<SoundDataPack>(PACK_FOLDER + std::string(name));
    if (!pack) Warn("Sound pack missing: " + std::string(name));
    soundDataPackCache.emplace(std::string(name), pack);
    return pack;
}

// Adds one reference for each listed path and requests only clips whose name is new to the
// library. If two packs list "Click", the first load makes the entry with a count of 1 and the
// second raises it to 2 without a request. Each load needs its own UnloadSoundPack, or the count
// never comes down to zero and the clip stays.
void SoundMgr::LoadSoundPack(std::string_view name) {
    logLine.assign(TAG).append("Load sound pack : ").append(name);
    engine::Log::Info(logLine);
    const auto pack = GetPack(name);
    if (!pack) return;
    for (const std::string& path : pack->names) {
        std::string key(FileNameOf(path));
        if (auto entry = soundLibrary.find(key); entry != soundLibrary.end()) {
            ++entry->second.refCount;
            continue;
        }
        // The entry goes in before its clip exists, so another pack loaded in the meantime finds
        // it and just counts up. The empty clip is what tells PlaySFX and StartLoop that the sound
        // is known but not ready.
        soundLibrary.emplace(key, SoundData{nullptr, 1});
        // A base path of "Menu" and a name of "Click" give "Audios/Menu/Click". With an empty base
        // path the slash of CLIP_FOLDER is already enough.
        std::string clipPath = CLIP_FOLDER + pack->basePath;
        if (!pack->basePath.empty() && clipPath.back() != '/') clipPath += '/';
        clipPath += path;
        soundDataRequestList.push_back({engine::Resources::LoadAsync<engine::AudioClip>(clipPath), std::move(key)});
    }
}

// Walks the same list as the load did, so a pack that names a file twice also gives back two
// references. A count of 2 falls to 1 and the clip stays for its other user; a count of 1 falls to
// 0 and the entry goes. Names the library does not hold are passed over.
void SoundMgr::UnloadSoundPack(std::string_view name) {
    // Every air strike loads and unloads its pack: the lines are put together in kept storage.
    logLine.assign(TAG).append("Unload sound pack : ").append(name);
    engine::Log::Info(logLine);
    const auto pack = GetPack(name);
    if (!pack) return;
    for (const std::string& path : pack->names) {
        auto entry = soundLibrary.find(FileNameOf(path));
        if (entry == soundLibrary.end()) continue;
        if (--entry->second.refCount > 0) continue;
        // While the request is still under way there is no clip to release. Erasing the entry is
        // then enough, as UpdateRequestList finds no entry for the clip when it arrives and
        // releases it there.
        if (entry->second.clip) engine::Resources::ReleaseAsset(entry->second.clip);
        soundLibrary.erase(entry);
    }
}

// Hands each finished clip to its library entry and drops the request; those still loading stay
// for the next frame. The entry is looked up by name at that moment, because unloading a pack may
// have erased it since the request was made.
void SoundMgr::UpdateRequestList() {
    std::erase_if(soundDataRequestList, [this](const SoundDataRequest& pending) {
        if (!pending.request || !pending.request->IsDone()) return false;
        auto clip = pending.request->Asset<engine::AudioClip>();
        if (auto entry = soundLibrary.find(pending.name); entry != soundLibrary.end()) {
            entry->second.clip = std::move(clip);
        } else if (clip) {
            // Its pack was released while it loaded: nobody wants it any more.
            engine::Resources::ReleaseAsset(clip);
        }
        return true;
    });
}

// A result other than null means that a loaded pack lists the sound, not that its clip has
// arrived. The pointer leads into the library, so it is for immediate use: unloading a pack can
// erase the entry behind it.
const SoundMgr::SoundData* SoundMgr::FindSound(std::string_view name) const {
    const auto entry = soundLibrary.find(name);
    return entry == soundLibrary.end() ? nullptr : &entry->second;
}

// ---- music and ambience --------------------------------------------------------------------------------

engine::AudioSource* SoundMgr::MakeDedicatedSource(const char* name, const char* group) {
    engine::SceneObject* object = engine::SceneObject::Create(name, &Owner());
    auto* source = object->AddComponent<engine::AudioSource>();
    // The source has no clip yet and must stay quiet until StartLoop gives it one.
    source->playOnAwake = false;
    source->SetLoop(true);
    source->SetOutputAudioMixerGroup(FirstGroup(group));
    return source;
}

// Returns true only when a clip was started by this call. Music that is already playing is left
// alone, an unknown name is warned about and given up, and a clip still loading leaves its name in
// delayName for OnPostRender to try again. Music and ambience share this code and differ in their
// source, their delay name and whether musicName is kept.
bool SoundMgr::StartLoop(engine::AudioSource* source, const std::string& name, std::string& delayName, bool isMusic) {
    if (source == nullptr) return false;
    // Asked again while it plays: it goes on from where it is.
    if (source->clip && source->IsPlaying() && FileNameOf(source->clip->Name()) == name) {
        // An older request may still be waiting here. If A plays while B loads and A is asked for
        // again, B has to be forgotten, or it would replace A as soon as its clip arrived.
        delayName.clear();
        return false;
    }
    const auto entry = soundLibrary.find(name);
    if (entry == soundLibrary.end()) {
        Warn("Music not found : " + name);
        delayName.clear();
        return false;
    }
    if (!entry->second.clip) {
        // A normal wait while the pack's clips arrive, tried again after every frame: not worth a warning.
        engine::Log::Info(std::string(TAG) + "Music delay : " + name);
        // What the source was playing goes on in the meantime. There is room for one waiting name,
        // so a later request takes the place of an earlier one.
        delayName = name;
        return false;
    }
    // Set only when the music really starts, because PlaySharedEnvironmentSound compares against
    // it to leave running music undisturbed.
    if (isMusic) musicName = name;
    delayName.clear();
    source->clip = entry->second.clip;
    source->SetLoop(true);
    source->Play();
    engine::Log::Info(std::string(TAG) + (isMusic ? "Play music : " : "Play ambience : ") + name);
    engine::EventLog::Instance().Record(engine::EventLog::SOUND, (isMusic ? "music " : "ambience ") + name);
    return true;
}

void SoundMgr::PlayMusic(const std::string& name) { StartLoop(musicAudioSrc.Get(), name, musicDelayName, true); }

void SoundMgr::PlayMusicAMB(const std::string& ambName) {
    StartLoop(musicAMBAudioSrc.Get(), ambName, musicAMBDelayName, false);
}

// The delay name is cleared as well, or OnPostRender would start waiting music right after the
// stop. With musicName empty, PlaySharedEnvironmentSound no longer takes the same piece for one
// that is running. Resetting the clip keeps the silent source from holding on to it.
void SoundMgr::StopMusic() {
    musicName.clear();
    musicDelayName.clear();
    if (engine::AudioSource* source = musicAudioSrc.Get()) {
        source->Stop();
        source->clip.reset();
    }
}

// Works as StopMusic does, except that no name of the running ambience is kept that would need
// clearing.
void SoundMgr::StopMusicAMB() {
    musicAMBDelayName.clear();
    if (engine::AudioSource* source = musicAMBAudioSrc.Get()) {
        source->Stop();
        source->clip.reset();
    }
}

// The new value is written to the preferences at once, because SetMuteMusic takes the volume to
// return to from there and not from the member.
void SoundMgr::OnChangedMusicVolume(float volumeValue) {
    musicVolume = volumeValue;
    SetVolume(MUSIC_VOLUME_KEY, musicVolume);
    engine::Prefs::SetFloat(MUSIC_VOLUME_KEY, musicVolume);
}

// Queues the piece at volume zero, then a fade up over the given time. The two commands belong
// together: without the second, the music would play on unheard. A type other than the menu or the
// story is treated as the helicopter.
void SoundMgr::PlaySharedEnvironmentSound(SoundDefine::ENVIRONMENT_SHARED type, float time) {
    using SHARED = SoundDefine::ENVIRONMENT_SHARED;
    const EnvironmentSharedSoundpackDef& shared = *environmentSharedSoundPack;
    const std::string& music = type == SHARED::MAIN_MENU   ? shared.mainmenu.name
                               : type == SHARED::STORY_BGM ? shared.storyBGM.name
                                                           : shared.helicopter.name;
    // The comparison is with the music that has started, not with what waits in the queue. When it
    // matches, the fade is left out too, so the running music does not drop to silence and rise
    // again.
    if (music == musicName) return;
    // The helicopter flies over the level, whose ambience goes on; the menu and the story have none.
    std::string ambience;
    // With a music level of 0, or no environment chosen, the name stays empty and no ambience is
    // asked for.
    if (type == SHARED::HELICOPTER && currentEnvironmentPack &&
        GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MUSIC_LEVEL) > 0) {
        ambience = currentEnvironmentPack->ambience.name;
    }
    Enqueue(std::make_unique<PlayEnvironmentSoundCommand>(*this, music, std::move(ambience), 0.0f));
    Enqueue(std::make_unique<FadeInEnvironmentSoundCommand>(*this, time));
}

// SetBackgroundMusicPack has to have chosen an environment first; otherwise this only warns and
// queues nothing. Unlike the shared music, the commands are queued without a look at what is
// already playing.
void SoundMgr::PlayEnvironmentSound(float fadeInTime) {
    if (!currentEnvironmentPack) {
        Warn("No environment chosen for its music");
        return;
    }
    std::string ambience;
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MUSIC_LEVEL) > 0) {
        ambience = currentEnvironmentPack->ambience.name;
    }
    Enqueue(std::make_unique<PlayEnvironmentSoundCommand>(*this, currentEnvironmentPack->music.name,
                                                          std::move(ambience), 0.0f));
    Enqueue(std::make_unique<FadeInEnvironmentSoundCommand>(*this, fadeInTime));
}

// The stop waits in the queue until the fade reports that it has finished, so the music is not cut
// off while still audible. Anything queued after this call begins only once the stop is done.
void SoundMgr::StopEnvironmentSound(float time) {
    Enqueue(std::make_unique<FadeOutEnvironmentSoundCommand>(*this, time));
    Enqueue(std::make_unique<StopEnvironmentSoundCommand>(*this));
}

void SoundMgr::FadeInEnvironmentSound(float time) { Enqueue(std::make_unique<FadeInEnvironmentSoundCommand>(*this, time)); }

void SoundMgr::FadeOutEnvironmentSound(float time) {
    Enqueue(std::make_unique<FadeOutEnvironmentSoundCommand>(*this, time));
}

// Borrows an ordinary effects channel, plays the entry through the Music group and then gives the
// channel up for good. The group is changed after PlaySFX because PlaySFX itself assigns the SFX
// group.
void SoundMgr::PlayMusicTest(const SoundInfo& info) {
    engine::AudioSource* source = PlaySFX(info, GroupName::SFX, false, false);
    if (source == nullptr) return;
    source->SetOutputAudioMixerGroup(FirstGroup("Music"));
    // It is the test's own from now on, and goes when it has sounded once (also while the game is paused).
    std::erase(sfxAudioSrcChannel, engine::Ref<engine::AudioSource>(source));
    // By now the source is off the channel list, so no other sound can be given it before it is
    // destroyed. GetFreeSFXChannel makes another when one is needed.
    const float length = source->clip ? source->clip->Length() : 0.0f;
    // If the routine cannot start, nothing else would remove the object, since no list holds it
    // any more; so it goes at once.
    if (!StartRoutine(DestroyAfter(source, length))) source->Owner().Destroy();
}

// Holds a Ref rather than a pointer, because the source may be destroyed by something else during
// the wait. The handle then reads empty and nothing is left to do.
engine::Routine SoundMgr::DestroyAfter(engine::Ref<engine::AudioSource> audio, float seconds) {
    co_await engine::WaitRealtime{seconds};
    if (audio) audio->Owner().Destroy();
}

// ---- channels -------------------------------------------------------------------------------------------

engine::AudioSource* SoundMgr::MakeSource(engine::SceneObject* parent) {
    // Tries the template first and falls back to a bare object when there is none or it yields
    // nothing. A template object without an audio source is given one, so callers can use the
    // result without a test.
    engine::SceneObject* object = nullptr;
    if (sfxTemplate) object = sfxTemplate->Instantiate(parent);
    if (object == nullptr) object = engine::SceneObject::Create("SFX", parent);
    auto* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = object->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    return source;
}

// Prefers an idle channel, then one that was put aside, and builds a new one only when both fail,
// so a sound is not refused because the others are busy. With 8 channels all playing, the next
// sound adds a ninth to the list. A channel is not reserved by being returned: until it plays, the
// next call can return it again.
engine::AudioSource* SoundMgr::GetFreeSFXChannel() {
    Prune(sfxAudioSrcChannel);
    for (const auto& channel : sfxAudioSrcChannel) {
        if (!channel->IsPlaying()) return channel.Get();
    }
    engine::AudioSource* made = ReviveChannel();
    if (made == nullptr) made = MakeSource(&Owner());
    sfxAudioSrcChannel.emplace_back(made);
    return made;
}

// A burst of sounds beyond the usual channels comes back again and again in a run (every air strike, every
// crowd of kills), so a surplus channel is put aside silent rather than destroyed, and the next burst takes it
// back instead of building another object. To everyone else it is gone: switched off, so no search finds it, and
// every handle to it reads empty, as after a destroy, and it waits outside the manager's object, whose children
// are the channels in use.
void SoundMgr::RetireChannel(engine::AudioSource& channel) {
    channel.Stop();
    channel.clip.reset();
    engine::SceneObject& object = channel.Owner();
    object.SetActive(false);
    object.SetParent(nullptr, false);
    object.ForEachInTree([](engine::SceneObject& o) {
        o.InvalidateRefs();
        for (const auto& component : o.Components()) component->InvalidateRefs();
    });
    // This handle has to be made after the others were emptied. Made earlier, it would read empty
    // too, and ReviveChannel would pass the channel over.
    spareSFXChannels.emplace_back(&channel);
}

// Takes the channel put aside last and drops those destroyed in the meantime, so null means that
// none is left. The channel comes back without a clip and outside sfxAudioSrcChannel;
// GetFreeSFXChannel enters it there and PlaySFX sets it up again.
engine::AudioSource* SoundMgr::ReviveChannel() {
    while (!spareSFXChannels.empty()) {
        engine::AudioSource* spare = spareSFXChannels.back().Get();
        spareSFXChannels.pop_back();
        if (spare == nullptr || spare->Owner().IsBeingDestroyed()) continue;
        spare->Owner().SetParent(&Owner(), false);
        spare->Owner().SetActive(true);
        return spare;
    }
    return nullptr;
}

// The source is made outside the manager's object and is not entered among the channels, so it is
// neither reused nor retired here. Its end is up to whoever asked for it, for example through
// PlayLastBreath.
engine::AudioSource* SoundMgr::GetNewSFXChannel() { return MakeSource(nullptr); }

// Fades the source out and then destroys its whole object, so it is meant for a source the caller
// has to itself, not for a shared channel that may already carry another sound.
void SoundMgr::PlayLastBreath(engine::AudioSource* audio, float time) {
    if (audio == nullptr) return;
    StartRoutine(LastBreathRoutine(engine::Ref<engine::AudioSource>(audio), time));
}

engine::Routine SoundMgr::LastBreathRoutine(engine::Ref<engine::AudioSource> audio, float time) {
    if (!audio) co_return;
    const float base = audio->Volume();
    // The volume falls in a straight line from where it stood: from 0.8 over 2 seconds, one second
    // in, it is 1 * 0.8 / 2 = 0.4. A time of zero skips the loop, which also avoids the division,
    // and the object goes at once. The steps use scaled time, so the fade stands still while the
    // game does.
    for (float counter = time; counter > 0.0f; counter -= engine::Time::DeltaTime()) {
        // Tested again after every wait, because the object can be destroyed between two frames.
        if (!audio) co_return;
        audio->SetVolume(counter * base / time);
        co_await engine::NextFrame{};
    }
    if (audio) audio->Owner().Destroy();
}

// ---- playing --------------------------------------------------------------------------------------------

engine::AudioSource* SoundMgr::PlaySFX(const SoundInfo& soundID, GroupName useMixerGroupName, bool isNew,
                                       bool isLevelObject) {
    // The result is null when the sound is unknown, not loaded yet or over the level object limit,
    // or when the face source is gone, so callers have to test it before use.
    const auto entry = soundLibrary.find(soundID.name);
    if (entry == soundLibrary.end()) {
        Warn("Sound not found : " + soundID.name);
        return nullptr;
    }
    const std::shared_ptr<engine::AudioClip>& clip = entry->second.clip;
    // An effect whose clip is still loading is dropped, not delayed as music is: played later, it
    // would no longer match what caused it.
    if (!clip) {
        Warn("Sound doesn't loaded : " + soundID.name);
        return nullptr;
    }

    engine::AudioSource* source = nullptr;
    // The Facial group decides first and ignores both flags. Otherwise isNew chooses between a
    // shared channel and a source of the caller's own, and isLevelObject counts only together with
    // isNew.
    if (useMixerGroupName == GroupName::Facial) {
        source = facialSFX.Get();
        if (source == nullptr) return nullptr;
        // The same face sound asked for again while it plays goes on rather than stuttering from the start.
        if (source->IsPlaying() && source->clip == clip) return source;
    } else if (!isNew) {
        source = GetFreeSFXChannel();
    } else if (!isLevelObject) {
        source = GetNewSFXChannel();
    } else {
        // Sources destroyed along with their level objects are dropped first, so that their places
        // are free again before the limit is tested.
        Prune(m_loopingAudioSource);
        if (static_cast<int>(m_loopingAudioSource.size()) >= MAX_LOOPING_LEVEL_OBJECT_SOUNDS) {
            Warn("Looping Level object sound reach its limit: " + soundID.name);
            return nullptr;
        }
        source = GetNewSFXChannel();
        m_loopingAudioSource.emplace_back(source);
    }

    // Channels are used again and again, so every setting is written anew; otherwise a click could
    // inherit the loop or the odd pitch of the sound before it. Only UseMusicMixer leads to the
    // Music group, and the other group names share SFX.
    source->SetOutputAudioMixerGroup(FirstGroup(useMixerGroupName == GroupName::UseMusicMixer ? "Music" : "SFX"));
    source->SetPanStereo(0.0f);
    source->SetVolume(1.0f);
    source->SetLoop(soundID.loop);
    source->SetPitch(soundID.pitch ? engine::Random::Range(PITCH_MIN, PITCH_MAX) : 1.0f);
    source->clip = clip;
    source->Play();
    engine::EventLog::Instance().Record(engine::EventLog::SOUND, soundID.name);
    return source;
}

// An empty list and a drawn entry without a name both end in silence here, without the warning
// that PlaySFX would give for them.
engine::AudioSource* SoundMgr::PlaySFX(const SoundInfoList& soundIDArray, GroupName useMixerGroupName) {
    const SoundInfo& sound = GetRandom(soundIDArray);
    if (sound.name.empty()) return nullptr;
    return PlaySFX(sound, useMixerGroupName, false, false);
}

// The result is a reference into the list, or to a static nameless entry when the list is empty,
// so it must not outlive the list. Random::Range has to leave out its upper bound: three entries
// need 0, 1 or 2.
const SoundDefine::SoundInfo& SoundMgr::GetRandom(const SoundInfoList& array) {
    static const SoundInfo NONE;
    if (array.empty()) return NONE;
    return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
}

// Reports the drawn index in picked, so the caller can hand it back as exceptSoundIndex next time
// and avoid a direct repeat. An empty list gives the nameless entry and -1.
const SoundDefine::SoundInfo& SoundMgr::GetRandom(const SoundInfoList& array, int exceptSoundIndex, int& picked) {
    static const SoundInfo NONE;
    picked = -1;
    if (array.empty()) return NONE;
    const int count = static_cast<int>(array.size());
    // An index outside the list, such as the -1 from an earlier empty draw, excludes nothing. A
    // single entry is played even if it is the excluded one, as there is no other to draw.
    if (count == 1 || exceptSoundIndex < 0 || exceptSoundIndex >= count) {
        picked = engine::Random::Range(0, count);
    } else {
        // Draw from the others and step over the excluded one, so every other entry is equally likely.
        picked = engine::Random::Range(0, count - 1);
        // Of 4 entries with index 1 excluded, the draw gives 0, 1 or 2, which become 0, 2 and 3.
        if (picked >= exceptSoundIndex) ++picked;
    }
    return array[static_cast<std::size_t>(picked)];
}

// An entry without a name is taken as a sound that is meant to be silent, so it ends here before
// PlaySFX can warn about it.
engine::AudioSource* SoundMgr::PlayChosen(const SoundInfo& sound, bool isNew, bool isLevelObject) {
    if (sound.name.empty()) return nullptr;
    return PlaySFX(sound, GroupName::SFX, isNew, isLevelObject);
}

// Returns null so that the switches can end with it directly in their default case.
engine::AudioSource* SoundMgr::NotImplemented(const std::string& idName) {
    Warn("This ID is not implemented !!! " + idName);
    return nullptr;
}

// NONE has no case of its own and ends in the default with a warning, whereas PlaySFX_SceneNode
// returns quietly for its NONE.
engine::AudioSource* SoundMgr::PlaySFX_UI(SoundDefine::UI type, bool isNew, bool isLevelObject) {
    using UI = SoundDefine::UI;
    const UISoundpackDef& def = *uiSoundPack;
    const SoundInfo* sound = nullptr;
    switch (type) {
        case UI::CLICK_BUTTON: sound = &def.buttonClick; break;
        case UI::PAUSE: sound = &def.pauseClick; break;
        case UI::UNPAUSE: sound = &def.unpauseClick; break;
        case UI::START_AP: sound = &def.startActionPhase; break;
        case UI::END_AP: sound = &def.endActionPhase; break;
        case UI::COUNTDOWN: sound = &def.countDown; break;
        case UI::POWERBAR_READY: sound = &def.powerbarFull; break;
        case UI::POWERUP_HELICOPTER: sound = &def.powerUpHelicopter; break;
        case UI::BUY_ITEM: sound = &def.buyItem; break;
        case UI::CLAIM: sound = &def.claim; break;
        case UI::OBJECTIVE_COMPLETE_IN: sound = &def.objectiveCompleteIn; break;
        case UI::OBJECTIVE_COMPLETE_OUT: sound = &def.objectiveCompleteOut; break;
        case UI::COUNTDOWN_UNPAUSE: sound = &def.countDown_unPause; break;
        case UI::POPUP: sound = &def.popup; break;
        case UI::OBJECTIVE_START_AP: sound = &def.objectiveStartAP; break;
        case UI::BACK: sound = &def.back; break;
        case UI::CONFIRM: sound = &def.confirm; break;
        case UI::RESCUE_BANNER: sound = &def.rescueBanner; break;
        case UI::RESCUE_LIGHT: sound = &def.rescueLight; break;
        case UI::NEW_RECORD_IN: sound = &def.newRecordIn; break;
        case UI::NEW_RECORD_OUT: sound = &def.newRecordOut; break;
        case UI::DEBRIEF: sound = &def.debrief; break;
        case UI::TUTORIAL_CHECKMARK: sound = &def.tutorialCheckmark; break;
        case UI::GOO: sound = &def.goo; break;
        case UI::ERROR: sound = &def.error; break;
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    return PlayChosen(*sound, isNew, isLevelObject);
}

// Single entries are played as they are, while lists are drawn from anew on every call, so
// repeated events vary. The pointer leads into a definition the manager holds, or to GetRandom's
// static entry, and so stays good until PlaySFX has used it.
engine::AudioSource* SoundMgr::PlaySFX_SceneNode(SoundDefine::SCENENODE type, bool isNew, bool isLevelObject) {
    using S = SoundDefine::SCENENODE;
    const SceneNodeSoundpackDef& def = *sceneNodeSoundPack;
    const SoundInfo* sound = nullptr;
    switch (type) {
        case S::NONE: return nullptr;
        case S::COLLECTED_MEDAL: sound = &GetRandom(def.medalCollected); break;
        case S::COLLECTED_BIG_MEDAL: sound = &GetRandom(def.bigMedalCollected); break;
        case S::COLLECTED_MAGNET: sound = &def.magnetCollected; break;
        case S::COLLECTED_SHIELD: sound = &def.shieldCollected; break;
        case S::COLLECTED_MEGACASH: sound = &def.megaCashCollected; break;
        case S::EXPLOSION: sound = &GetRandom(def.explosion); break;
        // This is the same entry that DOWN_ATTACK_LAND plays, so changing it in the characters'
        // shared definition changes both.
        case S::EXPLOSION_SLAM: sound = &characterSharedSoundPack->downAttackLand; break;
        case S::BOULDER_SMALL_FALL: sound = &GetRandom(def.boulderSmallFall); break;
        case S::BOULDER_SMALL_SCROLL: sound = &GetRandom(def.boulderSmallScroll); break;
        case S::OBSTACLE_FLYING: sound = &GetRandom(def.obstacleFlying); break;
        case S::CRATE_EXPLODE: sound = &GetRandom(def.crateExplode); break;
        case S::SANDBAG_EXPLODE: sound = &GetRandom(def.sandbagExplode); break;
        case S::SKULL_EXPLODE: sound = &GetRandom(def.skullExplode); break;
        case S::TREESTUMP_EXPLODE: sound = &GetRandom(def.treestumpExplode); break;
        case S::COLLECTED_AIRSTRIKE: sound = &def.airstrikeCollected; break;
        case S::AIRSTRIKE_FALLING: sound = &GetRandom(def.airstrikeFalling); break;
        case S::UFO_START: sound = &def.ufoStart; break;
        case S::UFO_LOOP: sound = &def.ufoLoop; break;
        case S::UFO_END: sound = &def.ufoEnd; break;
        case S::BOULDER_BIG_FALL: sound = &GetRandom(def.boulderBigFall); break;
        case S::BOULDER_BIG_SCROLL_WATER: sound = &GetRandom(def.boulderBigScrollWater); break;
        case S::COLLECTED_FRENZY: sound = &def.frenzyCollected; break;
        case S::FIREWORK: sound = &def.firework; break;
        case S::BOULDER_BIG_SCROLL: sound = &GetRandom(def.boulderBigRoll); break;
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    // An empty entry here is a data fault worth a log line, so it goes on to be "not found".
    return PlaySFX(*sound, GroupName::SFX, isNew, isLevelObject);
}

// Whether a sound repeats is decided by the loop flag of its entry, not by the id. For a looping
// one the caller needs the returned source to be able to end it.
engine::AudioSource* SoundMgr::PlaySFX_Enemy(SoundDefine::ENEMY type, bool isNew, bool isLevelObject) {
    using E = SoundDefine::ENEMY;
    const EnemySoundpackDef& def = *enemySoundPack;
    const SoundInfo* sound = nullptr;
    switch (type) {
        case E::DIE: sound = &GetRandom(def.enemyDie); break;
        case E::BIG_ENEMY_DIE: sound = &GetRandom(def.bigEnemyDie); break;
        case E::FAT_ENEMY_DIE: sound = &GetRandom(def.fatEnemyDie); break;
        case E::HOP_ENEMY_DIE: sound = &GetRandom(def.hopEnemyDie); break;
        case E::UFO_ENEMY_DIE: sound = &def.ufoEnemyDie; break;
        case E::UFO_ENEMY_LOOP: sound = &def.ufoEnemyLoop; break;
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    return PlayChosen(*sound, isNew, isLevelObject);
}

// These sounds use a shared channel. Once it is idle the next effect may take it over, so the
// returned source should not be kept and changed later.
engine::AudioSource* SoundMgr::PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED type) {
    using C = SoundDefine::CHARACTER_SHARED;
    const CharacterSharedSoundpackDef& def = *characterSharedSoundPack;
    const SoundInfo* sound = nullptr;
    switch (type) {
        case C::ENTER_POTAL: sound = &def.enterPortal; break;
        case C::IMPACT_HIT_OBSTACLE: sound = &def.impactHitObstacle; break;
        case C::SHIELD_HIT_OBSTACLE: sound = &def.shieldHitObstacle; break;
        case C::SHIELD_HIT_ENEMY: sound = &def.shieldHitEnemy; break;
        case C::DOWN_ATTACK_WHOOSE: sound = &def.downAttackWhoosh; break;
        case C::DOWN_ATTACK_LAND: sound = &def.downAttackLand; break;
        case C::DOWN_ATTACK_SMALL: sound = &GetRandom(def.downAttackSmall); break;
        case C::MC_RESCUE: sound = &def.mcRescue; break;
        case C::MC_FALL_WATER: sound = &def.mcFallWater; break;
        case C::ENTER_PORTAL_TRANSITION: sound = &def.enterPortalTransition; break;
        case C::IMPACT_HIT_LASER: sound = &GetRandom(def.impactHitLasers); break;
        case C::IMPACT_HIT_SPIKE: sound = &def.impactHitSpike; break;
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    return PlayChosen(*sound, false, false);
}

engine::AudioSource* SoundMgr::PlaySFX_Environment(SoundDefine::ENVIRONMENT type) {
    using E = SoundDefine::ENVIRONMENT;
    // Stands in while no environment is chosen, so the switch can read its entries without a null
    // test. The ordinary crate comes from the scene node definition and plays even then.
    static const EnvironmentSoundpackDef NO_ENVIRONMENT;
    const EnvironmentSoundpackDef& environment = currentEnvironmentPack ? *currentEnvironmentPack : NO_ENVIRONMENT;
    const SoundInfo* sound = nullptr;
    switch (type) {
        case E::CRATE_EXPLODE: sound = &GetRandom(sceneNodeSoundPack->crateExplode); break;
        case E::SPECIAL_CRATE_EXPLODE: sound = &GetRandom(environment.crateSpecialExplode); break;
        case E::FALL_HOLE: sound = &environment.playerFallHole; break;
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    return PlayChosen(*sound, false, false);
}

// An unknown name is served by the default character, so null from the lookup means that the
// default is missing as well.
engine::AudioSource* SoundMgr::PlaySFX_Character(SoundDefine::CHARACTER type, std::string_view characterName) {
    const auto soundpack = GetSoundPackCharacter(characterName);
    if (!soundpack) return nullptr;
    return PlaySFX_Character(type, *soundpack);
}

engine::AudioSource* SoundMgr::PlaySFX_Character(SoundDefine::CHARACTER type, const CharacterSoundpackDef& soundpack) {
    using C = SoundDefine::CHARACTER;
    using ET = SoundDefine::ENVIRONMENT_TYPE;
    const SoundInfo* sound = nullptr;
    GroupName group = GroupName::SFX;
    switch (type) {
        case C::FOOTSTEP: {
            // The ground under the feet follows the chosen environment. With none chosen the type
            // is NONE, which has no footsteps and ends in the warning below.
            const ET environment = currentEnvironmentPack ? currentEnvironmentPack->type : ET::NONE;
            switch (environment) {
                case ET::DESERT: sound = &GetRandom(soundpack.footStep_desert); break;
                case ET::JUNGLE: sound = &GetRandom(soundpack.footStep_jungle); break;
                case ET::SPACESHIP: sound = &GetRandom(soundpack.footStep_spaceship); break;
                default:
                    Warn("Can't find the environment type " + SoundDefine::NameOf(environment));
                    return nullptr;
            }
            break;
        }
        case C::SHOOT: sound = &GetRandom(soundpack.shoot); break;
        case C::WEAPON_HIT_OBSTACLE: sound = &soundpack.impactWeaponHitObstacle; break;
        case C::JUMP: sound = &soundpack.jump; break;
        case C::DOUBLE_JUMP: sound = &soundpack.doubleJump; break;
        case C::LANDING: sound = &soundpack.landing; break;
        case C::REVIVE: sound = &soundpack.revive; break;
        case C::DASH: sound = &soundpack.dash; break;
        case C::BE_RESCUED: sound = &soundpack.beRescued; break;
        // Sent to the one face source, so dying cuts off a laugh or an angry shout that is still
        // sounding, unless it is the same clip.
        case C::DIE: sound = &soundpack.die; group = GroupName::Facial; break;
        case C::LAUGH: sound = &GetRandom(soundpack.laugh); group = GroupName::Facial; break;
        case C::SUPRISE: sound = &soundpack.surprise; group = GroupName::Facial; break;
        case C::ANGRY: {
            // Calls during the pause return null without a log line. OnPostRender counts the pause
            // down, and until then no entry is even drawn.
            if (angryTimer > 0.0f) return nullptr;
            sound = &GetRandom(soundpack.angry);
            if (sound->name.empty()) return nullptr;
            // The pause starts only for a sound the library knows, so a missing pack does not also mute the next try.
            if (FindSound(sound->name) != nullptr) angryTimer = ANGRY_COOLDOWN;
            group = GroupName::Facial;
            break;
        }
        default: return NotImplemented(SoundDefine::NameOf(type));
    }
    if (sound->name.empty()) return nullptr;
    return PlaySFX(*sound, group, false, false);
}

// ---- definitions ----------------------------------------------------------------------------------------

std::shared_ptr<const EnvironmentSoundpackDef> SoundMgr::GetSoundPackEnviroment(std::string_view name) const {
    // Environment names match whatever their case, but the default below is compared exactly. Null
    // comes back only when the default is not among the definitions either, and callers have to
    // allow for that.
    for (const auto& def : environmentSoundPacks) {
        if (EqualsIgnoringCase(def->m_name, name)) return def;
    }
    engine::Log::Warning(std::string(TAG) + "SoundLog: Can't find the Soundpack for " + std::string(name) +
                         " , use default!!!");
    for (const auto& def : environmentSoundPacks) {
        if (def->m_name == DEFAULT_ENVIRONMENT) return def;
    }
    return nullptr;
}

// Names have to match exactly here, case included. An unknown character gets the default with a
// warning, and null is left for the case that the default is missing too.
std::shared_ptr<const CharacterSoundpackDef> SoundMgr::GetSoundPackCharacter(std::string_view soundPackName) const {
    for (const auto& def : characterSoundPacks) {
        if (def->m_name == soundPackName) return def;
    }
    engine::Log::Warning(std::string(TAG) + "SoundLog: Use default Character soundpack!!!");
    for (const auto& def : characterSoundPacks) {
        if (def->m_name == DEFAULT_CHARACTER) return def;
    }
    return nullptr;
}

// Only chooses the definition; nothing is loaded or played. Footsteps and environment effects
// follow it from the next call on, while the music changes when PlayEnvironmentSound is called.
// The clips themselves have to come in through LoadSoundPack.
void SoundMgr::SetBackgroundMusicPack(std::string_view environmentName) {
    currentEnvironmentPack = GetSoundPackEnviroment(environmentName);
}

// ---- volumes --------------------------------------------------------------------------------------------

void SoundMgr::LoadSave() {
    // Where nothing has been saved yet, both volumes start at full.
    sfxVolume = engine::Prefs::GetFloat(SFX_VOLUME_KEY, 1.0f);
    musicVolume = engine::Prefs::GetFloat(MUSIC_VOLUME_KEY, 1.0f);
    SetVolume(MUSIC_VOLUME_KEY, musicVolume);
    SetVolume(SFX_VOLUME_KEY, sfxVolume);
    // The ambience has no setting of its own: it counts as effects.
    SetVolume(AMBIENCE_VOLUME, sfxVolume);
}

void SoundMgr::SetVolume(std::string_view name, float value) {
    if (name == MUSIC_VOLUME_KEY) SetBGMVolume(value);
    // Turns a linear volume into the decibels the mixer expects: 1 gives 0 dB, 0.5 about -6 dB and
    // 0.1 gives -20 dB. Values below SILENT_VOLUME take the mixer's floor instead, because the
    // logarithm of zero is minus infinity.
    const float decibels = value < SILENT_VOLUME ? engine::AudioMixer::MIN_DB : 20.0f * std::log10(value);
    engine::AudioMixer::Instance().SetFloat(name, decibels);
}

// Does nothing while there is no music source, which is why Init calls it again after making one.
void SoundMgr::SetBGMVolume(float value) {
    if (musicAudioSrc) musicAudioSrc->SetVolume(value);
}

// The ambience is moved along with the effects, as in LoadSave, so the two stay level after a
// change as well as after a start.
void SoundMgr::OnChangedSFXVolume(float volumeValue) {
    sfxVolume = volumeValue;
    SetVolume(SFX_VOLUME_KEY, sfxVolume);
    SetVolume(AMBIENCE_VOLUME, sfxVolume);
    engine::Prefs::SetFloat(SFX_VOLUME_KEY, sfxVolume);
}

// Works on the master level alone, so the separate music and effects volumes need no restoring
// when the sound comes back.
void SoundMgr::SetMute(bool isMute) { SetVolume(MASTER_VOLUME, isMute ? 0.0f : 1.0f); }

// Reads the saved volume again, so musicVolume keeps the player's setting even while the mixer is
// silent, and unmuting returns to it. The mute itself is not saved.
void SoundMgr::SetMuteMusic(bool isMute) {
    musicVolume = engine::Prefs::GetFloat(MUSIC_VOLUME_KEY, 1.0f);
    SetVolume(MUSIC_VOLUME_KEY, isMute ? 0.0f : musicVolume);
}

// Called when the user's own music starts or stops: the game's music gives way to it and comes
// back afterwards, while ambience and effects go on. The mute flag of the source is separate from
// its volume, so it holds even if the volume is changed in the meantime.
void SoundMgr::SoundFocusChangeCallback(bool isPlaying) {
    if (musicAudioSrc) musicAudioSrc->SetMute(isPlaying);
    SetMuteMusic(isPlaying);
}
