#!/usr/bin/python3
"""Writes the trading screen template assets/UI/TradingScreen.xml.

A canvas of its own above the dialog screen (which stays open underneath), in layout units of the
1080-high screen: the trader's 5 x 4 cells on the left under his name, the player's bag of 5 x 4 on
the right under the player's money, and between them the selected item's icon, name, description,
price, the count with its - and + buttons and the buy or sell button; above them the offer of coins
for a watched advertisement (or the time until it may be used again, or what the last one paid);
the warning line along the bottom. The look is the display's (tools/ui/make_hud.py).
    /usr/bin/python3 tools/items/make_trading_screen.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from make_hud import (BRASS, FONT, GOLD, MUTED, SLATE, TEXT, Node, at, comp, image, label, panel_box,  # noqa: E402
                      ref, stretch, text_button, write_template)

CELL_COLOR = "#0B1015C0"
BOX_W, BOX_H = 1800, 860
CELL, GAP, COLUMNS, ROWS = 112, 10, 5, 4
GRID_W = COLUMNS * CELL + (COLUMNS - 1) * GAP
GRID_H = ROWS * CELL + (ROWS - 1) * GAP
MARGIN, TOP = 40, 150


def tl(x, y, w, h):
    return at("tl", (x, -y), (w, h))


def cell(name, rect):
    return Node(name, rect, components=[image("Button", CELL_COLOR, sliced=18), comp("Button")], children=[
        Node("Icon", stretch(12), components=[image(None, "#FFFFFF00", raycast=False, preserveAspect="true")]),
        label("Count", {"anchorMin": "0 0", "anchorMax": "1 0", "pivot": "0.5 0", "anchoredPosition": "-8 4",
                        "sizeDelta": "-16 28"}, "", 22, TEXT, "LowerRight", bold=True),
        label("Level", {"anchorMin": "0 1", "anchorMax": "1 1", "pivot": "0.5 1", "anchoredPosition": "8 -4",
                        "sizeDelta": "-16 26"}, "", 20, BRASS, "UpperLeft", bold=True),
    ])


def grid(name, x, id):
    return Node(name, tl(x, TOP, GRID_W, GRID_H), id=id,
                children=[cell(f"Slot{i + 1}", tl((i % COLUMNS) * (CELL + GAP), (i // COLUMNS) * (CELL + GAP), CELL, CELL))
                          for i in range(COLUMNS * ROWS)])


def small_button(name, rect, caption, id):
    return Node(name, rect, id=id, components=[image("Button", SLATE, sliced=18, id=id + "Body"),
                                              comp("Button", targetGraphic=ref(id + "Body"))],
                children=[label("Text", stretch(), caption, 40, TEXT, bold=True)])


def screen():
    trader_x = MARGIN
    mid_x = trader_x + GRID_W + MARGIN
    mid_w = BOX_W - 2 * (GRID_W + 2 * MARGIN)
    player_x = mid_x + mid_w + MARGIN
    header_y = 70
    trader_name = label("TraderName", tl(trader_x, header_y, GRID_W, 56), "", 40, "#E2B766", "MiddleLeft", bold=True,
                        id="traderName")
    money = Node("Money", tl(player_x, header_y, GRID_W, 56), children=[
        Node("Coin", at("tl", (0, -8), (40, 40)), components=[image("Circle", GOLD, raycast=False)]),
        label("Value", {"anchorMin": "0 0", "anchorMax": "1 1", "anchoredPosition": "28 0", "sizeDelta": "-56 0"}, "",
              38, GOLD, "MiddleLeft", bold=True, id="playerMoney"),
    ])
    selected = Node("Selected", tl(mid_x, TOP, mid_w, GRID_H + 140), children=[
        Node("Background", stretch(), components=[image("Panel", CELL_COLOR, sliced=20, raycast=False)]),
        Node("Icon", at("t", (0, -20), (120, 120)), components=[image(None, "#FFFFFF00", raycast=False, id="selectedIcon",
                                                                      preserveAspect="true")]),
        label("Name", tl(20, 150, mid_w - 40, 48), "", 32, "#E2B766", "MiddleCenter", bold=True, id="selectedName"),
        Node("Description", tl(20, 206, mid_w - 40, 190),
             components=[comp("Text", id="selectedDescription", font=FONT, fontSize=24, alignment="UpperLeft", color=TEXT,
                              raycastTarget="false", supportRichText="true", lineSpacing=1.1)]),
        label("Cost", tl(20, 400, mid_w - 40, 40), "", 28, BRASS, "MiddleCenter", id="selectedCost"),
        small_button("BtnMinus", tl(40, 452, 80, 72), "-", "minCount"),
        label("Count", tl(130, 452, mid_w - 260, 72), "", 38, TEXT, "MiddleCenter", bold=True, id="countText"),
        small_button("BtnPlus", tl(mid_w - 120, 452, 80, 72), "+", "plusCount"),
        text_button("BtnAction", tl(40, 540, mid_w - 80, 88), None, "actionButton", primary=True),
    ])
    ads = Node("Ads", tl(mid_x, 40, mid_w, 92), children=[
        Node("Offer", stretch(), id="adsPropositionContent", children=[
            text_button("BtnAds", stretch(), None, "adsButtonShow"),
            label("Remaining", stretch(), "", 26, MUTED, "MiddleCenter", id="adsRemaningCaption", active=False),
        ]),
        Node("Result", stretch(), id="adsResultContent", active=False, children=[
            label("Text", stretch(), "", 24, GOLD, "MiddleCenter", bold=True),
        ]),
    ])
    close = text_button("BtnClose", at("tr", (-36, -20), (220, 80)), "hudClose", "tradingClose", True)
    alert = label("Alert", {"anchorMin": "0 0", "anchorMax": "1 0", "pivot": "0.5 0", "anchoredPosition": "0 40",
                            "sizeDelta": "-96 48"}, "", 30, "#E5533D", bold=True, id="alert")
    box = panel_box("Box", at("c", (0, 0), (BOX_W, BOX_H)), [
        trader_name, money, ads, grid("Trader", trader_x, "traderCells"), selected, grid("Player", player_x, "playerCells"),
        close, alert,
    ])
    panel = Node("Screen", stretch(), id="tradingScreen", active=False, components=[image(None, "#05080BE6")],
                 children=[box])
    root = Node("TradingScreen", {}, components=[
        comp("Canvas", sortingOrder=25),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution="1920 1080", matchWidthOrHeight=0.5),
        comp("TradingScreen", tradingScreen=ref("tradingScreen"), playerMoney=ref("playerMoney"),
             traderName=ref("traderName"), alert=ref("alert"), selectedName=ref("selectedName"),
             selectedDescription=ref("selectedDescription"), selectedCost=ref("selectedCost"),
             countText=ref("countText"), selectedIcon=ref("selectedIcon"), actionButton=ref("actionButton"),
             minCount=ref("minCount"), plusCount=ref("plusCount"), closeButton=ref("tradingClose"),
             traderCells=ref("traderCells"), playerCells=ref("playerCells"),
             availableLevelColor="#C9A25A", unavailableLevelColor="#E5533D",
             audioClipSlot="Audio/Sfx/UI/click", audioClipButton="Audio/Sfx/UI/click",
             adsPropositionContent=ref("adsPropositionContent"), adsResultContent=ref("adsResultContent"),
             adsRemaningCaption=ref("adsRemaningCaption"), adsButtonShow=ref("adsButtonShow"),
             adsButtonColorAvailable="#C08A3EFF", adsButtonColorUnavailable="#3A434CE6"),
    ], children=[panel])
    write_template(root, "TradingScreen.xml",
                   ["<!-- Written by tools/items/make_trading_screen.py: edit the layout there. The trading screen,",
                    "     a canvas of its own above the dialog screen. -->"])


if __name__ == "__main__":
    screen()
