/*
 * Resumes waiting coroutines and runs one-shot timers when the frame loop asks for it. RunBatch
 * serves both wait lists, polling frame waits first and resuming end-of-frame waits unasked.
 * Timers sit in one unsorted list and move to _dueTimers for the pass that runs them, where Cancel
 * can still reach them. SecondsUntilDue looks over the waits and timers to tell an idle loop how
 * long it may sleep. Handles point back at the scheduler, so it must outlive those whose timer may
 * still be cancelled.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <limits>

namespace Platform {
namespace {

// Restores the waiting list after a pass, also when a resumed coroutine fails: the waits that are
// not ready (and any the failure interrupted) come first, then the ones added during the pass.
struct BatchGuard {
    WaitList& waiting;
    WaitList& batch;
    WaitList& stillWaiting;
    ~BatchGuard() {
        WaitList added;
        // New waits are set aside first to keep the order. From A, B, C, where B resumes and adds
        // D while the others are not ready, the list becomes A, C, D.
        waiting.SpliceInto(added);
        stillWaiting.SpliceInto(waiting);
        batch.SpliceInto(waiting);
        added.SpliceInto(waiting);
    }
};

}  // namespace

Scheduler::~Scheduler() {
    _frameWaits.Clear();
    _endOfFrameWaits.Clear();
}

void Scheduler::AddFrameWait(FrameWait& wait) {
    _frameWaits.PushBack(wait);
}

void Scheduler::AddEndOfFrameWait(FrameWait& wait) {
    _endOfFrameWaits.PushBack(wait);
}

void Scheduler::RunBatch(WaitList& waiting, const Clock& clock, bool pollFirst) {
    WaitList batch;
    // The pass works on a list of its own, so a coroutine that waits again on resuming is put off
    // to the next pass instead of looping within this one.
    waiting.SpliceInto(batch);
    WaitList stillWaiting;
    BatchGuard guard{waiting, batch, stillWaiting};
    while (WaitNode* node = batch.Front()) {
        auto& wait = static_cast<FrameWait&>(*node);
        if (pollFirst && !wait.Poll(clock)) {
            stillWaiting.PushBack(wait);
            continue;
        }
        // Unlinked before resuming, since the coroutine may wait again or finish while the batch
        // is still being worked through.
        wait.Unlink();
        ResumeTask(wait.handle);
    }
}

void Scheduler::RunFrameWaits() {
    RunBatch(_frameWaits, *_clock, true);
}

void Scheduler::RunEndOfFrameWaits() {
    RunBatch(_endOfFrameWaits, *_clock, false);
}

TimerHandle Scheduler::After(double seconds, std::function<void()> callback, TimeKind kind) {
    Timer timer;
    timer.id = _nextTimerId++;
    timer.kind = kind;
    // The due time is fixed on the chosen clock, so zero or negative seconds make the timer due at
    // the next RunTimers pass.
    timer.due = (kind == TimeKind::Game ? _clock->Time() : _clock->RealtimeSinceStartup()) + seconds;
    timer.callback = std::move(callback);
    _timers.push_back(std::move(timer));
    return TimerHandle(*this, _timers.back().id);
}

TimerHandle Scheduler::AfterFrames(std::int64_t frames, std::function<void()> callback) {
    Timer timer;
    timer.id = _nextTimerId++;
    timer.byFrames = true;
    // At least one frame ahead: asked for 0 frames in frame 10, the timer is due in frame 11.
    timer.dueFrame = _clock->FrameCount() + std::max<std::int64_t>(frames, 1);
    timer.callback = std::move(callback);
    _timers.push_back(std::move(timer));
    return TimerHandle(*this, _timers.back().id);
}

bool Scheduler::IsDue(const Timer& timer) const {
    if (timer.byFrames) {
        return _clock->FrameCount() >= timer.dueFrame;
    }
    double now = timer.kind == TimeKind::Game ? _clock->Time() : _clock->RealtimeSinceStartup();
    return now >= timer.due;
}

// Gives real seconds, between 0 and the limit. At time scale 0.5, a wait with 0.05 game seconds
// left needs 0.1 real seconds; at scale 0 it becomes infinite and the limit stands.
double Scheduler::SecondsUntilDue(double limit) const {
    const float scale = _clock->TimeScale();
    // Game time stands still at scale 0, so its timers never come due by waiting.
    auto realSeconds = [scale](double gameSeconds) {
        return scale > 0.0f ? gameSeconds / scale : std::numeric_limits<double>::infinity();
    };
    double soonest = limit;
    for (const WaitNode* node = _frameWaits.Front(); node != nullptr; node = _frameWaits.After(*node)) {
        const double left = static_cast<const FrameWait*>(node)->GameSecondsLeft();
        if (left < 0.0) {
            return 0.0;
        }
        soonest = std::min(soonest, realSeconds(left));
    }
    if (!_endOfFrameWaits.Empty()) {
        return 0.0;
    }
    for (const Timer& timer : _timers) {
        // Frames are counted by running them, so sleeping would only delay such a timer.
        if (timer.byFrames) {
            return 0.0;
        }
        const double left = timer.kind == TimeKind::Game ? realSeconds(timer.due - _clock->Time())
                                                         : timer.due - _clock->RealtimeSinceStartup();
        soonest = std::min(soonest, left);
    }
    // An overdue timer gives a negative time, which becomes 0.
    return std::max(0.0, soonest);
}

// The stable partition keeps the order of adding, not of due times: if A is due at 2.0 and B,
// added later, at 1.5, a pass at 2.1 runs A first.
void Scheduler::RunTimers() {
    // Due timers leave the list before any callback runs, so callbacks may add or cancel timers.
    auto firstDue = std::stable_partition(_timers.begin(), _timers.end(),
                                          [this](const Timer& timer) { return !IsDue(timer); });
    _dueTimers.assign(std::make_move_iterator(firstDue), std::make_move_iterator(_timers.end()));
    _timers.erase(firstDue, _timers.end());
    for (std::size_t i = 0; i < _dueTimers.size(); ++i) {
        if (_dueTimers[i].callback) {
            // Moved to a local, so a callback that cancels its own timer clears an empty slot and
            // not the function being run.
            auto callback = std::move(_dueTimers[i].callback);
            callback();
        }
    }
    _dueTimers.clear();
}

// An id in neither list, such as that of a timer that ran in an earlier pass, is ignored.
void Scheduler::Cancel(std::uint64_t id) {
    auto pending = std::find_if(_timers.begin(), _timers.end(), [id](const Timer& t) { return t.id == id; });
    if (pending != _timers.end()) {
        _timers.erase(pending);
        return;
    }
    // Cancelled by an earlier callback of the same pass.
    for (Timer& due : _dueTimers) {
        if (due.id == id) {
            // Emptied and not erased, because RunTimers is walking this list by index and skips
            // empty callbacks.
            due.callback = nullptr;
        }
    }
}

std::size_t Scheduler::PendingTimers() const {
    return _timers.size();
}

TimerHandle::TimerHandle(TimerHandle&& other) noexcept
    : _scheduler(std::exchange(other._scheduler, nullptr)), _id(std::exchange(other._id, 0)) {}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        // The timer held so far is cancelled, not left to run without a handle.
        Cancel();
        _scheduler = std::exchange(other._scheduler, nullptr);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void TimerHandle::Cancel() {
    if (_scheduler != nullptr) {
        _scheduler->Cancel(_id);
        _scheduler = nullptr;
    }
}

}  // namespace Platform
