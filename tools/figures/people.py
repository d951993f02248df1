"""The people: one skeleton and one set of clips, outfits that differ in colours and a few parts."""
import math

from animation import lerp_pose, smooth

# name, parent, translation (glTF frame: +X is the figure's left)
BONES = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 0.12, 0)),
    ("Chest", "Spine", (0, 0.2, 0)),
    ("Neck", "Chest", (0, 0.2, 0)),
    ("Head", "Neck", (0, 0.08, 0)),
    ("UpperArmL", "Chest", (0.2, 0.15, 0)),
    ("LowerArmL", "UpperArmL", (0, -0.28, 0)),
    ("HandL", "LowerArmL", (0, -0.25, 0)),
    ("UpperArmR", "Chest", (-0.2, 0.15, 0)),
    ("LowerArmR", "UpperArmR", (0, -0.28, 0)),
    ("HandR", "LowerArmR", (0, -0.25, 0)),
    ("UpperLegL", "Hips", (0.095, -0.04, 0)),
    ("LowerLegL", "UpperLegL", (0, -0.43, 0)),
    ("FootL", "LowerLegL", (0, -0.42, 0)),
    ("UpperLegR", "Hips", (-0.095, -0.04, 0)),
    ("LowerLegR", "UpperLegR", (0, -0.43, 0)),
    ("FootR", "LowerLegR", (0, -0.42, 0)),
]
ROOT = "Hips"
HIPS = BONES[0][2]


