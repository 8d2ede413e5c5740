#!/usr/bin/env python3
"""Writes the content's pictures and ship models: icons and the splash as PNG files, the maps seen from
above (the minimap's textures) as PNG files drawn from the maps' island geometry, and the ships as OBJ
models with their MTL materials, and the flat surfaces that show the props' blob shadows. Run from the repository's root after changing a shape or a map: python3 tools/art/make_art.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ICONS = os.path.join(CONTENT, "resources", "DeepReign", "Textures", "Images")
MODELS = os.path.join(CONTENT, "resources", "DeepReign", "Models")
BUNDLES = os.path.join(CONTENT, "bundles", "Android", "deepreign")


# --- pictures -------------------------------------------------------------------------------------------

class Canvas:
    """Filled shapes, drawn `ss` times finer than the picture and averaged down, so their edges are smooth."""

    def __init__(self, width, height, ss=4, background=(0, 0, 0, 0)):
        self.width, self.height, self.ss = width, height, ss
        self.w, self.h = width * ss, height * ss
        pixel = bytes(background)
        self.rows = [bytearray(pixel * self.w) for _ in range(self.h)]

    def polygon(self, points, color):
        """Points in picture pixels (x right, y down); even-odd filling."""
        pts = [(x * self.ss, y * self.ss) for x, y in points]
        pixel = bytes(color)
        top = max(0, int(math.floor(min(p[1] for p in pts))))
        bottom = min(self.h - 1, int(math.ceil(max(p[1] for p in pts))))
        n = len(pts)
        for y in range(top, bottom + 1):
            cy = y + 0.5
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            row = self.rows[y]
            for a, b in zip(xs[0::2], xs[1::2]):
                start = max(0, int(round(a)))
                end = min(self.w, int(round(b)))
                if end > start:
                    row[start * 4:end * 4] = pixel * (end - start)

    def rect(self, x0, y0, x1, y1, color):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)

    def circle(self, cx, cy, r, color, segments=48):
        self.polygon(ellipse(cx, cy, r, r, segments), color)

    def ring(self, cx, cy, r0, r1, a0, a1, color, segments=24):
        outer = [(cx + r1 * math.cos(a0 + (a1 - a0) * i / segments), cy + r1 * math.sin(a0 + (a1 - a0) * i / segments))
                 for i in range(segments + 1)]
        inner = [(cx + r0 * math.cos(a1 - (a1 - a0) * i / segments), cy + r0 * math.sin(a1 - (a1 - a0) * i / segments))
                 for i in range(segments + 1)]
        self.polygon(outer + inner, color)

    def png(self, path):
        ss, out = self.ss, []
        area = ss * ss
        for y in range(self.height):
            rows = self.rows[y * ss:(y + 1) * ss]
            line = bytearray(b"\x00")
            for x in range(self.width):
                r = g = b = a = 0
                for row in rows:
                    for i in range(x * ss * 4, (x + 1) * ss * 4, 4):
                        alpha = row[i + 3]
                        r += row[i] * alpha
                        g += row[i + 1] * alpha
                        b += row[i + 2] * alpha
                        a += alpha
                if a:
                    line += bytes((r // a, g // a, b // a, a // area))
                else:
                    line += b"\x00\x00\x00\x00"
            out.append(bytes(line))
        write_png(path, self.width, self.height, b"".join(out))


def ellipse(cx, cy, rx, ry, segments=48):
    return [(cx + rx * math.cos(2 * math.pi * i / segments), cy + ry * math.sin(2 * math.pi * i / segments))
            for i in range(segments)]


def write_png(path, width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def rgb(r, g, b, a=255):
    return (r, g, b, a)


def coin(c, face, rim, mark):
    s = c.width
    c.circle(s / 2, s / 2, s * 0.46, rim)
    c.circle(s / 2, s / 2, s * 0.36, face)
    c.polygon(star(s / 2, s / 2, s * 0.22, s * 0.1, 5), mark)


def star(cx, cy, r0, r1, points):
    return [(cx + (r0 if i % 2 == 0 else r1) * math.sin(math.pi * i / points),
             cy - (r0 if i % 2 == 0 else r1) * math.cos(math.pi * i / points)) for i in range(2 * points)]


def arrow_up(c, color, edge):
    s = c.width
    shape = [(s * 0.5, s * 0.08), (s * 0.9, s * 0.5), (s * 0.64, s * 0.5), (s * 0.64, s * 0.92),
             (s * 0.36, s * 0.92), (s * 0.36, s * 0.5), (s * 0.1, s * 0.5)]
    c.polygon([(x, y) for x, y in shape], edge)
    inner = [(s * 0.5, s * 0.17), (s * 0.78, s * 0.45), (s * 0.58, s * 0.45), (s * 0.58, s * 0.86),
             (s * 0.42, s * 0.86), (s * 0.42, s * 0.45), (s * 0.22, s * 0.45)]
    c.polygon(inner, color)


def tile(c, color):
    s = c.width
    c.polygon(rounded(s * 0.04, s * 0.04, s * 0.96, s * 0.96, s * 0.14), rgb(30, 38, 50))
    c.polygon(rounded(s * 0.08, s * 0.08, s * 0.92, s * 0.92, s * 0.11), color)


def rounded(x0, y0, x1, y1, r, segments=8):
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -math.pi / 2), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, math.pi / 2),
                      (x0 + r, y0 + r, math.pi)):
        for i in range(segments + 1):
            t = a + (math.pi / 2) * i / segments
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def rotated(points, cx, cy, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def icons():
    steel, dark, light = rgb(150, 160, 172), rgb(60, 68, 80), rgb(225, 230, 236)

    c = Canvas(48, 48)
    coin(c, rgb(196, 202, 210), rgb(120, 128, 140), rgb(240, 244, 248))
    c.png(os.path.join(ICONS, "silver.png"))

    c = Canvas(48, 48)
    coin(c, rgb(250, 200, 60), rgb(180, 120, 20), rgb(255, 240, 160))
    c.png(os.path.join(ICONS, "gold.png"))

    c = Canvas(48, 48)
    c.polygon(star(24, 25, 22, 10, 5), rgb(40, 90, 170))
    c.polygon(star(24, 25, 17, 7.5, 5), rgb(90, 170, 250))
    c.png(os.path.join(ICONS, "Experience.png"))

    c = Canvas(48, 48)
    c.polygon([(10, 12), (30, 12), (38, 20), (38, 44), (10, 44)], rgb(150, 40, 30))
    c.polygon([(13, 17), (29, 17), (34, 22), (34, 40), (13, 40)], rgb(210, 70, 50))
    c.rect(16, 4, 26, 12, rgb(90, 90, 90))
    c.polygon([(15, 22), (19, 22), (31, 36), (27, 36)], rgb(150, 40, 30))
    c.png(os.path.join(ICONS, "fuel.png"))

    c = Canvas(32, 32)
    arrow_up(c, rgb(90, 220, 110), rgb(20, 90, 40))
    c.png(os.path.join(ICONS, "strelka.png"))

    c = Canvas(32, 32)
    arrow_up(c, rgb(240, 80, 70), rgb(120, 20, 20))
    c.png(os.path.join(ICONS, "strelka red.png"))

    c = Canvas(128, 128, ss=3)
    tile(c, rgb(52, 62, 78))
    c.polygon(rotated([(20, 58), (92, 58), (92, 70), (20, 70)], 64, 64, -0.45), steel)
    c.circle(40, 84, 22, dark)
    c.circle(40, 84, 15, steel)
    c.rect(22, 96, 90, 106, dark)
    c.png(os.path.join(ICONS, "Module_Cannon.png"))

    c = Canvas(128, 128, ss=3)
    tile(c, rgb(52, 62, 78))
    for i, x in enumerate((30, 56, 82)):
        c.rect(x, 48, x + 18, 104, rgb(200, 150, 60) if i != 1 else rgb(220, 175, 80))
        c.polygon([(x, 48), (x + 18, 48), (x + 9, 22)], steel)
        c.rect(x, 98, x + 18, 104, dark)
    c.png(os.path.join(ICONS, "Module_Reloader.png"))

    c = Canvas(128, 128, ss=3)
    tile(c, rgb(52, 62, 78))
    shield = [(64, 18), (102, 30), (98, 72), (64, 110), (30, 72), (26, 30)]
    c.polygon(shield, dark)
    c.polygon([(64, 28), (92, 37), (89, 70), (64, 98), (39, 70), (36, 37)], steel)
    c.polygon([(64, 28), (92, 37), (89, 70), (64, 98)], light)
    c.png(os.path.join(ICONS, "Module_Armor.png"))

    c = Canvas(128, 128, ss=3)
    tile(c, rgb(52, 62, 78))
    c.polygon(star(64, 64, 44, 32, 8), steel)
    c.circle(64, 64, 30, steel)
    c.circle(64, 64, 14, dark)
    c.png(os.path.join(ICONS, "Module_Engine.png"))

    c = Canvas(128, 128, ss=3)
    tile(c, rgb(52, 62, 78))
    for k in range(3):
        blade = ellipse(64, 38, 12, 26, 32)
        c.polygon(rotated(blade, 64, 64, 2 * math.pi * k / 3), rgb(200, 160, 70))
    c.circle(64, 64, 11, dark)
    c.png(os.path.join(ICONS, "Module_Tracks.png"))

    c = Canvas(96, 96)
    for k in range(12):
        shade = 60 + 16 * k
        a = 2 * math.pi * k / 12
        c.ring(48, 48, 30, 42, a + 0.06, a + 2 * math.pi / 12 - 0.06, rgb(min(255, shade), min(255, shade + 20), 255,
                                                                          60 + 16 * k))
    c.png(os.path.join(ICONS, "WaitingIndicator.png"))

    for name, coat in (("tutorCharacterMan", rgb(40, 70, 130)), ("tutorCharacter", rgb(120, 50, 80))):
        c = Canvas(150, 200, ss=2)
        c.polygon(rounded(6, 6, 144, 194, 16), rgb(190, 215, 235))
        c.polygon([(20, 194), (28, 130), (75, 112), (122, 130), (130, 194)], coat)
        c.polygon([(60, 118), (75, 150), (90, 118)], rgb(240, 240, 240))
        c.circle(75, 82, 34, rgb(236, 196, 160))
        c.polygon([(36, 66), (44, 40), (75, 30), (106, 40), (114, 66), (75, 56)], rgb(25, 35, 60))
        c.rect(40, 60, 110, 66, rgb(230, 190, 60))
        c.circle(62, 84, 4, rgb(40, 40, 40))
        c.circle(88, 84, 4, rgb(40, 40, 40))
        c.png(os.path.join(ICONS, name + ".png"))

        # The battle's tutor is a head and shoulders on the panel's grey-blue, with a radio headset: it sits
        # small beside its message over the sea.
        c = Canvas(120, 140, ss=2)
        c.polygon(rounded(0, 0, 120, 140, 12), rgb(70, 95, 125))
        c.polygon([(8, 140), (16, 104), (60, 90), (104, 104), (112, 140)], coat)
        c.polygon([(46, 94), (60, 122), (74, 94)], rgb(240, 240, 240))
        c.circle(60, 62, 30, rgb(236, 196, 160))
        c.polygon([(26, 50), (34, 24), (60, 16), (86, 24), (94, 50), (60, 42)], rgb(25, 35, 60))
        c.rect(30, 45, 90, 51, rgb(230, 190, 60))
        c.circle(49, 64, 3.5, rgb(40, 40, 40))
        c.circle(71, 64, 3.5, rgb(40, 40, 40))
        c.ring(60, 62, 31, 36, math.pi * 0.95, math.pi * 2.05, rgb(45, 45, 50))
        c.rect(22, 56, 32, 76, rgb(45, 45, 50))
        c.polygon([(28, 74), (32, 72), (50, 84), (48, 87)], rgb(45, 45, 50))
        c.png(os.path.join(ICONS, name + "_battle.png"))

    c = Canvas(48, 72)
    c.polygon([(24, 68), (46, 38), (33, 38), (33, 4), (15, 4), (15, 38), (2, 38)], rgb(150, 80, 0))
    c.polygon([(24, 61), (40, 42), (29, 42), (29, 8), (19, 8), (19, 42), (8, 42)], rgb(255, 160, 30))
    c.png(os.path.join(ICONS, "tutorialArrow.png"))

    splash()


def splash():
    w, h = 960, 540
    c = Canvas(w, h, ss=2, background=rgb(24, 40, 66))
    for i in range(12):
        shade = 24 + i * 5
        c.rect(0, i * 26, w, (i + 1) * 26, rgb(shade, 44 + i * 6, 76 + i * 8))
    c.rect(0, 312, w, h, rgb(18, 58, 104))
    for i in range(9):
        y = 330 + i * 24
        c.rect(0, y, w, y + 3, rgb(40, 92, 142))
    hull = [(250, 300), (720, 300), (690, 352), (290, 352)]
    c.polygon(hull, rgb(70, 78, 90))
    c.polygon([(720, 300), (760, 296), (700, 352), (690, 352)], rgb(56, 62, 72))
    c.rect(300, 292, 690, 300, rgb(160, 130, 90))
    c.rect(420, 236, 560, 292, rgb(150, 158, 168))
    c.rect(450, 196, 530, 236, rgb(175, 182, 190))
    c.rect(476, 150, 500, 196, rgb(90, 96, 104))
    c.rect(580, 270, 640, 292, rgb(110, 118, 128))
    c.rect(620, 276, 700, 284, rgb(60, 64, 70))
    c.rect(330, 270, 390, 292, rgb(110, 118, 128))
    c.rect(270, 276, 340, 284, rgb(60, 64, 70))
    c.png(os.path.join(ICONS, "splash.png"))


# --- maps from above ------------------------------------------------------------------------------------

def hull2d(points):
    points = sorted(set(points))
    if len(points) < 3:
        return points

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    return None


def minimaps():
    for n in range(1, 7):
        scene = "scnb_dr_map_%02d" % n
        with open(os.path.join(BUNDLES, scene, scene + ".scene.json")) as f:
            objects = json.load(f)["objects"]
        corner = find(find(objects, "Map")["children"], "MapCornerBL")
        x0, _, z0 = corner["position"]
        dx, _, dz = corner["children"][0]["position"]
        side = 256
        c = Canvas(side, side, ss=2, background=rgb(31, 82, 140))

        def at(x, z):
            return ((x - x0) / dx * side, (1 - (z - z0) / dz) * side)

        for island in find(objects, "Islands").get("children", []):
            px, _, pz = island.get("position", [0, 0, 0])
            for comp in island.get("components", []):
                if comp["type"] != "MeshCollider":
                    continue
                vertices = comp["fields"]["vertices"]
                low = min(v[1] for v in vertices)
                ring = hull2d([(v[0] + px, v[2] + pz) for v in vertices])
                base = hull2d([(v[0] + px, v[2] + pz) for v in vertices if v[1] <= low + 0.01]) or ring
                c.polygon([at(x, z) for x, z in base], rgb(196, 178, 120))
                top = [(v[0] + px, v[2] + pz) for v in vertices if v[1] > low + 0.01]
                if len(top) >= 3:
                    c.polygon([at(x, z) for x, z in hull2d(top)], rgb(104, 132, 76))
        c.png(os.path.join(ICONS, "Maps", "minimap_%s.png" % scene))


# --- ship models ----------------------------------------------------------------------------------------

class Model:
    def __init__(self):
        self.vertices, self.groups = [], []

    def box(self, material, x0, y0, z0, x1, y1, z1):
        self.prism(material, [(x0, z0), (x1, z0), (x1, z1), (x0, z1)], y0, y1)

    def prism(self, material, outline, y0, y1, top_scale=1.0, top_shift=0.0):
        """An outline of (x, z) going round counter-clockwise seen from above, raised from y0 to y1."""
        cx = sum(p[0] for p in outline) / len(outline)
        cz = sum(p[1] for p in outline) / len(outline)
        base = len(self.vertices) + 1
        for x, z in outline:
            self.vertices.append((x, y0, z))
        for x, z in outline:
            self.vertices.append((cx + (x - cx) * top_scale, y1, cz + (z - cz) * top_scale + top_shift))
        n = len(outline)
        faces = [[base + n + i for i in range(n)], [base + i for i in range(n)]]
        for i in range(n):
            j = (i + 1) % n
            faces.append([base + i, base + j, base + n + j, base + n + i])
        self.groups.append((material, [self.outward(face, (cx, (y0 + y1) / 2, cz)) for face in faces]))

    def outward(self, face, centre):
        """Winds a face of a convex part so that (b - a) x (c - a) points away from the part's centre."""
        a, b, c = (self.vertices[i - 1] for i in face[:3])
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        normal = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        mid = [sum(self.vertices[i - 1][k] for i in face) / len(face) for k in range(3)]
        out = sum(normal[k] * (mid[k] - centre[k]) for k in range(3))
        return face if out >= 0 else list(reversed(face))

    def write(self, name, materials, axes="x to starboard, y up, z to the bow"):
        os.makedirs(MODELS, exist_ok=True)
        with open(os.path.join(MODELS, name + ".mtl"), "w") as f:
            for key, (r, g, b) in materials.items():
                f.write("newmtl %s\nKd %.3f %.3f %.3f\n\n" % (key, r, g, b))
        with open(os.path.join(MODELS, name + ".obj"), "w") as f:
            f.write("# %s: %s\nmtllib %s.mtl\n" % (name, axes, name))
            for v in self.vertices:
                f.write("v %.3f %.3f %.3f\n" % v)
            for part, (material, faces) in enumerate(self.groups):
                f.write("o part_%d\nusemtl %s\n" % (part, material))
                for face in faces:
                    f.write("f " + " ".join(str(i) for i in face) + "\n")


