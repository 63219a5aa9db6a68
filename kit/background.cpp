#include "kit/background.h"

#include <memory>
#include <mutex>

namespace terravue {
namespace {

std::mutex gPauseMutex;
std::shared_ptr<const WorkInBackground::Pause> gPause;

} // namespace

int WorkInBackground::supersede() {
    for (QEventLoop* loop : loops_)
        loop->quit();
    if (started_ != 0) {
        started_ = 0;
        finish_ = nullptr; // the task given up
        end();
    }
    return ++runs_;
}

void WorkInBackground::begin() {
    if (waiting_++ == 0)
        emit working(true);
}

void WorkInBackground::end() {
    if (--waiting_ == 0)
        emit working(false);
}

void WorkInBackground::finishStarted(int number) {
    if (number != started_)
        return;
    started_ = 0;
    const std::function<void()> finish = std::move(finish_);
    finish_ = nullptr;
    end();
    try {
        finish();
    } catch (...) {
        // A work that threw gives nothing.
    }
}

void WorkInBackground::setPauseForTests(Pause pause) {
    const std::lock_guard lock(gPauseMutex);
    gPause = pause ? std::make_shared<const Pause>(std::move(pause)) : nullptr;
}

void WorkInBackground::pauseForTests(std::stop_token stop) {
    std::shared_ptr<const Pause> pause;
    {
        const std::lock_guard lock(gPauseMutex);
        pause = gPause;
    }
    if (pause)
        (*pause)(stop);
}

} // namespace terravue
