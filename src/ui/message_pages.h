// The bulletins page ("BLTN") and the telemetry pages ("TLM").
#pragma once

namespace tavro {

struct Station;

void ShowBulletinsPage(Station& st);
// variant 0 redraws the page shown, 1 opens the telemetry page, 2 the
// satellite telemetry page.
void ShowTelemetry(Station& st, int variant);

}  // namespace tavro
