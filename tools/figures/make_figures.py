#!/usr/bin/python3
"""Makes the game's animated figures: people in their outfits, the beasts and the first-person
weapons. For each it writes the model (assets/Models/.../<Name>.glb), its palette texture and
material, and the figure template (assets/Figures/...); and the animation controllers the
templates use (assets/Animation/...).

    /usr/bin/python3 tools/figures/make_figures.py [--assets DIR]

Deterministic: running it twice gives the same bytes.
"""
import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import beasts  # noqa: E402
import people  # noqa: E402
import weapons  # noqa: E402
from animation import keyframes  # noqa: E402
from gltf_writer import write_glb, write_png  # noqa: E402
from shapes import MeshBuilder, palette_pixels  # noqa: E402

HEADER = "<!-- Made by tools/figures/make_figures.py: change the script and run it again. -->"


def skeleton(definition, scale=1.0):
    index = {name: i for i, (name, _, _) in enumerate(definition)}
    bones = [{"name": n, "parent": index[p] if p else -1, "translation": tuple(v * scale for v in t)}
             for n, p, t in definition]
    world = []
    for bone in bones:
        t = np.array(bone["translation"])
        world.append(t if bone["parent"] < 0 else world[bone["parent"]] + t)
    return bones, index, world


def build_model(path, definition, root, add_parts, clip_list, scale):
    bones, index, world = skeleton(definition)
    mb = MeshBuilder(world)
    add_parts(mb, index)
    mesh = mb.arrays()
    mesh["positions"] *= scale
    bones_scaled = [dict(b, translation=tuple(v * scale for v in b["translation"])) for b in bones]
    rest = {b["name"]: b["translation"] for b in bones}
    clips = []
    for name, length, fn, _loop in clip_list:
        tracks = keyframes(fn, length, bones, rest, root)
        if scale != 1.0:
            for bone, (times, rots, moves) in tracks.items():
                if moves is not None:
                    tracks[bone] = (times, rots, [tuple(v * scale for v in m) for m in moves])
        clips.append((name, length, tracks))
    write_glb(path, bones_scaled, mesh, clips)
    return bones_scaled


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def fmt(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def bone_objects(bones, indent, extras):
    """Bone objects in the engine's frame (x mirrored); extras: bone name -> extra XML lines."""
    lines = []

    def emit(i, depth):
        b = bones[i]
        x, y, z = b["translation"]
        pad = indent + "  " * depth
        lines.append(f'{pad}<object name="{b["name"]}">')
        lines.append(f'{pad}  <transform position="{fmt(-x)} {fmt(y)} {fmt(z)}"/>')
        for extra in extras.get(b["name"], []):
            lines.append(pad + "  " + extra)
        for j, other in enumerate(bones):
            if other["parent"] == i:
                emit(j, depth + 1)
        lines.append(f"{pad}</object>")

    for i, b in enumerate(bones):
        if b["parent"] < 0:
            emit(i, 0)
    return lines


def material_xml(texture):
    return (f'<?xml version="1.0" encoding="utf-8"?>\n{HEADER}\n<material shader="Lit">\n'
            f'  <color name="_Color" value="#FFFFFFFF"/>\n  <texture name="_MainTex" path="{texture}"/>\n</material>\n')


def template_xml(name, controller, model, material, bones, extras, root_extra=(), root_id=None):
    root = f'  <object name="{name}" id="{root_id}">' if root_id else f'  <object name="{name}">'
    lines = ['<?xml version="1.0" encoding="utf-8"?>', HEADER, "<template>", root,
             f'    <component type="Animator">', f"      <controller>{controller}</controller>", "    </component>",
             '    <component type="SkinnedMeshRenderer">', f"      <model>{model}</model>",
             f"      <material>{material}</material>", "    </component>"]
    lines += ["    " + line for line in root_extra]
    lines += bone_objects(bones, "    ", extras)
    lines += ["  </object>", "</template>", ""]
    return "\n".join(lines)


# ---- controllers --------------------------------------------------------------------------------

def state(name, length, loop=False, clip=None, transitions=(), events=()):
    attrs = f'name="{name}" length="{fmt(length)}"' + (' loop="true"' if loop else "")
    if clip:
        attrs += f' clip="{clip}"'
    inner = [f'<Event time="{fmt(t)}" function="{f}"/>' for t, f in events] + list(transitions)
    if not inner:
        return [f"    <State {attrs}/>"]
    return [f"    <State {attrs}>"] + ["      " + t for t in inner] + ["    </State>"]


def on(target, *conditions, duration=0.15, exit_time=None):
    attrs = f'to="{target}" duration="{fmt(duration)}"' + (f' exitTime="{fmt(exit_time)}"' if exit_time is not None else "")
    if not conditions:
        return f"<Transition {attrs}/>"
    conds = "".join(f'<Condition parameter="{p}"{"" if m is None else f" mode={chr(34)}{m}{chr(34)}"}/>'
                    for p, m in conditions)
    return f"<Transition {attrs}>{conds}</Transition>"


def controller_xml(name, parameters, default, states):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', HEADER, f'<AnimatorController name="{name}">', "  <Parameters>"]
    lines += [f'    <{kind} name="{p}"/>' for kind, p in parameters]
    lines += ["  </Parameters>", f'  <Layer name="Base Layer" default="{default}" blend="0.15">']
    for s in states:
        lines += s
    lines += ["  </Layer>", "</AnimatorController>", ""]
    return "\n".join(lines)


def lengths(clips):
    return {name: (length, loop) for name, length, _, loop in clips}


def person_controller():
    L = lengths(people.CLIPS)
    hit = on("Hit", ("hit", None), duration=0.05)
    return controller_xml("Person", [("Trigger", "hit"), ("Trigger", "endSitting"), ("Trigger", "endSleeping")], "Stay", [
        state("Stay", L["Stay"][0], True, transitions=[hit]),
        state("Walk", L["Walk"][0], True, transitions=[hit]),
        state("Run", L["Run"][0], True, transitions=[hit]),
        state("Going", L["Walk"][0], True, clip="Walk", transitions=[hit]),
        state("Attack1", L["Attack1"][0], transitions=[on("BeforeAttack", exit_time=1, duration=0.1)]),
        state("Attack2", L["Attack2"][0], transitions=[on("BeforeAttack", exit_time=1, duration=0.1)]),
        state("BeforeAttack", L["BeforeAttack"][0], True, transitions=[hit]),
        state("Hit", L["Hit"][0], transitions=[on("Stay", exit_time=1, duration=0.15)]),
        state("Death", L["Death"][0]),
        state("StartSitting", L["StartSitting"][0], transitions=[on("Sitting", exit_time=1, duration=0.1)]),
        state("Sitting", L["Sitting"][0], True, transitions=[on("EndSitting", ("endSitting", None), duration=0.1)]),
        state("EndSitting", L["EndSitting"][0], transitions=[on("Going", exit_time=1, duration=0.2)]),
        state("StartSleeping", L["StartSleeping"][0], transitions=[on("Sleeping", exit_time=1, duration=0.1)]),
        state("Sleeping", L["Sleeping"][0], True, transitions=[on("EndSleeping", ("endSleeping", None), duration=0.1)]),
        state("EndSleeping", L["EndSleeping"][0], transitions=[on("Going", exit_time=1, duration=0.2)]),
    ])


def beast_controller():
    L = lengths(beasts.CLIPS)
    hit = on("Hit", ("hit", None), duration=0.05)
    return controller_xml("Beast", [("Trigger", "hit")], "Stay", [
        state("Stay", L["Stay"][0], True, transitions=[hit]),
        state("Walk", L["Walk"][0], True, transitions=[hit]),
        state("Run", L["Run"][0], True, transitions=[hit]),
        state("Attack", L["Attack"][0], transitions=[on("BeforeAttack", exit_time=1, duration=0.1)]),
        state("Attack2", L["Attack2"][0], transitions=[on("BeforeAttack", exit_time=1, duration=0.1)]),
        state("BeforeAttack", L["BeforeAttack"][0], True, transitions=[hit]),
        state("Hit", L["Hit"][0], transitions=[on("Stay", exit_time=1, duration=0.15)]),
        state("Death1", L["Death1"][0]),
        state("Death2", L["Death2"][0]),
    ])


def weapon_controller(name, clips, launch=None):
    """`launch`: seconds into the attack at which an arrow or bolt leaves the weapon; its model is
    told (OnLaunchArrow), and told again when the weapon is back at rest (OnStartIdle)."""
    L = lengths(clips)
    attack = on("Attack", ("attack", None), duration=0.05)
    walking, running = ("isWalking", "true"), ("isRunning", "true")
    still = [("isWalking", "false"), ("isRunning", "false")]
    rest = [(0, "OnStartIdle")] if launch is not None else []
    shot = [(launch, "OnLaunchArrow")] if launch is not None else []
    return controller_xml(name, [("Trigger", "attack"), ("Bool", "isWalking"), ("Bool", "isRunning")], "Idle", [
        state("Idle", L["Idle"][0], True, events=rest,
              transitions=[attack, on("Run", running, duration=0.25), on("Walk", walking, duration=0.25)]),
        state("Walk", L["Walk"][0], True, events=rest,
              transitions=[attack, on("Run", running, duration=0.25), on("Idle", *still, duration=0.25)]),
        state("Run", L["Run"][0], True, events=rest,
              transitions=[attack, on("Walk", ("isRunning", "false"), walking, duration=0.25),
                           on("Idle", *still, duration=0.25)]),
        state("Attack", L["Attack"][0], events=shot, transitions=[on("Idle", exit_time=1, duration=0.15)]),
        state("Fix", L["Fix"][0], transitions=[on("Idle", exit_time=1, duration=0.2)]),
    ])


# ---- ragdoll pieces on the bones of people -------------------------------------------------------

RAGDOLL = {  # bone: (mass, radius, height, axis); capsules along the bone, centred on its part
    "Hips": (12, 0.13, 0.3, 0, (0, 0, 0)),
    "Chest": (14, 0.15, 0.42, 0, (0, 0.06, 0)),
    "Head": (5, 0.12, 0.26, 1, (0, 0.12, 0)),
    "UpperArmL": (2.5, 0.05, 0.3, 1, (0, -0.13, 0)),
    "LowerArmL": (2, 0.045, 0.36, 1, (0, -0.16, 0)),
    "UpperArmR": (2.5, 0.05, 0.3, 1, (0, -0.13, 0)),
    "LowerArmR": (2, 0.045, 0.36, 1, (0, -0.16, 0)),
    "UpperLegL": (7, 0.07, 0.44, 1, (0, -0.21, 0)),
    "LowerLegL": (5, 0.06, 0.5, 1, (0, -0.23, 0)),
    "UpperLegR": (7, 0.07, 0.44, 1, (0, -0.21, 0)),
    "LowerLegR": (5, 0.06, 0.5, 1, (0, -0.23, 0)),
}


def ragdoll_extras():
    extras = {}
    for bone, (mass, radius, height, axis, center) in RAGDOLL.items():
        direction = "0" if axis == 0 else "1"
        extras[bone] = [
            f'<component type="Rigidbody"><mass>{fmt(mass)}</mass><drag>0.1</drag><angularDrag>0.6</angularDrag><isKinematic>true</isKinematic>'
            f'<useGravity>false</useGravity></component>',
            f'<component type="CapsuleCollider"><center>{fmt(-center[0])} {fmt(center[1])} {fmt(center[2])}</center>'
            f'<radius>{fmt(radius)}</radius><height>{fmt(height)}</height><direction>{direction}</direction></component>',
        ]
    return extras


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_assets = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    parser.add_argument("--assets", default=default_assets)
    parser.add_argument("--no-ragdoll", action="store_true", help="people without ragdoll bodies on their bones")
    args = parser.parse_args()
    a = args.assets

    def out(*parts):
        path = os.path.join(a, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    write(out("Animation", "Figures", "Person.xml"), person_controller())
    write(out("Animation", "Figures", "Beast.xml"), beast_controller())

    for name, outfit in people.OUTFITS.items():
        bones = build_model(out("Models", "Figures", name + ".glb"), people.BONES, people.ROOT,
                            lambda mb, b, o=outfit: people.body(mb, b, o), people.CLIPS, 1.0)
        write_png(out("Models", "Figures", name + "Palette.png"), palette_pixels(outfit["colours"]))
        write(out("Models", "Figures", name + "Material.xml"), material_xml(f"Models/Figures/{name}Palette"))
        extras = {} if args.no_ragdoll else ragdoll_extras()
        root_extra = [] if args.no_ragdoll else ['<component type="Ragdoll"><limbsOffWhilePosed>true</limbsOffWhilePosed></component>']
        write(out("Figures", name + ".xml"),
              template_xml(name, "Animation/Figures/Person", f"Models/Figures/{name}", f"Models/Figures/{name}Material",
                           bones, extras, root_extra))

    for name, kind in beasts.KINDS.items():
        bones = build_model(out("Models", "Figures", name + ".glb"), beasts.BONES, beasts.ROOT,
                            lambda mb, b, k=kind: beasts.body(mb, b, k), beasts.CLIPS, kind["scale"])
        write_png(out("Models", "Figures", name + "Palette.png"), palette_pixels(kind["colours"]))
        write(out("Models", "Figures", name + "Material.xml"), material_xml(f"Models/Figures/{name}Palette"))
        write(out("Figures", name + ".xml"),
              template_xml(name, "Animation/Figures/Beast", f"Models/Figures/{name}", f"Models/Figures/{name}Material",
                           bones, {}))

    melee_clips = weapons.clips(weapons.swing, weapons.inspect, 0.7, 1.2)
    stab_clips = weapons.clips(weapons.stab, weapons.inspect, 0.5, 1.2)
    gun_clips = weapons.clips(weapons.recoil, weapons.rack, 0.5, 1.0)
    bow_clips = weapons.clips(weapons.draw, weapons.rack, 0.7, 1.0)
    write(out("Animation", "Weapons", "Melee.xml"), weapon_controller("Melee", melee_clips))
    write(out("Animation", "Weapons", "Stab.xml"), weapon_controller("Stab", stab_clips))
    write(out("Animation", "Weapons", "Gun.xml"), weapon_controller("Gun", gun_clips))
    # The shot leaves as the string is let go (the bow) or at once (the rest); the reload after it
    # is the model's "Fix".
    launches = {"bow": (0.3, 0.4)}
    gun_launch = (0.05, 0.45)
    write(out("Animation", "Weapons", "Bow.xml"), weapon_controller("Bow", bow_clips, launches["bow"][0]))
    write(out("Animation", "Weapons", "Crossbow.xml"), weapon_controller("Crossbow", gun_clips, gun_launch[0]))
    for kind, (mesh_name, _) in weapons.NOCKED.items():
        mb = MeshBuilder({0: (0.0, 0.0, 0.0)})
        weapons.nocked(mb, kind)
        write_glb(out("Models", "Weapons", mesh_name + ".glb"),
                  [{"name": "Root", "parent": -1, "translation": (0, 0, 0)}], mb.arrays(), [])
    write_png(out("Models", "Weapons", "WeaponsPalette.png"), palette_pixels(weapons.ARMS))
    write(out("Models", "Weapons", "WeaponsMaterial.xml"), material_xml("Models/Weapons/WeaponsPalette"))
    for item, (kind, family) in weapons.ITEMS.items():
        support = kind in ("rifle", "shotgun", "crossbow")
        if family == "melee":
            clip_list, controller = (stab_clips, "Stab") if kind == "knife" else (melee_clips, "Melee")

            def parts(mb, b, k=kind):
                weapons.arm(mb, b, False)
                weapons.melee_head(mb, b, k)
        else:
            clip_list, controller = {"bow": (bow_clips, "Bow"), "crossbow": (gun_clips, "Crossbow")}.get(
                kind, (gun_clips, "Gun"))

            def parts(mb, b, k=kind, s=support):
                weapons.arm(mb, b, s)
                weapons.gun(mb, b, k)
        bones = build_model(out("Models", "Weapons", item + ".glb"), weapons.BONES, weapons.ROOT, parts, clip_list, 1.0)
        extras, root_extra, root_id = {}, [], None
        if family == "ranged":
            muzzle = {"pistol": (0, 0.11, 0.22), "rifle": (0, 0.1, 1.0), "shotgun": (0, 0.085, 0.85),
                      "crossbow": (0, 0.09, 0.42), "bow": (0, 0.0, 0.4)}[kind]
            extras["Hand"] = [f'<object name="BulletStart" id="muzzle"><transform position="{fmt(-muzzle[0])} '
                              f'{fmt(muzzle[1])} {fmt(muzzle[2])}"/></object>']
            launch, rest = launches.get(kind, gun_launch)
            root_id = "model"
            root_extra = [
                '<component type="RangedWeaponController">',
                '  <startPivot ref="muzzle"/>', "  <bullet>Player/PlayerBullet</bullet>",
                f"  <normalizedTimeToStartBullet>{fmt(launch)}</normalizedTimeToStartBullet>",
                '  <animatorIdle ref="model"/>', "  <attackTriggerName>attack</attackTriggerName>",
                "  <isAnimatorIdleAtackAnimator>true</isAnimatorIdleAtackAnimator>",
                f"  <timeOfAttackAnimation>{fmt(rest)}</timeOfAttackAnimation>",
                "</component>"]
            if kind in weapons.NOCKED:
                mesh_name, at = weapons.NOCKED[kind]
                extras["Hand"].append(
                    f'<object name="{mesh_name}" id="arrow"><transform position="{fmt(-at[0])} {fmt(at[1])} {fmt(at[2])}"/>'
                    f'<component type="MeshFilter"><mesh>Models/Weapons/{mesh_name}</mesh></component>'
                    '<component type="MeshRenderer"><material>Models/Weapons/WeaponsMaterial</material></component>'
                    '</object>')
                root_extra.append('<component type="ArrowVisible"><arrowModel ref="arrow"/></component>')
        write(out("Figures", "Weapons", item + ".xml"),
              template_xml(item, f"Animation/Weapons/{controller}", f"Models/Weapons/{item}",
                           "Models/Weapons/WeaponsMaterial", bones, extras, root_extra, root_id))


if __name__ == "__main__":
    main()
