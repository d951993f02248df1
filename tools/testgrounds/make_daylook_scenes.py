#!/usr/bin/env python3
"""Writes the day-look test scenes: the test ground (TestGrounds/DayLookGround) seen at 06:00,
12:00, 19:00 and 00:00 game time, each with the day cycle of the location managers. The day
cycle's data is the block below, shared with assets/Game/LocationManagers.xml by hand. Run from
the repository root."""

CLOCK = """      <component type="GameTimeManager">
        <startTime>06/21/2027 {time}:00</startTime>
        <lookWithoutLoading>true</lookWithoutLoading>
        <skyboxMat>TestGrounds/Sky</skyboxMat>
{look}      </component>
      <component type="LightmapBlender"/>
      <component type="NatureMaterialsPainter">
        <materialColorDatas>
          <item><material>TestGrounds/Ground</material><colorByTimeData>
            <item><timeFactor>0.8</timeFactor><color>#C8B49C</color></item>
            <item><timeFactor>0.5</timeFactor><color>#FFFFFF</color></item>
            <item><timeFactor>0.25</timeFactor><color>#E6D2C8</color></item>
            <item><timeFactor>0</timeFactor><color>#8C96B4</color></item>
          </colorByTimeData></item>
        </materialColorDatas>
      </component>
"""

LOOK = """        <morningSkybox><Front>Textures/Environment/sky_dusk_side</Front><Back>Textures/Environment/sky_dusk_side</Back><Left>Textures/Environment/sky_dusk_side</Left><Right>Textures/Environment/sky_dusk_side</Right><Up>Textures/Environment/sky_dusk_up</Up><Down>Textures/Environment/sky_dusk_down</Down></morningSkybox>
        <daySkybox><Front>Textures/Environment/sky_day_side</Front><Back>Textures/Environment/sky_day_side</Back><Left>Textures/Environment/sky_day_side</Left><Right>Textures/Environment/sky_day_side</Right><Up>Textures/Environment/sky_day_up</Up><Down>Textures/Environment/sky_day_down</Down></daySkybox>
        <eveningSkybox><Front>Textures/Environment/sky_dusk_side</Front><Back>Textures/Environment/sky_dusk_side</Back><Left>Textures/Environment/sky_dusk_side</Left><Right>Textures/Environment/sky_dusk_side</Right><Up>Textures/Environment/sky_dusk_up</Up><Down>Textures/Environment/sky_dusk_down</Down></eveningSkybox>
        <nightSkybox><Front>DayCycle/NightSide</Front><Back>DayCycle/NightSide</Back><Left>DayCycle/NightSide</Left><Right>DayCycle/NightSide</Right><Up>DayCycle/NightUp</Up><Down>DayCycle/NightDown</Down></nightSkybox>
        <morningLightmap>#D9B8A0</morningLightmap>
        <dayLightmap>#FFFFFF</dayLightmap>
        <eveningLightmap>#A87868</eveningLightmap>
        <nightLightmap>#2A3358</nightLightmap>
        <morningFog>#C8B4A8</morningFog>
        <dayFog>#A8B8C8</dayFog>
        <eveningFog>#7A5A50</eveningFog>
        <nightFog>#0A0C18</nightFog>
"""

SCENE = """<?xml version="1.0" encoding="utf-8"?>
<!-- The test ground at {time} game time, for the day cycle's screenshots. Written by
     tools/testgrounds/make_daylook_scenes.py. -->
<scene>
  <instance template="TestGrounds/DayLookGround"/>
  <object name="Clock">
{clock}  </object>
</scene>
"""

for time in ("06:00", "12:00", "19:00", "00:00"):
    name = "DayLook" + time.replace(":", "")
    clock = CLOCK.format(time=time, look=LOOK)
    with open(f"assets/Scenes/{name}.xml", "w") as f:
        f.write(SCENE.format(time=time, clock=clock))
