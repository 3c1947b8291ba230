/*
 * Turns a text file of symbol names into a list in the map state and lets the operator pick an
 * entry by first letter and then by number. The first two characters of an entry are its code and
 * the text from the third on is its name. The list is loaded once, at the latest by the first
 * dialog. The dialog keeps the matches of the last letter typed, and a number refers to those
 * matches. For some symbols a last question can replace the table character with an overlay
 * character.
 */
#include "map/symbol_names.h"

#include <cctype>

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_state.h"
#include "map/symbols.h"

namespace tavro {

namespace {

// Highest index, not the length: element 0 is preset, so the list can grow to 151 elements.
constexpr int kMaxNames = 150;
constexpr int kListedInPrompt = 7;
// Each question times out to an empty answer; this only bounds a stuck caller.
constexpr int kMaxQuestions = 100;
constexpr const char* kNameFile = "system\\Symbols.150";

// One string field of a line: quoted up to the closing quote, else up to
// the first comma; leading blanks skipped.
std::string FirstField(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    // Without a closing quote the search gives npos, and substr then takes the rest of the line.
    size_t close = line.find('"');
    return std::string(line.substr(0, close));
  }
  return RTrim(line.substr(0, line.find(',')));
}

std::string Ask(Station& st, const std::string& prompt) {
  return Trim(AskWithDefault(st, prompt, ""));
}

std::string Name(const std::string& entry) { return Mid(entry, 3); }

// Entries whose names start with the letter, case-insensitively.
std::vector<int> Matching(const Station& st, char letter) {
  // Starts at 1 so that the "//None" entry is not offered.
  std::vector<int> found;
  const auto& names = st.map.SymbolNames;
  for (size_t i = 1; i < names.size(); ++i)
    if (!Name(names[i]).empty() && std::toupper(static_cast<unsigned char>(Name(names[i])[0])) ==
                                       std::toupper(static_cast<unsigned char>(letter)))
      found.push_back(static_cast<int>(i));
  return found;
}

// Numbers count positions in found from 1, not indexes into SymbolNames; ChooseSymbol subtracts 1
// to get back.
std::string ListText(const Station& st, const std::vector<int>& found) {
  std::string text;
  for (size_t k = 0; k < found.size(); ++k)
    text += " " + NumText(static_cast<double>(k + 1)) + "." + Name(st.map.SymbolNames[found[k]]);
  return text;
}

// Long lists go on the text rows above the prompt, one entry a row.
void ShowLongList(Station& st, const std::vector<int>& found) {
  // With 25 text rows this gives 21 rows: entries 1 to 21 go in the left column, 22 to 42 in the
  // right, and later ones are not drawn.
  int rows = st.core.TextRows - 4;
  for (size_t k = 0; k < found.size() && static_cast<int>(k) < rows * 2; ++k) {
    int row = 2 + static_cast<int>(k) % rows, col = k < static_cast<size_t>(rows) ? 2 : 41;
    WriteAt(st, row, col,
            Fit(" " + NumText(static_cast<double>(k + 1)) + "." + Name(st.map.SymbolNames[found[k]]), 38),
            15);
  }
}

std::string WithOverlay(Station& st, std::string code) {
  // An answer of 5 turns "\#" into "5#"; an empty or unsuitable answer keeps the code as it was.
  if (CharAt(code, 1) == '\\' && Instr("/#&0>A^acinsuv_W)", Mid(code, 2, 1)) > 0) {
    std::string answer = UCase(Ask(st, "Enter AlphaNumeric overlay character"));
    if (!answer.empty() && OverlayGlyphIndex(answer[0]) > -1) SetChar(code, 1, answer[0]);
  }
  return code;
}

}  // namespace

std::vector<std::string> ParseSymbolNames(std::string_view data) {
  std::vector<std::string> names{"//None"};
  size_t pos = 0;
  while (pos < data.size() && static_cast<int>(names.size()) <= kMaxNames) {
    size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string field = FirstField(line);
    // A shorter field cannot hold a code; it is skipped and does not count towards the limit.
    if (field.size() >= 2) names.push_back(field);
    pos = end + 1;
  }
  return names;
}

void LoadSymbolNames(Station& st) {
  if (st.map.SymbolNamesLoaded) return;
  // If Read throws, the breadcrumb stays set for the error report and the loaded flag stays clear,
  // so a later call tries again.
  std::string before = st.core.TraceText;
  st.core.TraceText = "Cant find new file SYSTEM\\SYMBOLS.150";
  std::string data = st.platform.files->Read(kNameFile);
  st.core.TraceText = before;
  st.map.SymbolNames = ParseSymbolNames(data);
  st.map.SymbolNamesLoaded = -1;
}

std::optional<std::string> ChooseSymbol(Station& st) {
  if (!st.map.SymbolNamesLoaded) {
    MapPrompt(st, " Loading SYM table...", 13);
    LoadSymbolNames(st);
  }
  const std::string question = "Enter first letter of Symbol name until found.  Then select choice";
  std::string prompt = question;
  std::vector<int> found;
  for (int asked = 0; asked < kMaxQuestions; ++asked) {
    std::string answer = Ask(st, prompt);
    if (answer.empty()) return std::nullopt;
    int number = IVal(answer);
    // A first digit makes the answer a choice. Before a letter has found anything the list is
    // empty, so no number is accepted and the same prompt returns.
    if (std::isdigit(static_cast<unsigned char>(answer[0]))) {
      if (number >= 1 && number <= static_cast<int>(found.size()))
        return WithOverlay(st, Left(st.map.SymbolNames[found[number - 1]], 2));
      continue;
    }
    found = Matching(st, answer[0]);
    if (static_cast<int>(found.size()) > kListedInPrompt) {
      ShowLongList(st, found);
      prompt = question;
    } else {
      prompt = "Select: " + ListText(st, found);
    }
  }
  return std::nullopt;
}

}  // namespace tavro
