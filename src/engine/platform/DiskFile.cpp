/*
 * Reads whole files into memory and replaces files by way of a temporary one beside the target. A
 * write goes through folder creation, temporary file, flush, rename and folder flush in that
 * order, and a failure before the rename leaves the target alone. The one piece of shared state is
 * an atomic byte limit that tests set to cut writes short.
 */
#include "engine/platform/DiskFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// SIZE_MAX means "no interruption".
std::atomic<std::size_t>& InterruptAfter() {
    static std::atomic<std::size_t> bytes{SIZE_MAX};
    return bytes;
}

// write() may take only part of the data, so the loop drops what was accepted and goes on with the
// rest. A signal arriving before any byte was written is retried, not treated as a failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder entry itself is on the disk.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failure here is
    // not reported, since the new file is already in place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

DiskFile::ReadResult DiskFile::Read(const fs::path& file) {
    ReadResult result;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        result.status = Status::MISSING;
        return result;
    }
    // Folders and devices exist but cannot be read as whole files, so they give ERROR, not
    // MISSING.
    if (!fs::is_regular_file(status)) {
        result.status = Status::ERROR;
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.status = Status::ERROR;
        return result;
    }
    // Inserting an empty file puts failbit on this buffer. The buffer's state is not tested, so an
    // empty file still ends as OK.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        result.status = Status::ERROR;
        return result;
    }
    result.data = std::move(buffer).str();
    result.status = Status::OK;
    return result;
}

fs::path DiskFile::TemporaryPathFor(const fs::path& file) {
    fs::path temporary = file;
    // Appends to the name itself, keeping the extension: "save.json" becomes "save.json.tmp".
    // Staying in the same folder keeps the rename within one file system.
    temporary += ".tmp";
    return temporary;
}

bool DiskFile::WriteAtomically(const fs::path& file, std::string_view data) {
    std::error_code error;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) return false;

    const fs::path temporary = TemporaryPathFor(file);
    // Truncation clears a leftover from an interrupted write. The name is fixed per target, so two
    // writes of the same file must not overlap.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;

    const std::size_t interruptAfter = InterruptAfter().load();
    if (interruptAfter != SIZE_MAX) {
        // Leave a torn temporary file behind, exactly as a kill mid-write would, and never rename it.
        WriteAll(fd, data.substr(0, std::min(interruptAfter, data.size())));
        ::close(fd);
        return false;
    }

    // The flush must succeed before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete data.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write, and its own error counts
    // too.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), file.c_str()) != 0) {
        fs::remove(temporary, error);
        return false;
    }
    SyncFolder(folder);
    return true;
}

void DiskFile::InterruptWritesAfterForTests(std::optional<std::size_t> bytes) {
    // A limit beyond the data's length still makes the write fail, only with a complete temporary
    // file.
    InterruptAfter() = bytes.value_or(SIZE_MAX);
}

}  // namespace engine
