#!/usr/bin/env python3
"""Writes the fighting characters' templates assets/NPC/<id>.xml from the table below.

Balance, for a new player of 45 health (25 and the bandage) swinging the pipe he finds (condition
0.6 of 12 damage: 7 a blow, a swing every 1.5 s untrained): the wolf falls in four blows while
taking about 20 health off, so a newcomer who misses half his swings still wins; raiders take
five to seven swings and are meant to be fought with a better weapon or a gun; allies hit hard
enough to matter beside the player but not to win the story's fights alone.
Each body is the figure template "Figures/<figure>" (its animator plays the states the AI names).
The hit collider of people is the shared "NPC/Parts/Body"; a beast's is a box around its figure,
since an upright capsule leaves its head and back out and its chest beyond a swing's reach.
Each character also has an aim collider of the same fit, a trigger on the layer "AimCollider" that
only the look of the player's aim finds; it grows with the distance from the player (so far
characters are as easy to pick as near ones) and goes out when the character dies.
A character stops to strike at distToAttack from its target, so that distance keeps it inside the
player's 1.5 reach from the eye when he aims at its middle (the automatic aim's point).
Run from the repository root: python3 tools/characters/make_npc_templates.py
"""
import os
from xml.sax.saxutils import escape

# id: (kind, health, damage, distToAttack, interval, speed, enemies, aggresion, scores, level, name, corpse)
AGRO = ["npc_people_agro_1", "npc_people_agro_2", "npc_people_agro_3", "npc_people_new_leader"]
FOREST_MONSTERS = ["npc_monster_forest_1", "npc_monster_forest_2"]
FOREST_ENEMIES = ["npc_people_enemy_forest_%d" % i for i in range(1, 5)]
SWAMP_SIDE = ["npc_people_group_on_swamp_1", "npc_people_group_on_swamp_2", "npc_people_group_on_swamp_3",
              "npc_people_swamp_leader"]
LOOT_RAIDER = [("AmmoPistol", 1), ("ProvisionBread", 1)]
LOOT_SOLDIER = [("AmmoRifle", 1), ("ProvisionCannedMeat", 1)]

def person(health, dmg, enemies, aggr, scores, level, name, corpse=(), dist=1.6, interval=1.8, speed=4.5,
           figure="Villager"):
    return dict(kind="p", health=health, dmg=dmg, enemies=enemies, aggr=aggr, scores=scores, level=level,
                name=name, corpse=corpse, dist=dist, interval=interval, speed=speed, figure=figure)

def beast(health, dmg, enemies, scores, level, dist=1.5, interval=1.6, speed=5.0, figure="Wolf", sit=(3, 8)):
    return dict(kind="b", health=health, dmg=dmg, enemies=enemies, aggr=1, scores=scores, level=level,
                corpse=(), dist=dist, interval=interval, speed=speed, figure=figure, sit=sit)

ALLY = ["player"][:0]  # allies never list the player

