#!/usr/bin/python3
"""Builds the environment content of the five locations and the menu backdrop: meshes (OBJ),
textures and heightmaps (PNG), materials, prop templates and the scene files. Run from anywhere:

    /usr/bin/python3 tools/worldgen/worldgen.py   (Debian's python3 with python3-numpy)

Everything it writes lands under assets/ and is committed; the game never runs this. The heights
are solved so that every place the story names stands on the ground; the script prints how far
each one is from the surface it built.
"""
import math
import os
import random
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import layouts  # noqa: E402
import meshes  # noqa: E402
from pngio import write_png  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "items"))
import chests  # noqa: E402  (what each chest holds and looks like)

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def out(path):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


# ---------------------------------------------------------------- textures and materials

def noise_texture(name, base, other, size=64, seed=1, streaks=False):
    rng = np.random.default_rng(seed)
    t = rng.random((size // 8, size // 8))
    t = np.kron(t, np.ones((8, 8)))
    t = 0.6 * t + 0.4 * rng.random((size, size))
    if streaks:
        t = 0.5 * t + 0.5 * (0.5 + 0.5 * np.sin(np.arange(size) / size * math.pi * 8))[None, :]
    b, o = np.array(base, float), np.array(other, float)
    img = b[None, None, :] * (1 - t[..., None]) + o[None, None, :] * t[..., None]
    write_png(out("Textures/Environment/%s.png" % name), img.clip(0, 255).astype(np.uint8))


def sky_textures(name, zenith, horizon, below, clouds):
    h, w = 64, 64
    side = np.zeros((h, w, 3))
    rng = np.random.default_rng(len(name))
    for y in range(h):
        v = 1 - y / (h - 1)  # 1 at the top row
        if v >= 0.5:
            k = (v - 0.5) * 2
            c = np.array(horizon) * (1 - k ** 0.7) + np.array(zenith) * k ** 0.7
        else:
            k = (0.5 - v) * 2
            c = np.array(horizon) * (1 - k ** 0.5) + np.array(below) * k ** 0.5
        side[y, :] = c
    if clouds:
        for _ in range(7):
            cx, cy = rng.integers(0, w), rng.integers(14, 28)
            for dy in range(-3, 4):
                for dx in range(-9, 10):
                    if (dx / 9.0) ** 2 + (dy / 3.0) ** 2 < 1:
                        x, y = (cx + dx) % w, cy + dy
                        side[y, x] = side[y, x] * 0.35 + np.array(clouds) * 0.65
    write_png(out("Textures/Environment/%s_side.png" % name), side.clip(0, 255).astype(np.uint8))
    write_png(out("Textures/Environment/%s_up.png" % name), np.full((4, 4, 3), zenith, np.uint8))
    write_png(out("Textures/Environment/%s_down.png" % name), np.full((4, 4, 3), below, np.uint8))
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<material shader="Skybox">']
    for s in ("1", "2"):
        for side_name in ("Front", "Back", "Left", "Right"):
            lines.append('  <texture name="_%sTex%s" path="Textures/Environment/%s_side"/>' % (side_name, s, name))
        lines.append('  <texture name="_UpTex%s" path="Textures/Environment/%s_up"/>' % (s, name))
        lines.append('  <texture name="_DownTex%s" path="Textures/Environment/%s_down"/>' % (s, name))
    lines += ['  <float name="_Blend" value="0"/>', '  <float name="_Rotation" value="0"/>', "</material>"]
    open(out("Materials/Environment/%s.xml" % name), "w").write("\n".join(lines) + "\n")


def material(name, texture, colour="#FFFFFFFF", tiling=None, shader="Lit"):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<material shader="%s">' % shader,
             '  <color name="_Color" value="%s"/>' % colour]
    if texture:
        t = ' tiling="%g %g"' % tiling if tiling else ""
        lines.append('  <texture name="_MainTex" path="Textures/Environment/%s"%s/>' % (texture, t))
    lines.append("</material>")
    open(out("Materials/Environment/%s.xml" % name), "w").write("\n".join(lines) + "\n")


TEXTURES = {
    "grass": ((78, 112, 48), (56, 86, 36)), "forest_floor": ((58, 74, 36), (40, 52, 28)),
    "dirt": ((118, 96, 66), (92, 72, 48)), "field": ((104, 78, 50), (78, 58, 36)),
    "bark": ((86, 62, 42), (60, 42, 28)), "pine": ((38, 76, 44), (26, 56, 32)),
    "leaves": ((70, 110, 42), (48, 84, 30)), "planks": ((142, 104, 66), (108, 76, 46)),
    "logs": ((150, 112, 70), (112, 80, 50)), "roof": ((128, 58, 44), (96, 42, 34)),
    "thatch": ((150, 128, 72), (118, 98, 52)), "stone": ((128, 126, 120), (100, 98, 94)),
    "rock_dark": ((62, 58, 56), (42, 40, 40)), "cave_floor": ((70, 64, 56), (50, 46, 42)),
    "mud": ((82, 76, 50), (60, 58, 38)), "water": ((46, 84, 88), (34, 66, 74)),
    "reed": ((128, 130, 64), (96, 104, 46)), "iron": ((70, 70, 74), (50, 50, 54)),
    "crops": ((70, 120, 40), (96, 140, 52)),
}
MATERIALS = {
    # name: (texture, colour, tiling)
    "grass": ("grass", "#FFFFFFFF", (60, 60)), "forest_floor": ("forest_floor", "#FFFFFFFF", (60, 60)),
    "dirt": ("dirt", "#FFFFFFFF", (40, 40)), "field": ("field", "#FFFFFFFF", (2, 2)),
    "bark": ("bark", "#FFFFFFFF", None), "pine": ("pine", "#FFFFFFFF", None), "leaves": ("leaves", "#FFFFFFFF", None),
    "planks": ("planks", "#FFFFFFFF", None), "logs": ("logs", "#FFFFFFFF", None),
    "roof": ("roof", "#FFFFFFFF", None), "thatch": ("thatch", "#FFFFFFFF", None),
    "stone": ("stone", "#FFFFFFFF", None), "rock_dark": ("rock_dark", "#FFFFFFFF", None),
    "cave_floor": ("cave_floor", "#FFFFFFFF", (30, 30)), "mud": ("mud", "#FFFFFFFF", (50, 50)),
    "water": ("water", "#FFFFFFFF", (30, 30)), "reed": ("reed", "#FFFFFFFF", None),
    "iron": ("iron", "#FFFFFFFF", None), "crops": ("crops", "#FFFFFFFF", None),
    "puddle": ("water", "#C0D8E0FF", None),
}


# ---------------------------------------------------------------- prop templates

def prop(parts, collider=None, surface=None):
    """parts: [(mesh, material, (x, y, z))]; collider: ("Box", size, centre) or ("Capsule", r, h);
    surface: the footstep tag of whoever stands on its collider (a tag of the locations' sound table)."""
    return {"parts": parts, "collider": collider, "surface": surface}


PROPS = {
    "TreePine": prop([("trunk", "bark", (0, 0, 0)), ("pine_crown", "pine", (0, 0, 0))], ("Box", (0.6, 4, 0.6), (0, 2, 0)), "Wood"),
    "TreeLeaf": prop([("trunk", "bark", (0, 0, 0)), ("leaf_crown", "leaves", (0, 0, 0))], ("Box", (0.6, 4, 0.6), (0, 2, 0)), "Wood"),
    "Bush": prop([("bush", "leaves", (0, 0, 0))]),
    "Rock0": prop([("rock0", "stone", (0, 0, 0))], ("Box", (2.6, 1.4, 2.2), (0, 0.5, 0)), "Stone"),
    "Rock1": prop([("rock1", "stone", (0, 0, 0))], ("Box", (3.4, 2.0, 3.0), (0, 0.7, 0)), "Stone"),
    "Rock2": prop([("rock2", "stone", (0, 0, 0))], ("Box", (4.4, 2.6, 3.8), (0, 0.9, 0)), "Stone"),
    "CaveWall": prop([("wall_rock", "rock_dark", (0, 0, 0))], ("Box", (1.0, 1.0, 1.0), (0, 0.5, 0)), "Stone"),
    "House": prop([("house_walls", "planks", (0, 0, 0)), ("house_roof", "roof", (0, 0, 0))], ("Box", (6, 3, 5), (0, 1.5, 0)), "Wood"),
    "HouseThatch": prop([("house_walls", "planks", (0, 0, 0)), ("house_roof", "thatch", (0, 0, 0))], ("Box", (6, 3, 5), (0, 1.5, 0)), "Wood"),
    "Shed": prop([("shed_walls", "planks", (0, 0, 0)), ("shed_roof", "iron", (0, 0, 0))], ("Box", (8, 4, 5), (0, 2, 0)), "Wood"),
    "Fence": prop([("fence", "planks", (0, 0, 0))], ("Box", (4, 1.6, 0.3), (0, 0.8, 0)), "Wood"),
    "GatePost": prop([("gate_post", "logs", (0, 0, 0))], ("Box", (0.5, 4.8, 0.5), (0, 2.4, 0)), "Wood"),
    "Reed": prop([("reed", "reed", (0, 0, 0))]),
    "Boat": prop([("boat", "planks", (0, 0, 0))], ("Box", (4.2, 0.6, 1.3), (0, 0.3, 0)), "Wood"),
    "LogPile": prop([("log_pile", "logs", (0, 0, 0))], ("Box", (2.6, 1.6, 5), (0, 0.8, 0)), "Wood"),
    "JailBars": prop([("jail_bars", "iron", (0, 0, 0))], ("Box", (4.2, 3, 0.2), (0, 1.5, 0))),
    "Torch": prop([("torch_stick", "bark", (0, 0, 0)), ("torch_flame", "flame", (0, 0, 0))]),
    "Chest": prop([("chest", "planks", (0, 0, 0))], ("Box", (1.0, 0.75, 0.6), (0, 0.37, 0)), "Wood"),
    "Boardwalk": prop([("boardwalk", "planks", (0, 0, 0))], ("Box", (2, 0.2, 4), (0, 0.1, 0)), "Wood"),
    "Tower": prop([("tower", "logs", (0, 0, 0))], ("Box", (2.6, 0.2, 2.6), (0, 2.5, 0)), "Wood"),
    "CropRows": prop([("crop_rows", "crops", (0, 0, 0))]),
    "Bed": prop([("bed", "planks", (0, 0, 0))], ("Box", (2, 1, 1.2), (0, 0.5, 0)), "Wood"),
    "RuinWall": prop([("ruin_wall", "stone", (0, 0, 0))], ("Box", (1.6, 2, 0.3), (0, 1, 0)), "Stone"),
    "Campfire": prop([("fire_ring", "stone", (0, 0, 0)), ("fire_flame", "flame", (0, 0, 0))], ("Box", (1.3, 0.3, 1.3), (0, 0.15, 0)), "Stone"),
    "StrawPallet": prop([("straw_pallet", "thatch", (0, 0, 0))]),
    # laid on the ground, walked on as ground: the step area over them gives their sound
    "FloorBoards": prop([("floor_boards", "planks", (0, 0, 0))]),
    "Puddle": prop([("puddle", "puddle", (0, 0, 0))]),
}


def write_templates():
    for name, p in PROPS.items():
        tag = ' tag="%s"' % p["surface"] if p["surface"] else ""
        lines = ['<?xml version="1.0" encoding="utf-8"?>', "<template>", '  <object name="%s"%s>' % (name, tag)]
        if p["collider"]:
            kind, size, centre = p["collider"]
            lines.append('    <component type="BoxCollider"><size>%g %g %g</size><center>%g %g %g</center></component>'
                         % (size + centre))
        for mesh, mat, pos in p["parts"]:
            lines.append('    <object name="%s">' % mesh)
            lines.append('      <transform position="%g %g %g"/>' % pos)
            lines.append('      <component type="MeshFilter"><mesh>Meshes/Environment/%s</mesh></component>' % mesh)
            lines.append('      <component type="MeshRenderer"><material>Materials/Environment/%s</material></component>' % mat)
            lines.append("    </object>")
        lines += ["  </object>", "</template>"]
        open(out("Environment/%s.xml" % name), "w").write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- heights

class Heightfield:
    """Ground of one location: a smooth base with hills at the edges, bent so that every quoted
    point lies on it, stored as a 257 x 257 grey image over `size`."""

    RES = 257

    def __init__(self, plan):
        self.x0, self.z0 = plan["origin"]
        self.sx, self.sz = plan["size"]
        self.y0, self.sy = plan["yRange"]
        self.plan = plan
        n = self.RES
        xs = self.x0 + np.arange(n) / (n - 1) * self.sx
        zs = self.z0 + np.arange(n) / (n - 1) * self.sz
        X, Z = np.meshgrid(xs, zs)  # [z, x]
        base = self.base(X, Z)
        pts = [p for p in plan["ground"] if p[1] is not None]
        if pts:
            P = np.array([[p[0], p[2]] for p in pts])
            target = np.array([p[1] for p in pts]) - plan.get("sink", 0.03)
            sigma = plan.get("sigma", 7.0)
            d2 = ((P[:, None, :] - P[None, :, :]) ** 2).sum(-1)
            phi = np.exp(-d2 / (2 * sigma * sigma))
            resid = target - self.base(P[:, 0], P[:, 1])
            c = np.linalg.solve(phi + 1e-3 * np.eye(len(pts)), resid)
            h = base.copy()
            for i in range(len(pts)):
                h += c[i] * np.exp(-((X - P[i, 0]) ** 2 + (Z - P[i, 1]) ** 2) / (2 * sigma * sigma))
        else:
            h = base
        frac = np.clip((h - self.y0) / self.sy, 0, 1)
        self.q = np.round(frac * 255).astype(np.uint8)
        self.heights = self.q.astype(float) / 255.0

    def base(self, X, Z):
        s = self.plan
        X, Z = np.asarray(X, float), np.asarray(Z, float)
        lvl = s["level"]
        u = (X - self.x0) / self.sx
        v = (Z - self.z0) / self.sz
        b = lvl + s.get("roll", 0.4) * (np.sin(X * 0.05) * np.cos(Z * 0.043) + 0.5 * np.sin(X * 0.11 + Z * 0.07))
        for (pts, width, height) in s.get("paths", []):
            # raised ways (causeways, roads): flat at `height` within `width`, blended over as much again
            d = np.full(X.shape, 1e9)
            for (ax, az), (bx, bz) in zip(pts[:-1], pts[1:]):
                ex, ez = bx - ax, bz - az
                t = np.clip(((X - ax) * ex + (Z - az) * ez) / (ex * ex + ez * ez), 0, 1)
                d = np.minimum(d, np.hypot(X - ax - t * ex, Z - az - t * ez))
            w = np.clip(2 - d / width, 0, 1)
            b = b * (1 - w) + height * w
        for (fx, fz, r, fy) in s.get("flats", []):
            w = np.clip(1.5 - np.hypot(X - fx, Z - fz) / r, 0, 1)
            b = b * (1 - w) + fy * w
        if "walk" in s:
            # a cave: rock rises steeply outside the walkable tunnels
            d = np.full(X.shape, 1e9)
            for (ax, az, bx, bz, r) in s["walk"]:
                ex, ez = bx - ax, bz - az
                t = np.clip(((X - ax) * ex + (Z - az) * ez) / max(ex * ex + ez * ez, 1e-6), 0, 1)
                d = np.minimum(d, np.hypot(X - ax - t * ex, Z - az - t * ez) - r)
            b = b + s["wallHeight"] * np.clip(d / 2.5, 0, 1) ** 0.7
        edge = np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v))
        rim = s.get("rim", 6.0)
        return b + rim * np.clip(1 - edge / s.get("rimFrac", 0.05), 0, 1) ** 2

    def sample(self, x, z):
        n = self.RES
        fx = np.clip((x - self.x0) / self.sx * (n - 1), 0, n - 1)
        fz = np.clip((z - self.z0) / self.sz * (n - 1), 0, n - 1)
        ix, iz = min(int(fx), n - 2), min(int(fz), n - 2)
        tx, tz = fx - ix, fz - iz
        H = self.heights
        h = (H[iz, ix] * (1 - tx) * (1 - tz) + H[iz, ix + 1] * tx * (1 - tz) + H[iz + 1, ix] * (1 - tx) * tz
             + H[iz + 1, ix + 1] * tx * tz)
        return self.y0 + h * self.sy

    def write(self, name):
        # bottom image row is z = origin
        write_png(out("Textures/Terrain/%s_height.png" % name), self.q[::-1, :])


