"""The four-legged body plan: deer, moose, big horn, antelope and the bears.

One skeleton (root on the ground, hips, chest, neck, head, tail, two bones a leg)
with the proportions, the hide and the head gear of each species, and the clips
the hunt plays on it. Clips are in place: the hunt moves the ground dummy along
the escape path, so a gallop keeps the body where it is and a death falls over
on the spot (a tumble on the run slides a little forward).
"""
import math

from figure import (KILL_HEAD, KILL_NECK, VITAL_HEART, VITAL_LUNGS, Clip, Mesh, Palette, Skeleton, add, clamp, lerp,
                    mul, norm, pivot_offset, qeuler, qmul, ramp, smooth, sub)

LEGS = ("l", "r")
SIDE = {"l": 1.0, "r": -1.0}  # +X is the animal's left


class Quadruped:
    """Proportions of one species (metres); the shape functions read them."""

    def __init__(self, prefix, **p):
        self.prefix = prefix
        self.shoulder = p.get("shoulder", 0.95)  # height of the chest bone (the withers' line)
        self.hip = p.get("hip", self.shoulder)  # height of the hips bone
        self.length = p.get("length", 0.84)  # hips bone to chest bone
        self.girth = p.get("girth", 1.0)  # scales the torso's cross-section
        self.depth = p.get("depth", 0.24)  # half height of the barrel
        self.leg_x = p.get("leg_x", 0.12)
        self.leg_r = p.get("leg_r", 0.035)  # lower leg radius
        self.thigh_r = p.get("thigh_r", 0.09)
        self.knee = p.get("knee", 0.45)  # knee and hock height as a fraction of the shoulder
        self.neck_len = p.get("neck_len", 0.42)
        self.neck_up = p.get("neck_up", 55.0)  # degrees above the horizontal
        self.neck_r = p.get("neck_r", (0.11, 0.07))
        self.head_len = p.get("head_len", 0.30)
        self.head_down = p.get("head_down", 35.0)  # degrees below the horizontal
        self.head_r = p.get("head_r", (0.075, 0.085))  # skull half width, half height
        self.muzzle_r = p.get("muzzle_r", (0.04, 0.045))
        self.ear = p.get("ear", (0.13, 0.055))  # length, half width
        self.tail_len = p.get("tail_len", 0.16)
        self.tail_r = p.get("tail_r", 0.045)
        self.hump = p.get("hump", 0.0)  # extra height over the shoulders
        self.rump = p.get("rump", 0.21)  # how far the body reaches behind the hips bone
        self.breast = p.get("breast", 0.18)  # and in front of the chest bone
        self.belly = p.get("belly", (0.25, 0.7))  # where the belly colour begins and is whole (-cos of the angle)
        self.rump_white = p.get("rump_white", False)
        self.gait = p.get("gait", 0.55)  # seconds a gallop stride
        self.stride = p.get("stride", 1.0)  # scales the legs' swing
        self.bear = p.get("bear", False)
        self.muzzle = p.get("muzzle", False)  # the muzzle has a colour of its own
        self.paw = p.get("paw", 1.0)  # scales the hooves (a bear's paws)

    # Rest places of the skeleton's joints.
    def joints(self):
        hl = self.length / 2
        s, h = self.shoulder, self.hip
        neck_base = (0.0, s + 0.04 + self.hump * 0.5, hl + 0.10)
        up = math.radians(self.neck_up)
        head = add(neck_base, (0.0, self.neck_len * math.sin(up), self.neck_len * math.cos(up)))
        j = {
            "root": (0.0, 0.0, 0.0),
            "hips": (0.0, h, -hl),
            "chest": (0.0, s, hl),
            "neck": neck_base,
            "head": head,
            "tail": (0.0, h + 0.02, -hl - 0.20 * self.girth),
        }
        for leg in LEGS:
            x = SIDE[leg] * self.leg_x
            j["thigh_" + leg] = (x, h - 0.08, -hl)
            j["shin_" + leg] = (x, self.knee * h, -hl - 0.06)
            j["arm_" + leg] = (x, s - 0.12, hl)
            j["fore_" + leg] = (x, self.knee * s, hl + 0.01)
        return j

    def skeleton(self):
        j = self.joints()
        sk = Skeleton(self.prefix)
        sk.bone("root", None, j["root"])
        sk.bone("hips", "root", j["hips"])
        sk.bone("chest", "hips", j["chest"])
        sk.bone("neck", "chest", j["neck"])
        sk.bone("head", "neck", j["head"])
        sk.bone("tail", "hips", j["tail"])
        for leg in LEGS:
            sk.bone("thigh_" + leg, "hips", j["thigh_" + leg])
            sk.bone("shin_" + leg, "thigh_" + leg, j["shin_" + leg])
            sk.bone("arm_" + leg, "chest", j["arm_" + leg])
            sk.bone("fore_" + leg, "arm_" + leg, j["fore_" + leg])
        return sk

    def head_axes(self):
        """The head's forward and up directions at rest."""
        d = math.radians(self.head_down)
        forward = (0.0, -math.sin(d), math.cos(d))
        return forward, (0.0, math.cos(d), math.sin(d))

    def head_point(self, along, up=0.0, side=0.0):
        """A point of the head: along its length from the head joint, above its axis and to its left."""
        forward, upv = self.head_axes()
        return add(self.joints()["head"], add(mul(forward, along), add(mul(upv, up), (side, 0.0, 0.0))))

    # Shapes.
    def hide(self, angle):
        """Back colour over the belly colour by how far the vertex faces down."""
        c0, c1 = self.belly
        return ("hide", clamp((-math.cos(angle) - c0) / (c1 - c0)))

    def body(self, palette):
        j = self.joints()
        hl, s, h, g = self.length / 2, self.shoulder, self.hip, self.girth
        mesh = Mesh(palette)
        d = self.depth
        mid_y = (s + h) / 2 - d * 0.55
        r, f = self.rump, self.breast
        profile = [  # z, centre height, half width, half height
            (-hl - r, h - 0.04, 0.0, 0.0),
            (-hl - r * 0.92, h - 0.04, 0.07 * g, r * 0.4),
            (-hl - r * 0.55, h - 0.06, 0.15 * g, r * 0.8),
            (-hl + 0.02, h - d * 0.5, 0.175 * g, d * 0.95),
            (-hl + 0.28 * self.length, mid_y + d * 0.12, 0.165 * g, d * 0.82),
            (hl - 0.2 * self.length, s - d * 0.6 + self.hump * 0.3, 0.19 * g, d * 1.02 + self.hump * 0.3),
            (hl - 0.02, s - d * 0.62 + self.hump * 0.3, 0.18 * g, d * 1.08 + self.hump * 0.3),
            (hl + f * 0.5, s - d * 0.72 + self.hump * 0.2, 0.14 * g, d * 0.9 + self.hump * 0.2),
            (hl + f * 0.9, s - d * 0.82, 0.07 * g, d * 0.5),
            (hl + f, s - d * 0.82, 0.0, 0.0),
        ]
        rings = []
        for z, y, rx, ry in profile:
            t = clamp((z + hl) / self.length)
            ring = {"c": (0.0, y, z), "rx": rx, "ry": ry, "w": [("hips", 1 - t), ("chest", t)] if 0 < t < 1
                    else [("hips" if t <= 0 else "chest", 1.0)]}
            if self.rump_white and z < -hl:
                ring["paint"] = lambda a: ("rump", 0.5) if math.cos(a) < 0.6 else self.hide(a)
            rings.append(ring)
        mesh.loft(rings, sides=10, paint=self.hide)
        self.neck(mesh)
        self.head(mesh)
        self.legs(mesh)
        self.tail(mesh)
        return mesh

    def neck(self, mesh):
        j = self.joints()
        base, top = j["neck"], j["head"]
        r0, r1 = self.neck_r
        # Starts inside the chest, back along the neck's own line, so that the tube
        # runs straight even where it is short and thick (a bear's).
        axis = norm(sub(top, base))
        below = add(base, add(mul(axis, -max(0.1, r0)), (0.0, -0.3 * r0 - self.hump * 0.3, 0.0)))
        rings = [
            {"c": below, "rx": r0 * 1.2, "ry": r0 * 1.5, "w": [("chest", 1.0)]},
            {"c": base, "rx": r0, "ry": r0 * 1.25, "w": [("chest", 0.5), ("neck", 0.5)]},
            {"c": add(base, mul(sub(top, base), 0.5)), "rx": (r0 + r1) / 2, "ry": (r0 + r1) * 0.6,
             "w": [("neck", 1.0)]},
            {"c": top, "rx": r1, "ry": r1 * 1.15, "w": [("neck", 0.4), ("head", 0.6)]},
            {"c": add(top, (0.0, 0.03, 0.02)), "rx": r1 * 0.7, "ry": r1 * 0.8, "w": [("head", 1.0)]},
            {"c": add(top, add(mul(axis, r1), (0.0, 0.03, 0.0))), "rx": 0.0, "ry": 0.0, "w": [("head", 1.0)]},
        ]
        mesh.loft(rings, sides=8, up=(0, 0.5, -1), paint=self.hide)

    def head(self, mesh):
        rx, ry = self.head_r
        mx, my = self.muzzle_r
        n = self.head_len
        forward, upv = self.head_axes()
        rings = [
            (-0.06, 0.0, 0.0, 0.0),
            (-0.04, 0.01, rx * 0.7, ry * 0.7),
            (0.05, 0.01, rx, ry),
            (0.30, 0.0, rx * 0.85, ry * 0.8),
            (0.70, -0.01, mx * 1.1, my * 1.1),
            (0.96, -0.015, mx, my),
            (1.0, -0.02, 0.0, 0.0),
        ]
        if self.bear:  # a round skull and a short snout set low on it
            rings = [(-0.2, 0.0, 0.0, 0.0), (-0.16, 0.0, rx * 0.6, ry * 0.6), (-0.02, 0.01, rx, ry),
                     (0.2, 0.0, rx * 0.9, ry * 0.85), (0.4, -0.02, rx * 0.55, ry * 0.55),
                     (0.5, -ry * 0.25 / n, mx * 1.2, my * 1.2), (0.85, -ry * 0.3 / n, mx, my),
                     (0.98, -ry * 0.3 / n, mx * 0.7, my * 0.7), (1.0, -ry * 0.3 / n, 0.0, 0.0)]
        def look(f):
            if f > 0.95 or (f > 0.9 and not self.bear):
                return ("nose", 0.5)
            return ("muzzle", 0.5) if self.muzzle and f > 0.55 else self.face
        mesh.loft([{"c": self.head_point(f * n, up * n), "rx": a, "ry": b, "w": [("head", 1.0)], "paint": look(f)}
                   for f, up, a, b in rings], sides=8, up=upv, paint=self.face)
        ear_len, ear_w = self.ear
        for leg in LEGS:
            sx = SIDE[leg]
            base = self.head_point(0.02, ry * 0.75, sx * rx * 0.7) if not self.bear else \
                self.head_point(-0.02 * n, ry * 0.8, sx * rx * 0.6)
            out = norm((sx * 0.7, 0.75, -0.3)) if not self.bear else norm((sx * 0.4, 0.9, -0.1))
            mesh.loft([{"c": base, "rx": ear_w * 0.5, "ry": ear_w * 0.3},
                       {"c": add(base, mul(out, ear_len * 0.45)), "rx": ear_w, "ry": ear_w * 0.35},
                       {"c": add(base, mul(out, ear_len)), "rx": 0.0, "ry": 0.0}],
                      sides=6, up=(0, 0, 1), paint="ear", weights=[("head", 1.0)])
        self.gear(mesh)

    def face(self, angle):
        return self.hide(angle)

    def gear(self, mesh):
        """Horns or antlers that belong to the head's mesh (none by default)."""

    def legs(self, mesh):
        j = self.joints()
        for leg in LEGS:
            for upper, lower, top_y in (("thigh_", "shin_", self.hip), ("arm_", "fore_", self.shoulder)):
                a, b = j[upper + leg], j[lower + leg]
                hind = upper == "thigh_"
                r = self.leg_r
                top_r = self.thigh_r if hind else self.thigh_r * 0.8
                x = a[0]
                body_bottom = top_y - self.depth * 1.6
                rings = [
                    {"c": (x * 0.5, top_y - 0.02, a[2] + 0.02), "rx": top_r * 0.6, "ry": top_r * 1.1,
                     "w": [(upper + leg, 1.0)]},
                    {"c": (x, body_bottom, a[2] - (0.03 if hind else 0.0)), "rx": top_r * 0.75, "ry": top_r,
                     "w": [(upper + leg, 1.0)]},
                    {"c": (x, b[1] + 0.05, b[2] + 0.01), "rx": r * 1.25, "ry": r * 1.5, "w": [(upper + leg, 1.0)]},
                    {"c": b, "rx": r * 1.2, "ry": r * 1.35, "w": [(upper + leg, 0.5), (lower + leg, 0.5)]},
                    {"c": (x, b[1] - 0.06, b[2] + 0.01), "rx": r, "ry": r, "w": [(lower + leg, 1.0)]},
                    {"c": (x, 0.07, b[2] + 0.02), "rx": r * 0.9, "ry": r * 0.95, "w": [(lower + leg, 1.0)],
                     "paint": "leg"},
                    {"c": (x, 0.035, b[2] + 0.03 * self.paw), "rx": r * self.paw, "ry": r * 1.15 * self.paw,
                     "w": [(lower + leg, 1.0)], "paint": "hoof"},
                    {"c": (x, 0.0, b[2] + 0.035 * self.paw), "rx": r * 0.9 * self.paw, "ry": r * 1.1 * self.paw,
                     "w": [(lower + leg, 1.0)], "paint": "hoof"},
                    {"c": (x, 0.0, b[2] + 0.035 * self.paw), "rx": 0.0, "ry": 0.0, "w": [(lower + leg, 1.0)],
                     "paint": "hoof"},
                ]
                mesh.loft(rings, sides=6, up=(0, 0, 1), paint="leg")

    def tail(self, mesh):
        t = self.joints()["tail"]
        n, r = self.tail_len, self.tail_r
        mesh.loft([{"c": add(t, (0.0, 0.02, 0.04)), "rx": r * 0.8, "ry": r * 0.8},
                   {"c": t, "rx": r, "ry": r * 1.1},
                   {"c": add(t, (0.0, -n * 0.55, -n * 0.35)), "rx": r * 1.1, "ry": r},
                   {"c": add(t, (0.0, -n, -n * 0.45)), "rx": 0.0, "ry": 0.0}],
                  sides=6, up=(0, 0, -1), weights=[("tail", 1.0)],
                  paint=lambda a: ("tail", 0.5) if math.cos(a) < -0.2 else ("hide", 0.0))

    # Zones: pick targets inside the body, slightly smaller than what they sit in.
    def zones(self):
        """(bone, name, user id or None, centre, radii (across, up, along), axis)"""
        j = self.joints()
        hl, s = self.length / 2, self.shoulder
        rx, ry = self.head_r
        forward, _ = self.head_axes()
        neck_mid = add(j["neck"], mul(sub(j["head"], j["neck"]), 0.45))
        neck_axis = norm(sub(j["head"], j["neck"]))
        g, d = self.girth, self.depth
        return [
            ("neck", "kill_zone_neck", KILL_NECK, neck_mid, (self.neck_r[1] * 0.5, self.neck_r[1] * 0.55,
                                                              self.neck_len * 0.3), neck_axis),
            ("head", "kill_zone_head", KILL_HEAD, self.head_point(self.head_len * 0.22), (rx * 0.7, ry * 0.65,
                                                                                           self.head_len * 0.22),
             forward),
            ("chest", "vital_zone_heart", VITAL_HEART, (0.0, s - d * 1.05, hl - 0.02), (0.085 * g, d * 0.35, 0.07 * g),
             (0, 0, 1)),
            ("chest", "vital_zone_lungs", VITAL_LUNGS, (0.0, s - d * 0.45, hl - 0.12), (0.14 * g, d * 0.5, 0.16 * g),
             (0, 0, 1)),
            ("hips", "tagging_dummyTransform", None, (0.0, (s + self.hip) / 2 - d * 0.45, 0.0),
             (0.15 * g, d * 0.7, self.length * 0.55), (0, 0, 1)),
        ]

    def attachments(self, pal):
        """Further nodes below bones: (bone, name, place, mesh, mesh node name) (the buck's antler holder)."""
        return []

    # ------------------------------------------------------------ poses and clips

    def gallop(self, p, wounded=False, lean=0.0):
        """The gallop at phase p (0..1): hind legs strike, then the fore legs, with a
        gathered and an extended suspension; the body rocks and bobs over them."""
        a = 2 * math.pi * p
        st = self.stride * (0.75 if wounded else 1.0)
        pose = {}
        offsets = {"thigh_l": 0.0, "thigh_r": 0.08, "arm_r": 0.45, "arm_l": 0.53}
        for bone, off in offsets.items():
            leg = bone.split("_")[1]
            phase = 2 * math.pi * (p - off)
            reach = math.cos(phase)  # +1 fully forward, -1 fully back
            lift = max(0.0, -math.sin(phase))  # bends while swinging forward
            hind = bone.startswith("thigh")
            swing = (38 if hind else 45) * st
            if wounded and bone == "thigh_r":
                swing *= 0.4
                lift *= 0.3
            pose[bone] = (-swing * reach - (8 if hind else -5), 0.0, 0.0)
            lower = ("shin_" if hind else "fore_") + leg
            pose[lower] = ((-45 if hind else 70) * lift * st + (10 if hind else 0) * (1 - lift), 0.0, 0.0)
        rock = math.sin(a - 0.6)
        pose["hips"] = (-6 * rock, 0.0, lean + (4 * math.sin(a) if wounded else 0.0))
        pose["chest"] = (10 * rock, 0.0, 0.0)
        pose["neck"] = (-8 * rock + (25 if wounded else 10), 0.0, 0.0)
        pose["head"] = (4 * rock + (10 if wounded else 0), 0.0, 0.0)
        pose["tail"] = (-35 + 10 * math.sin(a), 0.0, 0.0)
        bob = 0.07 if not wounded else 0.04
        pose["@root"] = (0.0, bob * (0.5 + 0.5 * math.cos(a - 1.2)) * self.shoulder - 0.02, 0.0)
        return pose

    def fall(self, t, start, end, side, extra_pitch=0.0, slide=0.0):
        """The root's turn onto one side (+1 right, -1 left) between start and end,
        about the body's edge so that it lands lying on that side."""
        f = ramp(t, start, end)
        f = f * f * (3 - 2 * f) if f < 1 else 1.0
        roll = 88 * side * f
        pitch = extra_pitch * f
        q = qeuler(pitch, 0.0, roll)
        pivot = (-side * self.leg_x * 1.6 * self.girth, 0.0, 0.0)
        offset = pivot_offset(q, pivot)
        bounce = 0.02 * math.sin(math.pi * clamp((t - end) / 0.25)) if t > end else 0.0
        return {"root": q, "@root": add(offset, (0.0, bounce, slide * smooth((t - start) / (end - start + 0.3))))}

    def lie(self, pose, f, curl=1.0):
        """Limbs and neck go slack as the fall goes on (f from 0 to 1)."""
        for leg in LEGS:
            k = 1 if leg == "l" else 0.6
            pose["thigh_" + leg] = add(pose.get("thigh_" + leg, (0, 0, 0)), (-25 * f * curl * k, 0.0, 0.0))
            pose["shin_" + leg] = add(pose.get("shin_" + leg, (0, 0, 0)), (-30 * f * curl, 0.0, 0.0))
            pose["arm_" + leg] = add(pose.get("arm_" + leg, (0, 0, 0)), (20 * f * curl * k, 0.0, 0.0))
            pose["fore_" + leg] = add(pose.get("fore_" + leg, (0, 0, 0)), (40 * f * curl, 0.0, 0.0))
        pose["neck"] = add(pose.get("neck", (0, 0, 0)), (30 * f, 0.0, 0.0))
        pose["head"] = add(pose.get("head", (0, 0, 0)), (15 * f, 0.0, 0.0))
        pose["tail"] = add(pose.get("tail", (0, 0, 0)), (10 * f, 0.0, 0.0))
        return pose

    def clips(self, deaths=4, tricks=True):
        c = []
        c += self.idles()
        c += self.fears()
        run_name = "run" if self.bear else "run_fast"
        c.append(Clip(run_name, self.gait, lambda t: self.gallop(t / self.gait)))
        if not self.bear:
            wounded = self.gait * 1.35
            c.append(Clip("run_wounded", wounded, lambda t: self.gallop(t / wounded, wounded=True)))
        c += self.deaths(deaths)
        c += self.tricks(full=tricks)
        return c

    def idles(self):
        def breathe(t, period=3.0):
            return {"chest": (0.0, 0.0, 0.0), "@root": (0.0, 0.004 * math.sin(2 * math.pi * t / period), 0.0)}

        def idle1(t):  # standing: small looks about, ears and tail flick
            pose = breathe(t)
            pose["neck"] = (-4 * math.sin(2 * math.pi * t / 4.0), 6 * math.sin(2 * math.pi * t / 4.0), 0.0)
            pose["head"] = (5 * math.sin(2 * math.pi * t / 2.0), 4 * math.sin(2 * math.pi * t / 4.0 + 1), 0.0)
            flick = math.sin(math.pi * clamp((t - 1.6) / 0.3))
            pose["tail"] = (-15 * flick, 20 * flick, 0.0)
            pose["arm_l"] = (-4 * math.sin(math.pi * clamp((t - 2.6) / 0.6)), 0.0, 0.0)
            pose["fore_l"] = (25 * math.sin(math.pi * clamp((t - 2.6) / 0.6)), 0.0, 0.0)
            return pose

        def idle2(t):  # grazing: the head goes down to the grass, chews, comes up
            pose = breathe(t)
            down = ramp(t, 0.2, 1.2) * (1 - ramp(t, 4.6, 5.6))
            chew = math.sin(2 * math.pi * t * 2.0) * ramp(t, 1.2, 1.6) * (1 - ramp(t, 4.2, 4.6))
            pose["neck"] = (self.graze_neck() * down, 8 * math.sin(2 * math.pi * t / 3.0) * down, 0.0)
            pose["head"] = (self.graze_head() * down + 4 * chew, 0.0, 0.0)
            pose["arm_l"] = (-6 * down, 0.0, 0.0)
            pose["arm_r"] = (4 * down, 0.0, 0.0)
            pose["chest"] = (4 * down, 0.0, 0.0)
            pose["tail"] = (-10 * math.sin(math.pi * clamp((t - 3.0) / 0.3)), 0.0, 0.0)
            return pose

        def idle3(t):  # looking round: left, right, back to the front
            pose = breathe(t)
            look = (35 * ramp(t, 0.3, 0.9) - 70 * ramp(t, 1.9, 2.6) + 35 * ramp(t, 3.6, 4.2))
            pose["neck"] = (-12 * ramp(t, 0.1, 0.6) * (1 - ramp(t, 3.8, 4.4)), look * 0.6, 0.0)
            pose["head"] = (-6 * ramp(t, 0.1, 0.6) * (1 - ramp(t, 3.8, 4.4)), look * 0.5, -look * 0.15)
            pose["tail"] = (-10 * ramp(t, 0.3, 0.6) * (1 - ramp(t, 3.8, 4.4)), 0.0, 0.0)
            return pose

        return [Clip("idle1", 4.0, idle1, rate=10), Clip("idle2", 6.0, idle2, rate=10),
                Clip("idle3", 4.6, idle3, rate=10)]

    def graze_neck(self):
        return 112 - self.neck_up * 0.3

    def graze_head(self):
        return 35

    def fears(self):
        def fear(turn):
            def pose(t):
                tense = ramp(t, 0.0, 0.3) if t < 1.9 else 1.0
                stamp = math.sin(math.pi * clamp((t - 0.8) / 0.35))
                p = {
                    "neck": (-22 * tense, turn * 0.55, 0.0),
                    "head": (-8 * tense, turn * 0.45, -turn * 0.1),
                    "chest": (-3 * tense, turn * 0.1, 0.0),
                    "tail": (-50 * tense if not self.bear else -10, 0.0, 0.0),
                    "arm_r": (-12 * stamp, 0.0, 0.0),
                    "fore_r": (30 * stamp, 0.0, 0.0),
                    "@root": (0.0, 0.01 * tense + 0.004 * math.sin(2 * math.pi * t), 0.0),
                }
                return p
            return pose
        return [Clip("fear_front", 2.0, fear(0.0), rate=15),
                Clip("fear_left", 2.0, fear(42.0), rate=15),
                Clip("fear_right", 2.0, fear(-42.0), rate=15)]

    def deaths(self, count):
        def collapse(side, buckle_front, duration, rear=False, sit=False, stagger=False):
            def pose(t):
                f = ramp(t, duration * 0.35, duration * 0.8)
                p = {}
                if rear:  # rears up on the hit, then goes over
                    up = math.sin(math.pi * clamp(t / (duration * 0.45)))
                    p["hips"] = (0.0, 0.0, 0.0)
                    p["root"] = (-18 * up, 0.0, 0.0)
                    p["@root"] = (0.0, 0.0, -0.2 * up)
                    for leg in LEGS:
                        p["thigh_" + leg] = (16 * up, 0, 0)
                        p["arm_" + leg] = (-40 * up, 0, 0)
                        p["fore_" + leg] = (70 * up, 0, 0)
                if buckle_front:
                    k = ramp(t, 0.0, duration * 0.4)
                    for leg in LEGS:
                        p["arm_" + leg] = (-25 * k, 0, 0)
                        p["fore_" + leg] = (100 * k, 0, 0)
                    p["chest"] = (12 * k, 0, 0)
                    p["@root"] = (0.0, -0.12 * k * self.shoulder, 0.0)
                if sit:
                    k = ramp(t, 0.0, duration * 0.35)
                    for leg in LEGS:
                        p["thigh_" + leg] = (-40 * k, 0, 0)
                        p["shin_" + leg] = (80 * k, 0, 0)
                    p["hips"] = (-20 * k, 0, 0)
                    p["@root"] = (0.0, -0.25 * k * self.hip, 0.0)
                if stagger:
                    k = math.sin(2 * math.pi * clamp(t / (duration * 0.5)) * 1.5)
                    p["hips"] = (0.0, 8 * k, -6 * k)
                    p["arm_l"] = (-15 * max(0, k), 0, 0)
                    p["arm_r"] = (-15 * max(0, -k), 0, 0)
                    p["@root"] = (0.08 * -side * ramp(t, 0, duration * 0.4), 0.0, 0.0)
                fall = self.fall(t, duration * 0.35, duration * 0.8, side)
                keep = p.pop("@root", (0.0, 0.0, 0.0))
                base = p.pop("root", None)
                p.update(fall)
                if base is not None:
                    p["root"] = qmul_euler(base, p["root"], 1 - f)
                p["@root"] = add(p["@root"], mul(keep, 1 - f * 0.8))
                return self.lie(p, f)
            return pose

        def on_run(duration, tumble):
            def pose(t):
                g = 1 - ramp(t, 0.0, duration * 0.35)
                p = self.gallop((t / self.gait) % 1.0) if g > 0 else {}
                for key, value in list(p.items()):
                    p[key] = mul(value, g)
                f = ramp(t, duration * 0.1, duration * 0.7)
                if tumble:  # nose first, the hind end comes over, then onto the side
                    over = math.sin(math.pi * clamp(t / (duration * 0.55)))
                    fall = self.fall(t, duration * 0.25, duration * 0.75, 1.0, slide=0.9 * self.length)
                    p.update(fall)
                    p["root"] = qmul_euler((50 * over, 0.0, 0.0), p["root"], 1.0)
                    lift = pivot_offset(qeuler(50 * over, 0, 0), (0.0, 0.0, self.length * 0.9))
                    p["@root"] = add(p["@root"], lift)
                else:  # the hind legs go, the rump drops, it slides and keels over
                    k = ramp(t, 0.0, duration * 0.3)
                    p["hips"] = (-14 * k, 0.0, 0.0)
                    for leg in LEGS:
                        p["thigh_" + leg] = (-50 * k, 0, 0)
                        p["shin_" + leg] = (70 * k, 0, 0)
                    fall = self.fall(t, duration * 0.3, duration * 0.75, -1.0, slide=0.7 * self.length)
                    p.update(fall)
                    p["@root"] = add(p["@root"], (0.0, -0.18 * self.hip * k * (1 - ramp(t, duration * 0.3,
                                                                                   duration * 0.6)), 0.0))
                return self.lie(p, f)
            return pose

        plans = [("death", 1, True, 1.6, {}), ("death_2", -1, False, 1.8, {"rear": True}),
                 ("death_3", 1, False, 2.0, {"sit": True}), ("death_4", -1, False, 2.2, {"stagger": True})]
        c = [Clip(name, d, collapse(side, buckle, d, **kw), rate=20) for name, side, buckle, d, kw in plans[:count]]
        c.append(Clip("death_on_run", 1.6, on_run(1.6, True), rate=20))
        if not self.bear:
            c.append(Clip("hit_on_run_down", 1.7, on_run(1.7, False), rate=20))
        return c

    def tricks(self, full=True):
        """The clips a path's events start: quick starts, and for the deer-like jumps
        and dodges; each ends in the gallop's first pose, which the run picks up."""
        g = self.gait
        end_pose = self.gallop(0.0)

        def into_run(pose, t, duration):
            k = ramp(t, duration * 0.7, duration)
            out = {}
            for key in set(pose) | set(end_pose):
                a = pose.get(key, (0.0, 0.0, 0.0))
                b = end_pose.get(key, (0.0, 0.0, 0.0))
                out[key] = tuple(lerp(x, y, k) for x, y in zip(a, b))
            return out

        def jump(t, d=0.9):
            f = clamp(t / d)
            air = math.sin(math.pi * clamp((f - 0.15) / 0.7))
            pose = {}
            pose["@root"] = (0.0, 0.85 * self.shoulder * air, 0.0)
            pitch = -22 * math.sin(math.pi * clamp((f - 0.1) / 0.4)) + 18 * math.sin(math.pi * clamp((f - 0.5) / 0.4))
            pose["root"] = (pitch, 0.0, 0.0)
            tuck = air
            for leg in LEGS:
                pose["arm_" + leg] = (-60 * tuck, 0, 0)
                pose["fore_" + leg] = (110 * tuck, 0, 0)
                pose["thigh_" + leg] = (50 * tuck, 0, 0)
                pose["shin_" + leg] = (-20 * tuck, 0, 0)
            pose["neck"] = (-10 * tuck, 0, 0)
            pose["tail"] = (-40, 0, 0)
            return into_run(pose, t, d)

        def dodge(side):
            def pose(t, d=0.8):
                f = clamp(t / d)
                out = math.sin(math.pi * f)
                p = self.gallop((t / g) % 1.0, lean=-side * 18 * out)
                p["@root"] = add(p["@root"], (side * 0.9 * out, 0.0, 0.0))
                p["root"] = (0.0, side * 30 * math.sin(2 * math.pi * f) * (1 - f * 0.3), 0.0)
                p["neck"] = add(p["neck"], (0.0, side * 20 * out, 0.0))
                return into_run(p, t, d)
            return pose

        def start(kind):
            def pose(t, d=0.75):
                f = clamp(t / d)
                flinch = math.sin(math.pi * clamp(f / 0.4))
                spring = math.sin(math.pi * clamp((f - 0.3) / 0.5))
                p = {}
                if kind == "run_away":  # crouches and bolts
                    for leg in LEGS:
                        p["thigh_" + leg] = (-30 * flinch + 30 * spring, 0, 0)
                        p["shin_" + leg] = (50 * flinch, 0, 0)
                        p["arm_" + leg] = (-50 * spring, 0, 0)
                        p["fore_" + leg] = (90 * spring, 0, 0)
                    p["@root"] = (0.0, -0.08 * flinch + 0.25 * spring * self.shoulder, 0.3 * spring)
                    p["root"] = (-12 * spring, 0.0, 0.0)
                elif kind == "hit_front":  # rears back from the front, then bounds
                    p["root"] = (-25 * flinch, 0.0, 0.0)
                    p["@root"] = (0.0, 0.15 * spring * self.shoulder, -0.3 * flinch)
                    for leg in LEGS:
                        p["arm_" + leg] = (-50 * flinch, 0, 0)
                        p["fore_" + leg] = (90 * flinch, 0, 0)
                    p["neck"] = (-20 * flinch, 0, 0)
                elif kind == "hit_back":  # kicks up behind and bounds away
                    p["root"] = (18 * flinch, 0.0, 0.0)
                    p["@root"] = (0.0, 0.12 * spring * self.shoulder, 0.3 * spring)
                    for leg in LEGS:
                        p["thigh_" + leg] = (60 * flinch, 0, 0)
                        p["shin_" + leg] = (-40 * flinch, 0, 0)
                    p["tail"] = (-60 * flinch, 0, 0)
                else:  # shies away from the side it came from
                    side = 1.0 if kind == "hit_right" else -1.0
                    p["root"] = (0.0, side * 35 * flinch, -side * 12 * flinch)
                    p["@root"] = (side * 0.35 * flinch, 0.12 * spring * self.shoulder, 0.0)
                    p["neck"] = (-15 * flinch, side * 25 * flinch, 0.0)
                    for leg in LEGS:
                        p["arm_" + leg] = (-30 * spring, 0, SIDE[leg] * side * 10 * flinch)
                        p["fore_" + leg] = (60 * spring, 0, 0)
                return into_run(p, t, d)
            return pose

        c = [Clip("run_away", 0.75, start("run_away"))]
        if full:
            c += [Clip("jump", 0.9, jump), Clip("dodge_left", 0.8, dodge(1.0)), Clip("dodge_right", 0.8, dodge(-1.0))]
        if full:
            c += [Clip(name, 0.75, start(name)) for name in ("hit_front", "hit_left", "hit_right", "hit_back")]
        return c


def qmul_euler(euler, q, amount):
    """q after a rotation given as Euler angles scaled by amount."""
    return qmul(q, qeuler(*(a * amount for a in euler)))


# ---------------------------------------------------------------- the species

def palette(back, belly, nose=(25, 20, 18), hoof=(40, 32, 28), leg=None, ear=None, tail=(245, 242, 235),
            rump=(240, 236, 228), muzzle=None, extra=()):
    p = Palette()
    p.band("hide", back, belly)
    p.band("nose", nose)
    p.band("hoof", hoof)
    p.band("leg", leg or back)
    p.band("ear", ear or back)
    p.band("tail", tail)
    p.band("rump", rump)
    p.band("muzzle", muzzle or back)
    p.band("zone", (220, 30, 30))
    for name, colour in extra:
        p.band(name, colour)
    return p