def body(mb, b, outfit):
    """Adds the body parts of `outfit` to the mesh builder; b maps bone names to indices."""
    parts = outfit.get("parts", set())
    sleeve = "sleeve" if "long_sleeves" in parts else "skin"
    mb.box(b["Hips"], (0, -0.01, 0), (0.33, 0.17, 0.2), "trousers")
    mb.box(b["Hips"], (0, 0.06, 0), (0.34, 0.04, 0.21), "belt")
    mb.box(b["Spine"], (0, 0.1, 0), (0.31, 0.2, 0.19), "shirt", taper=(0.95, 1.0))
    mb.box(b["Chest"], (0, 0.1, 0), (0.38, 0.22, 0.22), "shirt", taper=(0.9, 1.0))
    mb.box(b["Chest"], (0, 0.2, 0), (0.3, 0.04, 0.18), "shirt")
    mb.box(b["Neck"], (0, 0.03, 0), (0.09, 0.09, 0.09), "skin")
    # head, face and hair
    mb.box(b["Head"], (0, 0.12, 0), (0.2, 0.23, 0.22), "skin", taper=(0.85, 1.0))
    mb.box(b["Head"], (0.045, 0.14, 0.112), (0.035, 0.03, 0.01), "eyes")
    mb.box(b["Head"], (-0.045, 0.14, 0.112), (0.035, 0.03, 0.01), "eyes")
    mb.box(b["Head"], (0, 0.1, 0.115), (0.03, 0.05, 0.03), "skin")
    mb.box(b["Head"], (0, 0.05, 0.112), (0.07, 0.015, 0.01), "nose")
    if "long_hair" in parts:
        mb.box(b["Head"], (0, 0.16, -0.04), (0.22, 0.2, 0.18), "hair")
        mb.box(b["Head"], (0, 0.02, -0.1), (0.2, 0.2, 0.06), "hair")
    elif "headscarf" not in parts:
        mb.box(b["Head"], (0, 0.22, -0.01), (0.21, 0.06, 0.23), "hair")
        mb.box(b["Head"], (0, 0.15, -0.1), (0.21, 0.14, 0.04), "hair")
    if "beard" in parts:
        mb.box(b["Head"], (0, 0.04, 0.1), (0.17, 0.08, 0.05), "hair")
    # arms
    for side in "LR":
        mb.box(b["UpperArm" + side], (0, -0.13, 0), (0.1, 0.28, 0.1), "shirt")
        mb.box(b["LowerArm" + side], (0, -0.12, 0), (0.085, 0.25, 0.085), sleeve, taper=(0.85, 1.0))
        mb.box(b["Hand" + side], (0, -0.06, 0.005), (0.075, 0.11, 0.05), "skin")
        mb.box(b["UpperLeg" + side], (0, -0.21, 0), (0.13, 0.44, 0.14), "trousers", taper=(0.85, 1.0))
        mb.box(b["LowerLeg" + side], (0, -0.13, 0), (0.11, 0.28, 0.12), "trousers", taper=(0.9, 1.0))
        mb.box(b["LowerLeg" + side], (0, -0.34, 0), (0.115, 0.16, 0.125), "boots")
        mb.box(b["Foot" + side], (0, -0.02, 0.04), (0.11, 0.08, 0.23), "boots")
    # outfit pieces
    if "vest" in parts:
        mb.box(b["Chest"], (0, 0.08, 0), (0.4, 0.25, 0.235), "vest", taper=(0.92, 1.0))
        mb.box(b["Spine"], (0, 0.12, 0), (0.33, 0.17, 0.205), "vest")
    if "plate" in parts:
        mb.box(b["Chest"], (0, 0.08, 0.01), (0.41, 0.27, 0.25), "vest")
        mb.box(b["Chest"], (0, 0.06, 0.13), (0.22, 0.1, 0.03), "belt")
        mb.box(b["Spine"], (0, 0.12, 0), (0.34, 0.17, 0.215), "vest")
    if "coat" in parts:
        mb.box(b["Chest"], (0, 0.09, 0), (0.41, 0.25, 0.245), "coat", taper=(0.95, 1.0))
        mb.box(b["Spine"], (0, 0.1, 0), (0.35, 0.21, 0.22), "coat")
        mb.box(b["Hips"], (0, -0.05, 0), (0.37, 0.22, 0.23), "coat", taper=(1.05, 1.0))
        for side in "LR":
            mb.box(b["UpperLeg" + side], (0, -0.17, -0.01), (0.16, 0.3, 0.17), "coat", taper=(1.05, 1.0))
            mb.box(b["UpperArm" + side], (0, -0.13, 0), (0.11, 0.29, 0.11), "coat")
        mb.box(b["Chest"], (0, 0.2, 0), (0.33, 0.05, 0.2), "accent")
    if "dress" in parts:
        mb.box(b["Hips"], (0, -0.12, 0), (0.4, 0.36, 0.28), "trousers", taper=(1.25, 0.95))
        for side in "LR":
            mb.box(b["UpperLeg" + side], (0, -0.26, 0), (0.15, 0.3, 0.16), "trousers", taper=(1.0, 1.0))
    if "scarf" in parts:
        mb.box(b["Neck"], (0, 0.02, 0), (0.16, 0.07, 0.16), "scarf")
    if "bandana" in parts:
        mb.box(b["Head"], (0, 0.06, 0.04), (0.215, 0.1, 0.17), "scarf")
    if "bag" in parts:
        mb.box(b["Chest"], (0, 0.05, -0.16), (0.26, 0.3, 0.12), "bag")
        mb.box(b["Chest"], (0.1, 0.1, 0.0), (0.04, 0.3, 0.24), "belt", rot=(0, 0, -25))
    # headgear
    cap = outfit.get("cap")
    if cap == "cap":
        mb.box(b["Head"], (0, 0.25, 0), (0.225, 0.07, 0.235), "cap")
        mb.box(b["Head"], (0, 0.225, 0.14), (0.2, 0.015, 0.08), "cap")
    elif cap == "helmet":
        mb.box(b["Head"], (0, 0.24, 0), (0.25, 0.1, 0.26), "cap", taper=(1.0, 0.8))
        mb.box(b["Head"], (0, 0.19, 0), (0.27, 0.03, 0.28), "cap")
    elif cap == "peaked":
        mb.box(b["Head"], (0, 0.25, 0), (0.22, 0.05, 0.23), "accent")
        mb.box(b["Head"], (0, 0.3, 0.01), (0.26, 0.06, 0.28), "cap", taper=(0.85, 1.0))
        mb.box(b["Head"], (0, 0.235, 0.15), (0.2, 0.015, 0.07), "belt")
    elif cap == "hat":
        mb.box(b["Head"], (0, 0.24, 0), (0.38, 0.02, 0.38), "cap")
        mb.box(b["Head"], (0, 0.29, 0), (0.22, 0.09, 0.22), "cap", taper=(1.0, 0.9))
        mb.box(b["Head"], (0, 0.255, 0), (0.225, 0.02, 0.225), "accent")
    elif cap == "hood":
        mb.box(b["Head"], (0, 0.15, -0.02), (0.25, 0.28, 0.26), "cap", taper=(1.0, 0.8))
    elif cap == "headscarf":
        mb.box(b["Head"], (0, 0.17, -0.02), (0.23, 0.19, 0.245), "scarf", taper=(1.0, 0.85))
        mb.box(b["Head"], (0, 0.06, -0.11), (0.15, 0.12, 0.04), "scarf")
    elif cap == "beanie":
        mb.box(b["Head"], (0, 0.23, 0), (0.22, 0.09, 0.235), "cap", taper=(1.0, 0.8))
    # held weapon
    held = outfit.get("held")
    if held == "baton":
        mb.prism(b["HandR"], (0, -0.08, 0.12), 0.022, 0.5, "weapon", rot=(90, 0, 0))
    elif held == "axe":
        mb.prism(b["HandR"], (0, -0.08, 0.16), 0.02, 0.55, "wood", rot=(90, 0, 0))
        mb.box(b["HandR"], (0, -0.05, 0.38), (0.02, 0.14, 0.09), "metal")
    elif held == "pipe":
        mb.prism(b["HandR"], (0, -0.08, 0.16), 0.025, 0.6, "metal", rot=(90, 0, 0))
    elif held == "knife":
        mb.box(b["HandR"], (0, -0.08, 0.12), (0.012, 0.03, 0.22), "metal")