def hull_outline(beam, length, bow, stern):
    """The deck's outline from above: a pointed bow and a rounded stern, counter-clockwise from above."""
    half, zb, zs = beam / 2, length / 2, -length / 2
    pts = [(0, zb)]
    for i in range(1, 6):
        t = i / 6
        pts.append((-half * math.sin(t * math.pi / 2), zb - bow * t))
    pts.append((-half, zs + stern))
    for i in range(1, 5):
        t = i / 5
        pts.append((-half * math.cos(t * math.pi / 2), zs + stern - stern * math.sin(t * math.pi / 2)))
    right = [(-x, z) for x, z in reversed(pts[1:])]
    outline = pts + right
    return list(reversed(outline))


def turret(model, z, y, size, barrels, facing=1):
    model.prism("turret", [(x * size, zz * size + z) for x, zz in ellipse(0, 0, 0.5, 0.55, 10)], y, y + size * 0.45,
                top_scale=0.85)
    for k in range(barrels):
        x = (k - (barrels - 1) / 2) * size * 0.22
        z0 = z + facing * size * 0.3
        z1 = z + facing * size * 1.5
        model.box("barrel", x - size * 0.05, y + size * 0.15, min(z0, z1), x + size * 0.05, y + size * 0.28,
                  max(z0, z1))


