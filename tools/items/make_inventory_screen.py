#!/usr/bin/python3
"""Writes the inventory panel template assets/UI/InventoryScreen.xml.

The panel sits inside the display's "SafeArea" (UI/HUD places it), in layout units of the 1080-high
screen: the bag's 5 x 4 cells on the left with the belt's ten under them, the outfit and two weapon
slots in the middle, the selected item's name, description, price, condition and three action
buttons on the right, the help line along the bottom. The look is the display's (tools/ui/make_hud.py).
    /usr/bin/python3 tools/items/make_inventory_screen.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from make_hud import (BRASS, GOLD, write_template, FONT, TEXT, Node, at, comp, image, label, panel_box, ref,  # noqa: E402
                      stretch, text_button)

CELL = "#0B1015C0"
BOX_W, BOX_H = 1720, 960
BAG_CELL, BAG_GAP, BAG_COLUMNS = 140, 14, 5
BELT_CELL, BELT_GAP = 68, 9.6


def tl(x, y, w, h):
    return at("tl", (x, -y), (w, h))


def cell(name, rect, with_count):
    kids = [Node("Icon", stretch(14), components=[image(None, "#FFFFFF00", raycast=False, preserveAspect="true")])]
    if with_count:
        kids.append(label("Count", {"anchorMin": "0 0", "anchorMax": "1 0", "pivot": "0.5 0", "anchoredPosition": "-10 6",
                                    "sizeDelta": "-20 32"}, "", 24, TEXT, "LowerRight", bold=True))
        kids.append(label("Level", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "10 -6",
                                    "sizeDelta": "-20 30"}, "", 22, BRASS, "UpperLeft", bold=True))
    return Node(name, rect, components=[image("Button", CELL, sliced=18),
                                        comp("Button")], children=kids)


def caption(name, rect, key, align="MiddleLeft", size=28):
    return label(name, rect, "", size, BRASS, align, bold=True, loc=key)


def screen():
    left = 48
    bag = Node("Bag", tl(left, 70, BAG_COLUMNS * BAG_CELL + (BAG_COLUMNS - 1) * BAG_GAP, 4 * BAG_CELL + 3 * BAG_GAP),
               id="bagContent",
               children=[cell(f"Slot{i + 1}", tl((i % BAG_COLUMNS) * (BAG_CELL + BAG_GAP), (i // BAG_COLUMNS) * (BAG_CELL + BAG_GAP),
                                                 BAG_CELL, BAG_CELL), True) for i in range(20)])
    bag_w = BAG_COLUMNS * BAG_CELL + (BAG_COLUMNS - 1) * BAG_GAP
    belt_y = 70 + 4 * BAG_CELL + 3 * BAG_GAP + 70
    belt = Node("Belt", tl(left, belt_y, bag_w, BELT_CELL), id="beltContent",
                children=[cell(f"Slot{i + 1}", tl(round(i * (BELT_CELL + BELT_GAP), 1), 0, BELT_CELL, BELT_CELL), False)
                          for i in range(10)])
    slots_x = left + bag_w + 60
    slot = 170
    slots = Node("Slots", tl(slots_x, 70, slot, 3 * slot + 2 * 60), id="slotsContent",
                 children=[cell(name, tl(0, i * (slot + 60) + 40, slot, slot), False)
                           for i, name in enumerate(["Outfit", "Weapon1", "Weapon2"])])
    # Captions over the bag, the belt and each slot, drawn from the text tables in the player's language.
    captions = [caption("BagCaption", tl(left, 22, bag_w, 44), "inventoryBag"),
                caption("BeltCaption", tl(left, belt_y - 50, bag_w, 44), "inventoryBelt")]
    captions += [caption(f"{name}Caption", tl(slots_x - 28, 70 + i * (slot + 60) + 2, slot + 56, 36), key, "MiddleCenter", 26)
                 for i, (name, key) in enumerate([("Outfit", "inventoryOutfit"), ("Weapon1", "inventoryWeapon1"),
                                                  ("Weapon2", "inventoryWeapon2")])]
    info_x = slots_x + slot + 60
    info_w = BOX_W - info_x - 48
    selected = Node("Selected", tl(info_x, 110, info_w, 570), id="selectedContent", children=[
        Node("Background", stretch(), components=[image("Panel", CELL, sliced=20, raycast=False)]),
        label("Name", tl(24, 20, info_w - 48, 56), "", 40, "#E2B766", "MiddleLeft", bold=True),
        Node("Description", tl(24, 90, info_w - 48, 300),
             components=[comp("Text", font=FONT, fontSize=30, alignment="UpperLeft", color=TEXT, raycastTarget="false",
                              supportRichText="true", lineSpacing=1.1)]),
        label("Cost", tl(24, 420, info_w - 48, 40), "", 28, BRASS, "MiddleLeft"),
        Node("StateProgressBar", tl(24, 490, info_w - 48, 26), components=[image(None, "#00000080", raycast=False)],
             children=[Node("State", stretch(), components=[image(None, "#E0B050", raycast=False, type="Filled",
                                                                  fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
    ])
    button_w = (info_w - 2 * 20) / 3
    buttons = [text_button(f"DescButton{i + 1}", tl(info_x + i * (button_w + 20), 700, button_w, 96), None,
                           f"descButton{i + 1}", primary=(i == 0)) for i in range(3)]
    for b in buttons:
        b.active = False
    close = text_button("BtnClose", at("tr", (-36, -20), (220, 80)), "hudClose", "inventoryClose", True)
    message = label("Message", {"anchorMin": "0 0", "anchorMax": "1 0", "pivot": "0.5 0", "anchoredPosition": "0 34",
                                "sizeDelta": "-96 48"}, "", 30, "#E5533D", bold=True, id="inventoryMessage", active=False)
    pointer = Node("HelpPointer", at("c", (0, 0), (72, 72)), id="inventoryPointer", active=False,
                   components=[image("IconPointer", GOLD, raycast=False)])
    # Above everything else of the panel, and no target for the drop it carries.
    drag_icon = Node("DragIcon", at("c", (0, 0), (BAG_CELL, BAG_CELL)), active=False,
                     components=[image(None, "#FFFFFFD9", raycast=False, id="inventoryDragIcon", preserveAspect="true")])
    box = panel_box("Box", at("c", (0, 0), (BOX_W, BOX_H)), [
        *captions, bag, belt, slots, selected, *buttons, close, message, pointer, drag_icon,
    ])
    panel = Node("Panel", stretch(), id="inventoryPanel", active=False, components=[image(None, "#05080BE6")], children=[box])
    root = Node("InventoryScreen", stretch(), components=[
        comp("InventoryScreen", inventoryPanel=ref("inventoryPanel"), inventoryMessage=ref("inventoryMessage"),
             bagContent=ref("bagContent"), beltContent=ref("beltContent"), slotsContent=ref("slotsContent"),
             selectedContent=ref("selectedContent"), descButton1=ref("descButton1"), descButton2=ref("descButton2"),
             descButton3=ref("descButton3"), closeButton=ref("inventoryClose"), helpPointer=ref("inventoryPointer"),
             dragIcon=ref("inventoryDragIcon"),
             availableLevelColor="#C9A25A", unvaialableLevelColor="#E5533D",
             clipOpenInv="Audio/Sfx/UI/open", clipCloseInv="Audio/Sfx/UI/back", clipSlotClick="Audio/Sfx/UI/click",
             clipActionUsualy="Audio/Sfx/Items/drop", clipActionOutfit="Audio/Sfx/Items/pick_up",
             clipActionAmmo="Audio/Sfx/Items/pick_up"),
    ], children=[panel])
    write_template(root, "InventoryScreen.xml",
                   ["<!-- Written by tools/items/make_inventory_screen.py: edit the layout there. The inventory panel,",
                    "     placed inside the display's SafeArea. -->"])


if __name__ == "__main__":
    screen()
