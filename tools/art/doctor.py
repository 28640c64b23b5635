# Dr. Morvane: gaunt and tall, a white coat to the knees with folds and old stains over a
# shirt and dark trousers, thin grey hair, wire glasses, a hollow-cheeked face.
# blender -b --python tools/art/doctor.py   (writes content/models/doctor.glb)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from human import *

reset(seed=7)
h = Human(height=1.85, bulk=0.86)

skin = paint("skin", (0.78, 0.68, 0.62), (0.62, 0.5, 0.46), scale=60, grain=0.3,
             stains=[((0.55, 0.42, 0.4), 0.08)])
lips = paint("lips", (0.62, 0.46, 0.44), (0.52, 0.38, 0.36), scale=80)
brows = paint("brows", (0.42, 0.4, 0.38), (0.25, 0.24, 0.22), scale=300)
hair = paint("hair", (0.62, 0.62, 0.6), (0.35, 0.34, 0.33), scale=400, grain=0.4)
shirt = paint("shirt", (0.55, 0.62, 0.7), (0.42, 0.48, 0.56), scale=90)
trousers = paint("trousers", (0.17, 0.17, 0.19), (0.1, 0.1, 0.11), scale=120)
shoes = paint("shoes", (0.09, 0.07, 0.06), (0.04, 0.03, 0.03), scale=40)
coat = paint("coat", (0.8, 0.8, 0.76), (0.6, 0.6, 0.56), scale=25, grain=0.35,
             stains=[((0.6, 0.52, 0.38), 0.14), ((0.42, 0.08, 0.06), 0.07), ((0.5, 0.46, 0.4), 0.1)])
metal = paint("metal", (0.55, 0.55, 0.52), (0.3, 0.3, 0.3), scale=50)
white = paint("white", (0.86, 0.84, 0.8), (0.72, 0.66, 0.62), scale=40)
iris = paint("iris", (0.32, 0.36, 0.38), (0.18, 0.2, 0.22), scale=200)
pupil = paint("pupil", (0.02, 0.02, 0.02), (0.0, 0.0, 0.0), scale=10)

body = h.body(neck=0.9, belly=0.82)
set_material(body, skin)
r = regions(h)
paint_faces(body, shirt, r["torso"])
paint_faces(body, trousers, r["legs"])
paint_faces(body, shoes, r["feet"])

face = h.head({"cheeks": 0.011, "jaw": 0.33, "brow": 0.008, "nose": 1.25, "mouth": 0.3})
set_material(face, skin)
shadow = paint("shadow", (0.5, 0.4, 0.38), (0.38, 0.3, 0.28), scale=50)
h.paint_face(face, lips, brows, hair, hairline=0.45, shadow=shadow)

eyes_ob = h.eyes(white, iris, pupil)

# The coat: a shell over the shoulders, arms and chest, open down the front, and a skirt to the
# knees; folds hang from the shoulders and gather at the elbows.
s, b = h.s, h.bulk
pts, edges, radii = [], [], []


def add(p, rad, parent=None):
    pts.append(p)
    radii.append((rad[0] * s * b, rad[1] * s * b))
    if parent is not None:
        edges.append((parent, len(pts) - 1))
    return len(pts) - 1


w = add(h.at("Hips", 0, 0.08, 0), (0.16, 0.112))
c = add(h.at("Spine", 0, 0.27, 0.008), (0.17, 0.114), w)
u = add(h.at("Spine", 0, 0.38, -0.005), (0.167, 0.098), c)
add(h.at("Neck", 0, 0.03, -0.015), (0.072, 0.07), u)
for side, sfx in ((-1, "L"), (1, "R")):
    cl = add(h.at("Spine", side * 0.11, 0.44, -0.012), (0.068, 0.062), u)
    sh = add(h.at("Shoulder" + sfx, -side * 0.025, -0.035, -0.005), (0.07, 0.072), cl)
    mid = add(h.at("Shoulder" + sfx, -side * 0.01, -0.15, 0), (0.058, 0.06), sh)
    el = add(h.at("Elbow" + sfx), (0.052, 0.054), mid)
    add(h.at("Hand" + sfx, 0, 0.04, 0), (0.046, 0.046), el)
shell = skin_body("Coat", pts, edges, radii)
sculpt(shell, folds(0.008 * s, across=40, along=0.35))
skirt = tube("Skirt", [(h.at("Hips", 0, 0.12, 0).z, 0.168 * s * b, 0.118 * s * b, 0),
                       (h.at("Hips", 0, -0.06, 0).z, 0.19 * s * b, 0.128 * s * b, 0),
                       (h.at("Knee" + "L", 0, 0.2, 0).z, 0.2 * s * b, 0.135 * s * b, 0),
                       (h.at("Knee" + "L", 0, -0.06, 0).z, 0.21 * s * b, 0.14 * s * b, 0.005)], segments=40, closed=False)
sub = skirt.modifiers.new("round", 'SUBSURF')
sub.levels = 1
apply_modifiers(skirt)
sculpt(skirt, folds(0.007 * s, across=55, along=0.25, seed=3.0))
solid = skirt.modifiers.new("cloth", 'SOLIDIFY')
solid.thickness = 0.006
apply_modifiers(skirt)
coat_ob = join([shell, skirt], "Coat")
set_material(coat_ob, coat)

# Wire glasses: two round rims, a bridge and the arms back to the ears.
hc = h.at("Head", 0, 0.13, 0.01)
rims = []
for side in (-1, 1):
    bpy.ops.mesh.primitive_torus_add(major_radius=0.017 * s, minor_radius=0.0014 * s, major_segments=24, minor_segments=6,
                                     location=(hc.x + side * 0.033 * s, hc.y - 0.098 * s, hc.z), rotation=(math.pi / 2, 0, 0))
    rims.append(bpy.context.active_object)
    rims.append(cylinder_between("Arm", (hc.x + side * 0.05 * s, hc.y - 0.095 * s, hc.z + 0.003),
                                 (hc.x + side * 0.088 * s, hc.y + 0.01 * s, hc.z - 0.005), 0.0012 * s, 6))
rims.append(cylinder_between("Bridge", (hc.x - 0.016 * s, hc.y - 0.1 * s, hc.z + 0.004), (hc.x + 0.016 * s, hc.y - 0.1 * s, hc.z + 0.004), 0.0013 * s, 6))
glasses = join(rims, "Glasses")
set_material(glasses, metal)

model = join([body, face, eyes_ob, coat_ob, glasses], "Doctor")
rig = h.rig()
h.weigh(model, rig)
h.clips(rig, [("idle", "figure_idle"), ("walk", "figure_walk"), ("run", "figure_run")])
finish("doctor", model, rig, size=1024, roughness=0.75, favour=h.in_head)
