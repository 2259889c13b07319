#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the particle system for scene files, with its properties (all optional):
//   ParticleSystem  duration, loop, playOnCreation, stopAction "none"|"disable"|"destroy"|"callback",
//                   startLifetime, startSpeed, startSize (a number or [min, max]), startColor,
//                   gravity [x, y, z], maxParticles, seed, rateOverTime, bursts [{"time", "count"}, ...],
//                   emitAngle, spread (degrees), radius, sizeOverLifetime [atBirth, atDeath],
//                   colorOverLifetime [{"time", "color"}, ...], sprite, color (tint of every particle),
//                   enabled
// Colours are "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels from 0 to 1.
// Throws std::logic_error when the name is already registered.
void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace Platform
