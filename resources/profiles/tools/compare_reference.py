#!/usr/bin/env python3
"""Compares the catalogue tables with the GOST reference tables they come from.

    compare_reference.py <reference-folder> <profiles-folder>

For every family that a reference table covers it lists the sizes only one
side has and every value (dimensions, A, Jy, Jz, and mass and section moduli
where the table has them) that differs, and counts the records that differ.
"""
import csv
import os
import sys

sys.dont_write_bytecode = True

from reference import SOURCES, read_table

# Reference columns (1-based after the size name) of each value, with the factor
# that turns the reference's unit into the catalogue's.
CM = 10
LAYOUTS = {
    'angle': dict(H=(1, CM), B=(2, CM), t=(3, CM), s=(3, CM), r1=(4, CM), r2=(6, CM), A=(7, 1), Jy=(8, 1), Jz=(9, 1)),
    'channel': dict(H=(1, CM), B=(2, CM), s=(3, CM), t=(4, CM), r1=(5, CM), r2=(6, CM), A=(-3, 1), Jy=(-2, 1), Jz=(-1, 1)),
    'sloped I': dict(H=(1, 1), B=(2, 1), s=(3, 1), t=(4, 1), r1=(5, 1), r2=(6, 1), A=(7, 1), P=(8, 0.01),
                     Jy=(9, 1), Wy=(10, 1), Jz=(13, 1), Wz=(14, 1)),
    'parallel I': dict(H=(1, CM), B=(2, CM), s=(3, CM), t=(4, CM), r1=(5, CM), A=(8, 1), Jy=(9, 1), Jz=(10, 1)),
    'bent channel': dict(H=(1, CM), B=(2, CM), s=(3, CM), t=(4, CM), r1=(5, CM), r2=(7, CM), A=(9, 1), Jy=(10, 1), Jz=(11, 1)),
    'round tube': dict(r1=(2, CM), r2=(1, CM), A=(3, 1), Jy=(4, 1), Jz=(5, 1)),
    'box': dict(H=(1, CM), B=(2, CM), t=(3, CM), s=(3, CM), r1=(4, CM), r2=(5, CM), A=(6, 1), Jy=(7, 1), Jz=(8, 1)),
}
SHAPES = {1: 'angle', 3: 'channel', 4: 'channel', 5: 'sloped I', 6: 'parallel I', 7: 'parallel I',
          10: 'bent channel', 11: 'bent channel', 14: 'round tube', 15: 'box', 16: 'box'}


def reference_key(family, name):
    """The catalogue's size name of a reference row."""
    name = name.rstrip('*').replace('Шв. гн.', '').strip()
    if family == 1:
        return name
    if family in (3, 4):
        return 'Шв' + name.rstrip('ПУ').replace('а', 'a') + ('П' if family == 3 else '')
    if family == 5:
        return 'Дт' + name
    if family in (6, 7):
        return name
    if family in (10, 11):
        return 'Шв' + name
    parts = name.split('x')
    if family == 14:
        parts = [p[:-2] if p.endswith('.0') else p for p in parts]
    if family == 15:
        parts = parts[1:]
    return 'Тр' + 'x'.join(parts)


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def compare(family, reference_rows, table_rows):
    layout = LAYOUTS[SHAPES[family]]
    ours = {r['Name']: r for r in table_rows}
    theirs = {reference_key(family, r[0]): r for r in reference_rows}
    lines = []
    differing = 0
    for name in theirs.keys() - ours.keys():
        lines.append('  only in the reference: %s' % name)
    for name in ours.keys() - theirs.keys():
        lines.append('  only in the catalogue: %s' % name)
    for name, ref in theirs.items():
        if name not in ours:
            continue
        diffs = []
        for column, (index, factor) in layout.items():
            want = float(ref[index]) * factor
            got = float(ours[name][column])
            if not close(got, want):
                diffs.append('%s %.10g (reference %.10g)' % (column, got, want))
        if diffs:
            differing += 1
            lines.append('  %s: %s' % (name, ', '.join(diffs)))
    return differing, len(theirs.keys() & ours.keys()), sorted(lines)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    for family, source in sorted(SOURCES.items()):
        path = os.path.join(argv[2], '%02d.csv' % family)
        with open(path, encoding='utf-8') as f:
            table = list(csv.DictReader(f))
        differing, shared, lines = compare(family, read_table(argv[1], source), table)
        print('family %d (%s): %d profiles, %d shared with the reference, %d differ'
              % (family, source, len(table), shared, differing))
        for line in lines:
            print(line)


if __name__ == '__main__':
    main(sys.argv)
