# Loiks, the melee patient: a bald, bruised man in a stained hospital gown to the knees, bare
# arms and feet, a sunken face.
# blender -b --python tools/art/loiks.py   (writes content/models/loiks.glb)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from human import *

reset(seed=5)
h = Human(height=1.8, bulk=1.05)
s = h.s

skin = paint("skin", (0.72, 0.6, 0.54), (0.55, 0.44, 0.4), scale=45, grain=0.3,
             stains=[((0.42, 0.3, 0.36), 0.12), ((0.5, 0.4, 0.3), 0.1), ((0.45, 0.12, 0.1), 0.04)])
lips = paint("lips", (0.5, 0.34, 0.34), (0.38, 0.26, 0.26), scale=80)
brows = paint("brows", (0.3, 0.24, 0.2), (0.16, 0.12, 0.1), scale=300)
gown = paint("gown", (0.6, 0.66, 0.64), (0.46, 0.52, 0.5), scale=35, grain=0.3,
             stains=[((0.5, 0.44, 0.3), 0.16), ((0.42, 0.1, 0.08), 0.07), ((0.36, 0.38, 0.34), 0.12)])
feet = paint("feet", (0.56, 0.46, 0.4), (0.3, 0.24, 0.2), scale=30, grain=0.4)
white = paint("white", (0.78, 0.72, 0.62), (0.64, 0.5, 0.44), scale=40, stains=[((0.6, 0.3, 0.28), 0.2)])
iris = paint("iris", (0.3, 0.32, 0.28), (0.16, 0.16, 0.14), scale=200)
pupil = paint("pupil", (0.02, 0.02, 0.02), (0.0, 0.0, 0.0), scale=10)

body = h.body(neck=1.05, belly=1.05)
set_material(body, skin)
r = regions(h)
knee_z = h.at("KneeL", 0, 0.08, 0).z
elbow_z = h.at("ElbowL", 0, 0.1, 0).z
paint_faces(body, gown, lambda p: r["torso"](p) or (r["legs"](p) and p.z > knee_z) or (r["arms"](p) and p.z > elbow_z))
paint_faces(body, feet, r["feet"])

face = h.head({"cheeks": 0.012, "jaw": 0.22, "brow": 0.011, "nose": 1.0, "mouth": 0.3, "sockets": 0.018})
set_material(face, skin)
shadow = paint("shadow", (0.44, 0.34, 0.32), (0.3, 0.24, 0.22), scale=50)
h.paint_face(face, lips, brows, shadow=shadow)
eyes_ob = h.eyes(white, iris, pupil, radius=0.0115)

# The gown: a loose sack from the shoulders to the knees, folds hanging straight down.
gw = h.bulk * s
sack = tube("Gown", [(h.at("Neck", 0, -0.02, 0).z, 0.09 * gw, 0.07 * gw, 0.0),
                     (h.at("Spine", 0, 0.4, 0).z, 0.19 * gw, 0.11 * gw, 0.0),
                     (h.at("Spine", 0, 0.25, 0).z, 0.178 * gw, 0.118 * gw, -0.005),
                     (h.at("Hips", 0, 0.05, 0).z, 0.19 * gw, 0.125 * gw, 0.0),
                     (h.at("Knee" + "L", 0, 0.1, 0).z, 0.215 * gw, 0.14 * gw, 0.0)], segments=40, closed=False)
sub = sack.modifiers.new("round", 'SUBSURF')
sub.levels = 1
apply_modifiers(sack)
sculpt(sack, folds(0.008 * s, across=50, along=0.2, seed=1.0))
# Torn and uneven at the hem.
sculpt(sack, lambda p, n: Vector((0, 0, 0.03 * s * perlin(p * 9))) if p.z < h.at("KneeL", 0, 0.16, 0).z else Vector((0, 0, 0)))
solid = sack.modifiers.new("cloth", 'SOLIDIFY')
solid.thickness = 0.005
apply_modifiers(sack)
set_material(sack, gown)

model = join([body, face, eyes_ob, sack], "Loiks")
rig = h.rig()
h.weigh(model, rig)
h.clips(rig, [("Loiks_Idle", "Loiks_Idle"), ("Loiks_Atack", "Loiks_Atack")])
finish("loiks", model, rig, size=1024, roughness=0.8, favour=h.in_head)
