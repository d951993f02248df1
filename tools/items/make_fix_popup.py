#!/usr/bin/python3
"""Writes the repair popup template assets/UI/FixPopup.xml.

A canvas of its own above the dialog screen that opens it, in layout units of the 1080-high screen:
the two weapon slots' and the outfit's cells on the left, the selected item's icon, name, price,
condition and the repair button on the right (a hint while nothing is selected), and the close
button. The look is the display's (tools/ui/make_hud.py).
    /usr/bin/python3 tools/items/make_fix_popup.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from make_hud import BRASS, TEXT, Node, at, comp, image, label, panel_box, ref, stretch, text_button, write_template  # noqa: E402

BOX_W, BOX_H = 1040, 640
CELL = 150


def tl(x, y, w, h):
    return at("tl", (x, -y), (w, h))


def popup():
    cells = [Node(name, tl(50, 60 + i * (CELL + 30), CELL, CELL), id=f"fixCell{i + 1}",
                  components=[image("Button", "#0B1015C0", sliced=18), comp("Button")],
                  children=[Node("Icon", stretch(16), components=[image(None, "#FFFFFF00", raycast=False,
                                                                         preserveAspect="true")])])
             for i, name in enumerate(["Weapon1", "Weapon2", "Outfit"])]
    right_x, right_w = 50 + CELL + 60, BOX_W - (50 + CELL + 60) - 50
    selected = Node("Selected", tl(right_x, 60, right_w, 510), id="fixSelected", active=False, children=[
        Node("Icon", at("t", (0, 0), (150, 150)), components=[image(None, "#FFFFFF00", raycast=False, id="fixIcon",
                                                                    preserveAspect="true")]),
        label("Name", tl(0, 170, right_w, 56), "", 40, "#E2B766", bold=True, id="fixName"),
        label("Cost", tl(0, 236, right_w, 44), "", 30, BRASS, id="fixCost"),
        Node("StateProgressBar", tl(40, 300, right_w - 80, 26), components=[image(None, "#00000080", raycast=False)],
             children=[Node("State", stretch(), components=[image(None, "#E0B050", raycast=False, id="fixState",
                                                                  type="Filled", fillMethod="Horizontal", fillOrigin=0,
                                                                  fillAmount=0)])]),
        text_button("BtnFix", tl(right_w / 2 - 170, 380, 340, 96), "fixPopupRepair", "fixButton", True),
    ])
    hint = label("Hint", tl(right_x, 200, right_w, 120), "", 32, TEXT, id="fixHintText", loc="fixPopupChoose")
    hint.id = "fixHint"
    close = text_button("BtnClose", at("tr", (-30, -24), (200, 76)), "hudClose", "fixClose")
    box = panel_box("Box", at("c", (0, 0), (BOX_W, BOX_H)), [*cells, selected, hint, close])
    screen = Node("Screen", stretch(), id="fixScreen", active=False, components=[
        image(None, "#05080BE6"),
        comp("FixPopup", itemsForFix="".join(f'<item ref="fixCell{i + 1}"/>' for i in range(3)),
             selctedDescription=ref("fixSelected"), unselectedMessage=ref("fixHint"), iconSelected=ref("fixIcon"),
             nameSelected=ref("fixName"), costSelected=ref("fixCost"), stateProgresBar=ref("fixState"),
             fixButton=ref("fixButton"), buttonClose=ref("fixClose")),
    ], children=[box])
    root = Node("FixPopup", {}, components=[
        comp("Canvas", sortingOrder=25),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution="1920 1080", matchWidthOrHeight=0.5),
    ], children=[screen])
    write_template(root, "FixPopup.xml",
                   ["<!-- Written by tools/items/make_fix_popup.py: edit the layout there. The repair popup, a",
                    "     canvas of its own above the dialog screen; its Screen object is what the display shows. -->"])


if __name__ == "__main__":
    popup()
