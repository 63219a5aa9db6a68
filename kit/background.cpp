#include "kit/background.h"

#include <memory>
#include <mutex>

namespace terravue {
namespace {

std::mutex gPauseMutex;
std::shared_ptr<const WorkInBackground::Pause> gPause;

} // namespace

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
