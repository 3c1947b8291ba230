#!/usr/bin/env python3
"""Builds TAVRO's shipped map files and map lists.

Coastlines, lakes, rivers and borders come from GSHHG through Debian's GMT
(packages gmt, gmt-gshhg-low, gmt-gshhg-high, gmt-gshhg-full), place names from Debian's
libgweather-4-common (Locations.xml) and kstars-data (citydb.sqlite). Each map is written in the LineFormat
map format: a header of origin, units per degree and the format line, then
per polyline a colour line and a line of three-character point codes, a
colour line of -1, and the label records.

    python3 tools/maps/make_maps.py            # writes data/MAPS, data/MAPLISTS
    python3 tools/maps/make_maps.py --out DIR  # elsewhere
"""

import argparse
import math
import os
import re
import sqlite3
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

# Colours of the map format (they also select the feature switches).
WATER = 3      # coastlines, lakes, rivers
BORDER = 6     # national and state borders

MAX_POINTS = 3000      # entries of one resident map, markers included
BUDGET = 2950          # what we aim for, leaving a little room
MAX_LABELS = 150       # a slot holds 199
X_LIMIT = 3663         # largest X the point code carries
Y_LIMIT = 1831         # largest Y

LOCATIONS = "/usr/share/libgweather-4/Locations.xml"
CITYDB = "/usr/share/kstars/citydb.sqlite"

# name, centre latitude, centre longitude (west positive), range (nautical
# miles, half height), GSHHG resolution, minimum feature area (km2),
# features. Ordered from the largest map to the smallest.
MAPS = [
    ("WORLD", 0.0, 0.0, 10800, "c", 20000, ["coast", "n1"]),
    ("NAMERICA", 45.0, 100.0, 2400, "l", 3000, ["coast", "n1", "n2"]),
    ("EUROPE", 52.0, -12.0, 1200, "l", 1000, ["coast", "n1"]),
    ("USA", 38.0, 96.0, 1000, "l", 1000, ["coast", "n1", "n2"]),
    ("USWEST", 40.0, 118.0, 512, "i", 200, ["coast", "n1", "n2", "rivers"]),
    ("USEAST", 39.0, 77.0, 256, "i", 50, ["coast", "n1", "n2", "rivers"]),
    ("SFBAY", 37.8, 122.2, 64, "f", 2, ["coast", "n2", "rivers"]),
    ("CHESBAY", 38.98, 76.48, 64, "f", 2, ["coast", "n2", "rivers"]),
    ("ANNAPOLS", 38.98, 76.48, 16, "f", 0, ["coast", "n2", "rivers"]),
    ("ANNAP4", 38.98, 76.48, 4, "f", 0, ["coast", "rivers"]),
]

# Map lists: extension, default centre and range, DEFAULT flag.
LISTS = [
    ("APZ", 38.98, 76.48, 64, True),
    ("USA", 38.98, 76.48, 64, False),
]


def map_extent(lat, lon, rng):
    """The ground a map must cover for every view that selects it, with a
    margin: latitude +-range/60, longitude +-range/(45 cos lat)."""
    half_h = rng / 60.0 * 1.08
    c = max(math.cos(math.radians(lat)), 0.05)
    half_w = rng / (45.0 * c) * 1.08
    north = min(lat + half_h, 90.0)
    south = max(lat - half_h, -90.0)
    west = lon + min(half_w, 180.0)   # west positive
    east = lon - min(half_w, 180.0)
    return north, south, west, east


def gmt_lines(args):
    out = subprocess.run(["gmt", "coast", "-M"] + args, check=True, capture_output=True, text=True).stdout
    lines, cur = [], []
    for row in out.splitlines():
        if row.startswith(">"):
            if len(cur) > 1:
                lines.append(cur)
            cur = []
            continue
        parts = row.split()
        if len(parts) >= 2:
            cur.append((float(parts[0]), float(parts[1])))
    if len(cur) > 1:
        lines.append(cur)
    return join_pieces(lines)


def join_pieces(lines):
    """GSHHG comes cut at its storage bins; joins pieces that meet end to end."""
    def key(p):
        return (round(p[0], 6), round(p[1], 6))
    pieces = [list(l) for l in lines]
    by_start = {}
    for i, l in enumerate(pieces):
        by_start.setdefault(key(l[0]), []).append(i)
    used = [False] * len(pieces)
    joined = []
    for i in range(len(pieces)):
        if used[i]:
            continue
        used[i] = True
        cur = pieces[i]
        while True:
            nxt = [j for j in by_start.get(key(cur[-1]), []) if not used[j]]
            if not nxt:
                break
            used[nxt[0]] = True
            cur = cur + pieces[nxt[0]][1:]
        joined.append(cur)
    return joined


