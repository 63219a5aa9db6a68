// Work a window does on a thread of its own while it keeps answering: PROJ looking up a system
// whose grid is slow to open (or never opens), the area of a polygon of many vertices. The
// window waits for the work's result as a dialog waits for its answer, the program's events
// handled meanwhile (it repaints, takes other input, can be moved, closed or quit); past a moment
// it says that it is working. A newer run supersedes the one under way, which is given up:
// asked to stop and left to end by itself on its thread (pointlist::Task), its result dropped.
#pragma once

#include "pointlist/task.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cfenv>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

namespace terravue {

class WorkInBackground : public QObject {
    Q_OBJECT
public:
    // The time a work may take before its window says that it is working; a work that ends
    // sooner (most do) is waited for without handling any event, as if done on the window's
    // thread.
    static constexpr std::chrono::milliseconds kPatience{150};

    explicit WorkInBackground(QObject* parent) : QObject(parent) {}
    // Gives up the work under way, telling no one (its window is going).
    ~WorkInBackground() override {
        blockSignals(true);
        cancel();
    }

    // Runs `work` on a thread of its own and waits for its result, for an action that gives it
    // (a button's): past kPatience the program's events are handled while it waits, as a
    // dialog's are. None when it was given up: cancel(), a newer run or start of this object
    // (from an event handled while this one waited), or the program quitting. What the work
    // throws is thrown here. The work must own what it uses (copies of the window's texts and
    // values), never the window's objects.
    template <class T> std::optional<T> run(std::function<T(std::stop_token)> work) {
        const int number = supersede();
        QEventLoop loop;
        pointlist::Task<T> task(paused(std::move(work)), [&loop] {
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        if (!task.waitFor(kPatience)) {
            begin();
            loops_.push_back(&loop);
            // Quit at once when the program quits (a loop begun after that returns at once).
            // What the events handled meanwhile raise of the floating-point flags is not the
            // command's: the flags are as they were before.
            std::fexcept_t flags;
            std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
            if (number == runs_)
                loop.exec();
            std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
            loops_.removeOne(&loop);
            end();
        }
        if (number != runs_ || !task.finished())
            return std::nullopt; // given up: the task's destructor leaves it to end by itself
        return task.take();
    }

    // The same without waiting past kPatience, for what a choice sets going while the focus
    // moves (a system chosen as its box is left): `then` takes the result on the window's thread
    // once it comes, unless a newer run or start, or cancel(), gave it up. The work must not
    // throw.
    template <class T>
    void start(std::function<T(std::stop_token)> work, std::function<void(T)> then) {
        const int number = supersede();
        auto task = std::make_shared<pointlist::Task<T>>(paused(std::move(work)), [this, number] {
            QMetaObject::invokeMethod(
                this, [this, number] { finishStarted(number); }, Qt::QueuedConnection);
        });
        if (task->waitFor(kPatience)) {
            then(task->take());
            return;
        }
        begin();
        started_ = number;
        finish_ = [task, then = std::move(then)] { then(task->take()); };
    }

    // Gives up the run or start under way, and any it superseded still waiting.
    void cancel() { supersede(); }
    // Whether a work is waited for past its patience (the window says that it works).
    bool waiting() const { return waiting_ > 0; }

    // For the tests: a pause every work takes first, standing for a library call that does not
    // return soon (a grid that is slow to open), until its stop is asked or the pause is lifted
    // (nullptr). No work pauses otherwise.
    using Pause = std::function<void(std::stop_token)>;
    static void setPauseForTests(Pause pause);
    static void pauseForTests(std::stop_token stop);

signals:
    // The window is to show that it is working (true), or no longer (false).
    void working(bool on);

private:
    template <class T>
    static std::function<T(std::stop_token)> paused(std::function<T(std::stop_token)> work) {
        return [work = std::move(work)](std::stop_token stop) {
            pauseForTests(stop);
            return work(stop);
        };
    }
    // A new work's number; the works before it given up.
    int supersede();
    void begin();
    void end();
    void finishStarted(int number);

    int runs_ = 0;
    int waiting_ = 0;
    QList<QEventLoop*> loops_;
    int started_ = 0;              // the work started and not yet finished, 0 for none
    std::function<void()> finish_; // its result to its taker (the task held)
};

} // namespace terravue
