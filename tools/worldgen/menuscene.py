#!/usr/bin/python3
"""Writes assets/Scenes/MainMenu.xml: the village at dusk under a turning sky, the menu's buttons,
the version, the popups and the loading overlay."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import worldgen  # noqa: E402


def button(name, bid, key, y):
    return f'''      <object name="{name}" id="{bid}" layer="UI">
        <transform type="RectTransform"><anchorMin>0 0.5</anchorMin><anchorMax>0 0.5</anchorMax><pivot>0 0.5</pivot><anchoredPosition>90 {y}</anchoredPosition><sizeDelta>360 62</sizeDelta></transform>
        <component type="Image"><color>#2A2620D8</color></component>
        <component type="Button"/>
        <object name="Text" layer="UI">
          <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>-30 0</sizeDelta></transform>
          <component type="Text"><fontSize>30</fontSize><alignment>MiddleLeft</alignment><color>#F0E8D8FF</color></component>
          <component type="LocalizationField"><key>{key}</key></component>
        </object>
      </object>
'''


def panel(name, pid):
    return f'''      <object name="{name}" id="{pid}" layer="UI" active="false">
        <transform type="RectTransform"><anchorMin>0.5 0.5</anchorMin><anchorMax>0.5 0.5</anchorMax><anchoredPosition>220 0</anchoredPosition><sizeDelta>620 480</sizeDelta></transform>
        <component type="Image"><color>#1C1A18E6</color></component>
      </object>
'''


def main():
    overlay = "\n".join("  " + line for line in worldgen.loading_overlay())
    overlay = overlay.replace('<object name="LoadingCanvas" layer="UI">', '<object name="LoadingCanvas" id="overlay" layer="UI">', 1)
    props = ""
    for i, (x, z, yaw) in enumerate([(-14, 38, 30), (-4, 46, 200), (10, 40, 330), (22, 52, 160), (-26, 54, 80)]):
        props += f'''    <instance template="Environment/{"House" if i % 2 == 0 else "HouseThatch"}" name="House{i}"><transform position="{x} 0 {z}" rotation="0 {yaw} 0"/></instance>\n'''
    rng = random.Random(3)
    for i in range(40):
        x, z = rng.uniform(-60, 60), rng.uniform(55, 110)
        s = rng.uniform(0.9, 1.5)
        props += f'''    <instance template="Environment/{rng.choice(["TreePine", "TreeLeaf", "TreePine"])}" name="Tree{i}"><transform position="{x:.1f} 0 {z:.1f}" rotation="0 {rng.uniform(0, 360):.0f} 0" scale="{s:.2f} {s:.2f} {s:.2f}"/></instance>\n'''
    buttons = (button("BtnContinue", "btnContinue", "mainMenuContinue", 130) + button("BtnNewGame", "btnNewGame", "mainMenuNewGame", 55)
               + button("BtnLoadGame", "btnLoadGame", "mainMenuLoadGame", -20) + button("BtnHelp", "btnHelp", "mainMenuHelp", -95)
               + button("BtnSettings", "btnSettings", "mainMenuSettings", -170)
               + panel("LoadGamePopup", "loadGamePopup") + panel("HelpPopup", "helpPopup") + panel("SettingsPopup", "settingsPopup"))
    scene = f'''<?xml version="1.0" encoding="utf-8"?>
<!-- written by tools/worldgen/menuscene.py -->
<scene>
  <object name="Look">
    <component type="SceneRenderSettings">
      <fog>true</fog><fogMode>Linear</fogMode><fogColor>#B89A86</fogColor><fogStartDistance>30</fogStartDistance><fogEndDistance>140</fogEndDistance>
      <ambientLight>#6A5E60</ambientLight><skybox>Materials/Environment/sky_dusk</skybox>
    </component>
  </object>
  <object name="Sun">
    <transform rotation="18 210 0"/>
    <component type="Light"><type>Directional</type><color>#FFCFA0</color><intensity>0.9</intensity></component>
  </object>
  <object name="Main Camera" tag="MainCamera">
    <transform position="0 2.2 0" rotation="-4 8 0"/>
    <component type="Camera"><fieldOfView>55</fieldOfView><farClipPlane>300</farClipPlane></component>
  </object>
  <object name="Ground">
    <transform position="0 0 50" scale="30 1 30"/>
    <component type="MeshFilter"><mesh>Plane</mesh></component>
    <component type="MeshRenderer"><material>Materials/Environment/grass</material></component>
  </object>
  <object name="Backdrop">
{props}  </object>
  <object name="Menu">
    <component type="MainMenuManager">
      <buttonContinue ref="btnContinue"/><buttonNewGame ref="btnNewGame"/><buttonLoadGame ref="btnLoadGame"/>
      <buttonHelp ref="btnHelp"/><buttonSettings ref="btnSettings"/>
      <loadGamePopup ref="loadGamePopup"/><helpPopup ref="helpPopup"/><settingsPopup ref="settingsPopup"/>
      <loadLevelProgress ref="overlay"/><skyMaterial>Materials/Environment/sky_dusk</skyMaterial>
    </component>
    <component type="UIText"/>
  </object>
  <object name="Canvas" layer="UI">
    <transform type="RectTransform"/>
    <component type="Canvas"/>
    <component type="CanvasScaler"><uiScaleMode>ScaleWithScreenSize</uiScaleMode><referenceResolution>1280 720</referenceResolution><matchWidthOrHeight>0.5</matchWidthOrHeight></component>
    <object name="MainMenu" layer="UI">
      <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>
      <object name="Title" layer="UI">
        <transform type="RectTransform"><anchorMin>0 1</anchorMin><anchorMax>0 1</anchorMax><pivot>0 1</pivot><anchoredPosition>90 -60</anchoredPosition><sizeDelta>700 90</sizeDelta></transform>
        <component type="Text"><text>DUSKVANE</text><fontSize>64</fontSize><fontStyle>Bold</fontStyle><alignment>MiddleLeft</alignment><color>#F4E6CCFF</color></component>
      </object>
{buttons}      <object name="Version" id="version" layer="UI">
        <transform type="RectTransform"><anchorMin>1 0</anchorMin><anchorMax>1 0</anchorMax><pivot>1 0</pivot><anchoredPosition>-16 10</anchoredPosition><sizeDelta>300 30</sizeDelta></transform>
        <component type="Text"><fontSize>18</fontSize><alignment>LowerRight</alignment><color>#E0D8C8C0</color></component>
        <component type="VersionCaption"><_versionCaption ref="version"/></component>
      </object>
    </object>
  </object>
{overlay}
</scene>
'''
    open(os.path.join(worldgen.ASSETS, "Scenes", "MainMenu.xml"), "w").write(scene)


if __name__ == "__main__":
    main()
