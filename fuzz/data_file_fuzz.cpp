// Arbitrary bytes as one of the station's side files, read through the
// code that reads it in the program. The first byte picks the file (and a
// variant of its use): an overlay .POS, a help file, POINTS.TBL, a track
// .HST or backup, MM-DATA.DAT, the TNC's INIT file, dxcalls.dat,
// IOCALLS.TXT, or a --keys-file script.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/text.h"
#include "fuzz_station.h"
#include "map/follow_station.h"
#include "map/map_state.h"
#include "map/overlay_files.h"
#include "map/track_replay.h"
#include "msg/remote_io.h"
#include "platform/scripted_keyboard.h"
#include "tx/tnc_init.h"
#include "ui/dx_spots.h"
#include "ui/help_viewer.h"
#include "ui/ui_options.h"

using tavro::fuzz::FuzzStation;
using tavro::fuzz::Guarded;

namespace {

// The low three bits of the variant set the map range to a power of two from 1 to 128: variant 11
// gives 11 % 8 = 3, so a range of 8.
void Overlay(FuzzStation& f, const std::string& text, uint8_t variant) {
  f.ts.fake.files.MakeDir("POS");
  f.ts.fake.files.Write("POS\\F.POS", text);
  f.st.core.DisplayMode = " MP";
  f.st.map.MapRange = 1 << (variant % 8);
  Guarded(f.st, [&] { tavro::LoadOverlaySet(f.st, 'O', "F.POS"); });
}

// The path comes from PagerFileFor, so the text is written under the name that function gives for
// the chosen directory; the part before the first backslash is the directory to make.
void Help(FuzzStation& f, const std::string& text, uint8_t variant) {
  const int dir = variant & 1 ? tavro::kReadmeDir : tavro::kSystemDir;
  const tavro::PagerFile file = tavro::PagerFileFor(f.st, "F", dir);
  f.ts.fake.files.MakeDir(file.path.substr(0, file.path.find('\\')));
  f.ts.fake.files.Write(file.path, text);
  f.st.core.FileName = "F";
  Guarded(f.st, [&] { tavro::ShowTextFile(f.st, dir); });
}

void Points(FuzzStation& f, const std::string& text) {
  f.ts.fake.files.Write("POINTS.TBL", text);
  // Clearing the flag marks the table as not loaded yet, so the text just written is what counts.
  f.st.map.PointsTableLoaded = 0;
  // Eighteen blanks put the position right behind column 18, and Fit pads the line to 80.
  f.st.core.PrevLine = tavro::Fit(std::string(18, ' ') + "4000.00N/07600.00W", 80);
  Guarded(f.st, [&] { tavro::SubstitutePoint(f.st); });
}

// Two bits act independently: bit 0 selects the backup format, bit 1 an empty call instead of
// Q3AAA. Variant 3 thus replays a backup with no call given. The lines go in directly, without a
// file.
void Tracks(FuzzStation& f, const std::string& text, uint8_t variant) {
  tavro::ReplaySource source;
  source.lines = tavro::SplitLines(text);
  source.backup_format = variant & 1;
  source.name = "F";
  f.st.core.DisplayMode = " MP";
  Guarded(f.st, [&] { tavro::ReplayTracks(f.st, source, variant & 2 ? "" : "Q3AAA"); });
}

void MileMarkers(FuzzStation& f, const std::string& text, uint8_t variant) {
  f.ts.fake.files.MakeDir("SYSTEM");
  f.ts.fake.files.Write("SYSTEM\\MM-DATA.DAT", text);
  f.st.core.DisplayMode = " MP";
  Guarded(f.st, [&] { tavro::DrawMileMarkersOf(f.st, variant & 1 ? "VA?" : "VA95"); });
}

void TncInit(FuzzStation& f, const std::string& text) {
  f.ts.fake.files.MakeDir("SYSTEM");
  // The file name is built from the station's current TncType, so it follows whatever type the
  // settings hold.
  f.ts.fake.files.Write("SYSTEM\\INIT" + tavro::TncTypeWord(f.st.settings.TncType) + ".TNC", text);
  f.ts.fake.com[1].Open({});
  f.st.settings.TncPortName = "COM1:";
  Guarded(f.st, [&] { tavro::InitialiseTnc(f.st, 1); });
}

void Prefixes(FuzzStation& f, const std::string& text, uint8_t variant) {
  f.ts.fake.files.MakeDir("SYSTEM");
  f.ts.fake.files.Write("SYSTEM\\dxcalls.dat", text);
  // The parser first gets the raw text by itself; the lookup below then starts from a call, with
  // the same text in place as the file.
  tavro::ReadPrefixRecords(text);
  const char* calls[] = {"Q3ABC    ", "W4ABC    ", "VE3XYZ   ", "JA1ZZZ   "};
  Guarded(f.st, [&] { tavro::LookupPrefix(f.st, tavro::PrefixKey(calls[variant % 4])); });
}

// A command from the first listed call, as heard direct and as relayed.
void RemoteIoCallers(FuzzStation& f, const std::string& text) {
  f.ts.fake.files.Write(tavro::kRemoteIoCallsFile, text);
  Guarded(f.st, [&] {
    const std::string calls = tavro::RemoteIoCalls(f.st);
    // Without a comma, find returns npos and the whole list is taken as the first call; Fit then
    // holds it to 9 columns.
    const std::string first = tavro::Fit(calls.substr(0, calls.find(',')), 9);
    const std::string line = tavro::RTrim(first) + ">APRS::" + tavro::Fit(f.st.table.StationLine[0], 9) + ":SET 7{1";
    // Adding one moves from the first colon of the pair to the second, the one right before the
    // addressee.
    const int s = tavro::Instr(line, "::") + 1;
    tavro::ApplyRemoteIo(f.st, line, s, first, first, ":ack1");
    tavro::ApplyRemoteIo(f.st, line, s, first, "Q3BAD    ", ":ack1");
  });
}

// The script read from a file, as --keys-file reads it, and typed out.
void KeysFile(FuzzStation& f, const std::string& text) {
  // The process id keeps fuzzers running side by side apart; within one process each input
  // overwrites the same file.
  static const std::string path = "/tmp/tavro-keys-fuzz-" + std::to_string(getpid());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the keyboard is made from it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  tavro::UiOptions options;
  options.keys_file = path;
  std::string error;
  auto keyboard = tavro::MakeScriptedKeyboard(options, f.ts.fake.keyboard, f.ts.fake.clock, &error);
  // Removal comes before the null check so that a refused script leaves no file behind.
  std::remove(path.c_str());
  if (!keyboard) return;
  // The cap ends the run for scripts that would type on for very long.
  for (int i = 0; i < 4096 && !keyboard->Finished(); ++i) {
    const double wait = keyboard->SecondsUntilKey();
    // Waits are skipped by moving the fake clock, so a pause in the script costs no real time.
    if (wait > 0) f.ts.fake.clock.Advance(wait);
    keyboard->Poll();
  }
}

}  // namespace

// The first byte is split in two: the remainder by 9 picks the reader, the quotient (0 to 28) is
// its variant. Byte 31 gives 31 % 9 = 4 and 31 / 9 = 3, so mile markers with the odd variant's
// "VA?". An input of one byte is valid and means an empty file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzStation f;
  const std::string text = tavro::fuzz::Bytes(data + 1, size - 1);
  const uint8_t variant = data[0] / 9;
  switch (data[0] % 9) {
    case 0: Overlay(f, text, variant); break;
    case 1: Help(f, text, variant); break;
    case 2: Points(f, text); break;
    case 3: Tracks(f, text, variant); break;
    case 4: MileMarkers(f, text, variant); break;
    case 5: TncInit(f, text); break;
    case 6: Prefixes(f, text, variant); break;
    case 7: RemoteIoCallers(f, text); break;
    default: KeysFile(f, text); break;
  }
  return 0;
}
