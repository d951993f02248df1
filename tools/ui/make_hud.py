#!/usr/bin/python3
"""Writes the heads-up display template assets/UI/HUD.xml (and the popups that share its look).

The layout is written here in one place, in layout units of a 1920 x 1080 landscape screen that the
canvas scales to the window by its height: the status rings, clock and level at the top left, the
screen buttons at the top right, the cross and the focused help in the middle, the movement controls
at the bottom left and the fighting and action buttons at the bottom right, all inside the child
"SafeArea". Colours and sprites follow assets/UI/README.md.
    /usr/bin/python3 tools/ui/make_hud.py
"""
import os
from xml.sax.saxutils import escape

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "UI")

TEXT = "#EFE6D2"
MUTED = "#A9B1B8"
BRASS = "#C9A25A"
GOLD = "#FFC64B"
SLATE = "#2B3540E6"
PANEL = "#121920F0"
FONT = "DejaVuSansCondensed"
FONT_BOLD = "DejaVuSansCondensed-Bold"


class Node:
    def __init__(self, name, rect=None, id=None, active=True, children=(), components=(), rotation=None):
        self.name, self.rect, self.id, self.active = name, rect or {}, id, active
        self.children, self.components, self.rotation = list(children), list(components), rotation

    def write(self, out, depth):
        pad = "  " * depth
        attrs = f' name="{self.name}"' + (f' id="{self.id}"' if self.id else "") + ("" if self.active else ' active="false"')
        out.append(f"{pad}<object{attrs}>")
        rot = f' rotation="{self.rotation}"' if self.rotation else ""
        fields = "".join(f"<{k}>{v}</{k}>" for k, v in self.rect.items())
        out.append(f'{pad}  <transform type="RectTransform"{rot}>{fields}</transform>' if fields or rot else f'{pad}  <transform type="RectTransform"/>')
        for c in self.components:
            out.append(pad + "  " + c)
        for child in self.children:
            child.write(out, depth + 1)
        out.append(f"{pad}</object>")


class Instance:
    """A template placed inside the display, e.g. a screen that another folder writes."""

    def __init__(self, template):
        self.template = template
        self.name = template.rsplit("/", 1)[-1]

    def write(self, out, depth):
        out.append(f'{"  " * depth}<instance template="{self.template}"/>')


def comp(kind, id=None, **fields):
    body = "".join(f"<{k}>{v}</{k}>" for k, v in fields.items())
    ident = f' id="{id}"' if id else ""
    return f'<component type="{kind}"{ident}>{body}</component>' if body else f'<component type="{kind}"{ident}/>'


def ref(name):
    return f'<REF:{name}>'


def stretch(inset=0):
    return {"anchorMin": "0 0", "anchorMax": "1 1", "sizeDelta": f"{-2 * inset} {-2 * inset}"}


def at(anchor, pos, size, pivot=None):
    a = {"tl": "0 1", "tr": "1 1", "bl": "0 0", "br": "1 0", "c": "0.5 0.5", "t": "0.5 1", "b": "0.5 0"}[anchor]
    return {"anchorMin": a, "anchorMax": a, "pivot": pivot or a, "anchoredPosition": f"{pos[0]} {pos[1]}", "sizeDelta": f"{size[0]} {size[1]}"}


def image(sprite=None, color="#FFFFFF", sliced=None, raycast=True, id=None, **extra):
    fields = {}
    if sprite:
        fields["sprite"] = f"UI/Sprites/{sprite}"
        fields["spriteSize"] = {"Ring": "256 256", "Circle": "128 128", "CircleRing": "128 128", "BloodMark1": "256 144",
                                "LowHealth": "256 144"}.get(sprite, "64 64")
    if sliced:
        fields["type"] = "Sliced"
        fields["spriteBorder"] = f"{sliced} {sliced} {sliced} {sliced}"
    fields.update(extra)
    fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = "false"
    return comp("Image", id=id, **fields)


def text(content="", size=28, color=TEXT, align="MiddleCenter", bold=False, id=None, overflow=False):
    fields = {"text": escape(content), "font": FONT, "fontSize": size}
    if bold:
        fields["fontStyle"] = "Bold"
    fields.update({"alignment": align, "color": color, "raycastTarget": "false"})
    if overflow:
        fields["horizontalOverflow"] = "Overflow"
    return comp("Text", id=id, **fields)


def key(k):
    return comp("LocalizationField", key=k)


def label(name, rect, content="", size=28, color=TEXT, align="MiddleCenter", bold=False, id=None, loc=None, active=True):
    comps = [text(content, size, color, align, bold, id=id)]
    if loc:
        comps.append(key(loc))
    return Node(name, rect, active=active, components=comps)


def round_button(name, pos, size, icon, id, anchor="br", keycap=None, color=SLATE, extra=(), children=()):
    kids = [Node("Icon", at("c", (0, 0), (size * 0.42, size * 0.42)), components=[image(icon, TEXT, raycast=False)])]
    if keycap:
        kids.append(keycap_node(keycap, (0, -size / 2 + 4)))
    kids += list(children)
    return Node(name, at(anchor, pos, (size, size), pivot="0.5 0.5"), id=id,
                components=[image("Circle", color, id=id + "Body"), comp("Button", targetGraphic=ref(id + "Body"))] + list(extra),
                children=kids)


def keycap_node(content, pos):
    width = 44 + 14 * max(0, len(content) - 1)
    return Node("Key", at("c", pos, (width, 40)), components=[image("Button", "#0B0F14D9", sliced=18, raycast=False)],
                children=[label("Text", stretch(), content, 22, BRASS, bold=True)])


def panel_box(name, rect, children, id=None, active=True, extra=()):
    return Node(name, rect, id=id, active=active, components=list(extra), children=[
        Node("Background", stretch(), components=[image("Panel", PANEL, sliced=20)]),
        Node("Frame", stretch(), components=[image("PanelFrame", BRASS + "99", sliced=20, raycast=False)]),
    ] + children)


