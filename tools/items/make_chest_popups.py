#!/usr/bin/python3
"""Writes the chests' popups: assets/UI/Popups/PickItemsPopup.xml and ChestOpenPopup.xml.

The picking popup is a dimmed screen with one panel, in layout units of the 1080-high screen: the container's picture
at the top left, its items in two rows of six cells, the selected item's name and condition, the
no-room line, and the take, take-all and close buttons. The look is the display's
(tools/ui/make_hud.py); the popup manager of the display places both. The chest popup is one
button where the action button would be, with the hold countdown above it and the time to the next
refill under it; only the button catches touches.
    /usr/bin/python3 tools/items/make_chest_popups.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from make_hud import BRASS, TEXT, Node, at, comp, image, label, panel_box, ref, stretch, text_button, write_template  # noqa: E402

BOX_W, BOX_H = 1120, 700
CELL, GAP, COLUMNS, ROWS = 140, 16, 6, 2


def screen():
    grid_w = COLUMNS * CELL + (COLUMNS - 1) * GAP
    left = (BOX_W - grid_w) / 2
    cells = []
    for i in range(COLUMNS * ROWS):
        x = left + (i % COLUMNS) * (CELL + GAP)
        y = 170 + (i // COLUMNS) * (CELL + GAP)
        cells.append(Node(f"Cell{i + 1}", at("tl", (x, -y), (CELL, CELL)), id=f"cell{i + 1}",
                          components=[image("Button", "#00000087", sliced=18), comp("Button")],
                          children=[Node("Icon", stretch(16), components=[image(None, "#FFFFFF00", raycast=False,
                                                                                 preserveAspect="true")])]))
    picture = Node("Picture", at("tl", (left, -24), (120, 120)),
                   components=[image(None, "#FFFFFF00", raycast=False, id="containerIcon", preserveAspect="true")])
    description = label("Description", at("tl", (left + 150, -44), (grid_w - 150, 80)), "", 36, "#E2B766", "MiddleLeft",
                        bold=True, id="selectedItemDescription")
    no_room = label("NoRoom", at("b", (0, 150), (grid_w, 48)), "", 30, "#E5533D", bold=True, loc="inventoryNoFreeSpace",
                    active=False)
    no_room.id = "notEnoughSpace"
    button_w = (grid_w - 2 * 30) / 3
    buttons = [
        text_button("BtnTake", at("bl", (left, 40), (button_w, 96)), "pickItemsTake", "buttonPick", True),
        text_button("BtnTakeAll", at("bl", (left + button_w + 30, 40), (button_w, 96)), "pickItemsTakeAll",
                    "buttonPickAll"),
        text_button("BtnClose", at("bl", (left + 2 * (button_w + 30), 40), (button_w, 96)), "hudClose", "buttonClose"),
    ]
    box = panel_box("Box", at("c", (0, 0), (BOX_W, BOX_H)), [picture, description, *cells, no_room, *buttons])
    cell_refs = "".join(f"<item ref=\"cell{i + 1}\"/>" for i in range(COLUMNS * ROWS))
    root = Node("PickItemsPopup", stretch(), components=[
        image(None, "#00000099"),
        comp("PickItemsPopup", buttonClose=ref("buttonClose"), icon=ref("containerIcon"), cells=cell_refs,
             selectedItemDescription=ref("selectedItemDescription"), notEnoughSpaceMessage=ref("notEnoughSpace"),
             buttonPick=ref("buttonPick"), buttonPickAll=ref("buttonPickAll")),
    ], children=[box])
    write_template(root, os.path.join("Popups", "PickItemsPopup.xml"),
                   ["<!-- Written by tools/items/make_chest_popups.py: edit the layout there. The item picking",
                    "     popup of a chest. -->"])


def chest_button():
    button = Node("Button", stretch(), components=[image("Button", "#C08A3EFF", sliced=18)],
                  children=[label("Text", stretch(12), "", 32, "#1C140C", bold=True, id="buttonCaption")])
    box = Node("Box", at("br", (-300, 400), (360, 100), pivot="0.5 0.5"), children=[
        label("Timer", at("t", (0, 56), (360, 48), pivot="0.5 0"), "", 36, BRASS, bold=True, id="textTimer"),
        button,
        label("Remains", at("b", (0, -8), (420, 40), pivot="0.5 1"), "", 26, TEXT, id="remainsToRefill"),
    ])
    root = Node("ChestOpenPopup", stretch(), components=[
        comp("ChestOpenPopup", buttonCaption=ref("buttonCaption"), textTimer=ref("textTimer"),
             remainsToRefill=ref("remainsToRefill")),
    ], children=[box])
    write_template(root, os.path.join("Popups", "ChestOpenPopup.xml"),
                   ["<!-- Written by tools/items/make_chest_popups.py: edit the layout there. The button of the",
                    "     chest the player looks at. -->"])


if __name__ == "__main__":
    screen()
    chest_button()
