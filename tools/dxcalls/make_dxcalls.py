#!/usr/bin/env python3
"""Builds TAVRO's callsign-prefix table SYSTEM/dxcalls.dat.

Each record is a three-character key in double quotes, a latitude and a
longitude (whole degrees, longitude west positive), comma separated, sorted by key in
character order, ending with the key END. A station's key is the first
three characters of its call; the program takes the last record whose key
is not greater, so a record stands for every call from its key up to the
next record. US calls use the call-area keys "#0," .. "#9,", Canadian calls
"*0," .. "*9,".

Sources (public facts):
  - the table of allocation of international call-sign series (ITU Radio
    Regulations, Appendix 42), typed in below, with a few prefixes of
    common practice inside the series (territories, Taiwan, Hong Kong ...);
  - the US and Canadian call areas (FCC and ISED call-sign rules);
  - positions: centroids of the largest outline of each country, state or
    province in Debian's gmt-dcw (Digital Chart of the World for GMT,
    /usr/share/gmt-dcw/dcw-gmt.nc, read with python3-netcdf4).

    /usr/bin/python3 tools/dxcalls/make_dxcalls.py            # writes data/SYSTEM/dxcalls.dat
    /usr/bin/python3 tools/dxcalls/make_dxcalls.py --out FILE
"""

import argparse
import os

import netCDF4

DCW = "/usr/share/gmt-dcw/dcw-gmt.nc"

