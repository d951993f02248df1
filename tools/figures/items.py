#!/usr/bin/python3
"""Ground models and inventory icons of the items: each item's low-poly model lying on the ground
(assets/Models/Items/<id>.glb, drawn by the item template's mesh renderer, with a box collider
around it) and a 128 x 128 icon rendered from the same model (assets/Models/Items/Icons/<id>.png).
Patches each item template under assets/Items to name them; running it again changes nothing.

    /usr/bin/python3 tools/figures/items.py [--assets DIR]
"""
import argparse
import math
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import weapons  # noqa: E402
from gltf_writer import write_glb, write_png  # noqa: E402
from shapes import ROLES, MeshBuilder, palette_pixels  # noqa: E402

COLOURS = dict(weapons.ARMS)
COLOURS.update({
    "cap": (70, 90, 60), "vest": (60, 62, 66), "belt": (60, 42, 30), "coat": (90, 70, 50), "shirt": (150, 120, 90),
    "trousers": (100, 90, 70), "fur": (190, 150, 90), "furdark": (150, 40, 36), "belly": (230, 220, 200),
    "nose": (200, 40, 40), "glow": (230, 190, 70), "eyes": (30, 30, 30), "hair": (110, 160, 70), "boots": (60, 50, 40),
    "scarf": (40, 90, 40), "bag": (140, 110, 70), "skin": (214, 170, 140), "sleeve": (72, 66, 58),
})


def rotation_to(a, b):
    """The rotation matrix turning unit vector a onto unit vector b."""
    a = a / np.linalg.norm(a)
    b = b / np.linalg.norm(b)
    v = np.cross(a, b)
    c = float(np.dot(a, b))
    if np.linalg.norm(v) < 1e-9:
        return np.identity(3) if c > 0 else np.diag([1.0, -1.0, -1.0])
    vx = np.array([[0, -v[2], v[1]], [v[2], 0, -v[0]], [-v[1], v[0], 0]])
    return np.identity(3) + vx + vx @ vx * (1 / (1 + c))


def melee(kind):
    def build(mb):
        weapons.melee_head(mb, {"Hand": 0}, kind)
        return rotation_to(np.array(weapons.along(1.0)) - np.array(weapons.along(0.0)), np.array([1.0, 0, 0]))
    return build


def gun(kind):
    def build(mb):
        weapons.gun(mb, {"Hand": 0}, kind)
        if kind == "bow":  # upright in the hand: laid flat, its string toward the viewer
            return np.array([[1.0, 0, 0], [0, 0, -1.0], [0, 1.0, 0]])
        return np.array([[0, 0, 1.0], [0, 1.0, 0], [-1.0, 0, 0]])  # the barrel across the view
    return build


def crate(size, role, lid=None, band=None):
    def build(mb):
        mb.box(0, (0, size[1] / 2, 0), size, role)
        if lid:
            mb.box(0, (0, size[1] + 0.006, 0), (size[0] * 1.02, 0.012, size[2] * 1.02), lid)
        if band:
            mb.box(0, (0, size[1] / 2, 0), (size[0] * 1.01, size[1] * 0.3, size[2] * 1.01), band)
        return None
    return build


def ammo(role, count, length, radius, tip):
    def build(mb):
        for i in range(count):
            x = (i - (count - 1) / 2) * radius * 2.6
            mb.prism(0, (x, radius, 0), radius, length, role, sides=6, rot=(90, 0, 0))
            mb.prism(0, (x, radius, length / 2 + 0.01), radius * 0.7, 0.02, tip, sides=6, rot=(90, 0, 0))
        return None
    return build


def arrows(role, count, length):
    def build(mb):
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.02
            mb.box(0, (x, 0.006, 0), (0.008, 0.008, length), "wood")
            mb.box(0, (x, 0.006, length / 2), (0.012, 0.012, 0.04), "metal", taper=(1.0, 0.2))
            mb.box(0, (x, 0.006, -length / 2 + 0.04), (0.002, 0.02, 0.06), role)
        return None
    return build


