# La Espectra, the specter: tall and thin with long arms and long fingers, grey dead skin, black
# hair hanging over the face's sides, a torn grey veil over the head and shoulders to the knees;
# her jaw drops for the scream.
# blender -b --python tools/art/espectra.py   (writes content/models/espectra.glb)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from human import *

reset(seed=13)
h = Human(height=2.05, bulk=0.64, arms=1.22)
s = h.s

skin = paint("skin", (0.74, 0.76, 0.78), (0.5, 0.53, 0.57), scale=40, grain=0.35,
             stains=[((0.4, 0.42, 0.48), 0.16), ((0.3, 0.26, 0.3), 0.06)])
lips = paint("lips", (0.28, 0.24, 0.28), (0.14, 0.12, 0.14), scale=80)
brows = paint("brows", (0.12, 0.12, 0.13), (0.05, 0.05, 0.05), scale=300)
hair = paint("hair", (0.06, 0.06, 0.065), (0.02, 0.02, 0.02), scale=400, grain=0.45)
dress = paint("dress", (0.36, 0.37, 0.38), (0.2, 0.2, 0.21), scale=30, grain=0.35, stains=[((0.16, 0.14, 0.13), 0.18)])
veil = paint("veil", (0.62, 0.63, 0.64), (0.36, 0.37, 0.38), scale=20, grain=0.4,
             stains=[((0.28, 0.26, 0.24), 0.2), ((0.2, 0.18, 0.17), 0.1)])
white = paint("white", (0.86, 0.86, 0.84), (0.7, 0.7, 0.68), scale=40)
iris = paint("iris", (0.62, 0.66, 0.7), (0.5, 0.54, 0.58), scale=200)  # clouded, almost white
pupil = paint("pupil", (0.08, 0.08, 0.1), (0.02, 0.02, 0.02), scale=10)
mouth = paint("mouth", (0.06, 0.03, 0.04), (0.02, 0.01, 0.01), scale=50)

body = h.body(neck=0.85, belly=0.8)
set_material(body, skin)
r = regions(h)
paint_faces(body, dress, lambda p: r["torso"](p) or r["legs"](p))

face = h.head({"cheeks": 0.014, "jaw": 0.36, "brow": 0.007, "nose": 0.8, "mouth": 0.36, "sockets": 0.02},
              radii=(0.085, 0.102, 0.125))
set_material(face, skin)
shadow = paint("shadow", (0.4, 0.42, 0.46), (0.26, 0.28, 0.32), scale=50)
h.paint_face(face, lips, brows, hair, hairline=0.3, shadow=shadow)
# The inside of the mouth, seen when the jaw drops.
c = h.at("Head", 0, 0.11, 0.01)
cavity = sphere("Mouth", (c.x, c.y - 0.055 * s, c.z - 0.065 * s), (0.028 * s, 0.03 * s, 0.03 * s), 16, 10)
set_material(cavity, mouth)
pin(cavity, "Head")
eyes_ob = h.eyes(white, iris, pupil, radius=0.0115, spread=0.031)

# Long hair hanging down either side of the face and behind, strands as thin flat tubes.
strands = []
for k in range(46):
    a = math.radians(-150 + 300 * k / 45)  # round the back, leaving the face
    top = Vector((c.x + 0.085 * s * math.sin(a), c.y + 0.1 * s * math.cos(a), c.z + 0.06 * s))
    length = (0.35 + 0.2 * random.random()) * s
    end = top + Vector((0.03 * math.sin(a) * s, 0.04 * math.cos(a) * s, -length))
    strands.append(cylinder_between("Strand", top, end, 0.009 * s, 5, 0.004 * s))
hair_ob = join(strands, "Hair")
set_material(hair_ob, hair)
pin(hair_ob, "Head")

# The veil: a hood over the head falling to the knees, open at the face, its hem torn.
vw = s * h.bulk
hood = tube("Veil", [(c.z + 0.135 * s, 0.02 * s, 0.02 * s, 0.0),
                     (c.z + 0.1 * s, 0.1 * s, 0.115 * s, 0.01 * s),
                     (c.z - 0.02 * s, 0.112 * s, 0.125 * s, 0.012 * s),
                     (h.at("Neck", 0, 0.0, 0).z, 0.15 * s, 0.12 * s, 0.01 * s),
                     (h.at("Spine", 0, 0.38, 0).z, 0.3 * vw, 0.17 * vw, 0.0),
                     (h.at("Hips", 0, 0.0, 0).z, 0.32 * vw, 0.2 * vw, 0.0),
                     (h.at("KneeL", 0, -0.05, 0).z, 0.36 * vw, 0.22 * vw, 0.0)], segments=36, closed=False)
bm = bmesh.new()
bm.from_mesh(hood.data)
gone = []
for f in bm.faces:
    m = f.calc_center_median()
    # Open before the face and down the front of the body.
    if m.y < c.y - 0.04 * s and m.z > h.at("Spine", 0, 0.2, 0).z and abs(m.x - c.x) < 0.09 * s:
        gone.append(f)
    # Torn: holes and a ragged hem.
    elif m.z < h.at("Hips", 0, -0.1, 0).z and random.random() < 0.16:
        gone.append(f)
bmesh.ops.delete(bm, geom=gone, context='FACES')
bm.to_mesh(hood.data)
bm.free()
sub = hood.modifiers.new("round", 'SUBSURF')
sub.levels = 1
apply_modifiers(hood)
sculpt(hood, folds(0.012 * s, across=38, along=0.2, seed=5.0))
sculpt(hood, lambda p, n: Vector((0, 0, 0.05 * s * perlin(p * 7))) if p.z < h.at("KneeL", 0, 0.15, 0).z else Vector((0, 0, 0)))
solid = hood.modifiers.new("cloth", 'SOLIDIFY')
solid.thickness = 0.004
apply_modifiers(hood)
set_material(hood, veil)

model = join([body, face, cavity, eyes_ob, hair_ob, hood], "Espectra")
rig = h.rig()
h.weigh(model, rig)


def scream(t, pose):
    # The jaw hangs open, shaking with the cry.
    pose["Jaw"] = (None, (32 + 5 * math.sin(t * 2 * math.pi / 0.1), 0, 0), None)


h.clips(rig, [("idle", "figure_idle"), ("walk", "figure_walk"), ("wake", "figure_wake"),
              ("Espectra_Grito", "Espectra_Grito")], scream=scream)
finish("espectra", model, rig, size=1024, roughness=0.85, favour=h.in_head)