# ---- poses and clips ----------------------------------------------------------------------------

def P(**bones):
    return {k: (v if isinstance(v, tuple) and len(v) == 2 and isinstance(v[0], tuple) else (v, None))
            for k, v in bones.items()}


def hips_at(y=0.0, z=0.0, x=0.0):
    return (HIPS[0] + x, HIPS[1] + y, HIPS[2] + z)


def stay(t):
    s = math.sin(2 * math.pi * t / 2.0)
    return P(Hips=((0, 0, 0), hips_at(-0.005 * (1 + s))), Chest=(1.5 * s, 0, 0), Head=(0, 4 * math.sin(math.pi * t / 2.0), 0),
             UpperArmL=(0, 0, 4 + s), UpperArmR=(0, 0, -4 - s), LowerArmL=(-6, 0, 0), LowerArmR=(-6, 0, 0))


def walk(t, period=1.0, swing=26, arm=22):
    p = 2 * math.pi * t / period
    s, c = math.sin(p), math.cos(p)
    bob = 0.03 * (1 - abs(c))
    knee_l = 8 + 30 * max(0.0, math.sin(p - 0.9))
    knee_r = 8 + 30 * max(0.0, math.sin(p + math.pi - 0.9))
    return P(Hips=((0, 4 * s, 0), hips_at(-0.03 + bob)), Spine=(3, -3 * s, 0), Chest=(0, -5 * s, 0),
             UpperLegL=(-swing * s, 0, 0), UpperLegR=(swing * s, 0, 0), LowerLegL=(knee_l, 0, 0), LowerLegR=(knee_r, 0, 0),
             FootL=(swing * 0.4 * s, 0, 0), FootR=(-swing * 0.4 * s, 0, 0),
             UpperArmL=(arm * s, 0, 5), UpperArmR=(-arm * s, 0, -5), LowerArmL=(-15, 0, 0), LowerArmR=(-15, 0, 0))


def run(t):
    pose = walk(t, period=0.66, swing=44, arm=45)
    p = 2 * math.pi * t / 0.66
    bob = 0.06 * abs(math.sin(p))
    pose["Hips"] = ((0, 6 * math.sin(p), 0), hips_at(-0.06 + bob))
    pose["Spine"] = ((12, 0, 0), None)
    pose["LowerArmL"] = ((-75, 0, 0), None)
    pose["LowerArmR"] = ((-75, 0, 0), None)
    pose["LowerLegL"] = ((15 + 60 * max(0.0, math.sin(p - 0.8)), 0, 0), None)
    pose["LowerLegR"] = ((15 + 60 * max(0.0, math.sin(p + math.pi - 0.8)), 0, 0), None)
    return pose


GUARD = P(Hips=((0, 0, 0), hips_at(-0.06)), Spine=(8, 10, 0), Chest=(0, 10, 0), Head=(0, -18, 0),
          UpperArmL=(-45, 0, 10), LowerArmL=(-80, 0, 0), UpperArmR=(-35, 0, -15), LowerArmR=(-75, 0, 0),
          UpperLegL=(-20, 0, 6), LowerLegL=(25, 0, 0), FootL=(-5, 0, 0), UpperLegR=(12, 0, -6), LowerLegR=(18, 0, 0), FootR=(-28, 0, 0))


def before_attack(t):
    pose = dict(GUARD)
    b = math.sin(2 * math.pi * t)
    pose["Hips"] = ((0, 0, 0), hips_at(-0.06 - 0.015 * b))
    return pose


