"""What every chest of the five locations is: its look in the picking popup and what it holds.

The world generator (tools/worldgen/worldgen.py) writes each chest's ChestModel component from
`component_lines`; tools/items/make_chest_icons.py draws the pictures named by KINDS.

A cache that refills itself lists its possible contents as (chance, items): a refill rolls once
(0..1, the player's luck adds up to 0.25) and takes the content of the highest chance the roll
reaches. Every cache has a content of chance 0, so a refill never leaves it bare; its best content
is for the lucky and the patient. Items are (template name, condition) or (name, condition, count).
"""

ICONS = "Models/Items/Icons/Chests/"

# the picture of each kind of chest, by the file it is drawn into
KINDS = ("WoodenChest", "HunterCache", "FishermanChest", "SmugglersChest")

# chest id -> kind; chests filled by the story (quest items) or not at all have no entry in CACHES
CHESTS = {
    "VillageTraderQuest1": "WoodenChest",
    "VillageTraderQuest2": "WoodenChest",
    "VillageChestCamp": "WoodenChest",
    "VillageChestEast": "WoodenChest",
    "ForestHunterCache": "HunterCache",
    "SwampFishermanChest": "FishermanChest",
    "SawmillMechanicQuest": "WoodenChest",
    "SawmillStoreChest": "WoodenChest",
    "CaveSmugglersChest": "SmugglersChest",
}

CACHES = {
    # The camp's store by the barracks: what the camp spares a hand, bandages and tins; now and then
    # a crowbar or a few rounds for the guards' rifles.
    "VillageChestCamp": (24, [
        (0.9, [("MeleeCrowbar", 0.7), ("ProvisionCannedMeat", 1), ("bangage", 1)]),
        (0.6, [("AmmoRifle", 1, 3), ("ProvisionBread", 1)]),
        (0.3, [("ProvisionBread", 1, 2), ("bangage", 1)]),
        (0.0, [("ProvisionApple", 1, 2)]),
    ]),
    # A chest left in the ruined east village: what its people had no time to take.
    "VillageChestEast": (36, [
        (0.9, [("OutfitJacket", 0.6), ("ProvisionFood", 1)]),
        (0.6, [("MeleeMachete", 0.5), ("ProvisionApple", 1, 2)]),
        (0.3, [("nouse_pocket_watch", 1), ("ProvisionBread", 1)]),
        (0.0, [("nouse_scrap_metal", 1), ("ProvisionApple", 1)]),
    ]),
    # The sawmill's store shed: the workers' tools and rations, and bolts for the watchman's crossbow.
    "SawmillStoreChest": (36, [
        (0.9, [("MeleeAxe", 0.7), ("AmmoBolt", 1, 4)]),
        (0.6, [("MeleeSledgehammer", 0.5), ("ProvisionCannedMeat", 1)]),
        (0.3, [("AmmoBolt", 1, 3), ("ProvisionBread", 1)]),
        (0.0, [("nouse_scrap_metal", 1, 2), ("ProvisionApple", 1)]),
    ]),
    # A hunter's stash off the forest path: his bow when luck is kind, arrows and a meal otherwise.
    "ForestHunterCache": (24, [
        (0.9, [("RangedBow", 0.7), ("AmmoArrow", 1, 6), ("ProvisionCannedMeat", 1)]),
        (0.6, [("MeleeKnife", 0.6), ("AmmoArrow", 1, 4), ("ProvisionBread", 1)]),
        (0.3, [("AmmoArrow", 1, 3), ("bangage", 1), ("ProvisionApple", 1)]),
        (0.0, [("ProvisionApple", 1, 2), ("AmmoArrow", 1, 2)]),
    ]),
    # The swamp fisherman's box: shells for his old shotgun, tins and bread for the long nights.
    "SwampFishermanChest": (36, [
        (0.9, [("RangedShotgun", 0.5), ("AmmoShells", 1, 4)]),
        (0.6, [("AmmoShells", 1, 3), ("ProvisionCannedMeat", 1, 2)]),
        (0.3, [("ProvisionFood", 1), ("ProvisionBread", 1), ("bangage", 1)]),
        (0.0, [("ProvisionApple", 1), ("nouse_scrap_metal", 1)]),
    ]),
    # The smugglers' strongbox deep in the cave: rare finds, a pistol among them.
    "CaveSmugglersChest": (48, [
        (0.9, [("RangedPistol", 0.6), ("AmmoPistol", 1, 6)]),
        (0.6, [("AmmoPistol", 1, 4), ("ProvisionMedkit", 1)]),
        (0.3, [("nouse_pocket_watch", 1), ("AmmoPistol", 1, 2), ("bangage", 1)]),
        (0.0, [("nouse_scrap_metal", 1, 2), ("ProvisionCannedMeat", 1)]),
    ]),
}


def _number(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return text or "0"


def _items(entries):
    out = []
    for entry in entries:
        name, state = entry[0], entry[1]
        count = entry[2] if len(entry) > 2 else 1
        out += ["<item><ItemNameInResources>%s</ItemNameInResources><State>%s</State></item>"
                % (name, _number(state))] * count
    return "".join(out)


def component_lines(chest_id):
    """The chest's ChestModel component as scene lines, nested by two blanks."""
    head = "<UniqueId>%s</UniqueId>" % chest_id
    kind = CHESTS.get(chest_id)
    if kind:
        head += "<Icon>%s%s</Icon>" % (ICONS, kind)
    if chest_id not in CACHES:
        return ['<component type="ChestModel">%s</component>' % head]
    hours, settings = CACHES[chest_id]
    lines = ['<component type="ChestModel">', "  " + head,
             "  <IsFilledByRandom>true</IsFilledByRandom><HoursToRefill>%d</HoursToRefill>" % hours,
             "  <refillSettings>"]
    lines += ["    <item><Chance>%s</Chance><Items>%s</Items></item>" % (_number(chance), _items(items))
              for chance, items in settings]
    return lines + ["  </refillSettings>", "</component>"]
