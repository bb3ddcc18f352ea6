#!/usr/bin/env python3
"""Reads drawings with ezdxf and prints what the CAD tests check, as a JSON
list with one object per file: the audit's errors and fixes, the header
variables, the tables, every entity of the model space (dimensions with
their blocks and overrides, every entity with its extended data) and the
named dictionaries with the data of their XRecords.

With --recover first, the files are read by ezdxf's recovering loader, which
decodes the "\\U+XXXX" escapes of every group, names too, as CAD programs
do; its plain loader decodes none and leaves that to the caller (here: the
texts of TEXT entities)."""
import json
import math
import sys

import ezdxf
import ezdxf.recover

# Whether the loader left the escapes of texts to be decoded here.
ESCAPES_LEFT = True


def vec(v):
    return [float(v[0]), float(v[1]), float(v[2]) if len(v) > 2 else 0.0]


def joined(text):
    """Each decoded escape is a UTF-16 code unit: the two of a surrogate pair
    become their character."""
    return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le")


def decoded(text):
    """A text with its "\\U+XXXX" escapes decoded by ezdxf."""
    if ESCAPES_LEFT and ezdxf.has_dxf_unicode(text):
        text = ezdxf.decode_dxf_unicode(text)
    return joined(text)


def tags(entity, appid):
    try:
        return [[code, value if isinstance(value, str) else float(value)]
                for code, value in entity.get_xdata(appid)]
    except Exception:
        return []


def value(v):
    """A group value as JSON: texts and numbers as they are, points as
    lists, binary data as upper-case hexadecimal."""
    if isinstance(v, (bytes, bytearray)):
        return {"hex": bytes(v).hex().upper()}
    if isinstance(v, (str, int, float)):
        return v
    return [float(c) for c in v]


def group_list(tags):
    return [[t.code, value(t.value)] for t in tags]


def all_xdata(doc, e):
    out = {}
    for appid in doc.appids:
        name = appid.dxf.name
        if e.has_xdata(name):
            out[name] = group_list(e.get_xdata(name))
    return out


def dictionaries(doc):
    own = {"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME"}
    out = {}
    for name, entry in doc.rootdict.items():
        if name in own or name.startswith("ACAD_") or entry.dxftype() != "DICTIONARY":
            continue
        out[name] = {key: {"type": record.dxftype(), "handle": record.dxf.handle,
                           "owner": record.dxf.owner,
                           "data": group_list(record.tags) if record.dxftype() == "XRECORD" else None}
                     for key, record in entry.items()}
    return out


def entity_data(doc, e):
    kind = e.dxftype()
    data = {"type": kind, "layer": joined(e.dxf.layer), "handle": e.dxf.handle,
            "owner": e.dxf.owner, "xdata": all_xdata(doc, e)}
    if kind == "LINE":
        data.update(start=vec(e.dxf.start), end=vec(e.dxf.end))
    elif kind == "TEXT":
        data.update(text=decoded(e.dxf.text), insert=vec(e.dxf.insert),
                    align_point=vec(e.dxf.align_point) if e.dxf.hasattr("align_point") else None,
                    halign=e.dxf.halign, valign=e.dxf.valign,
                    rotation=e.dxf.rotation, height=e.dxf.height, style=e.dxf.style,
                    width=e.dxf.width, oblique=e.dxf.oblique)
    elif kind == "SOLID":
        data.update(points=[vec(e.dxf.get(f"vtx{i}")) for i in range(4)])
    elif kind == "DIMENSION":
        block = doc.blocks.get(e.dxf.geometry)
        data.update(defpoint=vec(e.dxf.defpoint), defpoint2=vec(e.dxf.defpoint2),
                    defpoint3=vec(e.dxf.defpoint3), text_midpoint=vec(e.dxf.text_midpoint),
                    angle=e.dxf.angle, dimtype=e.dxf.dimtype, dimstyle=e.dxf.dimstyle,
                    measurement=e.get_measurement(), block=e.dxf.geometry,
                    overrides=tags(e, "ACAD"),
                    block_entities=[entity_data(doc, b) for b in block] if block else None)
    return data


def read(path):
    if ESCAPES_LEFT:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
    else:
        doc, auditor = ezdxf.recover.readfile(path)
    header = {}
    for name in doc.header.varnames():
        value = doc.header[name]
        header[name] = value if isinstance(value, (str, int, float)) else vec(value)
    out = {
        "audit": {"errors": [str(e.message) for e in auditor.errors],
                  "fixes": [str(f.message) for f in auditor.fixes]},
        "version": doc.dxfversion,
        "encoding": doc.encoding,
        "header": header,
        "layers": {joined(l.dxf.name): {"lineweight": l.dxf.lineweight, "linetype": l.dxf.linetype,
                                "color": l.dxf.color, "flags": l.dxf.flags,
                                "plot": l.dxf.get("plot", 1)} for l in doc.layers},
        "styles": {s.dxf.name: {"width": s.dxf.width, "oblique": s.dxf.oblique,
                                "font": s.dxf.font, "height": s.dxf.height} for s in doc.styles},
        "dimstyles": {d.dxf.name: {k: d.dxf.get(k) for k in (
            "dimscale", "dimasz", "dimexo", "dimdli", "dimexe", "dimtxt", "dimgap",
            "dimtad", "dimtih", "dimtix", "dimdec")} | {"dimtxsty": d.dxf.get("dimtxsty")}
            for d in doc.dimstyles},
        "appids": [a.dxf.name for a in doc.appids],
        "style_handles": {s.dxf.name: s.dxf.handle for s in doc.styles},
        "block_records": {b.dxf.name: b.dxf.handle for b in doc.block_records},
        "entities": [entity_data(doc, e) for e in doc.modelspace()],
        "dictionaries": dictionaries(doc),
    }
    return out


if __name__ == "__main__":
    paths = sys.argv[1:]
    if paths[:1] == ["--recover"]:
        ESCAPES_LEFT = False
        paths = paths[1:]
    json.dump([read(path) for path in paths], sys.stdout, ensure_ascii=False)