# Series of the ITU table: first and last call-sign series, country (ISO
# 3166 code as gmt-dcw names it), or None for series with no country.
ITU = """
AAA ALZ US;AMA AOZ ES;APA ASZ PK;ATA AWZ IN;AXA AXZ AU;AYA AZZ AR;A2A A2Z BW;A3A A3Z TO
A4A A4Z OM;A5A A5Z BT;A6A A6Z AE;A7A A7Z QA;A8A A8Z LR;A9A A9Z BH
BAA BZZ CN
CAA CEZ CL;CFA CKZ CA;CLA CMZ CU;CNA CNZ MA;COA COZ CU;CPA CPZ BO;CQA CUZ PT;CVA CXZ UY
CYA CZZ CA;C2A C2Z NR;C3A C3Z AD;C4A C4Z CY;C5A C5Z GM;C6A C6Z BS;C7A C7Z -;C8A C9Z MZ
DAA DRZ DE;DSA DTZ KR;DUA DZZ PH;D2A D3Z AO;D4A D4Z CV;D5A D5Z LR;D6A D6Z KM;D7A D9Z KR
EAA EHZ ES;EIA EJZ IE;EKA EKZ AM;ELA ELZ LR;EMA EOZ UA;EPA EQZ IR;ERA ERZ MD;ESA ESZ EE
ETA ETZ ET;EUA EWZ BY;EXA EXZ KG;EYA EYZ TJ;EZA EZZ TM;E2A E2Z TH;E3A E3Z ER;E4A E4Z PS
E5A E5Z CK;E6A E6Z NU;E7A E7Z BA
FAA FZZ FR
GAA GZZ GB
HAA HAZ HU;HBA HBZ CH;HCA HDZ EC;HEA HEZ CH;HFA HFZ PL;HGA HGZ HU;HHA HHZ HT;HIA HIZ DO
HJA HKZ CO;HLA HLZ KR;HMA HMZ KP;HNA HNZ IQ;HOA HPZ PA;HQA HRZ HN;HSA HSZ TH;HTA HTZ NI
HUA HUZ SV;HVA HVZ VA;HWA HYZ FR;HZA HZZ SA;H2A H2Z CY;H3A H3Z PA;H4A H4Z SB;H6A H7Z NI
H8A H9Z PA
IAA IZZ IT
JAA JSZ JP;JTA JVZ MN;JWA JXZ NO;JYA JYZ JO;JZA JZZ ID;J2A J2Z DJ;J3A J3Z GD;J4A J4Z GR
J5A J5Z GW;J6A J6Z LC;J7A J7Z DM;J8A J8Z VC
KAA KZZ US
LAA LNZ NO;LOA LWZ AR;LXA LXZ LU;LYA LYZ LT;LZA LZZ BG;L2A L9Z AR
MAA MZZ GB
NAA NZZ US
OAA OCZ PE;ODA ODZ LB;OEA OEZ AT;OFA OJZ FI;OKA OLZ CZ;OMA OMZ SK;ONA OTZ BE;OUA OZZ DK
PAA PIZ NL;PJA PJZ CW;PKA POZ ID;PPA PYZ BR;PZA PZZ SR;P2A P2Z PG;P3A P3Z CY;P4A P4Z AW
P5A P9Z KP
QAA QZZ -
RAA RZZ RU
SAA SMZ SE;SNA SRZ PL;SSA SSM EG;SSN STZ SD;SUA SUZ EG;SVA SZZ GR;S2A S3Z BD;S5A S5Z SI
S6A S6Z SG;S7A S7Z SC;S8A S8Z ZA;S9A S9Z ST
TAA TCZ TR;TDA TDZ GT;TEA TEZ CR;TFA TFZ IS;TGA TGZ GT;THA THZ FR;TIA TIZ CR;TJA TJZ CM
TKA TKZ FR;TLA TLZ CF;TMA TMZ FR;TNA TNZ CG;TOA TQZ FR;TRA TRZ GA;TSA TSZ TN;TTA TTZ TD
TUA TUZ CI;TVA TXZ FR;TYA TYZ BJ;TZA TZZ ML;T2A T2Z TV;T3A T3Z KI;T4A T4Z CU;T5A T5Z SO
T6A T6Z AF;T7A T7Z SM;T8A T8Z PW;T9A T9Z BA
UAA UIZ RU;UJA UMZ UZ;UNA UQZ KZ;URA UZZ UA
VAA VGZ CA;VHA VNZ AU;VOA VOZ CA;VPA VQZ GB;VRA VRZ CN;VSA VSZ GB;VTA VWZ IN;VXA VYZ CA
VZA VZZ AU;V2A V2Z AG;V3A V3Z BZ;V4A V4Z KN;V5A V5Z NA;V6A V6Z FM;V7A V7Z MH;V8A V8Z BN
WAA WZZ US
XAA XIZ MX;XJA XOZ CA;XPA XPZ GL;XQA XRZ CL;XSA XSZ CN;XTA XTZ BF;XUA XUZ KH;XVA XVZ VN
XWA XWZ LA;XXA XXZ CN;XYA XZZ MM
YAA YAZ AF;YBA YHZ ID;YIA YIZ IQ;YJA YJZ VU;YKA YKZ SY;YLA YLZ LV;YMA YMZ TR;YNA YNZ NI
YOA YRZ RO;YSA YSZ SV;YTA YUZ RS;YVA YYZ VE;YZA YZZ RS;Y2A Y9Z DE
ZAA ZAZ AL;ZBA ZJZ GB;ZKA ZMZ NZ;ZNA ZOZ GB;ZPA ZPZ PY;ZQA ZQZ GB;ZRA ZUZ ZA;ZVA ZZZ BR
Z2A Z2Z ZW;Z3A Z3Z MK;Z6A Z6Z XK;Z8A Z8Z SS
0AA 0ZZ -;1AA 1ZZ -
2AA 2ZZ GB;3AA 3AZ MC;3BA 3BZ MU;3CA 3CZ GQ;3DA 3DM SZ;3DN 3DZ FJ;3EA 3FZ PA;3GA 3GZ CL
3HA 3UZ CN;3VA 3VZ TN;3WA 3WZ VN;3XA 3XZ GN;3YA 3YZ NO;3ZA 3ZZ PL
4AA 4CZ MX;4DA 4IZ PH;4JA 4KZ AZ;4LA 4LZ GE;4MA 4MZ VE;4OA 4OZ ME;4PA 4SZ LK;4TA 4TZ PE
4UA 4UZ -;4VA 4VZ HT;4WA 4WZ TL;4XA 4XZ IL;4YA 4YZ -;4ZA 4ZZ IL
5AA 5AZ LY;5BA 5BZ CY;5CA 5GZ MA;5HA 5IZ TZ;5JA 5KZ CO;5LA 5MZ LR;5NA 5OZ NG;5PA 5QZ DK
5RA 5SZ MG;5TA 5TZ MR;5UA 5UZ NE;5VA 5VZ TG;5WA 5WZ WS;5XA 5XZ UG;5YA 5ZZ KE
6AA 6BZ EG;6CA 6CZ SY;6DA 6JZ MX;6KA 6NZ KR;6OA 6OZ SO;6PA 6SZ PK;6TA 6UZ SD;6VA 6WZ SN
6XA 6XZ MG;6YA 6YZ JM;6ZA 6ZZ LR
7AA 7IZ ID;7JA 7NZ JP;7OA 7OZ YE;7PA 7PZ LS;7QA 7QZ MW;7RA 7RZ DZ;7SA 7SZ SE;7TA 7YZ DZ
7ZA 7ZZ SA
8AA 8IZ ID;8JA 8NZ JP;8OA 8OZ BW;8PA 8PZ BB;8QA 8QZ MV;8RA 8RZ GY;8SA 8SZ SE;8TA 8YZ IN
8ZA 8ZZ SA
9AA 9AZ HR;9BA 9DZ IR;9EA 9FZ ET;9GA 9GZ GH;9HA 9HZ MT;9IA 9JZ ZM;9KA 9KZ KW;9LA 9LZ SL
9MA 9MZ MY;9NA 9NZ NP;9OA 9TZ CD;9UA 9UZ BI;9VA 9VZ SG;9WA 9WZ MY;9XA 9XZ RW;9YA 9ZZ TT
"""

