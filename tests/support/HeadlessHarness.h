#pragma once

#include <cstdint>
#include <functional>

#include "engine/backend/headless/HeadlessBackend.h"

namespace gromble::test {

// A fresh engine on the headless backend for one test: an empty world, a fixed 1/60 s frame, a seeded
// generator and a recording event log. The destructor leaves the engine empty for the next test.
class HeadlessHarness {
public:
    explicit HeadlessHarness(std::uint32_t seed = 1);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    void RunFrames(int frames);
    // Frames until at least this much unscaled time has passed.
    void RunFor(float seconds);
    // Runs frames until the predicate holds (checked before each frame); true when it did within maxFrames.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    engine::HeadlessBackend& Backend() { return backend; }

private:
    engine::HeadlessBackend backend;
};

}  // namespace gromble::test