CHARACTERS = {
    # The camp and the village.
    "npc_people_comendant": person(200, (10, 14), [], 0, 0, 8, "npcComendant", figure="Commandant"),
    "npc_people_gate_security": person(150, (10, 14), [], 0, 0, 6, "npcGateSecurity", figure="Guard"),
    "npc_people_trader": person(80, (6, 9), [], 0, 0, 3, "npcTrader", figure="Trader"),
    "npc_people_mechanic": person(80, (6, 9), [], 0, 0, 3, "npcMechanic"),
    "npc_people_healer": person(60, (4, 6), [], 0, 0, 2, "npcHealer", figure="VillagerWoman"),
    "npc_people_helper": person(80, (6, 9), [], 0, 0, 3, "npcHelper"),
    "npc_people_wounded": person(40, (4, 6), [], 0, 0, 2, "npcWounded"),
    # The forest patrol and the soldiers after the cave.
    "npc_people_forest_captain": person(140, (9, 13), FOREST_MONSTERS, 1, 0, 6, "npcForestCaptain", figure="Soldier"),
    "npc_people_forest_soldier_1": person(110, (8, 11), FOREST_MONSTERS, 1, 0, 5, "npcForestSoldier1", figure="Soldier"),
    "npc_people_forest_soldier_2": person(110, (8, 11), FOREST_MONSTERS, 1, 0, 5, "npcForestSoldier2", figure="Soldier"),
    "npc_people_forest_after_cave_soldier_1": person(120, (8, 11), FOREST_ENEMIES, 1, 0, 6, "npcAfterCaveSoldier1", figure="Soldier"),
    "npc_people_forest_after_cave_soldier_2": person(120, (8, 11), FOREST_ENEMIES, 1, 0, 6, "npcAfterCaveSoldier2", figure="Soldier"),
    "npc_people_forest_after_cave_soldier_3": person(120, (8, 11), FOREST_ENEMIES, 1, 0, 6, "npcAfterCaveSoldier3", figure="Soldier"),
    # The swamp side.
    "npc_people_group_on_swamp_1": person(15, (5, 8), [], 0, 0, 3, "npcGroupOnSwamp1", figure="Villager"),
    "npc_people_group_on_swamp_2": person(15, (5, 8), [], 0, 0, 3, "npcGroupOnSwamp2", figure="Villager"),
    "npc_people_group_on_swamp_3": person(15, (5, 8), [], 0, 0, 3, "npcGroupOnSwamp3", figure="Villager"),
    "npc_people_swamp_leader": person(10, (5, 8), [], 0, 0, 5, "npcSwampLeader", figure="Villager"),
    "npc_people_agro_1": person(80, (5, 8), ["npc_monster_dog_agro", "npc_people_guard_agro_1", "npc_people_guard_agro_2"], 1, 0, 4, "npcAgro1"),
    "npc_people_agro_2": person(80, (5, 8), ["npc_monster_dog_agro", "npc_people_guard_agro_1", "npc_people_guard_agro_2"], 1, 0, 4, "npcAgro2"),
    "npc_people_agro_3": person(80, (5, 8), ["npc_monster_dog_agro", "npc_people_guard_agro_1", "npc_people_guard_agro_2"], 1, 0, 4, "npcAgro3"),
    "npc_people_new_leader": person(100, (6, 9), ["npc_monster_dog_agro", "npc_people_guard_agro_1", "npc_people_guard_agro_2"], 1, 0, 5, "npcNewLeader"),
    # Enemies of the player.
    "npc_people_enemy_planting": person(45, (5, 8), ["player"], 1, 25, 2, "npcEnemyPlanting", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_east_vilage_1": person(60, (6, 10), ["player"], 1, 40, 4, "npcEnemyEastVilage", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_east_vilage_2": person(60, (6, 10), ["player"], 1, 40, 4, "npcEnemyEastVilage", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_cave_1": person(35, (5, 9), ["player"], 1, 30, 4, "npcEnemyCave", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_forest_1": person(50, (6, 10), ["player"] + ["npc_people_forest_after_cave_soldier_%d" % i for i in (1, 2, 3)], 1, 35, 5, "npcEnemyForest", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_forest_2": person(50, (6, 10), ["player"] + ["npc_people_forest_after_cave_soldier_%d" % i for i in (1, 2, 3)], 1, 35, 5, "npcEnemyForest", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_forest_3": person(50, (6, 10), ["player"] + ["npc_people_forest_after_cave_soldier_%d" % i for i in (1, 2, 3)], 1, 35, 5, "npcEnemyForest", LOOT_RAIDER, figure="Raider"),
    "npc_people_enemy_forest_4": person(50, (6, 10), ["player"] + ["npc_people_forest_after_cave_soldier_%d" % i for i in (1, 2, 3)], 1, 35, 5, "npcEnemyForest", LOOT_RAIDER, figure="Raider"),
    "npc_people_guard_agro_1": person(70, (7, 11), ["player"] + AGRO, 1, 45, 6, "npcGuardAgro", LOOT_SOLDIER, figure="Guard"),
    "npc_people_guard_agro_2": person(70, (7, 11), ["player"] + AGRO, 1, 45, 6, "npcGuardAgro", LOOT_SOLDIER, figure="Guard"),
    "npc_people_killing_commandant": person(150, (8, 14), ["player"] + SWAMP_SIDE, 1, 120, 9, "npcComendant", LOOT_SOLDIER, figure="Commandant"),
    "npc_people_swamp_enemy_sawmill_1": person(55, (6, 10), ["player"], 1, 40, 6, "npcSwampEnemySawmill", LOOT_RAIDER, figure="Raider"),
    "npc_people_swamp_enemy_sawmill_2": person(55, (6, 10), ["player"], 1, 40, 6, "npcSwampEnemySawmill", LOOT_RAIDER, figure="Raider"),
    "npc_people_swamp_enemy_sawmill_3": person(55, (6, 10), ["player"], 1, 40, 6, "npcSwampEnemySawmill", LOOT_RAIDER, figure="Raider"),
    "npc_people_swamp_enemy_sawmill_4": person(55, (6, 10), ["player"], 1, 40, 6, "npcSwampEnemySawmill", LOOT_RAIDER, figure="Raider"),
    # Beasts.
    "WolfInForest": beast(28, (3, 6), ["player"], 20, 1),
    "npc_monster_dog_agro": beast(25, (3, 6), ["player"] + AGRO, 10, 2, speed=5.5, figure="Dog"),
    "npc_monster_forest_1": beast(55, (4, 7), ["player", "npc_people_forest_captain", "npc_people_forest_soldier_1", "npc_people_forest_soldier_2"], 35, 4, dist=2.0, interval=1.9, speed=4.5, figure="ForestMonster"),
    "npc_monster_forest_2": beast(55, (4, 7), ["player", "npc_people_forest_captain", "npc_people_forest_soldier_1", "npc_people_forest_soldier_2"], 35, 4, dist=2.0, interval=1.9, speed=4.5, figure="ForestMonster"),
    # The beasts that roam the spawn zones of the locations: ids of their own, so that no story
    # step that finds its wolf or its monsters by id takes one of them for its own.
    "npc_monster_wolf": beast(30, (3, 6), ["player"], 20, 2),
    "npc_monster_dog": beast(25, (3, 6), ["player"], 12, 2, speed=5.5, figure="Dog"),
    "npc_monster_mutant": beast(50, (5, 8), ["player"], 30, 4, dist=2.0, interval=1.9, speed=4.5, figure="ForestMonster"),
}

SFX = "Audio/Sfx/"

# figure: (centre and size of the hit box, height of the point the automatic aim turns to, height of
# the level label); each box a little larger than the figure (tools/figures/beasts.py), which faces +z.
BEAST_BODIES = {
    "Wolf": ("0 0.5 0", "0.5 1 1.4", 0.5, 1.3),
    "Dog": ("0 0.4 0", "0.45 0.8 1.05", 0.4, 1.1),
    "ForestMonster": ("0 0.7 -0.05", "0.7 1.4 2.1", 0.7, 1.8),
}
PERSON_AIM_HEIGHT = 1.5
# The people's aim capsule: a little wider than the hit capsule, so that arms swung out are in it.
PERSON_AIM_CAPSULE = ("0 0.925 0", 0.4, 1.85)
BEAST_SOUNDS = {  # figure: (death cries, charging cries)
    "Wolf": (["Beasts/wolf_death"], ["Beasts/wolf_growl", "Beasts/wolf_howl"]),
    "Dog": (["Beasts/dog_death"], ["Beasts/dog_bark", "Beasts/dog_growl"]),
    "ForestMonster": (["Beasts/monster_death"], ["Beasts/monster_growl", "Beasts/monster_roar"]),
}

def items(tag, values):
    return "<%s>%s</%s>" % (tag, "".join("<item>%s</item>" % escape(v) for v in values), tag)

def body(c):
    if c["kind"] == "p":
        return '    <instance template="NPC/Parts/Body" id="body"/>'
    centre, size, _, _ = BEAST_BODIES[c["figure"]]
    return "\n".join([
        '    <object name="Body" id="body" layer="NPC">',
        '      <component type="BoxCollider"><center>%s</center><size>%s</size></component>' % (centre, size),
        "      <component type=\"Rigidbody\"><mass>60</mass><isKinematic>true</isKinematic><useGravity>false</useGravity>"
        "<freezeRotation>true</freezeRotation></component>",
        "    </object>"])

def aim_collider(c):
    if c["kind"] == "p":
        centre, radius, height = PERSON_AIM_CAPSULE
        shape = ('<component type="CapsuleCollider"><isTrigger>true</isTrigger><radius>%s</radius>'
                 "<height>%s</height><center>%s</center></component>" % (radius, height, centre))
    else:
        centre, size, _, _ = BEAST_BODIES[c["figure"]]
        shape = ('<component type="BoxCollider"><isTrigger>true</isTrigger><center>%s</center>'
                 "<size>%s</size></component>" % (centre, size))
    return "\n".join([
        '    <object name="AimCollider" layer="AimCollider">',
        "      " + shape,
        '      <component type="AimColliderScaler"><npcController ref="controller"/></component>',
        "    </object>"])

def aim_height(c):
    return PERSON_AIM_HEIGHT if c["kind"] == "p" else BEAST_BODIES[c["figure"]][2]

def level_label(c):
    if c["kind"] == "p":
        return '    <instance template="NPC/Parts/LevelLabel"/>'
    return ('    <instance template="NPC/Parts/LevelLabel"><transform position="0 %s 0"/></instance>'
            % BEAST_BODIES[c["figure"]][3])

def template(cid, c):
    person_kind = c["kind"] == "p"
    ctrl = "PeopleController" if person_kind else "BeastController"
    attacks = ["Attack1", "Attack2"] if person_kind else ["Attack", "Attack2"]
    corpse = "".join("<item><ItemNameInResources>%s</ItemNameInResources><State>1</State></item>" % name
                     for name, _ in c["corpse"])
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!-- Made by tools/characters/make_npc_templates.py; edit the table there. -->",
        "<template>",
        '  <object name="%s" layer="NPC">' % cid,
        '    <component type="NavMeshAgent"><speed>%s</speed><angularSpeed>360</angularSpeed>'
        "<acceleration>12</acceleration><stoppingDistance>0.3</stoppingDistance><radius>0.4</radius>"
        "<height>1.8</height></component>" % c["speed"],
        '    <component type="AudioSource"><spatialBlend>1</spatialBlend></component>',
        '    <instance template="Figures/%s" id="figure"/>' % c["figure"],
        body(c),
        aim_collider(c),
        '    <object name="AutoRotatePoint" id="aim"><transform position="0 %s 0"/></object>' % aim_height(c),
        level_label(c),
        '    <component type="%s" id="controller">' % ctrl,
        "      <health>%d</health>" % c["health"],
        "      <colliderForDialogAndHit ref=\"body\"/>",
        "      <autoRotatePoint ref=\"aim\"/>",
        "      <scoresForKill>%d</scoresForKill>" % c["scores"],
    ]
    if corpse:
        lines.append("      <corpseItemsInitial>%s</corpseItemsInitial>" % corpse)
    lines += [
        "      %s" % items("enemies", c["enemies"]),
        "      <aggresionChanse>%s</aggresionChanse>" % c["aggr"],
        "      <damageFrom>%d</damageFrom><damageTo>%d</damageTo>" % c["dmg"],
        "      <distToAttack>%s</distToAttack>" % c["dist"],
        "      <intervalBetweenAttack>%s</intervalBetweenAttack>" % c["interval"],
        "      <level>%d</level>" % c["level"],
        "      <hpEffect>NPC/Parts/HPEffect</hpEffect>",
        "      <npcAnimator ref=\"figure\"/>",
        "      %s" % items("attackNames", attacks),
        "      <beforeAttackAnimationName>BeforeAttack</beforeAttackAnimationName>",
    ]
    if person_kind:
        lines.append("      %s" % items("deadSfx", [SFX + "People/death_a", SFX + "People/death_b"]))
        lines.append("      <NPCName>%s</NPCName>" % c["name"])
    else:
        lines.append("      <minTimeToSit>%s</minTimeToSit><maxTimeToSit>%s</maxTimeToSit>" % c["sit"])
        lines.append("      %s" % items("deathAnimationNames", ["Death1", "Death2"]))
        deaths, cries = BEAST_SOUNDS[c["figure"]]
        lines.append("      %s" % items("deadSfx", [SFX + d for d in deaths]))
        lines.append("      %s" % items("targetConvergenceSfx", [SFX + d for d in cries]))
        lines.append("      %s" % items("overriddenStepsSfx", [SFX + "Beasts/paw_1", SFX + "Beasts/paw_2"]))
    lines += ["    </component>", "  </object>", "</template>", ""]
    return "\n".join(lines)

def main():
    out = os.path.join("assets", "NPC")
    os.makedirs(out, exist_ok=True)
    for cid, c in sorted(CHARACTERS.items()):
        with open(os.path.join(out, cid + ".xml"), "w", encoding="utf-8") as f:
            f.write(template(cid, c))

if __name__ == "__main__":
    main()
