#!/usr/bin/python3
"""Screenshots of the menu and the five locations from the player's eye, for the README:

    xvfb-run -a -s "-screen 0 1280x720x24" tools/worldgen/shots.py build/release/duskvane

Each scene opens where a location without a save puts the player; the pictures are halved and
written to docs/scenes/<scene>.png.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from pngio import write_png  # noqa: E402

DOCS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "docs", "scenes"))
SCENES = ["MainMenu", "l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"]


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: what the game's screenshots are."""
    data = open(path, "rb").read()
    pos, idat, w, h, ch = 8, b"", 0, 0, 3
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unsupported PNG"
            ch = 3 if colour == 2 else 4
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    out = np.zeros((h, w * ch), np.int32)
    stride = w * ch
    prev = np.zeros(stride, np.int32)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        cur = np.zeros(stride, np.int32)
        if f == 0:
            cur = line
        elif f == 2:
            cur = (line + prev) & 255
        else:
            for x in range(stride):
                a = cur[x - ch] if x >= ch else 0
                b = prev[x]
                c = prev[x - ch] if x >= ch else 0
                if f == 1:
                    p = a
                elif f == 3:
                    p = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                cur[x] = (line[x] + p) & 255
        out[y] = cur
        prev = cur
    return out.reshape(h, w, ch)[:, :, :3].astype(np.uint8)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/release/duskvane"
    os.makedirs(DOCS, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for scene in SCENES:
            shot = os.path.join(tmp, scene + ".png")
            subprocess.run([game, "--scene", scene, "--frames", "20", "--fixed-dt", "0.0166667", "--data-dir", tmp,
                            "--screenshot", shot], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            img = read_png(shot).astype(np.float32)
            half = (img[0::2, 0::2] + img[1::2, 0::2] + img[0::2, 1::2] + img[1::2, 1::2]) / 4
            write_png(os.path.join(DOCS, scene + ".png"), half.round().astype(np.uint8))
            print("docs/scenes/%s.png" % scene)


if __name__ == "__main__":
    main()