# ---------------------------------------------------------------- scene files

class SceneWriter:
    def __init__(self, name):
        self.name = name
        self.lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!-- written by tools/worldgen/worldgen.py -->", "<scene>"]
        self.depth = 1

    def raw(self, text):
        self.lines.append("  " * self.depth + text)

    def open(self, tag):
        self.raw(tag)
        self.depth += 1

    def close(self, tag):
        self.depth -= 1
        self.raw(tag)

    def text(self):
        return "\n".join(self.lines + ["</scene>"]) + "\n"


def fmt(v):
    return " ".join("%g" % round(x, 3) for x in v)


def shallows(plan, hf, cell=8.0, deepest=1.1):
    """Step areas over water shallow enough to wade (ground under the surface by less than
    `deepest`), as runs of cells along x: a wading player hears water, not the mud below."""
    if "wade" not in plan:
        return []
    wy = plan["water"][0]
    x0, z0, x1, z1 = plan["wade"]
    # a step area would drown the planks' own sound: none where a landing stage stands
    planks = [(p[1], p[2]) for p in plan["props"] if p[0] == "Boardwalk"]
    areas = []
    for j in range(int((z1 - z0) / cell)):
        z = z0 + (j + 0.5) * cell
        run = None
        for i in range(int((x1 - x0) / cell) + 1):
            x = x0 + (i + 0.5) * cell
            inside = i < int((x1 - x0) / cell)
            wet = inside and all(0 < wy - hf.sample(x + dx, z + dz) < deepest
                                 for dx in (-cell / 3, 0, cell / 3) for dz in (-cell / 3, 0, cell / 3))
            wet = wet and not any(abs(px - x) < cell / 2 + 2.5 and abs(pz - z) < cell / 2 + 2.5 for px, pz in planks)
            if wet and run is None:
                run = x - cell / 2
            if not wet and run is not None:
                end = x - cell / 2
                areas.append(("Water", (run + end) / 2, z, (end - run, 4, cell), 0))
                run = None
    return areas


