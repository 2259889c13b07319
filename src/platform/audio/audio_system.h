#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/frame_loop.h"
#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"

namespace Platform {

class AudioSource;

// The game's audio output: one backend, the listener, and the sources that are playing. In the
// render phase of every frame (after late updates have moved things) it brings each playing source's
// effective volume — its own volume times its group's gain times the distance fade — to the backend.
// Game thread only. Sources hold it weakly: once it is gone they stay silent.
class AudioSystem : public Trackable {
public:
    // Distances at which a fully 3D source plays at full volume, and beyond which it fades no more:
    // between them the gain falls as MIN_DISTANCE / distance.
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MAX_DISTANCE = 500.0f;

    AudioSystem(FrameLoop& loop, std::unique_ptr<IAudioBackend> backend);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    // Stops every voice still playing.
    ~AudioSystem();

    IAudioBackend& Backend() const { return *_backend; }
    const Clock& GetClock() const { return *_clock; }

    // The ears of the scene (usually the camera's transform); without one they sit at the origin.
    void SetListener(const Transform* listener);
    Vector3 ListenerPosition() const;
    // Gain for a source at `position`: 1 for a 2D source (blend 0), the distance fade for a 3D one
    // (blend 1), linearly in between.
    float SpatialGain(const Vector3& position, float spatialBlend) const;

    // Brings the effective volumes of the playing sources to the backend and lets it tidy up; the
    // frame loop calls this once per frame.
    void Refresh();

    // Holds every voice while the application is hidden, and lets them go on when it returns.
    void SetPaused(bool paused);
    // Moves the output onto `backend` (the device, opened once the first frame is on screen): the
    // voices playing on the previous backend stop, and a pause in force holds the new one too.
    void SwitchBackend(std::unique_ptr<IAudioBackend> backend);

    // For a process about to end: silences the device at once, and the destructor leaves it open for
    // the system to close (closing waits for the device's mixing thread).
    void LeaveDeviceToTheSystem();

    // Playing sources, as the system tracks them.
    std::size_t PlayingSourceCount() const;

private:
    friend class AudioSource;
    // Stops every source still playing.
    void StopAll();
    // Called by a source that started a voice.
    void Track(AudioSource& source);

    const Clock* _clock;
    std::unique_ptr<IAudioBackend> _backend;
    bool _leaveDevice = false;
    bool _paused = false;
    ObjectRef<const Transform> _listener;
    std::vector<ObjectRef<AudioSource>> _playing;
    FrameHook _hook;
};

}  // namespace Platform
