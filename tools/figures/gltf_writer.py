"""Writes skinned, animated low-poly models as binary glTF 2.0 (.glb) and small palette PNGs.

Geometry is given in glTF's own frame (right-handed, +Y up, the figure looking along +Z, its left
side at +X); the game's loader converts it to the engine's frame.
"""
import json
import struct
import zlib

import numpy as np

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class Builder:
    def __init__(self):
        self.bin = bytearray()
        self.views = []
        self.accessors = []

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin.extend(data)
        self.views.append(view)
        return len(self.views) - 1

    def accessor(self, array, component, kind, target=None, bounds=False):
        array = np.ascontiguousarray(array)
        view = self._view(array.tobytes(), target)
        count = array.shape[0]
        acc = {"bufferView": view, "componentType": component, "count": int(count), "type": kind}
        if bounds:
            flat = array.reshape(count, -1)
            acc["min"] = [float(v) for v in flat.min(axis=0)]
            acc["max"] = [float(v) for v in flat.max(axis=0)]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def write_glb(path, bones, mesh, clips):
    """bones: list of dicts {name, parent (index or -1), translation (3)} in parent-first order,
    bind pose without rotation. mesh: dict of numpy arrays positions (n,3), normals (n,3),
    uvs (n,2), joints (n,4) uint8, weights (n,4), indices (m,) uint16/uint32.
    clips: list of (name, duration, {bone index: (times, rotations (k,4) xyzw, translations or None)})."""
    b = Builder()
    nodes = []
    for i, bone in enumerate(bones):
        node = {"name": bone["name"], "translation": [float(v) for v in bone["translation"]]}
        kids = [j for j, other in enumerate(bones) if other["parent"] == i]
        if kids:
            node["children"] = kids
        nodes.append(node)
    roots = [i for i, bone in enumerate(bones) if bone["parent"] < 0]

    world = []
    for bone in bones:
        t = np.array(bone["translation"], dtype=np.float64)
        world.append(t if bone["parent"] < 0 else world[bone["parent"]] + t)
    ibm = np.zeros((len(bones), 16), dtype=np.float32)
    for i, w in enumerate(world):
        m = np.identity(4, dtype=np.float32)
        m[:3, 3] = -w
        ibm[i] = m.T.reshape(16)  # column-major

    attrs = {
        "POSITION": b.accessor(mesh["positions"].astype(np.float32), FLOAT, "VEC3", ARRAY_BUFFER, True),
        "NORMAL": b.accessor(mesh["normals"].astype(np.float32), FLOAT, "VEC3", ARRAY_BUFFER),
        "TEXCOORD_0": b.accessor(mesh["uvs"].astype(np.float32), FLOAT, "VEC2", ARRAY_BUFFER),
        "JOINTS_0": b.accessor(mesh["joints"].astype(np.uint8), UBYTE, "VEC4", ARRAY_BUFFER),
        "WEIGHTS_0": b.accessor(mesh["weights"].astype(np.float32), FLOAT, "VEC4", ARRAY_BUFFER),
    }
    indices = mesh["indices"]
    index_type = USHORT if indices.max() < 65536 else UINT
    index_acc = b.accessor(indices.astype(np.uint16 if index_type == USHORT else np.uint32), index_type,
                           "SCALAR", ELEMENT_ARRAY_BUFFER)
    mesh_node = len(nodes)
    nodes.append({"name": "Body", "mesh": 0, "skin": 0})
    skin = {"joints": list(range(len(bones))), "skeleton": roots[0],
            "inverseBindMatrices": b.accessor(ibm, FLOAT, "MAT4")}

    animations = []
    for name, duration, tracks in clips:
        samplers, channels = [], []
        shared_times = {}
        for bone, (times, rotations, translations) in sorted(tracks.items()):
            key = tuple(times)
            if key not in shared_times:
                shared_times[key] = b.accessor(np.asarray(times, dtype=np.float32), FLOAT, "SCALAR", bounds=True)
            t_acc = shared_times[key]
            r_acc = b.accessor(np.asarray(rotations, dtype=np.float32), FLOAT, "VEC4")
            samplers.append({"input": t_acc, "output": r_acc, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": bone, "path": "rotation"}})
            if translations is not None:
                p_acc = b.accessor(np.asarray(translations, dtype=np.float32), FLOAT, "VEC3")
                samplers.append({"input": t_acc, "output": p_acc, "interpolation": "LINEAR"})
                channels.append({"sampler": len(samplers) - 1, "target": {"node": bone, "path": "translation"}})
        animations.append({"name": name, "samplers": samplers, "channels": channels})

    doc = {
        "asset": {"version": "2.0", "generator": "Duskvane figure generator"},
        "scene": 0,
        "scenes": [{"nodes": roots + [mesh_node]}],
        "nodes": nodes,
        "meshes": [{"name": "Body", "primitives": [{"attributes": attrs, "indices": index_acc}]}],
        "skins": [skin],
        "buffers": [{"byteLength": len(b.bin)}],
        "bufferViews": b.views,
        "accessors": b.accessors,
    }
    if animations:
        doc["animations"] = animations
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    binary = bytes(b.bin) + b"\0" * ((4 - len(b.bin) % 4) % 4)
    total = 12 + 8 + len(js) + 8 + len(binary)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(js), b"JSON") + js)
        f.write(struct.pack("<I4s", len(binary), b"BIN\0") + binary)


def write_png(path, pixels):
    """pixels: (h, w, 3) or (h, w, 4) uint8, the top row first."""
    h, w, channels = pixels.shape
    raw = b"".join(b"\0" + pixels[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if channels == 4 else 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
