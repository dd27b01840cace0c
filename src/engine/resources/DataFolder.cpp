/*
 * Checks a folder step by step and returns the first problem found as a sentence, or an empty
 * string when the checks pass. The order goes from the folder itself to its marker file and then
 * to the marker's JSON, so a later check can count on the earlier ones.
 */
#include "engine/resources/DataFolder.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/DiskFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

}  // namespace

std::string DataFolder::Problem(const fs::path& folder) {
    const std::string name = Quoted(folder);
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return "the data folder " + name + " does not exist";
    if (!fs::is_directory(status)) return name + " is not a folder";
    // Opened just to learn whether the folder can be listed; the error_code form reports failure
    // without throwing.
    fs::directory_iterator listing(folder, error);
    if (error) return "the data folder " + name + " cannot be read (" + error.message() + ")";

    const fs::path marker = folder / MARKER;
    const DiskFile::ReadResult read = DiskFile::Read(marker);
    if (read.status == DiskFile::Status::MISSING) {
        return name + " is not the game's data folder: it has no " + std::string(MARKER);
    }
    if (!read.Ok()) return Quoted(marker) + " cannot be read";
    try {
        const nlohmann::json document = nlohmann::json::parse(read.data);
        // A "$type" that is not a string makes value() throw, which the catch below reports as
        // damaged.
        if (!document.is_object() || document.value("$type", std::string()) != TYPE) {
            return Quoted(marker) + " does not describe a data folder";
        }
        const auto format = document.find("format");
        // A format written as 1.0 parses as a float and is refused here.
        if (format == document.end() || !format->is_number_integer()) {
            return Quoted(marker) + " names no data format";
        }
        if (format->get<long long>() != FORMAT) {
            return "the data in " + name + " is format " + format->dump() + ", and this game reads format " +
                   std::to_string(FORMAT);
        }
    } catch (const nlohmann::json::exception& e) {
        return Quoted(marker) + " is damaged (" + e.what() + ")";
    }
    return {};
}

}  // namespace engine
