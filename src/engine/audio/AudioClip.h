#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace engine {

// A sound as its file holds it. The header is read at load time so the clip's length is known without an
// audio device (the null mixer times playback by it); the sound device decodes the bytes when it first plays.
class AudioClip {
public:
    static constexpr std::string_view TYPE_NAME = "AudioClip";
    static constexpr std::array<std::string_view, 2> EXTENSIONS = {".wav", ".ogg"};
    enum class Format { WAV, OGG, PCM };

    static std::shared_ptr<AudioClip> FromFile(const Resources::File& file);
    // None when the bytes are neither a PCM WAV nor an Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> FromBytes(std::string bytes, std::string name);
    // A clip of silence (or of given 16-bit samples), made in code.
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleFrames, int channels, int frequency);

    const std::string& Name() const { return name; }
    Format GetFormat() const { return format; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    std::int64_t Samples() const { return samples; }  // sample frames
    float Length() const;                            // seconds
    const std::string& Bytes() const { return bytes; }
    std::uint64_t Id() const { return id; }

private:
    AudioClip() = default;
    static bool ParseWav(std::string_view bytes, AudioClip& clip);
    static bool ParseOgg(std::string_view bytes, AudioClip& clip);

    std::string name;
    Format format = Format::PCM;
    int frequency = 44100;
    int channels = 1;
    std::int64_t samples = 0;
    std::string bytes;
    std::uint64_t id = 0;
};

}  // namespace engine