def region_arg(north, south, west, east):
    return "-R%.4f/%.4f/%.4f/%.4f" % (-west, -east, south, north)


def features(entry, region, res, area):
    """(colour, [(lon_east, lat), ...]) polylines of the map's features."""
    name, *_ = entry
    out = []
    kinds = entry[6]
    if "coast" in kinds:
        for l in gmt_lines([region, "-D" + res, "-W", "-A%d" % area]):
            out.append((WATER, l))
    if "n1" in kinds:
        for l in gmt_lines([region, "-D" + res, "-N1"]):
            out.append((BORDER, l))
    if "n2" in kinds:
        for l in gmt_lines([region, "-D" + res, "-N2"]):
            out.append((BORDER, l))
    if "rivers" in kinds:
        for l in gmt_lines([region, "-D" + res, "-I1"]):
            out.append((WATER, l))
    return out


def simplify(points, tol):
    """Douglas-Peucker on map units."""
    if len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        norm = math.hypot(dx, dy)
        best, idx = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if norm == 0:
                d = math.hypot(px - ax, py - ay)
            else:
                d = abs(dy * px - dx * py + bx * ay - by * ax) / norm
            if d > best:
                best, idx = d, i
        if best > tol:
            keep[idx] = True
            stack.append((a, idx))
            stack.append((idx, b))
    return [p for p, k in zip(points, keep) if k]


def to_units(polylines, origin_lat, origin_lon, units, centre_lon):
    out = []
    for colour, pts in polylines:
        conv = []
        for lon_e, lat in pts:
            lon_w = -lon_e
            # GMT may give a longitude past the date line in its other form.
            while lon_w - centre_lon > 180:
                lon_w -= 360
            while lon_w - centre_lon < -180:
                lon_w += 360
            x = (origin_lon - lon_w) * units
            y = (origin_lat - lat) * units
            conv.append((min(max(x, 1.0), X_LIMIT), min(max(y, 0.0), Y_LIMIT)))
        out.append((colour, conv))
    return out


def fit_budget(polylines):
    """The simplest tolerance whose result fits the point budget."""
    tol = 0.5
    while True:
        result = []
        for colour, pts in polylines:
            s = simplify(pts, tol)
            ints = []
            for x, y in s:
                p = (int(round(x)), int(round(y)))
                if not ints or ints[-1] != p:
                    ints.append(p)
            xs = [p[0] for p in ints]
            ys = [p[1] for p in ints]
            if len(ints) < 2 or (max(xs) - min(xs) < tol and max(ys) - min(ys) < tol):
                continue
            result.append((colour, ints))
        total = sum(len(p) + 1 for _, p in result)
        if total <= BUDGET:
            return result, tol, total
        tol *= 1.25


def encode(x, y):
    x = max(1, min(X_LIMIT, x))
    y = max(0, min(Y_LIMIT, y))
    return bytes([27 + x // 16, 27 + y // 8, 27 + (x % 16) * 8 + y % 8])


def ascii_name(text):
    t = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    t = t.replace(",", " ").replace("_", " ").strip()
    while t[:1] in ("$", "#"):
        t = t[1:]
    return t


def load_cities():
    """(name, lat, lon west positive, capital, weight): capitals first, and
    among them those of countries with many listed cities (a stand-in for
    size, which the data does not give)."""
    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True))
    root = ET.parse(LOCATIONS, parser).getroot()
    cities = []
    for country in root.iter("country"):
        listed = list(country.iter("city"))
        for city in listed:
            name = city.findtext("_name") or city.findtext("name")
            coords = city.findtext("coordinates")
            if not name or not coords:
                continue
            lat, lon_e = (float(v) for v in coords.split())
            capital = any(c.tag is ET.Comment and "capital" in (c.text or "").lower() for c in city)
            cities.append((ascii_name(name)[:12], lat, -lon_e, capital, len(listed)))
    cities += kstars_towns(cities)
    cities.sort(key=lambda c: (not c[3], -c[4], c[0]))
    return cities


def dms_degrees(text):
    """' 51\u00b0 39' 00"' or '-121\u00b0 17' 00"' as degrees."""
    parts = [float(v) for v in re.findall(r"\d+(?:\.\d+)?", text)] + [0.0, 0.0]
    value = parts[0] + parts[1] / 60 + parts[2] / 3600
    return -value if text.strip().startswith("-") else value


