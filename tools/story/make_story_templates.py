#!/usr/bin/python3
"""Writes the story template of each location, assets/Story/<Location>Story.xml.

A location's story template holds the scene's story manager and one object for every phase
behaviour the phase machine names, so that its table is whole everywhere: the behaviours whose
action is in the location carry their component and scene data, the others stay empty objects.
Run it after changing the lists below.
"""
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

FIELDS = """startGameBarrier pickMedAndPipe afterWolfInForestDead spawnMonsterInForest vilageBaseBlackout caveJail
blockPlayerInCave planting afterPlanting commandantAfterPlanting spawnTrader findingTrader findingTraderItems
dialogWithComendant forestGroupMeeting spawnGroupInForest killMonstersInForest spawnGroupFromForestAfterVilage
speakWithCommendantAfterKillMonsters speakWithMechanic findMechanicKit giveKitMechanic speakFirstWithHiller
findSproutsForHealer giveSproutsForHealer speakBeforeEastBattle fightOnEastVilage afterEastFight closingEnterToCave1
closingEnterToCave2 closingEnterToCave3 afterClosingEntersToCave killEnemiesInCave afterFightInCave
speakWithGroupInForestAfterCave fightWithSwampPeoplesInForest speakWithWoundedInForest speakWithWoundedInCave
speakWithComendantBeforeSwamp meetWithGroupOnSwamp shootingOnSwamp retreatOnSwamp meetWithAgroInVilage
escortAgroToSwamp meetWithBoatLeader waitSpawnGuardForKillAgro protectedAgroOnSwamp speakWithNewLeaderAfterGuard
killLeader lastSpeakWithCommandant jailDelivery fightWithCommandant speakWithNewLeaderAfterKillCommandant
speakWithSwampLeaderAfterKillCommandant speakWithCommandantForProtectSwamp waitSpawnEnemiesOnSawmill
killEnemiesOnSawmill lastSpeakWithSwampLeader""".split()

BLACKOUT = """    <object name="BlackoutEffect" id="blackout" active="false" layer="UI">
      <transform type="RectTransform"/>
      <component type="Canvas"><sortingOrder>90</sortingOrder></component>
      <component type="CanvasGroup" id="blackoutGroup"><alpha>0</alpha><blocksRaycasts>false</blocksRaycasts></component>
      <component type="Animator" id="blackoutAnimator"><controller>Story/Animations/Blackout</controller></component>
      <component type="StateAnimationView"><animator ref="blackoutAnimator"/><canvasGroup ref="blackoutGroup"/>
        <states>
          <item><state>Fade</state><alpha><key time="0" value="0"/><key time="1" value="1"/></alpha></item>
          <item><state>End</state><alpha><key time="0" value="1"/><key time="1" value="1"/></alpha></item>
        </states>
      </component>
      <object name="Black">
        <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>
        <component type="Image"><color>#000000FF</color><raycastTarget>false</raycastTarget></component>
      </object>
    </object>
"""

