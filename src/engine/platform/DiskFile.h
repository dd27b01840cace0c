#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe writes. Every file the game writes goes through WriteAtomically:
// the bytes go to "<file>.tmp", are flushed to the disk, and only then renamed over the file, so a
// crash or a kill leaves either the old file or the new one, never a torn one.
class DiskFile {
public:
    enum class Status { OK, MISSING, ERROR };

    struct ReadResult {
        Status status = Status::MISSING;
        std::string data;  // the whole file when status is OK (possibly empty)
        bool Ok() const { return status == Status::OK; }
    };

    static ReadResult Read(const std::filesystem::path& file);

    // Creates missing parent folders. False (and the old file untouched) when any step fails.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view data);

    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

    // Makes the next atomic writes stop after this many bytes of the temporary file, as a process killed
    // mid-write would; none restores normal writes.
    static void InterruptWritesAfterForTests(std::optional<std::size_t> bytes);
};

}  // namespace engine
