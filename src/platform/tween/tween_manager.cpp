/*
 * Starts, steps and frees tweens. The three starters go through Add, which appends a
 * heap-allocated tween to _tweens, and Step advances the running ones in that order. Killing or
 * completing a tween only changes its state; its entry stays in the vector until the Sweep at the
 * end of a step erases it.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/display_preferences.h"
#include "platform/core/redraw_mark.h"

namespace Platform {

// _hook is the last member declared, so it is destroyed first, while the _tweens that its callback
// steps still exist.
TweenManager::TweenManager(FrameLoop& loop)
    : _hook(loop.Add(FramePhase::Tweens, [this](float deltaTime) { Step(deltaTime); })) {}

Tween& TweenManager::Move(Transform& target, const Vector3& position, float duration, Ease ease) {
    return Add(target, TweenProperty::Position, position, duration, ease);
}

Tween& TweenManager::MoveLocal(Transform& target, const Vector3& localPosition, float duration, Ease ease) {
    return Add(target, TweenProperty::LocalPosition, localPosition, duration, ease);
}

Tween& TweenManager::Scale(Transform& target, const Vector3& scale, float duration, Ease ease) {
    return Add(target, TweenProperty::LocalScale, scale, duration, ease);
}

Tween& TweenManager::Add(Transform& target, TweenProperty property, const Vector3& end, float duration,
                         Ease ease) {
    // NaN and infinity are refused along with negatives. Zero passes: the tween waits at its start
    // value until the next step, where its elapsed time already meets the duration.
    if (!std::isfinite(duration) || duration < 0.0f) {
        throw std::invalid_argument("TweenManager: a tween of " + std::to_string(duration) +
                                    " s; pass a duration of zero or more seconds");
    }
    _tweens.push_back(
        std::make_unique<Tween>(target, property, end, DisplayPreferences::MotionTime(duration), ease));
    // Refers to the heap object, not the vector slot, so it stays valid when _tweens grows, until
    // a sweep frees the tween.
    return *_tweens.back();
}

void TweenManager::Step(float deltaTime) {
    if (_stepping) {
        throw std::logic_error(
            "TweenManager::Step: called from a tween's completion; let the frame loop step the tweens");
    }
    _stepping = true;
    // A destructor does this so that an exception from a completion callback still clears the flag
    // and sweeps.
    struct Leave {
        TweenManager& manager;
        ~Leave() {
            manager._stepping = false;
            manager.Sweep();
        }
    } leave{*this};

    // Tweens added by completions during this step sit past `count` and wait for the next frame. The
    // vector may grow meanwhile, so it is indexed afresh every time.
    const std::size_t count = _tweens.size();
    if (count > 0) {
        RedrawMark::Set();
    }
    // With 3 tweens, a fourth added by the second one's callback gets index 3 and the loop still
    // ends after index 2.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_tweens[i];
        if (!tween.IsRunning()) {
            continue;
        }
        // Has to come before Advance, which writes through the target without checking it.
        if (!tween._target) {
            tween._state = Tween::State::Killed;
            continue;
        }
        tween.Advance(static_cast<double>(deltaTime));
    }
}

std::size_t TweenManager::KillTweensOf(const Transform& target, bool complete) {
    std::size_t killed = 0;
    // Indexed: a completion may add tweens, which are left alone.
    const std::size_t count = _tweens.size();
    if (count > 0) {
        RedrawMark::Set();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_tweens[i];
        // Finished tweens may still be listed until the next sweep; IsActive keeps them out of the
        // count.
        if (tween.IsActive() && tween.Target() == &target) {
            tween.Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        _tweens[i]->Kill(complete);
    }
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(),
                      [](const std::unique_ptr<Tween>& tween) { return tween->IsActive(); }));
}

void TweenManager::Sweep() {
    // A tween still inside its own completion is not disposable and waits for a later sweep.
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& tween) { return tween->IsDisposable(); });
}

}  // namespace Platform
