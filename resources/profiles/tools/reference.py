"""Readers of the machine-readable GOST reference tables (units cm, some files
Windows-1251, some UTF-8 with a byte-order mark)."""
import csv
import os


def read_table(folder, name):
    """The data rows of one reference table (header dropped, blank rows skipped)."""
    raw = open(os.path.join(folder, name), 'rb').read()
    try:
        text = raw.decode('utf-8-sig')
    except UnicodeDecodeError:
        text = raw.decode('cp1251')
    rows = list(csv.reader(text.splitlines()))
    return [r for r in rows[1:] if r and r[0]]


def numbers(row, first, count):
    return [float(x) for x in row[first:first + count]]


# The reference table behind each family this tool builds.
SOURCES = {
    1: 'gost851086.csv',
    3: 'gost824097(p).csv',
    4: 'gost824089.csv',
    5: 'gost8239_89-full.csv',
    6: 'gost2602083(b).csv',
    7: 'gost2602083(sh).csv',
    10: 'gost827883(l460).csv',
    11: 'gost827883(r460).csv',
    14: 'gost1070491.csv',
    15: 'gost302452003(k).csv',
    16: 'gost302452003(pr).csv',
}
