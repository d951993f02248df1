"""Where everything stands in each location. Coordinates are world units (x east, z north, y up).

`ground` lists every place the story puts someone or something, with its height: the ground is
solved to pass through them (a height of None only keeps the place clear of props). Exits name
(target scene, jump point there, x, z, trigger size, story phases in which the exit is closed).
"""
import math
import random

# The talk, trading and repair screens sit above the display, each on its own canvas
SHARED = ["Game/LocationManagers", "Player/PlayerRig", "UI/HUD", "UI/DialogScreen", "UI/TradingScreen", "UI/FixPopup"]


CHAPTER_ONE = list(range(0, 17))
AGRO_ESCORT = list(range(40, 46))
HOUSE, SHED = (6, 5), (8, 5)  # footprints of the house and shed props


def sleep(name, x, z, yaw, footprint, scale=1.0):
    """A sleep zone round a building: its footprint and two units on every side."""
    return {"kind": "SleepZone", "name": name, "x": x, "z": z, "yaw": yaw,
            "size": (footprint[0] * scale + 4, 4, footprint[1] * scale + 4)}


def spawn(name, index, x, z, diameter, kinds, count, excluded):
    return {"kind": "SpawnZone", "name": name, "index": index, "x": x, "z": z, "diameter": diameter,
            "kinds": kinds, "count": count, "excluded": excluded}


def scatter(rng, count, area, avoid, min_gap, templates, scale=(0.8, 1.3)):
    """Props strewn over `area` (x0, z0, x1, z1), away from `avoid` [(x, z, r)] and each other."""
    placed, props = [], []
    x0, z0, x1, z1 = area
    tries = 0
    while len(props) < count and tries < count * 60:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if any((x - ax) ** 2 + (z - az) ** 2 < r * r for ax, az, r in avoid):
            continue
        if any((x - px) ** 2 + (z - pz) ** 2 < min_gap * min_gap for px, pz in placed):
            continue
        placed.append((x, z))
        props.append((rng.choice(templates), x, z, rng.uniform(0, 360), round(rng.uniform(*scale), 2), -0.05))
    return props


def along(points, step):
    """Points every `step` units along a polyline, with the heading of each piece."""
    out = []
    for (ax, az), (bx, bz) in zip(points[:-1], points[1:]):
        length = math.hypot(bx - ax, bz - az)
        n = max(1, int(round(length / step)))
        yaw = math.degrees(math.atan2(bx - ax, bz - az)) - 90
        for i in range(n):
            t = (i + 0.5) / n
            out.append((ax + (bx - ax) * t, az + (bz - az) * t, yaw))
    return out


def along_way(points, width, tag):
    """Step areas (tag, x, z, size, yaw) covering a way, one box per piece of the polyline."""
    areas = []
    for (ax, az), (bx, bz) in zip(points[:-1], points[1:]):
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        areas.append((tag, (ax + bx) / 2, (az + bz) / 2, (width, 3, length + width), yaw))
    return areas


def path_avoid(points, radius, step=4):
    res = []
    for (ax, az), (bx, bz) in zip(points[:-1], points[1:]):
        n = max(1, int(math.hypot(bx - ax, bz - az) / step))
        for i in range(n + 1):
            t = i / n
            res.append((ax + (bx - ax) * t, az + (bz - az) * t, radius))
    return res


def clear_of(ground, jump_points, exits, r=4.0):
    res = [(p[0], p[2], r) for p in ground]
    res += [(x, z, r) for x, z, _ in jump_points]
    res += [(e[2], e[3], 6.0) for e in exits]
    return res


# ------------------------------------------------------------------ the village with the camp

