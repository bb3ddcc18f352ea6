#!/usr/bin/env python3
# Writes the profile tables 02, 08, 09, 12, 13 and 17..22 of this folder from the size
# lists of their standards, the rows of their tables as printed where we hold them, and
# the exact section geometry (see README-data.md).
# Run from anywhere: python3 derive_tables.py  (standard library only).

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = "Name,B,H,t,s,r1,r2,A,Jy,Jz,P,Wy,Wz,y0,z0"
STEEL_KG_PER_M_PER_CM2 = 0.785  # 7.85 t/m3: 1 cm2 of section weighs 0.785 kg per metre


# ---------------------------------------------------------------------------
# Plane sections built from signed rectangles and quarter disks (lengths in mm)

class Section:
    def __init__(self):
        self.parts = []

    def rect(self, x0, x1, y0, y1, sign=1):
        self.parts.append(("rect", sign, x0, x1, y0, y1))
        return self

    def quarter_disk(self, cx, cy, radius, qx, qy, sign=1):
        self.parts.append(("disk", sign, cx, cy, radius, qx, qy))
        return self

    def fillet(self, x, y, radius, qx, qy, sign=1):
        """The radius x radius square at corner (x, y) towards (qx, qy), less the
        quarter disk centred on its far corner: a root fillet (sign +1) or the
        material a rounded edge removes (sign -1)."""
        x1, y1 = x + qx * radius, y + qy * radius
        self.rect(min(x, x1), max(x, x1), min(y, y1), max(y, y1), sign)
        self.quarter_disk(x1, y1, radius, -qx, -qy, -sign)
        return self

    def subtract(self, other):
        self.parts += [(p[0], -p[1]) + p[2:] for p in other.parts]
        return self

    def properties(self):
        """Area, centroid (xc, yc) and second moments about the centroidal axes
        parallel to x (Ix = integral of y^2) and to y (Iy)."""
        area = sx = sy = ixx = iyy = 0.0
        for p in self.parts:
            if p[0] == "rect":
                _, s, x0, x1, y0, y1 = p
                a = (x1 - x0) * (y1 - y0)
                area += s * a
                sx += s * a * (y0 + y1) / 2
                sy += s * a * (x0 + x1) / 2
                ixx += s * (x1 - x0) * (y1 ** 3 - y0 ** 3) / 3
                iyy += s * (y1 - y0) * (x1 ** 3 - x0 ** 3) / 3
            else:
                _, s, cx, cy, r, qx, qy = p
                a = math.pi * r * r / 4
                d = 4 * r / (3 * math.pi)
                xc, yc = cx + qx * d, cy + qy * d
                own = (math.pi / 16 - 4 / (9 * math.pi)) * r ** 4
                area += s * a
                sx += s * a * yc
                sy += s * a * xc
                ixx += s * (own + a * yc * yc)
                iyy += s * (own + a * xc * xc)
        xc, yc = sy / area, sx / area
        return {"A": area, "xc": xc, "yc": yc,
                "Ix": ixx - area * yc * yc, "Iy": iyy - area * xc * xc}


def equal_angle(b, t, root, toe):
    """Leg b along x and y from the corner at the origin, thickness t."""
    s = Section().rect(0, b, 0, t).rect(0, t, t, b)
    s.fillet(t, t, root, 1, 1)
    s.fillet(b, t, toe, -1, -1, -1)
    s.fillet(t, b, toe, -1, -1, -1)
    return s.properties()


def tee(height, b, web, flange, root):
    """Flange b x flange on y in [0, flange] (y = 0 is its outer face), web down to y = height."""
    s = Section().rect(-b / 2, b / 2, 0, flange).rect(-web / 2, web / 2, flange, height)
    s.fillet(web / 2, flange, root, 1, 1)
    s.fillet(-web / 2, flange, root, -1, 1)
    return s.properties()


def rounded_rect(width, height, radius):
    s = Section().rect(-width / 2, width / 2, -height / 2, height / 2)
    if radius > 0:
        for qx in (-1, 1):
            for qy in (-1, 1):
                s.fillet(qx * width / 2, qy * height / 2, radius, -qx, -qy, -1)
    return s


def hollow_rect(width, height, wall, inner_radius, outer_radius):
    outer = rounded_rect(width, height, outer_radius)
    outer.subtract(rounded_rect(width - 2 * wall, height - 2 * wall, inner_radius))
    return outer.properties()


# ---------------------------------------------------------------------------
# Number and name text

def sig(x, digits=5):
    if x == 0:
        return 0.0
    return round(x, digits - 1 - int(math.floor(math.log10(abs(x)))))


def num(x):
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def dim(x):
    return num(x)


def write_table(number, rows):
    path = os.path.join(HERE, "%02d.csv" % number)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER + "\n")
        for r in rows:
            f.write(",".join([r[0]] + [num(v) for v in r[1:]]) + "\n")
    return path


# ---------------------------------------------------------------------------
# Family 2: equal-leg angles, GOST 8509-93

