"""Low-poly environment meshes written as OBJ text (flat-shaded, one normal per face)."""
import math
import random


class MeshBuilder:
    def __init__(self):
        self.verts, self.uvs, self.norms, self.faces = [], [], [], []

    def face(self, pts, uvs=None):
        """A planar polygon, corners counter-clockwise seen from the front."""
        a, b, c = pts[0], pts[1], pts[2]
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        ln = math.sqrt(sum(x * x for x in n)) or 1.0
        self.norms.append([x / ln for x in n])
        ni = len(self.norms)
        idx = []
        for k, p in enumerate(pts):
            self.verts.append(list(p))
            if uvs is None:
                # planar projection on the face's dominant axis, one texture repeat per 2 units
                ax = max(range(3), key=lambda i: abs(n[i]))
                q = [p[i] for i in range(3) if i != ax]
                self.uvs.append([q[0] * 0.5, q[1] * 0.5])
            else:
                self.uvs.append(list(uvs[k]))
            idx.append((len(self.verts), len(self.uvs), ni))
        self.faces.append(idx)

    def box(self, cx, cy, cz, sx, sy, sz, ry=0.0):
        hx, hy, hz = sx / 2, sy / 2, sz / 2
        c, s = math.cos(math.radians(ry)), math.sin(math.radians(ry))

        def p(x, y, z):
            return (cx + x * c + z * s, cy + y, cz - x * s + z * c)

        P = [p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, hy, -hz), p(-hx, hy, -hz),
             p(-hx, -hy, hz), p(hx, -hy, hz), p(hx, hy, hz), p(-hx, hy, hz)]
        for f in ((0, 3, 2, 1), (4, 5, 6, 7), (0, 4, 7, 3), (1, 2, 6, 5), (3, 7, 6, 2), (0, 1, 5, 4)):
            self.face([P[i] for i in f])

    def prism(self, cx, cy, cz, r0, r1, h, sides, axis="y", jitter=0.0, rng=None):
        """A frustum of `sides` faces along y (or lying along x/z) from radius r0 to r1."""
        ring0, ring1 = [], []
        for i in range(sides):
            a = 2 * math.pi * i / sides
            j0 = 1 + (rng.uniform(-jitter, jitter) if rng else 0)
            j1 = 1 + (rng.uniform(-jitter, jitter) if rng else 0)
            ring0.append((math.cos(a) * r0 * j0, 0.0, math.sin(a) * r0 * j0))
            ring1.append((math.cos(a) * r1 * j1, h, math.sin(a) * r1 * j1))

        def place(q):
            x, y, z = q
            if axis == "x":
                return (cx + y - h / 2, cy - x, cz + z)
            if axis == "z":
                return (cx + x, cy - z, cz + y - h / 2)
            return (cx + x, cy + y, cz + z)

        for i in range(sides):
            k = (i + 1) % sides
            self.face([place(ring0[i]), place(ring1[i]), place(ring1[k]), place(ring0[k])])
        if r1 > 0.001:
            self.face([place(q) for q in reversed(ring1)])
        self.face([place(q) for q in ring0])

    def cone(self, cx, cy, cz, r, h, sides, rng=None, jitter=0.0):
        apex = (cx, cy + h, cz)
        ring = []
        for i in range(sides):
            a = 2 * math.pi * i / sides
            j = 1 + (rng.uniform(-jitter, jitter) if rng else 0)
            ring.append((cx + math.cos(a) * r * j, cy, cz + math.sin(a) * r * j))
        for i in range(sides):
            self.face([ring[i], apex, ring[(i + 1) % sides]])
        self.face(ring)

    def blob(self, cx, cy, cz, rx, ry, rz, rng, jitter=0.2, rings=3, sides=7):
        """A lumpy ellipsoid (crowns, rocks)."""
        pts = []
        for r in range(rings + 1):
            t = math.pi * r / rings
            row = []
            for i in range(sides):
                a = 2 * math.pi * i / sides
                j = 1 + rng.uniform(-jitter, jitter)
                row.append((cx + math.sin(t) * math.cos(a) * rx * j, cy + math.cos(t) * ry * j,
                            cz + math.sin(t) * math.sin(a) * rz * j))
            pts.append(row)
        for r in range(rings):
            for i in range(sides):
                k = (i + 1) % sides
                a, b, c, d = pts[r][i], pts[r][k], pts[r + 1][k], pts[r + 1][i]
                if r == 0:
                    self.face([a, c, d])
                elif r == rings - 1:
                    self.face([a, b, c])
                else:
                    self.face([a, b, c, d])

    def obj(self, name):
        out = ["# " + name + " (tools/worldgen)"]
        out += ["v %.4f %.4f %.4f" % tuple(v) for v in self.verts]
        out += ["vt %.4f %.4f" % tuple(t) for t in self.uvs]
        out += ["vn %.4f %.4f %.4f" % tuple(n) for n in self.norms]
        for f in self.faces:
            out.append("f " + " ".join("%d/%d/%d" % c for c in f))
        return "\n".join(out) + "\n"