def village():
    rng = random.Random(11)
    ground = [
        (41.25, 50.46, 421.85, "raider after planting"),
        (161.608, 51.472, 231.595, "commandant in the camp"),
        (53.8, 51.078, 230.45, "forest captain"), (55.46, 51.078, 232.96, "forest soldier 1"),
        (58.27, 51.078, 233.77, "forest soldier 2"),
        (127.9924, 51.182, 248.1997, "mechanic"), (108.492, 51.273, 228.915, "healer"),
        (206.84, 50.219, 122.37, "healer's sprout 1"), (205.851, 50.2, 121.952, "healer's sprout 2"),
        (205.68, 50.02, 123.2, "healer's sprout 3"),
        (43.55, 51.155, 374.2, "east village raider 1"), (47.56, 51.23, 372.32, "east village raider 2"),
        (114.22, 50.66, 228.94, "player after the east fight"),
        (12.82, 51.25, 462.3, "way to the swamp"), (10.44, 52.14, 131.15, "way to the sawmill"),
        (54.56, 51.25, 229.84, "agro 1"), (56.45, 51.25, 230.89, "agro 2"), (58.01, 51.17, 230.11, "agro 3"),
        (56.89, 51.26, 228.5, "new leader"),
        (23.91, 50.74, 432.61, "agro guard point 1"), (26.96, 50.93, 433.6, "agro guard point 2"),
        (28.05, 50.9, 433.31, "agro guard point 3"), (30.71, 50.77, 433.91, "agro guard point 4"),
        (45.52, 50.0, 293.07, "dog 1"), (37.49, 50.0, 293.07, "dog 2"), (41.4, 50.0, 327.06, "dog 3"),
        (36.92, 50.0, 320.17, "dog 4"), (36.68, 50.1, 367.34, "dog 5"), (39.31, 50.1, 368.37, "dog 6"),
        (39.46, 51.31, 237.92, "agro out of the camp 1"), (41.97, 51.31, 237.22, "agro out of the camp 2"),
        (43.33, 51.31, 234.87, "agro out of the camp 3"), (41.63, 51.31, 235.15, "agro out of the camp 4"),
        (40.3, 51.16, 231.93, "player out of the camp"),
        (50.76, 51.78, 395.71, "agro killer 1"), (47.2, 52.01, 394.08, "agro killer 2"),
        # the new commandant's place is given a unit above the old one's, half a unit away: he
        # stands on the ground below it
        (162.04, None, 231.49, "new commandant"),
    ]
    jump_points = [
        (222, 300, 270), (88, 266, 0), (150, 238, 90), (62, 241, 90),
        (24, 450, 160), (20, 140, 60), (204, 436, 200), (52, 358, 0),
    ]
    exits = [
        ("l2_forest", 0, 233, 300, (3, 6, 14), [3, 4]),
        ("l3_swamp", 0, 11, 468, (14, 6, 3), list(range(0, 36))),
        ("l4_sawmill", 0, 6, 131, (3, 6, 14), list(range(0, 17))),
        ("l5_cave", 1, 212, 448, (6, 6, 6), list(range(8, 29))),
    ]
    props = []
    # the camp: a fence round (48..172, 212..350), the gate in the west side between z 232 and 240
    cx0, cz0, cx1, cz1 = 48, 212, 172, 350
    for x, z, yaw in along([(cx0, 240), (cx0, cz1), (cx1, cz1), (cx1, cz0), (cx0, cz0), (cx0, 232)], 4):
        props.append(("Fence", x, z, yaw, 1.0, -0.05))
    props += [("GatePost", 48, 231.7, 0, 1.0, -0.1), ("GatePost", 48, 240.3, 0, 1.0, -0.1)]
    for x, z in ((50, 214), (170, 214), (50, 348), (170, 348)):
        props.append(("Tower", x, z, 0, 1.0, -0.05))
    camp_houses = [(165, 244, 180), (128, 256, 180), (104, 220, 0), (80, 252, 180), (140, 222, 0),
                   (70, 222, 0), (150, 262, 180), (118, 320, 90), (150, 320, 270), (66, 330, 180)]
    for i, (x, z, yaw) in enumerate(camp_houses):
        props.append(("House" if i % 2 == 0 else "HouseThatch", x, z, yaw, 1.2 if i == 0 else 1.0, -0.1))
    props += [("CropRows", 80 + 4 * i, 272 + 5 * j, 90, 1.0, -0.05) for i in range(6) for j in range(4)]
    east = [(28, 366, 30), (56, 384, 200), (34, 398, 110), (62, 362, 350), (20, 384, 80), (44, 408, 160)]
    for i, (x, z, yaw) in enumerate(east):
        props.append(("HouseThatch" if i % 2 else "House", x, z, yaw, 1.0, -0.1))
    for x, z in ((200, 118), (211, 126), (198, 130)):
        props.append(("RuinWall", x, z, rng.uniform(0, 180), 1.0, -0.1))
    for x, z in ((206, 452), (218, 444), (214, 456), (202, 460), (220, 452)):
        props.append(("Rock2", x, z, rng.uniform(0, 360), 1.6, -0.4))
    avoid = clear_of(ground, jump_points, exits, 5) + [(x, z, 9) for x, z, _ in jump_points] + [(33, 229, 12)]
    inside_camp = lambda x, z: cx0 - 6 < x < cx1 + 6 and cz0 - 6 < z < cz1 + 6  # noqa: E731
    trees = scatter(rng, 170, (6, 106, 234, 474), avoid + [(x, z, 8) for _, x, z, *_ in props], 7,
                    ["TreeLeaf", "TreeLeaf", "TreePine", "Bush", "Rock0"])
    props += [t for t in trees if not inside_camp(t[1], t[2]) and not (20 < t[1] < 70 and 355 < t[2] < 415)]
    # where the villagers sit and sleep (their routine points are in the NonCombatants templates);
    # added after the trees so that the trees stand where they always stood
    props += [("Campfire", 122, 296, 0, 1.0, -0.05), ("Campfire", 42, 384, 0, 1.0, -0.05)]
    props += [("StrawPallet", x, 301.5, 0, 1.0, 0.0) for x in (134, 136.5, 139)]
    props += [("StrawPallet", 36.5, 389.5, 90, 1.0, 0.0), ("StrawPallet", 36.5, 387, 90, 1.0, 0.0)]
    gate_extra = lambda hf: camp_gate(hf)  # noqa: E731
    return {
        "origin": (0, 100), "size": (240, 380), "yRange": (44, 18), "level": 50.9, "roll": 0.5,
        "sigma": 5.0, "rim": 7.0, "rimFrac": 0.03,
        "flats": [(110, 240, 20, 51.1)],
        "ground": ground, "jumpPoints": jump_points, "exits": exits, "props": props,
        "playArea": (3, 103, 237, 477), "groundTag": "Grass", "groundMaterial": "grass", "grass": "#5A7A30FF",
        "look": {"fog": "#B8C4C8", "fogStart": 40, "fogEnd": 190, "ambient": "#6A7078", "sky": "sky_day",
                 "sunRotation": (48, 35, 0), "sunColor": "#FFF2DC", "sunIntensity": 1.0},
        "chests": [("VillageTraderQuest1", 58, 366, 20), ("VillageTraderQuest2", 203, 124, 90),
                   ("VillageChestCamp", 84, 248, 0), ("VillageChestEast", 24, 390, 45)],
        # The camp's houses: a sleeper lies down by the walls (the houses are shut boxes). The
        # camp is safe ground; dogs roam the fields east of it and wolves the southern ruins, but not
        # while chapter one plays here, nor while the agro group is escorted out (40 to 45); the
        # fields are quiet while the east village is fought over (23 to 25).
        "zones": [
            sleep("Barracks", 80, 252, 180, HOUSE), sleep("HealerHouse", 104, 220, 0, HOUSE),
            {"kind": "SafeZone", "name": "Camp", "x": 110, "z": 281, "size": (130, 12, 144)},
            spawn("EastFields", 11, 120, 400, 36, ["npc_monster_dog"], 3, CHAPTER_ONE + list(range(23, 26)) + AGRO_ESCORT),
            spawn("SouthRuins", 12, 190, 150, 30, ["npc_monster_wolf"], 2, CHAPTER_ONE + AGRO_ESCORT),
        ],
        "extra": [gate_extra],
        "steps": [("Dirt", 90, 280, (26, 3, 20), 0)],
        "eye": (33, 229, 62),
        "report": [("gate guard", 46.4, 238.8), ("regular 1", 60, 372), ("regular 2", 30, 380), ("regular 3", 110, 300),
                   ("trader 1", 120, 240), ("trader 2", 140, 240)],
        "shared": SHARED + ["Sound/VillageSound", "Story/VillageStory"],
    }


