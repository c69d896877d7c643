"""The species: each model's proportions, colours, head gear, zones and clips."""
import math

from figure import Mesh, Model, Palette, add, mul, norm, sub
from bird import Turkey, turkey_palette
from quadruped import LEGS, SIDE, Quadruped, palette
from rodent import Rodent, rodent_palette

def zone_mesh(pal, radii, axis, paint="zone"):
    """A zone's pick target: a small ellipsoid about its node's origin."""
    return Mesh(pal).ellipsoid((0.0, 0.0, 0.0), radii, axis=axis, segments=4, sides=6, paint=paint)


def skinned_model(plan, name, ground, pal, clips):
    model = Model(name, ground, pal)
    model.skeleton = plan.skeleton()
    model.body = plan.body(pal)
    model.body_name = name + "_mesh"
    for bone, node_name, user_id, centre, radii, axis in plan.zones():
        extras = {"m3g_user_id": user_id} if user_id is not None else None
        model.skeleton.attach(bone, node_name, centre, zone_mesh(pal, radii, axis), extras=extras)
    for bone, node_name, place, mesh, mesh_name in plan.attachments(pal):
        model.skeleton.attach(bone, node_name, place, mesh, mesh_name=mesh_name)
    model.clips = clips
    return model


# ---------------------------------------------------------------- deer

def tube(mesh, points, r0, r1, paint, weights, sides=5):
    """A tapering tube through points, closed in a tip (tines, beams, horns)."""
    rings = []
    n = len(points) - 1
    for i, p in enumerate(points):
        r = r0 + (r1 - r0) * i / n
        rings.append({"c": p, "rx": r, "ry": r})
    rings.append({"c": add(points[-1], mul(norm(sub(points[-1], points[-2])), r1 * 1.5)), "rx": 0.0, "ry": 0.0})
    mesh.loft(rings, sides=sides, up=(0, 0, 1) if abs(norm(sub(points[-1], points[0]))[1]) > 0.7 else (0, 1, 0),
              paint=paint, weights=weights)


def deer_antlers(pal, points, spread, height, thickness, brow=False, weights=None, mesh=None):
    """A deer's rack about its holder's origin (the top of the skull): two main beams
    sweeping up, out, back and then forward, with tines rising from them."""
    mesh = mesh or Mesh(pal)
    tines = points // 2 - 1
    for leg in LEGS:
        sx = SIDE[leg]
        beam = []
        for i in range(7):
            f = i / 6.0
            beam.append((sx * (0.04 + spread * math.sin(f * 1.4)),
                         height * (0.15 + 0.55 * f - 0.15 * f * f),
                         -0.14 * height * math.sin(f * 2.2) + 0.55 * height * f * f))
        tube(mesh, beam, thickness, thickness * 0.45, "antler", weights)
        for k in range(tines):
            f = 0.3 + 0.6 * k / max(1, tines)
            i = min(5, int(f * 6))
            base = beam[i]
            tip = add(base, (sx * 0.02, height * (0.42 - 0.12 * k / max(1, tines)), 0.03))
            tube(mesh, [base, lerp_point(base, tip, 0.5), tip], thickness * 0.7, thickness * 0.35, "antler", weights,
                 sides=4)
        if brow:
            base = beam[1]
            tip = add(base, (sx * 0.02, height * 0.22, height * 0.25))
            tube(mesh, [base, lerp_point(base, tip, 0.5), tip], thickness * 0.7, thickness * 0.3, "antler", weights,
                 sides=4)
    return mesh


def lerp_point(a, b, t):
    return add(a, mul(sub(b, a), t))


class Deer(Quadruped):
    def __init__(self, prefix, buck, **p):
        super().__init__(prefix, **p)
        self.buck = buck

    def antler_place(self):
        rx, ry = self.head_r
        return self.head_point(0.04, ry * 0.95)

    def attachments(self, pal):
        if not self.buck:
            return []
        # The holder the hunt puts the antler set of the buck's class into (it
        # removes whatever the holder holds first): a smallest set stands in.
        rack = deer_antlers(pal, 6, 0.16, 0.30, 0.016)
        return [("head", "Player01 Dummy_antlersTransform", self.antler_place(), rack, "buck_antlers")]


ANTLER_COLOUR = (222, 206, 170)
ANTLER_SETS = [  # points, spread, height, thickness, brow tine
    ("Dummy_antlers1Transform", 6, 0.17, 0.30, 0.016, False),
    ("Dummy_antlers2Transform", 8, 0.22, 0.40, 0.019, True),
    ("Dummy_antlers3Transform", 10, 0.27, 0.48, 0.022, True),
]


def deer_palette():
    return palette((170, 118, 70), (236, 226, 210), leg=(150, 104, 62), ear=(150, 110, 75))


