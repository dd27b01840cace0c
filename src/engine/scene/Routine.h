#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Waits a routine can co_await.
struct NextFrame {};                                   // the routine phase of the next frame
struct EndOfFrame {};                                  // the end of this frame (after rendering)
struct WaitSeconds { float seconds = 0.0f; };          // scaled time: stalls while the time scale is 0
struct WaitRealtime { float seconds = 0.0f; };         // real time: runs on through a pause
struct WaitUntil { std::function<bool()> predicate; }; // checked once a frame in the routine phase
struct WaitWhile { std::function<bool()> predicate; };

// An asynchronous operation a routine can wait for: anything with IsDone() (resource loads, scene loads).
template <class T>
concept AsyncOperationLike = requires(const T& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

// A resumable routine: a function returning Routine and using co_await on the waits above, on another
// Routine (which runs to its end first) or on a std::shared_ptr to an asynchronous operation. A Routine does
// nothing until a behaviour starts it (Behaviour::StartRoutine) or another routine awaits it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t {
        NONE, NEXT_FRAME, END_OF_FRAME, SECONDS, REALTIME, UNTIL, WHILE, CHILD, OPERATION
    };

    struct Wait {
        WaitKind kind = WaitKind::NONE;
        int frame = 0;                // frame count when the wait began
        std::uint64_t endOfFramePass = 0;
        double until = 0.0;           // the clock value to reach, for timed waits
        std::function<bool()> predicate;
        std::shared_ptr<const void> operation;
        bool (*operationDone)(const void*) = nullptr;
    };

    // Runs the child up to its first wait inside the parent's co_await; the parent goes on at once if the
    // child finished there.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct OperationAwaiter {
        bool suspend;
        bool await_ready() const noexcept { return !suspend; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        Handle child;   // owned: a nested routine this one waits for
        Handle parent;  // set while this routine runs as a child

        ~promise_type();
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        std::suspend_always await_transform(NextFrame) noexcept;
        std::suspend_always await_transform(EndOfFrame) noexcept;
        std::suspend_always await_transform(WaitSeconds w) noexcept;
        std::suspend_always await_transform(WaitRealtime w) noexcept;
        std::suspend_always await_transform(WaitUntil w) noexcept;
        std::suspend_always await_transform(WaitWhile w) noexcept;
        ChildAwaiter await_transform(Routine&& child) noexcept;

        // An operation that is already done does not hold the routine up.
        template <AsyncOperationLike T>
        OperationAwaiter await_transform(const std::shared_ptr<T>& op) noexcept {
            if (!op || op->IsDone()) return OperationAwaiter{false};
            BeginWait(WaitKind::OPERATION);
            wait.operation = op;
            wait.operationDone = [](const void* p) { return static_cast<const T*>(p)->IsDone(); };
            return OperationAwaiter{true};
        }

        // Records the start of a wait of this kind (the frame, the end-of-frame pass) and clears the last one.
        void BeginWait(WaitKind kind) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle); }
    // Hands the coroutine over to whoever drives it from now on.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // True when the innermost routine of this chain may go on in the routine phase (NEXT_FRAME, timed and
    // predicate waits) or at the end of the frame.
    static bool ReadyInRoutinePhase(const Wait& wait, int frameCount, double scaledTime, double realtime);
    static bool ReadyAtEndOfFrame(const Wait& wait, std::uint64_t endOfFramePass);
    // The routine at the bottom of a nested chain: the one actually waiting.
    static Handle Innermost(Handle root);

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Names one started routine of a behaviour; empty when the start was refused.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
