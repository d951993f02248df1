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


def rect(amin, amax, pos="0 0", size="0 0", pivot="0.5 0.5"):
    return (f'<transform type="RectTransform"><anchorMin>{amin}</anchorMin><anchorMax>{amax}</anchorMax>'
            f'<pivot>{pivot}</pivot><anchoredPosition>{pos}</anchoredPosition><sizeDelta>{size}</sizeDelta></transform>')


def label(name, transform, size, key=None, align="MiddleLeft", color="#F0E8D8FF", oid=None, bold=False):
    ident = f' id="{oid}"' if oid else ""
    style = "<fontStyle>Bold</fontStyle>" if bold else ""
    field = f'<component type="LocalizationField"><key>{key}</key></component>' if key else ""
    return (f'<object name="{name}"{ident} layer="UI">{transform}<component type="Text"><fontSize>{size}</fontSize>{style}'
            f'<alignment>{align}</alignment><color>{color}</color><raycastTarget>false</raycastTarget></component>{field}</object>')


def row_button(name, oid, height, text_size, key=None, active=True, color="#2A2620F0"):
    """A full-width row for a layout group: a button with one child label "Text"."""
    state = "" if active else ' active="false"'
    return (f'<object name="{name}" id="{oid}" layer="UI"{state}>{rect("0 1", "1 1", size=f"0 {height}")}'
            f'<component type="Image"><color>{color}</color></component>'
            f'<component type="LayoutElement"><preferredHeight>{height}</preferredHeight></component><component type="Button"/>'
            + label("Text", rect("0 0", "1 1", size="-32 -8"), text_size, key) + '</object>')


def pad_list(back=None):
    """The popup's buttons worked with a gamepad; B presses `back` while it shows, else closes the popup."""
    ref = f'<backButton ref="{back}"/>' if back else ""
    return f'<component type="GamepadUIList">{ref}<hideOnBack>true</hideOnBack></component>'


def popup(name, pid, component, title_key, body):
    title = label("Title", rect("0 1", "1 1", pos="0 -14", size="-40 50", pivot="0.5 1"), 32, title_key, "MiddleCenter",
                  "#E2B766FF", bold=True)
    return (f'      <object name="{name}" id="{pid}" layer="UI" active="false">\n'
            f'        {rect("0.5 0.5", "0.5 0.5", pos="220 0", size="620 500")}\n'
            f'        <component type="Image"><color>#1C1A18EE</color></component>\n'
            f'        {component}\n'
            f'        {pad_list("helpBack" if pid == "helpPopup" else None)}\n'
            f'        {title}\n'
            f'{body}      </object>\n')


def vertical_list(spacing):
    return (f'<component type="VerticalLayoutGroup"><spacing>{spacing}</spacing><childForceExpandHeight>false</childForceExpandHeight>'
            '<padding><left>10</left><right>10</right><top>10</top><bottom>10</bottom></padding></component>'
            '<component type="ContentSizeFitter"><verticalFit>PreferredSize</verticalFit></component>')


def load_popup():
    """The saves, newest first, in a scrolling list; the row template sits outside the list."""
    body = (f'        <object name="List" layer="UI">{rect("0 0", "1 1", pos="0 -28", size="-40 -96")}'
            '<component type="Image"><color>#00000033</color></component><component type="RectMask2D"/>'
            '<component type="ScrollRect"><content ref="loadRows"/><horizontal>false</horizontal><vertical>true</vertical></component>'
            f'<object name="Content" id="loadRows" layer="UI">{rect("0 1", "1 1", pivot="0.5 1")}{vertical_list(8)}</object></object>\n'
            f'        {row_button("SaveRow", "loadRow", 70, 22, active=False)}\n')
    component = '<component type="LoadGamePopup"><listParent ref="loadRows"/><rowTemplate ref="loadRow"/></component>'
    return popup("LoadGamePopup", "loadGamePopup", component, "mainMenuLoadGame", body)


def help_popup():
    """The seven article titles; picking one shows its text with a way back to the list."""
    back = (f'<object name="BtnBack" id="helpBack" layer="UI">{rect("0.5 0", "0.5 0", pos="0 8", size="300 54", pivot="0.5 0")}'
            '<component type="Image"><color>#C08A3EFF</color></component><component type="Button"/>'
            + label("Text", rect("0 0", "1 1", size="-20 0"), 24, "mainMenuHelpBack", "MiddleCenter", "#1C140CFF") + '</object>')
    body = (f'        <object name="Articles" id="helpList" layer="UI">{rect("0 0", "1 1", pos="0 -28", size="-40 -96")}'
            f'<object name="Content" id="helpRows" layer="UI">{rect("0 1", "1 1", pivot="0.5 1")}{vertical_list(6)}</object></object>\n'
            f'        {row_button("ArticleRow", "helpRow", 50, 24, key="mainMenuHelp1Head", active=False)}\n'
            f'        <object name="Article" id="helpArticle" layer="UI" active="false">{rect("0 0", "1 1", pos="0 -28", size="-40 -96")}'
            + label("Body", rect("0 0", "1 1", pos="0 36", size="-30 -92"), 24, align="UpperLeft", oid="helpBody")
            + back + '</object>\n')
    component = ('<component type="HelpPopup"><listParent ref="helpRows"/><rowTemplate ref="helpRow"/><buttonLearnMore ref="helpBack"/>'
                 '<textSelectedArticle ref="helpBody"/><parentSelectedArticle ref="helpArticle"/><parentArticlesList ref="helpList"/></component>')
    return popup("HelpPopup", "helpPopup", component, "mainMenuHelp", body)


