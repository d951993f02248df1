#!/usr/bin/python3
"""Writes the peaceful characters' templates assets/NonCombatants/<id>.xml from the table below,
with their blob shadow (assets/NonCombatants/Parts).

A template's top object is named by the id and stays at the origin: the routine points are its
children at world positions, beside the character's own object (agent, sound, figure, dialog
collider, shadow, NonCombatantController), which the save moves. Point heights are read from the
location's ground as tools/worldgen builds it; the script says how far each point is from the
nearest prop, so that nobody sits inside a wall.
Run from the repository root: /usr/bin/python3 tools/characters/make_noncombatant_templates.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "worldgen"))
import layouts  # noqa: E402
import worldgen  # noqa: E402
from pngio import write_png  # noqa: E402

import numpy as np  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
STAND, SIT, SLEEP = "Staying", "Sitting", "Sleeping"

# Places shared by several people: seats round the fires, the straw pallets (tools/worldgen/layouts.py
# puts the fires and pallets there), each as (x, z, facing in degrees).
SEAT = 1.75  # from a fire's middle: the feet of one sitting on the ground reach to its stones


def seats(x, z, sides):
    """Places to sit round the fire at (x, z), each facing it: "w" sits west of it looking east."""
    offsets = {"w": (-SEAT, 0, 90), "e": (SEAT, 0, 270), "n": (0, SEAT, 180), "s": (0, -SEAT, 0)}
    return {k: (x + offsets[k][0], z + offsets[k][1], offsets[k][2]) for k in sides}


CAMP_FIRE = seats(122, 296, "wens")
EAST_FIRE = seats(42, 384, "wes")
SWAMP_FIRE = seats(148.5, 247.5, "wen")
FIGHT_EAST = [24, 46]    # the raid on the east village, the killing of the agro group's leader there
FIGHT_SWAMP = [38, 44]   # the ambush at the swamp, the guards sent against the agro group

# id: (location, figure, step sounds, disabled phases, points [(x, z, facing, action)]); the first
# point is where the new-game template puts the character.
PEOPLE = {
    "noncombatants_vilage_regular_1": ("l1_vilage", "VillagerWoman", "grass", FIGHT_EAST, [
        (60, 372, 270, STAND), EAST_FIRE["e"] + (SIT,), (36.5, 389.5, 90, SLEEP), (41, 395, 180, STAND)]),
    "noncombatants_vilage_regular_2": ("l1_vilage", "Villager", "grass", FIGHT_EAST, [
        (30, 380, 90, STAND), EAST_FIRE["w"] + (SIT,), (36.5, 387, 90, SLEEP), (52, 376, 225, STAND),
        EAST_FIRE["s"] + (SIT,)]),
    "noncombatants_vilage_regular_3": ("l1_vilage", "Villager", "grass", [], [
        (110, 300, 90, STAND), CAMP_FIRE["n"] + (SIT,), (136.5, 301.5, 0, SLEEP), (102.5, 281, 270, STAND)]),
    "noncombatants_vilage_trader_1": ("l1_vilage", "Trader", "grass", [], [
        (120, 240, 270, STAND), CAMP_FIRE["w"] + (SIT,), (134, 301.5, 0, SLEEP), (104, 262, 90, STAND),
        CAMP_FIRE["s"] + (SIT,)]),
    "noncombatants_vilage_trader_2": ("l1_vilage", "Villager", "grass", [], [
        (140, 240, 270, STAND), CAMP_FIRE["e"] + (SIT,), (139, 301.5, 0, SLEEP), (160, 290, 90, STAND)]),
    "noncombatants_swamp_1": ("l3_swamp", "Villager", "dirt", FIGHT_SWAMP, [
        (143.5, 251.5, 150, STAND), SWAMP_FIRE["w"] + (SIT,), (142.5, 246.5, 90, SLEEP), (152, 236, 180, STAND)]),
    "noncombatants_swamp_2": ("l3_swamp", "VillagerWoman", "dirt", FIGHT_SWAMP, [
        (150, 255, 180, STAND), SWAMP_FIRE["e"] + (SIT,), (142.5, 248.7, 90, SLEEP), (159.2, 248.3, 100, STAND)]),
    "noncombatants_swamp_3": ("l3_swamp", "Villager", "dirt", FIGHT_SWAMP, [
        (160, 250, 180, STAND), (159.5, 245.4, 155, SIT), SWAMP_FIRE["n"] + (SIT,), (157.5, 252, 270, SLEEP)]),
}

PLANS = {"l1_vilage": layouts.village, "l3_swamp": layouts.swamp}


def fmt(v):
    return " ".join("%g" % round(x, 3) for x in v)


def prop_boxes(plan):
    """Footprints of the location's props that have colliders: (x, z, half x, half z, yaw)."""
    boxes = []
    for (tmpl, x, z, yaw, scale, _dy) in plan["props"]:
        collider = worldgen.PROPS.get(tmpl, {}).get("collider")
        if not collider:
            continue
        _kind, size, centre = collider
        s = scale if isinstance(scale, tuple) else (scale, scale, scale)
        boxes.append((tmpl, x, z, size[0] * s[0] / 2, size[2] * s[2] / 2, yaw))
    return boxes


def clearance(x, z, boxes):
    best = (1e9, None)
    for tmpl, bx, bz, hx, hz, yaw in boxes:
        a = math.radians(yaw)
        dx, dz = x - bx, z - bz
        lx, lz = dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a)
        ox, oz = max(abs(lx) - hx, 0), max(abs(lz) - hz, 0)
        d = math.hypot(ox, oz)
        if d < best[0]:
            best = (d, tmpl)
    return best


