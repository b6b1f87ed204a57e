#!/usr/bin/env python3
"""Writes centre-line-tangle.dxf: 150 LINEs on a small grid of whole
coordinates, so that many touch end to end, end on a line, cross or overlap,
some nudged by 5e-10 (within the joining tolerance), some lifted by 1 in z,
and a few long diagonals through them; and 20 CIRCLEs at grid points. Fixed
seed: the file is the same every time."""
import random

random.seed(44)
out = ["0", "SECTION", "2", "ENTITIES"]


def line(a, b, layer="Ducts"):
    out.extend(["0", "LINE", "8", layer])
    for code, v in zip((10, 20, 30, 11, 21, 31), (*a, *b)):
        out.extend([str(code), repr(float(v))])


for i in range(4):
    a = (random.randint(0, 12), random.randint(0, 12), 0)
    line(a, (a[0] - 5000 - i, a[1] - 4000, 0), "Long")
for i in range(150):
    a = [random.randint(0, 12), random.randint(0, 12), 1 if random.randint(0, 9) == 0 else 0]
    b = [random.randint(0, 12), random.randint(0, 12), 0]
    if random.randint(0, 4) == 0:
        b[0] += 5e-10
    line(a, b)
for i in range(20):
    out.extend(["0", "CIRCLE", "8", "Ducts", "10", str(random.randint(0, 12)), "20", str(random.randint(0, 12)),
                "30", "0", "40", str(random.choice((0.5, 1, 2)))])
out.extend(["0", "ENDSEC", "0", "EOF"])
with open("centre-line-tangle.dxf", "w", newline="\r\n") as f:
    f.write("\n".join(out) + "\n")
