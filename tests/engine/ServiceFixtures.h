#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path = std::filesystem::temp_directory_path() / ("gromble_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace gromble::test
