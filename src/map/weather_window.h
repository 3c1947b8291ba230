// The weather window: the weather of one station in the alert box.
#pragma once

namespace tavro {

struct Station;

void ShowWeatherWindow(Station& st, int slot);

}  // namespace tavro