def buck_palette():
    return palette((128, 92, 60), (226, 216, 200), leg=(112, 80, 52), ear=(120, 90, 62),
                   extra=(("antler", ANTLER_COLOUR),))


DEER = dict(shoulder=0.9, hip=0.94, length=0.76, depth=0.22, girth=0.95, leg_r=0.024, thigh_r=0.075, neck_len=0.31,
            neck_up=58.0, neck_r=(0.1, 0.065), head_len=0.25, head_down=40.0, head_r=(0.07, 0.075),
            muzzle_r=(0.03, 0.035), ear=(0.17, 0.07), tail_len=0.16, belly=(0.05, 0.6))


def make_doe():
    plan = Deer("doe", False, **DEER)
    pal = deer_palette()
    return skinned_model(plan, "doe", "Dummy_deer_groundTransform", pal, plan.clips(deaths=2))


def make_buck():
    plan = Deer("buck", True, **dict(DEER, shoulder=1.0, hip=1.02, length=0.88, depth=0.24, girth=1.05,
                                     neck_r=(0.13, 0.075), head_r=(0.075, 0.085), leg_r=0.027))
    pal = buck_palette()
    return skinned_model(plan, "buck", "Dummy_deer_groundTransform", pal, plan.clips(deaths=4))


def make_antlers():
    pal = Palette()
    pal.band("antler", ANTLER_COLOUR)
    model = Model("antlers", None, pal)
    for k, (name, points, spread, height, thickness, brow) in enumerate(ANTLER_SETS):
        mesh = deer_antlers(pal, points, spread, height, thickness, brow)
        # Side by side for whoever looks at the file; the hunt places each at its holder's origin.
        model.statics.append(model.static(name, ((k - 1) * 0.8, 0.0, 0.0), mesh))
    return model


# ---------------------------------------------------------------- moose

class Moose(Quadruped):
    def graze_neck(self):
        return 75.0  # long legs: it browses low rather than grazes

    def graze_head(self):
        return 30.0

    def gear(self, mesh):
        rx, ry = self.head_r
        head = [("head", 1.0)]
        # The bell: a flap of skin hanging under the throat.
        top = self.head_point(0.12, -ry * 0.8)
        mesh.loft([{"c": top, "rx": 0.03, "ry": 0.05}, {"c": add(top, (0.0, -0.12, -0.02)), "rx": 0.035, "ry": 0.04},
                   {"c": add(top, (0.0, -0.22, -0.03)), "rx": 0.0, "ry": 0.0}], sides=5, up=(0, 0, 1),
                  paint=("hide", 0.0), weights=head)
        # Palmate antlers: a short beam out to each side, a broad palm tilted up
        # and tines along its outer edge.
        for leg in LEGS:
            sx = SIDE[leg]
            base = self.head_point(0.06, ry * 0.8, sx * rx * 0.6)
            out = norm((sx, 0.45, 0.0))
            root = add(base, mul(out, 0.16))
            tube(mesh, [base, lerp_point(base, root, 0.5), root], 0.035, 0.03, "antler", head)
            forward = (0.0, 0.1, 1.0)
            corners = []
            for u, v in ((0.0, -0.08), (0.25, -0.2), (0.55, -0.16), (0.62, 0.02), (0.5, 0.18), (0.2, 0.16),
                         (0.0, 0.06)):
                corners.append(add(root, add(mul(out, u), mul(norm(forward), v))))
            if sx < 0:
                corners.reverse()
            mesh.slab(corners, 0.03, "antler", head)
            for k in range(5):
                f = k / 4.0
                p0 = add(root, add(mul(out, 0.5 + 0.12 * math.sin(math.pi * f)), mul(norm(forward), -0.16 + 0.34 * f)))
                tip = add(p0, add(mul(out, 0.1), (0.0, 0.12, 0.02 * (f - 0.5))))
                tube(mesh, [p0, lerp_point(p0, tip, 0.5), tip], 0.02, 0.01, "antler", head, sides=4)


def make_moose():
    plan = Moose("moose", shoulder=1.85, hip=1.72, length=1.35, depth=0.40, girth=1.85, hump=0.16, leg_x=0.2,
                 rump=0.36, breast=0.32,
                 leg_r=0.045, thigh_r=0.15, neck_len=0.55, neck_up=22.0, neck_r=(0.22, 0.15), head_len=0.68,
                 head_down=58.0, head_r=(0.12, 0.15), muzzle_r=(0.1, 0.12), ear=(0.22, 0.07), tail_len=0.1,
                 tail_r=0.05, belly=(0.3, 0.9), muzzle=True, gait=0.7)
    pal = palette((62, 45, 32), (92, 72, 56), leg=(148, 128, 106), ear=(70, 52, 38), muzzle=(48, 36, 28),
                  tail=(62, 45, 32), extra=(("antler", (206, 188, 150)),))
    return skinned_model(plan, "moose", "Dummy_deer_groundTransform", pal, plan.clips(deaths=4))


