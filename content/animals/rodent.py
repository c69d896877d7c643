"""The small body plan of the bonus round's pets: squirrel, prairie dog, rabbit.

Skeleton: root, body, chest, head, two ears, tail, two fore legs and two hind legs
with their feet. A pet pops up once and is gone: each of its pop-up clips moves
its ground dummy to a spot of its own (the pets of a round are copies of one
dummy, so the clip is what spreads them over the field) and brings the pet up
out of cover and back down; its hit clips leave the dummy where the pop-up put it.
Spots are in the bonus-round world's coordinates about its origin: x within
+-12 m across the camera's view and z within +-3 m, on the ground at y 0; the
pets face +z, where the round's camera is expected to look from.
"""
import math

from figure import Clip, Mesh, Palette, Skeleton, add, clamp, lerp, pivot_offset, qeuler, ramp
from quadruped import LEGS, SIDE


def spot(k, count):
    """Where pop-up k of count stands: spread across the field, alternately nearer and farther."""
    x = -12.0 + 24.0 * (k + 0.5) / count
    z = (2.4 if k % 2 else -1.6) + 0.6 * math.sin(k * 2.1)
    return (round(x, 3), 0.0, round(z, 3))


class Rodent:
    def __init__(self, prefix, size, ears, tail, hind, upright):
        self.prefix = prefix
        self.size = size  # body length (m)
        self.ears = ears  # length, half width
        self.tail_kind, self.tail_len = tail  # "bushy", "short" or "puff"
        self.hind = hind  # hind leg length as a fraction of the size
        self.upright = upright  # how far up it rears to look out (degrees)

    def joints(self):
        s = self.size
        j = {
            "root": (0.0, 0.0, 0.0),
            "body": (0.0, 0.22 * s, -0.15 * s),
            "chest": (0.0, 0.26 * s, 0.18 * s),
            "head": (0.0, 0.38 * s, 0.36 * s),
            "tail": (0.0, 0.22 * s, -0.42 * s),
        }
        for leg in LEGS:
            x = SIDE[leg]
            j["ear_" + leg] = (x * 0.07 * s, 0.46 * s, 0.33 * s)
            j["arm_" + leg] = (x * 0.1 * s, 0.16 * s, 0.24 * s)
            j["thigh_" + leg] = (x * 0.12 * s, 0.18 * s, -0.2 * s)
            j["foot_" + leg] = (x * 0.12 * s, 0.05 * s, -0.14 * s)
        return j

    def skeleton(self):
        j = self.joints()
        sk = Skeleton(self.prefix)
        sk.bone("root", None, j["root"])
        sk.bone("body", "root", j["body"])
        sk.bone("chest", "body", j["chest"])
        sk.bone("head", "chest", j["head"])
        sk.bone("tail", "body", j["tail"])
        for leg in LEGS:
            sk.bone("ear_" + leg, "head", j["ear_" + leg])
            sk.bone("arm_" + leg, "chest", j["arm_" + leg])
            sk.bone("thigh_" + leg, "body", j["thigh_" + leg])
            sk.bone("foot_" + leg, "thigh_" + leg, j["foot_" + leg])
        return sk

    def coat(self, angle):
        return ("coat", clamp(-math.cos(angle) * 0.9 + 0.35))

    def body(self, pal):
        s = self.size
        j = self.joints()
        mesh = Mesh(pal)
        rings = []
        for z, y, rx, ry in ((-0.46, 0.22, 0.0, 0.0), (-0.44, 0.22, 0.1, 0.1), (-0.32, 0.22, 0.17, 0.18),
                             (-0.1, 0.23, 0.18, 0.19), (0.12, 0.26, 0.15, 0.16), (0.26, 0.3, 0.1, 0.11),
                             (0.3, 0.32, 0.0, 0.0)):
            t = clamp((z + 0.15) / 0.33)
            rings.append({"c": (0.0, y * s, z * s), "rx": rx * s, "ry": ry * s,
                          "w": [("body", 1 - t), ("chest", t)] if 0 < t < 1 else [("body" if t <= 0 else "chest",
                                                                                     1.0)]})
        mesh.loft(rings, sides=8, paint=self.coat)
        h = j["head"]
        head = [("head", 1.0)]
        mesh.loft([{"c": add(h, (0.0, -0.02 * s, -0.1 * s)), "rx": 0.0, "ry": 0.0},
                   {"c": add(h, (0.0, -0.02 * s, -0.08 * s)), "rx": 0.07 * s, "ry": 0.07 * s},
                   {"c": h, "rx": 0.1 * s, "ry": 0.1 * s},
                   {"c": add(h, (0.0, -0.01 * s, 0.09 * s)), "rx": 0.07 * s, "ry": 0.07 * s},
                   {"c": add(h, (0.0, -0.03 * s, 0.15 * s)), "rx": 0.035 * s, "ry": 0.035 * s},
                   {"c": add(h, (0.0, -0.035 * s, 0.165 * s)), "rx": 0.0, "ry": 0.0, "paint": "nose"}],
                  sides=7, paint=self.coat, weights=head)
        ear_len, ear_w = self.ears
        for leg in LEGS:
            e = j["ear_" + leg]
            w = [("ear_" + leg, 1.0)]
            mesh.loft([{"c": add(e, (0.0, -0.03 * s, 0.0)), "rx": ear_w * 0.6, "ry": ear_w * 0.3},
                       {"c": add(e, (SIDE[leg] * ear_len * 0.15, ear_len * 0.5, -ear_len * 0.1)), "rx": ear_w,
                        "ry": ear_w * 0.35},
                       {"c": add(e, (SIDE[leg] * ear_len * 0.2, ear_len * 0.9, -ear_len * 0.18)), "rx": ear_w * 0.6,
                        "ry": ear_w * 0.25},
                       {"c": add(e, (SIDE[leg] * ear_len * 0.2, ear_len, -ear_len * 0.2)), "rx": 0.0, "ry": 0.0}],
                      sides=6, up=(0, 0, 1), paint="ear", weights=w)
        for leg in LEGS:
            a = j["arm_" + leg]
            mesh.loft([{"c": add(a, (0.0, 0.06 * s, -0.02 * s)), "rx": 0.04 * s, "ry": 0.05 * s},
                       {"c": a, "rx": 0.035 * s, "ry": 0.035 * s},
                       {"c": add(a, (0.0, -0.13 * s, 0.02 * s)), "rx": 0.025 * s, "ry": 0.03 * s, "paint": "paw"},
                       {"c": add(a, (0.0, -0.15 * s, 0.04 * s)), "rx": 0.0, "ry": 0.0, "paint": "paw"}],
                      sides=5, up=(0, 0, 1), paint=("coat", 0.8), weights=[("arm_" + leg, 1.0)])
            t, f = j["thigh_" + leg], j["foot_" + leg]
            foot = self.hind * s
            mesh.loft([{"c": add(t, (0.0, 0.04 * s, 0.0)), "rx": 0.07 * s, "ry": 0.09 * s, "w": [("thigh_" + leg, 1.0)]},
                       {"c": f, "rx": 0.04 * s, "ry": 0.04 * s, "w": [("thigh_" + leg, 0.5), ("foot_" + leg, 0.5)]},
                       {"c": (f[0], 0.02 * s, f[2] + foot * 0.5), "rx": 0.045 * s, "ry": 0.025 * s,
                        "w": [("foot_" + leg, 1.0)], "paint": "paw"},
                       {"c": (f[0], 0.015 * s, f[2] + foot * 0.9), "rx": 0.035 * s, "ry": 0.018 * s,
                        "w": [("foot_" + leg, 1.0)], "paint": "paw"},
                       {"c": (f[0], 0.015 * s, f[2] + foot), "rx": 0.0, "ry": 0.0, "w": [("foot_" + leg, 1.0)],
                        "paint": "paw"}],
                      sides=6, up=(0, 0, 1), paint=self.coat)
        self.tail(mesh)
        return mesh

    def tail(self, mesh):
        s = self.size
        t = self.joints()["tail"]
        w = [("tail", 1.0)]
        if self.tail_kind == "bushy":  # a plume rising over the back and curling over at its tip
            path = ((0.0, 0.0, 0.04), (0.06, -0.1, 0.08), (0.2, -0.2, 0.15), (0.4, -0.24, 0.2), (0.6, -0.22, 0.21),
                    (0.78, -0.16, 0.19), (0.9, -0.06, 0.15), (0.95, 0.04, 0.09), (0.94, 0.09, 0.0))
            rings = [{"c": add(t, (0.0, y * s, z * s)), "rx": r * s * 0.75, "ry": r * s,
                      "paint": ("tail", 0.2 + 0.8 * k / (len(path) - 1))} for k, (y, z, r) in enumerate(path)]
            mesh.loft(rings, sides=8, up=(0, 0, -1), weights=w, paint="tail")
        elif self.tail_kind == "puff":
            mesh.ellipsoid(add(t, (0.0, 0.04 * s, 0.0)), (0.07 * s, 0.07 * s, 0.06 * s), segments=4, sides=6,
                           paint="tail", weights=w)
        else:
            n = self.tail_len
            mesh.loft([{"c": t, "rx": 0.04 * s, "ry": 0.04 * s}, {"c": add(t, (0.0, 0.0, -n * 0.6)), "rx": 0.035 * s,
                                                                 "ry": 0.035 * s, "paint": ("tail", 0.0)},
                       {"c": add(t, (0.0, 0.0, -n)), "rx": 0.025 * s, "ry": 0.025 * s, "paint": ("tail", 1.0)},
                       {"c": add(t, (0.0, 0.0, -n * 1.1)), "rx": 0.0, "ry": 0.0, "paint": ("tail", 1.0)}],
                      sides=5, up=(0, 1, 0), weights=w, paint=("tail", 0.0))
        return mesh

    def zones(self):
        s = self.size
        h = self.joints()["head"]
        return [
            ("head", "kill_zoneTransform", None, add(h, (0.0, -0.01 * s, 0.0)), (0.065 * s, 0.065 * s, 0.075 * s),
             (0, 0, 1)),
            ("body", "tagging_dummyTransform", None, (0.0, 0.23 * s, -0.08 * s), (0.15 * s, 0.15 * s, 0.3 * s),
             (0, 0, 1)),
        ]

    def attachments(self, pal):
        return []

    # ------------------------------------------------------------ clips

    def up_pose(self, k, look=0.0, lift=0.0):
        """Reared up by k (0 on all fours, 1 fully up), head turned by look degrees."""
        p = {}
        a = self.upright * k
        p["body"] = (-a, 0.0, 0.0)
        p["chest"] = (-a * 0.25, 0.0, 0.0)
        p["head"] = (a * 1.1, look, 0.0)
        p["tail"] = (a * 0.6, 0.0, 0.0)
        for leg in LEGS:
            p["thigh_" + leg] = (a * 0.9, 0.0, 0.0)
            p["foot_" + leg] = (-a * 0.2, 0.0, 0.0)
            p["arm_" + leg] = (a * 0.8 - 40 * lift, 0.0, 0.0)
            p["ear_" + leg] = (0.0, 0.0, 0.0)
        return p

    def hidden(self):
        """How far below the ground the pet waits before and after its pop-up."""
        return -1.6 * self.size

    def popup(self, k, count, name):
        """Pop-up k: comes up at its spot, looks about, goes back down."""
        place = spot(k, count)
        d = 2.6 + 0.25 * (k % 4)
        rise, sink = 0.35 + 0.05 * (k % 3), d - 0.45
        turn = 1.0 if k % 2 else -1.0

        def pose(t):
            up = ramp(t, 0.0, rise) * (1 - ramp(t, sink, d))
            rear = ramp(t, rise, rise + 0.35) * (1 - ramp(t, sink - 0.35, sink))
            look = turn * 40 * math.sin(math.pi * clamp((t - rise - 0.4) / (sink - rise - 0.8)))
            p = self.up_pose(rear, look, lift=0.5 * rear if k % 3 == 0 else 0.0)
            p.update(self.extra(t, k, rear))
            p["@root"] = (0.0, lerp(self.hidden(), 0.0, up), 0.0)
            p["root"] = (0.0, (k * 37) % 60 - 30.0, 0.0)  # faces +z, where the round's camera looks from
            p["dummy"] = place
            return p

        return Clip(name, d, pose, rate=15)

    def extra(self, t, k, rear):
        """Species flourishes over the pop-up (ear flicks, nibbling)."""
        p = {}
        flick = math.sin(math.pi * clamp((t - 1.1 - 0.1 * k % 3) / 0.25))
        for leg in LEGS:
            p["ear_" + leg] = (-20 * flick * rear, 0.0, SIDE[leg] * -15 * flick * rear)
        return p

    def death(self, name, kind):
        """A hit: thrown back (or spun round) and over onto its side, lying still."""
        d = 1.2

        def pose(t):
            f = ramp(t, d * 0.15, d * 0.6)
            jolt = math.sin(math.pi * clamp(t / (d * 0.45)))
            p = self.up_pose(1 - ramp(t, 0.0, d * 0.3))
            spin = 300 * ramp(t, 0.0, d * 0.6) if kind == "spin" else 0.0
            back = -45 * jolt if kind == "back" else 0.0
            q = qeuler(back, spin, 90 * f)
            p["root"] = q
            p["@root"] = add(pivot_offset(q, (-0.15 * self.size, 0.0, 0.0)),
                             (0.0, 0.35 * self.size * jolt, -0.25 * self.size * ramp(t, 0.0, d * 0.5)))
            for leg in LEGS:
                p["arm_" + leg] = (-50 * f, 0.0, 0.0)
                p["thigh_" + leg] = (40 * f, 0.0, 0.0)
                p["ear_" + leg] = (40 * f, 0.0, 0.0)
            p["head"] = (25 * f, 0.0, 0.0)
            return p

        return Clip(name, d, pose, rate=20)


def rodent_palette(coat, belly, ear, tail, paw=(60, 46, 38), nose=(30, 22, 20)):
    p = Palette()
    p.band("coat", coat, belly)
    p.band("ear", ear)
    p.band("tail", tail[0], tail[1])
    p.band("paw", paw)
    p.band("nose", nose)
    p.band("zone", (220, 30, 30))
    return p
