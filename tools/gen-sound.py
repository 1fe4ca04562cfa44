#!/usr/bin/env python3
"""Writes every sound of the game: res/sound/<name>.mp3 and res/sound.manifest.json.

The recipes are data, in tools/sound/*.json (tools/sound/README.md describes them); this
script is the synthesiser that turns a recipe into samples and hands them to lame. Same
recipes, same bytes: every random choice comes from a generator seeded by the sound's name,
and the encoder flags are fixed. The manifest (the format of res/README-art.md) records, for
each file, the hash of its bytes and of its sources (the recipe file and this script), which
the data check compares.

  tools/gen-sound.py                  rebuild every sound
  tools/gen-sound.py --only ui,back   rebuild some (the manifest keeps the others' entries)
  tools/gen-sound.py --out DIR        write into the data tree DIR instead of res
  tools/gen-sound.py --wav DIR        keep the samples as WAV files too, for listening
  tools/gen-sound.py --list           print the sound names and stop

Needs python3 and lame (scripts/install-deps installs both).
"""

import argparse
import array
import hashlib
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import wave
import zlib

SR = 44100
TAU = 2 * math.pi
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(REPO, "tools", "sound")
DATA_TREE = os.path.join(REPO, "res")
MANIFEST = "sound.manifest.json"  # at the top of the data tree

# Loudness each class of sound is brought to, in dBFS: the loudest 50 ms of an effect, the
# whole of a music loop. Effects stand above the music; the click stays below both.
TARGET_DB = {
    "ui": -22.0,
    "hit": -14.0,
    "voice": -15.0,
    "big": -13.0,
    "jingle": -16.0,
    "music": -23.0,
}
PEAK = 0.89  # about -1 dBFS: room for the encoder's overshoot

# Fixed encoder flags: mono, constant bit rate, no replay-gain scan. The Info tag that lame
# writes carries the encoder delay and padding, which lets the decoder cut them off, so a
# music loop plays back exactly its samples and loops without a gap.
LAME_FLAGS = ["--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian",
              "-m", "m", "--cbr", "-q", "2", "--noreplaygain"]
BITRATE = {"music": "80", "effect": "64"}


class RecipeError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Curves and small helpers

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """'A4' -> 440.0; sharps '#', flats 'b'."""
    letter = name[0].upper()
    if letter not in NOTE_INDEX:
        raise RecipeError("bad note " + name)
    i = 1
    semis = NOTE_INDEX[letter]
    while i < len(name) and name[i] in "#b":
        semis += 1 if name[i] == "#" else -1
        i += 1
    try:
        octave = int(name[i:])
    except ValueError:
        raise RecipeError("bad note " + name)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def points(value, dur, scale=1.0):
    """A number, [start, end] or [[t, v], ...] -> breakpoints [(t, v)] over dur."""
    if isinstance(value, (int, float)):
        return [(0.0, value * scale), (dur, value * scale)]
    if isinstance(value, list) and len(value) == 2 and all(isinstance(v, (int, float)) for v in value):
        return [(0.0, value[0] * scale), (dur, value[1] * scale)]
    if isinstance(value, list) and all(isinstance(p, list) and len(p) == 2 for p in value):
        return [(float(t), v * scale) for t, v in value]
    raise RecipeError("expected a number, [start, end] or [[t, v], ...]: %r" % (value,))


def curve(pts, n, log=False, speed=1.0):
    """Per-sample values of breakpoints, held past the last; log interpolates ratios."""
    out = [0.0] * n
    pts = [(t * speed, v) for t, v in pts]
    j = 0
    for i in range(n):
        t = i / SR
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(pts) or t <= pts[0][0]:
            out[i] = pts[j][1] if t > pts[0][0] else pts[0][1]
            continue
        (t0, v0), (t1, v1) = pts[j], pts[j + 1]
        x = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
        if log and v0 > 0 and v1 > 0:
            out[i] = v0 * (v1 / v0) ** x
        else:
            out[i] = v0 + (v1 - v0) * x
    return out


def is_constant(pts):
    return all(v == pts[0][1] for _, v in pts)


def db_to_amp(db):
    return 10 ** (db / 20)


# ---------------------------------------------------------------------------------------------
# Sources: band-limited wavetables, noise, plucked strings

TABLE_SIZE = 4096
_tables = {}