def build_scene(name, plan, hf):
    w = SceneWriter(name)
    look = plan["look"]
    w.open('<object name="Look">')
    w.open('<component type="SceneRenderSettings">')
    w.raw("<fog>true</fog><fogMode>Linear</fogMode>")
    w.raw("<fogColor>%s</fogColor><fogStartDistance>%g</fogStartDistance><fogEndDistance>%g</fogEndDistance>"
          % (look["fog"], look["fogStart"], look["fogEnd"]))
    w.raw("<ambientLight>%s</ambientLight><skybox>Materials/Environment/%s</skybox>" % (look["ambient"], look["sky"]))
    w.close("</component>")
    w.close("</object>")
    w.open('<object name="Sun">')
    w.raw('<transform rotation="%s"/>' % fmt(look["sunRotation"]))
    w.raw("<component type=\"Light\"><type>Directional</type><color>%s</color><intensity>%g</intensity></component>"
          % (look["sunColor"], look["sunIntensity"]))
    w.close("</object>")

    w.open('<object name="Ground" tag="%s">' % plan["groundTag"])
    w.raw('<transform position="%s"/>' % fmt((hf.x0, hf.y0, hf.z0)))
    w.open('<component type="Terrain">')
    w.raw("<material>Materials/Environment/%s</material><heightmap>Textures/Terrain/%s_height</heightmap>"
          % (plan["groundMaterial"], name))
    w.raw("<terrainSize>%s</terrainSize><detailColor>%s</detailColor>" % (fmt((hf.sx, hf.sy, hf.sz)), plan["grass"]))
    w.close("</component>")
    w.raw('<component type="TerrainCollider"/>')
    w.raw('<component type="TerrainGround"/>')
    # Layers 9 to 16 (characters, the player, items, crops, corpses) move or come and go: a bake that
    # saw them would differ from one load to the next.
    w.raw("<!-- Baked from what stands still: not the characters, the player, items, crops or corpses "
          "(layers 9 to 16). -->")
    w.raw('<component type="NavMeshSurface"><settings><layerMask>%d</layerMask></settings></component>'
          % (0xFFFFFFFF & ~sum(1 << layer for layer in range(9, 17))))
    w.close("</object>")

    if "water" in plan:
        wy, (wx0, wz0, wx1, wz1) = plan["water"]
        w.open('<object name="Water" layer="Water" tag="Water">')
        w.raw('<transform position="%s" scale="%s"/>' % (fmt(((wx0 + wx1) / 2, wy, (wz0 + wz1) / 2)),
                                                      fmt(((wx1 - wx0) / 10, 1, (wz1 - wz0) / 10))))
        w.raw('<component type="MeshFilter"><mesh>Plane</mesh></component>')
        w.raw('<component type="MeshRenderer"><material>Materials/Environment/water</material></component>')
        w.raw('<component type="AnimatedWater"><startTiling>30 30</startTiling></component>')
        w.close("</object>")

    # boats moored where the water is deep enough to float them
    if "boatsNear" in plan:
        wy = plan["water"][0]
        rng = random.Random(5)
        for (bx, bz, r, count) in plan["boatsNear"]:
            placed = 0
            for _ in range(400):
                if placed == count:
                    break
                x, z = bx + rng.uniform(-r, r), bz + rng.uniform(-r, r)
                if hf.sample(x, z) < wy - 0.45 and all(abs(x - p[1]) + abs(z - p[2]) > 5 for p in plan["props"] if p[0] == "Boat"):
                    plan["props"].append(("Boat", x, z, rng.uniform(0, 360), 1.0, ("water", wy - 0.25)))
                    placed += 1
    # props, each standing on the ground
    w.open('<object name="Environment">')
    for i, (tmpl, x, z, yaw, scale, dy) in enumerate(plan["props"]):
        y = dy[1] if isinstance(dy, tuple) else hf.sample(x, z) + dy
        s = scale if isinstance(scale, tuple) else (scale, scale, scale)
        w.open('<instance template="Environment/%s" name="%s_%d">' % (tmpl, tmpl, i))
        w.raw('<transform position="%s" rotation="0 %g 0" scale="%s"/>' % (fmt((x, y, z)), yaw, fmt(s)))
        w.close("</instance>")
    w.close("</object>")

    for light in plan.get("lights", []):
        x, z, h, colour, intensity, rng = light
        w.open('<object name="Torchlight">')
        w.raw('<transform position="%s"/>' % fmt((x, hf.sample(x, z) + h, z)))
        w.raw("<component type=\"Light\"><type>Point</type><color>%s</color><intensity>%g</intensity><range>%g</range></component>"
              % (colour, intensity, rng))
        w.close("</object>")

    # where the player can appear
    w.open('<object name="JumpPoints">')
    w.open('<component type="JumpPoints">')
    w.raw("<Points>" + "".join('<item ref="jp%d"/>' % i for i in range(len(plan["jumpPoints"]))) + "</Points>")
    w.close("</component>")
    for i, (x, z, yaw) in enumerate(plan["jumpPoints"]):
        w.open('<object name="Point%d" id="jp%d">' % (i, i))
        w.raw('<transform position="%s" rotation="0 %g 0"/>' % (fmt((x, hf.sample(x, z) + 1.1, z)), yaw))
        w.close("</object>")
    w.close("</object>")

    w.open('<object name="Exits">')
    for (target, point, x, z, size, excluded) in plan["exits"]:
        w.open('<object name="To_%s">' % target)
        w.raw('<transform position="%s"/>' % fmt((x, hf.sample(x, z) + size[1] / 2 - 0.5, z)))
        w.raw("<component type=\"BoxCollider\"><isTrigger>true</isTrigger><size>%s</size></component>" % fmt(size))
        w.open('<component type="JumpToLevel">')
        w.raw("<jumpingLocationName>%s</jumpingLocationName><jumpPointIndex>%d</jumpPointIndex>" % (target, point))
        if excluded:
            w.raw("<excludedPhases>" + "".join("<item>%d</item>" % p for p in excluded) + "</excludedPhases>")
        w.close("</component>")
        w.close("</object>")
    w.close("</object>")

    # the edges: a message, then fog, then a wall
    x0, z0, x1, z1 = plan["playArea"]
    w.open('<object name="Edges">')
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    lvl = plan["level"]
    for side, (px, pz, sx, sz) in {
        "West": (x0, cz, 1, z1 - z0), "East": (x1, cz, 1, z1 - z0),
        "South": (cx, z0, x1 - x0, 1), "North": (cx, z1, x1 - x0, 1),
    }.items():
        inward = {"West": (1, 0), "East": (-1, 0), "South": (0, 1), "North": (0, -1)}[side]
        for kind, offset, thick in (("BoundaryMessage", 9, 4), ("BarrierFog", 4, 5)):
            if kind not in AVAILABLE:
                continue
            ox, oz = inward[0] * offset, inward[1] * offset
            size = (max(sx, thick) if sx > 1 else thick, 40, max(sz, thick) if sz > 1 else thick)
            w.open('<object name="%s%s">' % (kind, side))
            w.raw('<transform position="%s"/>' % fmt((px + ox, lvl + 10, pz + oz)))
            w.raw("<component type=\"BoxCollider\"><isTrigger>true</isTrigger><size>%s</size></component>" % fmt(size))
            w.raw('<component type="%s"/>' % kind)
            w.close("</object>")
        size = (max(sx, 1) if sx > 1 else 1, 60, max(sz, 1) if sz > 1 else 1)
        w.open('<object name="Wall%s">' % side)
        w.raw('<transform position="%s"/>' % fmt((px, lvl + 20, pz)))
        w.raw("<component type=\"BoxCollider\"><size>%s</size></component>" % fmt(size))
        w.close("</object>")
    w.close("</object>")

    for chest in plan.get("chests", []):
        cid, x, z, yaw = chest
        w.open('<instance template="Environment/Chest" name="Chest_%s">' % cid)
        w.raw('<transform position="%s" rotation="0 %g 0"/>' % (fmt((x, hf.sample(x, z), z)), yaw))
        w.close("</instance>")
        # the chest's searchable body: a little larger than its wooden box, on the layer the player's
        # look finds items on
        w.open('<object name="ChestModel_%s" layer="Items">' % cid)
        w.raw('<transform position="%s" rotation="0 %g 0"/>' % (fmt((x, hf.sample(x, z), z)), yaw))
        w.raw("<component type=\"BoxCollider\"><size>1.1 0.85 0.7</size><center>0 0.4 0</center></component>")
        for line in chests.component_lines(cid):  # its picture and content: tools/items/chests.py
            w.raw(line)
        w.close("</object>")

    # where the player sleeps, is left alone, meets roaming beasts, and is shot at
    w.open('<object name="Zones">')
    for zone in plan.get("zones", []):
        for line in zone_lines(zone, hf):
            w.raw(line)
    w.close("</object>")

    # where the footsteps sound as another surface than the ground's: the shallows, a field, gravel
    areas = plan.get("steps", []) + shallows(plan, hf)
    if areas:
        w.open('<object name="StepAreas">')
        for i, (tag, x, z, size, yaw) in enumerate(areas):
            y = plan["water"][0] if tag == "Water" and "water" in plan else hf.sample(x, z) + size[1] / 2 - 0.5
            w.open('<object name="Steps%s_%d">' % (tag, i))
            w.raw('<transform position="%s" rotation="0 %g 0"/>' % (fmt((x, y, z)), yaw))
            w.raw("<component type=\"BoxCollider\"><isTrigger>true</isTrigger><size>%s</size></component>" % fmt(size))
            w.raw("<component type=\"StepTypeTrigger\"><tagToOverride>%s</tagToOverride></component>" % tag)
            w.close("</object>")
        w.close("</object>")

    for extra in plan.get("extra", []):
        for line in extra(hf):
            w.raw(line)

    # where the items of the location live, hidden in the player's bag or shown on the ground
    w.raw('<object name="ItemsCollection"></object>')

    # the overlay shown while travelling
    for line in loading_overlay():
        w.raw(line)
    for tmpl in plan.get("shared", []):
        if os.path.exists(os.path.join(ASSETS, tmpl + ".xml")):
            if tmpl == "Player/PlayerRig":
                # where a location opened without a save puts him; a load moves him at once
                x, z, yaw = plan.get("eye", plan["jumpPoints"][0])
                w.open('<instance template="%s">' % tmpl)
                w.raw('<transform position="%s" rotation="0 %g 0"/>' % (fmt((x, hf.sample(x, z) + 1.0, z)), yaw))
                w.close("</instance>")
            else:
                w.raw('<instance template="%s"/>' % tmpl)
        elif tmpl == "Player/PlayerRig":
            # until the player's rig is in the game: a marked eye at the first arrival point
            x, z, yaw = plan.get("eye", plan["jumpPoints"][0])
            w.open('<object name="StandInPlayerEye" tag="MainCamera">')
            w.raw('<transform position="%s" rotation="4 %g 0"/>' % (fmt((x, hf.sample(x, z) + 1.7, z)), yaw))
            w.raw("<component type=\"Camera\"><fieldOfView>60</fieldOfView><farClipPlane>400</farClipPlane></component>")
            w.close("</object>")
        else:
            raise SystemExit("the template %s every location places is missing" % tmpl)
    return w.text()