def camp_gate(hf):
    """The camp gate: two leaves hung on the posts, the manager, and a volume on each side.

    The leaves swing, so they are bodies moved by script: no part of the baked navigation mesh,
    whose way through the gateway then does not depend on how the gate stood at the bake."""
    y = hf.sample(48, 236) - 0.1
    lines = [
        '<object name="CampGate">',
        '  <transform position="48 %g 236"/>' % y,
        '  <component type="Animator" id="gateAnimator"><controller>Animations/CampGate</controller></component>',
        '  <component type="GateManager" id="gateManager">',
        '    <gateSecurity>npc_people_gate_security</gateSecurity><gateAnimator ref="gateAnimator"/>',
        '  </component>',
        '  <component type="CampGateLeaves"><leftLeaf ref="leafLeft"/><rightLeaf ref="leafRight"/></component>',
        '  <object name="LeafLeft" id="leafLeft">',
        '    <transform position="0 0 -4" rotation="0 -90 0"/>',
        '    <object name="Leaf"><transform position="2 0 0"/>',
        '      <component type="BoxCollider"><size>4 2.4 0.3</size><center>0 1.2 0</center></component>',
        '      <component type="Rigidbody"><isKinematic>true</isKinematic><useGravity>false</useGravity></component>',
        '      <component type="MeshFilter"><mesh>Meshes/Environment/gate_leaf</mesh></component>',
        '      <component type="MeshRenderer"><material>Materials/Environment/logs</material></component>',
        '    </object>',
        '  </object>',
        '  <object name="LeafRight" id="leafRight">',
        '    <transform position="0 0 4" rotation="0 -90 0"/>',
        '    <object name="Leaf"><transform position="-2 0 0"/>',
        '      <component type="BoxCollider"><size>4 2.4 0.3</size><center>0 1.2 0</center></component>',
        '      <component type="Rigidbody"><isKinematic>true</isKinematic><useGravity>false</useGravity></component>',
        '      <component type="MeshFilter"><mesh>Meshes/Environment/gate_leaf</mesh></component>',
        '      <component type="MeshRenderer"><material>Materials/Environment/logs</material></component>',
        '    </object>',
        '  </object>',
        '  <object name="EnterCampVolume"><transform position="-5 1.5 0"/>',
        '    <component type="BoxCollider"><isTrigger>true</isTrigger><size>5 3 8</size></component>',
        '    <component type="GateTrigger"><type>EnterCamp</type></component>',
        '  </object>',
        '  <object name="ExitCampVolume"><transform position="5 1.5 0"/>',
        '    <component type="BoxCollider"><isTrigger>true</isTrigger><size>5 3 8</size></component>',
        '    <component type="GateTrigger"><type>ExitCamp</type></component>',
        '  </object>',
        '</object>',
    ]
    return lines