# Root radius R and toe radius r (mm) of each leg width.
ANGLE_RADII = {
    20: (3.5, 1.2), 25: (3.5, 1.2), 28: (4, 1.3), 30: (4, 1.3), 32: (4.5, 1.5),
    35: (4.5, 1.5), 40: (5, 1.7), 45: (5, 1.7), 50: (5.5, 1.8), 56: (6, 2),
    60: (7, 2.3), 63: (7, 2.3), 65: (7.5, 2.5), 70: (8, 2.7), 75: (9, 3),
    80: (9, 3), 90: (10, 3.3), 100: (12, 4), 110: (12, 4), 120: (12, 4),
    125: (14, 4.6), 140: (14, 4.6), 150: (14, 4.6), 160: (16, 5.3), 180: (16, 5.3),
    200: (18, 6), 220: (21, 7), 250: (24, 8),
}

# Thicknesses of each leg width, in the order of the standard's table.
ANGLE_SIZES = [
    (20, [3, 4]), (25, [3, 4, 5]), (28, [3]), (30, [3, 4, 5]), (32, [3, 4]),
    (35, [3, 4, 5]), (40, [3, 4, 5, 6]), (45, [3, 4, 5, 6]), (50, [3, 4, 5, 6, 7, 8]),
    (56, [4, 5]), (60, [4, 5, 6, 8, 10]), (63, [4, 5, 6]), (65, [6, 8]),
    (70, [4.5, 5, 6, 7, 8, 10]), (75, [5, 6, 7, 8, 9]), (80, [5.5, 6, 7, 8, 10, 12]),
    (90, [6, 7, 8, 9, 10, 12]), (100, [6.5, 7, 8, 10, 12, 14, 15, 16]), (110, [7, 8]),
    (120, [8, 10, 12, 15]), (125, [8, 9, 10, 12, 14, 16]), (140, [9, 10, 12]),
    (150, [10, 12, 15, 18]), (160, [10, 11, 12, 14, 16, 18, 20]), (180, [11, 12, 15, 18, 20]),
    (200, [12, 13, 14, 16, 20, 24, 25, 30]), (220, [14, 16]),
    (250, [16, 17, 18, 20, 22, 25, 28, 30, 35]),
]

# Area (cm2) and Ix (cm4) as printed in the standard's table, where we hold them.
ANGLE_PRINTED = {
    (20, 3): (1.13, 0.40), (20, 4): (1.46, 0.50), (25, 3): (1.43, 0.81),
    (25, 4): (1.86, 1.03), (28, 3): (1.62, 1.16), (30, 3): (1.74, 1.45),
    (30, 4): (2.27, 1.84), (32, 3): (1.86, 1.77), (32, 4): (2.43, 2.26),
    (35, 3): (2.04, 2.35), (35, 4): (2.67, 3.01), (35, 5): (3.28, 3.61),
    (40, 3): (2.35, 3.55), (40, 4): (3.08, 4.58), (40, 5): (3.79, 5.53),
    (45, 3): (2.65, 5.13), (45, 4): (3.48, 6.63), (45, 5): (4.29, 8.03),
    (50, 3): (2.96, 7.11), (50, 4): (3.89, 9.21), (50, 5): (4.80, 11.20),
    (50, 6): (5.69, 13.07), (56, 4): (4.38, 13.10), (56, 5): (5.41, 15.97),
    (63, 4): (4.96, 18.86), (63, 5): (6.13, 23.10), (63, 6): (7.28, 27.06),
    (70, 4.5): (6.20, 29.04), (70, 5): (6.86, 31.94), (70, 6): (8.15, 37.58),
    (70, 7): (9.42, 42.98), (70, 8): (10.67, 48.16), (75, 5): (7.39, 39.53),
    (75, 6): (8.78, 46.57), (75, 7): (10.15, 53.34), (75, 8): (11.50, 59.84),
    (75, 9): (12.83, 66.10), (80, 5.5): (8.63, 52.68), (80, 6): (9.38, 56.97),
    (80, 7): (10.85, 65.31), (80, 8): (12.30, 73.36), (90, 6): (10.61, 82.10),
    (90, 7): (12.28, 94.30), (90, 8): (13.93, 106.11), (90, 9): (15.60, 118.00),
    (100, 6.5): (12.82, 122.10), (100, 7): (13.75, 130.59), (100, 8): (15.60, 147.19),
    (100, 10): (19.24, 178.95), (100, 12): (22.80, 208.90), (100, 14): (26.28, 237.15),
    (100, 16): (29.68, 263.82), (110, 7): (15.15, 175.61), (110, 8): (17.20, 198.17),
    (125, 8): (19.69, 294.36), (125, 9): (22.00, 327.48), (125, 10): (24.33, 359.82),
    (125, 12): (28.89, 422.23), (125, 14): (33.37, 481.76), (125, 16): (37.77, 538.56),
    (140, 9): (24.72, 465.72), (140, 10): (27.33, 512.29), (140, 12): (32.49, 602.49),
    (160, 10): (31.43, 774.24), (160, 11): (34.42, 844.21), (160, 12): (37.39, 912.89),
    (160, 14): (43.57, 1046.47), (160, 16): (49.07, 1175.19), (160, 18): (54.79, 1290.24),
    (160, 20): (60.40, 1418.85), (180, 11): (38.80, 1216.44), (180, 12): (42.19, 1316.62),
    (200, 12): (47.10, 1822.78), (200, 13): (50.85, 1960.77), (200, 14): (54.60, 2097.00),
    (200, 16): (61.98, 2362.57), (200, 20): (76.54, 2871.47), (200, 25): (94.29, 3466.21),
    (200, 30): (111.54, 4019.60), (220, 14): (60.38, 2814.36), (220, 16): (68.58, 3175.44),
    (250, 16): (78.40, 4717.10), (250, 18): (87.72, 5247.24), (250, 20): (96.96, 5764.87),
    (250, 22): (106.12, 6270.32), (250, 25): (119.71, 7006.39), (250, 28): (133.12, 7716.86),
    (250, 30): (141.96, 8176.82), (250, 35): (163.71, 9281.05),
}