def text_button(name, rect, loc, id, primary=False):
    body = "#C08A3EFF" if primary else SLATE
    ink = "#1C140C" if primary else TEXT
    return Node(name, rect, id=id, components=[image("Button", body, sliced=18, id=id + "Body"),
                                              comp("Button", targetGraphic=ref(id + "Body"))],
                children=[label("Text", stretch(12), "", 30, ink, bold=True, loc=loc)])


def ring(name, id, color, rotation, fill=0.334):
    return Node(name, stretch(), rotation=f"0 0 {rotation}",
                components=[image("Ring", color, raycast=False, id=id, type="Filled", fillMethod="Radial360",
                                  fillOrigin=2, fillClockwise="true", fillAmount=fill)])


def hud():
    safe = []
    # Look area first, so every button (the screen buttons at the top right too) lies above it.
    safe.append(Node("RotationArea", {"anchorMin": "0.5 0", "anchorMax": "1 0.82", "sizeDelta": "0 0"}, id="rotationArea",
                     components=[image(None, "#FFFFFF00"), comp("RotationArea", modifierByDifferenceBetweenTouches=
                                 "<key time=\"0\" value=\"0.2\"/><key time=\"1\" value=\"1\"/><key time=\"4\" value=\"2.5\"/>")]))
    # Status: three ring segments (health, weapon, outfit) round the level.
    safe.append(Node("Status", at("tl", (28, -28), (176, 176)), children=[
        Node("Backdrop", stretch(), components=[image("Circle", "#0B0F14B3", raycast=False)]),
        Node("RingBack", stretch(), components=[image("Ring", "#00000080", raycast=False)]),
        ring("HealthLine", "healthLine", "#D9483B", 0),
        ring("StateLine", "stateLine", "#E0B050", -120, 0),
        ring("OutfitStateLine", "outfitStateLine", "#6FA8DC", -240, 0),
        label("PlayerLevel", at("c", (0, 4), (120, 70)), "1", 56, TEXT, bold=True, id="playerLevel"),
        label("LevelCaption", at("c", (0, -42), (120, 28)), "LV", 20, MUTED, bold=True),
        Node("FreeExperiencePoints", at("tr", (14, 10), (64, 64), pivot="1 1"), id="freeExperiencePoints", active=False,
             components=[image("Circle", GOLD, raycast=False)],
             children=[label("Text", stretch(), "+1", 24, "#1C140C", bold=True)]),
    ]))
    safe.append(Node("Clock", at("tl", (220, -36), (210, 112)), components=[image("Panel", "#0B0F14B3", sliced=20, raycast=False)],
                     children=[
        label("Time", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0 1", "anchoredPosition": "18 -6", "sizeDelta": "-36 56"},
              "00:00", 48, TEXT, "UpperLeft", True, id="textTime"),
        label("Date", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0 1", "anchoredPosition": "20 -66", "sizeDelta": "-36 32"},
              "01.01.2024", 26, MUTED, "UpperLeft", id="textDate"),
    ]))
    safe.append(Node("HungerIcon", at("tl", (292, -226), (76, 76)), id="hungerIcon", active=False,
                     components=[image("Circle", "#8C2F22E6", raycast=False)],
                     children=[Node("Icon", at("c", (0, 0), (44, 44)), components=[image("IconHunger", TEXT, raycast=False)])]))
    safe.append(Node("LandedZone", at("tl", (384, -226), (76, 76)), id="landedZone", active=False,
                     components=[image("Circle", "#3E6B35E6", raycast=False)],
                     children=[Node("Icon", at("c", (0, 0), (44, 44)), components=[image("IconBag", TEXT, raycast=False)])]))
    # The small map under the status: the whole location, the player's arrow and the target; a press
    # (or M) opens the big map.
    safe.append(Node("Minimap", at("tl", (28, -226), (240, 240)), id="minimapButton",
                     components=[image("Panel", "#0B0F14D9", sliced=20, id="minimapBody"),
                                 comp("Button", targetGraphic=ref("minimapBody"))],
                     # The picture fills the window and slides under it with the player.
                     children=[Node("Window", at("c", (0, 0), (224, 224)), components=[comp("RectMask2D")],
                                    children=[Node("Map", at("c", (0, 0), (224, 224)), id="minimapMap",
                                                   components=[image(None, "#FFFFFF", raycast=False, id="minimapImage")],
                                                   children=[map_mark("Target", "MapTarget", GOLD, 30, "minimapTarget"),
                                                             map_mark("Player", "MapPlayer", "#FFFFFF", 30,
                                                                      "minimapPlayer")])]),
                               keycap_node("M", (84, -100))]))
    # First aid: shown while a medkit in the bag would heal its whole worth.
    safe.append(Node("FirstAid", at("tl", (476, -226), (76, 76)), id="firstAidButton", active=False,
                     components=[image("Circle", "#A8322AE6", id="firstAidBody"), comp("Button", targetGraphic=ref("firstAidBody"))],
                     children=[label("Text", stretch(), "+", 52, TEXT, bold=True)]))
    # The run meter, bottom middle: hidden while full.
    safe.append(Node("RunMeter", at("b", (0, 40), (360, 22)), components=[image("Button", "#0B0F14B3", sliced=10, raycast=False),
                                                                         comp("CanvasGroup", id="runMeterGroup", alpha="0",
                                                                              blocksRaycasts="false")],
                     children=[Node("Fill", stretch(3), components=[image(None, "#E0B050", raycast=False, id="runMeterLine",
                                                                          type="Filled", fillMethod="Horizontal", fillAmount=1)])]))
    safe.append(Node("Fps", at("tr", (-24, -176), (120, 44)), components=[image("Panel", "#0B0F14B3", sliced=20, raycast=False)],
                     children=[label("Text", stretch(2), "0", 22, MUTED, "MiddleCenter", id="fpsCount")]))
    # Screen buttons at the top right.
    safe.append(round_button("BtnNotepad", (-86, -86), 116, "IconNotepad", "btnNotepad", anchor="tr", keycap="N",
                             extra=[comp("Animator", id="notepadMark", controller="UI/Animations/NotepadButton"),
                                    comp("StateAnimationView", animator=ref("notepadMark"),
                                         states="<item><state>Mark</state><loop>true</loop><scale>"
                                                "<key time=\"0\" value=\"1\"/><key time=\"0.5\" value=\"1.12\"/><key time=\"1\" value=\"1\"/>"
                                                "</scale></item>")]))
    safe.append(round_button("BtnTutorial", (-226, -86), 116, "IconTutorial", "btnTutorial", anchor="tr",
                             extra=[comp("Animator", id="tutorialAttention", controller="UI/Animations/TutorialButton")]))
    safe.append(round_button("BtnInventory", (-86, -290), 116, "IconBag", "btnInventory", anchor="tr", keycap="I"))
    safe.append(round_button("BtnSleep", (-366, -86), 116, "IconSleep", "sleepButton", anchor="tr"))
    safe[-1].active = False
    safe.append(label("SleepText", at("tl", (28, -480), (400, 40)), "", 26, TEXT, "MiddleLeft",
                      id="sleepText", loc="hudUnaviableSleep", active=False))
    # The middle: the cross, the focused help and the short messages.
    safe.append(Node("Cross", at("c", (0, 0), (64, 64)), components=[image("Cross", "#FFFFFFCC", raycast=False, id="cross"),
                                                                    comp("CrossView", crossImage=ref("cross"),
                                                                         colorAimLocked="#FF4A36", colorAimFree="#FFFFFFCC")]))
    safe.append(label("HelpFocused", at("c", (0, -70), (560, 44)), "", 30, TEXT, id="helpFocusedAction", active=False))
    safe.append(label("BreakMessage", at("t", (0, -190), (600, 44)), "", 34, "#E5533D", bold=True, id="breakMessageText",
                      loc="hudBreakMessage", active=False))
    safe[-1].id = "breakMessage"
    safe.append(label("AddedScores", at("t", (0, -244), (600, 44)), "", 32, GOLD, bold=True, id="addedScoresText", active=False))
    safe.append(Node("NewLevelMessage", at("t", (0, -300), (600, 60)), id="newLevelMessage", active=False,
                     children=[label("Text", stretch(), "", 46, GOLD, bold=True)]))
    safe.append(Node("HelpPointer", at("c", (0, 0), (72, 72)), id="helpPointer", active=False,
                     components=[image("IconPointer", GOLD, raycast=False)]))
    safe.append(label("CacheWasAddedMessage", at("t", (0, -356), (600, 44)), "", 30, GOLD, bold=True,
                      id="cacheWasAddedText", loc="hudCacheWasAdded", active=False))
    safe[-1].id = "cacheWasAddedMessage"
    # The help text panel of the story (fades in over a second).
    safe.append(Node("HelpText", at("t", (0, -24), (640, 60)), components=[image("Panel", "#0B0F14C0", sliced=20, raycast=False),
                                                                          comp("CanvasGroup", alpha="0", blocksRaycasts="false"),
                                                                          comp("GraduallyTextWritten", textField=ref("helpTextLabel"))],
                     children=[label("Text", stretch(14), "", 28, TEXT, id="helpTextLabel")]))
    # Movement, bottom left: the stick (default) and the arrows.
    safe.append(Node("JoystickPlacement", {"anchorMin": "0 0", "anchorMax": "0.4 0.5", "sizeDelta": "0 0"}, id="movementJoystickRoot",
                     components=[image(None, "#FFFFFF00"), comp("JoysticPlacementArea", movementJoystick=ref("movementJoystick"))],
                     children=[Node("MovementJoystick", at("bl", (200, 200), (260, 260), pivot="0.5 0.5"), id="movementJoystick",
                                    components=[image("CircleRing", "#FFFFFF66", raycast=True),
                                                comp("Joystick", maxDistanceFromCenter=90, joystick=ref("movementKnob"))],
                                    children=[Node("Knob", at("c", (0, 0), (110, 110)), id="movementKnob",
                                                   components=[image("Circle", "#EFE6D299", raycast=False)])])]))
    arrows = []
    for name, request, pos, rot in [("Front", "Front", (0, 120), 0), ("Back", "Back", (0, -120), 180),
                                    ("Left", "Left", (-120, 0), 90), ("Right", "Right", (120, 0), -90)]:
        arrows.append(Node("Arrow" + name, at("c", pos, (112, 112)),
                           components=[image("Button", SLATE, sliced=18), comp("MoveButton", pressSets=request)],
                           children=[Node("Icon", at("c", (0, 0), (56, 56)), rotation=f"0 0 {rot}",
                                          components=[image("IconJump", TEXT, raycast=False)])]))
    safe.append(Node("MovementArrows", at("bl", (220, 220), (360, 360), pivot="0.5 0.5"), id="movementArrows", active=False,
                     children=arrows))
    safe.append(Node("RotationJoystick", at("br", (-760, 200), (260, 260), pivot="0.5 0.5"), id="rotationJoystick", active=False,
                     components=[image("CircleRing", "#FFFFFF66"), comp("Joystick", maxDistanceFromCenter=90, joystick=ref("rotationKnob"))],
                     children=[Node("Knob", at("c", (0, 0), (110, 110)), id="rotationKnob",
                                    components=[image("Circle", "#EFE6D299", raycast=False)])]))
    # Fighting and acting, bottom right.
    attack = round_button("BtnAttack", (-170, 190), 200, "IconAttack", "btnAttack", keycap="LMB", color="#8C2F22E6",
                          children=[label("CountAmmo", at("c", (0, 62), (120, 36)), "", 28, TEXT, bold=True, id="countAmmo")])
    safe.append(attack)
    safe.append(round_button("BtnJump", (-400, 150), 150, "IconJump", "btnJump", keycap="SPACE",
                             extra=[comp("CanvasGroup", id="jumpGroup"), comp("JumpButton", canvasGroup=ref("jumpGroup"))]))
    safe.append(Node("ActionButton", at("br", (-300, 400), (360, 100), pivot="0.5 0.5"), id="actionButton", active=False,
                     components=[image("Button", "#C08A3EFF", sliced=18, id="actionBody"), comp("Button", targetGraphic=ref("actionBody"))],
                     children=[label("Text", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "26 0", "sizeDelta": "-84 0"},
                                     "", 32, "#1C140C", bold=True),
                               keycap_node("E", (0, 0))]))
    safe[-1].children[1].rect = at("bl", (20, 30), (44, 40), pivot="0 0")
    safe.append(Node("ButtonChangeSlot", at("br", (-300, 530), (230, 84), pivot="0.5 0.5"), id="buttonChangeSlot", active=False,
                     components=[image("Button", SLATE, sliced=18, id="slotBody"), comp("Button", targetGraphic=ref("slotBody"))],
                     children=[label("First", at("c", (-50, 0), (80, 60)), "1", 40, TEXT, id="textChangeSlotFirst"),
                               Node("Icon", at("c", (0, 0), (40, 40)), components=[image("IconSwap", MUTED, raycast=False)]),
                               label("Second", at("c", (50, 0), (80, 60)), "2", 40, TEXT, id="textChangeSlotSecond")]))

    # Screens over the display (hidden until asked for).
    saves_list = Node("List", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 30", "sizeDelta": "-80 -260"},
                      components=[image(None, "#00000033"), comp("RectMask2D"),
                                  comp("ScrollRect", content=ref("savesContent"), horizontal="false", vertical="true")],
                      children=[Node("Content", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "sizeDelta": "0 0"},
                                     id="savesContent",
                                     components=[comp("VerticalLayoutGroup", spacing=10, childForceExpandHeight="false",
                                                      padding="<left>10</left><right>10</right><top>10</top><bottom>10</bottom>"),
                                                 comp("ContentSizeFitter", verticalFit="PreferredSize")])])
    load_screen = Node("LoadGameScreen", stretch(), id="loadGameScreen", active=False,
                       components=[image(None, "#05080BE6")],
                       children=[panel_box("Box", at("c", (0, 0), (1100, 860)), [
                           label("Title", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -28",
                                           "sizeDelta": "-80 60"}, "", 44, BRASS, bold=True, loc="hudLoadGameTitle"),
                           saves_list,
                           text_button("BtnNewGame", at("b", (-240, 40), (420, 90), pivot="0.5 0"), "hudNewGame", "btnNewGame", True),
                           text_button("BtnClearSaves", at("b", (240, 40), (420, 90), pivot="0.5 0"), "hudClearSaves", "btnClearSaves"),
                       ])])
    accept = Node("AcceptJumpToLevel", stretch(), id="acceptJumpToLevel", active=False, components=[image(None, "#00000099")],
                  children=[panel_box("Box", at("c", (0, 0), (900, 380)), [
                      label("Caption", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 50", "sizeDelta": "-80 -160"},
                            "", 34, TEXT),
                      text_button("BtnOk", at("b", (-170, 40), (300, 90), pivot="0.5 0"), "hudOk", "btnJumpOk", True),
                      text_button("BtnCancel", at("b", (170, 40), (300, 90), pivot="0.5 0"), "hudCancel", "btnJumpCancel"),
                  ])])
    notepad_list = Node("List", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 30", "sizeDelta": "-80 -260"},
                        components=[image(None, "#00000033"), comp("RectMask2D"),
                                    comp("ScrollRect", content=ref("notepadContent"), horizontal="false", vertical="true")],
                        children=[Node("Content", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "sizeDelta": "0 0"},
                                       id="notepadContent",
                                       components=[comp("VerticalLayoutGroup", spacing=24, childForceExpandHeight="false",
                                                        padding="<left>20</left><right>20</right><top>16</top><bottom>16</bottom>"),
                                                   comp("ContentSizeFitter", verticalFit="PreferredSize")])])
    notepad = Node("NotepadScreen", stretch(), id="notepadScreen", active=False, components=[image(None, "#05080BE6")],
                   children=[panel_box("Box", at("c", (0, 0), (1200, 880)), [
                       label("Title", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -28",
                                       "sizeDelta": "-80 60"}, "", 44, BRASS, bold=True, loc="hudNotepadTitle"),
                       notepad_list,
                       text_button("BtnClose", at("b", (0, 40), (300, 90), pivot="0.5 0"), "hudClose", "btnNotepadClose", True),
                   ])])
    dead = Node("DeadScreen", stretch(), id="deadScreen", active=False,
                components=[image(None, "#2A0606D9"),
                            comp("DeadScreen", deadReason=ref("deadReasonText"), respawnButton=ref("btnRespawn"),
                                 textRespawnButton=ref("respawnText"), buttonRespawnButton=ref("btnRespawn"),
                                 textHeader=ref("deadHeader"), continueButton=ref("btnContinue"),
                                 loadGameButton=ref("btnDeadLoad"))],
                children=[panel_box("Box", at("c", (0, 0), (1000, 640)), [
                    label("Header", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -36",
                                     "sizeDelta": "-80 60"}, "", 40, "#E5533D", bold=True, id="deadHeader"),
                    label("Reason", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -110",
                                     "sizeDelta": "-100 120"}, "", 30, TEXT, id="deadReasonText"),
                    Node("BtnRespawn", at("b", (0, 250), (520, 110), pivot="0.5 0"), id="btnRespawn",
                         components=[image("Button", "#C08A3EFF", sliced=18, id="btnRespawnBody"),
                                     comp("Button", targetGraphic=ref("btnRespawnBody"))],
                         children=[label("Text", stretch(12), "", 30, "#1C140C", bold=True, id="respawnText")]),
                    text_button("BtnContinue", at("b", (-230, 60), (420, 100), pivot="0.5 0"), "hudDeadContinue", "btnContinue"),
                    text_button("BtnLoad", at("b", (230, 60), (420, 100), pivot="0.5 0"), "hudDeadLoad", "btnDeadLoad"),
                ])])
    hunger = Node("RetentionHungerPopup", stretch(), id="retentionHungerPopup", active=False,
                  components=[image(None, "#00000099"),
                              comp("PopupRetentionHunger", buttonClose=ref("btnHungerClose"), textTimer=ref("hungerTimer"),
                                   textCost=ref("hungerCost"), buttonWatchAds=ref("btnHungerWatch"),
                                   captionNoInternet=ref("hungerNoInternet"))],
                  children=[panel_box("Box", at("c", (0, 0), (900, 520)), [
                      label("Title", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -30",
                                      "sizeDelta": "-80 60"}, "", 40, BRASS, bold=True, loc="hudHungerTitle"),
                      label("Text", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -104",
                                     "sizeDelta": "-100 100"}, "", 30, TEXT, loc="hudHungerText"),
                      Node("Cost", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -214",
                                    "sizeDelta": "-100 44"}, components=[text("", 28, MUTED, id="hungerCost")]),
                      Node("Timer", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -262",
                                     "sizeDelta": "-100 40"}, components=[text("", 26, GOLD, id="hungerTimer")]),
                      text_button("BtnWatch", at("b", (-220, 40), (400, 90), pivot="0.5 0"), "hudHungerWatch", "btnHungerWatch", True),
                      Node("NoInternet", at("b", (-220, 40), (400, 90), pivot="0.5 0"), id="hungerNoInternet",
                           components=[text("", 30, "#E5533D", bold=True), key("needInternet")]),
                      text_button("BtnClose", at("b", (220, 40), (400, 90), pivot="0.5 0"), "hudClose", "btnHungerClose"),
                  ])])
    stats_panel = player_stats_panel()
    big_map_screen = big_map()
    tutorial = tutorial_overlay()
    # The Caption label and buttons sit under Box; GameUIManager finds them by name from the root.
    def message_popup(name, id, loc):
        return Node(name, stretch(), id=id, active=False, components=[image(None, "#00000099")],
                    children=[panel_box("Box", at("c", (0, 0), (900, 340)), [
                        label("Text", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 50", "sizeDelta": "-80 -160"},
                              "", 34, TEXT, loc=loc),
                        text_button("BtnClose", at("b", (0, 40), (300, 90), pivot="0.5 0"), "hudClose", id + "Close", True),
                    ])])

    root = Node("HUD", stretch(), id="hudRoot", components=[
        comp("Canvas", sortingOrder=10),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution="1920 1080", matchWidthOrHeight=1),
        comp("InterfaceScale"),
        comp("SafeAreaResizer"),
        comp("PopupManager", popupsParent=ref("popups"),
             popups="<item>UI/Popups/MovementPopup</item><item>UI/Popups/AimLockTutorialPopup</item>"
                    "<item>UI/Popups/SelectLanguagePopup</item><item>UI/Popups/PickItemsPopup</item>"
                    "<item>UI/Popups/ChestOpenPopup</item>"),
        comp("ChestOpenButton"),
        comp("MessagesBarService", cacheWasAddedMessage=ref("cacheWasAddedMessage")),
        comp("RayCastManager", rayLength=3),
        comp("NotepadScreen", notepadScreen=ref("notepadScreen"), parentOfFields=ref("notepadContent"),
             fieldTemplate="UI/NotepadField", buttonClose=ref("btnNotepadClose")),
        comp("MinimapCanvas", locationMapImage=ref("minimapImage"), minimapTransform=ref("minimapMap"),
             playerPicTransform=ref("minimapPlayer"), targetPicTransform=ref("minimapTarget")),
        comp("BigMapPopup", screen=ref("bigMapScreen"), locationName=ref("bigMapName"), locationMapImage=ref("bigMapImage"),
             minimapTransform=ref("bigMapMap"), playerPicTransform=ref("bigMapPlayer"), targetPicTransform=ref("bigMapTarget"),
             cacheIcon=ref("bigMapCache"), buttonClose=ref("btnBigMapClose"), openButton=ref("minimapButton")),
        comp("TargetPointer", imageTarget=ref("targetPointerImage"), textDistanceToTarget=ref("targetPointerText"),
             spriteNormalPointer="UI/Sprites/IconPointer", spriteSidePointer="UI/Sprites/PointerSide",
             canvasRectTransform=ref("hudRoot")),
        comp("RunningDurationLeftProgressBar", line=ref("runMeterLine"), group=ref("runMeterGroup")),
        comp("FirstAidButton", medicineItem="ProvisionMedkit", button=ref("firstAidButton"), buttonObject=ref("firstAidButton")),
        comp("HungerWatch"),
        comp("EnemyAutoFinder"),
        comp("RotateToEnemy"),
        comp("GameUIManager", **{
            "actionButton": ref("actionButton"), "sleepButton": ref("sleepButton"), "bloodHit": ref("bloodHit"),
            "healthLine": ref("healthLine"), "stateLine": ref("stateLine"), "outfitStateLine": ref("outfitStateLine"),
            "playerLevel": ref("playerLevel"), "textDate": ref("textDate"), "textTime": ref("textTime"),
            "helpFocusedAction": ref("helpFocusedAction"), "sleepText": ref("sleepText"), "fpsCount": ref("fpsCount"),
            "countAmmo": ref("countAmmo"), "addedScoresText": ref("addedScoresText"),
            "textChangeSlotFirst": ref("textChangeSlotFirst"), "textChangeSlotSecond": ref("textChangeSlotSecond"),
            "hitDamageAnim": ref("hitDamage"), "hitDamageImage": ref("hitDamageImage"),
            "bloodMarks": "<item>UI/Sprites/BloodMark1</item><item>UI/Sprites/BloodMark2</item><item>UI/Sprites/BloodMark3</item>",
            "landedZone": ref("landedZone"), "breakMessage": ref("breakMessage"), "newLevelMessage": ref("newLevelMessage"),
            "buttonChangeSlot": ref("buttonChangeSlot"), "fontBenderRegular": FONT, "fontBenderBold": FONT_BOLD,
            "notepadMarkAnimator": ref("notepadMark"), "hungerIcon": ref("hungerIcon"),
            "freeExperiencePoints": ref("freeExperiencePoints"), "animatorTutorialButton": ref("tutorialAttention"),
            "helpPointer": ref("helpPointer"), "audioClipButtonClick": "Audio/Sfx/UI/click",
            "audioClipPickItem": "Audio/Sfx/Items/pick_up", "acceptJumpToLevel": ref("acceptJumpToLevel"),
            "endGamePopup": ref("endGamePopup"), "notAviableLocationPopup": ref("notAviableLocationPopup"),
            "screenRetentionHunger": ref("retentionHungerPopup"),
            "controllMovementArrows": ref("movementArrows"), "controllMovementJoystick": ref("movementJoystickRoot"),
            "controllRotationJoystick": ref("rotationJoystick"), "controllRotationArea": ref("rotationArea"),
            "deadScreen": ref("deadScreen"), "PlayerStatsPanel": ref("playerStatsPanel"), "tutorialUI": ref("tutorialUI"), "loadGameScreen": ref("loadGameScreen"), "parentSavesButton": ref("savesContent"),
            "attackButton": ref("btnAttack"), "notepadButton": ref("btnNotepad"), "tutorialButton": ref("btnTutorial"),
            "newGameButton": ref("btnNewGame"), "clearSavesButton": ref("btnClearSaves"),
        }),
    ], children=[
        Node("BloodHit", stretch(), id="bloodHit", active=False, components=[image("LowHealth", "#FFFFFF", raycast=False)]),
        Node("HitDamage", stretch(), components=[image("BloodMark1", "#FFFFFF", raycast=False, id="hitDamageImage"),
                                                 comp("CanvasGroup", id="hitDamageGroup", alpha="0", blocksRaycasts="false"),
                                                 comp("Animator", id="hitDamage", controller="UI/Animations/HitDamage"),
                                                 comp("StateAnimationView", animator=ref("hitDamage"), canvasGroup=ref("hitDamageGroup"),
                                                      states="<item><state>Damage</state><alpha><key time=\"0\" value=\"1\"/>"
                                                             "<key time=\"1\" value=\"0\"/></alpha></item>"
                                                             "<item><state>Idle</state><alpha><key time=\"0\" value=\"0\"/></alpha></item>")]),
        Node("TargetPointer", at("bl", (-500, -500), (72, 72), pivot="0.5 0.5"),
             components=[image("IconPointer", GOLD, raycast=False, id="targetPointerImage")],
             children=[label("Distance", at("c", (0, -56), (160, 36)), "", 26, GOLD, bold=True, id="targetPointerText")]),
        Node("SafeArea", stretch(), children=safe + [stats_panel, big_map_screen, tutorial, dead, load_screen, accept, notepad, Instance("UI/InventoryScreen"), Instance("UI/CorpsePanel"),
                                                     message_popup("EndGamePopup", "endGamePopup", "hudEndGame"),
                                                     message_popup("NotAviableLocationPopup", "notAviableLocationPopup", "hudNotAviableLocation"),
                                                     hunger,
                                                     Node("Popups", stretch(), id="popups")]),
    ])
    write_template(root, "HUD.xml", ["<!-- Written by tools/ui/make_hud.py: edit the layout there. The heads-up display of every location. -->"])


