#!/usr/bin/python3
"""Writes the corpse panel template assets/UI/CorpsePanel.xml.

The panel sits inside the display's "SafeArea" (UI/HUD places it), in layout units of the 1080-high
screen: the character's picture at the top left, the selected item's name and condition beside it,
the body's ten items in two rows of five, and the take, take-all and close buttons. The look is the
display's (tools/ui/make_hud.py).
    /usr/bin/python3 tools/items/make_corpse_panel.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from make_hud import Node, at, comp, image, label, panel_box, ref, stretch, text_button, write_template  # noqa: E402

BOX_W, BOX_H = 1000, 700
CELL, GAP, COLUMNS, ROWS = 150, 20, 5, 2


def in_box(x, y, w, h, pivot="0 1"):
    """A rect placed from the box's top left (bottom left for pivot "0 0") while its parent is the
    whole screen: the panel's parts are its direct children, where the code finds them by name."""
    top = pivot == "0 1"
    return {"anchorMin": "0.5 0.5", "anchorMax": "0.5 0.5", "pivot": pivot,
            "anchoredPosition": f"{x - BOX_W / 2} {BOX_H / 2 - y if top else y - BOX_H / 2}", "sizeDelta": f"{w} {h}"}


def panel():
    grid_w = COLUMNS * CELL + (COLUMNS - 1) * GAP
    left = (BOX_W - grid_w) / 2
    cells = [Node(f"Slot{i + 1}", at("tl", ((i % COLUMNS) * (CELL + GAP), -(i // COLUMNS) * (CELL + GAP)), (CELL, CELL)),
                  components=[image("Button", "#0B1015C0", sliced=18), comp("Button")],
                  children=[Node("Icon", stretch(16), components=[image(None, "#FFFFFF00", raycast=False,
                                                                         preserveAspect="true")])])
             for i in range(COLUMNS * ROWS)]
    bag = Node("Bag", in_box(left, 180, grid_w, ROWS * CELL + GAP), children=cells)
    icon = Node("Icon", in_box(left, 30, 120, 120), children=[
        Node("Value", stretch(), components=[image(None, "#FFFFFF00", raycast=False, preserveAspect="true")])])
    info = label("SelectedInfo", in_box(left + 150, 50, grid_w - 150, 80), "", 36, "#E2B766", "MiddleLeft",
                 bold=True)
    button_w = (grid_w - 2 * 30) / 3
    buttons = [
        text_button("BtnTake", in_box(left, 40, button_w, 96, "0 0"), "pickItemsTake", "corpseTake", True),
        text_button("BtnTakeAll", in_box(left + button_w + 30, 40, button_w, 96, "0 0"), "pickItemsTakeAll",
                    "corpseTakeAll"),
        text_button("BtnClose", in_box(left + 2 * (button_w + 30), 40, button_w, 96, "0 0"), "hudClose",
                    "corpseClose"),
    ]
    box = panel_box("Box", at("c", (0, 0), (BOX_W, BOX_H)), [])
    body = Node("Panel", stretch(), id="corpsesPanel", active=False, components=[image(None, "#05080BD9")],
                children=[box, icon, info, bag, *buttons])
    root = Node("CorpsePanel", stretch(), components=[
        comp("CorpseItemsPanel", corpsesPanel=ref("corpsesPanel"), buttonPick=ref("corpseTake"),
             buttonPickAll=ref("corpseTakeAll"), buttonClose=ref("corpseClose"), audioClipSlot="Audio/Sfx/UI/click"),
    ], children=[body])
    write_template(root, "CorpsePanel.xml",
                   ["<!-- Written by tools/items/make_corpse_panel.py: edit the layout there. The corpse panel,",
                    "     placed inside the display's SafeArea. -->"])


if __name__ == "__main__":
    panel()
