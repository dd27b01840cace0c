#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace gromble::test {

// Every line the log writes while it lives.
class CapturedLog {
public:
    CapturedLog() {
        previous = engine::Log::SetCaptureSink([this](engine::Log::Level, std::string_view line) {
            lines.emplace_back(line);
        });
    }
    ~CapturedLog() { engine::Log::SetCaptureSink(std::move(previous)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // True when one line holds every one of the parts.
    bool HasLineWith(std::initializer_list<std::string_view> parts) const {
        for (const std::string& line : lines) {
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous;
};

}  // namespace gromble::test
