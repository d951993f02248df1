#!/usr/bin/python3
"""The README's strip of chapter one: six moments of the chapter-one journey, played in the release
game under Xvfb, taken by the journey's own screenshot steps and laid out three by two:

    xvfb-run -a -s "-screen 0 1280x720x24" tools/story/strip.py build/release/duskvane

The scripts are tests/journeys/chapter1*.script in the order the journey plays them; each picture
is shrunk to a third and the strip is written to docs/chapter1-strip.png.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "worldgen"))
from pngio import write_png  # noqa: E402
from shots import read_png  # noqa: E402

JOURNEYS = os.path.join(ROOT, "tests", "journeys")
PARTS = ["chapter1.script", "chapter1-2-wolf.script", "chapter1-3-camp.script", "chapter1-5-trader.script",
         "chapter1-6-patrol.script"]
# The six moments, in story order: waking in the forest, the wolf, the commandant at the cell, the
# trader's chest, the patrol's fight and the report back in the camp.
MOMENTS = ["awake", "wolf", "cell", "chest", "fight", "report"]
OUT = os.path.join(ROOT, "docs", "chapter1-strip.png")
COLUMNS, SHRINK, GAP = 3, 3, 4


def shrink(img, k):
    """A box filter of k by k pixels; the edges that do not fill a box are cut."""
    h, w = img.shape[0] // k * k, img.shape[1] // k * k
    boxes = img[:h, :w].astype(np.float32).reshape(h // k, k, w // k, k, img.shape[2])
    return boxes.mean(axis=(1, 3)).round().astype(np.uint8)


def lay_out(pictures, columns, gap):
    """The pictures (all one size) in rows of `columns`, `gap` dark pixels between them."""
    h, w, ch = pictures[0].shape
    rows = (len(pictures) + columns - 1) // columns
    sheet = np.full((rows * h + (rows - 1) * gap, columns * w + (columns - 1) * gap, ch), 16, np.uint8)
    for i, picture in enumerate(pictures):
        y, x = (i // columns) * (h + gap), (i % columns) * (w + gap)
        sheet[y:y + h, x:x + w] = picture
    return sheet


def main():
    game = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "duskvane"))
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "chapter1.script")
        with open(script, "w") as out:
            for part in PARTS:
                with open(os.path.join(JOURNEYS, part)) as f:
                    out.write(f.read())
            out.write("+1 quit\n")
        # The screenshot steps name files in the working folder.
        subprocess.run([game, "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", os.path.join(tmp, "data"),
                        "--script", script], cwd=tmp, check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        pictures = [shrink(read_png(os.path.join(tmp, "chapter1-%s.png" % m)), SHRINK) for m in MOMENTS]
    write_png(OUT, lay_out(pictures, COLUMNS, GAP))
    print(os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