# ---------------------------------------------------------------- bears

def make_bear():
    plan = Quadruped("bear", shoulder=1.0, hip=0.92, length=0.95, depth=0.36, girth=1.95, hump=0.08, leg_x=0.21,
                     rump=0.34, breast=0.24, leg_r=0.07, thigh_r=0.17, knee=0.42, neck_len=0.22, neck_up=20.0,
                     neck_r=(0.28, 0.23), head_len=0.4, head_down=16.0, head_r=(0.2, 0.19),
                     muzzle_r=(0.09, 0.085), ear=(0.1, 0.075), tail_len=0.06, tail_r=0.04, belly=(0.4, 1.0), bear=True,
                     muzzle=True, paw=1.5, gait=0.7, stride=0.75)
    pal = palette((112, 70, 40), (84, 54, 32), leg=(78, 50, 30), ear=(96, 60, 36), muzzle=(160, 120, 82),
                  hoof=(35, 28, 24), tail=(100, 64, 38))
    return skinned_model(plan, "bear", "Dummy_bear_groundTransform", pal, plan.clips(deaths=1, tricks=False))


def make_black_bear():
    plan = Quadruped("black_bear", shoulder=0.8, hip=0.8, length=0.8, depth=0.29, girth=1.6, hump=0.02,
                     rump=0.26, breast=0.2, leg_x=0.17, leg_r=0.056, thigh_r=0.13, knee=0.42, neck_len=0.2,
                     neck_up=22.0, neck_r=(0.22, 0.18), head_len=0.34, head_down=14.0, head_r=(0.16, 0.15),
                     muzzle_r=(0.075, 0.07), ear=(0.11, 0.08), tail_len=0.05, tail_r=0.035, belly=(0.4, 1.0),
                     bear=True, muzzle=True, paw=1.5, gait=0.6, stride=0.75)
    pal = palette((30, 28, 28), (24, 22, 22), leg=(22, 20, 20), ear=(34, 30, 30), muzzle=(168, 128, 88),
                  hoof=(20, 18, 18), tail=(30, 28, 28), nose=(12, 10, 10))
    return skinned_model(plan, "black_bear", "Dummy_bear_groundTransform", pal, plan.clips(deaths=1, tricks=False))


# ---------------------------------------------------------------- big horn and antelope

class BigHorn(Quadruped):
    def gear(self, mesh):
        rx, ry = self.head_r
        for leg in LEGS:
            sx = SIDE[leg]
            # The curl: up and back from the crown, down behind the ear, forward
            # under it and up again beside the cheek, thinning as it goes.
            start_along, start_up = 0.06, ry * 0.85
            r0, turns = 0.16, 1.65 * math.pi
            points = []
            for i in range(13):
                th = turns * i / 12.0
                r = r0 * (1 - 0.45 * i / 12.0)
                along = start_along - r * math.sin(th)
                up = start_up - r0 + r * math.cos(th)
                points.append(self.head_point(along, up, sx * (rx * 0.6 + 0.12 * math.sin(math.pi * i / 14.0))))
            rings = []
            for i, p in enumerate(points):
                r = 0.07 * (1 - 0.7 * i / 12.0)
                rings.append({"c": p, "rx": r, "ry": r})
            rings.append({"c": add(points[-1], mul(norm(sub(points[-1], points[-2])), 0.02)), "rx": 0.0, "ry": 0.0})
            mesh.loft(rings, sides=6, up=(1, 0, 0), paint="horn", weights=[("head", 1.0)])


def make_big_horn():
    plan = BigHorn("big_horn", shoulder=0.9, hip=0.92, length=0.78, depth=0.27, girth=1.35, leg_x=0.13, leg_r=0.034,
                   rump=0.26, breast=0.22,
                   thigh_r=0.095, neck_len=0.3, neck_up=40.0, neck_r=(0.15, 0.1), head_len=0.28, head_down=42.0,
                   head_r=(0.08, 0.09), muzzle_r=(0.045, 0.05), ear=(0.09, 0.04), tail_len=0.08, belly=(0.3, 0.8),
                   rump_white=True, muzzle=True, gait=0.5)
    pal = palette((132, 110, 88), (226, 216, 200), leg=(116, 96, 76), ear=(132, 110, 88), muzzle=(222, 214, 200),
                  tail=(100, 82, 64), extra=(("horn", (176, 154, 112)),))
    return skinned_model(plan, "big_horn", "Dummy_deer_groundTransform", pal, plan.clips(deaths=4))