def wavetable(wave_name, harmonics):
    key = (wave_name, harmonics)
    if key in _tables:
        return _tables[key]
    amps = []
    for k in range(1, harmonics + 1):
        if wave_name == "sine":
            a = 1.0 if k == 1 else 0.0
        elif wave_name == "saw":
            a = 1.0 / k
        elif wave_name == "square":
            a = 1.0 / k if k % 2 else 0.0
        elif wave_name == "tri":
            a = (1.0 / (k * k)) * (1 if (k // 2) % 2 == 0 else -1) if k % 2 else 0.0
        elif wave_name == "reed":  # odd-heavy, soft: a woodwind's colour
            a = (1.0 / k) if k % 2 else 0.35 / k
        elif wave_name == "voice":  # a glottal-ish spectrum that formants shape
            a = 1.0 / (k ** 1.2)
        else:
            raise RecipeError("unknown wave " + wave_name)
        amps.append(a)
    table = [0.0] * TABLE_SIZE
    for k, a in enumerate(amps, start=1):
        if a == 0.0:
            continue
        for i in range(TABLE_SIZE):
            table[i] += a * math.sin(TAU * k * i / TABLE_SIZE)
    peak = max(abs(v) for v in table) or 1.0
    table = [v / peak for v in table]
    _tables[key] = table
    return table


def oscillate(wave_name, freqs, phase=0.0):
    """One sample per frequency; harmonics kept under 16 kHz, so nothing folds back."""
    n = len(freqs)
    if n == 0:
        return []
    fmax = max(freqs) or 1.0
    harmonics = 1 if wave_name == "sine" else max(1, min(48, int(16000 / fmax)))
    table = wavetable(wave_name, harmonics)
    out = [0.0] * n
    ph = phase
    size = TABLE_SIZE
    inv = size / SR
    for i in range(n):
        out[i] = table[int(ph) & (size - 1)]
        ph += freqs[i] * inv
    return out


def noise(colour, n, rng):
    r = rng.random
    white = [2.0 * r() - 1.0 for _ in range(n)]
    if colour == "white":
        return white
    out = [0.0] * n
    if colour == "pink":  # Paul Kellet's economy filter
        b0 = b1 = b2 = 0.0
        for i, w in enumerate(white):
            b0 = 0.99765 * b0 + w * 0.0990460
            b1 = 0.96300 * b1 + w * 0.2965164
            b2 = 0.57000 * b2 + w * 1.0526913
            out[i] = (b0 + b1 + b2 + w * 0.1848) * 0.25
        return out
    if colour == "brown":
        y = 0.0
        for i, w in enumerate(white):
            y = 0.985 * y + 0.15 * w
            out[i] = y
        return out
    raise RecipeError("unknown noise " + colour)


def pluck(freq, n, t60, bright, rng):
    """Karplus-Strong string, tuned with a fractional-delay all-pass."""
    period = SR / freq
    length = max(2, int(period - 0.5))
    frac = period - 0.5 - length
    c = (1 - frac) / (1 + frac)
    loop_gain = 10 ** (-3 / (t60 * freq)) if t60 > 0 else 0.99
    burst = [2.0 * rng.random() - 1.0 for _ in range(length)]
    # A darker burst for a softer pluck.
    smooth = 1.0 - max(0.0, min(1.0, bright))
    y = 0.0
    for i in range(length):
        y = smooth * y + (1 - smooth) * burst[i]
        burst[i] = y
    mean = sum(burst) / length
    buf = [v - mean for v in burst]
    out = [0.0] * n
    idx = 0
    ap_x = ap_y = 0.0
    prev = 0.0
    for i in range(n):
        cur = buf[idx]
        out[i] = cur
        avg = loop_gain * 0.5 * (cur + prev)
        prev = cur
        ap = c * avg + ap_x - c * ap_y
        ap_x, ap_y = avg, ap
        buf[idx] = ap
        idx += 1
        if idx == length:
            idx = 0
    return out


# ---------------------------------------------------------------------------------------------
# Filters

class Svf:
    """State-variable filter (trapezoidal), stable at any cutoff; cutoff may move per sample."""

    def __init__(self, q=0.707):
        self.k = 1.0 / max(0.05, q)
        self.ic1 = self.ic2 = 0.0

    def run(self, xs, cutoffs, mode):
        out = [0.0] * len(xs)
        k = self.k
        ic1, ic2 = self.ic1, self.ic2
        g = a1 = a2 = a3 = 0.0
        last = None
        for i, x in enumerate(xs):
            fc = cutoffs[i]
            if fc != last:
                fc_c = min(max(fc, 10.0), SR * 0.45)
                g = math.tan(math.pi * fc_c / SR)
                a1 = 1.0 / (1.0 + g * (g + k))
                a2 = g * a1
                a3 = g * a2
                last = fc
            v3 = x - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2 * v1 - ic1
            ic2 = 2 * v2 - ic2
            if mode == "low":
                out[i] = v2
            elif mode == "band":
                out[i] = v1 * k  # unity gain at the centre
            else:
                out[i] = x - k * v1 - v2
        self.ic1, self.ic2 = ic1, ic2
        return out


def quantised(values, step=8):
    """Hold a moving cutoff for a few samples: the filter recomputes only on a change."""
    out = values[:]
    for i in range(len(out)):
        out[i] = values[i - i % step]
    return out


def filt(xs, cutoff, mode, q=0.707, speed=1.0, pitch=1.0):
    pts = points(cutoff, len(xs) / SR / speed, pitch)
    cut = curve(pts, len(xs), log=True, speed=speed)
    if not is_constant(pts):
        cut = quantised(cut)
    return Svf(q).run(xs, cut, mode)


def formant_bank(xs, formants):
    """Parallel band-passes (centre, Q, gain): a vowel. The result keeps the input's level, so
    the formants colour a voice without making it quieter."""
    n = len(xs)
    bank = [0.0] * n
    for f, q, g in formants:
        out = Svf(q).run(xs, [f] * n, "band")
        for i in range(n):
            bank[i] += g * out[i]
    before = sum(x * x for x in xs)
    after = sum(x * x for x in bank)
    if after > 0:
        scale = math.sqrt(before / after)
        bank = [x * scale for x in bank]
    return bank


def one_pole_lp(xs, fc):
    a = math.exp(-TAU * fc / SR)
    y = 0.0
    out = [0.0] * len(xs)
    for i, x in enumerate(xs):
        y = (1 - a) * x + a * y
        out[i] = y
    return out


# ---------------------------------------------------------------------------------------------
# Reverb: a small Freeverb (parallel damped combs into series all-passes)

COMBS = [1116, 1277, 1422, 1557]
ALLPASSES = [556, 341]


def reverb(xs, room, wet, damp=0.35):
    n = len(xs)
    fb = 0.70 + 0.27 * max(0.0, min(1.0, room))
    acc = [0.0] * n
    for d in COMBS:
        buf = [0.0] * d
        idx = 0
        store = 0.0
        for i in range(n):
            y = buf[idx]
            store = y * (1 - damp) + store * damp
            buf[idx] = xs[i] * 0.03 + store * fb
            acc[i] += y
            idx += 1
            if idx == d:
                idx = 0
    for d in ALLPASSES:
        buf = [0.0] * d
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = acc[i]
            acc[i] = b - x
            buf[idx] = x + b * 0.5
            idx += 1
            if idx == d:
                idx = 0
    return [xs[i] + wet * acc[i] for i in range(n)]


def echo(xs, delay, feedback, wet):
    d = max(1, int(delay * SR))
    out = xs[:]
    for i in range(d, len(out)):
        out[i] += feedback * out[i - d]
    return [xs[i] * (1 - wet) + out[i] * wet for i in range(len(xs))]


def dc_block(xs, fc=20.0):
    """Takes out the offset a saturated, lopsided wave picks up (a roar through drive), which
    would only waste headroom and thump when the sound starts and stops."""
    r = math.exp(-TAU * fc / SR)
    out = [0.0] * len(xs)
    y = prev = 0.0
    for i, x in enumerate(xs):
        y = x - prev + r * y
        prev = x
        out[i] = y
    return out


def drive(xs, amount):
    if amount <= 0:
        return xs
    norm = math.tanh(amount)
    return [math.tanh(amount * x) / norm for x in xs]


# ---------------------------------------------------------------------------------------------
# Effect layers

LAYER_KINDS = ("tone", "noise", "fm", "pluck")


def envelope(layer, n, speed):
    """Attack, hold, release; or attack then exponential decay; or breakpoints."""
    dur = n / SR
    out = [1.0] * n
    if "swell" in layer:
        return curve(points(layer["swell"], dur), n, speed=speed)
    attack, release = 0.002, 0.01
    if "env" in layer:
        attack, release = (float(v) * speed for v in layer["env"])
    decay = layer.get("decay")
    a_n = max(1, int(attack * SR))
    r_n = max(1, int(release * SR))
    for i in range(n):
        v = 1.0
        if i < a_n:
            v = i / a_n
        if decay is not None and i >= a_n:
            v *= math.exp(-(i - a_n) / (float(decay) * speed * SR))
        if i >= n - r_n:
            x = (n - i) / r_n
            v *= x * x
        out[i] = v
    return out


def modulate(layer, xs, rng, speed):
    n = len(xs)
    if "am" in layer:
        rate, depth = layer["am"]
        rate /= speed
        xs = [x * (1 - depth * 0.5 * (1 - math.cos(TAU * rate * i / SR))) for i, x in enumerate(xs)]
    if "rough" in layer:  # random tremolo, the rasp of a growl
        rate, depth = layer["rough"]
        rate /= speed
        steps = max(2, int(n / SR * rate) + 2)
        knots = [1 - depth * rng.random() for _ in range(steps)]
        out = [0.0] * n
        for i in range(n):
            p = i / SR * rate
            j = int(p)
            f = p - j
            f = f * f * (3 - 2 * f)
            out[i] = xs[i] * (knots[j] + (knots[j + 1] - knots[j]) * f)
        xs = out
    return xs


def pitch_curve(layer, key, n, pitch, speed, rng):
    dur = n / SR
    pts = points(layer[key], dur / speed, pitch)
    freqs = curve(pts, n, log=True, speed=speed)
    if "vib" in layer:
        rate, semis = layer["vib"][0], layer["vib"][1]
        onset = layer["vib"][2] if len(layer["vib"]) > 2 else 0.0
        rate /= speed
        for i in range(n):
            t = i / SR
            w = min(1.0, t / (onset * speed)) if onset > 0 else 1.0
            freqs[i] *= 2 ** (w * semis * math.sin(TAU * rate * t) / 12)
    if "jitter" in layer:  # a wandering pitch, smooth, for voices
        rate, semis = layer["jitter"]
        steps = max(2, int(dur * rate) + 2)
        knots = [rng.uniform(-1, 1) for _ in range(steps)]
        for i in range(n):
            p = i / SR * rate
            j = int(p)
            f = p - j
            f = f * f * (3 - 2 * f)
            v = knots[j] + (knots[j + 1] - knots[j]) * f
            freqs[i] *= 2 ** (v * semis / 12)
    return freqs


def render_layer(layer, pitch, speed, rng):
    kinds = [k for k in LAYER_KINDS if k in layer]
    if len(kinds) != 1:
        raise RecipeError("a layer names one of %s: %r" % (", ".join(LAYER_KINDS), layer))
    kind = kinds[0]
    if "dur" not in layer:
        raise RecipeError("a layer needs its dur: %r" % (layer,))
    n = max(1, int(float(layer["dur"]) * speed * SR))
    if kind == "tone":
        xs = oscillate(layer["tone"], pitch_curve(layer, "f", n, pitch, speed, rng))
    elif kind == "fm":
        carrier = pitch_curve(layer, "fm", n, pitch, speed, rng)
        ratio = float(layer.get("ratio", 1.0))
        index = curve(points(layer.get("index", 1.0), n / SR / speed), n, speed=speed)
        xs = [0.0] * n
        pc = pm = 0.0
        for i in range(n):
            f = carrier[i]
            xs[i] = math.sin(pc + index[i] * math.sin(pm))
            pc += TAU * f / SR
            pm += TAU * f * ratio / SR
    elif kind == "pluck":
        xs = pluck(float(layer["pluck"]) * pitch, n, float(layer.get("t60", 1.0)) * speed,
                   float(layer.get("bright", 0.7)), rng)
    else:
        xs = noise(layer["noise"], n, rng)
        if "band" in layer:
            xs = filt(xs, layer["band"], "band", layer.get("q", 1.0), speed, pitch)
    if "formants" in layer:
        xs = formant_bank(xs, [(f * pitch, q, g) for f, q, g in layer["formants"]])
    if "lp" in layer:
        xs = filt(xs, layer["lp"], "low", layer.get("lpq", 0.707), speed, pitch)
    if "hp" in layer:
        xs = filt(xs, layer["hp"], "high", 0.707, speed, pitch)
    if "drive" in layer:
        xs = drive(xs, float(layer["drive"]))
    xs = modulate(layer, xs, rng, speed)
    env = envelope(layer, n, speed)
    gain = float(layer.get("gain", 1.0))
    return [x * e * gain for x, e in zip(xs, env)]


def mix_into(buf, xs, start):
    end = min(len(buf), start + len(xs))
    for i in range(max(0, start), end):
        buf[i] += xs[i - start]


def render_effect(name, recipe, rng):
    """Layers mixed at their start times, the post effects, a short fade to silence at the end."""
    n = int(float(recipe["length"]) * SR)
    buf = [0.0] * n
    for layer in recipe["layers"]:
        pitch, speed = layer.get("_scale", (1.0, 1.0))
        rep = layer.get("repeat", {})
        count = int(rep.get("n", 1))
        for k in range(count):
            p = pitch * float(rep.get("pitch", 1.0)) ** k
            at = float(layer.get("at", 0.0)) + k * float(rep.get("every", 0.0))
            if rep.get("jitter"):
                at += rng.uniform(0, float(rep["jitter"]))
            xs = render_layer(layer, p, speed, rng)
            g = float(rep.get("gain", 1.0)) ** k
            if g != 1.0:
                xs = [x * g for x in xs]
            mix_into(buf, xs, int(at * speed * SR))
    buf = post_process(buf, recipe.get("post", {}))
    buf = dc_block(buf)
    fade = max(1, int(0.01 * SR))  # the file ends at silence, whatever the layers did
    for i in range(fade):
        buf[n - 1 - i] *= (i / fade) ** 2
    return buf


def post_process(buf, post, speed=1.0):
    if "drive" in post:
        buf = drive(buf, float(post["drive"]))
    if "lp" in post:
        buf = filt(buf, post["lp"], "low", 0.707, speed)
    if "hp" in post:
        buf = filt(buf, post["hp"], "high", 0.707, speed)
    if "echo" in post:
        d, fb, wet = post["echo"]
        buf = echo(buf, d * speed, fb, wet)
    if "reverb" in post:
        room, wet = post["reverb"]
        buf = reverb(buf, room, wet)
    return buf


def resolve_like(name, sounds, seen=()):
    """A recipe "like" another borrows its layers, played at "pitch" times the frequencies and
    "speed" times the durations (so 0.5 and 1.4 make a bigger, slower beast), its length
    (stretched alike) and its post effects; "extra" layers are added as written, and the
    recipe's own keys replace the borrowed ones."""
    recipe = sounds[name]
    if "like" not in recipe:
        return recipe
    base_name = recipe["like"]
    if base_name not in sounds:
        raise RecipeError("%s is like %s, which this file lacks" % (name, base_name))
    if base_name in seen or base_name == name:
        raise RecipeError("%s: a loop of \"like\"" % name)
    base = resolve_like(base_name, sounds, seen + (name,))
    pitch = float(recipe.get("pitch", 1.0))
    speed = float(recipe.get("speed", 1.0))
    layers = []
    for layer in base["layers"]:
        lp, ls = layer.get("_scale", (1.0, 1.0))
        layers.append(dict(layer, _scale=(lp * pitch, ls * speed)))
    layers += recipe.get("extra", [])
    out = {k: v for k, v in base.items() if k not in ("about",)}
    out["layers"] = layers
    out["length"] = float(base["length"]) * speed
    for k, v in recipe.items():
        if k not in ("like", "pitch", "speed", "extra"):
            out[k] = v
    return out


# ---------------------------------------------------------------------------------------------
# Music: instruments, parts, a loop

def adsr(n, attack, release, total):
    """Attack, sustain to the note's end, release after it; n covers the note and its release."""
    out = [0.0] * total
    a_n = max(1, int(attack * SR))
    r_n = max(1, int(release * SR))
    for i in range(total):
        v = min(1.0, i / a_n)
        if i >= n:
            x = 1 - (i - n) / r_n
            v *= max(0.0, x) ** 2
        out[i] = v
    return out


def inst_pluck_string(freq, dur, rng, t60, bright, tail):
    total = int((dur + tail) * SR)
    xs = pluck(freq, total, t60, bright, rng)
    fade = int(0.08 * SR)
    for i in range(max(0, total - fade), total):
        xs[i] *= ((total - i) / fade) ** 2
    return xs


def inst_zheng(freq, dur, rng):
    return inst_pluck_string(freq, dur, rng, t60=1.6, bright=0.75, tail=1.0)


def inst_pipa(freq, dur, rng):
    return inst_pluck_string(freq, dur, rng, t60=0.7, bright=0.85, tail=0.4)


def inst_harp(freq, dur, rng):
    return inst_pluck_string(freq, dur, rng, t60=2.4, bright=0.45, tail=1.4)


def sustained(freq, dur, rng, wave_name, attack, release, vib=None, scoop=0.0, lp=None, breath=0.0,
              detune=0.0):
    n = int(dur * SR)
    total = n + int(release * SR)
    freqs = [freq] * total
    if scoop:  # slides up into the note, as a flute or a fiddle does
        s_n = int(0.06 * SR)
        for i in range(min(s_n, total)):
            freqs[i] = freq * 2 ** (-scoop * (1 - i / s_n) / 12)
    if vib:
        rate, semis, onset = vib
        ph = rng.random() * TAU
        for i in range(total):
            t = i / SR
            w = min(1.0, t / onset) if onset > 0 else 1.0
            freqs[i] *= 2 ** (w * semis * math.sin(TAU * rate * t + ph) / 12)
    xs = oscillate(wave_name, freqs)
    if detune:
        ys = oscillate(wave_name, [f * 2 ** (detune / 1200) for f in freqs], phase=rng.random() * TABLE_SIZE)
        zs = oscillate(wave_name, [f * 2 ** (-detune / 1200) for f in freqs], phase=rng.random() * TABLE_SIZE)
        xs = [(a + b + c) / 3 for a, b, c in zip(xs, ys, zs)]
    if lp:
        xs = Svf(0.8).run(xs, [lp] * total, "low")
    if breath:
        air = Svf(3.0).run(noise("white", total, rng), [min(freq * 2, 8000)] * total, "band")
        xs = [x + breath * a for x, a in zip(xs, air)]
    env = adsr(n, attack, release, total)
    return [x * e for x, e in zip(xs, env)]


def inst_dizi(freq, dur, rng):
    return sustained(freq, dur, rng, "reed", 0.05, 0.12, vib=(5.2, 0.18, 0.25), scoop=0.6, lp=5000,
                     breath=0.10)


def inst_erhu(freq, dur, rng):
    return sustained(freq, dur, rng, "saw", 0.09, 0.16, vib=(6.0, 0.28, 0.15), scoop=0.8, lp=2600)


def inst_strings(freq, dur, rng):
    return sustained(freq, dur, rng, "saw", 0.35, 0.6, vib=(4.6, 0.08, 0.4), lp=1700, detune=7)


def inst_choir(freq, dur, rng):
    xs = sustained(freq, dur, rng, "voice", 0.4, 0.6, vib=(4.8, 0.12, 0.3), detune=9)
    return formant_bank(xs, ((700, 5, 1.0), (1150, 6, 0.5), (2800, 8, 0.2)))


def inst_horn(freq, dur, rng):
    n = int(dur * SR)
    total = n + int(0.2 * SR)
    xs = oscillate("saw", [freq] * total)
    cut = [min(6000, freq * (1.5 + 5 * min(1.0, i / (0.08 * SR)) * math.exp(-i / (0.6 * SR))))
           for i in range(total)]
    xs = Svf(0.9).run(xs, quantised(cut), "low")
    env = adsr(n, 0.03, 0.2, total)
    return [x * e for x, e in zip(xs, env)]


def inst_bass(freq, dur, rng):
    n = int(dur * SR)
    total = n + int(0.12 * SR)
    a = oscillate("sine", [freq] * total)
    b = oscillate("tri", [freq * 2] * total)
    xs = [0.8 * x + 0.25 * y for x, y in zip(a, b)]
    env = adsr(n, 0.008, 0.12, total)
    for i in range(total):
        env[i] *= 0.55 + 0.45 * math.exp(-i / (0.25 * SR))
    return [x * e for x, e in zip(xs, env)]


def inst_bell(freq, dur, rng):
    total = int((dur + 1.4) * SR)
    xs = [0.0] * total
    pc = pm = 0.0
    for i in range(total):
        t = i / SR
        idx = 2.4 * math.exp(-t / 0.35)
        xs[i] = math.sin(pc + idx * math.sin(pm)) * math.exp(-t / 0.9)
        pc += TAU * freq / SR
        pm += TAU * freq * 3.5 / SR
    fade = int(0.1 * SR)
    for i in range(total - fade, total):
        xs[i] *= (total - i) / fade
    return xs


def inst_gong(freq, dur, rng):
    total = int((dur + 2.5) * SR)
    xs = [0.0] * total
    pc = pm = 0.0
    for i in range(total):
        t = i / SR
        idx = 1.2 + 2.5 * (1 - math.exp(-t / 0.25)) * math.exp(-t / 1.5)
        xs[i] = math.sin(pc + idx * math.sin(pm)) * math.exp(-t / 1.4) * min(1.0, t / 0.01)
        pc += TAU * freq / SR
        pm += TAU * freq * 1.414 / SR
    fade = int(0.2 * SR)
    for i in range(total - fade, total):
        xs[i] *= (total - i) / fade
    return xs


def drum(rng, tone_f, tone_end, tone_decay, noise_decay, noise_band, noise_gain, length, noise_q=0.8):
    n = int(length * SR)
    fs = curve([(0.0, tone_f), (0.06, tone_end)], n, log=True) if tone_f else None
    xs = [0.0] * n
    if fs:
        body = oscillate("sine", fs)
        for i in range(n):
            xs[i] = body[i] * math.exp(-i / (tone_decay * SR))
    if noise_gain:
        nz = Svf(noise_q).run(noise("white", n, rng), [noise_band] * n, "band")
        for i in range(n):
            xs[i] += noise_gain * nz[i] * math.exp(-i / (noise_decay * SR))
    fade = int(0.01 * SR)
    for i in range(n - fade, n):
        xs[i] *= (n - i) / fade
    for i in range(int(0.0007 * SR)):  # a skin, not a click: under a millisecond of rise
        xs[i] *= i / (0.0007 * SR)
    return xs


def inst_taiko(freq, dur, rng):
    return drum(rng, 95, 48, 0.28, 0.05, 700, 0.5, 0.8)


def inst_tom(freq, dur, rng):
    return drum(rng, 170, 95, 0.16, 0.03, 1200, 0.35, 0.5)


def inst_rim(freq, dur, rng):
    return drum(rng, 820, 760, 0.025, 0.01, 2500, 0.5, 0.12, noise_q=2.0)


def inst_snare(freq, dur, rng):
    return drum(rng, 200, 170, 0.05, 0.11, 2200, 0.9, 0.3)


def inst_hat(freq, dur, rng):
    xs = drum(rng, 0, 0, 0, 0.025, 8000, 1.0, 0.1, noise_q=0.7)
    return Svf().run(xs, [6000] * len(xs), "high")


def inst_shaker(freq, dur, rng):
    xs = drum(rng, 0, 0, 0, 0.045, 6000, 0.8, 0.14, noise_q=0.9)
    return Svf().run(xs, [4000] * len(xs), "high")


def inst_cymbal(freq, dur, rng):
    n = int(1.6 * SR)
    nz = Svf().run(noise("white", n, rng), [5000] * n, "high")
    return [nz[i] * math.exp(-i / (0.5 * SR)) * min(1.0, i / 40) for i in range(n)]


def inst_bigdrum(freq, dur, rng):
    return drum(rng, 70, 38, 0.45, 0.08, 400, 0.6, 1.2)


INSTRUMENTS = {
    "zheng": inst_zheng, "pipa": inst_pipa, "harp": inst_harp, "dizi": inst_dizi, "erhu": inst_erhu,
    "strings": inst_strings, "choir": inst_choir, "horn": inst_horn, "bass": inst_bass, "bell": inst_bell,
    "gong": inst_gong, "taiko": inst_taiko, "tom": inst_tom, "rim": inst_rim, "snare": inst_snare,
    "hat": inst_hat, "shaker": inst_shaker, "cymbal": inst_cymbal, "bigdrum": inst_bigdrum,
}
# Instruments whose notes, once rendered, are the same every time (cached).
UNPITCHED = {"taiko", "tom", "rim", "snare", "hat", "shaker", "cymbal", "bigdrum"}

CHORDS = {
    "": [0, 4, 7], "m": [0, 3, 7], "5": [0, 7], "sus2": [0, 2, 7], "sus4": [0, 5, 7],
    "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10], "maj7": [0, 4, 7, 11], "add9": [0, 4, 7, 14],
    "m9": [0, 3, 7, 14], "dim": [0, 3, 6],
}


def chord_tones(symbol, octave):
    root = symbol[0].upper()
    i = 1
    semis = NOTE_INDEX.get(root)
    if semis is None:
        raise RecipeError("bad chord " + symbol)
    while i < len(symbol) and symbol[i] in "#b":
        semis += 1 if symbol[i] == "#" else -1
        i += 1
    quality = symbol[i:]
    if quality not in CHORDS:
        raise RecipeError("bad chord " + symbol)
    base = 12 * (octave + 1) + semis
    return [base + s for s in CHORDS[quality]]


def midi_freq(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def parse_bar(text, beats, where):
    """'D5/1 E5/0.5 -/0.5 A4+D5/2' -> [(beat, [freq...], length, velocity)]; lengths fill the bar."""
    events = []
    t = 0.0
    for token in text.split():
        vel = 1.0
        if ":" in token:
            token, v = token.rsplit(":", 1)
            vel = float(v)
        if "/" not in token:
            raise RecipeError("%s: a note is NAME/BEATS: %s" % (where, token))
        pitch, length = token.split("/")
        length = float(length)
        if pitch != "-":
            events.append((t, [note_freq(p) for p in pitch.split("+")], length, vel))
        t += length
    if abs(t - beats) > 1e-6:
        raise RecipeError("%s: the bar holds %g beats, not %g: %s" % (where, t, beats, text))
    return events


def part_events(part, bars, beats, name):
    """Every note of a part over the loop: [(beat, freq, length, velocity)]."""
    events = []
    if "notes" in part:
        seq = part["notes"]
        for b in range(bars):
            text = seq[b % len(seq)]
            for t, freqs, length, vel in parse_bar(text, beats, "%s bar %d" % (name, b + 1)):
                for f in freqs:
                    events.append((b * beats + t, f * 2 ** (part.get("transpose", 0) / 12), length, vel))
    elif "arp" in part:
        arp = part["arp"]
        chords = arp["chords"].split()
        pattern = arp["pattern"].split()
        step = float(arp.get("step", 0.5))
        octave = int(arp.get("octave", 4))
        hold = float(arp.get("hold", step))
        per_bar = int(round(beats / step))
        for b in range(bars):
            tones = chord_tones(chords[b % len(chords)], octave)
            for s in range(per_bar):
                p = pattern[s % len(pattern)]
                if p == "-":
                    continue
                vel = 1.0
                if p.endswith("'"):
                    p, vel = p[:-1], 0.6
                if p == "*":  # the whole chord at once
                    picked = tones
                else:
                    k = int(p)
                    picked = [tones[k % len(tones)] + 12 * (k // len(tones))]
                for m in picked:
                    events.append((b * beats + s * step, midi_freq(m), hold, vel))
    elif "steps" in part:
        seq = part["steps"]
        for b in range(bars):
            row = seq[b % len(seq)].replace(" ", "")
            step = beats / len(row)
            for s, ch in enumerate(row):
                vel = {"x": 1.0, "X": 1.35, "o": 0.55, ".": 0.0}.get(ch)
                if vel is None:
                    raise RecipeError("%s bar %d: steps are x X o .: %s" % (name, b + 1, row))
                if vel:
                    events.append((b * beats + s * step, 0.0, step, vel))
    else:
        raise RecipeError("%s: a part has notes, arp or steps" % name)
    return events


def add_scaled(buf, start, xs, v):
    """buf[start:] += v * xs, for xs that fits."""
    end = start + len(xs)
    buf[start:end] = [a + v * b for a, b in zip(buf[start:end], xs)]


def render_music(name, recipe, rng):
    bpm = float(recipe["bpm"])
    beats = int(recipe.get("beats", 4))
    bars = int(recipe["bars"])
    spb = 60.0 / bpm
    n = int(round(bars * beats * spb * SR))
    # A jingle plays once: its last notes ring out into its tail. Music is a loop.
    tail = int(float(recipe["tail"]) * SR) if "tail" in recipe else 0
    size = n + tail
    loop = [0.0] * size
    for pi, part in enumerate(recipe["parts"]):
        inst_name = part["inst"]
        inst = INSTRUMENTS.get(inst_name)
        if inst is None:
            raise RecipeError("%s: unknown instrument %s" % (name, inst_name))
        gain = db_to_amp(float(part.get("db", 0.0)))
        octave_shift = 2 ** int(part.get("octave", 0))
        swing = float(part.get("humanise", 0.004))
        cache = {}
        part_rng = random.Random(zlib.crc32(("%s/%d" % (name, pi)).encode()))
        for beat, freq, length, vel in part_events(part, bars, beats, "%s part %d" % (name, pi + 1)):
            f = freq * octave_shift
            dur = length * spb * float(part.get("legato", 0.95))
            key = (round(f, 3), round(dur, 4)) if inst_name not in UNPITCHED else ("hit",)
            if key not in cache:
                cache[key] = inst(f, dur, random.Random(zlib.crc32(repr((name, pi, key)).encode())))
            xs = cache[key]
            v = vel * gain * (1 + part_rng.uniform(-0.08, 0.08))
            start = int((beat * spb + part_rng.uniform(0, swing)) * SR)
            if tail:
                add_scaled(loop, start, xs[:max(0, size - start)], v)
                continue
            # The loop is a circle: what rings past its end sounds again at its start.
            at = start % n
            done = 0
            while done < len(xs):
                piece = xs[done:done + n - at]
                add_scaled(loop, at, piece, v)
                done += len(piece)
                at = 0
    post = recipe.get("post", {})
    if tail:
        loop = post_process(loop, post)
        fade = int(0.05 * SR)
        for i in range(fade):
            loop[size - 1 - i] *= (i / fade) ** 2
        return loop
    if post:
        # Run the effects over the loop's last seconds and then the whole loop, and keep the loop: the
        # reverb tail of its end then rings into its start exactly as it will when the loop comes
        # round, so the seam is continuous (what is left of a tail after 4 s is below -90 dB).
        warm = min(n, int(4.0 * SR))
        loop = post_process(loop[n - warm:] + loop, post)[warm:]
    return loop


# ---------------------------------------------------------------------------------------------
# Levels, encoding, manifest

def loudest_window_db(xs, window=0.05):
    w = int(window * SR)
    if len(xs) <= w:
        return rms_db(xs)
    sq = [x * x for x in xs]
    acc = sum(sq[:w])
    best = acc
    for i in range(w, len(sq)):
        acc += sq[i] - sq[i - w]
        if acc > best:
            best = acc
    return 10 * math.log10(max(1e-12, best / w))


def rms_db(xs):
    return 10 * math.log10(max(1e-12, sum(x * x for x in xs) / len(xs)))


def weighted(xs):
    """Roughly how loud the ear finds it: the lows count for less (a high-pass at 150 Hz), the
    presence region a little more, so a deep thump and a bright click are judged alike."""
    low_cut = Svf(0.6).run(xs, [150.0] * len(xs), "high")
    presence = Svf(0.7).run(low_cut, [3000.0] * len(xs), "band")
    return [a + 0.4 * b for a, b in zip(low_cut, presence)]


def level(xs, klass, kind):
    target = TARGET_DB[klass]
    heard = weighted(xs)
    measured = rms_db(heard) if kind == "music" else loudest_window_db(heard)
    gain = db_to_amp(target - measured)
    peak = max(abs(x) for x in xs) * gain
    if kind == "music":
        # Loops keep their level: the few peaks above the ceiling are rounded off, which keeps the
        # loop continuous (a per-sample curve), where a lower gain would make this piece quieter.
        out = [x * gain for x in xs]
        knee = PEAK * 0.8
        for i, x in enumerate(out):
            a = abs(x)
            if a > knee:
                y = knee + (PEAK - knee) * math.tanh((a - knee) / (PEAK - knee))
                out[i] = y if x > 0 else -y
        return out
    if peak > PEAK:
        gain *= PEAK / peak
    return [x * gain for x in xs]


def to_pcm(xs):
    pcm = array.array("h", (max(-32767, min(32767, int(round(x * 32767)))) for x in xs))
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm.tobytes()


def encode(pcm, kind, scratch):
    """lame writes its Info tag (with the delay and padding) only into a file it can seek back in."""
    out = os.path.join(scratch, "encoded.mp3")
    cmd = ["lame"] + LAME_FLAGS + ["-b", BITRATE[kind], "-", out]
    try:
        subprocess.run(cmd, input=pcm, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    except FileNotFoundError:
        sys.exit("gen-sound: lame is not installed (run scripts/install-deps)")
    except subprocess.CalledProcessError as e:
        sys.exit("gen-sound: lame failed: " + e.stderr.decode(errors="replace"))
    with open(out, "rb") as f:
        data = f.read()
    os.remove(out)
    return data


def sha256_file(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def source_hash(sources):
    """The hash of what `sha256sum SOURCES` prints, run from the repository root."""
    text = "".join("%s  %s\n" % (sha256_file(os.path.join(REPO, s)), s) for s in sources)
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def lame_version():
    try:
        out = subprocess.run(["lame", "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             check=False).stdout.decode(errors="replace")
    except FileNotFoundError:
        return "lame (not installed)"
    return out.splitlines()[0].strip() if out else "lame"


def load_recipes():
    """Every recipe file: name -> (file, folder, sounds)."""
    books = []
    for fname in sorted(os.listdir(RECIPES)):
        if not fname.endswith(".json"):
            continue
        path = os.path.join(RECIPES, fname)
        with open(path, encoding="utf-8") as f:
            try:
                book = json.load(f)
            except json.JSONDecodeError as e:
                sys.exit("gen-sound: %s: %s" % (path, e))
        books.append((path, book))
    sounds = {}
    for path, book in books:
        folder = book.get("folder", "")
        for name in book["sounds"]:
            out = (folder + "/" if folder else "") + name
            if out in sounds:
                sys.exit("gen-sound: %s is defined twice" % out)
            sounds[out] = (path, book, name)
    return sounds


def render(out_name, path, book, name):
    recipe = resolve_like(name, book["sounds"])
    kind = "music" if "bpm" in recipe and "tail" not in recipe else "effect"
    klass = recipe.get("class", book.get("class"))
    if klass not in TARGET_DB:
        raise RecipeError("%s: class must be one of %s" % (out_name, ", ".join(TARGET_DB)))
    rng = random.Random(zlib.crc32(out_name.encode()))
    xs = render_music(name, recipe, rng) if "bpm" in recipe else render_effect(name, recipe, rng)
    return level(xs, klass, kind), kind, klass


def main():
    ap = argparse.ArgumentParser(description="Synthesises the game's sounds from tools/sound/*.json.")
    ap.add_argument("--only", help="comma-separated sound names (as the files name them)")
    ap.add_argument("--out", help="data tree to write into (default res): its sound/ and " + MANIFEST)
    ap.add_argument("--wav", help="also write each sound as WAV into this folder")
    ap.add_argument("--list", action="store_true", help="print the sound names and stop")
    args = ap.parse_args()

    sounds = load_recipes()
    if args.list:
        for out_name in sorted(sounds):
            print(out_name)
        return
    names = sorted(sounds)
    if args.only:
        wanted = [s.strip() for s in args.only.split(",") if s.strip()]
        unknown = [w for w in wanted if w not in sounds]
        if unknown:
            sys.exit("gen-sound: no recipe for " + ", ".join(unknown))
        names = sorted(wanted)

    tree = os.path.abspath(args.out) if args.out else DATA_TREE
    manifest_path = os.path.join(tree, MANIFEST)
    manifest = {"files": {}}
    if os.path.exists(manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    files = manifest.get("files", {})
    if not args.only:
        files = {}  # a full run forgets sounds whose recipes are gone

    generator_rel = os.path.relpath(os.path.abspath(__file__), REPO).replace(os.sep, "/")
    scratch = tempfile.mkdtemp(prefix="gen-sound-")
    for out_name in names:
        path, book, name = sounds[out_name]
        try:
            xs, kind, klass = render(out_name, path, book, name)
        except (RecipeError, KeyError, ValueError, TypeError) as e:
            sys.exit("gen-sound: %s (%s): %s" % (out_name, os.path.relpath(path, REPO), e))
        pcm = to_pcm(xs)
        mp3 = encode(pcm, kind, scratch)
        target = os.path.join(tree, "sound", out_name + ".mp3")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(mp3)
        if args.wav:
            wav_path = os.path.join(args.wav, out_name + ".wav")
            os.makedirs(os.path.dirname(wav_path), exist_ok=True)
            with wave.open(wav_path, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(SR)
                w.writeframes(pcm)
        sources = [os.path.relpath(path, REPO).replace(os.sep, "/"), generator_rel]
        files["sound/" + out_name + ".mp3"] = {
            "sources": sources,
            "sourceHash": source_hash(sources),
            "sha256": hashlib.sha256(mp3).hexdigest(),
            "kind": kind,
            "class": klass,
            "samples": len(xs),
        }
        print("gen-sound: %-34s %-6s %-6s %6.2f s %6d bytes" % (out_name, kind, klass, len(xs) / SR, len(mp3)))

    os.rmdir(scratch)
    manifest = {
        "generator": "tools/gen-sound.py",
        "encoder": lame_version() + " " + " ".join(LAME_FLAGS),
        "sample_rate": SR,
        "files": dict(sorted(files.items())),
    }
    os.makedirs(tree, exist_ok=True)
    with open(manifest_path, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
