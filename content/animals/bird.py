"""The bird body plan: the turkey.

Skeleton: root on the ground, body, neck, head, the fan tail, two wings and two
bones a leg. The fan is spread by scaling its bone across; the clips are in
place like the four-legged ones.
"""
import math

from figure import (KILL_HEAD, KILL_NECK, VITAL_HEART, VITAL_LUNGS, Clip, Mesh, Palette, Skeleton, add, clamp, lerp,
                    mul, norm, pivot_offset, qeuler, qmul, ramp, sub)
from quadruped import LEGS, SIDE


class Turkey:
    prefix = "turkey"
    gait = 0.42

    def joints(self):
        j = {
            "root": (0.0, 0.0, 0.0),
            "body": (0.0, 0.52, 0.0),
            "neck": (0.0, 0.66, 0.2),
            "head": (0.0, 0.93, 0.25),
            "tail": (0.0, 0.62, -0.24),
        }
        for leg in LEGS:
            x = SIDE[leg]
            j["wing_" + leg] = (x * 0.17, 0.66, 0.1)
            j["thigh_" + leg] = (x * 0.08, 0.46, 0.0)
            j["shank_" + leg] = (x * 0.085, 0.24, 0.02)
        return j

    def skeleton(self):
        j = self.joints()
        sk = Skeleton(self.prefix)
        sk.bone("root", None, j["root"])
        sk.bone("body", "root", j["body"])
        sk.bone("neck", "body", j["neck"])
        sk.bone("head", "neck", j["head"])
        sk.bone("tail", "body", j["tail"])
        for leg in LEGS:
            sk.bone("wing_" + leg, "body", j["wing_" + leg])
            sk.bone("thigh_" + leg, "body", j["thigh_" + leg])
            sk.bone("shank_" + leg, "thigh_" + leg, j["shank_" + leg])
        return sk

    def body(self, pal):
        j = self.joints()
        mesh = Mesh(pal)
        sheen = lambda a: ("feather", clamp(0.5 - 0.5 * math.cos(a)))  # noqa: E731
        body = [(-0.34, 0.68, 0.0, 0.0), (-0.32, 0.67, 0.08, 0.07), (-0.22, 0.63, 0.16, 0.15), (-0.06, 0.6, 0.2, 0.19),
                (0.08, 0.58, 0.2, 0.21), (0.19, 0.61, 0.16, 0.19), (0.27, 0.66, 0.1, 0.12), (0.3, 0.69, 0.0, 0.0)]
        mesh.loft([{"c": (0.0, y, z), "rx": rx, "ry": ry} for z, y, rx, ry in body], sides=10, paint=sheen,
                  weights=[("body", 1.0)])
        # The beard: a dark tuft hanging from the breast.
        b0 = (0.0, 0.64, 0.27)
        mesh.loft([{"c": b0, "rx": 0.02, "ry": 0.02}, {"c": add(b0, (0.0, -0.1, 0.02)), "rx": 0.015, "ry": 0.015},
                   {"c": add(b0, (0.0, -0.18, 0.02)), "rx": 0.0, "ry": 0.0}], sides=4, up=(0, 0, 1), paint="beard",
                  weights=[("body", 1.0)])
        # The neck: bare, reddish low and blue-white high.
        n0, h = j["neck"], j["head"]
        mesh.loft([{"c": add(n0, (0.0, -0.04, -0.05)), "rx": 0.07, "ry": 0.07, "w": [("body", 1.0)], "paint": sheen},
                   {"c": n0, "rx": 0.055, "ry": 0.05, "w": [("body", 0.5), ("neck", 0.5)], "paint": ("feather", 0.0)},
                   {"c": add(n0, mul(sub(h, n0), 0.5)), "rx": 0.035, "ry": 0.035, "w": [("neck", 1.0)],
                    "paint": "skin"},
                   {"c": h, "rx": 0.03, "ry": 0.03, "w": [("neck", 0.3), ("head", 0.7)], "paint": "face"},
                   {"c": add(h, (0.0, 0.02, 0.0)), "rx": 0.0, "ry": 0.0, "w": [("head", 1.0)], "paint": "face"}],
                  sides=6, up=(0, 0, -1))
        head = [("head", 1.0)]
        mesh.ellipsoid(add(h, (0.0, 0.01, 0.03)), (0.035, 0.04, 0.055), axis=(0, 0, 1), segments=4, sides=6,
                       paint="face", weights=head)
        beak = add(h, (0.0, 0.0, 0.08))
        mesh.loft([{"c": beak, "rx": 0.015, "ry": 0.014}, {"c": add(beak, (0.0, -0.01, 0.045)), "rx": 0.0, "ry": 0.0}],
                  sides=5, paint="beak", weights=head)
        # The snood over the beak and the wattle under the chin: the red the player looks for.
        snood = add(h, (0.0, 0.03, 0.07))
        mesh.loft([{"c": snood, "rx": 0.01, "ry": 0.01}, {"c": add(snood, (0.0, -0.04, 0.04)), "rx": 0.009, "ry": 0.008},
                   {"c": add(snood, (0.0, -0.09, 0.05)), "rx": 0.0, "ry": 0.0}], sides=4, up=(0, 0, 1), paint="wattle",
                  weights=head)
        wattle = add(h, (0.0, -0.03, 0.04))
        mesh.loft([{"c": wattle, "rx": 0.02, "ry": 0.015}, {"c": add(wattle, (0.0, -0.05, -0.01)), "rx": 0.028,
                                                           "ry": 0.02},
                   {"c": add(wattle, (0.0, -0.1, -0.02)), "rx": 0.0, "ry": 0.0}], sides=6, up=(0, 0, 1),
                  paint="wattle", weights=[("neck", 0.5), ("head", 0.5)])
        # Wings folded along the sides, barred light and dark.
        for leg in LEGS:
            sx = SIDE[leg]
            w0 = j["wing_" + leg]
            wing = [("wing_" + leg, 1.0)]
            rings = []
            for k, (z, y, ry) in enumerate(((0.04, 0.0, 0.1), (-0.08, -0.01, 0.13), (-0.22, 0.0, 0.1),
                                            (-0.32, 0.03, 0.04), (-0.36, 0.04, 0.0))):
                rings.append({"c": add(w0, (sx * 0.03, y, z)), "rx": 0.03 if ry else 0.0, "ry": ry,
                              "paint": ("wing", 1.0 if k % 2 else 0.0)})
            mesh.loft(rings, sides=6, weights=wing, paint=("wing", 0.5))
        self.fan(mesh)
        # The folded train: a wedge of tail feathers behind the rump, which the fan
        # rises out of; it turns with the tail.
        t = j["tail"]
        mesh.loft([{"c": add(t, (0.0, 0.0, 0.06)), "rx": 0.1, "ry": 0.06, "paint": ("fan", 0.1)},
                   {"c": add(t, (0.0, 0.1, -0.02)), "rx": 0.11, "ry": 0.035, "paint": ("fan", 0.5)},
                   {"c": add(t, (0.0, 0.26, -0.08)), "rx": 0.09, "ry": 0.02, "paint": ("fan", 0.9)},
                   {"c": add(t, (0.0, 0.3, -0.09)), "rx": 0.0, "ry": 0.0, "paint": ("fan", 1.0)}],
                  sides=6, up=(0, 0, -1), weights=[("tail", 1.0)])
        # Legs: bare shanks and three toes forward.
        for leg in LEGS:
            t, s = j["thigh_" + leg], j["shank_" + leg]
            mesh.loft([{"c": add(t, (0.0, 0.08, 0.0)), "rx": 0.06, "ry": 0.07, "w": [("thigh_" + leg, 1.0)],
                        "paint": ("feather", 1.0)},
                       {"c": add(t, (0.0, -0.06, 0.0)), "rx": 0.045, "ry": 0.05, "w": [("thigh_" + leg, 1.0)],
                        "paint": ("feather", 1.0)},
                       {"c": s, "rx": 0.018, "ry": 0.018, "w": [("thigh_" + leg, 0.5), ("shank_" + leg, 0.5)],
                        "paint": "leg"},
                       {"c": (s[0], 0.03, s[2]), "rx": 0.015, "ry": 0.015, "w": [("shank_" + leg, 1.0)],
                        "paint": "leg"},
                       {"c": (s[0], 0.0, s[2]), "rx": 0.0, "ry": 0.0, "w": [("shank_" + leg, 1.0)], "paint": "leg"}],
                      sides=5, up=(0, 0, 1))
            for toe in (-0.5, 0.0, 0.5):
                a = (s[0], 0.012, s[2])
                tip = add(a, (math.sin(toe) * 0.08, -0.01, math.cos(toe) * 0.08))
                mesh.loft([{"c": a, "rx": 0.008, "ry": 0.008}, {"c": tip, "rx": 0.005, "ry": 0.005},
                           {"c": add(tip, (0.0, 0.0, 0.01)), "rx": 0.0, "ry": 0.0}], sides=4, paint="leg",
                          weights=[("shank_" + leg, 1.0)])
        return mesh

    def fan(self, mesh):
        """The tail fan: a scalloped half disc standing up behind the body, dark at
        the root and pale at the feather tips (both faces)."""
        t = self.joints()["tail"]
        tail = [("tail", 1.0)]
        radius = 0.42
        tilt = math.radians(25.0)  # leans back a little
        centre = mesh.vertex(t, ("fan", 0.0), tail)
        back = mesh.vertex(add(t, (0.0, 0.0, -0.01)), ("fan", 0.0), tail)
        rim_front, rim_back = [], []
        count = 15
        for k in range(count):
            a = math.pi * (0.05 + 0.9 * k / (count - 1))
            r = radius * (1.0 if k % 2 == 0 else 0.9)
            x, y = -math.cos(a) * r, math.sin(a) * r
            p = add(t, (x, y * math.cos(tilt), -y * math.sin(tilt)))
            rim_front.append(mesh.vertex(p, ("fan", 1.0), tail))
            rim_back.append(mesh.vertex(add(p, (0.0, 0.0, -0.01)), ("fan", 1.0), tail))
        forward = add(t, (0.0, 0.0, 1.0))
        behind = add(t, (0.0, 0.0, -1.0))
        for k in range(count - 1):
            mesh.triangle(centre, rim_front[k], rim_front[k + 1], behind)
            mesh.triangle(back, rim_back[k], rim_back[k + 1], forward)

    def zones(self):
        j = self.joints()
        h = j["head"]
        return [
            ("neck", "kill_zone_neck", KILL_NECK, add(j["neck"], mul(sub(h, j["neck"]), 0.45)), (0.025, 0.025, 0.09),
             norm(sub(h, j["neck"]))),
            ("head", "kill_zone_head", KILL_HEAD, add(h, (0.0, 0.01, 0.03)), (0.028, 0.032, 0.045), (0, 0, 1)),
            ("body", "vital_zone_heart", VITAL_HEART, (0.0, 0.56, 0.12), (0.08, 0.08, 0.07), (0, 0, 1)),
            ("body", "vital_zone_lungs", VITAL_LUNGS, (0.0, 0.66, 0.02), (0.12, 0.09, 0.12), (0, 0, 1)),
            ("body", "tagging_dummyTransform", None, (0.0, 0.61, -0.02), (0.16, 0.15, 0.24), (0, 0, 1)),
        ]

    def attachments(self, pal):
        return []

    # ------------------------------------------------------------ clips

    def rest(self):
        """The fan folded and lowered, as the bird walks about."""
        return {"tail": (55.0, 0.0, 0.0), "%tail": (0.35, 1.0, 1.0)}

    def display(self, k):
        """The strut: the fan raised and spread, wings drooped, head drawn in (k from 0 to 1)."""
        p = self.rest()
        p["tail"] = (lerp(55.0, -5.0, k), 0.0, 0.0)
        p["%tail"] = (lerp(0.35, 1.0, k), 1.0, 1.0)
        for leg in LEGS:
            p["wing_" + leg] = (lerp(0.0, 12.0, k), 0.0, SIDE[leg] * -10 * k)
        p["neck"] = (lerp(0.0, -25.0, k), 0.0, 0.0)
        p["head"] = (lerp(0.0, 20.0, k), 0.0, 0.0)
        p["body"] = (lerp(0.0, -8.0, k), 0.0, 0.0)
        return p

    def run(self, p, wounded=False):
        a = 2 * math.pi * p
        pose = self.rest()
        pose["body"] = (18.0, 0.0, 6 * math.sin(a) if wounded else 0.0)
        pose["neck"] = (30.0 + 6 * math.sin(2 * a), 0.0, 0.0)
        pose["head"] = (-25.0, 0.0, 0.0)
        for leg in LEGS:
            phase = a + (0.0 if leg == "l" else math.pi)
            swing = 45 * (0.5 if wounded and leg == "r" else 1.0)
            pose["thigh_" + leg] = (-18.0 - swing * math.cos(phase), 0.0, 0.0)
            pose["shank_" + leg] = (60 * max(0.0, -math.sin(phase)), 0.0, 0.0)
            droop = 25 if wounded and leg == "r" else 0
            pose["wing_" + leg] = (droop, 0.0, SIDE[leg] * -(8 + 6 * math.sin(2 * a)) - SIDE[leg] * droop)
        pose["@root"] = (0.0, 0.04 * abs(math.sin(a)) - 0.06, 0.0)
        return pose

    def fall(self, t, start, end, side, slide=0.0):
        f = ramp(t, start, end)
        q = qeuler(0.0, 0.0, 85 * side * f)
        offset = pivot_offset(q, (-side * 0.2, 0.0, 0.0))
        return {"root": q, "@root": add(offset, (0.0, -0.16 * f, slide * ramp(t, start, end + 0.3)))}

    def clips(self):
        c = []

        def idle1(t):
            p = self.rest()
            p["neck"] = (8 * math.sin(2 * math.pi * t / 1.0) * ramp(t, 0.5, 0.7) * (1 - ramp(t, 1.8, 2.0)),
                         20 * math.sin(2 * math.pi * t / 4.0), 0.0)
            p["head"] = (0.0, 15 * math.sin(2 * math.pi * t / 4.0 + 0.8), 0.0)
            return p

        def idle2(t):  # pecking at the ground
            p = self.rest()
            down = ramp(t, 0.3, 0.9) * (1 - ramp(t, 3.6, 4.2))
            peck = max(0.0, math.sin(2 * math.pi * t * 2.5)) * ramp(t, 0.9, 1.0) * (1 - ramp(t, 3.4, 3.6))
            p["body"] = (30 * down, 0.0, 0.0)
            p["neck"] = (70 * down + 15 * peck, 0.0, 0.0)
            p["head"] = (20 * down, 0.0, 0.0)
            p["tail"] = (55 - 30 * down, 0.0, 0.0)
            return p

        def idle3(t):  # the strut
            k = ramp(t, 0.3, 1.2) * (1 - ramp(t, 5.0, 5.8))
            p = self.display(k)
            p["root"] = (0.0, 25 * math.sin(2 * math.pi * t / 6.0) * k, 0.0)
            p["@root"] = (0.0, 0.01 * k, 0.0)
            return p

        c += [Clip("idle1", 4.0, idle1, rate=10), Clip("idle2", 4.5, idle2, rate=12),
              Clip("idle3", 6.0, idle3, rate=10)]

        def fear(turn):
            def pose(t):
                k = ramp(t, 0.0, 0.3) if t < 1.9 else 1.0
                p = self.rest()
                p["body"] = (-12 * k, 0.0, 0.0)
                p["neck"] = (-28 * k, turn * 0.6, 0.0)
                p["head"] = (12 * k, turn * 0.5, 0.0)
                p["@root"] = (0.0, 0.02 * k, 0.0)
                return p
            return pose

        c += [Clip("fear_front", 2.0, fear(0.0), rate=12),
              Clip("fear_left", 2.0, fear(45.0), rate=12),
              Clip("fear_right", 2.0, fear(-45.0), rate=12)]
        c.append(Clip("run_fast", self.gait, lambda t: self.run(t / self.gait)))
        wounded = self.gait * 1.4
        c.append(Clip("run_wounded", wounded, lambda t: self.run(t / wounded, True)))

        def death(side, flap):
            def pose(t, d=1.6):
                p = self.rest()
                f = ramp(t, d * 0.25, d * 0.7)
                if flap:
                    beat = math.sin(2 * math.pi * t * 4) * (1 - ramp(t, d * 0.5, d * 0.8))
                    for leg in LEGS:
                        p["wing_" + leg] = (-20 * abs(beat), 0.0, SIDE[leg] * -70 * abs(beat))
                p.update(self.fall(t, d * 0.25, d * 0.7, side))
                p["neck"] = (50 * f, 0.0, -side * 20 * f)
                p["head"] = (20 * f, 0.0, 0.0)
                for leg in LEGS:
                    p["thigh_" + leg] = (-40 * f, 0.0, 0.0)
                    p["shank_" + leg] = (30 * f, 0.0, 0.0)
                return p
            return pose

        c += [Clip("death", 1.6, death(1.0, False), rate=20), Clip("death_2", 1.6, death(-1.0, True), rate=20)]

        def on_run(t, d=1.4):
            g = 1 - ramp(t, 0.0, d * 0.3)
            p = self.run((t / self.gait) % 1.0)
            for key, value in list(p.items()):
                p[key] = tuple(lerp(r, v, g) for r, v in zip(self.rest().get(key, (0, 0, 0) if key[0] != "%" else
                                                                                 (1, 1, 1)), value))
            over = math.sin(math.pi * clamp(t / (d * 0.5)))
            p.update(self.fall(t, d * 0.2, d * 0.7, 1.0, slide=0.8))
            p["root"] = qmul(p["root"], qeuler(40 * over, 0.0, 0.0))
            f = ramp(t, d * 0.2, d * 0.7)
            p["neck"] = (60 * f, 0.0, 0.0)
            return p

        c.append(Clip("death_on_run", 1.4, on_run, rate=20))

        end_pose = self.run(0.0)

        def start(kind):
            def pose(t, d=0.6):
                f = clamp(t / d)
                flinch = math.sin(math.pi * clamp(f / 0.5))
                p = self.rest()
                beat = math.sin(2 * math.pi * f * 3) * flinch
                for leg in LEGS:
                    p["wing_" + leg] = (-10 * abs(beat), 0.0, SIDE[leg] * -60 * abs(beat))
                p["@root"] = (0.0, 0.25 * flinch, 0.0)
                if kind == "hit_front":
                    p["body"] = (-25 * flinch, 0.0, 0.0)
                elif kind == "hit_back":
                    p["body"] = (25 * flinch, 0.0, 0.0)
                elif kind in ("hit_left", "hit_right"):
                    side = 1.0 if kind == "hit_right" else -1.0
                    p["root"] = (0.0, side * 40 * flinch, 0.0)
                else:
                    p["body"] = (15 * flinch, 0.0, 0.0)
                k = ramp(t, d * 0.6, d)
                out = {}
                for key in set(p) | set(end_pose):
                    rest = (1.0, 1.0, 1.0) if key.startswith("%") else (0.0, 0.0, 0.0)
                    a, b = p.get(key, rest), end_pose.get(key, rest)
                    out[key] = tuple(lerp(x, y, k) for x, y in zip(a, b))
                return out
            return pose

        c += [Clip(name, 0.6, start(name)) for name in ("run_away", "hit_front", "hit_left", "hit_right", "hit_back")]
        return c


def turkey_palette():
    p = Palette()
    p.band("feather", (74, 54, 38), (34, 28, 24))
    p.band("wing", (70, 54, 40), (150, 124, 92))
    p.band("fan", (64, 44, 30), (206, 176, 124))
    p.band("skin", (190, 60, 60))
    p.band("face", (176, 196, 224))
    p.band("wattle", (206, 24, 24))
    p.band("beak", (206, 192, 150))
    p.band("beard", (20, 18, 16))
    p.band("leg", (176, 128, 116))
    p.band("zone", (220, 30, 30))
    return p
