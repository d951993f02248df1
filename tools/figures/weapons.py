"""First-person weapons: the right forearm holding the weapon (and the left hand under a long gun),
seen by the weapon camera. Frame: glTF, the camera looks along +Z, +X is the left of the view."""
import math

import numpy as np

from people import keyed, P
from shapes import euler_matrix

BONES = [
    ("Arm", None, (-0.24, -0.33, 0.25)),
    ("Hand", "Arm", (0.0, 0.1, 0.3)),
    ("Support", None, (0.02, -0.36, 0.42)),
]
ROOT = "Arm"
ARM = BONES[0][2]


def arm(mb, b, support):
    mb.box(b["Arm"], (0, 0.03, 0.12), (0.085, 0.085, 0.3), "sleeve", rot=(-10, 0, 0))
    mb.box(b["Arm"], (0, 0.055, 0.27), (0.075, 0.075, 0.07), "skin", rot=(-10, 0, 0))
    mb.box(b["Hand"], (0, 0, 0.01), (0.08, 0.09, 0.1), "skin")
    mb.box(b["Hand"], (0.03, 0.03, 0.04), (0.03, 0.03, 0.06), "skin")
    if support:
        mb.box(b["Support"], (0, 0, -0.1), (0.08, 0.08, 0.26), "sleeve", rot=(-15, -25, 0))
        mb.box(b["Support"], (0, 0.03, 0.04), (0.085, 0.06, 0.1), "skin")


UP = (40, 0, -15)  # melee weapons lean forward out of the fist, toward the middle of the view


def along(distance, offset=(0, 0, 0)):
    """A point `distance` up the weapon's axis from the fist, moved by `offset` in the weapon's frame."""
    m = euler_matrix(UP)
    return tuple(m @ np.array([offset[0], distance + offset[1], offset[2]]))


def melee_head(mb, b, kind):
    h = b["Hand"]

    def rod(start, length, radius, role, sides=8):
        mb.prism(h, along(start + length / 2), radius, length, role, sides=sides, rot=UP)

    def block(at, size, role, offset=(0, 0, 0), rot=(0, 0, 0), **kw):
        mb.box(h, along(at, offset), size, role, rot=tuple(a + r for a, r in zip(UP, rot)), **kw)

    if kind == "pipe":
        rod(-0.08, 0.7, 0.024, "metal")
        rod(0.58, 0.05, 0.031, "metal")
        rod(-0.07, 0.14, 0.03, "grip")
    elif kind == "crowbar":
        rod(-0.08, 0.68, 0.018, "metal", sides=6)
        block(0.62, (0.03, 0.03, 0.12), "metal", offset=(0, 0, 0.04), rot=(20, 0, 0))
        rod(-0.07, 0.14, 0.022, "accent", sides=6)
    elif kind == "axe":
        rod(-0.08, 0.62, 0.022, "wood", sides=6)
        block(0.46, (0.02, 0.14, 0.16), "metal", offset=(0, 0, 0.07))
    elif kind == "sledgehammer":
        rod(-0.08, 0.66, 0.022, "wood", sides=6)
        block(0.58, (0.08, 0.09, 0.22), "metal")
    elif kind == "knife":
        block(0.0, (0.03, 0.12, 0.03), "grip")
        block(0.15, (0.008, 0.17, 0.035), "metal", taper=(1.0, 0.3), taper_z=(1.0, 0.5))
    elif kind == "machete":
        block(0.0, (0.03, 0.13, 0.035), "grip")
        block(0.29, (0.008, 0.45, 0.06), "metal", offset=(0, 0, 0.01), taper=(1.0, 1.3))
    elif kind == "backsword":
        block(0.0, (0.03, 0.14, 0.03), "grip")
        block(0.08, (0.12, 0.02, 0.03), "metal")
        block(0.39, (0.01, 0.6, 0.045), "metal", taper=(1.0, 0.7))