# A printed value is kept when it agrees with the nominal geometry within this share;
# beyond it the printed value is a misprint and the geometry is used.
PRINTED_TOLERANCE = 0.005


def angle_rows(report):
    rows = []
    for b, thicknesses in ANGLE_SIZES:
        root, toe = ANGLE_RADII[b]
        for t in thicknesses:
            g = equal_angle(b, t, root, toe)
            area, ix = round(g["A"] / 100, 2), round(g["Ix"] / 1e4, 2)
            printed = ANGLE_PRINTED.get((b, t))
            if printed:
                pa, pi = printed
                if abs(pa - g["A"] / 100) <= PRINTED_TOLERANCE * pa and \
                        abs(pi - g["Ix"] / 1e4) <= PRINTED_TOLERANCE * pi:
                    area, ix = pa, pi
                else:
                    report.append("L%sx%s: printed A %s Ix %s, geometry A %s Ix %s" %
                                  (dim(b), dim(t), pa, pi, area, ix))
            else:
                report.append("L%sx%s: from geometry, A %s Ix %s" % (dim(b), dim(t), area, ix))
            z0 = round(g["yc"] / 10, 2)                  # cm, as the standard prints it
            w = sig(ix / (b / 10 - z0), 4)
            mass = round(area * STEEL_KG_PER_M_PER_CM2, 2)  # kg/m
            rows.append(["L%sx%s" % (dim(b), dim(t)), b, b, t, t, root, toe,
                         area, ix, ix, round(mass / 100, 6), w, w, round(z0 * 10, 1), round(z0 * 10, 1)])
    return rows


# ---------------------------------------------------------------------------
# Families 8 and 9: T-sections cut along the middle of the web of GOST 26020-83 beams
# (h, b, s, t, r in mm as the beam standard gives them)

COLUMN_BEAMS = [  # K beams
    ("10", "1", 195, 200, 6.5, 10, 13), ("10", "2", 198, 200, 7, 11.5, 13),
    ("11.5", "1", 227, 240, 7, 10.5, 14),
    ("13", "1", 255, 260, 8, 12, 16), ("13", "2", 258, 260, 9, 13.5, 16),
    ("13", "3", 262, 260, 10, 15.5, 16),
    ("15", "1", 296, 300, 9, 13.5, 18), ("15", "2", 300, 300, 10, 15.5, 18),
    ("15", "3", 304, 300, 11.5, 17.5, 18),
    ("17.5", "1", 343, 350, 10, 15, 20), ("17.5", "2", 348, 350, 11, 17.5, 20),
    ("17.5", "3", 353, 350, 13, 20, 20),
    ("20", "1", 393, 400, 11, 16.5, 22), ("20", "2", 400, 400, 13, 20, 22),
]

WIDE_BEAMS = [  # Sh beams
    ("13", "1", 251, 180, 7, 10, 16), ("13", "2", 255, 180, 7.5, 12, 16),
    ("15", "1", 291, 200, 8, 11, 18), ("15", "2", 295, 200, 8.5, 13, 18),
    ("15", "3", 299, 200, 9, 15, 18),
    ("17.5", "1", 338, 250, 9.5, 12.5, 20), ("17.5", "2", 341, 250, 10, 14, 20),
    ("17.5", "3", 345, 250, 10.5, 16, 20),
    ("20", "1", 388, 300, 9.5, 14, 22), ("20", "2", 392, 300, 11.5, 16, 22),
    ("20", "3", 396, 300, 12.5, 18, 22),
    ("25", "1", 484, 300, 11, 15, 26), ("25", "2", 489, 300, 14.5, 17.5, 26),
    ("25", "3", 495, 300, 15.5, 20.5, 26), ("25", "4", 501, 300, 16.5, 23.5, 26),
    ("30", "1", 580, 320, 12, 17, 28), ("30", "2", 587, 320, 16, 20.5, 28),
    ("30", "3", 595, 320, 18, 24.5, 28), ("30", "4", 603, 320, 20, 28.5, 28),
]


def tee_rows(beams, mark):
    rows = []
    for number, index, h, b, s, t, r in beams:
        height = h / 2
        g = tee(height, b, s, t, r)
        area = g["A"] / 100
        jy, jz = g["Ix"] / 1e4, g["Iy"] / 1e4
        z0 = g["yc"]
        wy = jy / (max(z0, height - z0) / 10)
        wz = jz / (b / 20)
        rows.append([number + mark + index, b, height, t, s, r, 0,
                     sig(area), sig(jy), sig(jz), sig(area * STEEL_KG_PER_M_PER_CM2 / 100),
                     sig(wy), sig(wz), 0, sig(z0)])
    return rows