# components other parts of the game bring: the scenes name them once they exist
AVAILABLE = {"BarrierFog", "BoundaryMessage"}

# Every story phase; a zone lists the ones it sits out.
PHASES = range(0, 56)


def phases_xml(tag, phases):
    return "<%s>%s</%s>" % (tag, "".join("<item>%d</item>" % p for p in phases), tag)


def zone_lines(zone, hf):
    """One volume of layouts' "zones": a dict with kind, name, x, z and the kind's values.

    Trigger volumes are on "Ignore Raycast": the look's rays test triggers (aim colliders are
    ones), and a camp-sized box round the player must not stand in front of what he looks at."""
    kind, name, x, z = zone["kind"], zone["name"], zone["x"], zone["z"]
    ground = hf.sample(x, z)
    if kind in ("SleepZone", "SafeZone"):
        size = zone["size"]
        return ['<object name="%s_%s" layer="Ignore Raycast">' % (kind, name),
                '  <transform position="%s" rotation="0 %g 0"/>' % (fmt((x, ground + size[1] / 2 - 0.5, z)),
                                                                 zone.get("yaw", 0)),
                '  <component type="BoxCollider"><isTrigger>true</isTrigger><size>%s</size></component>' % fmt(size),
                '  <component type="%s"/>' % kind,
                '</object>']
    if kind == "SpawnZone":
        # a flat round marker: its x and z scale are the zone's diameter
        d = zone["diameter"]
        return ['<object name="SpawnZone_%s">' % name,
                '  <transform position="%s" scale="%g 1 %g"/>' % (fmt((x, ground, z)), d, d),
                '  <component type="SpawnZone"><UniqueAreaIndex>%d</UniqueAreaIndex>' % zone["index"],
                '    <spawnedNPC>%s</spawnedNPC>' % "".join("<item>NPC/%s</item>" % k for k in zone["kinds"]),
                '    <maxNPCSpawned>%d</maxNPCSpawned>%s' % (zone["count"], phases_xml("exclusionPhases", zone["excluded"])),
                '  </component>',
                '</object>']
    if kind == "Sniper":
        # a raider on a post who throws stones; he is there only in the phases he shows in
        hidden = [p for p in PHASES if p not in zone["shows"]]
        figure, hand = "sniperFigure_" + name, "sniperHand_" + name
        return ['<object name="Sniper_%s">' % name,
                '  <transform position="%s" rotation="0 %g 0"/>' % (fmt((x, ground + zone.get("raised", 0), z)), zone["yaw"]),
                '  <component type="SniperController"><bullet>NPC/Parts/SniperBullet</bullet><animator ref="%s"/>' % figure,
                '    <enemiesNames>%s</enemiesNames>' % "".join("<item>%s</item>" % e for e in zone.get("enemies", [])),
                '    %s%s' % (phases_xml("invisiblePhases", hidden), phases_xml("nonAgresivePhases", zone.get("peaceful", []))),
                '    <distanceToAttack>%g</distanceToAttack><rotationSpeed>4</rotationSpeed><attackAngle>20</attackAngle>'
                % zone["reach"],
                '    <attackInterval>2.5</attackInterval><scatterAngle>4</scatterAngle>'
                '<timeStartThrowInAnimation>0.5</timeStartThrowInAnimation>',
                '    <bullerStartPoint ref="%s"/><damageFrom>%d</damageFrom><damageTo>%d</damageTo>' % ((hand,) + zone["damage"]),
                '  </component>',
                '  <instance template="Figures/%s" id="%s"/>' % (zone.get("figure", "Raider"), figure),
                # in front of his right shoulder, clear of his own body
                '  <object name="ThrowPoint" id="%s"><transform position="0.3 1.6 0.8"/></object>' % hand,
                '</object>']
    raise SystemExit("unknown kind of zone %s" % kind)


