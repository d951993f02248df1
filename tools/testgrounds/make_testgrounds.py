#!/usr/bin/env python3
"""Writes the test ground of the player's test scene: a grey heightmap for the terrain's look,
the same heights as the terrain collider's list (printed, for the scene file), a ground texture
with a grid so that movement shows on screen, a lightmap for it, and the night sky of the day
cycle. Run from the repository root."""
import math
import struct
import zlib

RES = 17  # samples per side


def png(path, width, height, rows):
    """rows: bottom row first, each a list of (r, g, b) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in reversed(rows))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def height(x, z):
    """0..1 of the terrain's height range; a flat middle with a hill to the north-east and a
    ridge to the west."""
    u, v = x / (RES - 1), z / (RES - 1)
    hill = math.exp(-((u - 0.8) ** 2 + (v - 0.8) ** 2) / 0.02)
    ridge = max(0.0, 0.2 - u) / 0.2 * 0.6
    return min(1.0, 0.1 + 0.8 * hill + ridge)


def main():
    heights = [[round(height(x, z) * 255) for x in range(RES)] for z in range(RES)]
    png("assets/TestGrounds/Heights.png", RES, RES, [[(h, h, h) for h in row] for row in heights])
    size = 64
    ground = []
    for y in range(size):
        row = []
        for x in range(size):
            line = x % 16 == 0 or y % 16 == 0
            shade = 0.85 + 0.15 * math.sin(x * 0.9 + y * 0.4) * math.cos(y * 0.7)
            base = (96, 128, 64) if not line else (70, 80, 50)
            row.append(tuple(min(255, round(c * shade)) for c in base))
        ground.append(row)
    png("assets/TestGrounds/Ground.png", size, size, ground)
    # A soft baked light over the ground: bright in the open, darker towards the west ridge and in a
    # shadow band, so that re-tinting it shows.
    light = []
    for z in range(64):
        row = []
        for x in range(64):
            u, v = x / 63, z / 63
            shade = 0.55 + 0.45 * min(1.0, u / 0.35) - 0.25 * math.exp(-((v - 0.4) ** 2) / 0.004)
            c = round(255 * max(0.2, min(1.0, shade)))
            row.append((c, c, round(c * 0.95)))
        light.append(row)
    png("assets/TestGrounds/Lightmap.png", 64, 64, light)
    # The night sky of the day cycle: deep blue sides fading up, a dark top and bottom, a few stars.
    side = []
    for y in range(64):
        t = y / 63
        row = []
        for x in range(64):
            star = (x * 7 + y * 13) % 97 == 0 and t > 0.4
            base = (round(10 + 14 * (1 - t)), round(14 + 18 * (1 - t)), round(34 + 30 * (1 - t)))
            row.append((200, 200, 220) if star else base)
        side.append(row)
    png("assets/DayCycle/NightSide.png", 64, 64, side)
    png("assets/DayCycle/NightUp.png", 8, 8, [[(8, 10, 26)] * 8 for _ in range(8)])
    png("assets/DayCycle/NightDown.png", 8, 8, [[(6, 7, 14)] * 8 for _ in range(8)])
    print("".join(f"<item>{h / 255:.4f}</item>" for row in heights for h in row))


if __name__ == "__main__":
    main()
