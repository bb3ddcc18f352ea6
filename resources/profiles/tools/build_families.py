#!/usr/bin/env python3
"""Builds the catalogue tables of the families that the GOST reference tables
cover (1, 3, 4, 5, 6, 7, 10, 11, 14, 15, 16) from those tables.

    build_families.py <reference-folder> <profiles-folder>

Tabulated values (dimensions, A, the two second moments, and mass and section
moduli where the table has them) are taken as the standard prints them; what a
table lacks (centroid distances, section moduli, mass) is computed from the
exact section geometry (see section.py and ../README.md). Run it by hand when a
reference table changes; the build uses the tables it writes, not this tool.
"""
import csv
import math
import os
import sys

sys.dont_write_bytecode = True

import section
from reference import SOURCES, numbers, read_table

COLUMNS = ['Name', 'B', 'H', 't', 's', 'r1', 'r2', 'A', 'Jy', 'Jz', 'P', 'Wy', 'Wz', 'y0', 'z0']
STEEL_KG_PER_M_PER_CM2 = 0.785  # density 7.85 g/cm³


def fmt(value):
    """Shortest text of a value rounded to 6 decimals (no float noise)."""
    value = round(value, 6)
    if value == int(value):
        return str(int(value))
    return repr(value)


def sig(value, digits=4):
    return float('%.*g' % (digits, value))


def size_text(mm):
    """A dimension in a size name: whole millimetres without a decimal point."""
    return fmt(mm)


def mass_per_m(area_cm2, decimals=2):
    return round(STEEL_KG_PER_M_PER_CM2 * area_cm2, decimals)


def per_cm(kg_per_m):
    """Families 1 to 14 carry the mass per length in kg per cm."""
    return kg_per_m / 100


def record(name, B, H, t, s, r1, r2, A, Jy, Jz, P, Wy, Wz, y0=0.0, z0=0.0):
    return dict(Name=name, B=B, H=H, t=t, s=s, r1=r1, r2=r2, A=A, Jy=Jy, Jz=Jz, P=P,
                Wy=sig(Wy), Wz=sig(Wz), y0=round(y0, 1), z0=round(z0, 1))


def check_geometry(name, props, A, Jy, Jz, tolerance=0.01):
    """The exact geometry must reproduce the tabulated values: a row whose
    dimensions and values disagree is a misprint to look at, not to ship."""
    for label, got, want in (('A', props.A, A), ('Jy', props.Ix, Jy), ('Jz', props.Iy, Jz)):
        if abs(got / want - 1) > tolerance:
            raise ValueError('%s: %s of the geometry %.4g, tabulated %.4g' % (name, label, got, want))


def moduli(props, Jy, Jz):
    """Section moduli of the tabulated second moments over the distances from
    the centroidal axes to the farthest fibres of the exact section (cm)."""
    cy = max(props.ymax - props.yc, props.yc - props.ymin)
    cz = max(props.xmax - props.xc, props.xc - props.xmin)
    return Jy / cy, Jz / cz


# ---- families --------------------------------------------------------------

def unequal_angles(rows):
    """GOST 8510-86. The standard prints second moments to 0.01 cm⁴; four rows
    of the reference carry unrounded geometric values and are rounded so."""
    out = []
    for r in rows:
        h, b, t, R, _, toe, A, Jx, Jy = numbers(r, 1, 9)
        Jx, Jy = round(Jx, 2), round(Jy, 2)
        p = section.angle(h, b, t, R, toe)
        name = 'L%sx%sx%s' % (size_text(h * 10), size_text(b * 10), size_text(t * 10))
        assert name == r[0].rstrip('*'), (name, r[0])
        check_geometry(name, p, A, Jx, Jy)
        Wy, Wz = moduli(p, Jx, Jy)
        out.append(record(name, b * 10, h * 10, t * 10, t * 10, R * 10, toe * 10, A, Jx, Jy,
                          per_cm(mass_per_m(p.A)), Wy, Wz, p.xc * 10, p.yc * 10))
    return out


def channels(rows, slope, suffix):
    """GOST 8240: channels with parallel (П) or sloped (10 %) flange faces.
    Numbers 16a and 18a carry the Latin letter a."""
    out = []
    for r in rows:
        v = numbers(r, 1, 6)
        h, b, s, t, R, toe = v
        A, Jx, Jy = [float(x) for x in r[-3:]]
        Jx, Jy = round(Jx, 2), round(Jy, 2)
        number = r[0].rstrip('ПУ').replace('а', 'a')
        assert number.replace('a', '') == size_text(h), (number, h)
        p = section.channel(h, b, s, t, R, toe, slope)
        check_geometry(r[0], p, A, Jx, Jy)
        Wy, Wz = moduli(p, Jx, Jy)
        out.append(record('Шв%s%s' % (number, suffix), b * 10, h * 10, t * 10, s * 10, R * 10,
                          toe * 10, A, Jx, Jy, per_cm(mass_per_m(p.A)), Wy, Wz, p.xc * 10))
    return out