def loading_overlay():
    return [
        '<object name="LoadingCanvas" layer="UI">',
        '  <transform type="RectTransform"/>',
        '  <component type="Canvas"><sortingOrder>100</sortingOrder></component>',
        '  <component type="CanvasScaler"><uiScaleMode>ScaleWithScreenSize</uiScaleMode>'
        '<referenceResolution>1280 720</referenceResolution><matchWidthOrHeight>0.5</matchWidthOrHeight></component>',
        '  <component type="LoadLevelProgress"><loadGame ref="loadGame"/><pbValue ref="loadBar"/>'
        '<buttonStartGame ref="loadStart"/><captionLoading ref="loadCaption"/></component>',
        '  <object name="LoadGame" id="loadGame" layer="UI" active="false">',
        '    <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>',
        '    <component type="Image"><color>#141618F2</color></component>',
        '    <object name="BarBack" layer="UI">',
        '      <transform type="RectTransform"><anchorMin>0.5 0</anchorMin><anchorMax>0.5 0</anchorMax>'
        '<anchoredPosition>0 120</anchoredPosition><sizeDelta>640 18</sizeDelta></transform>',
        '      <component type="Image"><color>#3A3C40FF</color></component>',
        '      <object name="Bar" id="loadBar" layer="UI">',
        '        <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>',
        '        <component type="Image"><color>#C8A050FF</color><type>Filled</type><fillMethod>Horizontal</fillMethod>'
        '<fillAmount>0</fillAmount></component>',
        '      </object>',
        '    </object>',
        '    <object name="Caption" id="loadCaption" layer="UI">',
        '      <transform type="RectTransform"><anchorMin>0.5 0</anchorMin><anchorMax>0.5 0</anchorMax>'
        '<anchoredPosition>0 170</anchoredPosition><sizeDelta>640 40</sizeDelta></transform>',
        '      <component type="Text"><fontSize>26</fontSize><alignment>MiddleCenter</alignment><color>#E8E4DAFF</color></component>',
        '      <component type="LocalizationField"><key>loadingCaption</key></component>',
        '    </object>',
        '    <object name="BtnStart" id="loadStart" layer="UI" active="false">',
        '      <transform type="RectTransform"><anchorMin>0.5 0</anchorMin><anchorMax>0.5 0</anchorMax>'
        '<anchoredPosition>0 190</anchoredPosition><sizeDelta>300 64</sizeDelta></transform>',
        '      <component type="Image"><color>#5A4A2CFF</color></component>',
        '      <component type="Button"/>',
        '      <object name="Text" layer="UI">',
        '        <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>',
        '        <component type="Text"><fontSize>28</fontSize><alignment>MiddleCenter</alignment><color>#F2EEE4FF</color></component>',
        '        <component type="LocalizationField"><key>loadingStart</key></component>',
        '      </object>',
        '    </object>',
        '  </object>',
        '</object>',
    ]


