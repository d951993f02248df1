#!/usr/bin/python3
"""Composes the location themes and the gramophone's record and renders them to OGG.

Each piece is written as a General MIDI file from a chord progression, an accompaniment pattern
and a melody drawn from the progression's scale with a fixed seed, rendered with fluidsynth and
the FluidR3 GM sound font, shaped with sox and encoded with oggenc (Debian: fluidsynth,
fluid-soundfont-gm, sox, vorbis-tools).

    tools/audio/make_music.py           # all pieces
    tools/audio/make_music.py forest    # one piece
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Audio", "Music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TPQ = 480  # ticks per quarter note

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
        "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITY = {"m": (0, 3, 7), "": (0, 4, 7), "m7": (0, 3, 7, 10), "7": (0, 4, 7, 10), "sus2": (0, 2, 7),
           "sus4": (0, 5, 7), "dim": (0, 3, 6), "maj7": (0, 4, 7, 11), "5": (0, 7, 12)}


def chord(name, octave=3):
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    quality = name[len(root):]
    base = 12 * (octave + 1) + NOTE[root]
    return [base + i for i in QUALITY[quality]]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, channel, program, volume=100, pan=64, reverb=60):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        self.add(0, bytes([0xC0 | channel, program]))
        self.add(0, bytes([0xB0 | channel, 7, volume]))
        self.add(0, bytes([0xB0 | channel, 10, pan]))
        self.add(0, bytes([0xB0 | channel, 91, reverb]))

    def add(self, tick, data, order=1):
        self.events.append((int(tick), order, data))

    def note(self, tick, length, pitch, velocity):
        pitch = max(0, min(127, pitch))
        velocity = max(1, min(127, int(velocity)))
        self.add(tick, bytes([0x90 | self.channel, pitch, velocity]), 1)
        self.add(tick + max(1, int(length)), bytes([0x80 | self.channel, pitch, 0]), 0)

    def bytes(self):
        out = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += vlq(tick - last) + data
            last = tick
        out += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def write_midi(path, bpm, tracks):
    tempo = Track(15, 0)
    tempo.events = [(0, 0, b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / bpm))[1:])]
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, TPQ) + tempo.bytes()
    for t in tracks:
        data += t.bytes()
    with open(path, "wb") as f:
        f.write(data)


def scale_of(key, minor=True, mode=None):
    steps = {"aeolian": (0, 2, 3, 5, 7, 8, 10), "dorian": (0, 2, 3, 5, 7, 9, 10),
             "phrygian": (0, 1, 3, 5, 7, 8, 10), "ionian": (0, 2, 4, 5, 7, 9, 11),
             "harmonic": (0, 2, 3, 5, 7, 8, 11)}[mode or ("aeolian" if minor else "ionian")]
    return [NOTE[key] + s for s in steps]


def melody(track, r, start, bars, progression, scale, octave, beats=4, density=0.5, velocity=70,
           phrase=2, rest_end=True):
    """A melody that leans on chord tones on strong beats and moves by small steps between them."""
    bar = beats * TPQ
    pitches = sorted({12 * (octave + 1) + s + 12 * k for s in scale for k in (-1, 0, 1)})
    current = 12 * (octave + 1) + scale[0]
    motif = None
    for b in range(bars):
        tones = chord(progression[b % len(progression)], octave)
        tones = [t for p in tones for t in (p, p + 12, p - 12)]
        if rest_end and b % (phrase * 2) == phrase * 2 - 1:
            # a held note closes each phrase
            target = min(tones, key=lambda t: abs(t - current))
            track.note(start + b * bar, bar * 0.9, target, velocity * 0.9)
            current = target
            continue
        if motif is not None and b % phrase == 1 and r.random() < 0.6:
            rhythm = motif
        else:
            rhythm = []
            t = 0
            while t < beats * 2:  # in eighths
                d = r.choice((1, 2, 2, 3, 4) if density > 0.4 else (2, 4, 4, 6))
                rhythm.append((t, min(d, beats * 2 - t)))
                t += d
            motif = rhythm
        for t, d in rhythm:
            if r.random() > density + 0.35:
                continue
            strong = t % 4 == 0
            if strong:
                target = min(tones, key=lambda p: abs(p - current) + r.random() * 3)
            else:
                i = min(range(len(pitches)), key=lambda k: abs(pitches[k] - current))
                i = max(0, min(len(pitches) - 1, i + r.choice((-2, -1, -1, 1, 1, 2))))
                target = pitches[i]
            lo, hi = 12 * (octave + 1) - 3, 12 * (octave + 2) + 7
            while target > hi:
                target -= 12
            while target < lo:
                target += 12
            current = target
            v = velocity + (8 if strong else 0) + r.randint(-6, 6)
            track.note(start + b * bar + t * TPQ // 2, d * TPQ // 2 * 0.95, target, v)


def arpeggio(track, start, bars, progression, octave, pattern, beats=4, velocity=55, step=2, r=None):
    """Broken chords: `pattern` indexes the chord tones (and the octave above) every `step` eighths."""
    bar = beats * TPQ
    for b in range(bars):
        tones = chord(progression[b % len(progression)], octave)
        ext = tones + [t + 12 for t in tones]
        for k, idx in enumerate(pattern):
            if idx is None:
                continue
            tick = start + b * bar + k * step * TPQ // 2
            if tick >= start + (b + 1) * bar:
                break
            v = velocity + (6 if k == 0 else 0) + (r.randint(-4, 4) if r else 0)
            track.note(tick, step * TPQ // 2 * 1.8, ext[idx % len(ext)], v)


def pad(track, start, bars, progression, octave, beats=4, velocity=50, bass=None):
    bar = beats * TPQ
    for b in range(bars):
        tones = chord(progression[b % len(progression)], octave)
        for p in tones:
            track.note(start + b * bar, bar * 0.98, p, velocity)
        if bass is not None:
            bass.note(start + b * bar, bar * 0.95, tones[0] - 12, velocity + 10)


def drone(track, start, bars, pitch, beats=4, velocity=45, every=2):
    bar = beats * TPQ
    for b in range(0, bars, every):
        track.note(start + b * bar, bar * every * 0.99, pitch, velocity)


# --- the pieces ------------------------------------------------------------------------------

def village():
    r = random.Random(11)
    prog = ["Am", "F", "C", "G", "Am", "Dm", "Esus4", "E"]
    guitar, strings, flute, bass = Track(0, 24, 95, 50), Track(1, 48, 60, 80), Track(2, 73, 85, 64), Track(3, 32, 80)
    bars = 32
    arpeggio(guitar, 0, bars, prog, 3, [0, 2, 4, 2, 1, 2, 4, 2], r=r, velocity=60, step=1)
    pad(strings, 8 * 4 * TPQ, bars - 8, prog, 4, velocity=42, bass=bass)
    melody(flute, r, 8 * 4 * TPQ, 16, prog, scale_of("A"), 5, density=0.45, velocity=72)
    return 76, [guitar, strings, flute, bass], bars


def forest():
    r = random.Random(23)
    prog = ["Dm", "C", "Bb", "C", "Dm", "Am", "Bb", "A"]
    harp, padt, oboe, cello = Track(0, 46, 90, 44), Track(1, 89, 55, 84), Track(2, 68, 80), Track(3, 42, 70)
    bars = 32
    arpeggio(harp, 0, bars, prog, 3, [0, 1, 2, 3, 4, 3, 2, 1], r=r, velocity=52, step=1)
    pad(padt, 0, bars, prog, 4, velocity=40)
    drone(cello, 0, bars, 38, velocity=50, every=4)
    melody(oboe, r, 8 * 4 * TPQ, 20, prog, scale_of("D", mode="dorian"), 5, density=0.35, velocity=68)
    return 68, [harp, padt, oboe, cello], bars


def swamp():
    r = random.Random(37)
    prog = ["Em", "Em", "C", "B", "Em", "Am", "C", "B"]
    padt, clar, bass, bell = Track(0, 94, 60, 70), Track(1, 71, 80, 50), Track(2, 43, 80), Track(3, 14, 50, 90)
    bars = 24
    beats = 3
    pad(padt, 0, bars, prog, 3, beats=beats, velocity=45)
    drone(bass, 0, bars, 28, beats=beats, velocity=60, every=2)
    melody(clar, r, 4 * beats * TPQ, 18, prog, scale_of("E", mode="phrygian"), 4, beats=beats,
           density=0.3, velocity=66)
    for b in range(0, bars, 3):
        bell.note(b * beats * TPQ + TPQ, TPQ * 4, chord(prog[b % len(prog)], 5)[2], 40)
    return 58, [padt, clar, bass, bell], bars * beats // 4 + 1


def sawmill():
    r = random.Random(41)
    prog = ["Gm", "Gm", "Eb", "D", "Gm", "Cm", "D", "D7"]
    pizz, low, horn, timp = Track(0, 45, 95), Track(1, 43, 75), Track(2, 60, 70), Track(3, 47, 80)
    bars = 32
    arpeggio(pizz, 0, bars, prog, 3, [0, None, 2, None, 1, 2, 0, None], r=r, velocity=66, step=1)
    pad(low, 0, bars, prog, 2, velocity=55)
    melody(horn, r, 8 * 4 * TPQ, 16, prog, scale_of("G", mode="harmonic"), 4, density=0.3, velocity=62)
    for b in range(bars):
        timp.note(b * 4 * TPQ, TPQ, 43 if b % 2 == 0 else 38, 60 if b % 4 == 0 else 45)
    return 84, [pizz, low, horn, timp], bars


def cave():
    r = random.Random(53)
    prog = ["Cm", "Cm", "Ab", "Ab", "Fm", "Fm", "G", "G"]
    choir, padt, glass, bass = Track(0, 52, 70, 40), Track(1, 95, 60, 88), Track(2, 92, 55, 64), Track(3, 42, 75)
    bars = 24
    pad(choir, 0, bars, prog, 4, velocity=40)
    pad(padt, 0, bars, prog, 3, velocity=38)
    drone(bass, 0, bars, 36, velocity=55, every=4)
    melody(glass, r, 4 * 4 * TPQ, 16, prog, scale_of("C", mode="aeolian"), 5, density=0.2, velocity=50)
    return 54, [choir, padt, glass, bass], bars


def menu():
    r = random.Random(61)
    prog = ["Am", "Em", "F", "C", "Dm", "Am", "Bdim", "E"]
    piano, strings, cello = Track(0, 0, 90), Track(1, 49, 60, 80), Track(2, 42, 65, 40)
    bars = 24
    arpeggio(piano, 0, bars, prog, 3, [0, 2, 4, 5, 4, 2, 1, 2], r=r, velocity=50, step=1)
    pad(strings, 4 * 4 * TPQ, bars - 4, prog, 4, velocity=40)
    melody(piano, r, 8 * 4 * TPQ, 16, prog, scale_of("A", mode="harmonic"), 5, density=0.4, velocity=64)
    for b in range(bars):
        cello.note(b * 4 * TPQ, 4 * TPQ * 0.95, chord(prog[b % len(prog)], 2)[0], 55)
    return 66, [piano, strings, cello], bars


def gramophone():
    """An old waltz on a dance band's piano and violin, later made to sound like a worn record."""
    r = random.Random(73)
    prog = ["C", "C", "G7", "G7", "G7", "G7", "C", "C", "F", "F", "C", "Am", "Dm", "G7", "C", "C"]
    piano, violin, bass = Track(0, 0, 90), Track(1, 40, 85), Track(2, 32, 80)
    bars = 32
    beats = 3
    bar = beats * TPQ
    for b in range(bars):
        tones = chord(prog[b % len(prog)], 4)
        bass.note(b * bar, TPQ * 0.9, tones[0] - 24, 80)
        for k in (1, 2):
            for p in tones[1:]:
                piano.note(b * bar + k * TPQ, TPQ * 0.6, p, 52)
    melody(violin, r, 0, bars, prog, scale_of("C", minor=False), 5, beats=beats, density=0.6,
           velocity=74, phrase=4)
    return 132, [piano, violin, bass], bars * beats // 4 + 1


