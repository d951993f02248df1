"""Minimal PNG writer (8-bit grey or RGB/RGBA), enough for textures and heightmaps."""
import struct
import zlib

import numpy as np


def write_png(path, pixels):
    """pixels: uint8 array (h, w) grey or (h, w, 3|4); row 0 is the top of the image."""
    a = np.asarray(pixels, dtype=np.uint8)
    if a.ndim == 2:
        colour, ch = 0, 1
    else:
        ch = a.shape[2]
        colour = {3: 2, 4: 6}[ch]
    h, w = a.shape[0], a.shape[1]
    raw = b"".join(b"\x00" + a[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