def template(name, location, figure, sounds, disabled, points, hf):
    first = points[0]
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Made by tools/characters/make_noncombatant_templates.py; edit the table there. -->",
             "<template>", '  <object name="%s">' % name,
             '    <object name="Character" id="character">',
             '      <transform position="%s" rotation="0 %g 0"/>' % (fmt((first[0], hf.sample(first[0], first[1]), first[1])), first[2]),
             '      <component type="NavMeshAgent"><speed>1.4</speed><angularSpeed>240</angularSpeed><acceleration>6</acceleration>'
             '<stoppingDistance>0.2</stoppingDistance><radius>0.35</radius><height>1.8</height></component>',
             '      <component type="AudioSource"><spatialBlend>1</spatialBlend><volume>0.45</volume><maxDistance>25</maxDistance></component>',
             '      <instance template="Figures/%s" id="figure"/>' % figure,
             '      <object name="DialogCollider" id="talk" layer="NonCombatant">',
             '        <component type="CapsuleCollider"><radius>0.35</radius><height>1.8</height><center>0 0.9 0</center></component>',
             '        <component type="Rigidbody"><mass>60</mass><isKinematic>true</isKinematic><useGravity>false</useGravity>'
             '<freezeRotation>true</freezeRotation></component>',
             "      </object>",
             '      <object name="BlobShadow" id="shadow">',
             '        <transform position="0 0.03 0" scale="0.1 1 0.1"/>',
             '        <component type="MeshFilter"><mesh>Plane</mesh></component>',
             '        <component type="MeshRenderer"><material>NonCombatants/Parts/BlobShadowMaterial</material></component>',
             "      </object>",
             '      <component type="NonCombatantController">',
             "        <points>%s</points>" % "".join('<item ref="point%d"/>' % i for i in range(len(points))),
             "        <dialogSchemaName>%s</dialogSchemaName>" % name,
             "        <disablePhases>%s</disablePhases>" % "".join("<item>%d</item>" % p for p in disabled),
             "        <dialogNameKey>%s</dialogNameKey>" % name,
             '        <dialogCollider ref="talk"/>',
             "        <audioClipsSteps>%s</audioClipsSteps>" % "".join(
                 "<item>Audio/Sfx/Steps/%s_%d</item>" % (sounds, i) for i in range(1, 5)),
             '        <projectorShadow ref="shadow"/>',
             '        <animator ref="figure"/>',
             "      </component>",
             "    </object>",
             '    <object name="Points">']
    for i, (x, z, yaw, action) in enumerate(points):
        lines += ['      <object name="Point%d" id="point%d">' % (i, i),
                  '        <transform position="%s" rotation="0 %g 0"/>' % (fmt((x, hf.sample(x, z), z)), yaw),
                  '        <component type="MeshFilter"><mesh>Cylinder</mesh></component>',
                  '        <component type="MeshRenderer"><material>NonCombatants/Parts/PointMarkerMaterial</material></component>',
                  "        <component type=\"NonCombatantPoint\"><actionOnPoint>%s</actionOnPoint></component>" % action,
                  "      </object>"]
    lines += ["    </object>", "  </object>", "</template>", ""]
    return "\n".join(lines)


def parts():
    n = 64
    yy, xx = np.mgrid[0:n, 0:n]
    r = np.hypot(xx - (n - 1) / 2, yy - (n - 1) / 2) / (n / 2)
    alpha = np.clip(1 - r, 0, 1) ** 1.6 * 175
    img = np.zeros((n, n, 4), np.uint8)
    img[..., 3] = alpha.astype(np.uint8)
    write_png(os.path.join(ASSETS, "NonCombatants/Parts/BlobShadow.png"), img)
    with open(os.path.join(ASSETS, "NonCombatants/Parts/BlobShadowMaterial.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Made by tools/characters/make_noncombatant_templates.py. -->\n'
                '<material shader="Unlit" transparent="true">\n  <color name="_Color" value="#FFFFFFFF"/>\n'
                '  <texture name="_MainTex" path="NonCombatants/Parts/BlobShadow"/>\n</material>\n')
    with open(os.path.join(ASSETS, "NonCombatants/Parts/PointMarkerMaterial.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Made by tools/characters/make_noncombatant_templates.py: the\n'
                '     marker of a routine point, hidden in the game. -->\n'
                '<material shader="Unlit">\n  <color name="_Color" value="#40C0FFFF"/>\n</material>\n')


def main():
    parts()
    grounds = {loc: worldgen.Heightfield(make()) for loc, make in PLANS.items()}
    boxes = {loc: prop_boxes(make()) for loc, make in PLANS.items()}
    for name, (location, figure, sounds, disabled, points) in PEOPLE.items():
        hf = grounds[location]
        with open(os.path.join(ASSETS, "NonCombatants/%s.xml" % name), "w") as f:
            f.write(template(name, location, figure, sounds, disabled, points, hf))
        for i, (x, z, _yaw, action) in enumerate(points):
            d, what = clearance(x, z, boxes[location])
            warn = "  <-- too close" if d < 0.6 else ""
            print("%s point %d (%s) at (%g, %.2f, %g): %.2f from %s%s" % (name, i, action, x, hf.sample(x, z), z, d, what, warn))


if __name__ == "__main__":
    main()
