#!/usr/bin/python3
"""Synthesises the game's sound effects and writes them as OGG files under assets/Audio/Sfx.

Every effect is built from noise, filters and oscillators with a fixed seed, so a run gives the
same sounds each time. Needs Debian's python3-numpy and vorbis-tools (oggenc).

    tools/audio/make_sfx.py            # all effects
    tools/audio/make_sfx.py Steps      # only the effects whose path starts with "Steps"
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Audio", "Sfx")
# Peak level by folder: loud events near -1 dBFS, what plays all the time well below, so that
# nothing clips and the background never drowns a shot or a voice.
PEAKS = {"Weapons": 0.7, "Beasts": 0.75, "People": 0.7, "Player": 0.7, "World": 0.7,
         "Items": 0.6, "UI": 0.55, "Steps": 0.5, "Ambient": 0.4}


def rng(name):
    # str hash is salted per process; the name's own characters give a stable seed
    return np.random.default_rng(sum((i + 1) * ord(ch) for i, ch in enumerate(name)))


def t_of(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_ad(n, attack, decay_tau):
    """A fast attack then an exponential decay; times in seconds."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay_tau)


def onepole_lp(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def fft_filter(x, low=None, high=None, tilt=0.0):
    """Band-limits with a soft brick in the frequency domain; tilt in dB per octave above 1 kHz."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / RATE)
    gain = np.ones_like(f)
    if low:
        gain *= 1 / (1 + (low / np.maximum(f, 1)) ** 4)
    if high:
        gain *= 1 / (1 + (f / high) ** 4)
    if tilt:
        gain *= (np.maximum(f, 1) / 1000.0) ** (tilt / 6.02)
    return np.fft.irfft(spectrum * gain, n)


def resonator(x, freq, q):
    """Two-pole band-pass; freq may be an array for sweeps."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), x.shape)
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    for i in range(len(x)):
        w = 2 * np.pi * freq[i] / RATE
        r = np.exp(-w / (2 * q))
        b1 = 2 * r * np.cos(w)
        b2 = -r * r
        v = (1 - r) * x[i] + b1 * y1 + b2 * y2
        y2, y1 = y1, v
        y[i] = v
    return y


def reverb(x, room=0.25, wet=0.25, seconds=0.6):
    """A short diffuse tail from decaying noise: enough to put a dry sound into a place."""
    r = np.random.default_rng(99)
    n = int(seconds * RATE)
    ir = r.standard_normal(n) * np.exp(-np.arange(n) / (room * RATE))
    ir = fft_filter(ir, high=5000)
    ir /= np.sqrt(np.sum(ir**2)) + 1e-9
    tail = np.convolve(x, ir)
    out = np.concatenate([x, np.zeros(len(tail) - len(x))])
    return out * (1 - wet) + tail * wet


def pad(x, seconds=0.05):
    return np.concatenate([x, np.zeros(int(seconds * RATE))])


def fade_edges(x, ms=4):
    n = min(len(x) // 2, int(ms * RATE / 1000))
    if n:
        ramp = np.linspace(0, 1, n)
        x[:n] *= ramp
        x[-n:] *= ramp[::-1]
    return x


def normalise(x, peak):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def karplus(freq, seconds, r, bright=0.5):
    n = int(seconds * RATE)
    period = int(RATE / freq)
    buf = r.uniform(-1, 1, period)
    out = np.empty(n)
    for i in range(n):
        v = buf[i % period]
        out[i] = v
        buf[i % period] = 0.5 * (v + buf[(i + 1) % period]) * (0.990 + 0.009 * bright)
    return out


def vocal(f0, seconds, formants, r, jitter=0.02, breath=0.15):
    """A rough voice: a glottal buzz with pitch drift through formant resonators."""
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    f0 = np.broadcast_to(np.asarray(f0, dtype=float), (n,)).copy()
    f0 *= 1 + jitter * onepole_lp(r.standard_normal(n), 8) * 20
    phase = np.cumsum(f0 / RATE)
    buzz = (phase % 1.0) * 2 - 1  # saw
    buzz += breath * r.standard_normal(n)
    out = np.zeros(n)
    for freq, q, g in formants:
        out += g * resonator(buzz, freq, q)
    return out * (t * 0 + 1)


# --- effect families -------------------------------------------------------------------------

def step(surface, r):
    if surface == "grass":
        n = int(0.28 * RATE)
        x = r.standard_normal(n) * env_ad(n, 0.02, 0.07)
        x = fft_filter(x, low=1500, high=9000) * 0.7
        x += fft_filter(r.standard_normal(n), high=300) * env_ad(n, 0.005, 0.03) * 0.6
    elif surface == "dirt":
        n = int(0.25 * RATE)
        x = fft_filter(r.standard_normal(n), high=500) * env_ad(n, 0.004, 0.04) * 1.6
        x += fft_filter(r.standard_normal(n), low=1200, high=6000) * env_ad(n, 0.01, 0.05) * 0.35
    elif surface == "wood":
        n = int(0.3 * RATE)
        exc = r.standard_normal(n) * env_ad(n, 0.001, 0.01)
        x = resonator(exc, 180 + r.uniform(-15, 15), 12) * 0.6 + resonator(exc, 420, 18) * 0.3
        x += fft_filter(r.standard_normal(n), low=2000) * env_ad(n, 0.001, 0.006) * 0.4
    elif surface == "stone":
        n = int(0.22 * RATE)
        x = fft_filter(r.standard_normal(n), low=900, high=8000) * env_ad(n, 0.001, 0.018)
        x += fft_filter(r.standard_normal(n), high=400) * env_ad(n, 0.002, 0.02) * 0.8
        x = reverb(x, room=0.12, wet=0.35, seconds=0.35)
    elif surface == "water":
        n = int(0.45 * RATE)
        x = fft_filter(r.standard_normal(n), low=400, high=7000) * env_ad(n, 0.01, 0.09)
        for _ in range(6):
            at = r.integers(0, n // 2)
            m = int(0.05 * RATE)
            f = np.linspace(r.uniform(500, 900), r.uniform(1200, 2200), m)
            b = np.sin(2 * np.pi * np.cumsum(f) / RATE) * env_ad(m, 0.002, 0.012) * 0.4
            x[at:at + m] += b[: len(x[at:at + m])]
    else:
        raise ValueError(surface)
    return fade_edges(pad(x))


def whoosh(r, seconds=0.35, f1=400, f2=2200, heavy=False):
    n = int(seconds * RATE)
    t = np.arange(n) / n
    sweep = f1 * (f2 / f1) ** np.sin(np.pi * t * 0.5)
    x = resonator(r.standard_normal(n), sweep, 2.5)
    x *= np.sin(np.pi * t) ** 2
    if heavy:
        x += fft_filter(r.standard_normal(n), high=250) * np.sin(np.pi * t) ** 3 * 0.8
    return fade_edges(pad(x))


def impact(r, body=120, metal=False, flesh=False, seconds=0.5):
    n = int(seconds * RATE)
    x = fft_filter(r.standard_normal(n), high=body * 4) * env_ad(n, 0.001, 0.05) * 2
    x += fft_filter(r.standard_normal(n), low=1500) * env_ad(n, 0.0005, 0.01)
    if metal:
        exc = r.standard_normal(n) * env_ad(n, 0.0005, 0.003)
        for f, g in ((612, 1), (1387, 0.7), (2451, 0.5), (3710, 0.3)):
            x += resonator(exc, f * r.uniform(0.97, 1.03), 300) * g * 0.5
    if flesh:
        x += fft_filter(r.standard_normal(n), low=200, high=1200) * env_ad(n, 0.003, 0.06) * 0.9
    return fade_edges(reverb(x, room=0.1, wet=0.2, seconds=0.3))


def shot(r, boom=90, crack=1.0, tail=0.9, seconds=1.4):
    n = int(seconds * RATE)
    x = fft_filter(r.standard_normal(n), low=600) * env_ad(n, 0.0003, 0.012) * crack * 2
    x += fft_filter(r.standard_normal(n), high=boom * 5) * env_ad(n, 0.001, 0.09) * 3
    x += np.sin(2 * np.pi * boom * t_of(seconds)[:n]) * env_ad(n, 0.001, 0.06) * 0.8
    x = np.tanh(x * 1.5)
    return fade_edges(reverb(x, room=0.35 * tail, wet=0.35, seconds=1.0))


def click(r, freq=2500, seconds=0.06, gain=1.0):
    n = int(seconds * RATE)
    exc = r.standard_normal(n) * env_ad(n, 0.0002, 0.002)
    x = resonator(exc, freq, 25) * gain + exc * 0.3
    return x


def seq(parts, r=None):
    """Places (offset seconds, clip) pairs into one clip."""
    end = max(int(off * RATE) + len(c) for off, c in parts)
    out = np.zeros(end)
    for off, c in parts:
        i = int(off * RATE)
        out[i:i + len(c)] += c
    return fade_edges(pad(out))


def bowstring(r):
    n = int(0.6 * RATE)
    x = karplus(110, 0.6, r, bright=0.2) * env_ad(n, 0.001, 0.12)
    w = whoosh(r, 0.25, 900, 3500)
    out = np.zeros(max(n, len(w) + int(0.03 * RATE)))
    out[:n] += x
    out[int(0.03 * RATE):int(0.03 * RATE) + len(w)] += w * 0.5
    return fade_edges(pad(out))


def person_cry(r, kind, low=False):
    f = 130 if low else 170
    if kind == "hurt":
        s = 0.35
        n = int(s * RATE)
        f0 = np.linspace(f * 1.5, f * 1.1, n)
        x = vocal(f0, s, [(650, 6, 1.0), (1100, 8, 0.5), (2500, 10, 0.2)], r) * env_ad(n, 0.02, 0.12)
    elif kind == "death":
        s = 1.1
        n = int(s * RATE)
        f0 = np.linspace(f * 1.3, f * 0.7, n)
        x = vocal(f0, s, [(600, 5, 1.0), (1000, 7, 0.5), (2400, 9, 0.2)], r, breath=0.3)
        x *= env_ad(n, 0.05, 0.45)
    else:  # attack shout
        s = 0.4
        n = int(s * RATE)
        f0 = np.linspace(f * 1.2, f * 1.6, n)
        x = vocal(f0, s, [(750, 6, 1.0), (1200, 8, 0.6), (2600, 10, 0.25)], r) * env_ad(n, 0.03, 0.2)
    return fade_edges(reverb(np.tanh(x * 0.8), room=0.1, wet=0.15, seconds=0.4))


def beast(r, kind, size=1.0):
    if kind == "growl":
        s = 1.2
        n = int(s * RATE)
        f0 = 70 / size + 10 * np.sin(2 * np.pi * 7 * t_of(s)[:n])
        x = vocal(f0, s, [(400 / size, 4, 1.0), (900 / size, 5, 0.5)], r, jitter=0.05, breath=0.5)
        x *= env_ad(n, 0.1, 0.6)
    elif kind == "bark":
        parts = []
        for k in range(2):
            s = 0.16
            n = int(s * RATE)
            f0 = np.linspace(420 / size, 300 / size, n)
            b = vocal(f0, s, [(900 / size, 5, 1.0), (1800 / size, 6, 0.5)], r, breath=0.4)
            parts.append((k * 0.28, b * env_ad(n, 0.005, 0.06)))
        x = seq(parts)
    elif kind == "howl":
        s = 2.2
        n = int(s * RATE)
        tt = t_of(s)[:n] / s
        f0 = 380 + 200 * np.sin(np.pi * tt) ** 0.7 + 6 * np.sin(2 * np.pi * 5 * t_of(s)[:n])
        x = vocal(f0, s, [(800, 4, 0.8), (1400, 6, 0.5)], r, jitter=0.005, breath=0.1)
        x *= np.sin(np.pi * tt) ** 1.5
        x = reverb(x, room=0.5, wet=0.4, seconds=1.5)
    elif kind == "yelp":
        s = 0.3
        n = int(s * RATE)
        f0 = np.linspace(900 / size, 500 / size, n)
        x = vocal(f0, s, [(1200 / size, 5, 1.0)], r, breath=0.2) * env_ad(n, 0.005, 0.1)
    elif kind == "death":
        s = 1.0
        n = int(s * RATE)
        f0 = np.linspace(500 / size, 150 / size, n)
        x = vocal(f0, s, [(900 / size, 4, 1.0), (1600 / size, 6, 0.4)], r, breath=0.4)
        x *= env_ad(n, 0.01, 0.35)
    elif kind == "roar":
        s = 1.6
        n = int(s * RATE)
        f0 = 55 + 25 * np.sin(np.pi * t_of(s)[:n] / s)
        x = vocal(f0, s, [(300, 3, 1.0), (700, 4, 0.7), (1500, 5, 0.3)], r, jitter=0.08, breath=0.8)
        x = np.tanh(x * 3) * env_ad(n, 0.15, 0.7)
    else:
        raise ValueError(kind)
    return fade_edges(pad(np.asarray(x, dtype=float)))


def paw_step(r, soft=True):
    n = int(0.12 * RATE)
    x = fft_filter(r.standard_normal(n), high=700 if soft else 1500) * env_ad(n, 0.003, 0.025)
    x += fft_filter(r.standard_normal(n), low=2000) * env_ad(n, 0.002, 0.015) * 0.3
    return fade_edges(pad(x))


def chirp(r, f1, f2, s, vib=0.0):
    n = int(s * RATE)
    tt = np.arange(n) / n
    f = f1 + (f2 - f1) * tt + vib * np.sin(2 * np.pi * 30 * tt * s)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.sin(np.pi * tt) ** 2


def birds(r, seconds=4.0):
    out = np.zeros(int(seconds * RATE))
    t = r.uniform(0.1, 0.4)
    while t < seconds - 0.5:
        kind = r.integers(0, 3)
        if kind == 0:  # a trill of short notes
            base = r.uniform(2800, 4200)
            for k in range(r.integers(3, 7)):
                c = chirp(r, base, base * r.uniform(1.1, 1.3), 0.05)
                i = int((t + k * 0.07) * RATE)
                out[i:i + len(c)] += c[: len(out[i:i + len(c)])] * 0.5
            t += 0.7
        elif kind == 1:  # a two-note call
            for k, f in enumerate((r.uniform(2000, 2600), r.uniform(1500, 1900))):
                c = chirp(r, f, f * 0.95, 0.18, vib=120)
                i = int((t + k * 0.25) * RATE)
                out[i:i + len(c)] += c[: len(out[i:i + len(c)])] * 0.4
            t += 0.8
        else:
            t += r.uniform(0.4, 1.0)
    return fade_edges(reverb(out, room=0.4, wet=0.3, seconds=1.0), ms=40)


def crows(r, seconds=3.5):
    parts = []
    t = 0.2
    for _ in range(r.integers(2, 4)):
        s = 0.32
        n = int(s * RATE)
        f0 = np.linspace(520, 430, n)
        c = vocal(f0, s, [(1300, 4, 1.0), (2200, 6, 0.5)], r, breath=0.9, jitter=0.06)
        parts.append((t, np.tanh(c * 2) * env_ad(n, 0.01, 0.15) * 0.6))
        t += r.uniform(0.45, 0.7)
    x = seq(parts)
    x = np.concatenate([x, np.zeros(max(0, int(seconds * RATE) - len(x)))])
    return fade_edges(reverb(x, room=0.6, wet=0.45, seconds=1.5), ms=40)


def wind(r, seconds=6.0):
    n = int(seconds * RATE)
    x = r.standard_normal(n)
    lfo = 0.5 + 0.5 * np.sin(2 * np.pi * np.cumsum(np.full(n, 0.15) + 0.1 * onepole_lp(r.standard_normal(n), 1) * 40) / RATE)
    x = resonator(x, 300 + 500 * lfo, 1.2) * (0.3 + 0.7 * lfo)
    tt = np.arange(n) / n
    return fade_edges(x * np.sin(np.pi * tt) ** 0.8, ms=60)


def brook(r, seconds=5.0):
    n = int(seconds * RATE)
    x = fft_filter(r.standard_normal(n), low=300, high=3000) * 0.25
    for _ in range(int(seconds * 25)):
        at = r.integers(0, n - 2000)
        m = int(r.uniform(0.01, 0.04) * RATE)
        f = np.linspace(r.uniform(400, 900), r.uniform(900, 2500), m)
        b = np.sin(2 * np.pi * np.cumsum(f) / RATE) * env_ad(m, 0.001, 0.008)
        x[at:at + m] += b * r.uniform(0.1, 0.35)
    tt = np.arange(n) / n
    return fade_edges(x * np.sin(np.pi * tt) ** 0.5, ms=60)


def frogs(r, seconds=4.0):
    out = np.zeros(int(seconds * RATE))
    t = 0.2
    while t < seconds - 0.6:
        s = 0.22
        n = int(s * RATE)
        f0 = np.full(n, r.uniform(140, 220))
        c = vocal(f0, s, [(500, 3, 1.0), (1100, 5, 0.4)], r, breath=0.2)
        am = 0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 28 * np.arange(n) / RATE))
        i = int(t * RATE)
        out[i:i + n] += (c * am * env_ad(n, 0.01, 0.1) * 0.5)[: len(out[i:i + n])]
        t += r.uniform(0.35, 0.9)
    return fade_edges(reverb(out, room=0.5, wet=0.35, seconds=1.2), ms=40)


def drips(r, seconds=4.0):
    out = np.zeros(int(seconds * RATE))
    for _ in range(r.integers(3, 6)):
        at = r.integers(0, len(out) - RATE // 2)
        m = int(0.12 * RATE)
        f = np.linspace(r.uniform(1400, 2200), r.uniform(700, 1000), m) ** 1.0
        d = np.sin(2 * np.pi * np.cumsum(f) / RATE) * env_ad(m, 0.001, 0.02)
        out[at:at + m] += d * r.uniform(0.4, 0.8)
    return fade_edges(reverb(out, room=0.9, wet=0.55, seconds=2.0), ms=40)


def cave_rumble(r, seconds=5.0):
    n = int(seconds * RATE)
    x = fft_filter(r.standard_normal(n), high=120) * 3
    tt = np.arange(n) / n
    return fade_edges(x * np.sin(np.pi * tt) ** 2, ms=80)


def saw_blade(r, seconds=3.0):
    """A distant, idle saw and the creak of its frame: the sawmill's background."""
    n = int(seconds * RATE)
    f = 95 + 3 * np.sin(2 * np.pi * 0.5 * np.arange(n) / RATE)
    ph = np.cumsum(f) / RATE
    x = (ph % 1.0 - 0.5) * 0.6
    x = fft_filter(x, low=80, high=1800)
    x *= 0.4 + 0.6 * (0.5 + 0.5 * np.sin(2 * np.pi * 1.3 * np.arange(n) / RATE))
    tt = np.arange(n) / n
    return fade_edges(reverb(x * np.sin(np.pi * tt) ** 1.2, room=0.5, wet=0.4, seconds=1.2), ms=80)


def creak(r, seconds=1.4):
    n = int(seconds * RATE)
    f = 60 + 40 * np.sin(np.pi * np.arange(n) / n) + 15 * onepole_lp(r.standard_normal(n), 5) * 30
    ph = np.cumsum(f) / RATE
    pulses = (np.diff(np.floor(ph), prepend=0) > 0).astype(float)
    x = resonator(pulses, 900, 6) * 0.6 + resonator(pulses, 2100, 10) * 0.3
    return fade_edges(pad(x))


def gate(r, opening):
    c = creak(r, 1.6)
    clang = impact(r, body=90, metal=True, seconds=0.8)
    parts = [(0.0, c), (1.5, clang * 0.8)] if not opening else [(0.0, clang * 0.5), (0.1, c)]
    return seq(parts)


def rustle(r, seconds=0.3, gain=1.0):
    n = int(seconds * RATE)
    x = fft_filter(r.standard_normal(n), low=1200, high=8000)
    am = np.abs(onepole_lp(r.standard_normal(n), 40)) * 30
    return fade_edges(pad(x * am * np.sin(np.pi * np.arange(n) / n) * gain))


def bandage(r):
    n = int(0.7 * RATE)
    x = fft_filter(r.standard_normal(n), low=800, high=7000)
    tear = (r.uniform(0, 1, n) > 0.985).astype(float)
    tear = onepole_lp(tear, 200) * 20
    x *= np.clip(tear, 0, 1) * np.sin(np.pi * np.arange(n) / n)
    return fade_edges(pad(x))


def eat(r):
    parts = [(k * 0.22, fft_filter(r.standard_normal(int(0.09 * RATE)), low=500, high=4000)
              * env_ad(int(0.09 * RATE), 0.003, 0.03)) for k in range(3)]
    return seq(parts)


def ui_click(r, freq):
    c = click(r, freq, 0.08) * 0.8
    n = len(c)
    c += np.sin(2 * np.pi * freq / 2 * np.arange(n) / RATE) * env_ad(n, 0.001, 0.015) * 0.4
    return fade_edges(pad(c))


def ui_chime(r, notes, step=0.09):
    parts = []
    for k, f in enumerate(notes):
        n = int(0.6 * RATE)
        tt = np.arange(n) / RATE
        x = (np.sin(2 * np.pi * f * tt) + 0.3 * np.sin(2 * np.pi * 2 * f * tt)) * env_ad(n, 0.003, 0.18)
        parts.append((k * step, x * 0.5))
    return fade_edges(reverb(seq(parts), room=0.3, wet=0.25, seconds=0.8))


def reload_mech(r, kind):
    if kind == "bolt":
        parts = [(0.0, click(r, 1800, 0.08)), (0.18, whoosh(r, 0.08, 1500, 3000) * 0.3),
                 (0.26, click(r, 2400, 0.08)), (0.5, click(r, 1500, 0.1) * 1.2)]
    elif kind == "shell":
        parts = [(0.0, click(r, 1600, 0.1)), (0.35, click(r, 1200, 0.08) * 0.8), (0.6, click(r, 1900, 0.08))]
    elif kind == "mag":
        parts = [(0.0, click(r, 2200, 0.06)), (0.3, impact(r, body=300, metal=True, seconds=0.2) * 0.3),
                 (0.55, click(r, 2800, 0.06) * 1.3)]
    else:  # string: drawing a bow or spanning a crossbow
        n = int(0.6 * RATE)
        f = np.linspace(120, 200, n)
        x = resonator(r.standard_normal(n) * 0.3, f, 20) * np.sin(np.pi * np.arange(n) / n)
        parts = [(0.0, rustle(r, 0.25, 0.5)), (0.15, x), (0.7, click(r, 900, 0.08))]
    return seq(parts)


def footsteps_of(kind, r):
    if kind == "boots":
        return step("dirt", r)
    return paw_step(r)


# --- the catalogue: path under Sfx -> function of the generator ------------------------------

def catalogue():
    c = {}
    for surface in ("grass", "dirt", "wood", "stone", "water"):
        for k in range(4):
            c[f"Steps/{surface}_{k + 1}"] = (lambda s=surface: lambda r: step(s, r))()
    c["Player/jump"] = lambda r: seq([(0.0, rustle(r, 0.22, 0.7)), (0.02, whoosh(r, 0.2, 300, 900) * 0.5)])
    c["Player/landing"] = lambda r: seq([(0.0, step("dirt", r) * 1.3), (0.03, rustle(r, 0.15, 0.5))])
    for k in range(3):
        c[f"Player/hurt_{k + 1}"] = lambda r: person_cry(r, "hurt", low=True)
    c["Player/death"] = lambda r: person_cry(r, "death", low=True)
    c["Player/sleep"] = lambda r: ui_chime(r, [392.0, 329.6, 261.6], step=0.35)

    c["Weapons/swing_light"] = lambda r: whoosh(r, 0.28, 600, 3000)
    c["Weapons/swing_heavy"] = lambda r: whoosh(r, 0.42, 250, 1500, heavy=True)
    c["Weapons/hit_flesh_1"] = lambda r: impact(r, body=110, flesh=True)
    c["Weapons/hit_flesh_2"] = lambda r: impact(r, body=90, flesh=True)
    c["Weapons/hit_metal"] = lambda r: impact(r, body=200, metal=True, seconds=0.9)
    c["Weapons/hit_wood"] = lambda r: step("wood", r) * 1.5
    c["Weapons/hit_stone"] = lambda r: impact(r, body=300, seconds=0.4)
    c["Weapons/shot_pistol"] = lambda r: shot(r, boom=140, crack=1.0, tail=0.7)
    c["Weapons/shot_rifle"] = lambda r: shot(r, boom=80, crack=1.4, tail=1.2, seconds=1.8)
    c["Weapons/shot_shotgun"] = lambda r: shot(r, boom=60, crack=0.8, tail=1.0, seconds=1.8)
    c["Weapons/shot_bow"] = bowstring
    c["Weapons/shot_crossbow"] = lambda r: seq([(0.0, click(r, 700, 0.1) * 1.5), (0.01, bowstring(r) * 0.8)])
    c["Weapons/reload_pistol"] = lambda r: reload_mech(r, "mag")
    c["Weapons/reload_rifle"] = lambda r: reload_mech(r, "bolt")
    c["Weapons/reload_shotgun"] = lambda r: reload_mech(r, "shell")
    c["Weapons/reload_bow"] = lambda r: reload_mech(r, "string")
    c["Weapons/jam"] = lambda r: seq([(0.0, click(r, 1400, 0.08) * 1.2), (0.12, click(r, 900, 0.08) * 0.6)])
    c["Weapons/fix"] = lambda r: seq([(0.0, click(r, 1500, 0.08)), (0.3, impact(r, body=250, metal=True, seconds=0.3) * 0.5),
                                      (0.6, click(r, 2100, 0.08)), (0.8, click(r, 1700, 0.08))])
    c["Weapons/bullet_impact"] = lambda r: seq([(0.0, impact(r, body=400, seconds=0.3) * 0.8), (0.0, rustle(r, 0.2, 0.4))])

    for v in ("a", "b"):
        low = v == "b"
        c[f"People/hurt_{v}"] = lambda r, low=low: person_cry(r, "hurt", low=low)
        c[f"People/death_{v}"] = lambda r, low=low: person_cry(r, "death", low=low)
        c[f"People/attack_{v}"] = lambda r, low=low: person_cry(r, "attack", low=low)
    for k in range(2):
        c[f"People/step_{k + 1}"] = lambda r: step("dirt", r) * 0.7
    c["Beasts/wolf_growl"] = lambda r: beast(r, "growl", 1.0)
    c["Beasts/wolf_howl"] = lambda r: beast(r, "howl")
    c["Beasts/wolf_yelp"] = lambda r: beast(r, "yelp", 1.0)
    c["Beasts/wolf_death"] = lambda r: beast(r, "death", 1.0)
    c["Beasts/dog_bark"] = lambda r: beast(r, "bark", 1.1)
    c["Beasts/dog_growl"] = lambda r: beast(r, "growl", 1.2)
    c["Beasts/dog_yelp"] = lambda r: beast(r, "yelp", 1.2)
    c["Beasts/dog_death"] = lambda r: beast(r, "death", 1.2)
    c["Beasts/monster_roar"] = lambda r: beast(r, "roar")
    c["Beasts/monster_growl"] = lambda r: beast(r, "growl", 0.6)
    c["Beasts/monster_death"] = lambda r: np.tanh(beast(r, "death", 0.5) * 2)
    for k in range(2):
        c[f"Beasts/paw_{k + 1}"] = lambda r: paw_step(r)

    c["UI/click"] = lambda r: ui_click(r, 2600)
    c["UI/back"] = lambda r: ui_click(r, 1700)
    c["UI/open"] = lambda r: seq([(0.0, rustle(r, 0.2, 0.6)), (0.05, ui_click(r, 2000) * 0.6)])
    c["UI/level_up"] = lambda r: ui_chime(r, [523.3, 659.3, 784.0, 1046.5])
    c["UI/quest"] = lambda r: ui_chime(r, [440.0, 554.4, 659.3])
    c["UI/coins"] = lambda r: seq([(k * 0.05, impact(r, body=600, metal=True, seconds=0.25) * 0.4) for k in range(4)])
    c["UI/denied"] = lambda r: ui_chime(r, [311.1, 233.1], step=0.12)
    c["Items/pick_up"] = lambda r: seq([(0.0, rustle(r, 0.25, 0.8)), (0.12, click(r, 1100, 0.06) * 0.5)])
    c["Items/drop"] = lambda r: seq([(0.0, rustle(r, 0.15, 0.5)), (0.1, step("dirt", r))])
    c["Items/medicine"] = bandage
    c["Items/eat"] = eat
    c["Items/plant"] = lambda r: seq([(0.0, step("dirt", r)), (0.2, rustle(r, 0.3, 0.6)), (0.5, step("dirt", r) * 0.7)])
    c["Items/harvest"] = lambda r: seq([(0.0, rustle(r, 0.4, 1.0)), (0.3, rustle(r, 0.2, 0.6))])
    c["Items/chest_open"] = lambda r: seq([(0.0, creak(r, 0.7) * 0.7), (0.6, step("wood", r) * 0.6)])
    c["World/gate_open"] = lambda r: gate(r, True)
    c["World/gate_close"] = lambda r: gate(r, False)
    c["World/hatch_close"] = lambda r: seq([(0.0, creak(r, 0.6)), (0.55, step("wood", r) * 1.6)])

    for k in range(3):
        c[f"Ambient/birds_{k + 1}"] = lambda r: birds(r)
    c["Ambient/crows"] = crows
    c["Ambient/wind_1"] = wind
    c["Ambient/wind_2"] = lambda r: wind(r, 8.0)
    c["Ambient/brook"] = brook
    c["Ambient/frogs"] = frogs
    c["Ambient/drips_1"] = drips
    c["Ambient/drips_2"] = lambda r: drips(r, 5.0)
    c["Ambient/cave_rumble"] = cave_rumble
    c["Ambient/saw"] = saw_blade
    c["Ambient/creak"] = lambda r: seq([(0.0, creak(r, 1.2) * 0.6), (1.4, creak(r, 0.9) * 0.4)])
    return c


def write_ogg(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wav_path = tmp.name
    try:
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "3", "-o", path, wav_path], check=True)
    finally:
        os.unlink(wav_path)


def main(argv):
    prefix = argv[1] if len(argv) > 1 else ""
    for name, make in sorted(catalogue().items()):
        if not name.startswith(prefix):
            continue
        x = np.asarray(make(rng(name)), dtype=float)
        x = normalise(x - np.mean(x), PEAKS[name.split("/")[0]])
        write_ogg(os.path.join(ROOT, name + ".ogg"), x)
        print(f"{name}: {len(x) / RATE:.2f} s")


if __name__ == "__main__":
    main(sys.argv)
