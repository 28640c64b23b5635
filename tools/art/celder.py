# Celder, the hammer patient: a heavy man in striped asylum pyjamas belted like a straitjacket,
# bare dirty feet, his head bound in old bandages, a heavy brow; a real sledgehammer in his right
# hand, its iron head hanging by his knee.
# blender -b --python tools/art/celder.py   (writes content/models/celder.glb)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from human import *

reset(seed=11)
h = Human(height=1.95, bulk=1.22)
s = h.s

skin = paint("skin", (0.74, 0.62, 0.56), (0.58, 0.46, 0.42), scale=50, grain=0.3,
             stains=[((0.45, 0.36, 0.3), 0.1), ((0.5, 0.2, 0.18), 0.05)])
lips = paint("lips", (0.55, 0.36, 0.35), (0.42, 0.28, 0.28), scale=80)
brows = paint("brows", (0.2, 0.16, 0.13), (0.1, 0.08, 0.07), scale=300)
stubble = paint("stubble", (0.52, 0.44, 0.4), (0.3, 0.26, 0.24), scale=500, grain=0.45)
pyjama = paint("pyjama", (0.66, 0.7, 0.64), (0.5, 0.54, 0.48), scale=60, grain=0.3,
               stains=[((0.45, 0.4, 0.3), 0.14), ((0.4, 0.1, 0.08), 0.08)], pattern=("stripes", (0.36, 0.44, 0.46), 0.045))
strap = paint("strap", (0.42, 0.34, 0.24), (0.26, 0.2, 0.14), scale=40)
buckle = paint("buckle", (0.6, 0.58, 0.52), (0.35, 0.34, 0.3), scale=60)
bandage = paint("bandage", (0.82, 0.78, 0.68), (0.64, 0.6, 0.5), scale=35, grain=0.35,
                stains=[((0.5, 0.14, 0.1), 0.12), ((0.55, 0.48, 0.34), 0.15)])
feet = paint("feet", (0.6, 0.5, 0.44), (0.32, 0.26, 0.22), scale=30, grain=0.4)
iron = paint("iron", (0.3, 0.29, 0.28), (0.16, 0.15, 0.15), scale=40, stains=[((0.4, 0.2, 0.1), 0.2)])
wood = paint("wood", (0.46, 0.32, 0.2), (0.3, 0.2, 0.12), scale=12, grain=0.35)
white = paint("white", (0.8, 0.76, 0.66), (0.66, 0.56, 0.5), scale=40)
iris = paint("iris", (0.28, 0.22, 0.16), (0.14, 0.1, 0.08), scale=200)
pupil = paint("pupil", (0.02, 0.02, 0.02), (0.0, 0.0, 0.0), scale=10)

body = h.body(neck=1.25, belly=1.2)
set_material(body, skin)
r = regions(h)
paint_faces(body, pyjama, lambda p: r["torso"](p) or r["legs"](p) or r["arms"](p))
paint_faces(body, feet, r["feet"])
sculpt(body, folds(0.0035 * s, across=45, along=0.5))

face = h.head({"cheeks": 0.002, "jaw": 0.14, "brow": 0.014, "nose": 1.1, "mouth": 0.34, "sockets": 0.016},
              radii=(0.1, 0.108, 0.122))
set_material(face, skin)
shadow = paint("shadow", (0.46, 0.36, 0.32), (0.34, 0.26, 0.24), scale=50)
h.paint_face(face, lips, brows, stubble=stubble, shadow=shadow)
eyes_ob = h.eyes(white, iris, pupil, radius=0.011, spread=0.036, forward=0.076)

# The bandages: strips wound round the skull at slants, over one eye's brow, lumpy.
c = h.at("Head", 0, 0.11, 0.01)
wraps = []
for k, (tilt, turn, up, rad) in enumerate(((0.25, 0.0, 0.05, 1.06), (-0.35, 0.4, 0.1, 1.05), (0.1, 1.2, 0.0, 1.08),
                                          (0.55, 2.0, 0.06, 1.04), (-0.15, 2.7, 0.13, 0.98))):
    bpy.ops.mesh.primitive_torus_add(major_radius=0.105 * s * rad, minor_radius=0.012 * s, major_segments=40, minor_segments=6,
                                     location=(c.x, c.y, c.z + up * s), rotation=(tilt, 0.2 * math.sin(k), turn))
    band = bpy.context.active_object
    # A strip, not a rope: flattened across its width.
    for v in band.data.vertices:
        d = v.co.copy()
        v.co = d
    wraps.append(band)
wrap = join(wraps, "Bandage")
sculpt(wrap, lambda p, n: n * (0.003 * perlin(p * 60)))
set_material(wrap, bandage)
pin(wrap, "Head")

# The straitjacket's straps: round the chest and the belly, and a cuff round each upper arm.
straps = []
for z in (h.at("Spine", 0, 0.28, 0).z, h.at("Spine", 0, 0.08, 0).z):
    ring = tube("Strap", [(z - 0.02 * s, 0.168 * s * h.bulk, 0.112 * s * h.bulk, 0.005), (z + 0.02 * s, 0.168 * s * h.bulk, 0.112 * s * h.bulk, 0.005)], 40)
    straps.append(ring)
    straps.append(box("Buckle", (0.03 * s, -0.113 * s * h.bulk - 0.006, z), (0.035 * s, 0.01, 0.03 * s), bevel=0.002))
for sfx in "LR":
    p = h.at("Shoulder" + sfx, 0, -0.14, 0)
    straps.append(tube("Cuff", [(p.z - 0.018 * s, 0.06 * s * h.bulk, 0.062 * s * h.bulk, 0), (p.z + 0.018 * s, 0.06 * s * h.bulk, 0.062 * s * h.bulk, 0)], 24))
    straps[-1].data.transform(Matrix.Translation((p.x, p.y, 0)))
strap_ob = join(straps, "Straps")
set_material(strap_ob, strap)
for poly in strap_ob.data.polygons:
    if poly.area < 0.0015:
        pass
paint_faces(strap_ob, buckle, lambda p: abs(p.x - 0.03 * s) < 0.02 * s and p.y < -0.1 * s * h.bulk)

# The sledgehammer: its iron head hangs 0.62 m (scaled) under the hand, the handle running up
# through the fist.
hand = h.at("HandR", 0, -0.07, 0.0)
head_at = h.at("HandR", 0, -0.62, 0.02)
handle = cylinder_between("Handle", head_at + Vector((0, 0, 0.05 * s)), hand + Vector((0, 0, 0.1 * s)), 0.017 * s, 10, 0.015 * s)
set_material(handle, wood)
ironhead = box("Iron", head_at, (0.11 * s, 0.26 * s, 0.12 * s), bevel=0.01 * s)
sculpt(ironhead, lambda p, n: n * (0.002 * perlin(p * 30)))
set_material(ironhead, iron)
# The hammer's head is a joint of its own, "Martillo", where the blow lands.
h.add_joint("Martillo", "HandR", (0, -0.62, 0.02))
hammer = pin(join([handle, ironhead], "Martillo"), "Martillo")

model = join([body, face, eyes_ob, wrap, strap_ob, hammer], "Celder")
rig = h.rig()
h.weigh(model, rig)
h.clips(rig, [("idle", "figure_idle"), ("walk", "figure_walk"), ("attack", "figure_attack"),
              ("sleep", "figure_sleep"), ("wake", "figure_wake")])
finish("celder", model, rig, size=1024, roughness=0.8, favour=h.in_head)
