#!/usr/bin/env python3
"""Builds MAPS/CD.MAP, the map of the ten US call districts (HELP "Maps").

State outlines come from Debian's gmt-dcw (dcw-gmt.nc, read with
python3-netcdf4); each district is labelled with its digit at the
area-weighted centre of its states. The map format and its point coding
are those of make_maps.py.

    /usr/bin/python3 tools/maps/make_cd_map.py            # writes data/MAPS/CD.MAP
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "dxcalls"))

import make_maps  # noqa: E402
import make_dxcalls  # noqa: E402

ENTRY = ("CD", 38.0, 96.0, 1000, "l", 0, [])
CONTIGUOUS = [s for states in make_dxcalls.US_AREAS.values() for s in states.split()]


def state_rings(outlines, state):
    """The outlines of a state with at least a few points, (lon east, lat)."""
    name = "US" + state
    raw_lon, lon = outlines._decode(name, "lon")
    _, lat = outlines._decode(name, "lat")
    rings, start = [], 0
    for i in range(len(raw_lon) + 1):
        if i == len(raw_lon) or raw_lon[i] == 65535:
            ring = [((lon[j] - 360) if lon[j] > 180 else lon[j], lat[j]) for j in range(start, i)]
            start = i + 1
            if len(ring) >= 20:
                rings.append(ring + ring[:1])
    return rings


def main():
    outlines = make_dxcalls.Outlines(make_dxcalls.DCW)
    north, south, west, east = make_maps.map_extent(ENTRY[1], ENTRY[2], ENTRY[3])
    units = min(make_maps.Y_LIMIT / (north - south), make_maps.X_LIMIT / (west - east))
    units = int(units * 100) / 100
    polylines = [(make_maps.BORDER, ring) for s in CONTIGUOUS for ring in state_rings(outlines, s)]
    in_units = make_maps.to_units(polylines, north, west, units, ENTRY[2])
    fitted, tol, total = make_maps.fit_budget(in_units)
    labels = []
    for digit, states in make_dxcalls.US_AREAS.items():
        lat, lon_e = make_dxcalls.group_position(outlines, "US", states)
        labels.append(("AREA %d" % digit, lat, -lon_e, 8192))
    path = os.path.join(HERE, "..", "..", "data", "MAPS", "CD.MAP")
    size = make_maps.write_map(path, ENTRY, fitted, labels, north, west, units)
    print("CD        %4d points (tolerance %.2f units), %d labels, %d bytes" % (total, tol, len(labels), size))


if __name__ == "__main__":
    main()