def map_mark(name, sprite, color, size, id, active=True):
    return Node(name, at("bl", (0, 0), (size, size), pivot="0.5 0.5"), id=id, active=active,
                components=[image(sprite, color, raycast=False)])


def big_map():
    """The big map screen: the location's name, its picture with the player, the target and the
    saved caches, and a close button."""
    area = Node("MapArea", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 20", "sizeDelta": "-80 -240"},
                components=[image(None, "#00000055", raycast=False)],
                children=[Node("Map", at("c", (0, 0), (700, 700)), id="bigMapMap",
                               components=[image(None, "#FFFFFF", raycast=False, id="bigMapImage")],
                               children=[map_mark("CacheIcon", "MapCache", "#E0B050", 34, "bigMapCache", active=False),
                                         map_mark("Target", "MapTarget", GOLD, 44, "bigMapTarget"),
                                         map_mark("Player", "MapPlayer", "#FFFFFF", 44, "bigMapPlayer")])])
    return Node("BigMap", stretch(), id="bigMapScreen", active=False, components=[image(None, "#05080BE6")],
                children=[panel_box("Box", at("c", (0, 0), (1000, 1000)), [
                    label("Title", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -24",
                                    "sizeDelta": "-80 60"}, "", 44, BRASS, bold=True, id="bigMapName"),
                    area,
                    text_button("BtnClose", at("b", (0, 36), (300, 90), pivot="0.5 0"), "hudClose", "btnBigMapClose", True),
                ])])



