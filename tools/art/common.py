# What every model script shares: an empty scene, bodies grown from a skeleton of edges with
# the skin modifier, code-driven "sculpting" of vertices, an armature whose bones all stand
# upright (so that in the game's glTF space every joint rests unturned and a clip's rotation
# is the joint's whole rotation, as the game's clips under content/anims have it), weights,
# one baked texture per model and the export to content/models/<name>.glb.
#
# Space: the game's is left-handed, y up, +z forward, +x to the figure's right; Blender's is
# right-handed, z up, -y forward, so a figure's right is -x there. g(x, y, z) turns a point of the
# game's into Blender's. (The exporter writes glTF's right-handed space, which the game reads
# mirrored in x: a bone's own axes, upright, are the game's x mirrored, y and z.)
import bpy
import bmesh
import json
import math
import os
import random
import sys
from mathutils import Matrix, Quaternion, Vector
from mathutils.noise import noise as perlin

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FPS = 30


def g(x, y, z):
    return Vector((-x, -z, y))


def reset(seed):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    random.seed(seed)
    scene = bpy.context.scene
    scene.render.fps = FPS
    return scene


def link(ob):
    bpy.context.scene.collection.objects.link(ob)
    return ob


def activate(ob):
    for o in bpy.context.scene.objects:
        o.select_set(False)
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob


def apply_modifiers(ob):
    activate(ob)
    for m in list(ob.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


# ---- bodies ---------------------------------------------------------------------------------

def skin_body(name, points, edges, radii, subdivisions=1):
    """A closed body around a tree of edges: points are Blender positions, radii (across,
    front to back) per point. The skin modifier wraps the tree, subdivision rounds it."""
    me = bpy.data.meshes.new(name)
    me.from_pydata(points, edges, [])
    ob = link(bpy.data.objects.new(name, me))
    skin = ob.modifiers.new("skin", 'SKIN')
    skin.use_smooth_shade = True
    skin.branch_smoothing = 0.5
    for i, r in enumerate(radii):
        me.skin_vertices[0].data[i].radius = r
    me.skin_vertices[0].data[0].use_root = True
    sub = ob.modifiers.new("round", 'SUBSURF')
    sub.levels = subdivisions
    sub.render_levels = subdivisions
    apply_modifiers(ob)
    face_away_from(ob, [(Vector(points[a]), Vector(points[b])) for a, b in edges])
    ob["grown"] = True  # its faces are turned by its tree, not by guessing
    return ob


def face_away_from(ob, segments):
    """Turns each face to look away from the nearest of the segments it was grown around: the
    skin modifier leaves some branches inside out, and guessing from the surface alone fails
    where branches meet."""
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    flip = []
    for f in bm.faces:
        c = f.calc_center_median()
        best, q = 1e9, None
        for a, b in segments:
            ab = b - a
            t = max(0.0, min(1.0, (c - a).dot(ab) / max(ab.dot(ab), 1e-12)))
            p = a + ab * t
            d = (c - p).length_squared
            if d < best:
                best, q = d, p
        if f.normal.dot(c - q) < 0:
            flip.append(f)
    bmesh.ops.reverse_faces(bm, faces=flip)
    bm.to_mesh(ob.data)
    bm.free()
    ob.data.update()


def sculpt(ob, push):
    """Moves each vertex by push(position, normal) -> offset (all in Blender space): the
    code's own sculpting brush."""
    me = ob.data
    me.calc_normals_split() if hasattr(me, "calc_normals_split") else None
    for v in me.vertices:
        v.co = v.co + push(v.co.copy(), v.normal.copy())
    me.update()


def gauss(d2, width):
    return math.exp(-d2 / (width * width))


def folds(strength, across, along, axis=2, seed=0.0):
    """Cloth folds: ridges that run along `axis`, waving with noise, pushed out along the
    normal; `across` folds per metre around, `along` how fast they wander."""
    def push(p, n):
        k = p.copy()
        k[axis] *= along
        wave = math.sin(perlin(k * 3.0 + Vector((seed, 0, 0))) * 6.0 + (p.x + p.y) * across)
        return n * (strength * wave)
    return push


def sphere(name, centre, radii, segments=32, rings=20):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * radii[0], v.co.y * radii[1], v.co.z * radii[2])) + Vector(centre)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for p in me.polygons:
        p.use_smooth = True
    return link(bpy.data.objects.new(name, me))