def gun(mb, b, kind):
    h = b["Hand"]
    if kind == "pistol":
        mb.box(h, (0, 0.03, 0.0), (0.035, 0.11, 0.05), "grip", rot=(15, 0, 0))
        mb.box(h, (0, 0.1, 0.07), (0.035, 0.045, 0.2), "metal")
        mb.prism(h, (0, 0.11, 0.19), 0.01, 0.03, "weapon", sides=6, rot=(90, 0, 0))
    elif kind in ("rifle", "shotgun"):
        barrel = 0.75 if kind == "rifle" else 0.6
        mb.box(h, (0, 0.03, -0.12), (0.045, 0.09, 0.3), "wood")
        mb.box(h, (0, 0.08, 0.1), (0.05, 0.07, 0.3), "metal")
        mb.box(h, (0, 0.055, 0.22), (0.05, 0.05, 0.25), "wood")
        mb.prism(h, (0, 0.1, 0.25 + barrel / 2), 0.014 if kind == "rifle" else 0.02, barrel, "weapon", sides=6, rot=(90, 0, 0))
        if kind == "shotgun":
            mb.prism(h, (0, 0.07, 0.25 + barrel / 2), 0.02, barrel, "weapon", sides=6, rot=(90, 0, 0))
        else:
            mb.box(h, (0, 0.135, 0.1), (0.025, 0.03, 0.14), "weapon")
    elif kind == "crossbow":
        mb.box(h, (0, 0.05, 0.1), (0.05, 0.06, 0.5), "wood")
        mb.box(h, (0, 0.07, 0.33), (0.6, 0.03, 0.04), "wood", taper=(1.0, 1.0))
        mb.box(h, (0, 0.08, 0.2), (0.52, 0.006, 0.006), "string", rot=(0, 0, 0))
    elif kind == "bow":
        for y, rot in ((0.2, -12), (-0.2, 12)):
            mb.box(h, (0, y, 0.04), (0.025, 0.4, 0.03), "wood", rot=(rot, 0, 0), taper=(1.0, 0.6) if y > 0 else (0.6, 1.0))
        mb.box(h, (0, 0.0, 0.0), (0.035, 0.12, 0.04), "grip")
        mb.box(h, (0, 0, -0.05), (0.004, 0.76, 0.004), "string")


# The arrow on the bow and the bolt on the crossbow are meshes of their own, so that the shot can
# take them off the weapon: kind -> (mesh name, where its middle sits from the hand).
NOCKED = {"bow": ("Arrow", (0, 0.0, 0.1)), "crossbow": ("Bolt", (0, 0.085, 0.25))}


def nocked(mb, kind):
    """The arrow or bolt alone, around its middle, its head toward +Z."""
    if kind == "bow":
        mb.box(0, (0, 0, 0), (0.008, 0.008, 0.55), "wood")
        mb.box(0, (0, 0, 0.29), (0.018, 0.018, 0.04), "metal")
        mb.box(0, (0, 0, -0.24), (0.03, 0.002, 0.06), "accent")
        mb.box(0, (0, 0, -0.24), (0.002, 0.03, 0.06), "accent")
    else:
        mb.box(0, (0, 0, 0), (0.01, 0.01, 0.3), "wood")
        mb.box(0, (0, 0, 0.165), (0.02, 0.02, 0.035), "metal")
        mb.box(0, (0, 0, -0.12), (0.024, 0.002, 0.04), "accent")


def idle(t):
    s = math.sin(2 * math.pi * t / 2.0)
    return P(Arm=((1.5 * s, 0, 0), (ARM[0], ARM[1] + 0.004 * s, ARM[2])))


def walk(t, period=0.8, amount=0.012):
    p = 2 * math.pi * t / period
    return P(Arm=((2 * math.sin(p), 2 * math.sin(p / 2), 0),
                  (ARM[0] + amount * math.sin(p / 2), ARM[1] + amount * abs(math.cos(p / 2)), ARM[2])),
             Support=((0, 0, 0), (BONES[2][2][0] + amount * math.sin(p / 2), BONES[2][2][1] + amount * abs(math.cos(p / 2)), BONES[2][2][2])))


def run(t):
    pose = walk(t, 0.5, 0.03)
    pose["Arm"] = ((12, 8 * math.sin(2 * math.pi * t / 0.5), 0), pose["Arm"][1])
    return pose


REST = idle(0)