def tutorial_overlay():
    """The interface tour: a frame over one control at a time and the line that explains it. A step
    gives the frame's anchors, position and size in the safe area's terms, as the controls are laid
    out above, and the text's key."""
    def step(key, anchor, pos, size, pivot_anchor=None):
        a = {"tl": "0 1", "tr": "1 1", "bl": "0 0", "br": "1 0", "c": "0.5 0.5"}[anchor]
        return (f"<anchorMinFocusImage>{a}</anchorMinFocusImage><anchorMaxFocusImage>{pivot_anchor or a}</anchorMaxFocusImage>"
                f"<anchoredPositionFocusImage>{pos[0]} {pos[1]}</anchoredPositionFocusImage>"
                f"<anchoredSizeFocusImage>{size[0]} {size[1]}</anchoredSizeFocusImage><scaleFocusImage>1 1 1</scaleFocusImage>"
                "<anchorMinInfoText>0.5 0.5</anchorMinInfoText><anchorMaxInfoText>0.5 0.5</anchorMaxInfoText>"
                f"<anchoredPositionInfoText>0 120</anchoredPositionInfoText><keyInUiText>{key}</keyInUiText><time>7.5</time>")
    others = [step("tutorialStatus", "tl", (116, -116), (210, 210)),
              step("tutorialMap", "tl", (148, -346), (280, 280)),
              step("tutorialAttack", "br", (-170, 190), (250, 250)),
              step("tutorialJump", "br", (-400, 150), (200, 200)),
              step("tutorialNotepad", "tr", (-86, -86), (160, 160)),
              step("tutorialInventory", "tr", (-86, -290), (160, 160)),
              step("tutorialClose", "c", (0, -200), (0, 0))]
    look_swipe = ("<anchorMinFocusImage>0.5 0</anchorMinFocusImage><anchorMaxFocusImage>1 0.82</anchorMaxFocusImage>"
                  "<anchoredPositionFocusImage>0 0</anchoredPositionFocusImage><anchoredSizeFocusImage>0 0</anchoredSizeFocusImage>"
                  "<scaleFocusImage>1 1 1</scaleFocusImage><anchorMinInfoText>0.5 0.5</anchorMinInfoText>"
                  "<anchorMaxInfoText>0.5 0.5</anchorMaxInfoText><anchoredPositionInfoText>-470 0</anchoredPositionInfoText>"
                  "<keyInUiText>tutorialLookSwipe</keyInUiText><time>7.5</time>")
    frame = Node("Focus", at("c", (0, 0), (200, 200), pivot="0.5 0.5"), id="tutorialFocus",
                 components=[image("PanelFrame", GOLD, sliced=20, raycast=False)])
    text_box = label("Text", at("c", (0, 120), (900, 170), pivot="0.5 0.5"), "", 36, TEXT, bold=True, id="tutorialText")
    return Node("TutorialUI", stretch(), id="tutorialUI", active=False, components=[
        image(None, "#05080B99"),
        comp("TutorialUI", phaseForMovementJoystick=step("tutorialMoveJoystick", "bl", (200, 200), (320, 320)),
             phaseForMovementArrows=step("tutorialMoveArrows", "bl", (220, 220), (400, 400)),
             phaseForRotationJoystick=step("tutorialLookJoystick", "br", (-760, 200), (320, 320)),
             phaseForRotationTouchpad=look_swipe,
             otherPhases="".join(f"<item>{o}</item>" for o in others),
             imageFocus=ref("tutorialFocus"), helpText=ref("tutorialText"))],
        children=[frame, text_box])



