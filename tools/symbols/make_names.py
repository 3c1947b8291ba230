#!/usr/bin/env python3
"""Builds data/SYSTEM/SYMBOLS.150: the names offered by the symbol choice.

Names follow the public APRS symbol tables (primary "/" and alternate "\\").
Each line is one quoted field: table character, symbol character, name. The
file holds at most 150 entries, so a few rarely chosen symbols are left out
(they can still be drawn and received, only not picked by name).

Usage: tools/symbols/make_names.py > data/SYSTEM/SYMBOLS.150
"""
import sys

PRIMARY = r"""!Police station
#Digipeater
$Phone
%DX cluster
&HF gateway
'Small aircraft
(Mobile satellite station
)Wheelchair
*Snowmobile
+Red Cross
,Boy Scouts
-House QTH (VHF)
.X marks the spot
/Red dot
0Numbered circle
:Fire
;Campground
<Motorcycle
=Railroad engine
>Car
?File server
@Hurricane prediction
AAid station
BBBS
CCanoe
EEyeball event
FFarm vehicle
GGrid square
HHotel
ITCP/IP station
KSchool
LPC user
NNTS station
OBalloon
PPolice car
RRecreational vehicle
SSpace shuttle
TSSTV
UBus
VATV
WNational Weather Service site
XHelicopter
YSailboat
[Jogger
\DF triangle
]Mailbox
^Large aircraft
_Weather station
`Dish antenna
aAmbulance
bBicycle
cIncident command post
dFire department
eHorse
fFire truck
gGlider
hHospital
iIslands on the air
jJeep
kTruck
lLaptop
mMic-E repeater
nNode
oEmergency operations centre
pRover
rRepeater
sPower boat
tTruck stop
uSemi truck
vVan
wWater station
yYagi at QTH
zShelter"""

ALTERNATE = r"""!Emergency
#Overlay digipeater
$Bank or ATM
%Power plant
&Gateway
'Crash site
(Cloudy
)Rocket
*Snow
+Church
,Girl Scouts
-House (HF)
.Unknown position
/Waypoint destination
0Overlay circle
8Network node
9Gas station
:Hail
;Park or picnic area
<Weather advisory
>Overlay car
?Information kiosk
@Hurricane or tropical storm
AOverlay box
BBlowing snow
CCoast Guard
DDrizzle
ESmoke
FFreezing rain
GSnow shower
HHaze
IRain shower
JLightning
KKenwood radio
LLighthouse
MMARS
NNavigation buoy
OOverlay balloon
PParking
QEarthquake
RRestaurant
SSatellite
TThunderstorm
USunny
VVORTAC
WNWS site (overlay)
XPharmacy
YRadios and devices
[Wall cloud
^Overlay aircraft
_Weather site (overlay)
`Rain
aARES or RACES
bBlowing dust
cCivil defence
dDX spot
eSleet
fFunnel cloud
gGale flags
hHam store
iPoint of interest
jWork zone
kSport utility vehicle
lArea object
mSign post
nOverlay triangle
pPartly cloudy
rRestrooms
sOverlay ship
tTornado
uOverlay truck
vOverlay van
wFlooding
xWreck or obstruction
ySkywarn
zOverlay shelter
{Fog"""


def main():
    entries = ["/" + l for l in PRIMARY.split("\n")] + ["\\" + l for l in ALTERNATE.split("\n")]
    assert len(entries) <= 150, len(entries)
    for e in entries:
        assert '"' not in e, e
        sys.stdout.write('"' + e + '"\r\n')


if __name__ == "__main__":
    main()
