# A person for the asylum's residents, on the joints the game's clips move (the same names and
# places as the game's figures, scaled by height): a body grown with the skin modifier around a
# tree of edges, hands with fingers, a sculpted head with eyes, and a jaw under the head. The
# model scripts dress it (materials by region, shells for coats and veils) and give it props.
from common import *

# name, parent, offset from the parent for a 1.8 m figure (the game's space).
JOINTS = [
    ("Hips", None, (0, 0.92, 0)),
    ("Spine", "Hips", (0, 0.07, 0)),
    ("Neck", "Spine", (0, 0.50, 0)),
    ("Head", "Neck", (0, 0.09, 0)),
    ("Jaw", "Head", (0, 0.075, 0.0)),
    ("ShoulderL", "Spine", (-0.24, 0.45, 0)),
    ("ElbowL", "ShoulderL", (0, -0.29, 0)),
    ("HandL", "ElbowL", (0, -0.26, 0)),
    ("ShoulderR", "Spine", (0.24, 0.45, 0)),
    ("ElbowR", "ShoulderR", (0, -0.29, 0)),
    ("HandR", "ElbowR", (0, -0.26, 0)),
    ("LegL", "Hips", (-0.1, -0.03, 0)),
    ("KneeL", "LegL", (0, -0.44, 0)),
    ("FootL", "KneeL", (0, -0.41, 0)),
    ("LegR", "Hips", (0.1, -0.03, 0)),
    ("KneeR", "LegR", (0, -0.44, 0)),
    ("FootR", "KneeR", (0, -0.41, 0)),
]