def tube(name, rings, segments=24, closed=True):
    """A surface of revolution around Blender's z: rings of (z, radius across, radius front to
    back, centre offset y)."""
    bm = bmesh.new()
    loops = []
    for z, rx, ry, oy in rings:
        loop = []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            loop.append(bm.verts.new((rx * math.cos(a), oy + ry * math.sin(a), z)))
        loops.append(loop)
    for a, b in zip(loops, loops[1:]):
        for s in range(segments):
            t = (s + 1) % segments
            bm.faces.new((a[s], a[t], b[t], b[s]))
    if closed:
        bm.faces.new(list(reversed(loops[0])))
        bm.faces.new(loops[-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for p in me.polygons:
        p.use_smooth = True
    return link(bpy.data.objects.new(name, me))


def cylinder_between(name, a, b, radius, segments=12, radius_b=None):
    """A closed tube from Blender point a to b."""
    a, b = Vector(a), Vector(b)
    length = (b - a).length
    ob = tube(name, [(0, radius, radius, 0), (length, radius_b or radius, radius_b or radius, 0)], segments)
    rot = Vector((0, 0, 1)).rotation_difference((b - a).normalized()).to_matrix().to_4x4()
    ob.data.transform(Matrix.Translation(a) @ rot)
    return ob


def box(name, centre, size, bevel=0.0):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * size[0], v.co.y * size[1], v.co.z * size[2])) + Vector(centre)
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=bevel, segments=2, affect='EDGES')
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    return link(bpy.data.objects.new(name, me))


# ---- the face -------------------------------------------------------------------------------

def head(name, centre, radii, face):
    """A head: a sphere sculpted into a skull with a face. `face` tunes it: brow (how far the
    brow juts), nose (its length), cheeks (how hollow), jaw (how narrow the chin), mouth (how
    wide)."""
    ob = sphere(name, (0, 0, 0), (1, 1, 1), segments=40, rings=30)
    c = Vector(centre)
    rx, ry, rz = radii

    def shape(p):
        # p on the unit sphere: x across, -y forward, z up.
        x, f, z = p.x, -p.y, p.z
        s = Vector((x, p.y, z))
        # The skull is wider behind the eyes, the jaw narrower towards the chin.
        if z < 0:
            s.x *= 1 - face.get("jaw", 0.28) * (-z) ** 1.4
            s.y *= 1 - 0.15 * (-z) ** 2 * (1 if f < 0 else 0.3)
        if f < 0:
            s.y *= 1.08
        # A flatter face.
        if f > 0.3:
            s.y *= 1 - 0.12 * (f - 0.3)
        out = Vector((s.x * rx, s.y * ry, s.z * rz))
        nrm = Vector((x, p.y, z)).normalized()
        d = 0.0
        # Brow ridge over the eyes and the sockets beneath it.
        for side in (-1, 1):
            d2 = (x - side * 0.36) ** 2 * 1.0 + (z - 0.16) ** 2 * 2.2
            d -= face.get("sockets", 0.012) * gauss(d2, 0.16) * (f > 0.4)
            d2b = (x - side * 0.36) ** 2 * 0.6 + (z - 0.32) ** 2 * 6
            d += face.get("brow", 0.006) * gauss(d2b, 0.18) * (f > 0.4)
            # Cheekbones, and the hollow under them.
            d2c = (x - side * 0.55) ** 2 + (z + 0.02) ** 2 * 3
            d += 0.006 * gauss(d2c, 0.15) * (f > 0.2)
            d2h = (x - side * 0.5) ** 2 + (z + 0.3) ** 2 * 2
            d -= face.get("cheeks", 0.006) * gauss(d2h, 0.16) * (f > 0.2)
            # Ears.
            d2e = (f + 0.05) ** 2 * 3 + (z - 0.05) ** 2 * 1.2
            d += 0.018 * gauss(d2e, 0.14) * (abs(x) > 0.9) * (x * side > 0)
        if f > 0.6:
            # The nose: a ridge down the middle, its tip and wings.
            nose = face.get("nose", 1.0)
            ridge = gauss(x * x, 0.09) * max(0.0, min(1.0, (0.15 - z) * 4)) * max(0.0, min(1.0, (z + 0.42) * 8))
            d += 0.022 * nose * ridge * (0.6 + 0.4 * (0.15 - z))
            d += 0.012 * nose * gauss(x * x * 0.7 + (z + 0.34) ** 2 * 2, 0.08)
            for side in (-1, 1):
                d += 0.006 * gauss((x - side * 0.11) ** 2 + (z + 0.36) ** 2 * 2, 0.06)
            # The mouth: lips either side of a slit.
            w = face.get("mouth", 0.32)
            across = max(0.0, 1 - (x / w) ** 2)
            d += 0.006 * across * gauss((z + 0.52) ** 2, 0.05)
            d += 0.005 * across * gauss((z + 0.64) ** 2, 0.05)
            d -= 0.008 * across * gauss((z + 0.58) ** 2, 0.018)
            # The chin.
            d += 0.008 * gauss(x * x * 0.8 + (z + 0.85) ** 2 * 2, 0.16)
        return c + out + nrm * d

    me = ob.data
    for v in me.vertices:
        v.co = shape(v.co.copy())
    me.update()
    ob.name = name
    return ob


