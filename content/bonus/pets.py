"""The bonus round's pets in its world: the animal models of content/animals as
their own writer makes them, set into a frame of the world's, and their clips
with the tracks that carry the kill zone and the tagging dummy.

Every pet of a round is a copy of one template, the node the round finds by the
name of the pet's ground dummy; the pop-up clips spread the copies over the field
by moving a node of each copy to a spot of its own. In the world the template is
three nodes deep:

- the ground dummy `dummy_KIND_groundTransform` turns the model's frame (y up,
  facing +z) onto the world's ground (z up), facing the camera, and shrinks the
  clips' field (x within +-12 m, z within +-3 m) by FIELD_SCALE, so that the
  whole field fits the long lens's view; it stands DUMMY_LIFT above the field,
  since the round moves it by (0, 0, -100) before it copies it;
- its child, the spot `KIND_spot` (the model's own ground dummy renamed), is the
  node the pop-up clips move; its scale undoes the field's, so the pet is its own
  size; at rest it lies deep below the ground, where a pet waits unseen;
- below the spot, the skinned body and its bones as the model has them, and the
  kill zone `kill_zoneTransform` and the tagging dummy `tagging_dummyTransform`
  with their pick targets. The model hangs those below its bones, which the scene
  converter does not keep; here they hang below the spot, and every clip carries
  a track that moves each with its bone (the head, the body), computed from the
  clip's own pose.
"""
import base64
import json
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "animals"))
import species  # noqa: E402
from figure import qeuler, qmul, qnormal, qrotate, r6  # noqa: E402

# The pets of the three areas; Mexico's prairie dogs are the area's prairie dogs
# (one world for all, so one prairie dog model).
KINDS = ("rabbit", "prairie_dog", "squirrel")
FIELD_SCALE = 0.18
DUMMY_LIFT = 100.0
SPOT_REST_DEPTH = 25.0  # below the dummy, in the clips' metres (times FIELD_SCALE in the world)


def model_of(kind):
    return species.MODELS[kind]()


def spot_name(kind):
    return kind + "_spot"


def dummy_name(model):
    return model.ground_name


def write_model(model):
    """The model's glTF document, as content/animals writes it."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "model.gltf")
        model.write(path)
        with open(path, encoding="ascii") as f:
            return json.load(f)


def buffer_bytes(document):
    uri = document["buffers"][0]["uri"]
    return base64.b64decode(uri.split(",", 1)[1])


def zone_names(model):
    return [node["name"] for _, node, _, _, _ in model.skeleton.nodes]


# ---- posing: the bones' frames in the spot's, for a pose of a clip ----

def bone_frames(skeleton, pose):
    """Each bone's turn (quaternion x, y, z, w) and place in its model's frame, as
    the clip's tracks set them: rest orientations are identity, a pose turns a
    bone (pitch, yaw, roll in degrees, or a quaternion) and '@bone' moves it off
    its rest place."""
    frames = {}
    for key in skeleton.keys:
        value = pose.get(key, (0.0, 0.0, 0.0))
        q = qnormal(value if len(value) == 4 else qeuler(*value))
        local = skeleton.local(key)
        offset = pose.get("@" + key, (0.0, 0.0, 0.0))
        local = (local[0] + offset[0], local[1] + offset[1], local[2] + offset[2])
        parent = skeleton.parent[key]
        if parent is None:
            frames[key] = (q, local)
        else:
            pq, pt = frames[parent]
            p = qrotate(pq, local)
            frames[key] = (qnormal(qmul(pq, q)), (pt[0] + p[0], pt[1] + p[1], pt[2] + p[2]))
    return frames


def zone_frames(model, pose):
    """Each zone node's turn and place below the spot for a pose: its bone's frame
    carrying the zone's rest offset from that bone."""
    sk = model.skeleton
    frames = bone_frames(sk, pose)
    out = {}
    for bone, node, _, position, _ in sk.nodes:
        q, t = frames[bone]
        rest = sk.world[bone]
        p = qrotate(q, (position[0] - rest[0], position[1] - rest[1], position[2] - rest[2]))
        out[node["name"]] = (q, (t[0] + p[0], t[1] + p[1], t[2] + p[2]))
    return out


# ---- the template in the world ----

