/*
 * Turns the frame loop into streams: a subject fed once per update by a hook, and one-shot timers.
 * Timer and TimerFrame only build a TimerStream; the scheduler gets a timer when someone
 * subscribes, a separate one for each subscription. The streams keep a raw pointer to the loop's
 * scheduler, so it must still exist whenever a timer stream is subscribed to.
 */
#include "platform/reactive/frame_streams.h"

#include <memory>

namespace Platform {
namespace {

// Each subscription owns its timer; disposing the subscription cancels it.
class TimerStream final : public IObservable<Unit> {
public:
    TimerStream(Scheduler& scheduler, bool byFrames, double seconds, std::int64_t frames,
                Scheduler::TimeKind kind)
        : _scheduler(&scheduler), _byFrames(byFrames), _seconds(seconds), _frames(frames), _kind(kind) {}

protected:
    Subscription SubscribeCore(Observer observer) const override {
        auto fire = [observer = std::move(observer)] { observer(Unit{}); };
        // Sharing the handle keeps the cancelling lambda below copyable whether or not TimerHandle
        // is.
        auto timer =
            std::make_shared<TimerHandle>(_byFrames ? _scheduler->AfterFrames(_frames, std::move(fire))
                                                    : _scheduler->After(_seconds, std::move(fire), _kind));
        return Subscription::FromCallback([timer] { timer->Cancel(); });
    }

private:
    Scheduler* _scheduler;
    // True selects `_frames`; false selects `_seconds` and `_kind`. The unselected values are
    // ignored.
    bool _byFrames;
    double _seconds;
    std::int64_t _frames;
    Scheduler::TimeKind _kind;
};

}  // namespace

// The hook's callback captures `this`, so the object must stay at its address while the hook is
// active. `_updateHook` is declared after `_everyUpdate`, so it is created after the subject it
// feeds and destroyed before it.
FrameStreams::FrameStreams(FrameLoop& loop)
    : _scheduler(&loop.GetScheduler()),
      _updateHook(loop.Add(FramePhase::Update, [this](float) { _everyUpdate.OnNext(); })) {}

Observable<Unit> FrameStreams::Timer(double seconds, Scheduler::TimeKind kind) const {
    return Observable<Unit>(std::make_unique<TimerStream>(*_scheduler, false, seconds, 0, kind));
}

Observable<Unit> FrameStreams::TimerFrame(std::int64_t frames) const {
    return Observable<Unit>(
        std::make_unique<TimerStream>(*_scheduler, true, 0.0, frames, Scheduler::TimeKind::Game));
}

}  // namespace Platform
