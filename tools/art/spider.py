# The giant spider: a swollen, banded abdomen on a waist, a thorax and a head with a cluster of
# glinting eyes and two fangs, eight hairy legs of two segments each. On the joints the game's
# spider clips move: "Body", "Body/Leg0".."Body/Leg7" (right side 0-3 front to back, left 4-7)
# and "Body/LegN/Knee". The body is centred on the origin, the feet reach 0.35 m below it.
# blender -b --python tools/art/spider.py   (writes content/models/spider.glb)
import os
import struct
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *

reset(seed=3)
THIGH, SHIN = 0.45, 0.62

shell = paint("shell", (0.12, 0.09, 0.07), (0.04, 0.03, 0.03), scale=25, grain=0.35)
bands = paint("bands", (0.42, 0.36, 0.28), (0.2, 0.16, 0.12), scale=40, grain=0.3)
hair = paint("hair", (0.2, 0.16, 0.12), (0.06, 0.05, 0.04), scale=200, grain=0.4)
eye = paint("eye", (0.9, 0.16, 0.06), (0.5, 0.05, 0.02), scale=300)
fang = paint("fang", (0.3, 0.26, 0.2), (0.1, 0.08, 0.06), scale=80)

parts = []
# The abdomen, swollen behind, ringed with pale bands.
abdomen = sphere("Abdomen", g(0, 0.08, -0.42), (0.31, 0.39, 0.23), 40, 28)
sculpt(abdomen, lambda p, n: n * (0.006 * math.sin((p.y) * 70) + 0.004 * perlin(p * 25)))
set_material(abdomen, shell)
paint_faces(abdomen, bands, lambda p: math.sin(p.y * 35) > 0.7 and p.z > g(0, 0.12, 0).z)
parts.append(pin(abdomen, "Body"))
# The waist, the thorax and the head.
waist = cylinder_between("Waist", g(0, 0.02, -0.12), g(0, 0.0, -0.05), 0.06, 12)
parts.append(pin(waist, "Body"))
thorax = sphere("Thorax", g(0, 0, 0.05), (0.21, 0.23, 0.14), 32, 20)
sculpt(thorax, lambda p, n: n * 0.005 * perlin(p * 30))
set_material(thorax, shell)
parts.append(pin(thorax, "Body"))
head = sphere("Head", g(0, 0.02, 0.3), (0.13, 0.11, 0.1), 28, 18)
set_material(head, shell)
parts.append(pin(head, "Body"))
set_material(waist, shell)
for side in (-1, 1):
    for (x, y, z, r) in ((0.05, 0.1, 0.39, 0.03), (0.1, 0.07, 0.37, 0.02), (0.03, 0.06, 0.405, 0.016), (0.12, 0.1, 0.33, 0.014)):
        e = sphere("Eye", g(side * x, y, z), (r, r, r), 14, 10)
        set_material(e, eye)
        parts.append(pin(e, "Body"))
    f = cylinder_between("Fang", g(side * 0.05, -0.04, 0.39), g(side * 0.035, -0.15, 0.43), 0.022, 8, 0.004)
    set_material(f, fang)
    parts.append(pin(f, "Body"))

# The legs, straight out along each hip's own +x in the pose the clips start from: the clips
# turn each hip to its place round the body (and every left leg round to the left).
joints = [("Body", None, g(0, 0, 0))]
for leg in range(8):
    z = 0.2 - 0.1 * (leg % 4)
    x = 0.14 if leg < 4 else -0.14
    hip = Vector((x, -0.05, z))
    knee = hip + Vector((THIGH, 0, 0))
    tip = knee + Vector((SHIN, 0, 0))
    joints.append(("Leg%d" % leg, "Body", g(*hip)))
    joints.append(("Knee%d" % leg, "Leg%d" % leg, g(*knee)))
    for bone, a, b, r0, r1 in (("Leg%d" % leg, hip, knee, 0.032, 0.026), ("Knee%d" % leg, knee, tip, 0.024, 0.008)):
        seg = cylinder_between("Segment", g(*a), g(*b), r0, 10, r1)
        set_material(seg, shell)
        # The hairs: short bristles standing off the segment.
        bristles = [seg]
        for k in range(26):
            t = random.random()
            at = a + (b - a) * t
            ang = random.random() * 2 * math.pi
            out = Vector((0, math.cos(ang), math.sin(ang)))
            rad = r0 + (r1 - r0) * t
            root = at + out * rad * 0.8
            bristles.append(cylinder_between("Hair", g(*root), g(*(root + out * 0.035 + Vector((0.012, 0, 0)))), 0.003, 3, 0.0005))
            set_material(bristles[-1], hair)
        parts.append(pin(join(bristles, "Leg"), bone))

model = join(parts, "Spider")
rig = armature(joints)
weigh(model, rig, {n: (p, p) for n, _, p in joints})

# The game's clips, their "Knee" joints under each leg named Knee0..Knee7 here (Blender keeps
# bone names apart); the names are put right in the file after export.
rest = {n: tuple(game_rest) for n, game_rest in
        [("Body", (0, 0, 0))] + [(("Leg%d" % l), (0.14 if l < 4 else -0.14, -0.05, 0.2 - 0.1 * (l % 4))) for l in range(8)] +
        [(("Knee%d" % l), (THIGH, 0, 0)) for l in range(8)]}


def spider_clip(name):
    clip = read_clip(name)
    tracks = clip["tracks"]

    def pose_at(t):
        pose = {}
        for tr in tracks:
            parts_ = tr["path"].split("/")
            bone = parts_[-1]
            if bone == "Knee":
                bone = "Knee" + parts_[-2][3:]
            out = []
            for key in ("position", "rotation", "scale"):
                keys, smooth = channel(tr, key)
                out.append(sample_keys(keys, t, smooth) if keys else None)
            pose[bone] = tuple(out)
        return pose

    length = clip.get("length") or max(k[0] for t in tracks for key in ("position", "rotation", "scale") for k in (channel(t, key)[0] or [[0]]))
    make_action(rig, name, length, clip.get("wrapMode", "once"), pose_at, rest)


for c in ("spider_idle", "spider_walk", "spider_bite", "spider_jump", "spider_drop"):
    spider_clip(c)

unwrap(model)
bake(model, "spider", 512, roughness=0.25)
export("spider")

# Every knee is "Knee" under its leg, as the game's clips name it.
path = os.path.join(REPO, "content", "models", "spider.glb")
data = open(path, "rb").read()
length = struct.unpack_from("<I", data, 12)[0]
doc = json.loads(data[20:20 + length])
for n in doc["nodes"]:
    if n.get("name", "").startswith("Knee"):
        n["name"] = "Knee"
text = json.dumps(doc, separators=(",", ":")).encode()
text += b" " * (-len(text) % 4)
rest_of = data[20 + length:]
out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + len(rest_of)) + struct.pack("<II", len(text), 0x4E4F534A) + text + rest_of
open(path, "wb").write(out)
print("named the knees in", path)