# Prefixes of common practice inside a series: the key and the place
# (a country code, a "CC.SS" state or province of gmt-dcw, or a place
# name of PLACES). Each holds until the next record.
PRACTICE = [
    # United States outside the call areas: territories and the rest.
    ("AH ", "US"), ("AH0", "MP"), ("AH1", "UM"), ("AH2", "GU"), ("AH3", "UM"), ("AH6", "US.HI"),
    ("AH8", "AS"), ("AH9", "UM"), ("AI ", "US"), ("AL ", "US.AK"),
    ("KH ", "US"), ("KH0", "MP"), ("KH1", "UM"), ("KH2", "GU"), ("KH3", "UM"), ("KH6", "US.HI"),
    ("KH8", "AS"), ("KH9", "UM"), ("KI ", "US"), ("KL ", "US.AK"), ("KM ", "US"),
    ("KP ", "US"), ("KP2", "VI"), ("KP3", "PR"), ("KP6", "US"), ("KQ ", "US"),
    ("NH ", "US"), ("NH0", "MP"), ("NH1", "UM"), ("NH2", "GU"), ("NH3", "UM"), ("NH6", "US.HI"),
    ("NH8", "AS"), ("NH9", "UM"), ("NI ", "US"), ("NL ", "US.AK"), ("NM ", "US"),
    ("NP ", "US"), ("NP2", "VI"), ("NP3", "PR"), ("NP6", "US"), ("NQ ", "US"),
    ("WH ", "US"), ("WH0", "MP"), ("WH1", "UM"), ("WH2", "GU"), ("WH3", "UM"), ("WH6", "US.HI"),
    ("WH8", "AS"), ("WH9", "UM"), ("WI ", "US"), ("WL ", "US.AK"), ("WM ", "US"),
    ("WP ", "US"), ("WP2", "VI"), ("WP3", "PR"), ("WP6", "US"), ("WQ ", "US"),
    # Canada outside VA..VE.
    ("VO1", "CA.NL"), ("VO2", "CA.NL"), ("VY0", "CA.NU"), ("VY1", "CA.YT"), ("VY2", "CA.PE"),
    ("VY3", "CA"),
    # Australia by state.
    ("VK ", "AU"), ("VK1", "AU.ACT"), ("VK2", "AU.NSW"), ("VK3", "AU.VIC"), ("VK4", "AU.QLD"),
    ("VK5", "AU.SA"), ("VK6", "AU.WA"), ("VK7", "AU.TAS"), ("VK8", "AU.NT"), ("VK9", "AU"),
    ("VL ", "AU"),
    # Territories and practice.
    ("BM ", "TW"), ("BR ", "CN"), ("BU ", "TW"), ("BY ", "CN"),
    ("FG ", "GP"), ("FH ", "YT"), ("FI ", "FR"), ("FJ ", "MF"), ("FK ", "NC"), ("FL ", "FR"),
    ("FM ", "MQ"), ("FN ", "FR"), ("FO ", "PF"), ("FP ", "PM"), ("FQ ", "FR"), ("FR ", "RE"),
    ("FS ", "MF"), ("FT ", "TF"), ("FU ", "FR"), ("FW ", "WF"), ("FX ", "FR"), ("FY ", "GF"),
    ("FZ ", "FR"),
    ("GD ", "IM"), ("GE ", "GB"), ("GH ", "JE"), ("GI ", "GB"), ("GJ ", "JE"), ("GK ", "GB"),
    ("GP ", "GG"), ("GQ ", "GB"), ("GU ", "GG"), ("GV ", "GB"),
    ("HB0", "LI"), ("HB1", "CH"), ("HC8", "EC"),
    ("OH0", "AX"), ("OH1", "FI"), ("OX ", "GL"), ("OY ", "FO"), ("OZ ", "DK"),
    ("PJ2", "CW"), ("PJ4", "BQ"), ("PJ5", "BQ"), ("PJ7", "SX"), ("PJ8", "SX"),
    ("VP2", "GB"), ("VP5", "TC"), ("VP6", "PN"), ("VP8", "FK"), ("VP9", "BM"), ("VQ ", "GB"),
    ("VQ9", "IO"), ("VS ", "GB"),
    ("ZB ", "GI"), ("ZC ", "GB"), ("ZD7", "SH"), ("ZD8", "SH"), ("ZD9", "SH"), ("ZE ", "GB"),
    ("ZF ", "KY"), ("ZG ", "GB"), ("ZL ", "NZ"),
    ("3B8", "MU"),
]

