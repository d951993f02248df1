#!/usr/bin/python3
"""Draws the top-down picture of every location from its scene: the ground's height field shaded
from the north-west, water below the water plane's level, and each placed object by the footprint of
its template's collider (houses, sheds, fences, rocks, trees, crops...). A picture covers exactly
the location's ground rectangle, north (+z) up and east (+x) right, so a world point (x, z) lies at
the fraction ((x - x0) / width, (z - z0) / depth) of it; the minimap reads that rectangle from the
scene's ground.
    /usr/bin/python3 tools/ui/make_maps.py
"""
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "worldgen"))
from pngio import write_png  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
LOCATIONS = ["l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"]
LONG_SIDE = 512  # pixels along the longer side of a picture

# Template -> (fill colour, outline colour or None, shape). Shapes: "box" (the collider's
# footprint), "disc" (radius in world units), "rows" (crop rows).
LOOK = {
    "House": ("#6E4A32", "#2A1A10", "box"), "HouseThatch": ("#9C7C42", "#3A2A12", "box"),
    "Shed": ("#5E5448", "#24201A", "box"), "Tower": ("#4A3A2C", "#1C140C", "box"),
    "Fence": ("#8A6A44", None, "box"), "GatePost": ("#8A6A44", None, "box"),
    "RuinWall": ("#8C8478", None, "box"), "JailBars": ("#3A3A3A", None, "box"),
    "CaveWall": ("#2E2A26", None, "box"), "LogPile": ("#7A5A3A", "#3A2A1A", "box"),
    "Boat": ("#6A4A2A", "#2A1A0A", "box"), "Boardwalk": ("#9A7A52", None, "box"),
    "Bed": ("#7A6A5A", None, "box"), "Chest": ("#B08A40", "#3A2A10", "box"),
    "Rock0": ("#8A8A86", "#4A4A48", "box"), "Rock1": ("#8A8A86", "#4A4A48", "box"),
    "Rock2": ("#8A8A86", "#4A4A48", "box"),
    "TreeLeaf": ("#2F5A24", "#1A3414", ("disc", 2.4)), "TreePine": ("#1F4A2A", "#10301A", ("disc", 2.0)),
    "Bush": ("#3E6A2E", None, ("disc", 1.2)), "Reed": ("#7A8A4A", None, ("disc", 0.8)),
    "CropRows": ("#6A7A30", None, "rows"), "Torch": ("#E0A040", None, ("disc", 0.4)),
}
GROUND = {"Grass": "#5E7A3A", "Mud": "#5A5A36", "Rock": "#6A645C", "Sand": "#9A8A62"}
WATER = np.array([0x34, 0x52, 0x5E], float)


def hex_rgb(text):
    text = text.lstrip("#")
    return np.array([int(text[i:i + 2], 16) for i in (0, 2, 4)], float)


def read_height_png(path):
    """A heightmap as the world generator writes it (8-bit grey, rows unfiltered) as floats 0..1,
    rows top first."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color != 0 or body[12] != 0:
                raise SystemExit(f"{path}: not an 8-bit grey heightmap")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    rows = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(height, width + 1)
    if rows[:, 0].any():
        raise SystemExit(f"{path}: filtered rows; write it again with tools/worldgen")
    return rows[:, 1:].astype(float) / 255.0


def floats(text):
    return [float(v) for v in text.split()]


def template_footprint(name):
    """The x and z size of a template's first box collider, or None."""
    path = os.path.join(ASSETS, "Environment", name + ".xml")
    if not os.path.exists(path):
        return None
    m = re.search(r'<component type="BoxCollider"><size>([^<]+)</size>', open(path, encoding="utf-8").read())
    if not m:
        return None
    sx, _, sz = floats(m.group(1))
    return sx, sz


