#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "progression/SoundCommand.h"
#include "progression/SoundDefine.h"
#include "progression/SoundpackDef.h"

// The game's one sound manager, on a scene object that lives for the whole process. Every sound the game makes
// goes through it: clips come from sound packs, loaded without blocking and shared by file name with a
// reference count, and play on a small set of reused effect channels routed through the mixer, whose group
// volumes carry the player's settings. A sound whose pack is not loaded (or whose clip is still on its way)
// simply does not play.
class SoundMgr : public SceneSingleton<SoundMgr> {
public:
    using SoundInfo = SoundDefine::SoundInfo;
    using SoundInfoList = SoundDefine::SoundInfoList;
    using GroupName = SoundDefine::GroupName;

    struct SoundData {
        std::shared_ptr<engine::AudioClip> clip;  // none while it loads
        int refCount = 0;                         // how many loaded packs list this file name
    };
    struct SoundDataRequest {
        std::shared_ptr<engine::ResourceRequest> request;
        std::string name;  // the library key it fills
    };

    static constexpr float ANGRY_COOLDOWN = 1.5f;
    static constexpr int MAX_LOOPING_LEVEL_OBJECT_SOUNDS = 4;
    static constexpr float PITCH_MIN = 0.94f;
    static constexpr float PITCH_MAX = 1.06f;
    // Below this a volume is silence; the mixer's floor is far quieter than the log curve would get to.
    static constexpr float SILENT_VOLUME = 0.001f;
    static constexpr const char* SFX_VOLUME_KEY = "SFXVolume";
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr const char* AMBIENCE_VOLUME = "AmbienceVolume";
    static constexpr const char* MASTER_VOLUME = "MasterVolume";
    static constexpr const char* DEFAULT_CHARACTER = "Commando";
    static constexpr const char* DEFAULT_ENVIRONMENT = "desert";

    SoundMgr() = default;

    // Volumes from the stored settings, the default effect channels, the definitions, the menu packs, and the
    // player's own music status.
    void Init();

    // --- the library ---
    void LoadSoundPack(std::string_view name);
    void UnloadSoundPack(std::string_view name);
    bool IsLoadingSound() const { return !soundDataRequestList.empty(); }
    // Hands finished clip loads to their library entries; runs after every frame.
    void UpdateRequestList();
    // The library entry of a clip file name; none when no loaded pack lists it.
    const SoundData* FindSound(std::string_view name) const;