# Russia by call-area digit: European (1..7) and Asian (8, 9, 0).
EUROPEAN_RUSSIA = (55.8, 40.0)  # latitude, longitude east
ASIAN_RUSSIA = (60.0, 95.0)

US_AREAS = {
    1: "ME NH VT MA RI CT", 2: "NY NJ", 3: "PA DE MD DC", 4: "VA NC SC GA FL AL TN KY",
    5: "MS LA AR OK TX NM", 6: "CA", 7: "WA OR ID MT WY NV UT AZ", 8: "MI OH WV",
    9: "IL IN WI", 0: "ND SD NE KS MN IA MO CO",
}
CANADA_AREAS = {1: "NS", 2: "QC", 3: "ON", 4: "MB", 5: "SK", 6: "AB", 7: "BC", 8: "NT", 9: "NB"}


class Outlines:
    """Area and centroid of the largest outline of a gmt-dcw region."""

    def __init__(self, path):
        self.nc = netCDF4.Dataset(path)
        self.nc.set_auto_maskandscale(False)
        self.cache = {}

    def _decode(self, name, axis):
        v = self.nc.variables[f"{name}_{axis}"]
        raw = v[:].astype(float)
        return raw, v.getncattr("min") + raw / 65535.0 * (v.getncattr("max") - v.getncattr("min"))

    def largest(self, name):
        """(area, latitude, longitude east) of the largest outline."""
        if name in self.cache:
            return self.cache[name]
        raw_lon, lon = self._decode(name, "lon")
        _, lat = self._decode(name, "lat")
        best = (0.0, 0.0, 0.0)
        start = 0
        for i in range(len(raw_lon) + 1):
            if i == len(raw_lon) or raw_lon[i] == 65535:
                ring = [(lon[j], lat[j]) for j in range(start, i)]
                start = i + 1
                a, cx, cy = ring_centroid(ring)
                if a > best[0]:
                    best = (a, cy, cx)
        self.cache[name] = best
        return best

    def has(self, name):
        return f"{name}_lon" in self.nc.variables