PIECES = {
    # name -> (composer, post-processing: "theme" or "record")
    "theme_village": (village, "theme"),
    "theme_forest": (forest, "theme"),
    "theme_swamp": (swamp, "theme"),
    "theme_sawmill": (sawmill, "theme"),
    "theme_cave": (cave, "theme"),
    "theme_menu": (menu, "theme"),
    "gramophone_waltz": (gramophone, "record"),
}


def render(name, composer, kind):
    bpm, tracks, bars4 = composer()
    os.makedirs(ROOT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw, shaped = (os.path.join(tmp, f) for f in ("a.mid", "a.wav", "b.wav"))
        write_midi(mid, bpm, tracks)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "44100", "-F", raw, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        seconds = bars4 * 4 * 60.0 / bpm + 3.0  # the last bar's tail, cut before the synth's silence
        if kind == "record":
            # Narrow band, mono, a little wow and a bed of crackle: a worn shellac record.
            subprocess.run(["sox", raw, "-c", "1", shaped, "trim", "0", str(seconds), "highpass", "250",
                            "lowpass", "3800", "tremolo", "0.6", "8", "overdrive", "4",
                            "reverb", "20", "norm", "-4", "fade", "t", "0.3", str(seconds), "1.5"], check=True)
            crackle = os.path.join(tmp, "c.wav")
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", crackle, "synth", str(seconds), "pinknoise",
                            "lowpass", "2500", "vol", "0.025"], check=True)
            mixed = os.path.join(tmp, "m.wav")
            subprocess.run(["sox", "-m", shaped, crackle, mixed, "norm", "-3"], check=True)
            shaped = mixed
        else:
            subprocess.run(["sox", raw, shaped, "trim", "0", str(seconds), "norm", "-3", "fade", "t", "1",
                            str(seconds), "2.5"], check=True)
        out = os.path.join(ROOT, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "2", "-o", out, shaped], check=True)
    print(f"{name}: {seconds:.0f} s")


def main(argv):
    only = argv[1] if len(argv) > 1 else ""
    for name, (composer, kind) in PIECES.items():
        if only in name:
            render(name, composer, kind)


if __name__ == "__main__":
    main(sys.argv)
