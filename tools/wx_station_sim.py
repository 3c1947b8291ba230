#!/usr/bin/env python3
"""A weather station on a pseudo-terminal, for tests and for trying the
station without hardware.

usage: wx_station_sim.py {davis,ultimeter} [--seconds S] [--temp F]
       [--wind MPH] [--dir DEG] [--rain COUNTS] [--baro MB] [--humidity PCT]

Opens a pty pair and prints the path of the side the station opens (for
example /dev/pts/5) on the first line of its output. Then, for --seconds:

  davis      answers each "LOOP" request with the start-of-block byte 1 and
             a 15-byte LOOP block (outside temperature in tenths of a
             degree F, wind speed in mph, direction, barometer in
             thousandths of an inch, humidity, rain clicks; low byte first)
  ultimeter  writes an Ultimeter 2000 data-logger record ("!!" and ten
             4-digit hexadecimal fields) twice a second
"""
import argparse
import os
import select
import struct
import sys
import termios
import time
import tty


def davis_block(a):
    baro = int(round(a.baro / 33.8639 * 1000))  # millibars to thousandths of inHg
    return struct.pack("<hhBHHBBHH", 0, int(round(a.temp * 10)), int(a.wind), int(a.dir),
                       baro, 0, int(a.humidity), int(a.rain), 0)


def ultimeter_record(a):
    fields = [
        int(round(a.wind * 16.09)),       # tenths of km/h
        int(round(a.dir / 1.40625)) & 0xFF,
        int(round(a.temp * 10)) & 0xFFFF,
        int(a.rain),
        int(round(a.baro * 10)),
        0,
        int(round(a.humidity * 10)),
        0, 0, 0,
    ]
    return "!!" + "".join("%04X" % f for f in fields) + "\r\n"


def serve(master, a):
    end = time.monotonic() + a.seconds
    pending = b""
    next_record = 0.0
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                pending = (pending + os.read(master, 256))[-64:]
            except OSError:
                pending = b""
        if a.kind == "davis" and b"LOOP" in pending:
            pending = b""
            os.write(master, b"\x06\x01" + davis_block(a))
        if a.kind == "ultimeter" and time.monotonic() >= next_record:
            next_record = time.monotonic() + 0.5
            os.write(master, ultimeter_record(a).encode())


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("kind", choices=["davis", "ultimeter"])
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--temp", type=float, default=72.4)
    p.add_argument("--wind", type=float, default=10)
    p.add_argument("--dir", type=float, default=270)
    p.add_argument("--rain", type=int, default=25)
    p.add_argument("--baro", type=float, default=1013.2)
    p.add_argument("--humidity", type=float, default=45)
    a = p.parse_args()
    master, slave = os.openpty()
    tty.setraw(slave, termios.TCSANOW)
    print(os.ttyname(slave), flush=True)
    try:
        serve(master, a)
    finally:
        os.close(slave)
        os.close(master)


if __name__ == "__main__":
    sys.exit(main())
