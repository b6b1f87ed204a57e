#!/usr/bin/env python3
"""Writes ezdxf-centre-lines.dxf, the fixture of a drawing saved by another
DXF writer. Run once with Debian's python3-ezdxf; the tests read the file
that is committed and never run this script.

The drawing: on layer "Ducts" three lines meeting at (100, 0, 0) and one
line crossing the first; on layer "Marks" a circle of radius 25 at the
origin (axis +Z) and one of radius 50 with the extrusion (0, 0, -1) whose
centre (-100, 0, 0) in object coordinates is the world point (100, 0, 0).
A block holds a line that is not part of the ENTITIES section.
"""

import ezdxf

doc = ezdxf.new("R2010")
doc.layers.add("Ducts")
doc.layers.add("Marks")

block = doc.blocks.new(name="NOT_READ")
block.add_line((0, 0, 0), (1, 1, 1), dxfattribs={"layer": "Ducts"})

msp = doc.modelspace()
msp.add_line((0, 0, 0), (100, 0, 0), dxfattribs={"layer": "Ducts"})
msp.add_line((100, 0, 0), (100, 200, 0), dxfattribs={"layer": "Ducts"})
msp.add_line((100, 0, 0), (100, 0, 300), dxfattribs={"layer": "Ducts"})
msp.add_line((50, -10, 0), (50, 10, 0), dxfattribs={"layer": "Ducts"})
msp.add_circle((0, 0, 0), 25, dxfattribs={"layer": "Marks"})
msp.add_circle((-100, 0, 0), 50, dxfattribs={"layer": "Marks", "extrusion": (0, 0, -1)})
msp.add_text("not a centre line", dxfattribs={"layer": "Ducts"})

doc.saveas("ezdxf-centre-lines.dxf")