# ------------------------------------------------------------------ the forest

def forest():
    rng = random.Random(23)
    ground = [
        (131.132, 0.68, 307.43, "wolf"),
        (132.953, 1.66, 310.623, "captain"), (130.693, 1.492, 309.826, "soldier 1"),
        (126.212, 1.308, 311.543, "soldier 2"),
        (139.24, 2.0, 79.67, "captain's guard point"), (144.41, 2.0, 79.26, "soldier 1's guard point"),
        (140.8609, 2.451, 78.02974, "soldier 2's guard point"),
        (131.99, 1.38, 314.58, "after-cave soldier 1"), (129.623, 1.4, 313.708, "after-cave soldier 2"),
        (128.153, 1.4, 314.654, "after-cave soldier 3"),
        (160.28, 2.66, 83.53, "attacker 1"), (156.86, 2.66, 83.29, "attacker 2"), (147.74, 2.67, 82.03, "attacker 3"),
        (148.79, 2.71, 86.01, "attacker 4"), (169.5, 1.5, 68.42, "wounded man"),
        (160.56, 1.6, 65.5, "soldier guard point 1"), (157.02, 1.74, 66.1, "soldier guard point 2"),
        (154.45, 1.78, 66.03, "soldier guard point 3"),
        (143.52, 2.46, 30.36, "way to the sawmill"),
        (127.92, None, 320.4, "way to the village"),
        (124.0, 1.0, 296.0, "where the player wakes"),
    ]
    jump_points = [(129, 315, 180), (143, 44, 0)]
    exits = [
        ("l1_vilage", 0, 127.9, 326, (12, 6, 3), [0, 1]),
        ("l4_sawmill", 2, 143.5, 26, (12, 6, 3), list(range(0, 17))),
    ]
    way = [(124, 292), (128, 326), (132, 300), (138, 240), (130, 180), (142, 120), (145, 84), (143.5, 26)]
    props = []
    avoid = clear_of(ground, jump_points, exits, 4) + path_avoid(way, 4.5)
    props += scatter(rng, 760, (44, 4, 236, 356), avoid, 3.3, ["TreePine", "TreePine", "TreeLeaf", "TreePine", "Bush"],
                     (0.8, 1.4))
    props += scatter(rng, 40, (44, 4, 236, 356), avoid + [(p[1], p[2], 2.5) for p in props], 3, ["Rock0", "Rock1", "Bush"])
    return {
        "origin": (40, 0), "size": (200, 360), "yRange": (-2, 14), "level": 1.6, "roll": 0.6, "sigma": 3.0,
        "rim": 8.0, "rimFrac": 0.04,
        "paths": [(way, 2.5, 1.7)],
        "steps": along_way(way, 4, "Dirt"),
        "ground": ground, "jumpPoints": jump_points, "exits": exits, "props": props,
        "playArea": (43, 3, 237, 357), "groundTag": "Ground", "groundMaterial": "forest_floor", "grass": "#3E5A26FF",
        "look": {"fog": "#7E8C84", "fogStart": 12, "fogEnd": 85, "ambient": "#4E5A58", "sky": "sky_overcast",
                 "sunRotation": (40, 120, 0), "sunColor": "#E6EEDC", "sunIntensity": 0.8},
        "chests": [("ForestHunterCache", 150, 200, 30)],
        "eye": (124, 296, 10),
        "report": [("bangage", 125.2, 297.5), ("pipe", 123, 297.8)],
        # Wolves and mutants roam the woods off the path, but not in chapter one (the wolf and
        # the patrol's monsters are the forest's fights) nor in the fight with the swamp people.
        "zones": [
            spawn("DeepWoods", 21, 90, 200, 40, ["npc_monster_wolf"], 3, CHAPTER_ONE + list(range(32, 35))),
            spawn("SouthGlade", 22, 190, 120, 34, ["npc_monster_wolf", "npc_monster_mutant"], 2,
                  CHAPTER_ONE + list(range(32, 35))),
            {"kind": "SleepZone", "name": "HuntersCache", "x": 150, "z": 203, "size": (6, 4, 6)},
        ],
        "shared": SHARED + ["Sound/ForestSound", "Story/ForestStory"],
    }


