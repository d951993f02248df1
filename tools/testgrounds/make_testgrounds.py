#!/usr/bin/env python3
"""Writes the test ground of the player's test scene: a grey heightmap for the terrain's look,
the same heights as the terrain collider's list (printed, for the scene file), and a ground
texture with a grid so that movement shows on screen. Run from the repository root."""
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
    print("".join(f"<item>{h / 255:.4f}</item>" for row in heights for h in row))


if __name__ == "__main__":
    main()