def player_stats_panel():
    """The pause screen: the attributes tab with its bars and add buttons, the settings tab with one
    button per setting, the tab buttons, a close button, the quick save and the way back to the menu."""
    def row_rect(i, top=-130, step=82, height=70):
        return {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": f"0 {top - i * step}",
                "sizeDelta": f"-120 {height}"}

    def attribute_row(i, caption, bar_id, color, add_id=None):
        kids = [label("Caption", {"anchorMin": "0 0", "anchorMax": "0 1", "pivot": "0 0.5", "sizeDelta": "330 0"},
                      "", 32, TEXT, "MiddleLeft", loc=caption),
                Node("Bar", {"anchorMin": "0 0.5", "anchorMax": "1 0.5", "pivot": "0 0.5", "anchoredPosition": "350 0",
                             "sizeDelta": "-470 34"},
                     components=[image("Button", "#0B0F14E6", sliced=18, raycast=False)],
                     children=[Node("Fill", stretch(4), components=[image(None, color, raycast=False, id=bar_id,
                                                                          type="Filled", fillMethod="Horizontal", fillAmount=1)])])]
        if add_id:
            kids.append(Node("Add", at("br", (0, 0), (84, 70), pivot="1 0"), id=add_id, active=False,
                             components=[image("Button", "#C08A3EFF", sliced=18, id=add_id + "Body"),
                                         comp("Button", targetGraphic=ref(add_id + "Body"))],
                             children=[label("Text", stretch(), "+", 44, "#1C140C", bold=True)]))
        return Node("Row" + caption[5:], row_rect(i), children=kids)

    def setting_row(i, caption, button_id, value_id):
        return Node("Row" + caption[8:], row_rect(i, -60, 100, 76), children=[
            label("Caption", {"anchorMin": "0 0", "anchorMax": "0.5 1", "pivot": "0 0.5", "sizeDelta": "0 0"},
                  "", 32, TEXT, "MiddleLeft", loc=caption),
            Node("Button", {"anchorMin": "0.5 0", "anchorMax": "1 1", "sizeDelta": "0 0"}, id=button_id,
                 components=[image("Button", SLATE, sliced=18, id=button_id + "Body"),
                             comp("Button", targetGraphic=ref(button_id + "Body"))],
                 children=[label("Text", stretch(10), "", 30, BRASS, bold=True, id=value_id)]),
        ])

    def tab_button(name, pos, loc, button_id, text_id):
        return Node(name, at("t", pos, (380, 80), pivot="0.5 1"), id=button_id,
                    components=[image("Button", SLATE, sliced=18, id=button_id + "Body"),
                                comp("Button", targetGraphic=ref(button_id + "Body"))],
                    children=[Node("Text", stretch(10), components=[
                        comp("Text", id=text_id, text="", font=FONT, fontSize=32, alignment="MiddleCenter", color=TEXT,
                             raycastTarget="false"), key(loc)])])

    stats_tab = Node("TabStats", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 -20", "sizeDelta": "0 -300"},
                     id="tabStats", children=[
        label("LevelInfo", {"anchorMin": "0 1", "anchorMax": "0.5 1", "pivot": "0 1", "anchoredPosition": "60 -20",
                            "sizeDelta": "-60 56"}, "", 34, BRASS, "MiddleLeft", True, id="levelInfo"),
        label("ScoresCount", {"anchorMin": "0.5 1", "anchorMax": "1 1", "pivot": "1 1", "anchoredPosition": "-60 -20",
                              "sizeDelta": "-60 56"}, "", 34, GOLD, "MiddleRight", True, id="scoresCount"),
        label("Money", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -80",
                        "sizeDelta": "-120 44"}, "", 28, MUTED, "MiddleLeft", id="moneyText"),
        attribute_row(0, "statsHealth", "statsHealthLine", "#D9483B"),
        attribute_row(1, "statsSatiety", "statsAgilityLine", "#C9A25A"),
        attribute_row(2, "statsAccuracy", "statsAccuracyLine", "#6FA8DC", "accuracyAdd"),
        attribute_row(3, "statsInterval", "statsIntervalLine", "#8FBF6A", "intervalAdd"),
        attribute_row(4, "statsLuck", "statsLuckLine", "#B88BD6", "luckAdd"),
        attribute_row(5, "statsStamina", "statsStaminaLine", "#E0B050", "staminaAdd"),
    ])
    # The money label reads "Money: n" through its own caption in front.
    stats_tab.children[2] = Node("Money", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -80",
                                           "sizeDelta": "-120 44"}, children=[
        label("Caption", {"anchorMin": "0 0", "anchorMax": "0 1", "pivot": "0 0.5", "sizeDelta": "330 0"}, "", 28, MUTED,
              "MiddleLeft", loc="statsMoney"),
        label("Value", {"anchorMin": "0 0", "anchorMax": "1 1", "pivot": "0 0.5", "anchoredPosition": "350 0", "sizeDelta": "-350 0"},
              "", 28, TEXT, "MiddleLeft", True, id="moneyText")])
    settings_tab = Node("TabSettings", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "0 -20", "sizeDelta": "0 -300"},
                        id="tabSettings", active=False, children=[
        setting_row(0, "settingsMusic", "btnSettingMusic", "musicValue"),
        setting_row(1, "settingsGraphics", "btnSettingGraphic", "graphicValue"),
        setting_row(2, "settingsLanguage", "btnSettingLanguage", "languageValue"),
        setting_row(3, "settingsAutoaim", "btnSettingAutoaim", "autoaimValue"),
        setting_row(4, "settingsRotationControl", "btnSettingRotation", "rotationValue"),
        setting_row(5, "settingsSensitivity", "btnSettingSensitivity", "sensitivityValue"),
    ])
    return Node("PlayerStatsPanel", stretch(), id="playerStatsPanel", active=False,
                components=[image(None, "#05080BE6"),
                            comp("PlayerStatsPanel", levelInfo=ref("levelInfo"), scoresCount=ref("scoresCount"),
                                 moneyText=ref("moneyText"), tabStats=ref("tabStats"), tabSettings=ref("tabSettings"),
                                 textButtonTabStats=ref("tabStatsText"), textButtonTabSettings=ref("tabSettingsText"),
                                 fontRegular=FONT, fontBold=FONT_BOLD,
                                 healthLineImage=ref("statsHealthLine"), agilityLineImage=ref("statsAgilityLine"),
                                 accuracyLineImage=ref("statsAccuracyLine"), intervalLineImage=ref("statsIntervalLine"),
                                 luckLineImage=ref("statsLuckLine"), staminaLineImage=ref("statsStaminaLine"),
                                 accuracyAddButton=ref("accuracyAdd"), intervalAddButton=ref("intervalAdd"),
                                 luckAddButton=ref("luckAdd"), staminaAddButton=ref("staminaAdd"),
                                 musicValue=ref("musicValue"), graphicValue=ref("graphicValue"),
                                 languageValue=ref("languageValue"), textAutoaimButton=ref("autoaimValue"),
                                 textRotaionControlButton=ref("rotationValue"), textSensitivityMode=ref("sensitivityValue"),
                                 buttonTabStats=ref("btnTabStats"), buttonTabSettings=ref("btnTabSettings"),
                                 buttonMusic=ref("btnSettingMusic"), buttonGraphic=ref("btnSettingGraphic"),
                                 buttonLanguage=ref("btnSettingLanguage"), buttonAutoaim=ref("btnSettingAutoaim"),
                                 buttonRotationControll=ref("btnSettingRotation"),
                                 buttonSensetivityMode=ref("btnSettingSensitivity"), buttonSaveGame=ref("btnQuickSave"),
                                 buttonExitToMenu=ref("btnExitToMenu"), buttonClose=ref("btnStatsClose"))],
                children=[panel_box("Box", at("c", (0, 0), (1300, 960)), [
                    label("Title", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "0 -24",
                                    "sizeDelta": "-80 56"}, "", 42, BRASS, bold=True, loc="statsTitle"),
                    tab_button("BtnTabStats", (-200, -92), "statsTabAttributes", "btnTabStats", "tabStatsText"),
                    tab_button("BtnTabSettings", (200, -92), "statsTabSettings", "btnTabSettings", "tabSettingsText"),
                    stats_tab, settings_tab,
                    text_button("BtnQuickSave", at("b", (-420, 36), (380, 90), pivot="0.5 0"), "statsQuickSave", "btnQuickSave"),
                    text_button("BtnExitToMenu", at("b", (0, 36), (420, 90), pivot="0.5 0"), "statsExitToMenu", "btnExitToMenu"),
                    text_button("BtnClose", at("b", (420, 36), (380, 90), pivot="0.5 0"), "hudClose", "btnStatsClose", True),
                ])])



def write_template(root, file_name, header_comment):
    """Writes the node tree `root` as the template assets/UI/<file_name>, under the comment lines."""
    import re
    out = ['<?xml version="1.0" encoding="utf-8"?>'] + header_comment + ["<template>"]
    root.write(out, 1)
    out.append("</template>")
    xml = "\n".join(out) + "\n"
    xml = re.sub(r"<(\w+)><REF:(\w+)></\1>", r'<\1 ref="\2"/>', xml)
    with open(os.path.join(ROOT, file_name), "w", encoding="utf-8") as f:
        f.write(xml)


if __name__ == "__main__":
    hud()
