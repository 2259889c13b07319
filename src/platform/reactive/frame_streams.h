#pragma once

#include <cstdint>

#include "platform/core/frame_loop.h"
#include "platform/reactive/observable.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/unit.h"

namespace Platform {

// The streams that the frame loop drives: one emission per frame, and one-shot timers.
class FrameStreams {
public:
    explicit FrameStreams(FrameLoop& loop);

    // Emits once per frame, in the update phase. Keeps running for subscribers whose objects are
    // inactive; a subscription ends only when its handle does.
    const IObservable<Unit>& EveryUpdate() const { return _everyUpdate; }

    // A stream that emits once, `seconds` of game time (or real time) after each subscription, in the
    // timer phase; ending the subscription first cancels it.
    Observable<Unit> Timer(double seconds, Scheduler::TimeKind kind = Scheduler::TimeKind::Game) const;
    // The same, `frames` frames after each subscription (1 = the next frame).
    Observable<Unit> TimerFrame(std::int64_t frames) const;

private:
    Scheduler* _scheduler;
    Subject<Unit> _everyUpdate;
    FrameHook _updateHook;
};

}  // namespace Platform