def graft(doc, model, dummy_translation, dummy_rotation):
    """Adds the model's nodes, meshes, skin, material and palette to the world's
    document under a new ground dummy; returns that dummy's node index."""
    pet = write_model(model)
    b = doc.b
    while len(b.data) % 4:
        b.data.append(0)
    base = len(b.data)
    b.data.extend(buffer_bytes(pet))
    first_view = len(b.views)
    for view in pet["bufferViews"]:
        view = dict(view)
        view["byteOffset"] = view.get("byteOffset", 0) + base
        b.views.append(view)
    first_accessor = len(b.accessors)
    for accessor in pet["accessors"]:
        accessor = dict(accessor)
        accessor["bufferView"] += first_view
        b.accessors.append(accessor)
    # The palette, clamped as the model samples it.
    doc.images.append({"uri": pet["images"][0]["uri"]})
    doc.textures.append({"source": len(doc.images) - 1, "sampler": doc.clamp_sampler})
    material = dict(pet["materials"][0])
    pbr = dict(material["pbrMetallicRoughness"])
    pbr["baseColorTexture"] = {"index": len(doc.textures) - 1}
    material["pbrMetallicRoughness"] = pbr
    doc.materials.append(material)
    material_index = len(doc.materials) - 1
    first_mesh = len(doc.meshes)
    for mesh in pet["meshes"]:
        primitives = []
        for p in mesh["primitives"]:
            p = dict(p)
            p["attributes"] = {k: v + first_accessor for k, v in p["attributes"].items()}
            p["indices"] += first_accessor
            p["material"] = material_index
            primitives.append(p)
        doc.meshes.append({"name": mesh["name"], "primitives": primitives})

    # Node 0 is the model's root and node 1 its ground dummy, which becomes the
    # spot; the zones move from their bones to the spot.
    nodes = pet["nodes"]
    first_node = len(doc.nodes)
    index = {old: first_node + old - 1 for old in range(1, len(nodes))}
    zones = set(zone_names(model))
    zone_nodes = [old for old in range(1, len(nodes)) if nodes[old]["name"] in zones]
    rest = {node["name"]: position for _, node, _, position, _ in model.skeleton.nodes}
    for old in range(1, len(nodes)):
        node = dict(nodes[old])
        if "mesh" in node:
            node["mesh"] += first_mesh
        children = [c for c in node.get("children", []) if c not in zone_nodes]
        if old == 1:
            node["name"] = spot_name(model.root_name)
            node["translation"] = [0.0, r6(-SPOT_REST_DEPTH), 0.0]
            node["scale"] = [r6(1.0 / FIELD_SCALE)] * 3
            children += zone_nodes
        if node["name"] in zones:
            node["translation"] = [r6(c) for c in rest[node["name"]]]
        if children:
            node["children"] = [index[c] for c in children]
        else:
            node.pop("children", None)
        doc.nodes.append(node)
    skin = dict(pet["skins"][0])
    skin["joints"] = [index[j] for j in skin["joints"]]
    skin["skeleton"] = index[skin["skeleton"]]
    skin["inverseBindMatrices"] += first_accessor
    doc.skins.append(skin)
    for node in doc.nodes[first_node:]:
        if "skin" in node:
            node["skin"] = len(doc.skins) - 1
    return doc.node({"name": dummy_name(model), "children": [index[1]],
                     "translation": [r6(c) for c in dummy_translation],
                     "rotation": [r6(c) for c in dummy_rotation], "scale": [r6(FIELD_SCALE)] * 3})


# ---- the clips for mkanim ----

def animation_document(model):
    """The model's clips on its nodes' names (the spot for its ground dummy), each
    with the zones' tracks added: what mkanim turns into the pet's animation set
    and its binding."""
    pet = write_model(model)
    nodes = [{"name": n["name"]} for n in pet["nodes"]]
    nodes[1]["name"] = spot_name(model.root_name)
    by_name = {n["name"]: i for i, n in enumerate(nodes)}

    # The model's buffer with the zones' tracks appended, through the shared writer.
    from gltf_writer import Builder
    b = Builder()
    b.data = bytearray(buffer_bytes(pet))
    b.views = list(pet["bufferViews"])
    b.accessors = list(pet["accessors"])
    clips = {clip.name: clip for clip in model.clips}
    animations = []
    for animation in pet["animations"]:
        clip = clips[animation["name"]]
        times = clip.times()
        frames = [zone_frames(model, clip.pose(t)) for t in times]
        samplers = list(animation["samplers"])
        channels = list(animation["channels"])
        time_accessor = samplers[0]["input"]
        for name in zone_names(model):
            rows, last = [], None
            for frame in frames:
                q = frame[name][0]
                if last is not None and sum(a * c for a, c in zip(q, last)) < 0:
                    q = tuple(-c for c in q)
                last = q
                rows.append(tuple(r6(c) for c in q))
            for path, values, kind in (("translation", [tuple(r6(c) for c in f[name][1]) for f in frames], "VEC3"),
                                       ("rotation", rows, "VEC4")):
                samplers.append({"input": time_accessor, "output": b.floats(values, kind, target=None),
                                 "interpolation": "LINEAR"})
                channels.append({"sampler": len(samplers) - 1, "target": {"node": by_name[name], "path": path}})
        animations.append({"name": animation["name"], "samplers": samplers, "channels": channels})
    return {
        "asset": {"version": "2.0", "generator": "content/bonus/make_bonus.py"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "animations": animations,
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }


def spot_of(model, clip_name):
    """Where a pop-up clip puts the spot, in the ground dummy's frame (the clip's)."""
    for clip in model.clips:
        if clip.name == clip_name:
            pose = clip.pose(clip.duration / 2)
            return pose.get("dummy")
    return None


def facing_camera():
    """The ground dummy's turn: the model's +y onto the world's +z (up) and its +z
    (where the pet faces) onto -y, towards the camera south of the field."""
    s = math.sin(math.radians(45.0))
    return (s, 0.0, 0.0, math.cos(math.radians(45.0)))