def eyes(name, centre, spread, radius, forward):
    parts = []
    for side in (-1, 1):
        parts.append(sphere(name, (centre[0] + side * spread, centre[1] - forward, centre[2]), (radius,) * 3, 20, 14))
    return join(parts, name)


# ---- hands ----------------------------------------------------------------------------------

def hand_graph(wrist, side, length=0.19, width=0.085, down=Vector((0, 0, -1)), spread=1.0, curl=0.25):
    """Points, edges and radii of a hand hanging from `wrist` (Blender point), palm turned to the
    body, fingers down, thumb forward; side +1 for the figure's right (-x in Blender)."""
    inward = Vector((side, 0, 0))
    fwd = Vector((0, -1, 0))
    pts, edges, radii = [], [], []

    def add(p, r, parent):
        pts.append(p)
        radii.append(r)
        i = len(pts) - 1
        if parent is not None:
            edges.append((parent, i))
        return i

    w = add(Vector(wrist), (0.022, 0.03), None)
    palm = add(Vector(wrist) + down * length * 0.42, (0.016, 0.04), w)
    for k, (along, long) in enumerate(((-1.5, 0.9), (-0.5, 1.0), (0.5, 0.95), (1.5, 0.75))):
        base = Vector(wrist) + down * length * 0.5 + fwd * (along * width * 0.22 * spread)
        kb = add(base, (0.009, 0.009), palm)
        prev = kb
        seg = length * 0.5 * long / 3
        direction = down.copy()
        for j in range(3):
            direction = (direction + inward * curl).normalized()
            p = pts[prev] + direction * seg
            prev = add(p, (0.0085 - j * 0.0012, 0.0085 - j * 0.0012), prev)
    # The thumb, from the heel of the hand forward and down.
    t0 = add(Vector(wrist) + down * length * 0.18 + fwd * width * 0.35, (0.011, 0.011), w)
    prev = t0
    d = (down + fwd * 0.8 + inward * 0.3).normalized()
    for j in range(2):
        prev = add(pts[prev] + d * length * 0.17, (0.009 - j * 0.001,) * 2, prev)
    return pts, edges, radii


def merge_graphs(*graphs):
    pts, edges, radii = [], [], []
    for gp, ge, gr in graphs:
        base = len(pts)
        pts += gp
        radii += gr
        edges += [(a + base, b + base) for a, b in ge]
    return pts, edges, radii


def attach(graph, at_point, sub):
    """Adds the sub-graph's first point under the graph's point `at_point` (an index)."""
    pts, edges, radii = graph
    base = len(pts)
    gp, ge, gr = sub
    pts += gp
    radii += gr
    edges += [(a + base, b + base) for a, b in ge]
    edges.append((at_point, base))


# ---- materials and the baked texture --------------------------------------------------------

