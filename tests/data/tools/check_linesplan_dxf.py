#!/usr/bin/python3
"""Reads a lines plan DXF with ezdxf, independently of the program that wrote it.

check_linesplan_dxf.py FILE COUNTS MINU MINV MAXU MAXV

The file must pass ezdxf's audit without errors, hold per layer the numbers of
entities given in COUNTS (a JSON object, layer name -> count) and nothing else,
and every point of its LINE and POLYLINE entities must lie in the sheet box.
"""
import json
import sys

import ezdxf


def main():
    path, counts_file = sys.argv[1], sys.argv[2]
    min_u, min_v, max_u, max_v = (float(v) for v in sys.argv[3:7])
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print("audit error:", error.message)
        return 1

    counts = {}
    outside = []
    for entity in doc.modelspace():
        layer = entity.dxf.layer
        counts[layer] = counts.get(layer, 0) + 1
        kind = entity.dxftype()
        if kind == "LINE":
            points = [entity.dxf.start, entity.dxf.end]
        elif kind == "POLYLINE":
            points = list(entity.points())
        else:
            print("unexpected entity", kind, "on", layer)
            return 1
        tolerance = 1e-3
        for p in points:
            if not (min_u - tolerance <= p[0] <= max_u + tolerance and min_v - tolerance <= p[1] <= max_v + tolerance):
                outside.append((layer, kind, p[0], p[1]))

    with open(counts_file, encoding="utf-8") as f:
        expected = json.load(f)
    status = 0
    if counts != expected:
        print("entities per layer:", counts, "expected:", expected)
        status = 1
    for item in outside[:10]:
        print("outside the sheet:", item)
    if outside:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