def swing(t):
    wind = P(Arm=((-30, -20, -10), (ARM[0] - 0.04, ARM[1] + 0.12, ARM[2] - 0.08)), Hand=(-30, 0, 0))
    strike = P(Arm=((0, 40, 10), (ARM[0] + 0.16, ARM[1] + 0.06, ARM[2] + 0.1)), Hand=(20, 0, 0))
    return keyed(t, [(0, REST), (0.22, wind), (0.36, strike), (0.7, REST)])


def stab(t):
    back = P(Arm=((-10, 0, 0), (ARM[0], ARM[1] + 0.03, ARM[2] - 0.08)), Hand=(40, 0, 0))
    thrust = P(Arm=((-5, 10, 0), (ARM[0] + 0.06, ARM[1] + 0.05, ARM[2] + 0.22)), Hand=(70, 0, 0))
    return keyed(t, [(0, REST), (0.15, back), (0.28, thrust), (0.5, REST)])


def inspect(t):
    low = P(Arm=((25, -20, 0), (ARM[0] + 0.08, ARM[1] - 0.08, ARM[2])), Hand=(0, 0, 70))
    tap = P(Arm=((28, -20, 0), (ARM[0] + 0.08, ARM[1] - 0.1, ARM[2])), Hand=(10, 0, 80))
    return keyed(t, [(0, REST), (0.3, low), (0.55, tap), (0.75, low), (1.2, REST)])


def recoil(t):
    kick = P(Arm=((-14, 0, 0), (ARM[0], ARM[1] + 0.02, ARM[2] - 0.07)), Support=((-10, 0, 0), (BONES[2][2][0], BONES[2][2][1] + 0.02, BONES[2][2][2] - 0.07)))
    return keyed(t, [(0, REST), (0.06, kick), (0.5, REST)])


def draw(t):
    pull = P(Arm=((0, 0, 0), (ARM[0], ARM[1], ARM[2] - 0.04)), Support=((0, 0, 0), (BONES[2][2][0], BONES[2][2][1], BONES[2][2][2] - 0.2)))
    return keyed(t, [(0, REST), (0.3, pull), (0.45, REST), (0.7, REST)])


def rack(t):
    tilt = P(Arm=((10, 0, 30), (ARM[0] + 0.05, ARM[1] - 0.04, ARM[2])), Support=((20, 0, 0), (BONES[2][2][0], BONES[2][2][1] - 0.05, BONES[2][2][2] - 0.1)))
    pull = P(Arm=((10, 0, 30), (ARM[0] + 0.05, ARM[1] - 0.04, ARM[2])), Support=((20, 0, 0), (BONES[2][2][0], BONES[2][2][1] - 0.03, BONES[2][2][2] - 0.2)))
    return keyed(t, [(0, REST), (0.25, tilt), (0.5, pull), (0.7, tilt), (1.0, REST)])


def clips(attack, fix, attack_length, fix_length):
    return [("Idle", 2.0, idle, True), ("Walk", 0.8, walk, True), ("Run", 0.5, run, True),
            ("Attack", attack_length, attack, False), ("Fix", fix_length, fix, False)]


ARMS = {"sleeve": (72, 66, 58), "skin": (214, 170, 140), "metal": (128, 130, 136), "wood": (116, 80, 48),
        "grip": (40, 36, 34), "weapon": (38, 38, 42), "accent": (150, 40, 30), "string": (210, 200, 180)}

# item id -> (kind, melee or ranged, support hand)
ITEMS = {
    "weapon_pipe": ("pipe", "melee"),
    "MeleeCrowbar": ("crowbar", "melee"),
    "MeleeAxe": ("axe", "melee"),
    "MeleeSledgehammer": ("sledgehammer", "melee"),
    "MeleeKnife": ("knife", "melee"),
    "MeleeMachete": ("machete", "melee"),
    "MeleeBacksword": ("backsword", "melee"),
    "RangedPistol": ("pistol", "ranged"),
    "RangedRifle": ("rifle", "ranged"),
    "RangedShotgun": ("shotgun", "ranged"),
    "RangedCrossbow": ("crossbow", "ranged"),
    "RangedBow": ("bow", "ranged"),
}