SHIPS = {
    # beam, length, turrets fore and aft (barrels), superstructure height, colours
    "Ship_01": dict(beam=8, length=30, fore=[1], aft=[1], tower=2.6,
                    hull=(0.36, 0.40, 0.46), deck=(0.62, 0.52, 0.38), works=(0.70, 0.73, 0.76)),
    "Ship_02": dict(beam=12, length=45, fore=[2, 2], aft=[2], tower=3.2,
                    hull=(0.30, 0.36, 0.30), deck=(0.58, 0.50, 0.36), works=(0.60, 0.66, 0.58)),
    "Ship_03": dict(beam=12, length=45, fore=[3], aft=[2, 2], tower=3.6,
                    hull=(0.22, 0.26, 0.36), deck=(0.55, 0.47, 0.35), works=(0.58, 0.62, 0.72)),
    "Ship_04": dict(beam=16, length=60, fore=[3, 3], aft=[3], tower=4.2,
                    hull=(0.40, 0.42, 0.44), deck=(0.60, 0.50, 0.34), works=(0.78, 0.78, 0.76)),
    "Ship_05": dict(beam=16, length=60, fore=[2, 3], aft=[3, 2], tower=4.6,
                    hull=(0.18, 0.20, 0.22), deck=(0.52, 0.44, 0.32), works=(0.50, 0.52, 0.56)),
    "Ship_06": dict(beam=8, length=30, fore=[2], aft=[], tower=2.4,
                    hull=(0.46, 0.30, 0.26), deck=(0.64, 0.54, 0.40), works=(0.82, 0.80, 0.74)),
    "Ship_17": dict(beam=8, length=30, fore=[1, 1], aft=[1], tower=2.8,
                    hull=(0.50, 0.42, 0.20), deck=(0.66, 0.56, 0.40), works=(0.86, 0.84, 0.70)),
}


