#!/usr/bin/python3
"""Draws the interface sprites of assets/UI/Sprites: white shapes with soft edges that the display
tints (panels, buttons, rings, the cross, icons) and the red hit overlays. Run from the source tree:
    /usr/bin/python3 tools/ui/make_sprites.py   (Debian's python3-numpy)
Only numpy and the standard library are needed; the PNGs are written by hand (zlib)."""

import os
import struct
import zlib

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "UI", "Sprites")


def write_png(name, rgba):
    rgba = np.clip(rgba * 255 + 0.5, 0, 255).astype(np.uint8)
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[h - 1 - y].tobytes() for y in range(h))  # rows top first
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def grid(w, h):
    # Pixel centres with y up, so shapes read as drawn on screen.
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    return x + 0.5, y + 0.5


def coverage(distance):
    # Signed distance (negative inside) to a one-pixel soft edge.
    return np.clip(0.5 - distance, 0.0, 1.0)


def white(alpha):
    out = np.ones(alpha.shape + (4,))
    out[..., 3] = alpha
    return out


def rounded_rect(w, h, r, inset=0.0):
    x, y = grid(w, h)
    qx = np.abs(x - w / 2) - (w / 2 - inset - r)
    qy = np.abs(y - h / 2) - (h / 2 - inset - r)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - r


def disc(size, radius):
    x, y = grid(size, size)
    return np.hypot(x - size / 2, y - size / 2) - radius


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0, 1)
    return np.hypot(px - t * dx, py - t * dy)


def lines(size, segments, width):
    x, y = grid(size, size)
    d = np.full(x.shape, 1e9)
    for a, b in segments:
        d = np.minimum(d, segment_distance(x, y, a, b))
    return d - width / 2


def polygon(size, points):
    """Signed distance (approximate, negative inside) to a convex polygon given counter-clockwise."""
    x, y = grid(size, size)
    d = np.full(x.shape, -1e9)
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        nx, ny = by - ay, -(bx - ax)  # outward normal of a counter-clockwise edge
        length = np.hypot(nx, ny)
        d = np.maximum(d, ((x - ax) * nx + (y - ay) * ny) / length)
    return d


def main():
    os.makedirs(OUT, exist_ok=True)
    # Nine-sliced pieces: 64 px with 20 px corners.
    write_png("Panel", white(coverage(rounded_rect(64, 64, 16))))
    frame = np.maximum(rounded_rect(64, 64, 16), -(rounded_rect(64, 64, 13, inset=3)))
    write_png("PanelFrame", white(coverage(frame)))
    write_png("Button", white(coverage(rounded_rect(64, 64, 14))))
    write_png("Circle", white(coverage(disc(128, 62))))
    ring = np.maximum(disc(128, 62), -disc(128, 50))
    write_png("CircleRing", white(coverage(ring)))
    # The bars' ring: a thick band the display fills radially (a third of it per bar).
    write_png("Ring", white(coverage(np.maximum(disc(256, 124), -disc(256, 104)))))
    # The aiming cross: four ticks round a dot.
    c = 32
    cross = lines(64, [((c, 6), (c, 22)), ((c, 42), (c, 58)), ((6, c), (22, c)), ((42, c), (58, c))], 4)
    cross = np.minimum(cross, disc(64, 3))
    write_png("Cross", white(coverage(cross)))
    # Icons on 64 px, drawn as white strokes.
    write_png("IconJump", white(coverage(lines(64, [((32, 12), (32, 52)), ((16, 36), (32, 52)), ((48, 36), (32, 52))], 7))))
    write_png("IconAttack", white(coverage(lines(64, [((14, 14), (46, 46)), ((40, 52), (52, 40)), ((46, 46), (54, 54))], 7))))
    write_png("IconRun", white(coverage(lines(64, [((14, 14), (30, 32)), ((14, 50), (30, 32)), ((32, 14), (48, 32)), ((32, 50), (48, 32))], 7))))
    notepad = np.minimum(np.abs(rounded_rect(64, 64, 6, inset=10)) - 2.5,
                         lines(64, [((20, 40), (44, 40)), ((20, 30), (44, 30)), ((20, 20), (36, 20))], 4))
    write_png("IconNotepad", white(coverage(notepad)))
    bag = np.minimum(np.abs(rounded_rect(64, 64, 8, inset=10)) - 2.5,
                     lines(64, [((24, 54), (40, 54)), ((24, 54), (24, 46)), ((40, 54), (40, 46))], 4))
    write_png("IconBag", white(coverage(bag)))
    x, y = grid(64, 64)
    moon = np.maximum(np.hypot(x - 30, y - 32) - 20, -(np.hypot(x - 40, y - 38) - 17))
    write_png("IconSleep", white(coverage(moon)))
    apple = np.minimum(np.hypot(x - 32, y - 28) - 18, lines(64, [((32, 44), (38, 56))], 4))
    apple = np.maximum(apple, -(np.hypot(x - 32, y - 50) - 6))
    write_png("IconHunger", white(coverage(apple)))
    write_png("IconTutorial", white(coverage(np.minimum(np.abs(disc(64, 24)) - 3,
                                                        lines(64, [((32, 20), (32, 34)), ((32, 42), (32, 43))], 6)))))
    write_png("IconPointer", white(coverage(lines(64, [((32, 8), (32, 44)), ((18, 26), (32, 8)), ((46, 26), (32, 8))], 8))))
    write_png("IconSwap", white(coverage(lines(64, [((12, 40), (50, 40)), ((40, 50), (50, 40)), ((52, 24), (14, 24)), ((24, 14), (14, 24))], 5))))
    # Map marks: the player's arrow points along +x (the map turns it), the target a ring with a dot,
    # a saved cache a small chest; the target pointer's side arrow points left (mirrored for right).
    write_png("MapPlayer", white(coverage(polygon(64, [(10, 12), (58, 32), (10, 52)]))))
    write_png("MapTarget", white(coverage(np.minimum(np.abs(disc(64, 22)) - 5, disc(64, 8)))))
    chest = np.minimum(np.abs(rounded_rect(64, 64, 6, inset=10)) - 3.5, lines(64, [((10, 36), (54, 36))], 5))
    write_png("MapCache", white(coverage(chest)))
    write_png("PointerSide", white(coverage(polygon(64, [(6, 32), (52, 8), (52, 56)]))))
    # Hit overlays: dark red at the screen's edges, each with its own blotches.
    rng = np.random.default_rng(7)
    w, h = 256, 144
    x, y = grid(w, h)
    edge = np.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2))
    for i in range(3):
        blot = np.zeros_like(edge)
        for _ in range(14):
            cx, cy = rng.uniform(0, w), rng.choice([rng.uniform(0, 28), rng.uniform(h - 28, h)])
            r = rng.uniform(6, 20)
            blot = np.maximum(blot, np.clip(1.2 - np.hypot(x - cx, y - cy) / r, 0, 1))
        alpha = np.clip((edge - 0.55) * 1.6, 0, 0.85) + blot * 0.6
        img = np.zeros((h, w, 4))
        img[..., 0] = 0.55
        img[..., 1] = 0.03
        img[..., 2] = 0.03
        img[..., 3] = np.clip(alpha, 0, 0.9)
        write_png("BloodMark%d" % (i + 1), img)
    # The low-health vignette.
    img = np.zeros((h, w, 4))
    img[..., 0] = 0.45
    img[..., 3] = np.clip((edge - 0.45) * 1.3, 0, 0.75)
    write_png("LowHealth", img)


if __name__ == "__main__":
    main()
