#!/usr/bin/env python3
"""Reads drawings with ezdxf and prints what the CAD tests check, as a JSON
list with one object per file: the audit's errors and fixes, the header
variables, the tables, every entity of the model space (dimensions with
their blocks and overrides, every entity with its extended data) and the
named dictionaries with the data of their XRecords."""
import json
import math
import sys

import ezdxf


def vec(v):
    return [float(v[0]), float(v[1]), float(v[2]) if len(v) > 2 else 0.0]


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
    data = {"type": kind, "layer": e.dxf.layer, "handle": e.dxf.handle,
            "owner": e.dxf.owner, "xdata": all_xdata(doc, e)}
    if kind == "LINE":
        data.update(start=vec(e.dxf.start), end=vec(e.dxf.end))
    elif kind == "TEXT":
        text = e.dxf.text
        if ezdxf.has_dxf_unicode(text):
            text = ezdxf.decode_dxf_unicode(text)
        data.update(text=text, insert=vec(e.dxf.insert),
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
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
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
        "layers": {l.dxf.name: {"lineweight": l.dxf.lineweight, "linetype": l.dxf.linetype,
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
    json.dump([read(path) for path in sys.argv[1:]], sys.stdout, ensure_ascii=False)