class Antelope(Quadruped):
    def gear(self, mesh):
        rx, ry = self.head_r
        head = [("head", 1.0)]
        for leg in LEGS:
            sx = SIDE[leg]
            base = self.head_point(0.07, ry * 0.85, sx * rx * 0.5)
            path = [base, add(base, (sx * 0.01, 0.09, -0.005)), add(base, (sx * 0.015, 0.17, -0.03)),
                    add(base, (sx * 0.005, 0.21, -0.07))]
            tube(mesh, path, 0.02, 0.008, "horn", head)
            prong = path[1]
            tube(mesh, [prong, add(prong, (0.0, 0.02, 0.04))], 0.012, 0.006, "horn", head, sides=4)


def make_antelope():
    plan = Antelope("antelope", shoulder=0.88, hip=0.9, length=0.72, depth=0.2, girth=0.95, leg_x=0.11, leg_r=0.022,
                    thigh_r=0.07, neck_len=0.34, neck_up=52.0, neck_r=(0.09, 0.055), head_len=0.25, head_down=40.0,
                    head_r=(0.06, 0.07), muzzle_r=(0.03, 0.035), ear=(0.12, 0.045), tail_len=0.07,
                    belly=(-0.15, 0.25), rump_white=True, gait=0.45)
    pal = palette((204, 140, 72), (246, 242, 234), leg=(214, 168, 110), ear=(200, 138, 74),
                  extra=(("horn", (24, 20, 18)),))
    return skinned_model(plan, "antelope", "Dummy_antelope_groundTransform", pal, plan.clips(deaths=4))


# ---------------------------------------------------------------- turkey and the pets

def make_turkey():
    plan = Turkey()
    return skinned_model(plan, "turkey", "Dummy_deer_groundTransform", turkey_palette(), plan.clips())


def pet_model(plan, name, ground, pal, popups, deaths):
    clips = [plan.popup(k, len(popups), n) for k, n in enumerate(popups)]
    clips += [plan.death(n, kind) for n, kind in deaths]
    return skinned_model(plan, name, ground, pal, clips)


# The pop-up clips by the pet's record id: a prairie dog plays "dog_0" and the
# digit of its id (ten of them, ids 0 to 9), a rabbit "rabbit_0" and the digit
# one above its id (nine, "rabbit_01" to "rabbit_09"), a squirrel likewise
# ("squirrel_01" to "squirrel_08").
PRAIRIE_DOG_POPUPS = ["dog_0%d" % k for k in range(10)]
RABBIT_POPUPS = ["rabbit_0%d" % k for k in range(1, 10)]
SQUIRREL_POPUPS = ["squirrel_0%d" % k for k in range(1, 9)]


def make_squirrel():
    plan = Rodent("squirrel", 0.3, ears=(0.05, 0.02), tail=("bushy", 0.3), hind=0.35, upright=70.0)
    pal = rodent_palette((128, 96, 80), (232, 224, 212), (120, 88, 72), ((150, 106, 82), (196, 170, 150)))
    return pet_model(plan, "squirrel", "dummy_squirrel_groundTransform", pal, SQUIRREL_POPUPS,
                     [("death", "back")])


def prairie_dog(name, coat, belly, tail_tip):
    plan = Rodent("prairie_dog", 0.36, ears=(0.025, 0.018), tail=("short", 0.08), hind=0.3, upright=82.0)
    pal = rodent_palette(coat, belly, coat, (coat, tail_tip))
    return pet_model(plan, name, "dummy_prairie_dog_groundTransform", pal, PRAIRIE_DOG_POPUPS,
                     [("death_1", "back"), ("death_2", "spin")])


def make_prairie_dog():
    return prairie_dog("prairie_dog", (196, 160, 104), (226, 206, 170), (176, 140, 90))


def make_mexican_prairie_dog():
    # The same figure in the Mexican kind's warmer coat, with its black tail tip.
    return prairie_dog("mexican_prairie_dog", (170, 116, 70), (204, 160, 118), (24, 20, 18))


def make_rabbit():
    plan = Rodent("rabbit", 0.38, ears=(0.2, 0.05), tail=("puff", 0.05), hind=0.55, upright=45.0)
    pal = rodent_palette((140, 122, 104), (214, 204, 190), (150, 130, 112), ((246, 244, 240), (246, 244, 240)))
    return pet_model(plan, "rabbit", "dummy_rabbit_groundTransform", pal, RABBIT_POPUPS, [("death", "spin")])


MODELS = {
    "doe": make_doe,
    "buck": make_buck,
    "antlers": make_antlers,
    "moose": make_moose,
    "bear": make_bear,
    "black_bear": make_black_bear,
    "big_horn": make_big_horn,
    "antelope": make_antelope,
    "turkey": make_turkey,
    "squirrel": make_squirrel,
    "prairie_dog": make_prairie_dog,
    "mexican_prairie_dog": make_mexican_prairie_dog,
    "rabbit": make_rabbit,
}