def paint(name, base, dark, scale=30.0, stains=None, grain=0.25, emission=None, pattern=None):
    """A procedural material: `base` mottled towards `dark` by noise at `scale`, optional
    stains (colour, amount) blotched over it, an optional stripe pattern ("stripes", colour,
    width) for pyjamas; all in the object's own space so that the bake keeps them in place."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    nodes, links = nt.nodes, nt.links
    bsdf = nodes["Principled BSDF"]
    coord = nodes.new("ShaderNodeTexCoord")
    noise = nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = scale
    noise.inputs["Detail"].default_value = 8
    links.new(coord.outputs["Object"], noise.inputs["Vector"])
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.5 - grain
    ramp.color_ramp.elements[0].color = (*dark, 1)
    ramp.color_ramp.elements[1].position = 0.5 + grain
    ramp.color_ramp.elements[1].color = (*base, 1)
    links.new(noise.outputs["Fac"], ramp.inputs["Fac"])
    colour = ramp.outputs["Color"]
    if pattern:
        kind, stripe_colour, width = pattern
        wave = nodes.new("ShaderNodeTexWave")
        wave.wave_type = 'BANDS'
        wave.bands_direction = 'X'
        wave.inputs["Scale"].default_value = 1.0 / width
        wave.inputs["Distortion"].default_value = 0.5
        links.new(coord.outputs["Object"], wave.inputs["Vector"])
        sharp = nodes.new("ShaderNodeValToRGB")
        sharp.color_ramp.elements[0].position = 0.75
        sharp.color_ramp.elements[1].position = 0.8
        links.new(wave.outputs["Fac"], sharp.inputs["Fac"])
        mix = nodes.new("ShaderNodeMixRGB")
        mix.inputs["Color2"].default_value = (*stripe_colour, 1)
        links.new(sharp.outputs["Color"], mix.inputs["Fac"])
        links.new(colour, mix.inputs["Color1"])
        colour = mix.outputs["Color"]
    for k, (stain_colour, amount) in enumerate(stains or []):
        blot = nodes.new("ShaderNodeTexNoise")
        blot.inputs["Scale"].default_value = 4.0 + 3 * k
        blot.inputs["Detail"].default_value = 4
        blot.inputs["W"].default_value = k * 7.3
        blot.noise_dimensions = '4D'
        links.new(coord.outputs["Object"], blot.inputs["Vector"])
        edge = nodes.new("ShaderNodeValToRGB")
        edge.color_ramp.elements[0].position = 1 - amount
        edge.color_ramp.elements[1].position = 1 - amount + 0.04
        links.new(blot.outputs["Fac"], edge.inputs["Fac"])
        mix = nodes.new("ShaderNodeMixRGB")
        mix.inputs["Color2"].default_value = (*stain_colour, 1)
        links.new(edge.outputs["Color"], mix.inputs["Fac"])
        links.new(colour, mix.inputs["Color1"])
        colour = mix.outputs["Color"]
    links.new(colour, bsdf.inputs["Base Color"])
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1)
    return m


def set_material(ob, material):
    ob.data.materials.clear()
    ob.data.materials.append(material)


def paint_faces(ob, material, where):
    """Gives the faces whose centre (Blender space) passes `where` another material."""
    me = ob.data
    if material.name not in [m.name for m in me.materials]:
        me.materials.append(material)
    slot = [m.name for m in me.materials].index(material.name)
    for p in me.polygons:
        if where(p.center):
            p.material_index = slot


def outward(ob):
    """Turns every face of a closed part to face out: the skin modifier leaves some branches
    inside out, which a renderer that lights by normals shows as black."""
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(ob.data)
    bm.free()
    ob.data.update()


def join(objects, name):
    objects = [o for o in objects if o is not None]
    for o in objects:
        if not o.get("grown"):
            outward(o)
    activate(objects[0])
    for o in objects:
        o.select_set(True)
    bpy.ops.object.join()
    ob = bpy.context.view_layer.objects.active
    ob.name = name
    ob.data.name = name
    return ob


def unwrap(ob, favour=None, favour_scale=2.0):
    """UV islands for the whole model in one square; the faces `favour` picks (a face's centre)
    take `favour_scale` times the texels, so the face gets the detail."""
    activate(ob)
    bpy.ops.object.mode_set(mode='EDIT')
    bpy.ops.mesh.select_all(action='SELECT')
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.004)
    bpy.ops.object.mode_set(mode='OBJECT')
    if favour:
        me = ob.data
        uv = me.uv_layers.active.data
        for p in me.polygons:
            if favour(p.center):
                for li in p.loop_indices:
                    uv[li].uv *= favour_scale
        bpy.ops.object.mode_set(mode='EDIT')
        bpy.ops.mesh.select_all(action='SELECT')
        bpy.ops.uv.select_all(action='SELECT')
        bpy.ops.uv.pack_islands(rotate=True, margin=0.004)
        bpy.ops.object.mode_set(mode='OBJECT')


def bake(ob, name, size, roughness=0.7):
    """Bakes the colours of all the model's materials into one picture and gives the model one
    material that shows it: one draw for the whole character."""
    scene = bpy.context.scene
    scene.render.engine = 'CYCLES'
    scene.cycles.device = 'CPU'
    scene.cycles.samples = 1
    scene.cycles.use_denoising = False  # Debian's Blender has no denoiser; asking for one spoils the bake
    scene.render.bake.margin = 4
    image = bpy.data.images.new(name, size, size)
    for m in ob.data.materials:
        nt = m.node_tree
        bsdf = nt.nodes["Principled BSDF"]
        # The colour alone is what is kept: shown as light of its own, it bakes unshaded.
        glow = nt.nodes.new("ShaderNodeEmission")
        base = bsdf.inputs["Base Color"]
        if base.links:
            nt.links.new(base.links[0].from_socket, glow.inputs["Color"])
        else:
            glow.inputs["Color"].default_value = base.default_value
        nt.links.new(glow.outputs["Emission"], nt.nodes["Material Output"].inputs["Surface"])
        node = nt.nodes.new("ShaderNodeTexImage")
        node.image = image
        nt.nodes.active = node
    activate(ob)
    bpy.ops.object.bake(type='EMIT', use_clear=True, margin=4)
    final = bpy.data.materials.new(name)
    final.use_nodes = True
    bsdf = final.node_tree.nodes["Principled BSDF"]
    tex = final.node_tree.nodes.new("ShaderNodeTexImage")
    tex.image = image
    final.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Specular"].default_value = 0.3
    final.use_backface_culling = True  # closed bodies: their insides are never seen
    ob.data.materials.clear()
    ob.data.materials.append(final)
    for p in ob.data.polygons:
        p.material_index = 0
    return final


# ---- the rig --------------------------------------------------------------------------------

def armature(joints):
    """joints: (name, parent name or None, Blender position) parents first. Every bone stands
    upright, so its rest turns nothing in the game's space."""
    arm = bpy.data.armatures.new("Rig")
    ob = link(bpy.data.objects.new("Rig", arm))
    activate(ob)
    bpy.ops.object.mode_set(mode='EDIT')
    for name, parent, at in joints:
        b = arm.edit_bones.new(name)
        b.head = at
        b.tail = Vector(at) + Vector((0, 0, 0.05))
        b.roll = 0
        if parent:
            b.parent = arm.edit_bones[parent]
    bpy.ops.object.mode_set(mode='OBJECT')
    return ob


def pin(ob, bone):
    """Marks every vertex of a part as moved by one bone alone (an eye by the head, a hammer by
    the hand); the mark survives joining parts into one model."""
    vg = ob.vertex_groups.new(name="pin:" + bone)
    vg.add([v.index for v in ob.data.vertices], 1.0, 'REPLACE')
    return ob


def distance_to_segment(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.dot(ab), 1e-9)))
    return (a + ab * t - p).length