# ------------------------------------------------------------------ the swamp

def swamp():
    rng = random.Random(37)
    ground = [
        (121.97, 102.73, 75.99, "way to the village"),
        (135.25, 102.36, 107.54, "scout 1"), (138.1, 102.36, 104.47, "scout 2"), (139.15, 102.36, 102.2, "scout 3"),
        (145.26, 102.56, 185.03, "scout guard point 1"), (152.79, 102.3, 181.44, "scout guard point 2"),
        (158.22, 102.28, 179.04, "scout guard point 3"),
        (153.03, 101.19, 243.79, "swamp leader"),
        (62.52, None, 339.06, "way to the sawmill"),
        (143.0, 101.5, 250.0, "swamp villager 1"), (150.0, 101.5, 256.0, "swamp villager 2"),
        (160.0, 101.5, 250.0, "swamp villager 3"),
    ]
    jump_points = [(124, 88, 0), (68, 326, 150)]
    exits = [
        ("l1_vilage", 4, 121.97, 70, (12, 6, 3), []),
        ("l4_sawmill", 1, 60, 344, (12, 6, 3), list(range(0, 36))),
    ]
    way = [(122, 72), (126, 92), (137, 105), (146, 140), (150, 182), (152, 215), (152, 250)]
    way2 = [(146, 140), (110, 200), (80, 260), (68, 320), (60, 344)]
    props = []
    for x, z, yaw in ((144, 258, 20), (160, 258, 340), (136, 244, 80)):
        props.append(("HouseThatch", x, z, yaw, 0.9, -0.1))
    water_y = 100.9
    for x, z, yaw in ((104, 150, 30), (170, 210, 110), (120, 230, 250), (95, 290, 60), (175, 150, 0)):
        props.append(("Boat", x, z, yaw, 1.0, None))
    avoid = clear_of(ground, jump_points, exits, 4) + path_avoid(way, 4) + path_avoid(way2, 4)
    props += scatter(rng, 700, (44, 44, 216, 356), avoid + [(p[1], p[2], 5) for p in props], 1.8,
                     ["Reed", "Reed", "Reed", "Reed", "Bush"], (0.8, 1.4))
    props += scatter(rng, 70, (44, 44, 216, 356), avoid + [(p[1], p[2], 3) for p in props], 6,
                     ["TreeLeaf", "TreeLeaf", "Rock0"], (0.7, 1.1))
    # the hamlet's landing stage, out over the water east of the houses, clear of reeds
    stage = [(x, 247) for x in (163, 167, 171, 175)]
    props = [p for p in props if not any(abs(p[1] - x) < 3.5 and abs(p[2] - z) < 2.5 for x, z in stage)]
    props += [("Boardwalk", x, z, 90, 1.0, ("water", water_y + 0.4)) for x, z in stage]
    # where the swamp dwellers sit and sleep, and a boat pulled up on the bank
    props += [("Campfire", 148.5, 247.5, 0, 1.0, -0.05), ("Boat", 160.5, 243.2, 160, 1.0, -0.2)]
    props += [("StrawPallet", 142.5, z, 90, 1.0, 0.0) for z in (246.5, 248.7)]
    props += [("StrawPallet", 157.5, 252, 270, 1.0, 0.0)]
    # boats float: their height is the water's, not the ground's
    fixed = []
    for p in props:
        if p[0] == "Boat":
            fixed.append(("Boat",) + p[1:5] + (("water", water_y - 0.25),))
        else:
            fixed.append(p)
    return {
        "origin": (40, 40), "size": (180, 320), "yRange": (96, 12), "level": 100.3, "roll": 0.5, "sigma": 4.0,
        "rim": 5.0, "rimFrac": 0.04,
        "paths": [(way, 2.5, 101.9), (way2, 2.0, 101.5)],
        "flats": [(150, 250, 12, 101.4), (137, 105, 6, 102.3)],
        "ground": ground, "jumpPoints": jump_points, "exits": exits, "props": fixed,
        "water": (water_y, (40, 40, 220, 360)),
        "wade": (44, 44, 216, 356),
        "boatsNear": [(132, 122, 14, 3), (150, 200, 14, 2)],
        "eye": (139, 112, 300),
        "playArea": (43, 43, 217, 357), "groundTag": "Mud", "groundMaterial": "mud", "grass": "#5C6A30FF",
        "look": {"fog": "#8A9886", "fogStart": 15, "fogEnd": 110, "ambient": "#5A6660", "sky": "sky_overcast",
                 "sunRotation": (35, 200, 0), "sunColor": "#DCE4D0", "sunIntensity": 0.8},
        "chests": [("SwampFishermanChest", 163, 252, 200)],
        # The hamlet is safe ground. Mutants roam the western marsh, but not while the scouts go
        # out and are shot at (37 to 39); then a raider north of the scouts' posts
        # throws at them and at the player from beside the causeway.
        "zones": [
            {"kind": "SafeZone", "name": "Hamlet", "x": 150, "z": 250, "size": (30, 12, 30)},
            sleep("FishermanHut", 144, 258, 20, HOUSE, 0.9),
            spawn("Marsh", 31, 90, 160, 50, ["npc_monster_mutant"], 3, list(range(37, 40))),
            {"kind": "Sniper", "name": "Ambush", "x": 154, "z": 200, "yaw": 186, "shows": [38, 39], "reach": 30,
             "damage": (5, 9), "enemies": ["npc_people_group_on_swamp_%d" % i for i in (1, 2, 3)]},
        ],
        "shared": SHARED + ["Sound/SwampSound", "Story/SwampStory"],
    }