# ---------------------------------------------------------------------------
# Tubes: each entry (H, B, [walls]); B == H for square tubes

def bent_profile_radii(t):
    """Inner and outer corner radius of bent closed welded profiles (GOST 30245)."""
    if t <= 6:
        return t, 2 * t
    if t <= 10:
        return 1.5 * t, 2.5 * t
    return 2 * t, 3 * t


def rolled_tube_radii(t):
    """GOST 8639-68 / 8645-68: section values for an outer radius of 1.5 walls."""
    return 0.5 * t, 1.5 * t


def sharp_radii(t):
    return 0.0, 0.0


def tube_rows(sizes, radii, mass_per_cm, square, printed=None, report=None, label=""):
    """One row per size; a size of `printed` takes the standard's own values."""
    rows = []
    for h, b, walls in sizes:
        for t in walls:
            r_in, r_out = radii(t)
            g = hollow_rect(b, h, t, r_in, r_out)
            area = g["A"] / 100
            jy, jz = g["Ix"] / 1e4, g["Iy"] / 1e4  # y parallel to B (bending in the height)
            name = "Тр%sx%s" % (dim(h), dim(t)) if square else "Тр%sx%sx%s" % (dim(h), dim(b), dim(t))
            values = [sig(area), sig(jy), sig(jz), None, sig(jy / (h / 20)), sig(jz / (b / 20))]
            if printed and (h, b, t) in printed:
                values = printed_values(printed[(h, b, t)], h, b)
                if report is not None:
                    report.append((label, name, values, (area, jy, jz)))
            else:
                mass = area * STEEL_KG_PER_M_PER_CM2
                values[3] = sig(mass / 100 if mass_per_cm else mass)
            a, p_jy, p_jz, mass, wy, wz = values
            rows.append([name, b, h, t, t, r_in, r_out, a, p_jy, p_jz, mass, wy, wz, 0, 0])
    return rows


def printed_values(printed, h, b):
    """A, Jy, Jz, P, Wy, Wz of a printed row; a section modulus the table lacks is the
    printed moment over half the side, to four significant digits."""
    area, mass, jy, jz, wy, wz = printed
    if wy is None:
        wy = sig(jy / (h / 20), 4)
    if wz is None:
        wz = sig(jz / (b / 20), 4)
    return [area, jy, jz, mass, wy, wz]


def square(sizes):
    return [(a, a, walls) for a, walls in sizes]


GOST_30245_94_SQUARE = square([
    (50, [2, 3, 4]), (60, [2, 3, 4, 5]), (70, [3, 4, 5]), (80, [3, 4, 5, 6]),
    (90, [3, 4, 5, 6]), (100, [3, 4, 5, 6, 7, 8]), (120, [4, 5, 6, 7, 8]),
    (140, [4, 5, 6, 7, 8]), (160, [4, 5, 6, 7, 8]), (180, [5, 6, 7, 8, 10]),
    (200, [6, 8, 10, 12, 14]), (250, [6, 8, 10, 12, 14]), (300, [6, 8, 10, 12, 14]),
])

GOST_30245_94_RECT = [
    (60, 40, [2, 3, 4, 5]), (80, 40, [2, 3, 4, 5]), (80, 60, [3, 4, 5, 6]),
    (100, 50, [3, 4, 5, 6]), (100, 60, [3, 4, 5, 6]), (120, 60, [3, 4, 5, 6]),
    (120, 80, [3, 4, 5, 6, 7]), (140, 100, [4, 5, 6, 7]), (160, 80, [4, 5, 6, 7]),
    (160, 120, [4, 5, 6, 7, 8]), (180, 100, [4, 5, 6, 7, 8]), (180, 140, [4, 5, 6, 7, 8]),
    (200, 100, [4, 5, 6, 7, 8]), (200, 160, [5, 6, 7, 8, 10]), (240, 160, [6, 8, 10, 12]),
    (300, 200, [6, 8, 10, 12]), (400, 200, [10, 12, 14]),
]

GOST_12336_66_SQUARE = square([
    (63, [3, 4, 5]), (70, [3, 4, 5, 6]), (80, [3, 4, 5, 6]), (90, [3, 4, 5, 6]),
    (100, [3, 4, 5, 6, 7, 8]), (110, [3, 4, 5, 6, 7, 8]), (125, [4, 5, 6, 7, 8]),
    (140, [4, 5, 6, 7, 8]), (160, [4, 5, 6, 7, 8]), (180, [4, 5, 6, 7, 8]),
    (200, [4, 5, 6, 7, 8]),
])

GOST_12336_66_RECT = [
    (63, 32, [2, 2.5, 3]), (63, 40, [2, 2.5, 3, 4]), (80, 40, [2.5, 3, 4]),
    (80, 50, [2.5, 3, 4, 5]), (100, 50, [3, 4, 5]), (100, 63, [3, 4, 5, 6]),
    (100, 80, [3, 4, 5, 6]), (125, 63, [3, 4, 5, 6]), (125, 80, [3, 4, 5, 6]),
    (140, 80, [4, 5, 6, 7]), (140, 100, [4, 5, 6, 7]), (160, 80, [4, 5, 6, 7]),
    (160, 100, [4, 5, 6, 7, 8]), (160, 125, [4, 5, 6, 7, 8]), (180, 100, [4, 5, 6, 7, 8]),
    (180, 125, [4, 5, 6, 7, 8]), (200, 100, [4, 5, 6, 7, 8]), (200, 160, [5, 6, 7, 8]),
    (250, 125, [5, 6, 7, 8]), (250, 160, [6, 7, 8]), (250, 180, [6, 7, 8]),
]

