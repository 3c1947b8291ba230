#!/usr/bin/env python3
"""Writes the demo station's traffic: an hour of APRS packets around
Annapolis, Maryland, as a replay template.

Every callsign is fictional (the unallocated Q prefix). Each output line is
"SECONDS<TAB>MONITORED LINE"; "{DHMZ}" in a line stands for the UTC time
stamp (DDHHMMz) at which the line is played, filled in when the demo starts.

    tools/demo/make_demo_traffic.py > data/DEMO/TRAFFIC.TPL
"""

import math
import random
import sys

DURATION = 3600
rng = random.Random(1963)


def lat_text(lat):
    hemi = "N" if lat >= 0 else "S"
    lat = abs(lat)
    deg = int(lat)
    minutes = (lat - deg) * 60
    return f"{deg:02d}{minutes:05.2f}{hemi}"


def lon_text(lon):
    hemi = "W" if lon < 0 else "E"
    lon = abs(lon)
    deg = int(lon)
    minutes = (lon - deg) * 60
    return f"{deg:03d}{minutes:05.2f}{hemi}"


def plain(lat, lon, table, symbol):
    return lat_text(lat) + table + lon_text(lon) + symbol


def base91(value, width):
    out = ""
    for _ in range(width):
        out = chr(33 + value % 91) + out
        value //= 91
    return out


