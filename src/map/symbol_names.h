// The symbol names and the dialog that picks a symbol by its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

struct Station;

// Parses the name file: one quoted (or comma-ended) field per line, at most
// 150 entries; element 0 is "//None".
std::vector<std::string> ParseSymbolNames(std::string_view data);

// Reads system\Symbols.150 once. A missing file goes to the error trap with
// the breadcrumb "Cant find new file SYSTEM\SYMBOLS.150".
void LoadSymbolNames(Station& st);

// Asks for a first letter, lists the matching names, takes a number, and
// for overlay-capable alternate symbols asks for the overlay character.
// Returns table + symbol character, or nothing when cancelled.
std::optional<std::string> ChooseSymbol(Station& st);

}  // namespace tavro