def weigh(ob, rig, segments, pinned=None, keep=3, sharpness=6.0):
    """Weights each vertex to the bones whose segment (bone name -> (a, b), Blender points) lies
    nearest, falling off with distance; `pinned(position)` may name the one bone that alone moves
    a vertex (eyes, props)."""
    # Parts made for one bone carry a group "pin:<bone>" (see pin()).
    pins = {vg.index: vg.name[4:] for vg in ob.vertex_groups if vg.name.startswith("pin:")}
    groups = {name: ob.vertex_groups.new(name=name) for name in segments}
    for v in ob.data.vertices:
        p = v.co
        pin = next((pins[e.group] for e in v.groups if e.group in pins and e.weight > 0.5), None)
        pin = pin or (pinned(p) if pinned else None)
        if pin:
            # A bone of a part alone (a prop's) moves no vertex by nearness.
            if pin not in groups:
                groups[pin] = ob.vertex_groups.new(name=pin)
            groups[pin].add([v.index], 1.0, 'REPLACE')
            continue
        d = sorted((distance_to_segment(p, Vector(a), Vector(b)), name) for name, (a, b) in segments.items())[:keep]
        nearest = max(d[0][0], 0.004)
        w = [(name, (nearest / max(dist, 0.004)) ** sharpness) for dist, name in d]
        total = sum(x for _, x in w)
        for name, x in w:
            if x / total > 0.02:
                groups[name].add([v.index], x / total, 'REPLACE')
    for vg in [vg for vg in ob.vertex_groups if vg.name.startswith("pin:")]:
        ob.vertex_groups.remove(vg)
    mod = ob.modifiers.new("rig", 'ARMATURE')
    mod.object = rig
    ob.parent = rig


# ---- clips ----------------------------------------------------------------------------------

def euler_to_quat(deg):
    """The game's Euler angles (degrees, z then x then y) as a Blender quaternion in the bone's
    own space: an upright bone's axes are the game's, mirrored in x, so the turn is mirrored too
    (its y and z negated)."""
    x, y, z = (math.radians(a) for a in deg)
    qx = Quaternion((1, 0, 0), x)
    qy = Quaternion((0, 1, 0), y)
    qz = Quaternion((0, 0, 1), z)
    q = qy @ qx @ qz
    return Quaternion((q.w, q.x, -q.y, -q.z))


