// The GPS on the device port: one read of up to three seconds, until a
// complete fix.
#pragma once

namespace tavro {

struct Station;

void ReadGpsFix(Station& st);

}  // namespace tavro