    // --- playing ---
    // The source that plays, or none. isNew gives a source of the caller's own (which the caller destroys);
    // with isLevelObject as well it is one of the few looping level-object sounds.
    engine::AudioSource* PlaySFX(const SoundInfo& soundID, GroupName useMixerGroupName, bool isNew = false,
                                 bool isLevelObject = false);
    engine::AudioSource* PlaySFX(const SoundInfoList& soundIDArray, GroupName useMixerGroupName);
    engine::AudioSource* PlaySFX_UI(SoundDefine::UI type, bool isNew = false, bool isLevelObject = false);
    engine::AudioSource* PlaySFX_SceneNode(SoundDefine::SCENENODE type, bool isNew = false,
                                           bool isLevelObject = false);
    engine::AudioSource* PlaySFX_Enemy(SoundDefine::ENEMY type, bool isNew = false, bool isLevelObject = false);
    engine::AudioSource* PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED type);
    engine::AudioSource* PlaySFX_Environment(SoundDefine::ENVIRONMENT type);
    engine::AudioSource* PlaySFX_Character(SoundDefine::CHARACTER type, std::string_view characterName);
    engine::AudioSource* PlaySFX_Character(SoundDefine::CHARACTER type, const CharacterSoundpackDef& soundpack);

    // One entry at random; an empty sound for an empty list.
    static const SoundInfo& GetRandom(const SoundInfoList& array);
    // One entry at random whose index differs from exceptSoundIndex when there is a choice; picked gets its index.
    static const SoundInfo& GetRandom(const SoundInfoList& array, int exceptSoundIndex, int& picked);

    // --- definitions ---
    const UISoundpackDef& GetSoundPackUI() const { return *uiSoundPack; }
    const SceneNodeSoundpackDef& GetSoundPackSceneNode() const { return *sceneNodeSoundPack; }
    const CharacterSharedSoundpackDef& GetSoundPackCharacterShared() const { return *characterSharedSoundPack; }
    const EnemySoundpackDef& GetSoundPackEnemy() const { return *enemySoundPack; }
    const EnvironmentSharedSoundpackDef& GetSoundPackEnvironmentShared() const { return *environmentSharedSoundPack; }
    const EnvironmentSoundpackDef* GetSoundPackEnviroment() const { return currentEnvironmentPack.get(); }
    // Ignoring letter case; the "desert" definition (with a warning) when none fits. None when even that is missing.
    std::shared_ptr<const EnvironmentSoundpackDef> GetSoundPackEnviroment(std::string_view name) const;
    // Exact name; the "Commando" definition (with a warning) when none fits. None when even that is missing.
    std::shared_ptr<const CharacterSoundpackDef> GetSoundPackCharacter(std::string_view soundPackName) const;
    const std::vector<std::shared_ptr<const CharacterSoundpackDef>>& CharacterSoundPacks() const {
        return characterSoundPacks;
    }
    const std::vector<std::shared_ptr<const EnvironmentSoundpackDef>>& EnvironmentSoundPacks() const {
        return environmentSoundPacks;
    }
    // The environment whose sounds the run uses (footsteps, falls, special crates, and later its music).
    void SetBackgroundMusicPack(std::string_view environmentName);

    // --- music and ambience ---
    // Starts looping music (or ambience) at once. The same music already playing goes on undisturbed; one whose
    // clip is still loading starts by itself once the clip is there.
    void PlayMusic(const std::string& musicName);
    void PlayMusicAMB(const std::string& ambName);
    void StopMusic();
    void StopMusicAMB();
    const std::string& GetMusicName() const { return musicName; }
    const std::string& GetMusicDelayName() const { return musicDelayName; }
    const std::string& GetMusicAMBDelayName() const { return musicAMBDelayName; }
    int GetSoundCommandLength() const { return static_cast<int>(soundCommandQueue.size()); }
    void OnChangedMusicVolume(float volumeValue);

    // Queued changes, run one step a frame in order: fade-out and stop when asked, then play at silence and
    // fade in. A shared music asked for while it is the current one queues nothing.
    void PlaySharedEnvironmentSound(SoundDefine::ENVIRONMENT_SHARED type, float time);
    void PlayEnvironmentSound(float fadeInTime);
    void StopEnvironmentSound(float time);
    void FadeInEnvironmentSound(float time);
    void FadeOutEnvironmentSound(float time);
    // The options menu's test sound: once, through the music's group.
    void PlayMusicTest(const SoundInfo& info);

    // --- channels ---
    engine::AudioSource* GetFreeSFXChannel();
    // A source of the caller's own, in no list of the manager.
    engine::AudioSource* GetNewSFXChannel();
    // Fades the source out over time seconds of game time, then destroys its object.
    void PlayLastBreath(engine::AudioSource* audio, float time);
    const std::vector<engine::Ref<engine::AudioSource>>& SFXChannels() const { return sfxAudioSrcChannel; }
    const std::vector<engine::Ref<engine::AudioSource>>& LoopingAudioSources() const { return m_loopingAudioSource; }
    engine::AudioSource* FacialSource() const { return facialSFX.Get(); }

    // --- volumes ---
    // Sets an exposed mixer parameter from a linear volume in 0..1.
    void SetVolume(std::string_view name, float value);
    void OnChangedSFXVolume(float volumeValue);
    void SetMute(bool isMute);
    void LoadSave();
    // Told whether the player's own music plays; ours keeps quiet while it does.
    void SoundFocusChangeCallback(bool isPlaying);
    void SetBGMVolume(float value);
    void SetMuteMusic(bool isMute);
    float SFXVolume() const { return sfxVolume; }
    float MusicVolume() const { return musicVolume; }

    // Fields: "sfxTemplate" (a template path for effect sources), "numberOfDefaultSFX".
    void ReadFields(const nlohmann::json& fields) override;
    // The work after every frame: the angry pause runs down, finished loads arrive, one queued music command
    // runs, waiting music is tried again, surplus effect channels go one a frame, and looping level-object
    // sounds are silent while a menu is on screen.
    void OnPostRender() override;
    void OnDestroy() override;

    // Set on the scene object; when left unset, Init makes plain ones.
    std::shared_ptr<engine::Template> sfxTemplate;
    engine::Ref<engine::AudioSource> facialSFX;
    engine::Ref<engine::AudioSource> musicAudioSrc;
    engine::Ref<engine::AudioSource> musicAMBAudioSrc;
    int numberOfDefaultSFX = 8;

