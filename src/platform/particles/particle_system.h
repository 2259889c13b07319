#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/random_generator.h"
#include "platform/math/vector.h"
#include "platform/particles/particle_gradient.h"
#include "platform/render/render_backend.h"
#include "platform/ui/graphic.h"

namespace Platform {

// What a particle system does once it has stopped.
enum class ParticleStopAction {
    None,
    // Deactivates its object.
    Disable,
    // Destroys its object (at the end of the frame).
    Destroy,
    // Tells the IParticleSystemStoppedHandler components on its object.
    Callback,
};

// How Stop treats the particles that are alive.
enum class ParticleStopBehavior {
    // They vanish at once.
    StopEmittingAndClear,
    // They live out their lives.
    StopEmitting,
};

// A value picked at random between min and max for every particle; equal bounds give a constant.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
};

// `count` particles at once when an emission cycle reaches `time` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// One live particle, in world space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 0.0f;
    float startSize = 0.0f;
};

// An emitter of short-lived square particles (tinted sprites or plain quads). While it plays it emits in
// cycles of `Duration` seconds: a steady rate plus bursts at set times in the cycle; a looping system
// starts the next cycle, any other stops emitting at the end of the first. Each particle is born at the
// emitter (within `Radius`, heading within `Spread` of `EmitAngle` in the object's x/y plane), moves with
// its start speed under `Gravity` and dies after its lifetime, its size and colour following the curves
// over its life. Particles live in world space: moving the emitter leaves them where they are.
//
// Particle systems on child objects are its children: Play, Stop, Clear and IsAlive reach them too
// unless told otherwise. The system has stopped once its emission has ended and it and its children
// have no particle left; it then runs its stop action once.
//
// It is a graphic that takes no raycasts: on a canvas the UI renderer draws it in hierarchy order (the
// graphic's colour tints every particle); elsewhere call DrawParticles. It is simulated in the scene's
// update with the frame's delta.
class ParticleSystem : public CopyableComponent<ParticleSystem, Graphic> {
public:
    static constexpr int DEFAULT_MAX_PARTICLES = 1000;

    ParticleSystem();
    // A copy has the settings, not the playback (it starts stopped, without particles), and its own
    // random sequence unless a seed is set.
    ParticleSystem(const ParticleSystem& other);

    // --- Main settings -----------------------------------------------------------------------------