def folded(role, accent):
    def build(mb):
        mb.box(0, (0, 0.04, 0), (0.4, 0.08, 0.32), role)
        mb.box(0, (0, 0.09, -0.08), (0.36, 0.03, 0.12), role)
        mb.box(0, (0, 0.085, 0.1), (0.1, 0.02, 0.06), accent)
        return None
    return build


def apple(mb):
    mb.prism(0, (0, 0.04, 0), 0.04, 0.075, "furdark", sides=8)
    mb.box(0, (0, 0.085, 0), (0.008, 0.025, 0.008), "wood")
    mb.box(0, (0.015, 0.09, 0), (0.025, 0.006, 0.014), "hair")


def bread(mb):
    mb.box(0, (0, 0.05, 0), (0.26, 0.1, 0.13), "fur", taper=(1.0, 0.8))
    for z in (-0.07, 0, 0.07):
        mb.box(0, (z, 0.1, 0), (0.02, 0.01, 0.1), "belly")


def can(mb):
    mb.prism(0, (0, 0.045, 0), 0.045, 0.09, "metal", sides=10)
    mb.prism(0, (0, 0.045, 0), 0.046, 0.05, "furdark", sides=10)


def medkit(mb):
    mb.box(0, (0, 0.05, 0), (0.24, 0.1, 0.16), "belly")
    mb.box(0, (0, 0.101, 0), (0.12, 0.004, 0.035), "nose")
    mb.box(0, (0, 0.101, 0), (0.035, 0.004, 0.12), "nose")
    mb.box(0, (0, 0.11, 0), (0.06, 0.02, 0.02), "grip")


def bandage(mb):
    mb.prism(0, (0, 0.03, 0), 0.035, 0.09, "belly", sides=10, rot=(0, 0, 90))
    mb.box(0, (0.02, 0.004, 0.05), (0.05, 0.004, 0.08), "belly")


def food(mb):
    mb.box(0, (0, 0.04, 0), (0.2, 0.08, 0.14), "bag")
    mb.box(0, (0, 0.085, 0), (0.1, 0.01, 0.06), "belly")


def photo(mb):
    mb.box(0, (0, 0.003, 0), (0.15, 0.006, 0.1), "belly")
    mb.box(0, (0, 0.007, 0), (0.13, 0.002, 0.08), "trousers")
    mb.box(0, (0.02, 0.009, 0.0), (0.03, 0.002, 0.05), "skin")


def music(mb):
    mb.box(0, (0, 0.05, 0), (0.18, 0.1, 0.13), "wood")
    mb.box(0, (0, 0.11, 0), (0.19, 0.02, 0.14), "coat")
    mb.prism(0, (0.1, 0.05, 0), 0.01, 0.04, "metal", sides=6, rot=(0, 0, 90))


def case_kit(mb):
    mb.box(0, (0, 0.06, 0), (0.34, 0.12, 0.22), "vest")
    mb.box(0, (0, 0.135, 0), (0.1, 0.03, 0.03), "grip")
    mb.box(0, (0.12, 0.1, 0.111), (0.03, 0.03, 0.01), "metal")
    mb.box(0, (-0.12, 0.1, 0.111), (0.03, 0.03, 0.01), "metal")


def watch(mb):
    mb.prism(0, (0, 0.01, 0), 0.03, 0.02, "glow", sides=10)
    mb.prism(0, (0, 0.021, 0), 0.025, 0.004, "belly", sides=10)
    mb.box(0, (0, 0.01, 0.035), (0.012, 0.012, 0.012), "glow")


def scrap(mb):
    mb.box(0, (0, 0.015, 0), (0.2, 0.03, 0.12), "metal", rot=(0, 20, 0))
    mb.box(0, (0.03, 0.04, 0.02), (0.12, 0.02, 0.1), "weapon", rot=(0, -30, 8))
    mb.prism(0, (-0.05, 0.06, -0.02), 0.012, 0.18, "accent", sides=6, rot=(90, 40, 0))


def sprouts(mb):
    mb.box(0, (0, 0.03, 0), (0.14, 0.06, 0.1), "bag", taper=(0.9, 1.0))
    for x in (-0.035, 0.0, 0.035):
        mb.box(0, (x, 0.085, 0), (0.008, 0.06, 0.008), "hair")
        mb.box(0, (x + 0.01, 0.11, 0), (0.025, 0.006, 0.015), "hair")