private:
    std::shared_ptr<const SoundDataPack> GetPack(std::string_view name);
    engine::AudioSource* MakeSource(engine::SceneObject* parent);
    // Surplus channels are put aside for the next burst rather than destroyed (see RetireChannel).
    void RetireChannel(engine::AudioSource& channel);
    engine::AudioSource* ReviveChannel();
    engine::AudioSource* PlayChosen(const SoundInfo& sound, bool isNew, bool isLevelObject);
    engine::AudioSource* NotImplemented(const std::string& idName);
    engine::Routine LastBreathRoutine(engine::Ref<engine::AudioSource> audio, float time);
    engine::Routine DestroyAfter(engine::Ref<engine::AudioSource> audio, float seconds);
    // Starts a looping clip of the library on a source; the delay name is what waits when the clip has not come.
    bool StartLoop(engine::AudioSource* source, const std::string& name, std::string& delayName, bool isMusic);
    void Enqueue(std::unique_ptr<SoundCommand> command) { soundCommandQueue.push_back(std::move(command)); }
    engine::AudioSource* MakeDedicatedSource(const char* name, const char* group);

    std::map<std::string, std::shared_ptr<const SoundDataPack>, std::less<>> soundDataPackCache;
    std::map<std::string, SoundData, std::less<>> soundLibrary;
    std::vector<SoundDataRequest> soundDataRequestList;

    std::vector<std::shared_ptr<const CharacterSoundpackDef>> characterSoundPacks;
    std::vector<std::shared_ptr<const EnvironmentSoundpackDef>> environmentSoundPacks;
    std::shared_ptr<const CharacterSharedSoundpackDef> characterSharedSoundPack =
        std::make_shared<CharacterSharedSoundpackDef>();
    std::shared_ptr<const EnemySoundpackDef> enemySoundPack = std::make_shared<EnemySoundpackDef>();
    std::shared_ptr<const UISoundpackDef> uiSoundPack = std::make_shared<UISoundpackDef>();
    std::shared_ptr<const SceneNodeSoundpackDef> sceneNodeSoundPack = std::make_shared<SceneNodeSoundpackDef>();
    std::shared_ptr<const EnvironmentSharedSoundpackDef> environmentSharedSoundPack =
        std::make_shared<EnvironmentSharedSoundpackDef>();
    std::shared_ptr<const EnvironmentSoundpackDef> currentEnvironmentPack;

    std::vector<engine::Ref<engine::AudioSource>> sfxAudioSrcChannel;
    std::vector<engine::Ref<engine::AudioSource>> m_loopingAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> spareSFXChannels;  // retired surplus channels, switched off

    std::string musicName;
    std::string musicDelayName;
    std::string musicAMBDelayName;
    std::string logLine;
    std::deque<std::unique_ptr<SoundCommand>> soundCommandQueue;

    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    float angryTimer = 0.0f;
    bool userMusicRegistered = false;
};

REGISTER_COMPONENT(SoundMgr);
