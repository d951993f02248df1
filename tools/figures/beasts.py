"""Four-legged beasts: the wolf, the dog and the forest monster share one skeleton and its clips."""
import math

from people import keyed, P
from animation import lerp_pose

BONES = [
    ("Hips", None, (0, 0.55, -0.25)),
    ("Spine", "Hips", (0, 0.02, 0.22)),
    ("Chest", "Spine", (0, 0.02, 0.2)),
    ("Neck", "Chest", (0, 0.06, 0.12)),
    ("Head", "Neck", (0, 0.06, 0.1)),
    ("Jaw", "Head", (0, -0.03, 0.04)),
    ("FrontUpperL", "Chest", (0.09, -0.06, 0.04)),
    ("FrontLowerL", "FrontUpperL", (0, -0.26, 0)),
    ("FrontPawL", "FrontLowerL", (0, -0.22, 0)),
    ("FrontUpperR", "Chest", (-0.09, -0.06, 0.04)),
    ("FrontLowerR", "FrontUpperR", (0, -0.26, 0)),
    ("FrontPawR", "FrontLowerR", (0, -0.22, 0)),
    ("HindUpperL", "Hips", (0.09, -0.04, -0.02)),
    ("HindLowerL", "HindUpperL", (0, -0.24, 0)),
    ("HindPawL", "HindLowerL", (0, -0.22, 0)),
    ("HindUpperR", "Hips", (-0.09, -0.04, -0.02)),
    ("HindLowerR", "HindUpperR", (0, -0.24, 0)),
    ("HindPawR", "HindLowerR", (0, -0.22, 0)),
    ("Tail1", "Hips", (0, 0.04, -0.1)),
    ("Tail2", "Tail1", (0, 0, -0.16)),
]
ROOT = "Hips"
HIPS = BONES[0][2]


def body(mb, b, kind):
    k = kind.get("parts", set())
    mb.box(b["Hips"], (0, 0.0, -0.02), (0.22, 0.22, 0.26), "fur", taper=(0.9, 1.0))
    mb.box(b["Spine"], (0, 0.0, 0.0), (0.23, 0.23, 0.24), "fur")
    mb.box(b["Spine"], (0, -0.1, 0.0), (0.18, 0.05, 0.22), "belly")
    mb.box(b["Chest"], (0, 0.0, 0.02), (0.25, 0.28, 0.24), "fur", taper=(0.95, 1.0))
    mb.box(b["Chest"], (0, -0.1, 0.07), (0.18, 0.1, 0.14), "belly")
    mb.box(b["Neck"], (0, 0.0, 0.02), (0.16, 0.18, 0.16), "fur", rot=(-35, 0, 0))
    if "mane" in k:
        mb.box(b["Neck"], (0, 0.04, -0.02), (0.22, 0.24, 0.2), "furdark", rot=(-30, 0, 0))
    mb.box(b["Head"], (0, 0.02, 0.03), (0.17, 0.15, 0.16), "fur")
    snout = kind.get("snout", 0.14)
    mb.box(b["Head"], (0, -0.0, 0.1 + snout / 2), (0.09, 0.07, snout), "fur", taper=(0.9, 0.85))
    mb.box(b["Head"], (0, 0.02, 0.11 + snout), (0.045, 0.035, 0.03), "nose")
    mb.box(b["Jaw"], (0, -0.02, 0.06 + snout / 2), (0.08, 0.03, snout), "belly")
    eyes = "glow" if "glow_eyes" in k else "eyes"
    for x in (0.05, -0.05):
        mb.box(b["Head"], (x, 0.05, 0.105), (0.03, 0.025, 0.02), eyes)
        if "floppy_ears" in k:
            mb.box(b["Head"], (x * 1.7, 0.0, 0.0), (0.03, 0.12, 0.07), "furdark", rot=(0, 0, 15 if x > 0 else -15))
        else:
            mb.box(b["Head"], (x * 1.1, 0.12, -0.01), (0.05, 0.09, 0.03), "furdark", taper=(1.0, 0.2), taper_z=(1.0, 0.5))
    for side in "LR":
        mb.box(b["FrontUpper" + side], (0, -0.12, 0.0), (0.08, 0.28, 0.1), "fur", taper=(0.8, 1.0))
        mb.box(b["FrontLower" + side], (0, -0.11, 0.0), (0.06, 0.23, 0.065), "fur")
        mb.box(b["FrontPaw" + side], (0, -0.02, 0.03), (0.075, 0.05, 0.11), "furdark")
        mb.box(b["HindUpper" + side], (0, -0.1, 0.02), (0.1, 0.28, 0.15), "fur", taper=(0.6, 1.0))
        mb.box(b["HindLower" + side], (0, -0.11, -0.01), (0.06, 0.23, 0.065), "fur")
        mb.box(b["HindPaw" + side], (0, -0.02, 0.03), (0.075, 0.05, 0.11), "furdark")
        if "claws" in k:
            mb.box(b["FrontPaw" + side], (0, -0.03, 0.1), (0.07, 0.02, 0.05), "nose")
    tail = kind.get("tail", 0.16)
    mb.box(b["Tail1"], (0, 0, -0.08), (0.07, 0.07, 0.17), "fur", taper=(1.0, 1.0))
    mb.box(b["Tail2"], (0, 0, -tail / 2), (0.08, 0.08, tail), "furdark", taper=(1.0, 1.0), taper_z=(1.0, 1.0))
    if "spikes" in k:
        for bone, z in (("Hips", -0.05), ("Spine", -0.02), ("Spine", 0.1), ("Chest", 0.05)):
            mb.box(b[bone], (0, 0.16, z), (0.05, 0.14, 0.06), "furdark", taper=(1.0, 0.15))


