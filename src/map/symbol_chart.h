// The chart of every symbol of both tables.
#pragma once

namespace tavro {

struct Station;

// Clears the screen and draws each primary symbol with its alternate
// beside it and the symbol character between the columns.
void ShowSymbolChart(Station& st);

}  // namespace tavro