def check_ground(name, plan, hf):
    worst = 0.0
    for (x, y, z, label) in plan["ground"]:
        if y is None:
            continue
        d = abs(hf.sample(x, z) - y)
        worst = max(worst, d)
        if d > 0.12:
            print("  %s: %s at (%g, %g, %g) is %.2f from the ground" % (name, label, x, y, z, d))
    print("%s: %d quoted points, worst %.3f units off the ground" % (name, len(plan["ground"]), worst))


def main():
    for name, (base, other) in TEXTURES.items():
        noise_texture(name, base, other, seed=zlib.crc32(name.encode()), streaks=name in ("planks", "bark", "logs", "reed"))
    for name, (tex, colour, tiling) in MATERIALS.items():
        material(name, tex, colour, tiling)
    material("flame", None, "#FFB040FF", shader="Unlit")
    sky_textures("sky_day", (92, 140, 200), (196, 212, 222), (96, 104, 96), (236, 238, 240))
    sky_textures("sky_overcast", (112, 124, 136), (170, 176, 172), (84, 90, 80), (196, 198, 200))
    sky_textures("sky_dusk", (54, 62, 104), (214, 150, 110), (60, 52, 56), (232, 180, 150))
    sky_textures("sky_cave", (8, 8, 10), (14, 12, 12), (6, 6, 6), None)
    for name, m in meshes.build_all().items():
        open(out("Meshes/Environment/%s.obj" % name), "w").write(m.obj(name))
    write_templates()
    for name, plan in layouts.all_layouts().items():
        hf = Heightfield(plan)
        hf.write(name)
        check_ground(name, plan, hf)
        open(out("Scenes/%s.xml" % name), "w").write(build_scene(name, plan, hf))
        for label, x, z in plan.get("report", []):
            print("  %s: ground at (%g, %.3f, %g)" % (label, x, hf.sample(x, z), z))


if __name__ == "__main__":
    main()