def ring_centroid(ring):
    if len(ring) < 3:
        return 0.0, 0.0, 0.0
    a = cx = cy = 0.0
    for (x1, y1), (x2, y2) in zip(ring, ring[1:] + ring[:1]):
        c = x1 * y2 - x2 * y1
        a += c
        cx += (x1 + x2) * c
        cy += (y1 + y2) * c
    if a == 0:
        return 0.0, 0.0, 0.0
    return abs(a) / 2, cx / (3 * a), cy / (3 * a)


def dcw_name(place):
    return place.replace(".", "")


def position(outlines, place):
    """(latitude, longitude east) of a country or "CC.SS" region, or None."""
    name = dcw_name(place)
    if not outlines.has(name):
        return None
    _, lat, lon = outlines.largest(name)
    if lon > 180:
        lon -= 360
    return lat, lon


def group_position(outlines, country, states):
    """Area-weighted mean of the regions' centroids."""
    total = lat_sum = lon_sum = 0.0
    for s in states.split():
        a, lat, lon = outlines.largest(country + s)
        if lon > 180:
            lon -= 360
        total += a
        lat_sum += a * lat
        lon_sum += a * lon
    return lat_sum / total, lon_sum / total


def whole(value):
    """Whole degrees, never 0 (a record of 0 stands for no position)."""
    n = int(round(value))
    if n == 0:
        n = 1 if value >= 0 else -1
    return n


def record(key, pos):
    if pos is None:
        return (key, 0, 0)
    lat, lon_east = pos
    return (key, whole(lat), whole(-lon_east))


def itu_records(outlines):
    out = []
    for line in ITU.strip().splitlines():
        for item in line.split(";"):
            first, _, country = item.split()
            key = first[:2] + " " if first[2] == "A" else first
            out.append(record(key, None if country == "-" else position(outlines, country)))
    return out


def russia_records():
    out = []
    for series in [chr(c) for c in range(ord("A"), ord("Z") + 1)]:
        out += [("R" + series + "0", ASIAN_RUSSIA), ("R" + series + "1", EUROPEAN_RUSSIA),
                ("R" + series + "8", ASIAN_RUSSIA), ("R" + series + ":", EUROPEAN_RUSSIA)]
    for series in "ABCDEFGHI":
        out += [("U" + series + "0", ASIAN_RUSSIA), ("U" + series + "1", EUROPEAN_RUSSIA),
                ("U" + series + "8", ASIAN_RUSSIA), ("U" + series + ":", EUROPEAN_RUSSIA)]
    return [record(k, p) for k, p in out]


def area_records(outlines):
    out = [record(f"#{d},", group_position(outlines, "US", states)) for d, states in US_AREAS.items()]
    out.append(("*0,", 0, 0))  # VE0: ships at sea
    out += [record(f"*{d},", position(outlines, "CA." + p)) for d, p in CANADA_AREAS.items()]
    return out


def build(outlines):
    records = {}
    for key, lat, lon in itu_records(outlines) + russia_records() + area_records(outlines):
        records[key] = (lat, lon)
    for key, place in PRACTICE:
        pos = position(outlines, place)
        if pos is None:
            raise SystemExit(f"no outline for {place}")
        records[key] = record(key, pos)[1:]
    # Keys are quoted: they hold blanks and commas ("#4,").
    lines = [f'"{k}",{lat},{lon}' for k, (lat, lon) in sorted(records.items())]
    lines.append('"END",0,0')
    return "\r\n".join(lines) + "\r\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data", "SYSTEM", "dxcalls.dat"))
    parser.add_argument("--dcw", default=DCW)
    args = parser.parse_args()
    text = build(Outlines(args.dcw))
    with open(args.out, "w", newline="") as f:
        f.write(text)
    print(f"{args.out}: {text.count(chr(10))} records")


if __name__ == "__main__":
    main()