def ships():
    for name, s in SHIPS.items():
        beam, length = s["beam"], s["length"]
        m = Model()
        outline = hull_outline(beam, length, bow=length * 0.3, stern=length * 0.08)
        freeboard = beam * 0.45
        # The hull narrows to the keel below the waterline.
        keel = [(x * 0.8, z * 0.8) for x, z in outline]
        m.prism("hull", keel, -freeboard * 0.35, freeboard * 0.55, top_scale=1.25)
        m.prism("deck", outline, freeboard * 0.55, freeboard * 0.6)
        deck = freeboard * 0.6
        tower = s["tower"] * beam / 8
        m.box("works", -beam * 0.28, deck, -length * 0.12, beam * 0.28, deck + tower, length * 0.1)
        m.box("works", -beam * 0.18, deck + tower, -length * 0.06, beam * 0.18, deck + tower * 1.6, length * 0.06)
        m.box("funnel", -beam * 0.1, deck + tower * 0.5, -length * 0.2, beam * 0.1, deck + tower * 1.9,
              -length * 0.13)
        size = beam * 0.42
        for i, barrels in enumerate(s["fore"]):
            z = length * 0.18 + i * size * 1.2
            turret(m, z, deck + (size * 0.3 if i == 1 else 0), size, barrels, 1)
        for i, barrels in enumerate(s["aft"]):
            z = -length * 0.26 - i * size * 1.2
            turret(m, z, deck + (size * 0.3 if i == 0 and len(s["aft"]) > 1 else 0), size, barrels, -1)
        m.write(name, {"hull": s["hull"], "deck": s["deck"], "works": s["works"],
                       "funnel": (0.20, 0.20, 0.22), "turret": tuple(min(1, c * 0.9) for c in s["works"]),
                       "barrel": (0.25, 0.27, 0.30)})


# --- blob shadow receivers -------------------------------------------------------------------------------

# The surfaces drawn a second time with the props' blob shadows: (half width, half length, height) of each.
RECEIVERS = {
    "SeaSurface": (750, 750, 0.0),
    "PierDeck": (2, 4, 1.5),
}


def shadow_receivers():
    for name, (half_x, half_z, y) in RECEIVERS.items():
        m = Model()
        m.vertices += [(-half_x, y, -half_z), (-half_x, y, half_z), (half_x, y, half_z), (half_x, y, -half_z)]
        # Wound so that the face looks up.
        m.groups.append(("surface", [[1, 2, 3, 4]]))
        m.write(name, {"surface": (0.5, 0.5, 0.5)}, axes="a flat surface facing up, y up")


if __name__ == "__main__":
    ships()
    shadow_receivers()
    minimaps()
    icons()