# Behaviours built so far, by location: field -> (position, body lines)
BUILT = {
    "l2_forest": {
        "pickMedAndPipe": ((124, 2.52, 296), [
            '<component type="BoxCollider"><isTrigger>true</isTrigger><size>8 3 8</size></component>',
            '<component type="PickMedAndPipe"><animationCamera ref="wakeUpCamera"/>'
            '<inventoryButtonTransform>BtnInventory</inventoryButtonTransform></component>',
            '<object name="WakeUpCamera" id="wakeUpCamera" active="false">',
            '  <component type="Animator" enabled="false"><controller>Story/Animations/WakeUp</controller></component>',
            '  <component type="WakeUpCamera"/>',
            '  <object name="Eye"><component type="Camera"><fieldOfView>60</fieldOfView><farClipPlane>400</farClipPlane>'
            '<depth>1</depth></component></object>',
            '</object>',
        ]),
        "spawnMonsterInForest": ((131.132, 0.68, 307.43), [
            '<component type="SpawnMonsterInForest"><afterWoldInForestDead ref="afterWolfInForestDead"/></component>',
        ]),
        "afterWolfInForestDead": ((124, 1.5, 296), [
            '<component type="AfterWolfInForestDead"><enterToVilage ref="enterToVilage"/>'
            '<attackButtonTransform>BtnAttack</attackButtonTransform></component>',
            # the forest's way out towards the village, at the foot of the path north of the clearing
            # (127.9 2.5 324 in the world: a child's position counts from the behaviour's)
            '<object name="EnterToVilage" id="enterToVilage"><transform position="3.9 1 28"/></object>',
        ]),
        # the monsters wait on the patrol's far ground, in the south of the wood
        "spawnGroupInForest": ((140, 2, 79), [
            '<component type="SpawnGroupInForest"><enemiesToSpawn>'
            '<item><EnemyNameInResources>npc_monster_forest_1</EnemyNameInResources><PointToSpawn>136 1.6 70</PointToSpawn></item>'
            '<item><EnemyNameInResources>npc_monster_forest_2</EnemyNameInResources><PointToSpawn>146 1.75 66</PointToSpawn></item>'
            '<item><EnemyNameInResources>npc_monster_forest_1</EnemyNameInResources><PointToSpawn>141 1.65 58</PointToSpawn></item>'
            '</enemiesToSpawn></component>',
        ]),
        "killMonstersInForest": ((140, 2, 79), ['<component type="KillMonstersInForest"/>']),
        # after the wolf the way leads north to the village; the deep wood south of the clearing is
        # closed by fog and a wall until the patrol goes there
        "startGameBarrier": ((140, 11.6, 268), [
            '<object name="Message"><transform position="0 0 2"/>'
            '<component type="BoxCollider"><isTrigger>true</isTrigger><size>194 40 4</size></component>'
            '<component type="BoundaryMessage"/></object>',
            '<object name="Fog"><transform position="0 0 -3"/>'
            '<component type="BoxCollider"><isTrigger>true</isTrigger><size>194 40 5</size></component>'
            '<component type="BarrierFog"/></object>',
            '<object name="Wall"><transform position="0 10 -7"/>'
            '<component type="BoxCollider"><size>194 60 1</size></component></object>',
        ]),
    },
    "l1_vilage": {
        "vilageBaseBlackout": ((42, 51.8, 236), [
            '<component type="BoxCollider"><isTrigger>true</isTrigger><size>8 4 14</size></component>',
            '<component type="VilageBaseBlackout"><blackoutEffect ref="blackout"/></component>',
        ]),
        # the camp's field, where the start sprouts go
        "planting": ((90, 51.7, 281), [
            '<component type="Planting"><enemyPeopleName>npc_people_enemy_planting</enemyPeopleName>'
            '<gateSecurityName>npc_people_gate_security</gateSecurityName>'
            '<inventoryButtonTransform>BtnInventory</inventoryButtonTransform></component>',
        ]),
        # the gate guard's post, where the talk after planting waits: just outside the gate, within
        # reach of a talk through its bars from either side
        "afterPlanting": ((46.4, 50.9, 238.8), ['<component type="AfterPlanting"/>']),
        "spawnTrader": ((130, 51.13, 246), [
            '<component type="SpawnTrader"><traderPos>130 51.13 246</traderPos><traderRot>0 180 0</traderRot></component>',
        ]),
        "findingTrader": ((130, 51.13, 246), ['<component type="FindingTrader"/>']),
        "findingTraderItems": ((130, 51.13, 246), ['<component type="FindingTraderItems"/>']),
        "dialogWithComendant": ((161.6, 51.5, 231.6), ['<component type="DialogWithComendant"/>']),
        "forestGroupMeeting": ((53.8, 51.1, 230.5), ['<component type="ForestGroupMeeting"/>']),
        "spawnGroupFromForestAfterVilage": ((53.8, 51.1, 230.5), ['<component type="SpawnGroupFromForestAfterVilage"/>']),
        "speakWithCommendantAfterKillMonsters": ((161.6, 51.5, 231.6),
                                                 ['<component type="SpeakWithCommendantAfterKillMonsters"/>']),
    },
    "l5_cave": {
        "caveJail": ((-14.67, 1.45, 10.73), ['<component type="CaveSpawn"/>']),
        "blockPlayerInCave": ((-16, 2, 12), ['<component type="BlockPlayerInCave"/>']),
        "commandantAfterPlanting": ((-16, 2, 12), ['<component type="CommandantAfterPlanting"/>']),
    },
}

