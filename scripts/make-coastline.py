#!/usr/bin/python3
"""Derives the map's coastline from Natural Earth's 110 m land outlines.

    cd "$(mktemp -d)" && npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    /usr/bin/python3 scripts/make-coastline.py package/land-110m.json > src/map/data/land_110m.txt

The input is TopoJSON: quantised, delta-encoded arcs that the land polygons
share.  The output is one polyline a line, "lon,lat lon,lat ...", degrees
East and North to two decimals, each arc once.  The edges that run along the
180-degree cut are no coast and are left out; a point on the cut, written
as 180 or -180 in either sign, takes the sign of its neighbour in the line,
so that a line never jumps across the whole map.
"""
import json
import sys

CUT_EPS = 1e-6


def on_cut(point):
    return abs(abs(point[0]) - 180.0) < CUT_EPS


def decode_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append([x * scale[0] + translate[0], y * scale[1] + translate[1]])
        arcs.append(points)
    return arcs


def used_arcs(geometry, out):
    if isinstance(geometry, int):
        out.add(geometry if geometry >= 0 else ~geometry)
    else:
        for part in geometry:
            used_arcs(part, out)


def split_at_cut(points):
    """The pieces of one arc without its edges along the cut."""
    pieces, piece = [], [points[0]]
    for a, b in zip(points, points[1:]):
        if on_cut(a) and on_cut(b):
            if len(piece) > 1:
                pieces.append(piece)
            piece = [b]
        else:
            piece.append(b)
    if len(piece) > 1:
        pieces.append(piece)
    return pieces


def sign_cut_points(piece):
    for i, point in enumerate(piece):
        if on_cut(point):
            neighbour = piece[i - 1] if i > 0 else piece[i + 1]
            point[0] = -180.0 if neighbour[0] < 0 else 180.0
    return piece


def text(value):
    s = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def main():
    with open(sys.argv[1]) as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    wanted = set()
    for geometry in topology["objects"]["land"]["geometries"]:
        used_arcs(geometry["arcs"], wanted)
    out = sys.stdout
    out.write("# Natural Earth 110 m land outlines (public domain), from world-atlas 2.0.2\n")
    out.write("# land-110m.json by scripts/make-coastline.py: one polyline a line, lon,lat\n")
    for index in sorted(wanted):
        for piece in split_at_cut(arcs[index]):
            piece = sign_cut_points(piece)
            out.write(" ".join(f"{text(p[0])},{text(p[1])}" for p in piece) + "\n")


if __name__ == "__main__":
    main()