# The TU's complete table.
TU_36_2287_80_SQUARE = square([
    (80, [3, 4, 5, 6]), (100, [3, 4, 5, 6]), (120, [3, 4, 5, 6]), (140, [4, 5, 6, 7, 8]),
    (160, [4, 5, 6, 7, 8]), (180, [5, 6, 7, 8]),
])

# The first five sizes (19 rows) are the TU's table as far as it is at hand; the rest is
# chosen in its range.
TU_2287_80_RECT = [
    (100, 60, [3, 4, 5, 6]), (120, 80, [3, 4, 5, 6]), (140, 60, [4, 5, 6]),
    (140, 100, [4, 5, 6, 7]), (160, 80, [4, 5, 6, 7]), (160, 120, [4, 5, 6, 7, 8]),
    (180, 100, [4, 5, 6, 7, 8]), (180, 140, [4, 5, 6, 7, 8]), (200, 160, [4, 5, 6, 7, 8]),
]

GOST_8639_68 = square([
    (10, [1, 1.5]), (12, [1, 1.5]), (14, [1, 1.5, 2]), (15, [1, 1.5, 2]),
    (16, [1, 1.5, 2]), (18, [1, 1.5, 2]), (20, [1, 1.5, 2, 2.5]),
    (25, [1, 1.5, 2, 2.5, 3]), (30, [1, 1.5, 2, 2.5, 3, 4]), (35, [1.5, 2, 2.5, 3, 4]),
    (40, [1.5, 2, 2.5, 3, 4, 5]), (42, [2, 2.5, 3, 4, 5]), (50, [2, 2.5, 3, 4, 5, 6]),
    (60, [2.5, 3, 4, 5, 6]), (70, [3, 4, 5, 6]), (80, [3, 4, 5, 6, 7, 8]),
    (90, [3, 4, 5, 6, 7, 8]), (100, [4, 5, 6, 7, 8]), (110, [5, 6, 8]),
    (120, [5, 6, 8, 10]), (140, [6, 8, 10, 12]), (150, [8, 10]), (180, [8, 10, 12, 14]),
])

GOST_8645_68_MAIN = [
    (15, 10, [1, 1.5, 2]), (20, 10, [1, 1.5, 2]), (20, 15, [1, 1.5, 2, 2.5]),
    (25, 10, [1, 1.5, 2, 2.5]), (25, 15, [1, 1.5, 2, 2.5]), (30, 10, [1, 1.5, 2, 2.5, 3]),
    (30, 15, [1, 1.5, 2, 2.5, 3]), (30, 20, [1, 1.5, 2, 2.5, 3]),
    (35, 15, [1.5, 2, 2.5, 3, 3.5]), (35, 20, [1.5, 2, 2.5, 3, 3.5]),
    (35, 25, [1.5, 2, 2.5, 3, 3.5]), (40, 15, [2.5]), (40, 20, [2, 2.5, 3, 3.5, 4]),
    (40, 25, [2, 2.5, 3, 3.5, 4]), (40, 30, [2, 2.5, 3, 3.5, 4]),
    (45, 30, [1.5, 2, 2.5, 3, 3.5, 4]), (50, 25, [1.5, 2, 2.5, 3, 3.5, 4]),
    (50, 30, [1.5, 2, 2.5, 3, 3.5, 4, 5]), (50, 35, [2, 2.5, 3, 3.5, 4, 5]),
    (50, 40, [2, 2.5, 3, 3.5, 4, 5]), (60, 30, [2, 2.5, 3, 3.5, 4, 5]),
    (60, 40, [2, 2.5, 3, 3.5, 4, 5, 6]), (70, 30, [2.5, 3, 3.5, 4, 5]),
    (70, 40, [2.5, 3, 3.5, 4, 5, 6]), (70, 50, [2.5, 3, 3.5, 4, 5, 6]),
    (80, 40, [3, 3.5, 4, 5, 6]), (80, 50, [3, 3.5, 4, 5, 6]), (80, 60, [3, 3.5, 4, 5, 6, 7, 8]),
    (90, 40, [3, 4, 5, 6]), (90, 60, [3, 4, 5, 6, 7, 8]), (100, 40, [3, 4, 5, 6]),
    (100, 50, [3, 4, 5, 6, 7, 8]), (100, 60, [3, 4, 5, 6, 7, 8]), (100, 80, [4, 5, 6, 7, 8]),
    (110, 80, [4, 5, 6, 7, 8]), (120, 40, [4, 5, 6, 7]), (120, 60, [4, 5, 6, 7, 8]),
    (120, 80, [4, 5, 6, 7, 8]), (120, 100, [5, 6, 7, 8]), (140, 80, [4, 5, 6, 7, 8]), (140, 100, [4, 5, 6, 7, 8]),
    (150, 100, [5, 6, 7, 8, 10]), (160, 80, [5, 6, 7, 8]), (160, 120, [5, 6, 7, 8, 10]), (180, 100, [6, 7, 8, 10, 12]),
    (180, 150, [6, 7, 8, 10, 12, 14]),
]