def draw_location(name):
    scene = ET.parse(os.path.join(ASSETS, "Scenes", name + ".xml")).getroot()
    ground = next(o for o in scene.iter("object") if o.find("component[@type='Terrain']") is not None)
    terrain = ground.find("component[@type='Terrain']")
    x0, y0, z0 = floats(ground.find("transform").get("position"))
    size_x, size_y, size_z = floats(terrain.findtext("terrainSize"))
    heights = read_height_png(os.path.join(ASSETS, terrain.findtext("heightmap") + ".png"))

    scale = LONG_SIDE / max(size_x, size_z)  # pixels per world unit
    width, height = int(round(size_x * scale)), int(round(size_z * scale))
    # Heights resampled onto the picture's pixel centres (rows top first, as the file keeps them).
    res = heights.shape[0]
    u = (np.arange(width) + 0.5) / width * (res - 1)
    v = (np.arange(height) + 0.5) / height * (res - 1)
    ui, vi = np.clip(u.astype(int), 0, res - 2), np.clip(v.astype(int), 0, res - 2)
    fu, fv = u - ui, v - vi
    h = (heights[np.ix_(vi, ui)] * (1 - fu) * (1 - fv)[:, None] + heights[np.ix_(vi, ui + 1)] * fu * (1 - fv)[:, None]
         + heights[np.ix_(vi + 1, ui)] * (1 - fu) * fv[:, None] + heights[np.ix_(vi + 1, ui + 1)] * fu * fv[:, None])
    world_h = y0 + h * size_y

    # Shading: light from the north-west (up-left on the picture).
    gy, gx = np.gradient(world_h, 1 / scale)
    light = np.clip(0.78 + (-gx - gy) * 0.9 / math.sqrt(2), 0.45, 1.25)
    base = hex_rgb(GROUND.get(ground.get("tag", ""), GROUND["Grass"]))
    if terrain.findtext("detailColor"):
        base = 0.5 * base + 0.5 * hex_rgb(terrain.findtext("detailColor")[:7])
    span = max(world_h.max() - world_h.min(), 1e-3)
    lift = ((world_h - world_h.min()) / span - 0.5) * 18  # higher ground a little lighter
    img = np.clip(base[None, None, :] * light[..., None] + lift[..., None], 0, 255)

    # World (x, z) -> picture (column, row).
    def to_px(x, z):
        return (x - x0) * scale, (z0 + size_z - z) * scale

    cols, rows = np.meshgrid(np.arange(width) + 0.5, np.arange(height) + 0.5)
    for obj in scene.iter("object"):
        if obj.get("layer") == "Water" and obj.find("transform") is not None:
            t = obj.find("transform")
            wx, wy, wz = floats(t.get("position"))
            sx, _, sz = floats(t.get("scale", "1 1 1"))
            cx, cy = to_px(wx, wz)
            inside = (np.abs(cols - cx) <= 5 * sx * scale) & (np.abs(rows - cy) <= 5 * sz * scale) & (world_h < wy)
            depth = np.clip((wy - world_h) / 1.5, 0, 1)[..., None]
            img = np.where(inside[..., None], img * (1 - 0.85 * depth) + WATER * (0.85 * depth), img)

    def paint(mask, color, alpha=1.0):
        nonlocal img
        img = np.where(mask[..., None], img * (1 - alpha) + hex_rgb(color) * alpha, img)

    items = []
    for inst in scene.iter("instance"):
        kind = inst.get("template", "").split("/")[-1]
        if not inst.get("template", "").startswith("Environment/") or kind not in LOOK:
            continue
        t = inst.find("transform")
        if t is None:
            continue
        px, _, pz = floats(t.get("position", "0 0 0"))
        yaw = floats(t.get("rotation", "0 0 0"))[1]
        sc = floats(t.get("scale", "1 1 1"))
        items.append((kind, px, pz, yaw, sc))
    # Ground cover first, buildings last.
    order = {"CropRows": 0, "Reed": 1, "Bush": 2, "Boardwalk": 3}
    items.sort(key=lambda it: order.get(it[0], 5 if LOOK[it[0]][2] == "box" else 4))
    for kind, px, pz, yaw, sc in items:
        fill, outline, shape = LOOK[kind]
        cx, cy = to_px(px, pz)
        if isinstance(shape, tuple):
            r = shape[1] * sc[0] * scale
            d2 = (cols - cx) ** 2 + (rows - cy) ** 2
            if outline:
                paint(d2 <= (r + 0.8) ** 2, outline)
            paint(d2 <= r * r, fill)
            continue
        if shape == "rows":
            sx, sz = 6 * sc[0], 4 * sc[2]
        else:
            fp = template_footprint(kind) or (1, 1)
            sx, sz = fp[0] * sc[0], fp[1] * sc[2]
        # A yaw turns an object clockwise seen from above; with rows growing downwards the
        # picture's (column, row) frame turns the same way.
        a = math.radians(yaw)
        dx, dy = cols - cx, rows - cy
        lx = (dx * math.cos(a) - dy * math.sin(a)) / scale
        lz = (dx * math.sin(a) + dy * math.cos(a)) / scale
        hx, hz = max(sx / 2, 0.6 / scale), max(sz / 2, 0.6 / scale)
        box = (np.abs(lx) <= hx) & (np.abs(lz) <= hz)
        if shape == "rows":
            paint(box, "#4A3A22")
            paint(box & ((np.floor(lx * 1.2) % 2) == 0), fill)
            continue
        if outline:
            paint((np.abs(lx) <= hx + 0.9 / scale) & (np.abs(lz) <= hz + 0.9 / scale), outline)
        paint(box, fill)
    # A thin dark frame so the map's edge reads on any background.
    img[:2, :] = img[-2:, :] = 20
    img[:, :2] = img[:, -2:] = 20
    out = os.path.join(ASSETS, "UI", "Maps", name + ".png")
    write_png(out, img.astype(np.uint8))
    print(f"{name}: {width} x {height} px for x {x0:g}..{x0 + size_x:g}, z {z0:g}..{z0 + size_z:g}")


if __name__ == "__main__":
    os.makedirs(os.path.join(ASSETS, "UI", "Maps"), exist_ok=True)
    for location in LOCATIONS:
        draw_location(location)