def compressed(lat, lon, table, symbol, course, speed_knots):
    y = int(round(380926 * (90 - lat)))
    x = int(round(190463 * (180 + lon)))
    c = chr(33 + int(course // 4) % 90)
    s = chr(33 + int(round(math.log(speed_knots + 1) / math.log(1.08))))
    kind = chr(33 + 0b111010)  # current fix, from RMC, software origin
    return table + base91(y, 4) + base91(x, 4) + symbol + c + s + kind


def mic_e(lat, lon, course, speed_knots, symbol, table, comment):
    """Destination and information field of a Mic-E report ("En Route")."""
    alat = abs(lat)
    deg = int(alat)
    minutes = (alat - deg) * 60
    digits = f"{deg:02d}{int(minutes):02d}{int(round((minutes % 1) * 100)) % 100:02d}"
    alon = abs(lon)
    lon_deg = int(alon)
    lon_min = (alon - lon_deg) * 60
    offset = lon_deg < 10 or lon_deg >= 100
    # Message bits A, B, C = 1, 1, 0; then north, longitude offset, west.
    flags = [True, True, False, lat >= 0, offset, lon < 0]
    dest = "".join(chr(ord("P") + int(d)) if f else d for d, f in zip(digits, flags))
    if 10 <= lon_deg <= 99:
        d = lon_deg + 28
    elif 100 <= lon_deg <= 109:
        d = lon_deg + 8
    elif lon_deg >= 110:
        d = lon_deg - 72
    else:
        d = lon_deg + 118
    m = int(lon_min)
    m = m + 88 if m < 10 else m + 28
    h = int(round((lon_min % 1) * 100)) % 100 + 28
    speed = int(round(speed_knots))
    course = int(round(course)) % 360
    sp = speed // 10 + 28
    dc = (speed % 10) * 10 + course // 100 + 28
    se = course % 100 + 28
    info = "`" + "".join(chr(v) for v in (d, m, h, sp, dc, se)) + symbol + table + comment
    return dest, info


class Track:
    """A mobile going back and forth along a polyline."""

    def __init__(self, points, knots):
        self.points = points
        self.knots = knots
        self.legs = []
        total = 0.0
        for (a_lat, a_lon), (b_lat, b_lon) in zip(points, points[1:]):
            dy = (b_lat - a_lat) * 60
            dx = (b_lon - a_lon) * 60 * math.cos(math.radians(a_lat))
            length = math.hypot(dx, dy)
            course = (math.degrees(math.atan2(dx, dy)) + 360) % 360
            self.legs.append((total, length, (a_lat, a_lon), (b_lat, b_lon), course))
            total += length
        self.length = total

    def at(self, seconds):
        distance = self.knots * seconds / 3600 % (2 * self.length)
        back = distance > self.length
        if back:
            distance = 2 * self.length - distance
        for start, length, a, b, course in self.legs:
            if distance <= start + length or (start, length) == self.legs[-1][:2]:
                f = 0 if length == 0 else (distance - start) / length
                lat = a[0] + (b[0] - a[0]) * f
                lon = a[1] + (b[1] - a[1]) * f
                return lat, lon, (course + 180) % 360 if back else course
        raise AssertionError("track")


lines = []


def emit(t, text):
    lines.append((t, text))


def fixed_stations():
    digis = [("Q3KNT", 39.0452, -76.4150, "Kent Island digi"), ("Q3SVR", 39.0734, -76.5466, "Severna Park digi")]
    homes = [
        ("Q3ABC", 38.9784, -76.4922, "-", "Monitoring 144.390"),
        ("Q3DEF-1", 38.9441, -76.5588, "-", "Edgewater home"),
        ("Q3NAV", 38.9829, -76.4847, "K", "Harbour school club station"),
    ]
    for i, (call, lat, lon, text) in enumerate(digis):
        for t in range(5 + i * 7, DURATION, 600):
            emit(t, f"{call}>APNU19,WIDE2-1:!{plain(lat, lon, '1', '#')}PHG7360/{text}")
    for i, (call, lat, lon, sym, text) in enumerate(homes):
        for t in range(12 + i * 11, DURATION, 900):
            emit(t, f"{call}>APRS,Q3KNT*,WIDE2-1:={plain(lat, lon, '/', sym)}PHG2360/{text}")
        emit(40 + i * 5, f"{call}>APRS,WIDE2-1:>{text}")


def weather_stations():
    stations = [("Q3WX", 38.9907, -76.5211), ("Q3BAY-13", 39.0117, -76.3972)]
    for i, (call, lat, lon) in enumerate(stations):
        temp, wind = 41 + i * 3, 180 + i * 40
        for t in range(20 + i * 13, DURATION, 300):
            temp += rng.choice((-1, 0, 0, 1))
            wind = (wind + rng.choice((-10, 0, 10))) % 360
            speed = rng.randint(3, 14)
            emit(t, f"{call}>APRS,Q3SVR*,WIDE2-1:!{plain(lat, lon, '/', '_')}"
                    f"{wind:03d}/{speed:03d}g{speed + rng.randint(2, 9):03d}t{temp:03d}r000p000P000h{rng.randint(55, 80):02d}b{10150 + rng.randint(-20, 20):05d}")


def mobiles():
    route50 = [(38.9940, -76.5500), (38.9960, -76.4930), (39.0000, -76.4400), (38.9990, -76.3850), (38.9800, -76.3300)]
    route97 = [(38.9820, -76.5120), (39.0400, -76.5950), (39.1200, -76.6300), (39.1700, -76.6550)]
    bay = [(38.9700, -76.4700), (38.9300, -76.4300), (38.8600, -76.4000), (38.7800, -76.3900)]
    town = [(38.9770, -76.4930), (38.9800, -76.4860), (38.9850, -76.4900), (38.9780, -76.5010)]
    # (call, track, period, form, symbol table, symbol, comment)
    movers = [
        ("Q3MOB-9", Track(route50, 48), 60, "mic-e", "/", ">", "Heading to the shore"),
        ("Q3TRK-7", Track(route97, 52), 90, "compressed", "/", "k", "Supply run"),
        ("Q3SAIL-8", Track(bay, 6), 120, "plain", "/", "Y", "Sailing the bay"),
        ("Q3BIKE-12", Track(town, 9), 75, "plain", "/", "b", "Downtown loop"),
        ("Q3JOG-7", Track(list(reversed(town)), 4), 180, "mic-e", "/", "[", "Morning run"),
    ]
    for i, (call, track, period, form, table, sym, comment) in enumerate(movers):
        knots = track.knots
        for t in range(3 + i * 9, DURATION, period):
            lat, lon, course = track.at(t)
            path = "Q3KNT*,WIDE2-1" if i % 2 else "Q3SVR*,WIDE2-1"
            if form == "mic-e":
                dest, info = mic_e(lat, lon, course, knots, sym, table, comment)
                emit(t, f"{call}>{dest},{path}:{info}")
            elif form == "compressed":
                emit(t, f"{call}>APRS,{path}:!{compressed(lat, lon, table, sym, course, knots)}{comment}")
            else:
                emit(t, f"{call}>APRS,{path}:={plain(lat, lon, table, sym)}{int(course):03d}/{knots:03d}/{comment}")


def objects_and_items():
    emit(30, "Q3NAV>APRS,WIDE2-1:;REGATTA  *{DHMZ}" + plain(38.9620, -76.4550, "/", "s") + "Start line, 1300 local")
    emit(35, "Q3ABC>APRS,WIDE2-1:)AIDSTN1!" + plain(38.9750, -76.4800, "/", "+") + "First aid tent")
    emit(1800, "Q3NAV>APRS,WIDE2-1:;REGATTA  *{DHMZ}" + plain(38.9610, -76.4500, "/", "s") + "Start line moved east")
    emit(3300, "Q3NAV>APRS,WIDE2-1:;REGATTA  _{DHMZ}" + plain(38.9610, -76.4500, "/", "s") + "Race over")
    for t in range(50, DURATION, 1200):
        emit(t, "Q3EOC>APRS,WIDE2-1::BLN1     :Club net tonight 2000 local on 147.105")
        emit(t + 7, "Q3EOC>APRS,WIDE2-1::BLN2     :Bay Bridge lane closures until Friday")


def messages():
    chat = [
        (90, "Q3MOB-9", "Q3ABC", "Crossing the bridge now, see you at 6"),
        (120, "Q3ABC", "Q3MOB-9", "Roger, dinner is on"),
        (400, "Q3SAIL-8", "Q3NAV", "Wind picking up at the mouth of the Severn"),
        (460, "Q3NAV", "Q3SAIL-8", "Thanks, passing it to the race committee"),
        (900, "Q3TRK-7", "Q3DEF-1", "Loaded, leaving Glen Burnie"),
        (2100, "Q3BIKE-12", "Q3ABC", "Flat tyre on Main St, walking back"),
    ]
    # Two for the demo station itself, which does not transmit.
    emit(15, "Q3NAV>APRS,WIDE2-1::Q3DEMO   :Welcome to the TAVRO demo station{21")
    emit(600, "Q3ABC>APRS,Q3KNT*,WIDE2-1::Q3DEMO   :Net check-in list is on the bulletin board{22")
    for n, (t, src, dst, text) in enumerate(chat, start=1):
        emit(t, f"{src}>APRS,WIDE2-1::{dst:<9}:{text}{{{n}")
        emit(t + 8, f"{dst}>APRS,WIDE2-1::{src:<9}:ack{n}")


def main():
    fixed_stations()
    weather_stations()
    mobiles()
    objects_and_items()
    messages()
    lines.sort(key=lambda item: item[0])
    out = sys.stdout
    for t, text in lines:
        out.write(f"{t}\t{text}\n")


if __name__ == "__main__":
    main()
