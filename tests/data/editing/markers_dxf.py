#!/usr/bin/python3
# Writes the DXF fixtures of the marker import with ezdxf (Debian python3-ezdxf):
# markers_r12.dxf and markers_r2000.dxf hold the same line-like entities; the
# R2000 drawing adds a lightweight polyline, which the reader does not take.
import sys
import ezdxf


def add_entities(msp):
    msp.add_polyline3d([(0, 0, 0), (1, 0.5, 0), (2, 1, 0)], dxfattribs={"layer": "S1"})
    msp.add_polyline3d([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 0, 1)], dxfattribs={"layer": "S2"})
    msp.add_polyline3d([(2, 0, 0), (2, 1, 1), (2, 0.5, 2)], dxfattribs={"layer": "ST"})
    msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 2), (1, 1, 2)], dxfattribs={"layer": "F"})
    face_mesh = msp.add_polyface()
    face_mesh.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], [(1, 0, 0), (2, 1, 2), (1, 1, 1)]])
    grid = msp.add_polymesh(size=(2, 3))
    for m in range(2):
        for n in range(3):
            grid.set_mesh_vertex((m, n), (m, n, 0.5 * m * n + 0.2 * n))
    msp.add_circle((1, 1, 0), 1)
    msp.add_arc((1, 1, 1), 1, start_angle=350, end_angle=10)
    msp.add_line((0, 0, 0), (1, 1, 1), dxfattribs={"layer": "HULL A"})
    msp.add_line((1, 1, 1), (2, 0, 2), dxfattribs={"layer": "HULL A"})


def write(version, name, extra=None):
    doc = ezdxf.new(version)
    for layer in ("S1", "S2", "ST", "F", "HULL A"):
        doc.layers.add(layer)
    msp = doc.modelspace()
    add_entities(msp)
    if extra:
        extra(msp)
    doc.saveas(name)


folder = sys.argv[1] if len(sys.argv) > 1 else "."
write("R12", folder + "/markers_r12.dxf")
write("R2000", folder + "/markers_r2000.dxf",
      lambda msp: msp.add_lwpolyline([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "LW"}))
