// Arbitrary bytes as the overlay glyph file (SYSTEM\CHARS.SYS), every glyph
// then drawn over a symbol, and as the symbol-name file.
#include "fuzz_station.h"
#include "map/symbol_draw.h"
#include "map/symbol_names.h"
#include "map/symbols.h"

using tavro::fuzz::FuzzStation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = tavro::fuzz::Bytes(data, size);
  FuzzStation f;
  tavro::Station& st = f.st;
  f.ts.fake.files.MakeDir("SYSTEM");
  f.ts.fake.files.Write("SYSTEM\\CHARS.SYS", bytes);
  f.ts.fake.files.Write("SYSTEM\\SYMBOLS.150", bytes);
  tavro::fuzz::Guarded(st, [&] { tavro::LoadOverlayGlyphs(st); });
  const std::string overlays = "\\1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int x = 20;
  for (char c : overlays) {
    tavro::fuzz::Guarded(st, [&] { tavro::DrawSymbol(st, std::string(1, c) + "#", 0, 0, 0, x, 175, 15, ""); });
    x = x % 600 + 16;
  }
  tavro::ParseSymbolNames(bytes);
  tavro::fuzz::Guarded(st, [&] { tavro::LoadSymbolNames(st); });
  return 0;
}