GOST_8645_68_SPECIAL = [
    (28, 25, [1.5, 2, 2.5]), (40, 25, [1.5]), (40, 28, [1.5, 2, 2.5]), (70, 50, [7]),
    (90, 50, [3]), (140, 60, [3]), (150, 60, [7]), (160, 130, [8]), (180, 145, [20]),
    (190, 120, [12]), (196, 170, [18]), (200, 120, [8]), (230, 100, [8]),
]

# ---------------------------------------------------------------------------
# Rows of the standards' own tables as printed, where we hold them:
# (H, B, wall) -> (A cm2, mass kg/m, Jy cm4, Jz cm4, Wy cm3, Wz cm3), Jy the larger
# moment (bending in the height H); None where the table prints no modulus.

# TU 36-2287-80, square: the complete table (sharp-cornered values, no moduli).
TU_36_2287_80_SQUARE_PRINTED = {
    (80, 80, 3): (9.24, 7.26, 91.4, 91.4, None, None),
    (80, 80, 4): (12.16, 9.54, 117.3, 117.3, None, None),
    (80, 80, 5): (15, 11.77, 141.2, 141.2, None, None),
    (80, 80, 6): (17.76, 13.94, 163.1, 163.1, None, None),
    (100, 100, 3): (11.64, 9.13, 182.7, 182.7, None, None),
    (100, 100, 4): (15.36, 12.05, 236.3, 236.3, None, None),
    (100, 100, 5): (19, 14.92, 286.5, 286.5, None, None),
    (100, 100, 6): (22.56, 17.71, 333.5, 333.5, None, None),
    (120, 120, 3): (14.04, 11.02, 320.5, 320.5, None, None),
    (120, 120, 4): (18.56, 14.57, 416.7, 416.7, None, None),
    (120, 120, 5): (23, 18.06, 507.9, 507.9, None, None),
    (120, 120, 6): (27.36, 21.48, 594.2, 594.2, None, None),
    (140, 140, 4): (21.76, 17.08, 671.3, 671.3, None, None),
    (140, 140, 5): (27, 21.19, 821.2, 821.2, None, None),
    (140, 140, 6): (32.16, 25.24, 964.3, 964.3, None, None),
    (140, 140, 7): (37.24, 29.23, 1100.9, 1100.9, None, None),
    (140, 140, 8): (42.24, 33.16, 1231.1, 1231.1, None, None),
    (160, 160, 4): (24.96, 19.6, 1013, 1013, None, None),
    (160, 160, 5): (31, 24.33, 1242.5, 1242.5, None, None),
    (160, 160, 6): (36.96, 29.01, 1463.1, 1463.1, None, None),
    (160, 160, 7): (42.84, 33.63, 1647.9, 1647.9, None, None),
    (160, 160, 8): (48.64, 38.18, 1878.1, 1878.1, None, None),
    (180, 180, 5): (35, 27.47, 1787.9, 1787.9, None, None),
    (180, 180, 6): (41.76, 32.78, 2109.7, 2109.7, None, None),
    (180, 180, 7): (48.44, 38.02, 2420.2, 2420.2, None, None),
    (180, 180, 8): (55.04, 43.21, 2719.7, 2719.7, None, None),
}

# The rectangular tubes' table, first page (sharp-cornered values).
TU_2287_80_RECT_PRINTED = {
    (100, 60, 3): (9.24, 7.25, 126.2, 56.6, 25.2, 18.9),
    (100, 60, 4): (12.16, 9.55, 162.6, 72.2, 32.5, 24.1),
    (100, 60, 5): (15, 11.78, 196.2, 86.2, 39.2, 28.7),
    (100, 60, 6): (17.76, 13.94, 227.4, 99, 45.5, 33),
    (120, 80, 3): (11.64, 9.14, 238.4, 127, 39.7, 31.7),
    (120, 80, 4): (15.36, 12.06, 309, 164, 51.5, 41),
    (120, 80, 5): (19, 14.92, 375.6, 198, 62.6, 49.5),
    (120, 80, 6): (22.56, 17.71, 438.2, 229, 73, 57.2),
    (140, 60, 4): (15.36, 12.06, 375.3, 97.3, 53.6, 16.2),
    (140, 60, 5): (19, 14.92, 456.6, 117, 65.2, 39),
    (140, 60, 6): (22.56, 17.71, 533.1, 134, 76.2, 44.7),
    (140, 100, 4): (18.56, 14.57, 523.4, 310.1, 74.8, 62),
    (140, 100, 5): (23, 18.06, 638.9, 376.9, 91.3, 75.4),
    (140, 100, 6): (27.36, 21.48, 748.7, 439.7, 106.9, 88),
    (140, 100, 7): (31.64, 24.84, 835.1, 498.9, 121.8, 99.8),
    (160, 80, 4): (18.56, 14.57, 623.5, 210, 77.9, 52.5),
    (160, 80, 5): (23, 18.06, 761.9, 253.9, 95.2, 63.5),
    (160, 80, 6): (27.36, 21.48, 893.5, 294.9, 11.6, 73.7),
    (160, 80, 7): (31.64, 24.84, 1018.9, 332.9, 127.3, 83.2),
}