def sloped_ibeams(rows):
    """GOST 8239-89 (table in mm, with mass and section moduli)."""
    out = []
    for r in rows:
        h, b, s, t, R, toe, A, P, Jx, Wx, _, _, Jy, Wy = numbers(r, 1, 14)
        check_geometry(r[0], section.ibeam(h / 10, b / 10, s / 10, t / 10, R / 10, toe / 10, 0.12), A, Jx, Jy)
        out.append(record('Дт%s' % r[0], b, h, t, s, R, toe, A, round(Jx), round(Jy, 2),
                          per_cm(P), Wx, Wy))
    return out


def parallel_ibeams(rows):
    """GOST 26020-83 series Б and Ш."""
    out = []
    for r in rows:
        h, b, s, t, R, _, _, A, Jx, Jy = numbers(r, 1, 10)
        p = section.ibeam(h, b, s, t, R)
        check_geometry(r[0], p, A, Jx, Jy)
        Wy, Wz = moduli(p, Jx, Jy)
        out.append(record(r[0], b * 10, h * 10, t * 10, s * 10, R * 10, 0, A, Jx, Jy,
                          per_cm(mass_per_m(p.A)), Wy, Wz))
    return out


def bent_channels(rows, dropped=()):
    """GOST 8278-83; r1 the inner bend radius, r2 the outer one (r1 + s). The
    standard prints second moments to 0.01 cm⁴."""
    out = []
    for r in rows:
        h, b, s, t, R, _, Ro, _, A, Jx, Jy = numbers(r, 1, 11)
        name = 'Шв%sx%sx%s' % (size_text(h * 10), size_text(b * 10), size_text(s * 10))
        assert name[2:] == r[0].replace('Шв. гн.', '').strip(), (name, r[0])
        if name in dropped:
            continue
        Jx, Jy = round(Jx, 2), round(Jy, 2)
        p = section.bent_channel(h, b, s, R)
        check_geometry(name, p, A, Jx, Jy)
        Wy, Wz = moduli(p, Jx, Jy)
        out.append(record(name, b * 10, h * 10, s * 10, s * 10, R * 10, Ro * 10, A, Jx, Jy,
                          per_cm(mass_per_m(p.A)), Wy, Wz, p.xc * 10))
    return out


def round_tubes(rows, added):
    """GOST 10704-91, ordered by diameter and wall; r1 inner, r2 outer radius."""
    tubes = {}
    for r in rows:
        D, wall = (float(x) for x in r[0].split('x'))
        A, J = numbers(r, 3, 2)
        tubes[(D, wall)] = (A, J)
    for D, wall in added:
        A, J = section.round_tube(D / 10, wall / 10)
        tubes[(D, wall)] = (float('%.4g' % A), float('%.5g' % J))
    out = []
    for (D, wall), (A, J) in sorted(tubes.items()):
        exact_area, exact_J = section.round_tube(D / 10, wall / 10)
        if abs(A / exact_area - 1) > 0.002 or abs(J / exact_J - 1) > 0.002:
            raise ValueError('%gx%g: tabulated A %g, J %g do not fit the dimensions' % (D, wall, A, J))
        W = J / (D / 20)
        out.append(record('Тр%sx%s' % (size_text(D), size_text(wall)), D, 0, 0, wall,
                          D / 2 - wall, D / 2, A, J, J, per_cm(mass_per_m(exact_area, 3)), W, W))
    return out


def box_tubes(rows, square):
    """GOST 30245-2003; r1 the inner, r2 the outer corner radius."""
    out = []
    for r in rows:
        h, b, t, ri, ro, A, Jx, Jy = numbers(r, 1, 8)
        p = section.box(h, b, t, ri, ro)
        check_geometry(r[0], p, A, Jx, Jy)
        Wy, Wz = moduli(p, Jx, Jy)
        if square:
            name = 'Тр%sx%s' % (size_text(b * 10), size_text(t * 10))
        else:
            name = 'Тр%sx%sx%s' % (size_text(h * 10), size_text(b * 10), size_text(t * 10))
        out.append(record(name, b * 10, h * 10, t * 10, t * 10, ri * 10, ro * 10, A, Jx, Jy,
                          mass_per_m(p.A), Wy, Wz))
    return out


# Where a family's count differs from the reference table (see ../README.md).
DROPPED_FROM_10 = ('Шв68x27x1',)
ADDED_TO_14 = ((168.0, 8.0),)


def build(reference):
    t = lambda n: read_table(reference, SOURCES[n])
    return {
        1: unequal_angles(t(1)),
        3: channels(t(3), 0.0, 'П'),
        4: channels(t(4), 0.1, ''),
        5: sloped_ibeams(t(5)),
        6: parallel_ibeams(t(6)),
        7: parallel_ibeams(t(7)),
        10: bent_channels(t(10), DROPPED_FROM_10),
        11: bent_channels(t(11)),
        14: round_tubes(t(14), ADDED_TO_14),
        15: box_tubes(t(15), True),
        16: box_tubes(t(16), False),
    }


def write(folder, family, records):
    path = os.path.join(folder, '%02d.csv' % family)
    with open(path, 'w', newline='', encoding='utf-8') as out:
        w = csv.writer(out, lineterminator='\n')
        w.writerow(COLUMNS)
        for rec in records:
            w.writerow([rec['Name']] + [fmt(rec[c]) for c in COLUMNS[1:]])


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    for family, records in build(argv[1]).items():
        write(argv[2], family, records)
        print('%02d.csv: %d profiles' % (family, len(records)))


if __name__ == '__main__':
    main(sys.argv)