def stay(t):
    s = math.sin(2 * math.pi * t / 2.0)
    return P(Chest=(0, 0, 1.5 * s), Neck=(3 * s, 0, 0), Head=(0, 12 * math.sin(math.pi * t / 2.0), 0),
             Tail1=(-25, 15 * math.sin(2 * math.pi * t), 0), Tail2=(10, 10 * math.sin(2 * math.pi * t), 0),
             Hips=((0, 0, 0), (HIPS[0], HIPS[1] - 0.005 * (1 + s), HIPS[2])))


def gait(t, period, swing, pairs):
    """pairs: phase offsets of the legs (front L, front R, hind L, hind R) in turns."""
    p = 2 * math.pi * t / period
    out = {}
    for name, off in zip(("FrontUpperL", "FrontUpperR", "HindUpperL", "HindUpperR"), pairs):
        s = math.sin(p + 2 * math.pi * off)
        lower = name.replace("Upper", "Lower")
        out[name] = ((-swing * s, 0, 0), None)
        bend = max(0.0, math.cos(p + 2 * math.pi * off))
        out[lower] = ((25 * bend, 0, 0), None)
    return out, p


def walk(t):
    out, p = gait(t, 1.0, 22, (0.0, 0.5, 0.5, 0.0))
    out.update(P(Hips=((0, 0, 0), (HIPS[0], HIPS[1] + 0.015 * abs(math.sin(p)), HIPS[2])), Spine=(0, 3 * math.sin(p), 0),
                 Neck=(4 * math.sin(2 * p), 0, 0), Tail1=(-20, 12 * math.sin(p), 0)))
    return out


def run(t):
    out, p = gait(t, 0.5, 40, (0.0, 0.1, 0.5, 0.6))
    out.update(P(Hips=((8 * math.sin(p), 0, 0), (HIPS[0], HIPS[1] + 0.05 * math.sin(p), HIPS[2])),
                 Spine=(-10 * math.sin(p), 0, 0), Chest=(-6 * math.sin(p), 0, 0), Neck=(10 * math.sin(p), 0, 0),
                 Tail1=(5, 0, 0), Tail2=(5, 0, 0)))
    return out


CROUCH = P(Hips=((5, 0, 0), (HIPS[0], HIPS[1] - 0.08, HIPS[2] - 0.02)), Spine=(-4, 0, 0), Chest=(10, 0, 0),
           Neck=(28, 0, 0), Head=(-12, 0, 0), Jaw=(12, 0, 0),
           FrontUpperL=(-15, 0, 0), FrontUpperR=(-15, 0, 0), FrontLowerL=(-25, 0, 0), FrontLowerR=(-25, 0, 0),
           FrontPawL=(40, 0, 0), FrontPawR=(40, 0, 0),
           HindUpperL=(-30, 0, 0), HindUpperR=(-30, 0, 0), HindLowerL=(45, 0, 0), HindLowerR=(45, 0, 0),
           HindPawL=(-15, 0, 0), HindPawR=(-15, 0, 0), Tail1=(15, 0, 0))


