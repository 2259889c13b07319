#!/usr/bin/env python3
"""Writes the game's sound clips to content/sounds/ (mono, 22050 Hz WAV).

Everything is synthesised here from sines and seeded noise, so the output is the same on every run
and the clips are ours to license (see content/sounds/LICENSE.md). Run from the repository root after
changing a recipe below, listen, and commit the WAV files.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
OUT_DIR = Path(__file__).resolve().parent.parent / "content" / "sounds"


def envelope(t, attack, decay):
    """A fast linear attack followed by an exponential decay (decay = time constant in seconds)."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def fade_edges(samples, seconds):
    count = min(len(samples) // 2, int(seconds * RATE))
    for i in range(count):
        gain = i / count
        samples[i] *= gain
        samples[-1 - i] *= gain
    return samples


def normalise(samples, peak):
    loudest = max(abs(s) for s in samples) or 1.0
    return [s * peak / loudest for s in samples]


def pop():
    """A soft bubble pop: a short downward sine sweep."""
    length = 0.12
    samples = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        frequency = 200.0 + 500.0 * math.exp(-t / 0.025)
        phase += 2.0 * math.pi * frequency / RATE
        samples.append(math.sin(phase) * envelope(t, 0.003, 0.03))
    return normalise(fade_edges(samples, 0.002), 0.7)


def sizzle(rng):
    """Frying: high-passed noise with random crackles; the ends cross-fade so it loops."""
    length = 1.5
    count = int(length * RATE)
    samples = []
    previous_in = 0.0
    previous_out = 0.0
    smooth = 0.0
    for i in range(count):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
        # One-pole high-pass at about 2 kHz, then a gentle low-pass to take the hiss off.
        high = 0.6 * (previous_out + noise - previous_in)
        previous_in, previous_out = noise, high
        smooth += 0.5 * (high - smooth)
        swell = 0.55 + 0.25 * math.sin(2.0 * math.pi * 1.3 * t) + 0.2 * math.sin(2.0 * math.pi * 3.1 * t)
        samples.append(smooth * swell)
    for _ in range(60):
        start = rng.randrange(count)
        strength = rng.uniform(0.4, 1.0)
        for k in range(int(0.004 * RATE)):
            if start + k < count:
                samples[start + k] += strength * rng.uniform(-1.0, 1.0) * math.exp(-k / (0.001 * RATE))
    overlap = int(0.2 * RATE)
    looped = samples[: count - overlap]
    for k in range(overlap):
        mix = k / overlap
        looped[k] = looped[k] * mix + samples[count - overlap + k] * (1.0 - mix)
    return normalise(looped, 0.45)


def ding():
    """A small bell: three inharmonic partials that die away at different speeds."""
    length = 0.9
    partials = [(1.0, 1.0, 0.35), (2.76, 0.45, 0.18), (5.40, 0.2, 0.08)]
    samples = []
    for i in range(int(length * RATE)):
        t = i / RATE
        value = sum(level * math.sin(2.0 * math.pi * 880.0 * ratio * t) * envelope(t, 0.002, decay)
                    for ratio, level, decay in partials)
        samples.append(value)
    return normalise(fade_edges(samples, 0.01), 0.6)


def whoosh(rng):
    """Air moving past: noise through a resonant band-pass whose centre sweeps up and back down."""
    length = 0.45
    count = int(length * RATE)
    samples = []
    low = band = 0.0
    for i in range(count):
        t = i / RATE
        progress = t / length
        centre = 300.0 + 1800.0 * math.sin(math.pi * progress)
        f = 2.0 * math.sin(math.pi * centre / RATE)
        noise = rng.uniform(-1.0, 1.0)
        # State-variable filter; its band-pass output is the whoosh.
        low += f * band
        high = noise - low - 0.5 * band
        band += f * high
        samples.append(band * math.sin(math.pi * progress) ** 2)
    return normalise(samples, 0.6)


def music_loop():
    """Two bars of a calm pentatonic arpeggio over soft chords, 120 beats per minute; it loops."""
    beats = 8
    beat = 0.5
    count = int(beats * beat * RATE)
    samples = [0.0] * count
    notes = [60, 64, 67, 72, 69, 67, 64, 62,  57, 60, 64, 69, 67, 64, 62, 60]
    chords = [[48, 55, 64], [45, 52, 60]]

    def add_note(midi, start, duration, level, decay):
        frequency = 440.0 * 2.0 ** ((midi - 69) / 12.0)
        first = int(start * RATE)
        for k in range(int(duration * RATE)):
            t = k / RATE
            # Sine with a quiet octave: round and soft. Tails wrap around, so the loop has no seam.
            value = math.sin(2.0 * math.pi * frequency * t) + 0.15 * math.sin(4.0 * math.pi * frequency * t)
            samples[(first + k) % count] += level * value * envelope(t, 0.01, decay)

    for index, midi in enumerate(notes):
        add_note(midi, index * beat / 2.0, 1.2, 0.30, 0.35)
    for index, chord in enumerate(chords):
        for midi in chord:
            add_note(midi, index * beats * beat / 2.0, beats * beat / 2.0 + 0.6, 0.12, 1.2)
    return normalise(samples, 0.5)


def write(name, samples, bits=16, rng=None):
    path = OUT_DIR / name
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(bits // 8)
        out.setframerate(RATE)
        if bits == 16:
            frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
        else:
            # 8-bit WAV is unsigned; triangular dither keeps quiet passages from buzzing.
            frames = bytes(
                max(0, min(255, round(128 + s * 127 + rng.uniform(-0.5, 0.5) + rng.uniform(-0.5, 0.5))))
                for s in samples)
        out.writeframes(frames)
    print(f"{path.relative_to(OUT_DIR.parent.parent)}: {len(samples) / RATE:.2f} s, {path.stat().st_size} bytes")


def main():
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    write("pop.wav", pop())
    write("sizzle.wav", sizzle(rng))
    write("ding.wav", ding())
    write("whoosh.wav", whoosh(rng))
    # Eight bits keep four seconds of music under 100 KB.
    write("music_loop.wav", music_loop(), bits=8, rng=rng)
    return 0


if __name__ == "__main__":
    sys.exit(main())
