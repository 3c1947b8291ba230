#!/usr/bin/env python3
"""Makes a receive-path corpus of any size from a file of monitored lines.

Each output line is an input line (taken in turn, starting again at the
top) whose source call is replaced by one of STATIONS made-up calls. The
first STATIONS lines bring in every call once, in order; after that each
line's call is drawn at random (a fixed seed), so the file is the same on
every run. Lines without a "call>" header are copied as they are. With
--keep-calls the lines are only repeated, each with its own call.

    tools/corpus/make_corpus.py --lines 100000 --stations 16000 \
        ../shared/packets/public-samples.txt > /tmp/corpus.txt
"""

import argparse
import random
import re
import sys

HEADER = re.compile(rb"^([A-Za-z0-9-]{1,9})>")
LETTERS = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def made_up_call(number):
    """A distinct call for each number: two letters, a digit, three letters
    and, past 4,569,760 calls, an SSID."""
    ssid, rest = divmod(number, 26 * 26 * 10 * 26 * 26 * 26)
    rest, a = divmod(rest, 26)
    rest, b = divmod(rest, 26)
    rest, c = divmod(rest, 26)
    rest, digit = divmod(rest, 10)
    rest, d = divmod(rest, 26)
    e = rest % 26
    call = bytes([LETTERS[e], LETTERS[d], 48 + digit, LETTERS[c], LETTERS[b], LETTERS[a]])
    return call + (b"-%d" % ssid if ssid else b"")


def read_lines(path):
    with open(path, "rb") as f:
        lines = [line.rstrip(b"\r\n") for line in f]
    return [line for line in lines if line]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, required=True, help="lines to write")
    parser.add_argument("--stations", type=int, default=0, help="distinct source calls")
    parser.add_argument("--keep-calls", action="store_true", help="repeat the lines with their own calls")
    parser.add_argument("--seed", type=int, default=1, help="seed of the random call choice")
    parser.add_argument("samples", help="file of monitored lines")
    args = parser.parse_args()
    if args.lines < 0 or (args.stations < 1 and not args.keep_calls):
        parser.error("--lines must be 0 or more and --stations 1 or more (or --keep-calls)")

    samples = read_lines(args.samples)
    if not samples:
        parser.error("no lines in " + args.samples)
    calls = [made_up_call(n) for n in range(args.stations)]
    rng = random.Random(args.seed)
    out = sys.stdout.buffer
    for k in range(args.lines):
        line = samples[k % len(samples)]
        if args.keep_calls:
            out.write(line + b"\n")
            continue
        call = calls[k] if k < len(calls) else calls[rng.randrange(len(calls))]
        out.write(HEADER.sub(lambda m: call + b">", line, count=1) + b"\n")


if __name__ == "__main__":
    main()