def keyed(t, keys):
    """keys: list of (time, pose); eased between neighbours, held past the ends."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            return lerp_pose(a, b, smooth((t - t0) / (t1 - t0)))
    return keys[-1][1]


def attack_overhead(t):
    wind = lerp_pose(GUARD, P(UpperArmR=(-165, 0, -10), LowerArmR=(-40, 0, 0), Spine=(-6, 15, 0), Chest=(-5, 15, 0)), 1.0)
    strike = lerp_pose(GUARD, P(UpperArmR=(-40, 0, 5), LowerArmR=(-5, 0, 0), Spine=(22, -15, 0), Chest=(10, -10, 0),
                                Hips=((0, 0, 0), hips_at(-0.1, 0.05))), 1.0)
    return keyed(t, [(0, GUARD), (0.3, wind), (0.45, strike), (0.8, GUARD)])


def attack_swing(t):
    wind = lerp_pose(GUARD, P(UpperArmR=(-80, 0, -75), LowerArmR=(-30, 0, 0), Spine=(5, 35, 0), Chest=(0, 30, 0)), 1.0)
    strike = lerp_pose(GUARD, P(UpperArmR=(-85, 0, 30), LowerArmR=(-10, 0, 0), Spine=(10, -35, 0), Chest=(5, -30, 0)), 1.0)
    return keyed(t, [(0, GUARD), (0.28, wind), (0.45, strike), (0.8, GUARD)])


def hit(t):
    flinch = P(Hips=((0, 0, 0), hips_at(-0.03, -0.05)), Spine=(-18, 0, 5), Chest=(-8, 0, 0), Head=(-20, 10, 0),
               UpperArmL=(-20, 0, 30), UpperArmR=(-20, 0, -30), LowerArmL=(-40, 0, 0), LowerArmR=(-40, 0, 0),
               LowerLegL=(10, 0, 0), LowerLegR=(10, 0, 0))
    return keyed(t, [(0, stay(0)), (0.12, flinch), (0.45, stay(0))])


SIT = P(Hips=((-8, 0, 0), hips_at(-0.78, -0.05)), Spine=(4, 0, 0), Chest=(6, 0, 0), Head=(8, 0, 0),
        UpperLegL=(-82, 0, 6), UpperLegR=(-82, 0, -6), LowerLegL=(22, 0, 0), LowerLegR=(22, 0, 0),
        FootL=(-5, 0, 0), FootR=(-5, 0, 0),
        UpperArmL=(-25, 0, 8), UpperArmR=(-25, 0, -8), LowerArmL=(-35, 0, 0), LowerArmR=(-35, 0, 0))
CROUCH = P(Hips=((0, 0, 0), hips_at(-0.45, -0.12)), Spine=(30, 0, 0), Chest=(10, 0, 0),
           UpperLegL=(-95, 0, 8), UpperLegR=(-95, 0, -8), LowerLegL=(120, 0, 0), LowerLegR=(120, 0, 0),
           FootL=(-25, 0, 0), FootR=(-25, 0, 0), UpperArmL=(-40, 0, 10), UpperArmR=(-40, 0, -10))
LIE = P(Hips=((-90, 0, 0), hips_at(-0.83, -0.1)), Head=(0, 0, 25),
        UpperArmL=(0, 0, 12), UpperArmR=(0, 0, -12), LowerArmL=(-20, 0, 0), LowerArmR=(-20, 0, 0),
        UpperLegL=(-4, 0, 3), UpperLegR=(-4, 0, -3), LowerLegL=(8, 0, 0), LowerLegR=(8, 0, 0), FootL=(-60, 0, 0), FootR=(-60, 0, 0))
DEAD = P(Hips=((-90, 0, 0), hips_at(-0.83, -0.55)), Head=(0, 0, -35),
         UpperArmL=(0, 0, 75), UpperArmR=(-30, 0, -60), LowerArmL=(-25, 0, 0), LowerArmR=(-5, 0, 0),
         UpperLegL=(-30, 0, 10), LowerLegL=(55, 0, 0), UpperLegR=(0, 0, -10), LowerLegR=(5, 0, 0), FootL=(-40, 0, 0), FootR=(-70, 0, 0))
DYING = P(Hips=((-35, 0, 0), hips_at(-0.35, -0.25)), Spine=(-15, 0, 0), Head=(-25, 0, 0),
          UpperLegL=(-35, 0, 5), LowerLegL=(60, 0, 0), UpperLegR=(-10, 0, 0), LowerLegR=(30, 0, 0),
          UpperArmL=(-60, 0, 50), UpperArmR=(-70, 0, -40))


def breathing(pose, t, period, amount):
    out = dict(pose)
    e, p = out.get("Chest", ((0, 0, 0), None))
    out["Chest"] = ((e[0] + amount * math.sin(2 * math.pi * t / period), e[1], e[2]), p)
    return out


STAND = stay(0)
CLIPS = [
    # name, length, function, loop
    ("Stay", 2.0, stay, True),
    ("Walk", 1.0, walk, True),
    ("Run", 0.66, run, True),
    ("Attack1", 0.8, attack_overhead, False),
    ("Attack2", 0.8, attack_swing, False),
    ("BeforeAttack", 1.0, before_attack, True),
    ("Hit", 0.45, hit, False),
    ("Death", 1.4, lambda t: keyed(t, [(0, STAND), (0.45, DYING), (1.0, DEAD)]), False),
    ("StartSitting", 1.2, lambda t: keyed(t, [(0, STAND), (0.55, CROUCH), (1.2, SIT)]), False),
    ("Sitting", 3.0, lambda t: breathing(SIT, t, 3.0, 2.0), True),
    ("EndSitting", 1.2, lambda t: keyed(t, [(0, SIT), (0.65, CROUCH), (1.2, STAND)]), False),
    ("StartSleeping", 2.0, lambda t: keyed(t, [(0, STAND), (0.6, CROUCH), (1.1, SIT), (2.0, LIE)]), False),
    ("Sleeping", 4.0, lambda t: breathing(LIE, t, 4.0, 3.0), True),
    ("EndSleeping", 2.0, lambda t: keyed(t, [(0, LIE), (0.8, SIT), (1.4, CROUCH), (2.0, STAND)]), False),
]

# ---- outfits ------------------------------------------------------------------------------------

SKIN = [(224, 180, 150), (198, 150, 115), (165, 120, 90)]
BASE = {"eyes": (30, 26, 24), "nose": (120, 70, 60), "metal": (120, 122, 128), "wood": (110, 75, 45),
        "weapon": (40, 40, 44), "belt": (60, 42, 30), "boots": (45, 35, 30), "hair": (70, 50, 35)}


def colours(**over):
    c = dict(BASE)
    c["skin"] = SKIN[0]
    c.update(over)
    c.setdefault("sleeve", c.get("shirt", (200, 200, 200)))
    return c


OUTFITS = {
    # camp guards: grey-blue uniform, black vest, navy cap, baton
    "Guard": {"parts": {"vest", "long_sleeves"}, "cap": "cap", "held": "baton",
              "colours": colours(shirt=(96, 112, 134), trousers=(52, 60, 78), vest=(32, 34, 38), cap=(34, 44, 76),
                                 hair=(50, 40, 30))},
    # soldiers: olive, plate carrier, helmet
    "Soldier": {"parts": {"plate", "long_sleeves", "bag"}, "cap": "helmet", "held": "axe",
                "colours": colours(shirt=(92, 104, 62), trousers=(78, 86, 54), vest=(118, 112, 78), cap=(66, 74, 46),
                                   bag=(90, 84, 60), skin=SKIN[1], boots=(58, 44, 32))},
    # raiders: dark leather, red bandana over the face, hood
    "Raider": {"parts": {"bandana", "long_sleeves", "beard"}, "cap": "hood", "held": "pipe",
               "colours": colours(shirt=(74, 50, 40), trousers=(36, 34, 36), cap=(48, 44, 42), scarf=(150, 32, 28),
                                  skin=SKIN[2], hair=(40, 30, 24))},
    # the trader: cream shirt, green vest, wide hat, bag
    "Trader": {"parts": {"vest", "bag", "beard"}, "cap": "hat",
               "colours": colours(shirt=(214, 200, 160), trousers=(96, 70, 48), vest=(52, 104, 60), cap=(110, 80, 50),
                                  accent=(160, 40, 30), bag=(130, 95, 60), hair=(120, 110, 100))},
    # the commandant: long dark green coat, peaked cap with a red band
    "Commandant": {"parts": {"coat", "long_sleeves"}, "cap": "peaked",
                   "colours": colours(shirt=(40, 60, 44), trousers=(34, 46, 36), coat=(38, 58, 42), cap=(36, 54, 40),
                                      accent=(170, 30, 30), belt=(30, 24, 20), boots=(18, 16, 16), skin=SKIN[1])},
    # villagers: linen shirt, brown trousers, no cap
    "Villager": {"parts": {"scarf"}, "cap": "beanie",
                 "colours": colours(shirt=(190, 176, 140), trousers=(104, 80, 58), scarf=(140, 120, 70), cap=(96, 60, 50))},
    "VillagerWoman": {"parts": {"dress", "long_sleeves", "long_hair"}, "cap": "headscarf",
                      "colours": colours(shirt=(170, 110, 110), trousers=(90, 60, 80), scarf=(200, 170, 90),
                                         hair=(110, 70, 40), skin=SKIN[0])},
}