def game_offset(v):
    """A move in the game's space as a move in an upright bone's own space."""
    return Vector((-v[0], v[1], v[2]))


def sample_keys(keys, t, smooth):
    """A game clip's channel at time t (keys [time, x, y, z]), straight or smooth between keys."""
    if t <= keys[0][0]:
        return keys[0][1:]
    if t >= keys[-1][0]:
        return keys[-1][1:]
    for i in range(len(keys) - 1):
        a, b = keys[i], keys[i + 1]
        if a[0] <= t <= b[0]:
            u = (t - a[0]) / (b[0] - a[0])
            if smooth:
                u = u * u * (3 - 2 * u)
            return [a[k] + (b[k] - a[k]) * u for k in (1, 2, 3)]
    return keys[-1][1:]


def channel(track, key):
    c = track.get(key)
    if c is None:
        return None, False
    if isinstance(c, dict):
        return c["keys"], c.get("interpolation") == "smooth"
    return c, False


def read_clip(name):
    with open(os.path.join(REPO, "content", "anims", name + ".json")) as f:
        text = "\n".join(line for line in f if not line.strip().startswith("//"))
    return json.loads(text)


def make_action(rig, name, length, wrap, pose_at, rest, events=None):
    """An action named `name` keyed every frame from pose_at(t) -> {bone path's last name:
    (position or None, Euler degrees or quaternion or None, scale or None)} in the game's
    space; rest gives each bone's resting offset from its parent."""
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    settings = {"wrapMode": wrap, "length": round(length, 4)}
    if events:
        settings["events"] = events
    action["clip"] = json.dumps(settings)
    frames = max(1, round(length * FPS))
    for bone in rig.pose.bones:
        bone.rotation_mode = 'QUATERNION'
    for f in range(frames + 1):
        t = f / FPS
        pose = pose_at(min(t, length))
        for bone in rig.pose.bones:
            pos, rot, scale = pose.get(bone.name, (None, None, None))
            bone.location = (0, 0, 0)
            bone.rotation_quaternion = (1, 0, 0, 0)
            bone.scale = (1, 1, 1)
            if pos is not None:
                bone.location = game_offset(Vector(pos) - Vector(rest[bone.name]))
            if rot is not None:
                bone.rotation_quaternion = rot if isinstance(rot, Quaternion) else euler_to_quat(rot)
            if scale is not None:
                bone.scale = scale
            # Only what the clip moves is keyed, so that the file carries no still channels.
            for path, given in (("location", pos), ("rotation_quaternion", rot), ("scale", scale)):
                if given is not None:
                    bone.keyframe_insert(path, frame=f + 1)
    for fc in action.fcurves:
        for k in fc.keyframe_points:
            k.interpolation = 'LINEAR'
    rig.animation_data.action = None
    return action


def action_from_game_clip(rig, clip_name, rest, action_name=None, extra=None):
    """One of the game's clips (content/anims/<clip_name>.json) as an action; `extra(t, pose)`
    may add to the pose (a jaw, fingers)."""
    clip = read_clip(clip_name)
    tracks = clip["tracks"]
    length = clip.get("length") or max(k[0] for t in tracks for key in ("position", "rotation", "scale")
                                       for k in (channel(t, key)[0] or [[0]]))

    def pose_at(t):
        pose = {}
        for tr in tracks:
            bone = tr["path"].split("/")[-1] if tr["path"] else None
            if bone is None:
                continue
            out = []
            for key in ("position", "rotation", "scale"):
                keys, smooth = channel(tr, key)
                out.append(sample_keys(keys, t, smooth) if keys else None)
            pose[bone] = tuple(out)
        if extra:
            extra(t, pose)
        return pose

    return make_action(rig, action_name or clip_name, length, clip.get("wrapMode", "once"), pose_at, rest)


# ---- export ---------------------------------------------------------------------------------

def export(name):
    path = os.path.join(REPO, "content", "models", name + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for o in bpy.context.scene.objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(filepath=path, export_format='GLB', export_yup=True, export_extras=True,
                              export_skins=True, export_animations=True, export_def_bones=True,
                              export_image_format='JPEG', export_colors=False, export_morph=False,
                              export_force_sampling=False, export_frame_step=1, export_apply=True,
                              export_nla_strips=True, export_anim_single_armature=True)
    print("wrote", path, os.path.getsize(path), "bytes")