def plain(fn):
    def build(mb):
        fn(mb)
        return None
    return build


ITEMS = {
    "weapon_pipe": melee("pipe"), "MeleeCrowbar": melee("crowbar"), "MeleeAxe": melee("axe"),
    "MeleeSledgehammer": melee("sledgehammer"), "MeleeKnife": melee("knife"), "MeleeMachete": melee("machete"),
    "MeleeBacksword": melee("backsword"),
    "RangedPistol": gun("pistol"), "RangedRifle": gun("rifle"), "RangedShotgun": gun("shotgun"),
    "RangedCrossbow": gun("crossbow"), "RangedBow": gun("bow"),
    "AmmoPistol": ammo("glow", 3, 0.03, 0.006, "metal"), "AmmoRifle": ammo("glow", 3, 0.06, 0.007, "metal"),
    "AmmoShells": ammo("nose", 3, 0.07, 0.012, "glow"), "AmmoArrow": arrows("nose", 3, 0.6),
    "AmmoBolt": arrows("scarf", 3, 0.35),
    "OutfitJacket": folded("shirt", "belt"), "OutfitLeather": folded("coat", "belt"),
    "OutfitMilitary": folded("cap", "trousers"), "OutfitPadded": folded("trousers", "scarf"),
    "OutfitArmored": folded("vest", "metal"),
    "ProvisionApple": plain(apple), "ProvisionBread": plain(bread), "ProvisionCannedMeat": plain(can),
    "ProvisionFood": plain(food), "ProvisionMedkit": plain(medkit), "bangage": plain(bandage),
    "nouse_photo_quest": plain(photo), "nouse_music_quest": plain(music), "nouse_case_kit": plain(case_kit),
    "nouse_pocket_watch": plain(watch), "nouse_scrap_metal": plain(scrap),
    "nouse_sprouts_food_start_game": plain(sprouts), "nouse_sprouts_for_healer": plain(sprouts),
}


def model_of(build):
    """Positions, normals, uvs, indices of the item lying on the ground (y = 0 at its lowest)."""
    mb = MeshBuilder({0: (0.0, 0.0, 0.0)})
    turn = build(mb)
    m = mb.arrays()
    if turn is not None:
        m["positions"] = m["positions"] @ turn.T
        m["normals"] = m["normals"] @ turn.T
    p = m["positions"]
    lo, hi = p.min(axis=0), p.max(axis=0)
    p -= np.array([(lo[0] + hi[0]) / 2, lo[1], (lo[2] + hi[2]) / 2])
    m["positions"] = p.astype(np.float32)
    m["normals"] = m["normals"].astype(np.float32)
    return m


