/*
 * Records what a suspended coroutine waits for and decides when that wait is over. Each co_await
 * here passes through an await_transform overload; the plain waits fill the promise's Wait, which
 * the two Ready functions later test against the frame count, the clocks or the end-of-frame pass.
 * Awaiting another Routine links it as the parent's child, so nested routines form a chain with
 * the current wait in its innermost frame. A parent owns its child's frame, so destroying the
 * outermost one frees the chain.
 */
#include "engine/scene/Routine.h"

#include <exception>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"

namespace engine {

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Exceptions never cross the frame loop: the routine ends here and the game goes on.
    try {
        // Rethrows the exception in flight just to sort it by type; both handlers swallow it.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] Stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] Stopped by an exception");
    }
}

// Clears what the previous wait left, so callers set their own fields after this call. The old
// until may remain, as just the two timed kinds read it and both set it.
void Routine::promise_type::BeginWait(WaitKind kind) noexcept {
    wait.kind = kind;
    wait.frame = Time::FrameCount();
    wait.endOfFramePass = Engine::Instance().EndOfFramePass();
    wait.predicate = nullptr;
    wait.operation.reset();
    wait.operationDone = nullptr;
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
    BeginWait(WaitKind::NEXT_FRAME);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) noexcept {
    BeginWait(WaitKind::END_OF_FRAME);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) noexcept {
    BeginWait(WaitKind::SECONDS);
    wait.until = static_cast<double>(Time::TimeSinceStart()) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) noexcept {
    BeginWait(WaitKind::REALTIME);
    wait.until = Time::RealtimeSinceStartup() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) noexcept {
    BeginWait(WaitKind::UNTIL);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) noexcept {
    BeginWait(WaitKind::WHILE);
    wait.predicate = std::move(w.predicate);
    return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    return ChildAwaiter{child.Release()};
}

// The child starts at once, inside the parent's co_await; returning true leaves the parent
// suspended until the child is done.
bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = parent.promise();
    p.BeginWait(WaitKind::CHILD);
    p.child = child;
    child.promise().parent = parent;
    child.resume();
    if (!child.done()) return true;
    // Finished without waiting: the parent carries straight on.
    p.child = {};
    p.wait.kind = WaitKind::NONE;
    // The parent's link is already cleared, so ~promise_type cannot destroy this frame a second
    // time.
    child.destroy();
    return false;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::ReadyInRoutinePhase(const Wait& wait, int frameCount, double scaledTime, double realtime) {
    // Every wait of this phase lasts at least until a later frame than the one it began in.
    if (wait.frame >= frameCount) return false;
    switch (wait.kind) {
        case WaitKind::NONE:
        case WaitKind::NEXT_FRAME: return true;
        // A zero-second wait begun in frame 10 is refused in frame 10 and ready in frame 11.
        case WaitKind::SECONDS: return scaledTime >= wait.until;
        case WaitKind::REALTIME: return realtime >= wait.until;
        // An empty predicate counts as met, so the routine goes on instead of waiting for ever.
        case WaitKind::UNTIL: return !wait.predicate || wait.predicate();
        case WaitKind::WHILE: return !wait.predicate || !wait.predicate();
        case WaitKind::OPERATION: return wait.operationDone == nullptr || wait.operationDone(wait.operation.get());
        case WaitKind::END_OF_FRAME:
        case WaitKind::CHILD: return false;
    }
    return false;
}

bool Routine::ReadyAtEndOfFrame(const Wait& wait, std::uint64_t endOfFramePass) {
    // A wait begun at pass count 7 needs 8, so a loop awaiting EndOfFrame cannot go round twice in
    // one pass.
    return wait.kind == WaitKind::END_OF_FRAME && wait.endOfFramePass < endOfFramePass;
}

Routine::Handle Routine::Innermost(Handle root) {
    Handle h = root;
    while (h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace engine
