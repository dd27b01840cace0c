#pragma once

#include <functional>
#include <memory>
#include <vector>

// Actions run from the framework tick once a time has passed or once a condition holds. Each runs once.
class JobScheduler {
public:
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    class Job {
    public:
        explicit Job(Action action) : invoker(std::move(action)) {}
        virtual ~Job() = default;
        virtual void Update(float /*dtSec*/) {}
        virtual bool IsDone() const { return false; }

        Action invoker;
    };

    class TimerJob : public Job {
    public:
        TimerJob(Action action, float timeoutSec) : Job(std::move(action)), timeOutSec(timeoutSec) {}
        void Update(float dtSec) override {
            if (timeOutSec > 0.0f) timeOutSec -= dtSec;
        }
        bool IsDone() const override { return timeOutSec <= 0.0f; }

        float timeOutSec;
    };

    class DependencyJob : public Job {
    public:
        DependencyJob(Action action, Predicate predicate) : Job(std::move(action)), conditions(std::move(predicate)) {}
        bool IsDone() const override { return conditions && conditions(); }

        Predicate conditions;
    };

    static void AddJobs(Action action, float timeoutSec);
    static void AddJobs(Action action, Predicate predicate);

    // Jobs added while this runs are first looked at in the next call.
    static void Update(float dtSec);

    static int Count();
    static void ResetForTests();
};