def icon(mesh, palette, size=128):
    """Flat-shaded picture of the mesh seen from above and in front (glTF frame), on transparent."""
    yaw, pitch = math.radians(35), math.radians(50)
    ry = np.array([[math.cos(yaw), 0, math.sin(yaw)], [0, 1, 0], [-math.sin(yaw), 0, math.cos(yaw)]])
    rx = np.array([[1, 0, 0], [0, math.cos(pitch), -math.sin(pitch)], [0, math.sin(pitch), math.cos(pitch)]])
    view = rx @ ry
    p = mesh["positions"] @ view.T
    n = mesh["normals"] @ view.T
    lo, hi = p[:, :2].min(axis=0), p[:, :2].max(axis=0)
    scale = (size * 0.86) / max(hi[0] - lo[0], hi[1] - lo[1], 1e-6)
    centre = (lo + hi) / 2
    xy = (p[:, :2] - centre) * scale + size / 2
    depth = p[:, 2]
    img = np.zeros((size, size, 4), dtype=np.float32)
    zbuf = np.full((size, size), -1e9)
    light = np.array([-0.4, 0.8, 0.45])
    light /= np.linalg.norm(light)
    cells = palette.shape[0]
    idx = mesh["indices"].reshape(-1, 3)
    for a, b, c in idx:
        normal = n[a]
        if normal[2] <= 0:  # faces away from the viewer (who looks along -z)
            continue
        u, v = mesh["uvs"][a]
        colour = palette[min(int(v * cells), cells - 1), min(int(u * cells), cells - 1)].astype(np.float32)
        shade = 0.45 + 0.55 * max(0.0, float(np.dot(mesh["normals"][a], light)))
        pa, pb, pc = xy[a], xy[b], xy[c]
        x0, x1 = int(max(0, math.floor(min(pa[0], pb[0], pc[0])))), int(min(size - 1, math.ceil(max(pa[0], pb[0], pc[0]))))
        y0, y1 = int(max(0, math.floor(min(pa[1], pb[1], pc[1])))), int(min(size - 1, math.ceil(max(pa[1], pb[1], pc[1]))))
        if x1 < x0 or y1 < y0:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        d = (pb[1] - pc[1]) * (pa[0] - pc[0]) + (pc[0] - pb[0]) * (pa[1] - pc[1])
        if abs(d) < 1e-9:
            continue
        w0 = ((pb[1] - pc[1]) * (gx - pc[0]) + (pc[0] - pb[0]) * (gy - pc[1])) / d
        w1 = ((pc[1] - pa[1]) * (gx - pc[0]) + (pa[0] - pc[0]) * (gy - pc[1])) / d
        w2 = 1 - w0 - w1
        inside = (w0 >= -1e-4) & (w1 >= -1e-4) & (w2 >= -1e-4)
        z = w0 * depth[a] + w1 * depth[b] + w2 * depth[c]
        sub = zbuf[y0:y1 + 1, x0:x1 + 1]
        win = inside & (z > sub)
        sub[win] = z[win]
        img[y0:y1 + 1, x0:x1 + 1][win] = np.append(colour * shade, 255.0)
    img = img[::-1]  # the picture's first row is its top
    return np.clip(img, 0, 255).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_assets = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    parser.add_argument("--assets", default=default_assets)
    args = parser.parse_args()
    out = os.path.join(args.assets, "Models", "Items")
    os.makedirs(os.path.join(out, "Icons"), exist_ok=True)
    palette = palette_pixels(COLOURS)
    write_png(os.path.join(out, "ItemsPalette.png"), palette)
    with open(os.path.join(out, "ItemsMaterial.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Made by tools/figures/items.py. -->\n<material shader="Lit">\n'
                '  <color name="_Color" value="#FFFFFFFF"/>\n  <texture name="_MainTex" path="Models/Items/ItemsPalette"/>\n'
                '</material>\n')
    for item, build in ITEMS.items():
        mesh = model_of(build)
        bones = [{"name": "Root", "parent": -1, "translation": (0, 0, 0)}]
        write_glb(os.path.join(out, item + ".glb"), bones, mesh, [])
        write_png(os.path.join(out, "Icons", item + ".png"), icon(mesh, palette))
        template = os.path.join(args.assets, "Items", item + ".xml")
        if not os.path.exists(template):
            continue
        p = mesh["positions"]
        lo, hi = p.min(axis=0), p.max(axis=0)
        size = np.maximum(hi - lo, 0.02)
        centre = (lo + hi) / 2
        with open(template, encoding="utf-8") as f:
            text = f.read()
        if "Models/Items/" in text:
            continue
        text = re.sub(r'(<component type="[A-Za-z]+">\n)', lambda m: m.group(1) + f"      <Icon>Models/Items/Icons/{item}</Icon>\n",
                      text, count=1)
        text = text.replace(f'<object name="{item}">', f'<object name="{item}" layer="Items">', 1)
        def fmt(v):
            t = f"{v:.3f}".rstrip("0").rstrip(".")
            return "0" if t in ("-0", "") else t

        ground = (f'    <component type="MeshFilter"><mesh>Models/Items/{item}</mesh></component>\n'
                  f'    <component type="MeshRenderer"><material>Models/Items/ItemsMaterial</material></component>\n'
                  f'    <component type="BoxCollider"><center>{fmt(-centre[0])} {fmt(centre[1])} {fmt(centre[2])}</center>'
                  f'<size>{fmt(size[0])} {fmt(size[1])} {fmt(size[2])}</size></component>\n')
        text = text.replace("  </object>\n</template>", ground + "  </object>\n</template>", 1)
        with open(template, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
