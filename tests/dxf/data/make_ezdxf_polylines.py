#!/usr/bin/env python3
"""Writes ezdxf-polylines.dxf, the fixture of a centre-line drawing of
polylines saved by another DXF writer, in inches. Run once with Debian's
python3-ezdxf; the tests read the file that is committed and never run this
script.

The drawing ($INSUNITS 1, inches): on layer "Ducts" a 3D polyline through
(0, 0, 0), (100, 0, 0) and (100, 100, 50); on layer "Flat" a closed
lightweight polyline at elevation 10 through (0, 0), (40, 0) and (40, 30);
on layer "Arcs" a lightweight polyline whose first segment is an arc
(bulge 1), which is no centre line.
"""

import ezdxf

doc = ezdxf.new("R2010", units=1)
for name in ("Ducts", "Flat", "Arcs"):
    doc.layers.add(name)

msp = doc.modelspace()
msp.add_polyline3d([(0, 0, 0), (100, 0, 0), (100, 100, 50)], dxfattribs={"layer": "Ducts"})
msp.add_lwpolyline([(0, 0), (40, 0), (40, 30)], close=True, dxfattribs={"layer": "Flat", "elevation": 10})
msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0), (10, 10)], format="xyseb", dxfattribs={"layer": "Arcs"})

doc.saveas("ezdxf-polylines.dxf")