def gable_roof(m, cx, cy, cz, sx, sz, h, over=0.3):
    hx, hz = sx / 2 + over, sz / 2 + over
    a, b = (cx - hx, cy, cz - hz), (cx + hx, cy, cz - hz)
    c, d = (cx + hx, cy, cz + hz), (cx - hx, cy, cz + hz)
    r0, r1 = (cx - hx, cy + h, cz), (cx + hx, cy + h, cz)
    m.face([a, r0, r1, b])
    m.face([c, r1, r0, d])
    m.face([a, d, r0])
    m.face([b, r1, c])
    m.face([a, b, c, d])


def build_all():
    rng = random.Random(7)
    meshes = {}

    m = MeshBuilder(); m.prism(0, 0, 0, 0.28, 0.2, 3.2, 6); meshes["trunk"] = m
    m = MeshBuilder(); m.cone(0, 2.2, 0, 2.1, 3.4, 7, rng, 0.15); m.cone(0, 4.2, 0, 1.6, 2.8, 7, rng, 0.15)
    m.cone(0, 5.9, 0, 1.0, 2.2, 6, rng, 0.1); meshes["pine_crown"] = m
    m = MeshBuilder(); m.blob(0, 4.6, 0, 2.2, 1.9, 2.2, rng, 0.18); meshes["leaf_crown"] = m
    m = MeshBuilder(); m.blob(0, 0.6, 0, 1.0, 0.75, 0.9, rng, 0.25, 3, 6); meshes["bush"] = m
    for i in range(3):
        m = MeshBuilder(); m.blob(0, 0.4, 0, 1.6 + i * 0.5, 1.1 + i * 0.4, 1.3 + i * 0.4, rng, 0.28, 3, 7)
        meshes["rock%d" % i] = m
    # a slab of cave wall, 1 x 1 x 1 units before scaling
    m = MeshBuilder(); m.blob(0, 0.5, 0, 0.6, 0.6, 0.6, rng, 0.22, 4, 8); meshes["wall_rock"] = m

    m = MeshBuilder(); m.box(0, 1.5, 0, 6, 3, 5); m.box(0, 0.9, 2.52, 1.1, 1.8, 0.08)
    meshes["house_walls"] = m
    m = MeshBuilder(); gable_roof(m, 0, 3, 0, 6, 5, 1.8); meshes["house_roof"] = m
    m = MeshBuilder(); m.box(0, 2, 0, 8, 4, 5)
    meshes["shed_walls"] = m
    m = MeshBuilder()
    a, b, c, d = (-4.4, 4.6, -2.9), (4.4, 4.6, -2.9), (4.4, 3.8, 2.9), (-4.4, 3.8, 2.9)
    m.face([a, d, c, b][::-1]); m.face([a, b, c, d][::-1]); meshes["shed_roof"] = m
    m = MeshBuilder()
    for x in (-1.95, 1.95):
        m.box(x, 0.8, 0, 0.18, 1.6, 0.18)
    m.box(0, 0.55, 0, 4.0, 0.12, 0.08); m.box(0, 1.25, 0, 4.0, 0.12, 0.08)
    meshes["fence"] = m
    m = MeshBuilder()
    for x in (-1.9, 1.9):
        m.box(x, 1.2, 0, 0.2, 2.4, 0.2)
    m.box(0, 2.1, 0, 4.0, 0.14, 0.14)
    m.box(0, 0.5, 0, 3.8, 0.14, 0.14)
    m.box(0, 1.1, 0, 3.8, 0.14, 0.14)
    for x in (-1.2, -0.4, 0.4, 1.2):
        m.box(x, 1.2, 0, 0.12, 2.0, 0.1)
    meshes["gate_leaf"] = m
    m = MeshBuilder(); m.box(0, 2.4, 0, 0.5, 4.8, 0.5); m.box(0, 4.95, 0, 1.2, 0.3, 1.2)
    meshes["gate_post"] = m
    m = MeshBuilder()
    for k in range(5):
        a = k * 1.3
        x, z = math.cos(a) * 0.12, math.sin(a) * 0.12
        m.box(x, 0.9, z, 0.05, 1.8 + 0.2 * (k % 2), 0.05, ry=a * 40)
    m.box(0, 1.9, 0, 0.1, 0.35, 0.1)
    meshes["reed"] = m
    m = MeshBuilder()
    L, W, H = 4.2, 1.3, 0.6
    bot = [(-L / 2 + 0.4, 0, -W / 2 + 0.25), (L / 2 - 0.4, 0, -W / 2 + 0.25), (L / 2 - 0.4, 0, W / 2 - 0.25), (-L / 2 + 0.4, 0, W / 2 - 0.25)]
    top = [(-L / 2, H, -W / 2), (L / 2, H, -W / 2), (L / 2, H, W / 2), (-L / 2, H, W / 2)]
    m.face([bot[0], bot[1], bot[2], bot[3]])
    for i in range(4):
        k = (i + 1) % 4
        m.face([bot[i], top[i], top[k], bot[k]])
    deck = [(p[0] * 0.97, H - 0.12, p[2] * 0.9) for p in top]
    m.face([deck[0], deck[3], deck[2], deck[1]])
    m.box(0, 0.35, 0, 0.3, 0.08, W - 0.1)
    meshes["boat"] = m
    m = MeshBuilder()
    for row, n in ((0, 4), (1, 3), (2, 2)):
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.62
            m.prism(x, 0.3 + row * 0.54, 0, 0.3, 0.3, 5.0, 7, axis="z")
    meshes["log_pile"] = m
    m = MeshBuilder()
    for i in range(9):
        m.box(-2.0 + i * 0.5, 1.5, 0, 0.08, 3.0, 0.08)
    m.box(0, 0.05, 0, 4.2, 0.1, 0.14); m.box(0, 2.95, 0, 4.2, 0.1, 0.14)
    meshes["jail_bars"] = m
    m = MeshBuilder(); m.prism(0, 0, 0, 0.05, 0.07, 1.2, 5); m.box(0, 1.2, 0, 0.16, 0.12, 0.16)
    meshes["torch_stick"] = m
    m = MeshBuilder(); m.cone(0, 1.25, 0, 0.13, 0.4, 5); meshes["torch_flame"] = m
    m = MeshBuilder(); m.box(0, 0.3, 0, 1.0, 0.6, 0.6); m.box(0, 0.68, 0, 1.04, 0.16, 0.64)
    meshes["chest"] = m
    m = MeshBuilder(); m.box(0, 0.1, 0, 2.0, 0.2, 4.0)
    for x in (-0.8, 0.8):
        for z in (-1.7, 0, 1.7):
            m.box(x, -0.6, z, 0.15, 1.4, 0.15)
    meshes["boardwalk"] = m
    m = MeshBuilder(); m.box(0, 2.5, 0, 2.6, 0.2, 2.6)
    for x in (-1.1, 1.1):
        for z in (-1.1, 1.1):
            m.box(x, 1.3, z, 0.2, 2.6, 0.2)
    m.box(0, 3.1, -1.25, 2.6, 1.0, 0.1); m.box(0, 3.1, 1.25, 2.6, 1.0, 0.1)
    meshes["tower"] = m
    m = MeshBuilder()
    for i in range(7):
        m.box(0, 0.12, -1.5 + i * 0.5, 3.2, 0.24, 0.3)
    meshes["crop_rows"] = m
    m = MeshBuilder(); m.box(0, 0.5, 0, 2.0, 1.0, 1.2); m.box(0, 0.25, 0, 2.2, 0.1, 1.4)
    meshes["bed"] = m
    m = MeshBuilder(); m.box(0, 1.0, 0, 1.6, 2.0, 0.3); meshes["ruin_wall"] = m
    # where the villagers sit and sleep: a fire ring with crossed logs, and a straw pallet
    m = MeshBuilder()
    rng = random.Random(61)
    for i in range(9):
        a = 2 * math.pi * i / 9
        m.box(math.cos(a) * 0.55, 0.08, math.sin(a) * 0.55, 0.26, 0.17, 0.2, ry=-math.degrees(a) + rng.uniform(-15, 15))
    for yaw in (0, 60, 120):
        m.box(0, 0.09, 0, 0.75, 0.1, 0.1, ry=yaw)
    meshes["fire_ring"] = m
    m = MeshBuilder(); m.cone(0, 0.1, 0, 0.28, 0.55, 5); m.cone(0.12, 0.1, 0.06, 0.14, 0.35, 4)
    meshes["fire_flame"] = m
    m = MeshBuilder(); m.box(0, 0.04, 0, 0.85, 0.08, 2.0); m.box(0, 0.1, -0.78, 0.6, 0.1, 0.3)
    meshes["straw_pallet"] = m
    # boards laid on a floor, 2 x 2 units: seven planks with gaps
    m = MeshBuilder()
    for i in range(7):
        m.box(-0.9 + i * 0.3, 0.03, 0, 0.27, 0.06, 2.0)
    meshes["floor_boards"] = m
    # a flat pool of standing water, 3.2 x 4.4 units, its rim ragged
    m = MeshBuilder()
    prng = random.Random(11)
    rim = []
    for k in range(12):
        a = 2 * math.pi * k / 12
        f = prng.uniform(0.8, 1.0)
        rim.append((1.6 * f * math.cos(a), 0.04, -2.2 * f * math.sin(a)))
    m.face(rim)
    meshes["puddle"] = m
    return meshes
