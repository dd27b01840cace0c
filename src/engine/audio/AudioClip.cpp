/*
 * Turns sound file bytes into a clip by reading only the header facts: channels, rate and length
 * in sample frames. FromFile and Create both end in FromBytes, which tries WAV, then Ogg Vorbis,
 * and keeps the undecoded bytes with a new id. Create first writes a silent WAV in memory, so made
 * clips take the same path as loaded ones.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Builds the value from the highest byte down. The cast to unsigned char stops bytes above 127
// from being sign-extended. The caller must make sure that four bytes exist: 44 AC 00 00 in hex
// reads as 44100.
std::uint32_t ReadLe32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t ReadLe16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint64_t ReadLe64(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint64_t>(ReadLe32(bytes, at)) | (static_cast<std::uint64_t>(ReadLe32(bytes, at + 4)) << 32);
}

std::uint64_t NextClipId() {
    // Counting starts at 1, so no clip from FromBytes gets the default id 0; the atomic keeps ids
    // distinct across threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

float AudioClip::Length() const {
    // A frame holds one sample for each channel, so channels play no part: 66150 frames at 44100
    // give 1.5 seconds.
    return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0.0f;
}

bool AudioClip::ParseWav(std::string_view bytes, AudioClip& clip) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return false;
    int blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // Walk the chunks: "fmt " says how a frame is laid out, "data" how many bytes of frames follow.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadLe32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A format chunk that is too short is passed over like an unknown one, and a data chunk
        // counts only after a valid format, since its frame size is needed as divisor.
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            clip.channels = ReadLe16(bytes, body + 2);
            clip.frequency = static_cast<int>(ReadLe32(bytes, body + 4));
            blockAlign = ReadLe16(bytes, body + 12);
            haveFormat = clip.channels > 0 && clip.frequency > 0 && blockAlign > 0;
        } else if (id == "data" && haveFormat) {
            // A truncated file plays what it holds.
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
            // Whole frames only: 402 bytes with 4 bytes a frame give 100.
            clip.samples = static_cast<std::int64_t>(available / blockAlign);
            return true;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5 byte chunk at 12
        // is followed by one at 26.
        at = body + size + (size & 1u);
    }
    return false;
}

bool AudioClip::ParseOgg(std::string_view bytes, AudioClip& clip) {
    // First page: the Vorbis identification header gives channels and rate. Last page: its granule
    // position is the stream's length in sample frames.
    if (bytes.size() < 58 || bytes.substr(0, 4) != "OggS") return false;
    // The page header is 27 bytes plus a table whose length is in byte 26, and the first packet
    // starts after it. With one table entry that is byte 28.
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    const std::size_t header = 27 + segments;
    if (header + 16 > bytes.size() || bytes.substr(header, 7) != std::string_view("\x01vorbis", 7)) return false;
    clip.channels = static_cast<unsigned char>(bytes[header + 11]);
    clip.frequency = static_cast<int>(ReadLe32(bytes, header + 12));
    // A rate too large for int turns negative in the cast and is rejected here too.
    if (clip.channels <= 0 || clip.frequency <= 0) return false;
    // In a one-page stream this finds the first page again, which is then also the last.
    const std::size_t last = bytes.rfind("OggS");
    if (last == std::string_view::npos || last + 14 > bytes.size()) return false;
    const std::uint64_t granule = ReadLe64(bytes, last + 6);
    // All bits set means that no packet ends on this page, so the length is unknown and becomes 0.
    clip.samples = granule == ~std::uint64_t{0} ? 0 : static_cast<std::int64_t>(granule);
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    // A failed parse may leave channels or rate behind, but a successful Ogg parse overwrites both
    // and a double failure drops the clip.
    if (ParseWav(bytes, *clip)) {
        clip->format = Format::WAV;
    } else if (ParseOgg(bytes, *clip)) {
        clip->format = Format::OGG;
    } else {
        Log::Warning("[AudioClip] Not a WAV or Ogg Vorbis sound: " + clip->name);
        return nullptr;
    }
    // Moved only after parsing, because the parsers read this same string.
    clip->bytes = std::move(bytes);
    clip->id = NextClipId();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const Resources::File& file) {
    DiskFile::ReadResult read = file.Read();
    if (!read.Ok()) return nullptr;
    // The file's path becomes the clip's name. A failed read has already returned null.
    return FromBytes(std::move(read.data), file.path);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleFrames, int channels, int frequency) {
    if (sampleFrames < 0 || channels <= 0 || frequency <= 0) return nullptr;
    // Kept as a WAV so the sound device plays made clips the same way as loaded ones.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(sampleFrames) * channels * 2;
    std::string wav;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44 byte header less 8, plus the data.
    put32(36 + dataSize);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(frequency));
    put32(static_cast<std::uint32_t>(frequency) * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    wav += "data";
    put32(dataSize);
    wav.append(dataSize, '\0');
    std::shared_ptr<AudioClip> clip = FromBytes(std::move(wav), std::move(name));
    // FromBytes has marked the clip as WAV, so the format is set afterwards to tell made clips
    // from loaded ones.
    if (clip) clip->format = Format::PCM;
    return clip;
}

}  // namespace engine
