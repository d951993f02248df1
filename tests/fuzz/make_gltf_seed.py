#!/usr/bin/env python3
"""Writes the smallest skinned model the game reads, as a seed for the glTF fuzz target: a quad
bound to two bones with one clip that bends the second. Usage: make_gltf_seed.py OUT.glb"""
import json
import struct
import sys

blob = bytearray()
views, accessors = [], []


def add(data, component, kind, count, **extra):
    while len(blob) % 4:
        blob.append(0)
    views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)})
    blob.extend(data)
    accessors.append({"bufferView": len(views) - 1, "componentType": component, "type": kind,
                      "count": count, **extra})
    return len(accessors) - 1


FLOAT, UBYTE, USHORT = 5126, 5121, 5123
quad = [(-0.5, 0, 0), (0.5, 0, 0), (0.5, 1, 0), (-0.5, 1, 0)]
position = add(b"".join(struct.pack("<3f", *p) for p in quad), FLOAT, "VEC3", 4,
               min=[-0.5, 0, 0], max=[0.5, 1, 0])
normal = add(struct.pack("<3f", 0, 0, 1) * 4, FLOAT, "VEC3", 4)
joints = add(bytes([0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]), UBYTE, "VEC4", 4)
weights = add(struct.pack("<4f", 1, 0, 0, 0) * 4, FLOAT, "VEC4", 4)
indices = add(struct.pack("<6H", 0, 1, 2, 0, 2, 3), USHORT, "SCALAR", 6)
identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
lowered = identity[:13] + [-0.5] + identity[14:]
inverse_bind = add(struct.pack("<16f", *identity) + struct.pack("<16f", *lowered), FLOAT, "MAT4", 2)
times = add(struct.pack("<2f", 0, 1), FLOAT, "SCALAR", 2, min=[0], max=[1])
turns = add(struct.pack("<4f", 0, 0, 0, 1) + struct.pack("<4f", 0, 0, 0.3826834, 0.9238795),
            FLOAT, "VEC4", 2)

document = {
    "asset": {"version": "2.0"},
    "scene": 0,
    "scenes": [{"nodes": [0, 1]}],
    "nodes": [{"name": "Body", "mesh": 0, "skin": 0},
              {"name": "Root", "children": [2]},
              {"name": "Tip", "translation": [0, 0.5, 0]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": position, "NORMAL": normal,
                                               "JOINTS_0": joints, "WEIGHTS_0": weights},
                                "indices": indices}]}],
    "skins": [{"joints": [1, 2], "inverseBindMatrices": inverse_bind}],
    "animations": [{"name": "Bend",
                    "samplers": [{"input": times, "output": turns, "interpolation": "LINEAR"}],
                    "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}],
    "accessors": accessors,
    "bufferViews": views,
    "buffers": [{"byteLength": 0}],
}
while len(blob) % 4:
    blob.append(0)
document["buffers"][0]["byteLength"] = len(blob)
text = json.dumps(document, separators=(",", ":")).encode()
text += b" " * (-len(text) % 4)
body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + blob
with open(sys.argv[1], "wb") as out:
    out.write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
