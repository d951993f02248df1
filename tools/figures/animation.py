"""Clips as functions of time giving each bone an Euler rotation (degrees, glTF frame) and, for
the root, a position; sampled at a fixed rate into linear keys."""
import math

import numpy as np

FPS = 15


def quat(deg):
    """Quaternion (x, y, z, w) of R = Ry * Rx * Rz for Euler angles in degrees."""
    x, y, z = (math.radians(a) / 2 for a in deg)
    qx = np.array([math.sin(x), 0, 0, math.cos(x)])
    qy = np.array([0, math.sin(y), 0, math.cos(y)])
    qz = np.array([0, 0, math.sin(z), math.cos(z)])
    return mul(mul(qy, qx), qz)


def mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return np.array([aw * bx + ax * bw + ay * bz - az * by,
                     aw * by - ax * bz + ay * bw + az * bx,
                     aw * bz + ax * by - ay * bx + az * bw,
                     aw * bw - ax * bx - ay * by - az * bz])


def lerp_pose(a, b, t):
    """Poses are dicts bone name -> (euler (3), position or None)."""
    out = {}
    for name in set(a) | set(b):
        ea, pa = a.get(name, ((0, 0, 0), None))
        eb, pb = b.get(name, ((0, 0, 0), None))
        e = tuple(x + (y - x) * t for x, y in zip(ea, eb))
        if pa is None and pb is None:
            p = None
        else:
            pa = pa if pa is not None else pb
            pb = pb if pb is not None else pa
            p = tuple(x + (y - x) * t for x, y in zip(pa, pb))
        out[name] = (e, p)
    return out


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def keyframes(poses_at, duration, bones, rest_positions, root):
    """poses_at(t) -> pose dict. Returns {bone index: (times, rotations, translations or None)}."""
    fps = FPS if duration < 2.0 else FPS * 2 // 3  # long loops move slowly
    count = max(2, int(round(duration * fps)) + 1)
    times = [duration * i / (count - 1) for i in range(count)]
    samples = [poses_at(t) for t in times]
    tracks = {}
    for i, bone in enumerate(bones):
        name = bone["name"]
        rots = [quat(s.get(name, ((0, 0, 0), None))[0]) for s in samples]
        for k in range(1, len(rots)):  # keep neighbours on one hemisphere for linear blending
            if np.dot(rots[k], rots[k - 1]) < 0:
                rots[k] = -rots[k]
        moves = None
        if name == root:
            moves = [s.get(name, ((0, 0, 0), None))[1] or rest_positions[name] for s in samples]
            if all(np.allclose(m, rest_positions[name], atol=1e-5) for m in moves):
                moves = None
        still = all(abs(r[3]) > 1 - 1e-7 for r in rots)
        if still and moves is None:
            continue  # the bone keeps its rest pose in this clip
        tracks[i] = (times, rots, moves)
    return tracks