# GOST 8645-68: the main table's first 42 sizes (to 35x20x3), 40x15x2.5 and 120x40x7,
# and all 17 special sizes.
GOST_8645_68_PRINTED = {
    (15, 10, 1): (0.443, 0.348, 0.126, 0.065, 0.167, 0.131),
    (15, 10, 1.5): (0.621, 0.488, 0.16, 0.082, 0.214, 0.164),
    (15, 10, 2): (0.771, 0.605, 0.179, 0.089, 0.239, 0.179),
    (20, 10, 1): (0.543, 0.426, 0.261, 0.086, 0.261, 0.172),
    (20, 10, 1.5): (0.771, 0.605, 0.344, 0.109, 0.344, 0.218),
    (20, 10, 2): (0.971, 0.762, 0.398, 0.122, 0.398, 0.245),
    (20, 15, 1): (0.643, 0.505, 0.352, 0.224, 0.352, 0.298),
    (20, 15, 1.5): (0.921, 0.723, 0.472, 0.297, 0.472, 0.397),
    (20, 15, 2): (1.17, 0.919, 0.561, 0.35, 0.561, 0.466),
    (20, 15, 2.5): (1.39, 1.09, 0.62, 0.383, 0.62, 0.51),
    (25, 10, 1): (0.643, 0.505, 0.465, 0.106, 0.372, 0.212),
    (25, 10, 1.5): (0.921, 0.723, 0.623, 0.137, 0.499, 0.237),
    (25, 10, 2): (0.17, 0.919, 0.738, 0.155, 0.59, 0.31),
    (25, 10, 2.5): (1.39, 1.09, 0.813, 0.163, 0.65, 0.326),
    (25, 15, 1): (0.743, 0.583, 0.609, 0.273, 0.487, 0.364),
    (25, 15, 1.5): (1.07, 0.841, 0.831, 0.366, 0.665, 0.488),
    (25, 15, 2): (1.37, 1.08, 1.003, 0.435, 0.803, 0.58),
    (25, 15, 2.5): (1.64, 1.29, 1.13, 0.482, 0.904, 0.642),
    (30, 10, 1): (0.743, 0.583, 0.749, 0.126, 0.499, 0.253),
    (30, 10, 1.5): (1.07, 0.841, 1.02, 0.164, 0.679, 0.328),
    (30, 10, 2): (1.37, 1.08, 1.22, 0.188, 0.816, 0.375),
    (30, 10, 2.5): (1.64, 1.29, 1.37, 0.199, 0.915, 0.399),
    (30, 10, 3): (1.88, 1.48, 1.46, 0.201, 0.977, 0.402),
    (30, 15, 1): (0.843, 0.661, 0.959, 0.322, 0.639, 0.429),
    (30, 15, 1.5): (1.22, 0.959, 1.32, 0.435, 0.882, 0.58),
    (30, 15, 2): (1.57, 1.23, 1.62, 0.52, 1.08, 0.693),
    (30, 15, 2.5): (1.89, 1.48, 1.85, 0.58, 1.23, 0.774),
    (30, 15, 3): (2.18, 1.71, 2.01, 0.619, 1.34, 0.825),
    (30, 20, 1): (0.943, 0.74, 1.17, 0.623, 0.78, 0.623),
    (30, 20, 1.5): (1.37, 1.08, 1.63, 0.858, 1.08, 0.858),
    (30, 20, 2): (1.77, 1.39, 2.01, 1.05, 1.34, 1.05),
    (30, 20, 2.5): (2.14, 1.68, 2.32, 1.2, 1.55, 1.2),
    (30, 20, 3): (2.48, 1.95, 2.56, 1.31, 1.71, 1.31),
    (35, 15, 1.5): (1.37, 1.08, 1.97, 0.503, 1.12, 0.671),
    (35, 15, 2): (1.77, 1.39, 2.43, 0.605, 1.39, 0.807),
    (35, 15, 2.5): (2.14, 1.68, 2.8, 0.68, 1.6, 0.906),
    (35, 15, 3): (2.48, 1.95, 3.09, 0.73, 1.76, 0.972),
    (35, 15, 3.5): (2.8, 2.2, 3.3, 0.757, 1.88, 1.01),
    (35, 20, 1.5): (1.52, 1.19, 2.39, 0.987, 1.36, 0.987),
    (35, 20, 2): (1.97, 1.55, 2.97, 1.21, 1.7, 1.21),
    (35, 20, 2.5): (2.39, 1.88, 3.46, 1.39, 1.98, 1.39),
    (35, 20, 3): (2.78, 2.19, 3.86, 1.53, None, None),
    (40, 15, 2.5): (2.39, 1.88, 4.02, 0.778, 2.01, 1.04),
    (120, 40, 7): (19.6, 15.38, 289, 45.42, 48.18, 22.71),
    (28, 25, 1.5): (1.46, 1.15, 1.64, 1.37, 1.2, 1.1),
    (28, 25, 2): (1.89, 1.49, 2.03, 1.69, 1.45, 1.35),
    (28, 25, 2.5): (2.29, 1.8, 2.35, 1.96, 1.68, 1.56),
    (40, 25, 1.5): (1.82, 1.43, 3.9, 1.87, 1.95, 1.49),
    (40, 28, 1.5): (1.91, 1.5, 4.23, 2.43, 2.11, 1.73),
    (40, 28, 2): (2.49, 1.95, 5.34, 3.04, 2.67, 2.17),
    (40, 28, 2.5): (3.04, 2.39, 6.31, 3.57, 3.15, 2.55),
    (70, 50, 7): (14, 10.99, 80.65, 46.33, 23.04, 18.53),
    (90, 50, 3): (7.88, 6.19, 83.38, 33.2, 18.53, 13.28),
    (140, 60, 3): (11.48, 9.02, 281.8, 74.83, 40.26, 24.94),
    (150, 60, 7): (26.6, 20.88, 677.7, 152.7, 90.36, 50.9),
    (160, 130, 8): (42.74, 33.55, 1533, 1107, 191.6, 170.3),
    (180, 145, 20): (107.13, 84.1, 4131, 2891, 459, 398.9),
    (190, 120, 12): (66.17, 51.94, 2987, 1429, 314.5, 238.2),
    (196, 170, 18): (113.24, 88.99, 5594, 4443, 570.8, 522.8),
    (200, 120, 8): (47.54, 37.32, 2495, 1117, 249.5, 186.3),
    (230, 100, 8): (49.14, 38.57, 3138, 833.8, 272.8, 166.8),
}