def kstars_towns(known):
    """Towns of KStars' city list that libgweather lacks, ranked after all
    of its cities."""
    if not os.path.exists(CITYDB):
        return []
    rows = sqlite3.connect(CITYDB).execute("select Name, Latitude, Longitude from city")
    extra = []
    for name, lat_text, lon_text in rows:
        lat, lon_w = dms_degrees(lat_text), -dms_degrees(lon_text)
        text = ascii_name(name)[:12]
        if not text or any(abs(lat - k[1]) < 0.05 and abs(lon_w - k[2]) < 0.05 for k in known):
            continue
        extra.append((text, lat, lon_w, False, 0))
    return extra


def pick_labels(cities, entry, extent):
    """Up to MAX_LABELS names. In rank order, each name takes the widest
    spacing tier it fits in; each tier is shown only when zoomed in further
    (threshold range / 2 per tier)."""
    _, lat0, _, rng, *_ = entry
    north, south, west, east = extent
    inside = [c for c in cities if south < c[1] < north and east < c[2] < west and c[0]]
    cos0 = math.cos(math.radians(lat0))
    chosen = []

    def near(c, spacing):
        return any(abs(c[1] - p[1]) < spacing and abs(c[2] - p[2]) * cos0 < spacing * 1.33 for p, _ in chosen)

    for c in inside:
        if len(chosen) >= MAX_LABELS:
            break
        spacing = (north - south) / 6.0
        threshold = rng
        for tier in range(5):
            wide_map_town = tier == 0 and rng >= 1000 and not c[3]
            if not wide_map_town and not near(c, spacing):
                chosen.append((c, threshold))
                break
            spacing /= 2
            threshold /= 2
    return [(c[0], c[1], c[2], t) for c, t in chosen]


def write_map(path, entry, polylines, labels, origin_lat, origin_lon, units):
    name, lat, lon, rng, res, *_ = entry
    out = bytearray()
    header = [
        "%.5f origin latitude (north edge)" % origin_lat,
        "%.5f origin longitude (west edge, west positive)" % origin_lon,
        "%.4f map units per degree" % units,
        "%.4f centre latitude" % lat,
        "%.4f centre longitude" % lon,
        "%d range in nautical miles" % rng,
        "%d polylines" % len(polylines),
        "LineFormat",
    ]
    for h in header:
        out += h.encode() + b"\r\n"
    for colour, pts in polylines:
        out += b"%d\r\n" % colour
        out += b"".join(encode(x, y) for x, y in pts) + b"\r\n"
    out += b"-1\r\n"
    for text, la, lo, t in labels:
        out += ("%s,%.4f,%.4f,%g\r\n" % (text, la, lo, t)).encode()
    with open(path, "wb") as f:
        f.write(out)
    return len(out)


def build_map(entry, cities, maps_dir):
    name, lat, lon, rng, res, area, _ = entry
    north, south, west, east = map_extent(lat, lon, rng)
    units = min(Y_LIMIT / (north - south), X_LIMIT / (west - east))
    units = math.floor(units * 100) / 100
    polylines = features(entry, region_arg(north, south, west, east), res, area)
    in_units = to_units(polylines, north, west, units, lon)
    fitted, tol, total = fit_budget(in_units)
    labels = pick_labels(cities, entry, (north, south, west, east))
    size = write_map(os.path.join(maps_dir, name + ".MAP"), entry, fitted, labels, north, west, units)
    print("%-9s %4d points (tolerance %.2f units), %3d labels, %6d bytes, %.2f units/degree"
          % (name, total, tol, len(labels), size, units))


def write_lists(lists_dir):
    for ext, lat, lon, rng, default in LISTS:
        flag = "  this is the DEFAULT list" if default else ""
        rows = [
            "%.2f  default latitude%s" % (lat, flag),
            "%.2f  default longitude (west positive)" % lon,
            "%d  default range in nautical miles" % rng,
            "0  unused",
            "Maps built by tools/maps/make_maps.py from GSHHG (Wessel & Smith 1996, LGPL-3+)",
            "and libgweather and KStars place names (GPL-2+). One map per line: file, latitude,",
            "longitude (west positive), range (nautical miles); largest maps first.",
            "* BEGIN *",
        ]
        rows += ["%s,%.2f,%.2f,%d" % (m[0], m[1], m[2], m[3]) for m in MAPS]
        with open(os.path.join(lists_dir, "MAPLIST." + ext), "wb") as f:
            f.write(("\r\n".join(rows) + "\r\n").encode())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()
    maps_dir = os.path.join(args.out, "MAPS")
    lists_dir = os.path.join(args.out, "MAPLISTS")
    os.makedirs(maps_dir, exist_ok=True)
    os.makedirs(lists_dir, exist_ok=True)
    cities = load_cities()
    for entry in MAPS:
        build_map(entry, cities, maps_dir)
    write_lists(lists_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
