#pragma once

#include <string>

class SoundMgr;

// One queued change to the music and the ambience. The sound manager runs the command at the head of its queue
// once after every frame, with the unscaled frame time, until the command says it has finished; so a change of
// music plays out one step after another and menus shown at a standstill still hear their fades.
class SoundCommand {
public:
    explicit SoundCommand(SoundMgr& manager) : manager(manager) {}
    virtual ~SoundCommand() = default;

    // True when the command has finished and leaves the queue.
    virtual bool Run(float dt) = 0;

protected:
    SoundMgr& manager;
};

// Starts the music (and the ambience, or stops it when there is none) at a volume, in one step.
class PlayEnvironmentSoundCommand : public SoundCommand {
public:
    PlayEnvironmentSoundCommand(SoundMgr& manager, std::string musicName, std::string ambienceName, float volume)
        : SoundCommand(manager), musicName(std::move(musicName)), ambienceName(std::move(ambienceName)), volume(volume) {}
    bool Run(float dt) override;

    std::string musicName;
    std::string ambienceName;
    float volume = 0.0f;
};

// Raises the music and the ambience from silence to their settings over time.
class FadeInEnvironmentSoundCommand : public SoundCommand {
public:
    FadeInEnvironmentSoundCommand(SoundMgr& manager, float time) : SoundCommand(manager), time(time) {}
    bool Run(float dt) override;

    float curTime = 0.0f;
    float time = 0.0f;
};

// Lowers the music and the ambience to silence over time; the sources go on playing.
class FadeOutEnvironmentSoundCommand : public SoundCommand {
public:
    FadeOutEnvironmentSoundCommand(SoundMgr& manager, float time) : SoundCommand(manager), time(time) {}
    bool Run(float dt) override;

    float curTime = 0.0f;
    float time = 0.0f;
};

// Raises the music alone from silence to its setting over time.
class FadeInMusicCommand : public SoundCommand {
public:
    FadeInMusicCommand(SoundMgr& manager, float time) : SoundCommand(manager), time(time) {}
    bool Run(float dt) override;

    float curTime = 0.0f;
    float time = 0.0f;
};

// Stops the music and the ambience and puts their volumes back to the settings, in one step.
class StopEnvironmentSoundCommand : public SoundCommand {
public:
    using SoundCommand::SoundCommand;
    bool Run(float dt) override;
};