# ------------------------------------------------------------------ the sawmill

def sawmill():
    rng = random.Random(41)
    ground = [
        (173.82, 102.36, 141.0, "sawmill attacker 1"), (173.81, 101.95, 138.17, "sawmill attacker 2"),
        (171.71, 101.99, 138.12, "sawmill attacker 3"), (170.56, 102.38, 140.36, "sawmill attacker 4"),
        (63.84, None, 165.69, "way to the village"), (164.69, None, 34.14, "way to the swamp"),
    ]
    jump_points = [(72, 158, 120), (160, 46, 340), (62, 60, 60)]
    exits = [
        ("l1_vilage", 5, 58, 170, (3, 6, 12), []),
        ("l3_swamp", 1, 164.7, 28, (12, 6, 3), list(range(0, 36))),
        ("l2_forest", 1, 50, 56, (3, 6, 12), []),
    ]
    props = []
    for x, z, yaw in ((160, 152, 0), (182, 128, 90), (150, 122, 180), (186, 156, 270), (128, 140, 90)):
        props.append(("Shed", x, z, yaw, 1.0, -0.1))
    for i in range(8):
        props.append(("LogPile", 140 + (i % 4) * 5, 100 + (i // 4) * 9, 0, 1.0, -0.05))
    for i in range(4):
        props.append(("LogPile", 196, 120 + i * 7, 90, 1.0, -0.05))
    props += [("Fence", 120 + 4 * i + 2, 96, 0, 1.0, -0.05) for i in range(20)]
    avoid = clear_of(ground, jump_points, exits, 5) + [(160, 135, 45)] + path_avoid([(62, 166), (120, 140), (160, 80), (164, 34)], 5)
    props += scatter(rng, 190, (44, 4, 216, 196), avoid, 5, ["TreePine", "TreePine", "TreeLeaf", "Bush", "Rock1"])
    return {
        "origin": (40, 0), "size": (180, 200), "yRange": (96, 14), "level": 102.0, "roll": 0.6, "sigma": 3.0,
        "rim": 7.0, "rimFrac": 0.05,
        "flats": [(160, 136, 30, 102.2)],
        "eye": (128, 96, 48),
        "paths": [([(62, 166), (120, 140), (160, 80), (164, 34)], 3, 102.0), ([(50, 56), (120, 140)], 2.5, 102.0)],
        # the gravelled roads to the yard
        "steps": along_way([(62, 166), (120, 140), (160, 80), (164, 34)], 5, "Stone") + along_way([(50, 56), (120, 140)], 4, "Stone"),
        "ground": ground, "jumpPoints": jump_points, "exits": exits, "props": props,
        "playArea": (43, 3, 217, 197), "groundTag": "Ground", "groundMaterial": "dirt", "grass": "#6A7A36FF",
        "look": {"fog": "#C0B8A8", "fogStart": 30, "fogEnd": 150, "ambient": "#6E6A64", "sky": "sky_dusk",
                 "sunRotation": (25, 250, 0), "sunColor": "#FFD8B0", "sunIntensity": 0.9},
        # against the sheds' walls, outside: the sheds are shut boxes
        "chests": [("SawmillMechanicQuest", 158, 148.9, 0), ("SawmillStoreChest", 179.1, 130, 90)],
        # Dogs roam the yard until the swamp people's attackers come (53) and the sawmill is theirs;
        # while the attackers hold it, one throws from the roof of the east shed.
        "zones": [
            spawn("Yard", 41, 160, 120, 40, ["npc_monster_dog"], 3, list(range(53, 56))),
            sleep("Bunkhouse", 128, 140, 90, SHED),
            {"kind": "Sniper", "name": "ShedRoof", "x": 182, "z": 128, "yaw": 270, "raised": 4.1, "shows": [53, 54],
             "reach": 35, "damage": (6, 10)},
        ],
        "shared": SHARED + ["Sound/SawmillSound", "Story/SawmillStory"],
    }


# ------------------------------------------------------------------ the cave

def cave():
    rng = random.Random(53)
    ground = [
        (-14.67, 1.45, 10.73, "commandant in the jail"),
        (0.78, 0.2, -11.18, "commandant's guard post"), (0.9, 0.1, -11.17, "armed commandant"),
        # given 0.9 above the guard post two units away: he is set down on the ground below
        (0.73, None, -12.95, "wounded man"),
        (-9.76, 1.359, 10.79, "cave raider 1"), (-6.0, 1.36, 41.45, "cave raider 2"),
        (0.767, 1.545, 19.514, "cave raider 3"), (4.79, 1.545, -2.75, "cave raider 4"),
        (-15.6, 2.13, 3.58, "before the jail"), (19.14, 2.17, -8.16, "way out"),
    ]
    walk = [(24, -8, 2, -10, 5.5), (2, -10, 1, 20, 6.5), (1, 20, -6, 43, 5.5), (2, -2, -12, 5, 5),
            (-15, 11, -15, 11, 6.5), (-15, 4, -15, 11, 4)]
    jump_points = [(-16.5, 12.5, 180), (12, -8, 270), (1, 6, 0), (-5, 38, 180), (0, 18, 180), (11, -11.5, 270)]
    exits = [("l1_vilage", 6, 24, -8.2, (3, 6, 9), [3, 4])]
    props = []
    props += [("JailBars", -18.5, 6.2, 0, 1.0, -0.05), ("JailBars", -12.5, 6.2, 0, 1.0, -0.05),
              ("Bed", -18, 14, 90, 1.0, -0.05)]
    # rock slabs along the tunnel walls
    for (ax, az, bx, bz, r) in walk:
        length = max(math.hypot(bx - ax, bz - az), 1)
        nx, nz = (-(bz - az) / length, (bx - ax) / length) if length > 1 else (1, 0)
        steps = max(2, int(length / 3))
        for i in range(steps + 1):
            t = i / steps
            px, pz = ax + (bx - ax) * t, az + (bz - az) * t
            for side in (-1, 1):
                x, z = px + nx * side * (r + 1.2), pz + nz * side * (r + 1.2)
                props.append(("CaveWall", x, z, rng.uniform(0, 360),
                              (rng.uniform(2.5, 4), rng.uniform(4, 7), rng.uniform(2.5, 4)), -0.5))
    for a in range(0, 360, 40):
        x, z = -15 + math.cos(math.radians(a)) * 7.5, 11 + math.sin(math.radians(a)) * 7.5
        props.append(("CaveWall", x, z, a, (3.5, 6, 3.5), -0.5))
    # the jail cell's plank floor and a pool where the north tunnel dips
    props += [("FloorBoards", x, z, 0, 1.0, -0.04) for x in (-17, -15, -13) for z in (10, 12, 14)]
    props.append(("Puddle", -2.4, 31, -17, 1.0, 0))
    steps = [("Wood", -15, 12, (6.2, 3, 6.2), 0), ("Water", -2.4, 31, (3.2, 3, 4.4), -17)]
    torches = [(-11, 8), (-19, 8), (3, -6), (6, 10), (-3, 28), (-4, 40), (16, -5), (-6, 2)]
    props += [("Torch", x, z, 0, 1.0, 0) for x, z in torches]
    lights = [(x, z, 1.5, "#FF9A40", 1.6, 11) for x, z in torches]

    def ceiling(hf):
        return ['<object name="Ceiling">', '  <transform position="0 9.5 10" scale="90 1 110"/>',
                '  <component type="BoxCollider"/>',
                '  <component type="MeshFilter"><mesh>Box</mesh></component>',
                '  <component type="MeshRenderer"><material>Materials/Environment/rock_dark</material></component>',
                '</object>']
    return {
        "origin": (-40, -40), "size": (80, 100), "yRange": (-3, 14), "level": 1.4, "roll": 0.25, "sigma": 3.0,
        "rim": 0.0, "walk": walk, "wallHeight": 9.0,
        "ground": ground, "jumpPoints": jump_points, "exits": exits, "props": props, "lights": lights,
        "playArea": (-39, -39, 39, 59), "groundTag": "Stone", "groundMaterial": "cave_floor", "grass": "#00000000",
        "look": {"fog": "#0A0908", "fogStart": 4, "fogEnd": 40, "ambient": "#2A2622", "sky": "sky_cave",
                 "sunRotation": (80, 0, 0), "sunColor": "#403830", "sunIntensity": 0.15},
        "chests": [("CaveSmugglersChest", 5, -14, 0)],
        "steps": steps,
        # No spawn zone: nowhere in the cave is far enough from the player for a beast to appear.
        "zones": [{"kind": "SleepZone", "name": "JailCell", "x": -16, "z": 12, "size": (6, 4, 6)}],
        "extra": [ceiling],
        "shared": SHARED + ["Sound/CaveSound", "Story/CaveStory"],
    }


def all_layouts():
    return {"l1_vilage": village(), "l2_forest": forest(), "l3_swamp": swamp(), "l4_sawmill": sawmill(),
            "l5_cave": cave()}
