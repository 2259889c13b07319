/*
 * Simulates and draws the particles of one emitter. Each Simulate ages and removes particles,
 * moves the survivors, emits new ones while the state is Emitting, then checks whether everything
 * has ended. Play leads to Emitting; a cycle that ends without looping, or a call to Stop, leads
 * to Finishing; and Stopped follows once no particle is left here and no child system is alive,
 * which is when the stop action runs. Births from the steady rate, from bursts and from direct
 * Emit calls all pass through EmitOne, which enforces the particle limit.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "platform/core/display_preferences.h"
#include "platform/core/redraw_mark.h"
#include "platform/math/global_random.h"
#include "platform/particles/particle_system_stopped_handler.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_draw_context.h"

namespace Platform {
namespace {

// Particles reserved up front, so a typical effect never reallocates while it plays.
constexpr std::size_t INITIAL_CAPACITY = 64;

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// A lifetime of 0 counts as fully lived, which avoids dividing by zero and gives such a particle
// its death size and colour.
float LifeFraction(const Particle& particle) {
    return particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

ParticleSystem::ParticleSystem() : CopyableComponent(false) {}

// The list is written by hand, so a new setting must be added here or copies fall back to its
// default. Playback state, the generator and the cached texture are left out on purpose: the copy
// builds its own when it needs them.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : CopyableComponent(other),
      _duration(other._duration),
      _loop(other._loop),
      _playOnCreation(other._playOnCreation),
      _stopAction(other._stopAction),
      _startLifetime(other._startLifetime),
      _startSpeed(other._startSpeed),
      _startSize(other._startSize),
      _startColor(other._startColor),
      _gravity(other._gravity),
      _maxParticles(other._maxParticles),
      _randomSeed(other._randomSeed),
      _rateOverTime(other._rateOverTime),
      _bursts(other._bursts),
      _emitAngle(other._emitAngle),
      _spread(other._spread),
      _radius(other._radius),
      _sizeAtBirth(other._sizeAtBirth),
      _sizeAtDeath(other._sizeAtDeath),
      _colorOverLifetime(other._colorOverLifetime),
      _sprite(other._sprite) {}

// --- Settings ----------------------------------------------------------------------------------------

void ParticleSystem::CheckRange(const ParticleRange& range, const char* what) {
    // The negated form also rejects NaN, for which every comparison is false.
    if (!(range.min >= 0.0f && range.min <= range.max)) {
        throw std::invalid_argument(std::string("ParticleSystem: ") + what +
                                    " needs 0 <= min <= max; pass an ordered, non-negative range");
    }
}

void ParticleSystem::SetDuration(float seconds) {
    if (!(seconds > 0.0f)) {
        throw std::invalid_argument("ParticleSystem::SetDuration: a cycle must last more than 0 seconds");
    }
    _duration = seconds;
}

void ParticleSystem::SetStartLifetime(const ParticleRange& range) {
    CheckRange(range, "the start lifetime");
    _startLifetime = range;
}

void ParticleSystem::SetStartSpeed(const ParticleRange& range) {
    CheckRange(range, "the start speed");
    _startSpeed = range;
}

void ParticleSystem::SetStartSize(const ParticleRange& range) {
    CheckRange(range, "the start size");
    _startSize = range;
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) {
        throw std::invalid_argument("ParticleSystem::SetMaxParticles: the limit must not be negative");
    }
    _maxParticles = count;
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _randomSeed = seed;
    // Dropping the generator makes the next birth build one from the new seed, so setting even the
    // same seed restarts the sequence.
    _random.reset();
}

void ParticleSystem::SetRateOverTime(float rate) {
    if (!(rate >= 0.0f)) {
        throw std::invalid_argument("ParticleSystem::SetRateOverTime: the rate must not be negative");
    }
    _rateOverTime = rate;
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
    for (const ParticleBurst& burst : bursts) {
        if (!(burst.time >= 0.0f) || burst.count < 0) {
            throw std::invalid_argument("ParticleSystem::SetBursts: times and counts must not be negative");
        }
    }
    // EmitBurstsUpTo walks the list with a single index and stops at the first burst that is not
    // due, so the order by time is required.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    _bursts = std::move(bursts);
    _nextBurst = 0;
}

void ParticleSystem::SetRadius(float radius) {
    if (!(radius >= 0.0f)) {
        throw std::invalid_argument("ParticleSystem::SetRadius: the radius must not be negative");
    }
    _radius = radius;
}

void ParticleSystem::SetSizeOverLifetime(float atBirth, float atDeath) {
    _sizeAtBirth = atBirth;
    _sizeAtDeath = atDeath;
}

void ParticleSystem::SetSprite(std::string path) {
    _sprite = std::move(path);
    // Null matches no backend, so the next Texture call loads the new path.
    _textureBackend = nullptr;
}

// --- Playing -----------------------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

bool ParticleSystem::HasLiveChildren() const {
    for (const ParticleSystem* system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // The list already holds every descendant, so each one is asked about itself alone; asking
        // with children would walk the same subtrees again.
        if (system != this && system->IsAlive(false)) {
            return true;
        }
    }
    return false;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_state == PlayState::Emitting || !_particles.empty()) {
        return true;
    }
    return withChildren && HasLiveChildren();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->PlaySelf();
    }
}

// Restarting a Finishing system cancels its pending stop, so no stop action runs for it. Nothing
// is born here: the first births of the cycle come with the next Simulate.
void ParticleSystem::PlaySelf() {
    if (_state == PlayState::Emitting) {
        return;
    }
    _state = PlayState::Emitting;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    std::vector<ParticleSystem*> family = Family(withChildren);
    // The whole family leaves Emitting before any member is checked. Checking inside this loop
    // would let a parent, which comes first, find its children still emitting and stay in
    // Finishing until a later update.
    for (ParticleSystem* system : family) {
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            system->_particles.clear();
        }
        if (system->_state == PlayState::Emitting) {
            system->_state = PlayState::Finishing;
        }
    }
    // Children first, so that a parent sees them stopped when it checks itself.
    for (auto it = family.rbegin(); it != family.rend(); ++it) {
        (*it)->CheckStopped();
    }
}

// The state is not checked here, so a Finishing system emptied by this call stops in its next
// Simulate.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_particles.clear();
    }
}

// On a stopped system the new particles still move and die, but the state remains Stopped, so
// their end triggers no stop action. A count of 0 or less emits nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // Only births are refused: when the limit is lowered below the present number, the extra
    // particles live out their lives.
    if (_particles.size() >= static_cast<std::size_t>(_maxParticles)) {
        return;
    }
    if (_particles.capacity() == 0) {
        _particles.reserve(std::min<std::size_t>(INITIAL_CAPACITY, static_cast<std::size_t>(_maxParticles)));
    }
    // The draws below run in a fixed order (angle, distance, position around the disc, speed,
    // lifetime, size). Reordering them or adding one changes what a given seed produces.
    RandomGenerator& random = Random();
    const Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();

    // An emit angle of 90 with a spread of 60 gives angles from 60 to 120 degrees.
    const float angle = glm::radians(_emitAngle + random.Range(-0.5f, 0.5f) * _spread);
    const Vector3 direction = rotation * Vector3{std::cos(angle), std::sin(angle), 0.0f};
    // The square root spreads births evenly over the disc instead of crowding its centre.
    const float distance = _radius * std::sqrt(random.Range(0.0f, 1.0f));
    const float around = random.Range(0.0f, glm::two_pi<float>());
    const Vector3 offset = rotation * Vector3{std::cos(around) * distance, std::sin(around) * distance, 0.0f};

    Particle particle;
    // Only the emitter's position and rotation are applied; its scale does not widen the disc or
    // speed up particles.
    particle.position = transform.Position() + offset;
    particle.velocity = direction * random.Range(_startSpeed.min, _startSpeed.max);
    // Reduced motion shortens every particle's life, so an effect is a brief flash.
    particle.lifetime = DisplayPreferences::MotionTime(random.Range(_startLifetime.min, _startLifetime.max));
    particle.startSize = random.Range(_startSize.min, _startSize.max);
    _particles.push_back(particle);
}

RandomGenerator& ParticleSystem::Random() {
    if (!_random) {
        // The seed is chosen when the first particle needs it, and the generator then carries on
        // across plays until SetRandomSeed drops it.
        const std::uint32_t seed =
            _randomSeed != 0 ? _randomSeed : static_cast<std::uint32_t>(GlobalRandom::Range(1, 1 << 30));
        _random.emplace(seed);
    }
    return *_random;
}

void ParticleSystem::Start() {
    if (_playOnCreation) {
        // Children are left out because each system's own setting decides whether it starts.
        Play(false);
    }
}

void ParticleSystem::Update(float deltaTime) {
    Simulate(deltaTime);
}

void ParticleSystem::Simulate(float deltaTime) {
    // A Finishing system without particles must still pass, because it may be waiting for its
    // children before it can stop.
    if (_state == PlayState::Stopped && _particles.empty()) {
        return;
    }
    // Set before particles are removed, so the frame in which the last one vanishes is redrawn
    // too.
    RedrawMark::Set();
    for (Particle& particle : _particles) {
        particle.age += deltaTime;
    }
    // Removal comes before emission, so particles that die in this frame free their places under
    // the limit for new ones.
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    for (Particle& particle : _particles) {
        // Velocity changes first and the new value moves the particle: from rest with gravity -10
        // and a step of 0.1, velocity becomes -1 and the position moves by -0.1.
        particle.velocity += _gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    if (_state == PlayState::Emitting) {
        // Emitting after the movement leaves newborn particles at their birth position with age 0
        // until the next update.
        AdvanceEmission(deltaTime);
    }
    CheckStopped();
}

void ParticleSystem::AdvanceEmission(float deltaTime) {
    float remaining = deltaTime;
    // A long frame may span the end of a cycle (or several of a short looping one).
    while (_state == PlayState::Emitting) {
        const float step = std::min(remaining, _duration - _time);
        // The fraction of a particle left over is carried to later steps, or a low rate would
        // never emit. At rate 10, a looping cycle of 1 second, time 0.75, no carry and a frame of
        // 0.5, the first pass adds 2.5 and emits 2; the second adds 2.5 to the carried 0.5 and
        // emits 3.
        _emitCarry += _rateOverTime * step;
        const float whole = std::floor(_emitCarry);
        _emitCarry -= whole;
        _time += step;
        remaining -= step;
        // Bursts go before the steady births, so they get the free places first when the limit is
        // near.
        EmitBurstsUpTo(_time);
        Emit(static_cast<int>(whole));
        if (_time < _duration) {
            break;
        }
        if (!_loop) {
            _state = PlayState::Finishing;
            break;
        }
        _time = 0.0f;
        _nextBurst = 0;
        // Bursts at time 0 belong to the new cycle and must fire even if the frame ends exactly
        // here and the loop breaks below.
        EmitBurstsUpTo(0.0f);
        if (remaining <= 0.0f) {
            break;
        }
    }
}

void ParticleSystem::EmitBurstsUpTo(float cycleTime) {
    // A burst timed after the end of the cycle never fires. The index moves past each burst once
    // emitted, so it fires once per cycle.
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= cycleTime &&
           _bursts[_nextBurst].time <= _duration) {
        Emit(_bursts[_nextBurst].count);
        ++_nextBurst;
    }
}

void ParticleSystem::CheckStopped() {
    if (_state != PlayState::Finishing || !_particles.empty() || HasLiveChildren()) {
        return;
    }
    // The state changes before the action runs, so handlers see a stopped system, and another
    // check during the action does not run it twice.
    _state = PlayState::Stopped;
    RunStopAction();
}

void ParticleSystem::RunStopAction() {
    SceneObject& object = GetSceneObject();
    switch (_stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            object.SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            if (object.GetScene() != nullptr) {
                object.Destroy();
            }
            break;
        case ParticleStopAction::Callback:
            for (IParticleSystemStoppedHandler* handler :
                 object.GetComponents<IParticleSystemStoppedHandler>()) {
                handler->OnParticleSystemStopped();
            }
            break;
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.startSize * Lerp(_sizeAtBirth, _sizeAtDeath, LifeFraction(particle));
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const Color over = _colorOverLifetime.Evaluate(LifeFraction(particle));
    return Color{_startColor.r * over.r, _startColor.g * over.g, _startColor.b * over.b,
                 _startColor.a * over.a};
}

// --- Drawing -----------------------------------------------------------------------------------------

const TextureHandle& ParticleSystem::Texture(IRenderBackend& backend) {
    // The handle belongs to one backend, so drawing with another loads the sprite again. The
    // result is kept even if it is not valid, so a failed load is not repeated every frame.
    if (_textureBackend != &backend) {
        _textureBackend = &backend;
        _texture = _sprite.empty() ? TextureHandle{} : backend.LoadTexture(_sprite);
    }
    return _texture;
}

void ParticleSystem::Draw(UiDrawContext& context) {
    DrawParticles(
        context.backend, [&context](const Vector3& world) { return context.ToScreen(world); },
        context.Scale(), context.alpha);
}

void ParticleSystem::DrawParticles(IRenderBackend& backend,
                                   const std::function<Vector2(const Vector3&)>& worldToScreen,
                                   float pixelsPerUnit, float alpha) {
    if (_particles.empty()) {
        return;
    }
    const TextureHandle* texture = _sprite.empty() ? nullptr : &Texture(backend);
    // A sprite that is set but has no valid texture draws nothing; plain squares are only for an
    // empty path.
    if (texture != nullptr && !texture->Valid()) {
        return;
    }
    const Color tint = DrawColor(alpha);
    // New particles are appended and removal keeps the order, so younger ones are drawn over older
    // ones.
    for (const Particle& particle : _particles) {
        const Color own = ColorOf(particle);
        const Color color{own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a};
        const float edge = SizeOf(particle) * pixelsPerUnit;
        // The size multipliers may be negative: going from 1 at birth to -1 at death, a particle
        // is skipped from half its life on.
        if (color.a <= 0.0f || edge <= 0.0f) {
            continue;
        }
        const Vector2 centre = worldToScreen(particle.position);
        const Rect destination{centre.x - edge * 0.5f, centre.y - edge * 0.5f, edge, edge};
        if (texture == nullptr) {
            backend.FillRect(destination, color);
        } else {
            ImageStyle style;
            style.tint = color;
            backend.DrawImage(*texture, destination, style);
        }
    }
}

}  // namespace Platform