# Objects a location's story carries whatever the phase: position and body lines
ALWAYS = {
    "l1_vilage": [
        # the camp's field (ground 50.2 to 50.9 over it); its crops grow here in every phase
        ("PlantingArea", (90, 51.7, 281), [
            '<component type="BoxCollider"><isTrigger>true</isTrigger><size>26 4 20</size></component>',
            '<component type="PlantingArea"><maxPlantsCount>10</maxPlantsCount></component>',
        ]),
    ],
}

# Where a phase's action is in the village, the other locations point the minimap at their way there.
GUIDED_TO_VILLAGE = {
    "findingTraderItems": ("FindingTraderItems", "targetExceptVillage"),
    "dialogWithComendant": ("DialogWithComendant", "targetExceptVillage"),
    "forestGroupMeeting": ("ForestGroupMeeting", "targetsExceptVillage"),
    "speakWithCommendantAfterKillMonsters": ("SpeakWithCommendantAfterKillMonsters", "targetExceptVillage"),
}

# Each location's exit to the village, where the pointer leads
WAY_TO_VILLAGE = {
    "l2_forest": (127.9, 2.5, 326),
    "l3_swamp": (121.97, 103, 70),
    "l4_sawmill": (58, 103, 170),
    "l5_cave": (24, 2.5, -8.2),
}

NAMES = {"l1_vilage": "Village", "l2_forest": "Forest", "l3_swamp": "Swamp", "l4_sawmill": "Sawmill", "l5_cave": "Cave"}


def template(location):
    built = BUILT.get(location, {})
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<!-- Written by tools/story/make_story_templates.py: the story manager of the location and an object',
             '     for each phase behaviour (empty where the behaviour acts in another location). -->',
             '<template>', '  <object name="Story">']
    refs = "".join('<%s ref="%s"/>' % (f, f) for f in FIELDS)
    lines.append('    <component type="StoryManager">%s</component>' % refs)
    if any("blackout" in " ".join(body) for _, body in built.values()):
        lines.append(BLACKOUT.rstrip("\n"))
    way = WAY_TO_VILLAGE.get(location)
    if way:
        lines.append('    <object name="WayToVillage" id="wayToVillage"><transform position="%g %g %g"/></object>' % way)
    for field in FIELDS:
        name = field[0].upper() + field[1:]
        if way and field in GUIDED_TO_VILLAGE and field not in built:
            component, target = GUIDED_TO_VILLAGE[field]
            lines.append('    <object name="%s" id="%s">' % (name, field))
            lines.append('      <component type="%s"><%s ref="wayToVillage"/></component>' % (component, target))
            lines.append('    </object>')
        elif field in built:
            (x, y, z), body = built[field]
            # a phase behaviour waits switched off until its phase; the phase machine switches it on
            lines.append('    <object name="%s" id="%s">' % (name, field))
            lines.append('      <transform position="%g %g %g"/>' % (x, y, z))
            lines += ["      " + b for b in body]
            lines.append('    </object>')
        else:
            lines.append('    <object name="%s" id="%s"/>' % (name, field))
    for name, (x, y, z), body in ALWAYS.get(location, []):
        lines.append('    <object name="%s">' % name)
        lines.append('      <transform position="%g %g %g"/>' % (x, y, z))
        lines += ["      " + b for b in body]
        lines.append('    </object>')
    lines += ['  </object>', '</template>', '']
    return "\n".join(lines)


def main():
    os.makedirs(os.path.join(ASSETS, "Story"), exist_ok=True)
    for location, name in NAMES.items():
        with open(os.path.join(ASSETS, "Story", name + "Story.xml"), "w") as f:
            f.write(template(location))


if __name__ == "__main__":
    main()
