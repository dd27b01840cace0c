/*
 * Runs actions later, once their job reports that it is done. AddJobs wraps an action with a
 * timeout or a predicate, and Update advances the jobs in the order they were added, runs the
 * action of each finished one and then deletes it.
 */
#include "online/framework/JobScheduler.h"

#include <algorithm>

namespace {

struct Lists {
    std::vector<std::unique_ptr<JobScheduler::Job>> jobs;
    // Borrowed pointers into jobs, which owns the objects.
    std::vector<const JobScheduler::Job*> removal;
};

Lists& Current() {
    static Lists lists;
    return lists;
}

}  // namespace

void JobScheduler::AddJobs(Action action, float timeoutSec) {
    Current().jobs.push_back(std::make_unique<TimerJob>(std::move(action), timeoutSec));
}

void JobScheduler::AddJobs(Action action, Predicate predicate) {
    Current().jobs.push_back(std::make_unique<DependencyJob>(std::move(action), std::move(predicate)));
}

void JobScheduler::Update(float dtSec) {
    Lists& lists = Current();
    // Jobs added by an action wait for the next call.
    const size_t count = lists.jobs.size();
    for (size_t i = 0; i < count; ++i) {
        // Stays valid if the action adds jobs: a growing vector moves the unique_ptrs, not the
        // jobs they own.
        Job* job = lists.jobs[i].get();
        job->Update(dtSec);
        if (!job->IsDone()) continue;
        lists.removal.push_back(job);
        if (!job->invoker) continue;
        try {
            job->invoker();
        } catch (...) {
            // One failing action must not stop the others.
        }
    }

    std::erase_if(lists.jobs, [&](const std::unique_ptr<Job>& job) {
        return std::find(lists.removal.begin(), lists.removal.end(), job.get()) != lists.removal.end();
    });
    // These pointers now dangle; left in place, one could match a new job allocated at the same
    // address.
    lists.removal.clear();
}

int JobScheduler::Count() { return static_cast<int>(Current().jobs.size()); }

void JobScheduler::ResetForTests() {
    Current().jobs.clear();
    Current().removal.clear();
}