def before_attack(t):
    pose = dict(CROUCH)
    pose["Jaw"] = ((10 + 6 * math.sin(2 * math.pi * t * 3), 0, 0), None)
    pose["Tail1"] = ((15, 8 * math.sin(2 * math.pi * t), 0), None)
    return pose


LUNGE = P(Hips=((-10, 0, 0), (HIPS[0], HIPS[1] + 0.06, HIPS[2] + 0.18)), Chest=(-10, 0, 0), Neck=(-20, 0, 0),
          Head=(-10, 0, 0), Jaw=(35, 0, 0), FrontUpperL=(-55, 0, 0), FrontUpperR=(-50, 0, 0),
          FrontLowerL=(-40, 0, 0), FrontLowerR=(-40, 0, 0), HindUpperL=(25, 0, 0), HindUpperR=(25, 0, 0))
BITE = lerp_pose(LUNGE, P(Neck=(25, 0, 0), Head=(10, 0, 0), Jaw=(0, 0, 0)), 1.0)


def attack(t, side=0):
    lunge = dict(LUNGE)
    bite = dict(BITE)
    if side:
        lunge["Neck"] = ((-20, 25 * side, 0), None)
        bite["Neck"] = ((20, -15 * side, 0), None)
    return keyed(t, [(0, CROUCH), (0.25, lunge), (0.4, bite), (0.7, CROUCH)])


def hit(t):
    flinch = P(Hips=((0, 0, 0), (HIPS[0], HIPS[1] - 0.04, HIPS[2] - 0.06)), Neck=(-25, 15, 0), Head=(-10, 0, 0),
               Jaw=(20, 0, 0), Tail1=(30, 0, 0))
    return keyed(t, [(0, stay(0)), (0.12, flinch), (0.4, stay(0))])


def fallen(side):
    return P(Hips=((0, 0, 90 * side), (HIPS[0] + 0.12 * side, 0.15, HIPS[2])), Spine=(0, 0, 5 * side), Neck=(-10, 0, 10 * side),
             Head=(0, 0, 10 * side), Jaw=(25, 0, 0), FrontUpperL=(-30, 0, 0), FrontUpperR=(-10, 0, 0),
             FrontLowerL=(-30, 0, 0), HindUpperL=(-20, 0, 0), HindLowerL=(30, 0, 0), Tail1=(0, 30 * side, 0))


def dying(side):
    return P(Hips=((0, 0, 40 * side), (HIPS[0] + 0.05 * side, HIPS[1] - 0.2, HIPS[2])), Neck=(20, 0, 0),
             FrontLowerL=(-60, 0, 0), FrontLowerR=(-60, 0, 0), HindLowerL=(50, 0, 0), HindLowerR=(50, 0, 0))


STAND = stay(0)
CLIPS = [
    ("Stay", 2.0, stay, True),
    ("Walk", 1.0, walk, True),
    ("Run", 0.5, run, True),
    ("Attack", 0.7, lambda t: attack(t, 0), False),
    ("Attack2", 0.7, lambda t: attack(t, 1), False),
    ("BeforeAttack", 1.0, before_attack, True),
    ("Hit", 0.4, hit, False),
    ("Death1", 1.2, lambda t: keyed(t, [(0, STAND), (0.45, dying(1)), (1.0, fallen(1))]), False),
    ("Death2", 1.2, lambda t: keyed(t, [(0, STAND), (0.45, dying(-1)), (1.0, fallen(-1))]), False),
]

KINDS = {
    "Wolf": {"scale": 1.0, "parts": {"mane"}, "snout": 0.15, "tail": 0.2,
             "colours": {"fur": (112, 110, 104), "furdark": (66, 64, 62), "belly": (170, 164, 150), "nose": (24, 22, 22),
                         "eyes": (200, 160, 60)}},
    "Dog": {"scale": 0.8, "parts": {"floppy_ears"}, "snout": 0.11, "tail": 0.12,
            "colours": {"fur": (140, 96, 58), "furdark": (84, 56, 34), "belly": (196, 170, 130), "nose": (26, 20, 18),
                        "eyes": (40, 30, 20)}},
    "ForestMonster": {"scale": 1.45, "parts": {"spikes", "glow_eyes", "claws", "mane"}, "snout": 0.17, "tail": 0.24,
                      "colours": {"fur": (58, 62, 52), "furdark": (30, 32, 28), "belly": (94, 84, 70), "nose": (200, 190, 170),
                                  "glow": (255, 196, 40), "eyes": (255, 196, 40)}},
}
