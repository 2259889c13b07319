/*
 * Owns the backend and a list of the sources that have started a voice on it. A source enters the
 * list through Track when it plays and leaves it in Refresh, which runs in the render phase, or in
 * StopAll. Voice ids belong to the backend that issued them, so all sources are stopped before
 * that backend is replaced or given up.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/scene/transform.h"

namespace Platform {

AudioSystem::AudioSystem(FrameLoop& loop, std::unique_ptr<IAudioBackend> backend)
    : _clock(&loop.GetClock()), _backend(std::move(backend)) {
    if (!_backend) {
        throw std::invalid_argument("AudioSystem: the backend is null; pass OpenAudioBackend(...)");
    }
    _hook = loop.Add(FramePhase::Render, [this](float) { Refresh(); });
}

AudioSystem::~AudioSystem() {
    // Must come first, because each source's Stop still goes through the backend.
    StopAll();
    if (_leaveDevice) {
        // Giving up ownership without deleting keeps the backend's destructor from running.
        static_cast<void>(_backend.release());
    }
}

void AudioSystem::StopAll() {
    // A source's Stop does not alter `_playing`, so the loop can run over the list directly.
    for (const ObjectRef<AudioSource>& source : _playing) {
        if (source) {
            source->Stop();
        }
    }
    _playing.clear();
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _backend->SetPaused(paused);
}

void AudioSystem::SwitchBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) {
        throw std::invalid_argument("AudioSystem: the backend to switch to is null");
    }
    StopAll();
    _backend = std::move(backend);
    // The new backend has not heard of an earlier SetPaused, so the remembered state is applied to
    // it.
    if (_paused) {
        _backend->SetPaused(true);
    }
}

void AudioSystem::LeaveDeviceToTheSystem() {
    _backend->SetPaused(true);
    _leaveDevice = true;
}

void AudioSystem::SetListener(const Transform* listener) {
    _listener = ObjectRef<const Transform>(listener);
}

Vector3 AudioSystem::ListenerPosition() const {
    return _listener ? _listener->Position() : Vector3{0.0f};
}

float AudioSystem::SpatialGain(const Vector3& position, float spatialBlend) const {
    if (spatialBlend <= 0.0f) {
        return 1.0f;
    }
    const float distance = glm::length(position - ListenerPosition());
    // The lower bound keeps the fade at 1 up close and rules out a division by zero. At distance 4
    // the fade is 1 / 4; with blend 0.5 the result is 0.5 + 0.5 * 0.25 = 0.625.
    const float fade = MIN_DISTANCE / std::clamp(distance, MIN_DISTANCE, MAX_DISTANCE);
    const float blend = std::min(spatialBlend, 1.0f);
    return (1.0f - blend) + blend * fade;
}

void AudioSystem::Track(AudioSource& source) {
    // A source that restarts within a frame is still listed from its earlier voice; a second entry
    // would count it twice.
    for (const ObjectRef<AudioSource>& tracked : _playing) {
        if (tracked.Get() == &source) {
            return;
        }
    }
    _playing.emplace_back(&source);
}

void AudioSystem::Refresh() {
    // The test does the work as well: PushVolume sends each live source's volume, and its false
    // result removes those that are over.
    std::erase_if(_playing,
                  [](const ObjectRef<AudioSource>& source) { return !source || !source->PushVolume(); });
    _backend->Update();
}

std::size_t AudioSystem::PlayingSourceCount() const {
    // Asks each source again, since a voice may have ended after the last Refresh.
    return static_cast<std::size_t>(std::count_if(
        _playing.begin(), _playing.end(), [](const auto& source) { return source && source->IsPlaying(); }));
}

}  // namespace Platform
