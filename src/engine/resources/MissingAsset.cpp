/*
 * Keeps one process-wide set of reported assets; a successful insert is what triggers the log
 * line.
 */
#include "engine/resources/MissingAsset.h"

#include <set>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

namespace {

std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

}  // namespace

bool MissingAsset::Report(std::string_view what, std::string_view path) {
    // The kind is part of the key, so "picture:a.png" and "clip:a.png" are logged separately.
    std::string key(what);
    key += ':';
    key += path;
    if (!Reported().insert(std::move(key)).second) return false;
    Log::Warning("[Missing] " + std::string(what) + " \"" + std::string(path) + "\" is drawn as a magenta box");
    return true;
}

void MissingAsset::Forget() { Reported().clear(); }

}  // namespace engine
