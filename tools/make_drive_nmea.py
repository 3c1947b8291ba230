#!/usr/bin/env python3
"""Writes the NMEA log of a short, straight drive: an RMC, GGA and VTG
sentence for each fix, --interval seconds of driving apart, for a GPS
replayed by gpsfake in the tests.

usage: make_drive_nmea.py OUT [--fixes N] [--interval S] [--lat DEG]
                              [--lon DEG] [--course DEG] [--knots KT]

Longitudes are east positive here, as in NMEA. Each fix moves the car
course/knots ahead on a flat-earth step, so the positions are easy to
check: every latitude of the log is larger than the one before when the
course points north of east or west.
"""
import argparse
import math


def checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))


def nmea_angle(value, degree_digits):
    hemisphere_value = abs(value)
    degrees = int(hemisphere_value)
    minutes = (hemisphere_value - degrees) * 60
    return "%0*d%07.4f" % (degree_digits, degrees, minutes)


def fix_sentences(t, lat, lon, course, knots):
    hhmmss = "%02d%02d%02d" % (12 + t // 3600, t // 60 % 60, t % 60)
    la = nmea_angle(lat, 2) + "," + ("N" if lat >= 0 else "S")
    lo = nmea_angle(lon, 3) + "," + ("E" if lon >= 0 else "W")
    rmc = "GPRMC,%s,A,%s,%s,%05.1f,%05.1f,231226,,,A" % (hhmmss, la, lo, knots, course)
    gga = "GPGGA,%s,%s,%s,1,08,0.9,20.0,M,-33.0,M,," % (hhmmss, la, lo)
    vtg = "GPVTG,%05.1f,T,,M,%05.1f,N,%05.1f,K,A" % (course, knots, knots * 1.852)
    return sentence(rmc) + sentence(gga) + sentence(vtg)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--fixes", type=int, default=40)
    p.add_argument("--interval", type=int, default=10)
    p.add_argument("--lat", type=float, default=38.98)
    p.add_argument("--lon", type=float, default=-76.48)
    p.add_argument("--course", type=float, default=45.0)
    p.add_argument("--knots", type=float, default=30.0)
    a = p.parse_args()
    lat, lon = a.lat, a.lon
    step = a.knots / 3600.0 / 60.0 * a.interval  # degrees of latitude a fix
    with open(a.out, "w", newline="") as f:
        f.write("# a straight drive for gpsfake\n")
        for k in range(a.fixes):
            f.write(fix_sentences(k * a.interval, lat, lon, a.course, a.knots))
            lat += step * math.cos(math.radians(a.course))
            lon += step * math.sin(math.radians(a.course)) / math.cos(math.radians(lat))


if __name__ == "__main__":
    main()