    // Seconds of one emission cycle. Throws std::invalid_argument unless positive.
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Starts playing by itself in its first update in a scene.
    bool PlayOnCreation() const { return _playOnCreation; }
    void SetPlayOnCreation(bool play) { _playOnCreation = play; }
    ParticleStopAction StopAction() const { return _stopAction; }
    void SetStopAction(ParticleStopAction action) { _stopAction = action; }
    // Seconds a particle lives, its speed in world units per second and its edge in world units.
    // Each throws std::invalid_argument when min > max or min < 0.
    const ParticleRange& StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(const ParticleRange& range);
    const ParticleRange& StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(const ParticleRange& range);
    const ParticleRange& StartSize() const { return _startSize; }
    void SetStartSize(const ParticleRange& range);
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    // Acceleration of every particle in world units per second squared.
    const Vector3& Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }
    // Particles alive at most; emission beyond it is dropped. Throws std::invalid_argument if negative.
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    // A fixed seed makes every play of every copy emit the same particles; 0 picks one at random.
    std::uint32_t RandomSeed() const { return _randomSeed; }
    void SetRandomSeed(std::uint32_t seed);

    // --- Emission and shape ------------------------------------------------------------------------

    // Particles per second while emitting. Throws std::invalid_argument if negative.
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float rate);
    // Sorted by time. Throws std::invalid_argument for a negative time or count.
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts);
    // Direction of emission in degrees in the object's x/y plane (0 = +X, 90 = +Y) and the width of
    // the fan around it (360 = every direction).
    float EmitAngle() const { return _emitAngle; }
    void SetEmitAngle(float degrees) { _emitAngle = degrees; }
    float Spread() const { return _spread; }
    void SetSpread(float degrees) { _spread = degrees; }
    // Radius of the disc around the emitter that particles are born in. Throws if negative.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // --- Over the particle's life ------------------------------------------------------------------

    // Multipliers of the start size at birth and at death, blended linearly.
    float SizeAtBirth() const { return _sizeAtBirth; }
    float SizeAtDeath() const { return _sizeAtDeath; }
    void SetSizeOverLifetime(float atBirth, float atDeath);
    // Multiplies the start colour.
    const ParticleGradient& ColorOverLifetime() const { return _colorOverLifetime; }
    void SetColorOverLifetime(ParticleGradient gradient) { _colorOverLifetime = std::move(gradient); }

    // --- Look ----------------------------------------------------------------------------------------

    // Content-relative PNG drawn for every particle; "" draws plain squares. Loaded when next drawn.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string path);

    // --- Playing -------------------------------------------------------------------------------------

    // Starts emitting from the beginning of a cycle; a system that is emitting already goes on as it is.
    // Particles still alive from before stay.
    void Play(bool withChildren = true);
    // Ends emission. A system that has nothing left alive then has stopped (see the class comment).
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the live particles without changing whether the system plays.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Emitting, or stopped emitting with particles still alive: everything between Play and stopped.
    bool IsPlaying() const { return _state != PlayState::Stopped; }
    bool IsEmitting() const { return _state == PlayState::Emitting; }
    bool IsStopped() const { return _state == PlayState::Stopped; }
    // Emitting or with particles alive; with children, any of them as well.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current emission cycle.
    float Time() const { return _time; }
    std::size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's size and colour (before the graphic's tint) at its present age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    // Advances the particles and the emission by `deltaTime` seconds; the scene's update calls it.
    void Simulate(float deltaTime);

    // --- Drawing -------------------------------------------------------------------------------------

    void Draw(UiDrawContext& context) override;
    // Draws the particles through any mapping from world points to output pixels; `pixelsPerUnit`
    // converts particle sizes and `alpha` fades them all.
    void DrawParticles(IRenderBackend& backend, const std::function<Vector2(const Vector3&)>& worldToScreen,
                       float pixelsPerUnit, float alpha = 1.0f);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    enum class PlayState { Stopped, Emitting, Finishing };

    // The system and its children (itself first, then depth-first), inactive ones included.
    std::vector<ParticleSystem*> Family(bool withChildren);
    bool HasLiveChildren() const;
    void PlaySelf();
    void EmitOne();
    void AdvanceEmission(float deltaTime);
    void EmitBurstsUpTo(float cycleTime);
    // Finishing with nothing alive: becomes stopped and runs the stop action.
    void CheckStopped();
    void RunStopAction();
    RandomGenerator& Random();
    static void CheckRange(const ParticleRange& range, const char* what);
    const TextureHandle& Texture(IRenderBackend& backend);

    float _duration = 1.0f;
    bool _loop = false;
    bool _playOnCreation = true;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    ParticleRange _startLifetime{1.0f, 1.0f};
    ParticleRange _startSpeed{1.0f, 1.0f};
    ParticleRange _startSize{1.0f, 1.0f};
    Color _startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 _gravity{0.0f};
    int _maxParticles = DEFAULT_MAX_PARTICLES;
    std::uint32_t _randomSeed = 0;
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    float _emitAngle = 90.0f;
    float _spread = 360.0f;
    float _radius = 0.0f;
    float _sizeAtBirth = 1.0f;
    float _sizeAtDeath = 1.0f;
    ParticleGradient _colorOverLifetime;
    std::string _sprite;

    PlayState _state = PlayState::Stopped;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    std::size_t _nextBurst = 0;
    std::vector<Particle> _particles;
    std::optional<RandomGenerator> _random;
    TextureHandle _texture;
    const IRenderBackend* _textureBackend = nullptr;
};

}  // namespace Platform
