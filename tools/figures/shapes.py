"""Low-poly parts (tapered boxes and prisms) bound rigidly to one bone each, coloured through a
palette texture: every part takes the UV of its colour role's cell."""
import math

import numpy as np

ROLES = ["skin", "hair", "shirt", "trousers", "boots", "cap", "vest", "belt",
         "eyes", "weapon", "accent", "fur", "furdark", "belly", "nose", "glow",
         "metal", "wood", "sleeve", "coat", "scarf", "bag", "string", "grip"]
CELL = 4
COLUMNS = 8
ROWS = 4  # mirrored into 8 pixel rows, so either V convention reads the same cell


def role_uv(role):
    i = ROLES.index(role)
    col, row = i % COLUMNS, i // COLUMNS
    size = CELL * COLUMNS
    return ((col * CELL + CELL / 2) / size, (row * CELL + CELL / 2) / size)


def palette_pixels(colours):
    """colours: role -> (r, g, b) 0..255; missing roles are magenta so they show."""
    size = CELL * COLUMNS
    img = np.zeros((size, size, 3), dtype=np.uint8)
    img[:, :] = (255, 0, 255)
    for i, role in enumerate(ROLES):
        col, row = i % COLUMNS, i // COLUMNS
        c = colours.get(role, (255, 0, 255))
        for r in (row, 2 * ROWS - 1 - row):
            img[r * CELL:(r + 1) * CELL, col * CELL:(col + 1) * CELL] = c
    return img


def euler_matrix(deg):
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return ry @ rx @ rz


class MeshBuilder:
    def __init__(self, bone_world):
        self.bone_world = bone_world  # bone index -> world position of the bone (bind pose)
        self.pos, self.nrm, self.uv, self.joint = [], [], [], []
        self.idx = []

    def _quad(self, corners, inside, role, bone):
        a, b, c, d = corners
        n = np.cross(b - a, c - a)
        length = np.linalg.norm(n)
        if length < 1e-9:
            return
        n = n / length
        if np.dot(n, (a + b + c + d) / 4 - inside) < 0:  # front faces turn counter-clockwise
            a, b, c, d = d, c, b, a
            n = -n
        base = len(self.pos)
        uv = role_uv(role)
        for p in (a, b, c, d):
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(uv)
            self.joint.append(bone)
        self.idx += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, bone, center, size, role, taper=(1.0, 1.0), rot=(0, 0, 0), taper_z=None):
        """A box around `center` (relative to the bone), `size` (x, y, z); the bottom face scaled by
        taper[0] and the top by taper[1] (in x, and in z unless taper_z is given)."""
        sx, sy, sz = (s / 2 for s in size)
        tz = taper_z or taper
        m = euler_matrix(rot)
        origin = np.array(self.bone_world[bone]) + np.array(center)
        corners = []
        for yi, y in enumerate((-sy, sy)):
            for x, z in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                corners.append(origin + m @ np.array([x * sx * taper[yi], y, z * sz * tz[yi]]))
        c = np.array(corners)
        inside = origin
        faces = [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        for f in faces:
            self._quad([c[i] for i in f], inside, role, bone)

    def prism(self, bone, center, radius, length, role, sides=6, rot=(0, 0, 0), taper=1.0):
        """A prism along the local Y axis (rotated by `rot`), `length` long, centred at `center`."""
        m = euler_matrix(rot)
        origin = np.array(self.bone_world[bone]) + np.array(center)
        ring = []
        for end, (y, r) in enumerate(((-length / 2, radius), (length / 2, radius * taper))):
            ring.append([origin + m @ np.array([r * math.cos(2 * math.pi * k / sides), y,
                                                r * math.sin(2 * math.pi * k / sides)]) for k in range(sides)])
        for k in range(sides):
            k2 = (k + 1) % sides
            self._quad([ring[0][k], ring[0][k2], ring[1][k2], ring[1][k]], origin, role, bone)
        for end in (0, 1):
            cap = origin + m @ np.array([0, (-length / 2, length / 2)[end], 0])
            for k in range(sides):
                k2 = (k + 1) % sides
                self._tri(cap, ring[end][k], ring[end][k2], origin, role, bone)

    def _tri(self, a, b, c, inside, role, bone):
        n = np.cross(b - a, c - a)
        length = np.linalg.norm(n)
        if length < 1e-9:
            return
        n = n / length
        if np.dot(n, (a + b + c) / 3 - inside) < 0:
            b, c = c, b
            n = -n
        base = len(self.pos)
        uv = role_uv(role)
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(uv)
            self.joint.append(bone)
        self.idx += [base, base + 1, base + 2]

    def arrays(self):
        n = len(self.pos)
        joints = np.zeros((n, 4), dtype=np.uint8)
        joints[:, 0] = self.joint
        weights = np.zeros((n, 4), dtype=np.float32)
        weights[:, 0] = 1.0
        return {
            "positions": np.array(self.pos, dtype=np.float32),
            "normals": np.array(self.nrm, dtype=np.float32),
            "uvs": np.array(self.uv, dtype=np.float32),
            "joints": joints,
            "weights": weights,
            "indices": np.array(self.idx, dtype=np.uint32),
        }
