#!/usr/bin/env python3
"""Writes the game's sound clips to content/sounds/ (mono, 22050 Hz WAV).

Everything is synthesised here from sines and seeded noise, so the output is the same on every run
and the clips are ours to license (see content/sounds/LICENSE.md). Every clip is levelled to the same
loudness (TARGET_LUFS, integrated, K-weighted as broadcast meters do) with its peak kept below
PEAK_CEILING; how loud music and ambience play is the scene's business (their sources' volumes).
Run from the repository root after changing a recipe below, listen, and commit the WAV files.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
OUT_DIR = Path(__file__).resolve().parent.parent / "content" / "sounds"
TARGET_LUFS = -16.0
PEAK_CEILING = 0.89  # -1 dBFS


# ---- building blocks ----

def envelope(t, attack, decay):
    """A fast linear attack followed by an exponential decay (decay = time constant in seconds)."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def fade_edges(samples, seconds):
    count = min(len(samples) // 2, int(seconds * RATE))
    for i in range(count):
        gain = i / count
        samples[-1 - i] *= gain
    # The start only gets a two-sample ramp: the attack is the clip's own, so it feels instant.
    for i in range(min(2, len(samples))):
        samples[i] *= i / 2
    return samples


def midi_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add_tone(samples, start, frequency, length, level, attack, decay, partials=((1.0, 1.0),), wrap=False):
    """Adds a decaying tone of a few harmonic or bell partials at `start` seconds."""
    first = int(start * RATE)
    count = len(samples)
    omegas = [(2.0 * math.pi * frequency * ratio / RATE, weight) for ratio, weight in partials]
    for k in range(int(length * RATE)):
        index = first + k
        if index >= count:
            if not wrap:
                break
            index %= count
        gain = level * envelope(k / RATE, attack, decay)
        if gain < 1e-5 and k > attack * RATE:
            break
        samples[index] += gain * sum(weight * math.sin(omega * k) for omega, weight in omegas)


def sweep(length, start_hz, end_hz, attack, decay, level=1.0, curve=0.03):
    """A sine gliding from start_hz towards end_hz (exponentially, time constant `curve`)."""
    samples = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        frequency = end_hz + (start_hz - end_hz) * math.exp(-t / curve)
        phase += 2.0 * math.pi * frequency / RATE
        samples.append(level * math.sin(phase) * envelope(t, attack, decay))
    return samples


def band_noise(rng, length, centre_of, q=0.5, shape=None):
    """Noise through a state-variable band-pass whose centre follows centre_of(progress)."""
    count = int(length * RATE)
    samples = []
    low = band = 0.0
    for i in range(count):
        progress = i / count
        f = 2.0 * math.sin(math.pi * min(centre_of(progress), RATE / 4) / RATE)
        low += f * band
        high = rng.uniform(-1.0, 1.0) - low - q * band
        band += f * high
        samples.append(band * (shape(progress) if shape else 1.0))
    return samples


def mix(*layers):
    length = max(len(layer) for layer in layers)
    out = [0.0] * length
    for layer in layers:
        for i, value in enumerate(layer):
            out[i] += value
    return out


def scaled(samples, gain):
    return [s * gain for s in samples]


def crossfade_loop(samples, overlap_seconds):
    """Folds the tail over the head so that the end runs straight into the start."""
    overlap = int(overlap_seconds * RATE)
    body = samples[: len(samples) - overlap]
    for k in range(overlap):
        blend = k / overlap
        body[k] = body[k] * blend + samples[len(samples) - overlap + k] * (1.0 - blend)
    return body


BELL = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
SOFT = ((1.0, 1.0), (2.0, 0.15))
MARIMBA = ((1.0, 1.0), (3.9, 0.12))


# ---- loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates) ----

def biquad(samples, b, a):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def k_weighted(samples):
    # High shelf of +4 dB above about 1.5 kHz (the head), then a high-pass at 38 Hz.
    gain_db, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    a_ = 10 ** (gain_db / 40.0)
    w = 2 * math.pi * fc / RATE
    alpha = math.sin(w) / (2 * q)
    cosw = math.cos(w)
    sa = 2 * math.sqrt(a_) * alpha
    a0 = (a_ + 1) - (a_ - 1) * cosw + sa
    shelf_b = (a_ * ((a_ + 1) + (a_ - 1) * cosw + sa) / a0, -2 * a_ * ((a_ - 1) + (a_ + 1) * cosw) / a0,
               a_ * ((a_ + 1) + (a_ - 1) * cosw - sa) / a0)
    shelf_a = (1.0, 2 * ((a_ - 1) - (a_ + 1) * cosw) / a0, ((a_ + 1) - (a_ - 1) * cosw - sa) / a0)
    q, fc = 0.5003270373238773, 38.13547087602444
    w = 2 * math.pi * fc / RATE
    alpha = math.sin(w) / (2 * q)
    cosw = math.cos(w)
    a0 = 1 + alpha
    high_b = ((1 + cosw) / 2 / a0, -(1 + cosw) / a0, (1 + cosw) / 2 / a0)
    high_a = (1.0, -2 * cosw / a0, (1 - alpha) / a0)
    return biquad(biquad(samples, shelf_b, shelf_a), high_b, high_a)


def loudness(samples):
    """Integrated loudness in LUFS. A clip shorter than one 400 ms block is measured as one block."""
    weighted = k_weighted(samples)
    block = int(0.4 * RATE)
    hop = int(0.1 * RATE)
    squares = [w * w for w in weighted]
    if len(squares) < block:
        squares += [0.0] * (block - len(squares))
    powers = []
    total = sum(squares[:block])
    powers.append(total / block)
    for start in range(hop, len(squares) - block + 1, hop):
        total = sum(squares[start:start + block])
        powers.append(total / block)

    def lufs(power):
        return -0.691 + 10 * math.log10(power) if power > 0 else -100.0

    gated = [p for p in powers if lufs(p) > -70.0]
    if not gated:
        return -100.0
    relative = lufs(sum(gated) / len(gated)) - 10.0
    gated = [p for p in gated if lufs(p) > relative]
    return lufs(sum(gated) / len(gated))


def levelled(samples):
    """Scales to TARGET_LUFS, or to PEAK_CEILING where that would clip."""
    peak = max(abs(s) for s in samples) or 1.0
    gain = 10 ** ((TARGET_LUFS - loudness(samples)) / 20.0)
    gain = min(gain, PEAK_CEILING / peak)
    return scaled(samples, gain)


# ---- the effects ----

def pick_up():
    """Lifting an item: a quick upward blip."""
    return fade_edges(sweep(0.11, 420.0, 900.0, 0.002, 0.035, curve=0.02), 0.01)


def drop_cell():
    """An item settling into a cell: a soft downward pop."""
    return fade_edges(sweep(0.13, 700.0, 220.0, 0.002, 0.03, curve=0.025), 0.01)


def drop_miss():
    """A drop with nowhere to land: two low falling notes, a gentle 'nope'."""
    samples = silence(0.34)
    add_tone(samples, 0.0, midi_hz(55), 0.2, 0.8, 0.003, 0.06, SOFT)
    add_tone(samples, 0.12, midi_hz(50), 0.22, 0.8, 0.003, 0.07, SOFT)
    return fade_edges(samples, 0.02)


def land(rng):
    """The flying item lands: a tiny wooden tap."""
    samples = silence(0.12)
    add_tone(samples, 0.0, 180.0, 0.1, 0.8, 0.001, 0.02, MARIMBA)
    tap = band_noise(rng, 0.02, lambda p: 2500.0, 0.7, lambda p: 1.0 - p)
    return fade_edges(mix(samples, scaled(tap, 0.3)), 0.01)


def cook_start(rng):
    """The burner catches: a short rising whoosh over a soft low thump."""
    air = band_noise(rng, 0.4, lambda p: 400.0 + 2000.0 * p, 0.4,
                     lambda p: min(1.0, p * 30.0) * (1.0 - p) ** 1.5)
    thump = sweep(0.25, 160.0, 70.0, 0.002, 0.06, 0.6)
    return fade_edges(mix(scaled(air, 0.5), thump), 0.03)


def cooking_loop(rng):
    """Frying: high-passed noise with random crackles; the ends cross-fade so it loops."""
    length = 1.5
    count = int(length * RATE)
    samples = []
    previous_in = previous_out = smooth = 0.0
    for i in range(count):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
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
    return crossfade_loop(samples, 0.2)


def success():
    """A dish is made: two bright bell notes, up a fifth."""
    samples = silence(0.8)
    add_tone(samples, 0.0, midi_hz(76), 0.6, 0.7, 0.002, 0.18, BELL)
    add_tone(samples, 0.09, midi_hz(83), 0.7, 0.7, 0.002, 0.22, BELL)
    return fade_edges(samples, 0.05)


def trash(rng):
    """Trash: a low falling 'womp' with a puff of noise."""
    womp = sweep(0.45, 260.0, 90.0, 0.003, 0.14, 1.0, curve=0.12)
    puff = band_noise(rng, 0.3, lambda p: 900.0 - 600.0 * p, 0.6, lambda p: (1.0 - p) ** 2)
    return fade_edges(mix(womp, scaled(puff, 0.25)), 0.05)


def new_recipe():
    """A recipe discovered: a rising major arpeggio of bells that rings out."""
    samples = silence(1.6)
    for index, midi in enumerate([72, 76, 79, 84]):
        add_tone(samples, index * 0.1, midi_hz(midi), 1.2, 0.55, 0.002, 0.35, BELL)
    add_tone(samples, 0.4, midi_hz(88), 1.2, 0.3, 0.002, 0.45, BELL)
    return fade_edges(samples, 0.1)


def level_complete():
    """A level done: a little march up to a held major chord."""
    samples = silence(2.4)
    for index, midi in enumerate([67, 72, 76, 79]):
        add_tone(samples, index * 0.13, midi_hz(midi), 0.6, 0.5, 0.002, 0.2, BELL)
    for midi in [72, 76, 79, 84]:
        add_tone(samples, 0.55, midi_hz(midi), 1.9, 0.32, 0.004, 0.6, SOFT)
    add_tone(samples, 0.55, midi_hz(48), 1.9, 0.35, 0.004, 0.7, SOFT)
    return fade_edges(samples, 0.15)


def button_tap(rng):
    """A button press: a short, dry click."""
    samples = silence(0.05)
    add_tone(samples, 0.0, 1400.0, 0.05, 0.6, 0.0005, 0.008)
    click = band_noise(rng, 0.012, lambda p: 4000.0, 0.8, lambda p: 1.0 - p)
    return fade_edges(mix(samples, scaled(click, 0.4)), 0.005)


def window_open(rng):
    """A window opens: a soft upward swish with a light chime."""
    air = band_noise(rng, 0.35, lambda p: 600.0 + 2400.0 * p, 0.5,
                     lambda p: min(1.0, p * 40.0) * math.sin(math.pi * min(1.0, p * 1.1)) ** 2)
    samples = silence(0.5)
    add_tone(samples, 0.18, midi_hz(84), 0.3, 0.25, 0.002, 0.1, BELL)
    return fade_edges(mix(scaled(air, 0.6), samples), 0.04)


def hint():
    """A hint: a quick high sparkle of three notes."""
    samples = silence(0.6)
    for index, midi in enumerate([88, 91, 96]):
        add_tone(samples, index * 0.06, midi_hz(midi), 0.4, 0.45, 0.001, 0.12, BELL)
    return fade_edges(samples, 0.05)


# ---- music and ambience ----

def music_loop(rng):
    """64 s of a calm pentatonic arpeggio over soft chords at 60 beats per minute. Every tail wraps
    round to the start, so the loop has no seam."""
    beat = 1.0
    bars = 16
    count = int(bars * 4 * beat * RATE)
    samples = [0.0] * count
    # C, A minor, F, G, each for a bar; the melody varies bar by bar from a seeded walk.
    progression = [[48, 55, 64], [45, 52, 60], [41, 48, 57], [43, 50, 59]]
    scale = [60, 62, 64, 67, 69, 72, 74, 76]
    position = 2
    for bar in range(bars):
        chord = progression[bar % 4]
        start = bar * 4 * beat
        for midi in chord:
            add_tone(samples, start, midi_hz(midi), 5.0, 0.10, 0.08, 1.8, SOFT, wrap=True)
        add_tone(samples, start, midi_hz(chord[0] - 12), 4.5, 0.12, 0.05, 1.5, SOFT, wrap=True)
        for step in range(8):
            if rng.random() < 0.2 and step % 2 == 1:
                continue  # a rest now and then
            position = max(0, min(len(scale) - 1, position + rng.choice([-2, -1, -1, 1, 1, 2])))
            add_tone(samples, start + step * beat / 2, midi_hz(scale[position]), 1.4, 0.16, 0.01, 0.45,
                     MARIMBA, wrap=True)
    return samples


def kitchen_ambience(rng):
    """A quiet kitchen: the hum of a fridge, a soft room hiss and now and then a distant clink."""
    length = 12.0
    count = int(length * RATE)
    samples = []
    low = 0.0
    for i in range(count):
        t = i / RATE
        low += 0.02 * (rng.uniform(-1.0, 1.0) - low)
        hum = 0.5 * math.sin(2 * math.pi * 50.0 * t) + 0.2 * math.sin(2 * math.pi * 100.0 * t)
        samples.append(0.15 * hum + 2.5 * low)
    for _ in range(7):
        add_tone(samples, rng.uniform(0.3, length - 1.0), rng.uniform(1800.0, 3200.0), 0.4,
                 rng.uniform(0.05, 0.12), 0.001, 0.06, BELL)
    # Fades in over the first half second, so a loop built by crossfading starts cleanly.
    return crossfade_loop(samples, 1.0)


# ---- output ----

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
    peak = max(abs(s) for s in samples)
    print(f"{path.relative_to(OUT_DIR.parent.parent)}: {len(samples) / RATE:.2f} s, "
          f"{path.stat().st_size} bytes, {loudness(samples):.1f} LUFS, peak {20 * math.log10(peak):.1f} dBFS")


def main():
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    effects = {
        "pick_up.wav": pick_up(),
        "drop_cell.wav": drop_cell(),
        "drop_miss.wav": drop_miss(),
        "land.wav": land(rng),
        "cook_start.wav": cook_start(rng),
        "cooking_loop.wav": cooking_loop(rng),
        "success.wav": success(),
        "trash.wav": trash(rng),
        "new_recipe.wav": new_recipe(),
        "level_complete.wav": level_complete(),
        "button_tap.wav": button_tap(rng),
        "window_open.wav": window_open(rng),
        "hint.wav": hint(),
        "kitchen_ambience.wav": kitchen_ambience(rng),
    }
    for name, samples in effects.items():
        write(name, levelled(samples))
    # Eight bits keep a minute of music near 1.4 MB; the dither hides the step noise under the tune.
    write("music_loop.wav", levelled(music_loop(rng)), bits=8, rng=rng)
    return 0


if __name__ == "__main__":
    sys.exit(main())