# (row name, title key, value label field, button field) of MenuSettingsPopup
SETTINGS = [("Graphics", "settingsGraphics", "graphicValue", "buttonGraphic"),
            ("Music", "settingsMusic", "musicValue", "buttonMusic"),
            ("Language", "settingsLanguage", "languageValue", "buttonLanguage"),
            ("Autoaim", "settingsAutoaim", "textAutoaimButton", "buttonAutoaim"),
            ("RotationControl", "settingsRotationControl", "textRotaionControlButton", "buttonRotationControll")]


def settings_popup():
    """One row per setting: its name, and a button naming the current choice that steps to the next."""
    body, refs = "", ""
    for i, (name, key, value, button) in enumerate(SETTINGS):
        y = -84 - i * 78
        body += (f'        <object name="{name}" layer="UI">{rect("0 1", "1 1", pos=f"0 {y}", size="-40 62", pivot="0.5 1")}'
                 + label("Name", rect("0 0", "0.5 1", pos="0 0", size="-10 0"), 26, key)
                 + f'<object name="Btn{name}" id="{button}" layer="UI">{rect("0.5 0", "1 1")}'
                 '<component type="Image"><color>#2A2620F0</color></component><component type="Button"/>'
                 + label("Value", rect("0 0", "1 1", size="-20 0"), 26, align="MiddleCenter", oid=value)
                 + '</object></object>\n')
        refs += f'<{value} ref="{value}"/><{button} ref="{button}"/>'
    return popup("SettingsPopup", "settingsPopup", f'<component type="MenuSettingsPopup">{refs}</component>',
                 "mainMenuSettings", body)


def social_button():
    """The maker's page; it pulses until it was used once."""
    pulse = ('<states><item><state>Attention</state><loop>true</loop><scale><key time="0" value="1"/>'
             '<key time="0.5" value="1.08"/><key time="1" value="1"/></scale></item></states>')
    return (f'      <object name="BtnSocial" id="btnSocial" layer="UI">\n'
            f'        {rect("0 0", "0 0", pos="90 28", size="260 52", pivot="0 0")}\n'
            '        <component type="Image"><color>#3A5A78E8</color></component>\n'
            '        <component type="Button"/>\n'
            '        <component type="Animator" id="socialAttention"><controller>UI/Animations/SocialButton</controller></component>\n'
            f'        <component type="StateAnimationView"><animator ref="socialAttention"/>{pulse}</component>\n'
            f'        {label("Text", rect("0 0", "1 1", size="-20 0"), 24, "mainMenuSocial", "MiddleCenter")}\n'
            '      </object>\n')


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
               + social_button() + load_popup() + help_popup() + settings_popup())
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
      <buttonHelp ref="btnHelp"/><buttonSettings ref="btnSettings"/><buttonVkontakte ref="btnSocial"/>
      <loadGamePopup ref="loadGamePopup"/><helpPopup ref="helpPopup"/><settingsPopup ref="settingsPopup"/>
      <loadLevelProgress ref="overlay"/><mainUiList ref="mainUiList"/><skyMaterial>Materials/Environment/sky_dusk</skyMaterial>
    </component>
    <component type="UIText"/>
    <component type="LocalizationSavesNames"/>
    <component type="MainMenuGraphicsQualityManager"/>
    <component type="AudioManager"><uiSource ref="uiSound"/><sfxSource ref="sfxSound"/></component>
    <object name="UiSound" id="uiSound"><component type="AudioSource"/></object>
    <object name="SfxSound" id="sfxSound"><component type="AudioSource"/></object>
  </object>
  <object name="Canvas" layer="UI">
    <transform type="RectTransform"/>
    <component type="Canvas"/>
    <component type="CanvasScaler"><uiScaleMode>ScaleWithScreenSize</uiScaleMode><referenceResolution>1280 720</referenceResolution><matchWidthOrHeight>0.5</matchWidthOrHeight></component>
    <object name="MainMenu" layer="UI">
      <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>
      <component type="GamepadUIList" id="mainUiList"><buttons><item ref="btnContinue"/><item ref="btnNewGame"/><item ref="btnLoadGame"/><item ref="btnHelp"/><item ref="btnSettings"/><item ref="btnSocial"/></buttons></component>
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
    <object name="Popups" id="popups" layer="UI">
      <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>
      <component type="PopupManager"><popupsParent ref="popups"/><popups><item>UI/Popups/SelectLanguagePopup</item></popups></component>
    </object>
  </object>
{overlay}
</scene>
'''
    open(os.path.join(worldgen.ASSETS, "Scenes", "MainMenu.xml"), "w").write(scene)


if __name__ == "__main__":
    main()
