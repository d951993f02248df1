#!/usr/bin/python3
"""Pictures of the chests for the item picking popup: each kind of chest (tools/items/chests.py)
as a low-poly model drawn the way the item icons are (tools/figures/items.py: the same palette,
view and light), 128 x 128 on transparent, into assets/Models/Items/Icons/Chests/<kind>.png.
All are the plank chest the locations show, told apart by what lies on and around it.

    /usr/bin/python3 tools/items/make_chest_icons.py [--assets DIR]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "figures"))

import chests  # noqa: E402
import items  # noqa: E402
from gltf_writer import write_png  # noqa: E402
from shapes import palette_pixels  # noqa: E402

# the prop's proportions (tools/worldgen/meshes.py "chest"): a body of 1.0 x 0.6 x 0.6, a lid on it
W, H, D, LID = 1.0, 0.6, 0.6, 0.16


def chest(mb, body="wood", lid="coat", band="metal", bands=(-0.3, 0.3)):
    mb.box(0, (0, H / 2, 0), (W, H, D), body)
    mb.box(0, (0, H + LID / 2 - 0.08, 0), (W * 1.04, LID, D * 1.07), lid)
    for x in bands:
        mb.box(0, (x, H / 2 + 0.04, 0), (0.06, H + 0.1, D * 1.1), band)
    mb.box(0, (0, H - 0.1, D * 0.54), (0.12, 0.16, 0.03), band)  # the lock plate


def wooden_chest(mb):
    chest(mb)
    mb.box(0, (0, H - 0.12, D * 0.56), (0.05, 0.06, 0.02), "grip")  # keyhole


def hunter_cache(mb):
    chest(mb, band="belt")
    # a pelt over the lid, hanging down the front, and a coil of rope on it
    mb.box(0, (-0.08, H + 0.09, 0.02), (0.6, 0.03, D * 1.12), "fur")
    mb.box(0, (-0.08, H - 0.05, D * 0.57), (0.56, 0.28, 0.03), "fur")
    mb.box(0, (-0.08, H + 0.11, 0.05), (0.4, 0.02, 0.3), "boots", taper=(1.0, 0.8))  # its darker back
    mb.prism(0, (0.33, H + 0.12, -0.08), 0.1, 0.03, "string", sides=8)


def fisherman_chest(mb):
    chest(mb, lid="wood", band="string", bands=(-0.34, 0.0, 0.34))
    # a net float and a fish laid on the lid
    mb.prism(0, (0.3, H + 0.14, 0.1), 0.07, 0.1, "nose", sides=8)
    mb.prism(0, (0.3, H + 0.2, 0.1), 0.015, 0.06, "belly", sides=6)
    mb.box(0, (-0.15, H + 0.11, 0.0), (0.38, 0.05, 0.12), "metal", taper=(1.0, 0.7))
    mb.box(0, (-0.38, H + 0.11, 0.0), (0.08, 0.04, 0.14), "metal", taper=(0.4, 1.0))


def smugglers_chest(mb):
    chest(mb, band="grip", bands=(-0.42, -0.14, 0.14, 0.42))
    # iron bands, a brass padlock and iron corners
    mb.box(0, (0, H - 0.18, D * 0.58), (0.14, 0.14, 0.05), "glow")
    mb.prism(0, (0, H - 0.06, D * 0.58), 0.04, 0.03, "glow", sides=8, rot=(90, 0, 0))
    for x in (-W / 2, W / 2):
        for z in (-D / 2, D / 2):
            mb.box(0, (x, 0.06, z), (0.08, 0.12, 0.08), "metal")


DRAWN = {"WoodenChest": wooden_chest, "HunterCache": hunter_cache, "FishermanChest": fisherman_chest,
         "SmugglersChest": smugglers_chest}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    args = parser.parse_args()
    missing = set(chests.KINDS) ^ set(DRAWN)
    if missing:
        sys.exit("kinds without a drawing or drawings without a kind: %s" % ", ".join(sorted(missing)))
    out = os.path.join(args.assets, *chests.ICONS.split("/"))
    os.makedirs(out, exist_ok=True)
    palette = palette_pixels(items.COLOURS)
    for kind, draw in DRAWN.items():
        write_png(os.path.join(out, kind + ".png"), items.icon(items.model_of(items.plain(draw)), palette))


if __name__ == "__main__":
    main()
