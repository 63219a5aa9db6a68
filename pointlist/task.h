// A piece of work on a thread of its own (std::jthread), whose result is taken when it is done,
// and that can be given up at any time without waiting for it: it is asked to stop (its
// std::stop_token), and where it does not stop at once (a read of a slow file, a library opening
// one), it is left to end by itself on its thread, its result dropped. What the work uses must be
// its own (copies, or objects shared with it): nothing its giver may destroy meanwhile.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace pointlist {

template <class T> class Task {
public:
    using Work = std::function<T(std::stop_token)>;

    // Starts the work. `done` is called on the work's thread once its result is ready, unless the
    // task was given up before: it may post an event to the task's owner, which is alive then.
    explicit Task(Work work, std::function<void()> done = {}) : state_(std::make_shared<State>()) {
        state_->done = std::move(done);
        thread_ = std::jthread([state = state_, work = std::move(work)](std::stop_token stop) {
            std::optional<T> result;
            std::exception_ptr error;
            try {
                result.emplace(work(stop));
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->error = error;
            state->finished = true;
            state->finishing.notify_all();
            if (state->done)
                state->done();
        });
    }

    // Gives the work up unless it has ended: it is asked to stop, waited for `grace` at most
    // (setGrace: none unless set, so that what it holds, a FIFO read, is let go when it stops),
    // and else left to end by itself.
    ~Task() {
        thread_.request_stop();
        bool finished = false;
        {
            std::unique_lock lock(state_->mutex);
            state_->done = nullptr;
            finished = state_->finishing.wait_for(lock, grace_, [&] { return state_->finished; });
        }
        if (finished)
            thread_.join(); // it returns at once
        else
            thread_.detach();
    }
    void setGrace(std::chrono::milliseconds grace) { grace_ = grace; }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Asks the work to stop (its stop token); it ends as soon as it looks.
    void stop() { thread_.request_stop(); }

    bool finished() const {
        const std::lock_guard lock(state_->mutex);
        return state_->finished;
    }
    // Waits for the work to end, at most `patience`; whether it has ended.
    bool waitFor(std::chrono::milliseconds patience) const {
        std::unique_lock lock(state_->mutex);
        return state_->finishing.wait_for(lock, patience, [&] { return state_->finished; });
    }

    // The work's result, once it has finished (taken once); what it threw is thrown here.
    T take() {
        const std::lock_guard lock(state_->mutex);
        if (state_->error)
            std::rethrow_exception(state_->error);
        return std::move(*state_->result);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable finishing;
        std::optional<T> result;
        std::exception_ptr error;
        bool finished = false;
        std::function<void()> done;
    };
    std::shared_ptr<State> state_;
    std::chrono::milliseconds grace_{0};
    std::jthread thread_;
};

} // namespace pointlist