PRINTED_FIELDS = ("A", "P", "Jy", "Jz", "Wy", "Wz")

# Misprints of those tables and the values used instead, each shown by the row's other
# values and its geometry: (table, size, field) -> (as printed, used).
MISPRINTS = [
    (GOST_8645_68_PRINTED, (25, 10, 2), "A", 0.17, 1.17),       # mass 0.919 = 1.17 x 0.785
    (GOST_8645_68_PRINTED, (25, 10, 1.5), "Wz", 0.237, 0.274),  # Jz / (B/2) = 0.137 / 0.5
    (TU_36_2287_80_SQUARE_PRINTED, (160, 160, 7), "Jy", 1647.9, 1674.9),  # geometry 1674.90
    (TU_36_2287_80_SQUARE_PRINTED, (160, 160, 7), "Jz", 1647.9, 1674.9),
    (TU_2287_80_RECT_PRINTED, (140, 100, 7), "Jy", 835.1, 853.1),  # Wy 121.8 = 853.1 / 7
    (TU_2287_80_RECT_PRINTED, (160, 80, 6), "Wy", 11.6, 111.7),    # Jy / (H/2) = 893.5 / 8
    (TU_2287_80_RECT_PRINTED, (140, 60, 4), "Wz", 16.2, 32.4),     # Jz / (B/2) = 97.3 / 3
]


def mend_misprints():
    for table, size, field, printed, used in MISPRINTS:
        values = list(table[size])
        i = PRINTED_FIELDS.index(field)
        assert values[i] == printed, (size, field, values[i])
        values[i] = used
        table[size] = tuple(values)


def agreement_report(rows):
    """How far the exact geometry of each printed size lies from its printed A, Jy, Jz."""
    lines, largest = [], {}
    for label, name, values, geometry in rows:
        for field, printed, exact in zip(("A", "Jy", "Jz"), (values[0], values[1], values[2]), geometry):
            share = (exact - printed) / printed
            key = (label, field)
            largest[key] = max(largest.get(key, 0.0), abs(share))
            if abs(share) > 0.006:
                lines.append("%s %s %s: printed %s, geometry %.4g (%+.1f %%)" %
                             (label, name, field, printed, exact, 100 * share))
    for (label, field), share in sorted(largest.items()):
        lines.append("%s: largest |geometry - printed| of %s %.2f %%" % (label, field, 100 * share))
    return lines


def main():
    report, printed = [], []
    mend_misprints()
    tables = {
        2: angle_rows(report),
        8: tee_rows(COLUMN_BEAMS, "KT"),
        9: tee_rows(WIDE_BEAMS, "ШТ"),
        12: tube_rows(GOST_30245_94_SQUARE, bent_profile_radii, True, True),
        13: tube_rows(GOST_30245_94_RECT, bent_profile_radii, True, False),
        17: tube_rows(GOST_12336_66_SQUARE, bent_profile_radii, False, True),
        18: tube_rows(TU_36_2287_80_SQUARE, sharp_radii, False, True,
                      TU_36_2287_80_SQUARE_PRINTED, printed, "18"),
        19: tube_rows(GOST_12336_66_RECT, bent_profile_radii, False, False),
        20: tube_rows(TU_2287_80_RECT, sharp_radii, False, False,
                      TU_2287_80_RECT_PRINTED, printed, "20"),
        21: tube_rows(GOST_8639_68, rolled_tube_radii, False, True),
        22: tube_rows(GOST_8645_68_MAIN + GOST_8645_68_SPECIAL, rolled_tube_radii, False, False,
                      GOST_8645_68_PRINTED, printed, "22"),
    }
    for number, rows in tables.items():
        write_table(number, rows)
        print("%02d: %d rows, %s .. %s" % (number, len(rows), rows[0][0], rows[-1][0]))
    for line in report + agreement_report(printed):
        print("  " + line)


if __name__ == "__main__":
    main()