class Human:
    """The joints of one figure: `scale` is height / 1.8, `arms` stretches the arms (the specter's
    are long), `bulk` widens the body."""

    def __init__(self, height=1.8, bulk=1.0, arms=1.0):
        self.s = height / 1.8
        self.bulk = bulk
        self.arms = arms
        self.world = {}   # joint -> game-space position
        self.offset = {}  # joint -> offset from its parent (game space)
        self.joints = list(JOINTS)
        for name, parent, off in JOINTS:
            o = Vector(off) * self.s
            if name in ("ElbowL", "ElbowR", "HandL", "HandR"):
                o *= arms
            self.offset[name] = o
            self.world[name] = (self.world[parent] if parent else Vector((0, 0, 0))) + o

    def add_joint(self, name, parent, offset):
        """A joint of the figure's own, such as the hammer's head under the hand: the clips leave
        it where it rests, and a component can find it by its path."""
        o = Vector(offset) * self.s
        self.joints.append((name, parent, tuple(offset)))
        self.offset[name] = o
        self.world[name] = self.world[parent] + o

    def at(self, joint, dx=0, dy=0, dz=0):
        """A Blender point near a joint, offset in the game's space (metres, before scaling)."""
        p = self.world[joint] + Vector((dx, dy, dz)) * self.s
        return g(p.x, p.y, p.z)

    def rig(self):
        return armature([(n, p, self.at(n)) for n, p, _ in self.joints])

    def rest(self):
        """Each bone's resting offset from its parent, as clips' positions are given."""
        return {n: tuple(self.offset[n]) for n, _, _ in self.joints}

    # -- the body --

    def body(self, neck=1.0, belly=1.0, hands=True):
        s, b = self.s, self.bulk
        pts, edges, radii = [], [], []

        def add(p, r, parent=None):
            pts.append(p)
            radii.append((r[0] * s * b, r[1] * s * b))
            i = len(pts) - 1
            if parent is not None:
                edges.append((parent, i))
            return i

        pelvis = add(self.at("Hips", 0, 0.03, 0), (0.15, 0.1))
        belly_i = add(self.at("Spine", 0, 0.1, 0.012), (0.135 * belly, 0.098 * belly), pelvis)
        chest = add(self.at("Spine", 0, 0.27, 0.008), (0.155, 0.1), belly_i)
        upper = add(self.at("Spine", 0, 0.38, -0.005), (0.15, 0.085), chest)
        nb = add(self.at("Neck", 0, 0.0, -0.012), (0.06 * neck, 0.058 * neck), upper)
        add(self.at("Head", 0, 0.06, -0.005), (0.052 * neck, 0.055 * neck), nb)
        self.hand_points = {}
        for side, suffix in ((-1, "L"), (1, "R")):
            # The shoulders slope from the neck to the top of the arm.
            clav = add(self.at("Spine", side * 0.11, 0.44, -0.012), (0.055, 0.05), upper)
            sh = add(self.at("Shoulder" + suffix, -side * 0.025, -0.035, -0.005), (0.06, 0.062), clav)
            mid = add(self.at("Shoulder" + suffix, -side * 0.01, -0.15 * self.arms, 0), (0.047, 0.05), sh)
            el = add(self.at("Elbow" + suffix), (0.038, 0.04), mid)
            fore = add(self.at("Elbow" + suffix, 0, -0.1 * self.arms, 0.005), (0.038, 0.034), el)
            wr = add(self.at("Hand" + suffix, 0, 0.01, 0), (0.028, 0.02), fore)
            self.hand_points[suffix] = wr
            hip = add(self.at("Leg" + suffix, side * 0.01, 0.02, 0), (0.09, 0.09), pelvis)
            thigh = add(self.at("Leg" + suffix, 0, -0.2, 0.005), (0.076, 0.08), hip)
            knee = add(self.at("Knee" + suffix), (0.052, 0.055), thigh)
            calf = add(self.at("Knee" + suffix, 0, -0.13, -0.012), (0.052, 0.056), knee)
            ankle = add(self.at("Foot" + suffix, 0, 0.06, -0.01), (0.034, 0.036), calf)
            heel = add(self.at("Foot" + suffix, 0, 0.0, -0.03), (0.04, 0.045), ankle)
            add(self.at("Foot" + suffix, 0, -0.02, 0.17), (0.045, 0.025), heel)
        ob = skin_body("Body", pts, edges, radii)
        parts = [ob]
        if hands:
            for side, suffix in ((-1, "L"), (1, "R")):
                hp, he, hr = hand_graph(self.at("Hand" + suffix, 0, 0.01, 0), side,
                                        length=0.19 * self.s * (1.1 if self.arms > 1.05 else 1.0),
                                        width=0.085 * self.s * b)
                parts.append(skin_body("Hand" + suffix, hp, he, [(r[0] * b ** 0.5, r[1] * b ** 0.5) for r in hr]))
        return join(parts, "Body")

    def head(self, face=None, radii=(0.092, 0.105, 0.12)):
        s = self.s
        c = self.at("Head", 0, 0.11, 0.01)
        return head("Head", c, tuple(r * s for r in radii), face or {})

    def eyes(self, white, iris, pupil, radius=0.0118, spread=0.033, forward=0.074, up=0.02):
        """Two eyeballs in the sockets, an iris and a pupil painted on the front of each."""
        c = self.at("Head", 0, 0.11 + up, 0.01)
        parts = []
        for side in (-1, 1):
            centre = Vector((c.x + side * spread * self.s, c.y - forward * self.s, c.z))
            ball = sphere("Eye", centre, (radius * self.s,) * 3, 20, 14)
            set_material(ball, white)
            paint_faces(ball, iris, lambda p, k=centre: (p - k).normalized().y < -0.8)
            paint_faces(ball, pupil, lambda p, k=centre: (p - k).normalized().y < -0.94)
            parts.append(ball)
        return pin(join(parts, "Eyes"), "Head")

    def paint_face(self, ob, lips, brows, hair=None, hairline=0.35, stubble=None, shadow=None):
        """Lips, brows and hair by where they lie on the head (the head's unit sphere); `shadow`,
        a darker skin, goes where the face's hollows hold shade (round the eyes, under the nose
        and the lip, the mouth's corners), so that the face reads in a flat light too."""
        c = self.at("Head", 0, 0.11, 0.01)
        r = Vector((0.092, 0.105, 0.12)) * self.s
        slit = paint("slit", (0.14, 0.06, 0.06), (0.06, 0.02, 0.02), scale=60)

        def unit(p):
            d = p - c
            return d.x / r.x, -d.y / r.y, d.z / r.z

        def is_lips(p):
            x, f, z = unit(p)
            return f > 0.6 and abs(x) < 0.25 - 0.15 * abs(z + 0.58) and -0.645 < z < -0.525

        def is_brow(p):
            x, f, z = unit(p)
            return f > 0.5 and 0.14 < abs(x) < 0.6 and 0.27 < z < 0.36 - 0.1 * abs(x)

        def is_hair(p):
            x, f, z = unit(p)
            return z > hairline + 0.25 * f and not (f > 0.5 and z < 0.62)

        def is_stubble(p):
            x, f, z = unit(p)
            return f > 0.1 and z < -0.4 and not is_lips(p)

        def is_hollow(p):
            x, f, z = unit(p)
            if f < 0.45:
                return False
            eye = (abs(x) - 0.36) ** 2 + (z - 0.15) ** 2 * 1.6
            nostril = (abs(x) - 0.1) ** 2 + (z + 0.38) ** 2 * 3
            under_lip = x * x * 0.5 + (z + 0.72) ** 2 * 6
            corner = (abs(x) - 0.3) ** 2 * 3 + (z + 0.58) ** 2 * 4
            return eye < 0.02 or nostril < 0.004 or under_lip < 0.006 or corner < 0.004

        def is_slit(p):
            x, f, z = unit(p)
            return f > 0.6 and abs(x) < 0.27 and -0.6 < z < -0.56

        if stubble:
            paint_faces(ob, stubble, is_stubble)
        if shadow:
            paint_faces(ob, shadow, is_hollow)
        paint_faces(ob, lips, is_lips)
        paint_faces(ob, brows, is_brow)
        if shadow:
            paint_faces(ob, slit, is_slit)
        if hair:
            paint_faces(ob, hair, is_hair)

    # -- weights --

    def segments(self):
        s = self.s
        seg = {
            "Hips": (self.at("Hips", 0, -0.06, 0), self.at("Hips", 0, 0.07, 0)),
            "Spine": (self.at("Spine", 0, 0.02, 0), self.at("Spine", 0, 0.42, 0)),
            "Neck": (self.at("Neck", 0, -0.01, 0), self.at("Neck", 0, 0.09, 0)),
            "Head": (self.at("Head", 0, 0.03, 0), self.at("Head", 0, 0.2, 0)),
        }
        for suffix in "LR":
            seg["Shoulder" + suffix] = (self.at("Shoulder" + suffix), self.at("Elbow" + suffix))
            seg["Elbow" + suffix] = (self.at("Elbow" + suffix), self.at("Hand" + suffix))
            seg["Hand" + suffix] = (self.at("Hand" + suffix), self.at("Hand" + suffix, 0, -0.19 * self.arms, 0))
            seg["Leg" + suffix] = (self.at("Leg" + suffix), self.at("Knee" + suffix))
            seg["Knee" + suffix] = (self.at("Knee" + suffix), self.at("Foot" + suffix))
            seg["Foot" + suffix] = (self.at("Foot" + suffix), self.at("Foot" + suffix, 0, -0.02, 0.18))
        return seg

    def in_head(self, p):
        """Whether a Blender point is part of the head (above the neck's top)."""
        return p.z > self.at("Head", 0, 0.03, 0).z

    def in_jaw(self, p):
        """The lower face, below the mouth's slit, at the front: the jaw bone moves it."""
        c = self.at("Head", 0, 0.11, 0.01)
        return p.z < c.z - 0.058 * self.s and p.y < c.y - 0.02 * self.s and p.z > self.at("Head", 0, 0.0, 0).z

    def pinned(self, extra=None):
        def which(p):
            if extra:
                name = extra(p)
                if name:
                    return name
            if self.in_jaw(p):
                return "Jaw"
            if self.in_head(p):
                return "Head"
            return None
        return which

    def weigh(self, ob, rig, extra_pins=None):
        seg = self.segments()
        seg["Jaw"] = (self.at("Jaw"), self.at("Jaw", 0, -0.02, 0.06))
        weigh(ob, rig, seg, pinned=self.pinned(extra_pins))

    # -- clips --

    def clips(self, rig, names, scream=None):
        """The game's figure clips as actions: each (action name, game clip) pair."""
        rest = self.rest()

        def shut(t, pose):
            pose.setdefault("Jaw", (None, (0, 0, 0), None))

        for action, clip in names:
            action_from_game_clip(rig, clip, rest, action, extra=scream if clip == "Espectra_Grito" else shut)


def finish(name, ob, rig, size=1024, roughness=0.7, favour=None):
    unwrap(ob, favour=favour, favour_scale=2.2)
    bake(ob, name, size, roughness)
    export(name)


def regions(h):
    """Tests on Blender points for dressing a figure: which part of the body a face is on."""
    hip_z = h.at("Hips", 0, 0.05, 0).z
    neck_z = h.at("Neck", 0, 0.0, 0).z
    ankle_z = h.at("Foot" + "L", 0, 0.07, 0).z
    wrist_z = h.at("HandL", 0, 0.03, 0).z
    arm_x = 0.17 * h.s * h.bulk

    return {
        "legs": lambda p: p.z < hip_z and p.z > ankle_z and abs(p.x) < 0.25 * h.s * h.bulk,
        "feet": lambda p: p.z <= ankle_z,
        "torso": lambda p: hip_z - 0.03 <= p.z < neck_z and abs(p.x) < arm_x,
        "arms": lambda p: p.z >= wrist_z and abs(p.x) >= arm_x and p.z < neck_z + 0.02,
        "hands": lambda p: p.z < wrist_z and abs(p.x) >= arm_x,
    }
