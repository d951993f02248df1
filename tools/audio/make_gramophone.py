#!/usr/bin/python3
"""Writes the village gramophone's meshes: a wooden case with its turntable, and a brass horn.

Low-poly like the rest of the village; outputs assets/Meshes/Props/gramophone_case.obj and
gramophone_horn.obj (y up, metres, faces counter-clockwise seen from outside).
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Meshes", "Props")


class Mesh:
    def __init__(self):
        self.v, self.f = [], []

    def quad(self, a, b, c, d):
        i = len(self.v)
        self.v += [a, b, c, d]
        self.f.append((i, i + 1, i + 2, i + 3))

    def tri(self, a, b, c):
        i = len(self.v)
        self.v += [a, b, c]
        self.f.append((i, i + 1, i + 2))

    def box(self, x0, y0, z0, x1, y1, z1):
        p = lambda x, y, z: (x, y, z)  # noqa: E731
        self.quad(p(x0, y1, z0), p(x0, y1, z1), p(x1, y1, z1), p(x1, y1, z0))  # top
        self.quad(p(x0, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1))  # bottom
        self.quad(p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1))  # front (+z)
        self.quad(p(x1, y0, z0), p(x0, y0, z0), p(x0, y1, z0), p(x1, y1, z0))  # back
        self.quad(p(x1, y0, z1), p(x1, y0, z0), p(x1, y1, z0), p(x1, y1, z1))  # right
        self.quad(p(x0, y0, z0), p(x0, y0, z1), p(x0, y1, z1), p(x0, y1, z0))  # left

    def cylinder(self, cx, cz, y0, y1, r, n=12):
        ring = [(cx + r * math.cos(2 * math.pi * k / n), cz + r * math.sin(2 * math.pi * k / n)) for k in range(n)]
        for k in range(n):
            (ax, az), (bx, bz) = ring[k], ring[(k + 1) % n]
            self.quad((ax, y0, az), (ax, y1, az), (bx, y1, bz), (bx, y0, bz))
            self.tri((cx, y1, cz), (bx, y1, bz), (ax, y1, az))

    def cone(self, base, tip_dir, length, r0, r1, n=12):
        """A flared tube along tip_dir from `base`, radius r0 to r1, open at the mouth."""
        dx, dy, dz = tip_dir
        m = math.sqrt(dx * dx + dy * dy + dz * dz)
        d = (dx / m, dy / m, dz / m)
        up = (0, 1, 0) if abs(d[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(d, up))
        w = cross(u, d)
        rings = []
        steps = 5
        for s in range(steps + 1):
            t = s / steps
            r = r0 + (r1 - r0) * t ** 2.2  # the horn flares at its mouth
            c = tuple(base[i] + d[i] * length * t for i in range(3))
            rings.append([tuple(c[i] + r * (math.cos(2 * math.pi * k / n) * u[i] + math.sin(2 * math.pi * k / n) * w[i])
                                for i in range(3)) for k in range(n)])
        for s in range(steps):
            for k in range(n):
                a, b = rings[s][k], rings[s][(k + 1) % n]
                c, e = rings[s + 1][(k + 1) % n], rings[s + 1][k]
                self.quad(a, b, c, e)
                self.quad(e, c, b, a)  # seen from inside too: it is open

    def obj(self, name):
        lines = ["# " + name + ", written by tools/audio/make_gramophone.py", "o " + name]
        lines += ["v %.4f %.4f %.4f" % p for p in self.v]
        for face in self.f:
            a, b, c = (self.v[i] for i in face[:3])
            n = norm(cross(sub(b, a), sub(c, a)))
            lines.append("vn %.4f %.4f %.4f" % n)
        for k, face in enumerate(self.f):
            lines.append("f " + " ".join("%d//%d" % (i + 1, k + 1) for i in face))
        return "\n".join(lines) + "\n"


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    m = math.sqrt(sum(x * x for x in a)) or 1
    return tuple(x / m for x in a)


def main():
    os.makedirs(OUT, exist_ok=True)
    case = Mesh()
    case.box(-0.2, 0.0, -0.2, 0.2, 0.22, 0.2)           # the wooden case
    case.box(-0.05, 0.22, -0.2, 0.05, 0.4, -0.1)        # the horn's post at the back
    case.cylinder(0.02, 0.03, 0.22, 0.24, 0.16, 14)     # the turntable
    case.box(0.12, 0.24, -0.12, 0.15, 0.27, 0.1)        # the tone arm
    case.box(0.2, 0.1, -0.02, 0.26, 0.13, 0.02)         # the crank
    horn = Mesh()
    horn.cone((0.0, 0.4, -0.15), (0.0, 0.55, 0.6), 0.5, 0.03, 0.22)
    for name, mesh in (("gramophone_case", case), ("gramophone_horn", horn)):
        with open(os.path.join(OUT, name + ".obj"), "w") as f:
            f.write(mesh.obj(name))


if __name__ == "__main__":
    main()
