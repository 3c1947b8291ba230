// tavro-decode: runs monitored lines through the station's receive chain
// without a display, a TNC or a working directory of its own (the shipped
// data tree is read), and prints, for each line, the decode mark, the slot and the
// committed station row. It starts from the station's built-in settings
// (and a configuration file when given), so its filters match a station's.
//
//   tavro-decode [--utc YYYY-MM-DDTHH:MM:SS] [--step S] [--call CALL]
//                [--stations N] [--config FILE] [--table] [FILE...]
//   tavro-decode [--gpx FILE] [--kml FILE] [--call CALL]... [FILE...]
//
// With --gpx or --kml it writes the tracks of the positions decoded instead,
// reading history files and backups as well as monitored lines.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data_dir.h"
#include "app/options.h"
#include "core/clock_stamps.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "export/gpx_writer.h"
#include "export/kml_writer.h"
#include "export/track_point.h"
#include "export/tracks.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "station/receive_line.h"
#include "station/whole_station.h"
#include "store/config.h"
#include "tavro_version.h"

namespace tavro {
namespace {

// UTC clock: simulated from a start time and stepped by hand, or the
// machine's time. Local time is UTC (the station's zone is set to 0).
class DecodeClock : public Clock {
 public:
  double Now() const override { return std::fmod(Epoch(), 86400.0); }
  std::string Date() const override { return Format("%m-%d-%Y"); }
  std::string Time() const override { return Format("%H:%M:%S"); }
  void Set(const std::string&, const std::string&) override {}
  double Monotonic() const override { return Epoch(); }

  void Simulate(double epoch_s) { simulated_ = true, epoch_ = epoch_s; }
  void Step(double seconds) { epoch_ += seconds; }

 private:
  double Epoch() const {
    if (simulated_) return epoch_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  }
  std::string Format(const char* pattern) const {
    const std::time_t t = static_cast<std::time_t>(std::floor(Epoch()));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
  }
  bool simulated_ = false;
  double epoch_ = 0;
};

class NullHost : public Host {
 public:
  void Idle(double) override {}
  void Wait(double) override {}
  bool QuitRequested() const override { return false; }
};

class NullKeyboard : public Keyboard {
 public:
  std::string Poll() override { return {}; }
  bool Pending() const override { return false; }
};

// The shipped data tree as a fresh station has it (symbols, the points
// table), read only: nothing is ever written.
class ReadOnlyFiles : public Files {
 public:
  ReadOnlyFiles() {
    try {
      data_ = std::make_unique<PosixFiles>(DataDir());
    } catch (const PlatformError&) {
      // No data tree: the side files read as missing.
    }
  }
  std::string Read(std::string_view path) override {
    if (!data_) throw PlatformError(errc::kFileNotFound, std::string(path));
    return data_->Read(path);
  }
  std::string ReadUpTo(std::string_view path, size_t limit) override {
    if (!data_) throw PlatformError(errc::kFileNotFound, std::string(path));
    return data_->ReadUpTo(path, limit);
  }
  void Write(std::string_view path, std::string_view) override { Refuse(path); }
  void Append(std::string_view path, std::string_view) override { Refuse(path); }
  bool Exists(std::string_view path) override { return data_ && data_->Exists(path); }
  std::vector<std::string> List(std::string_view pattern) override {
    return data_ ? data_->List(pattern) : std::vector<std::string>{};
  }
  void Remove(std::string_view path) override { Refuse(path); }
  void Rename(std::string_view from, std::string_view) override { Refuse(from); }
  void MakeDir(std::string_view path) override { Refuse(path); }

 private:
  [[noreturn]] static void Refuse(std::string_view path) { throw PlatformError(errc::kPathNotFound, std::string(path)); }
  std::unique_ptr<PosixFiles> data_;
};

struct Options {
  bool simulated = false;
  double start_epoch = 0;
  double step_s = 0;
  std::string call;  // empty: the configuration's, else N0CALL
  std::vector<std::string> calls;  // every --call given
  std::string gpx;
  std::string kml;
  std::string config;
  bool table = false;
  int stations = StationTable::kDefaultCapacity;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;

  bool Exporting() const { return !gpx.empty() || !kml.empty(); }
};

bool ParseUtc(const std::string& text, double& epoch) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1970) return false;
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d;
  tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
  epoch = static_cast<double>(timegm(&tm));
  return true;
}

const char kUsage[] =
    "usage: tavro-decode [--utc YYYY-MM-DDTHH:MM:SS] [--step S] [--call CALL]\n"
    "                    [--stations N] [--config FILE] [--table] [FILE...]\n"
    "       tavro-decode [--gpx FILE] [--kml FILE] [--call CALL]... [--own-call CALL]\n"
    "                    [FILE...]\n"
    "Decodes monitored TNC lines (stdin or FILEs) as a station would and prints\n"
    "one line per input: the decode mark, the slot and the committed row.\n"
    "  --utc T       a simulated clock starting at T (UTC)\n"
    "  --step S      seconds the simulated clock moves after each line\n"
    "  --call CALL   the own call (default: the configuration's, else N0CALL)\n"
    "  --stations N  a station table of N rows (306 to 50000)\n"
    "  --config FILE decode with the settings of this configuration file\n"
    "                (a CFIG860 file); without it the station's built-in\n"
    "                defaults apply, filters included\n"
    "  --table       print the whole station table at the end\n"
    "  --gpx FILE    write GPX 1.1 tracks of the positions decoded instead of\n"
    "                one line per input; the input may also hold the lines of\n"
    "                history files and backups (monitor log rows are passed over)\n"
    "  --kml FILE    the same as KML 2.2\n"
    "                With --gpx or --kml, --call CALL (repeatable) keeps only\n"
    "                those stations' and objects' tracks\n"
    "  --own-call CALL  the own call, with or without an export\n"    "  --version     show the version\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--utc" && has_value) {
      if (!ParseUtc(argv[++i], o.start_epoch)) return false;
      o.simulated = true;
    } else if (a == "--step" && has_value) {
      o.step_s = Val(argv[++i]);
    } else if (a == "--call" && has_value) {
      o.calls.push_back(UCase(argv[++i]));
    } else if (a == "--own-call" && has_value) {
      o.call = UCase(argv[++i]);
    } else if (a == "--gpx" && has_value) {
      o.gpx = argv[++i];
    } else if (a == "--kml" && has_value) {
      o.kml = argv[++i];
    } else if (a == "--stations" && has_value) {
      if (!ParseStationRows(argv[++i], o.stations)) return false;
    } else if (a == "--config" && has_value) {
      o.config = argv[++i];
    } else if (a == "--table") {
      o.table = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a.rfind("--", 0) == 0 && a != "--") {
      return false;
    } else {
      o.files.push_back(a);
    }
  }
  // Without an export --call names the own call, as it always did.
  if (!o.Exporting() && !o.calls.empty() && o.call.empty()) o.call = o.calls.back();
  return true;
}

class Decoder {
 public:
  explicit Decoder(const Options& o) : options_(o), tracks_(o.Exporting() ? o.calls : std::vector<std::string>{}) {
    if (o.simulated) clock_.Simulate(o.start_epoch);
    platform_.clock = &clock_;
    platform_.host = &host_;
    platform_.keyboard = &keyboard_;
    platform_.files = &files_;
    st_.table.StationCapacity = o.stations;
    st_.table.Create();
    try {
      LoadDefaults(st_);
    } catch (const PlatformError& e) {
      std::fprintf(stderr, "tavro-decode: %s cannot be read; symbols are not named\n", e.what());
    }
    // The clock is UTC whatever zone a configuration names.
    ListenOnly();
    Tick();
    st_.table.StationLine[0] = Fit(CallKey("N0CALL") + " @" + st_.core.UtcStamp + "0000.00N/00000.00W/PHG5230", 80);
  }

  // The settings of a configuration text over the defaults; the own row
  // gets the present time, as at a station's start.
  void Configure(const std::string& text) {
    ReadConfigText(st_, text);
    ListenOnly();
    SetMid(st_.table.StationLine[0], 11, "@" + st_.core.UtcStamp);
    LinePosition own = ParseLinePosition(st_.table.StationLine[0]);
    st_.core.OwnLat = own.lat;
    st_.core.OwnLon = own.lon;
  }

  void SetOwnCall(const std::string& call) { SetMid(st_.table.StationLine[0], 1, CallKey(call)); }

  // The line's buffer is lent to the receive chain, which hands back one
  // with room enough: the queue then stops allocating after its first lines.
  void Line(std::string& line) {
    Tick();
    if (options_.Exporting()) return TrackLine(line);
    DropLeadingControls(line);
    ReceiveHeldLine(st_, line);
    // The track rows a commit keeps are for a map and a log, and neither
    // is here: they are let go rather than shifted down as they fill.
    st_.core.HistoryCount = 0;
    WriteDecoded();
    clock_.Step(options_.step_s);
  }

  // The time that completes the day stamps of the rows of a file: the
  // simulated clock, else when the file was last written (NaN: the clock).
  void SetFileTime(double epoch) { file_time_ = epoch; }

  // Writes the GPX and KML files asked for; false when one failed.
  bool WriteTracks() {
    const std::vector<Track> tracks = tracks_.Tracks();
    bool ok = true;
    if (!options_.gpx.empty()) ok = WriteFile(options_.gpx, GpxText(tracks)) && ok;
    if (!options_.kml.empty()) ok = WriteFile(options_.kml, KmlText(tracks)) && ok;
    std::fprintf(stderr, "tavro-decode: %zu points of %zu stations\n", tracks_.PointCount(), tracks.size());
    return ok;
  }

  // Lines wait a few places before their decode, so the station rows they
  // will need are asked of the cache while the lines before them decode.
  // The string a line is handed on in is built once, here.
  void Queue(std::string_view line) {
    if (queued_ == kAhead) {
      Line(ahead_[first_]);
      first_ = (first_ + 1) % kAhead;
      --queued_;
    }
    // A table this small stays in the cache: asking for it costs more than
    // it saves.
    const bool prefetch = st_.table.StationCount >= kPrefetchRows;
    const size_t at = (first_ + queued_++) % kAhead;
    source_[at] = kUnknown;
    if (prefetch) {
      source_[at] = SourceOf(line).size();
      PrefetchStation(st_, line.substr(0, source_[at]), 0);
    }
    ahead_[at].assign(line.data(), line.size());
    if (prefetch && queued_ >= 3) {
      const size_t before = (first_ + queued_ - 3) % kAhead;
      const std::string_view earlier = ahead_[before];
      PrefetchStation(st_, source_[before] == kUnknown ? SourceOf(earlier) : earlier.substr(0, source_[before]), 1);
    }
  }
  void Drain() {
    for (; queued_ > 0; --queued_, first_ = (first_ + 1) % kAhead) Line(ahead_[first_]);
  }

  void Flush() {
    std::fwrite(out_.data(), 1, out_used_, stdout);
    out_used_ = 0;
  }

  void Table() {
    for (int i = 0; i <= st_.table.StationCount; ++i) {
      Put(RTrimView(std::as_const(st_.table.StationLine)[static_cast<size_t>(i)]));
      Put('\n');
    }
    Flush();
  }

 private:
  static constexpr size_t kAhead = 4;
  static constexpr int kPrefetchRows = 4096;
  static constexpr size_t kOutSize = 1 << 16;

  // The decode mark, the slot and the committed row of the line just received.
  void WriteDecoded() {
    const int slot = st_.core.CurrentSlot;
    const std::string_view mark = st_.rx.DecodeMark;
    const bool has_row = slot >= 0 && slot < static_cast<int>(st_.table.StationLine.size());
    const std::string_view row =
        has_row ? RTrimView(std::as_const(st_.table.StationLine)[static_cast<size_t>(slot)]) : std::string_view();
    // Written in one go where the whole line fits (a slot takes at most 11
    // characters); the pieces one by one where it may not.
    constexpr size_t kSlotDigits = 11;
    if (mark.size() + kSlotDigits + row.size() + 3 <= kOutSize - out_used_) {
      char* at = out_.data() + out_used_;
      // The usual four-character mark is moved without a call.
      if (mark.size() == 4) {
        std::memcpy(at, mark.data(), 4);
      } else {
        std::memcpy(at, mark.data(), mark.size());
      }
      at += mark.size();
      *at++ = '\t';
      at = std::to_chars(at, at + kSlotDigits, slot).ptr;
      *at++ = '\t';
      if (!row.empty()) std::memcpy(at, row.data(), row.size());
      at += row.size();
      *at++ = '\n';
      out_used_ = static_cast<size_t>(at - out_.data());
      return;
    }
    Put(mark);
    Put('\t');
    char digits[16];
    const auto done = std::to_chars(digits, digits + sizeof digits, slot);
    Put(std::string_view(digits, static_cast<size_t>(done.ptr - digits)));
    Put('\t');
    if (has_row) Put(row);
    Put('\n');
  }
  void Put(char c) {
    if (out_used_ == kOutSize) Flush();
    out_[out_used_++] = c;
  }
  void Put(std::string_view text) {
    if (text.size() > kOutSize - out_used_) {
      Flush();
      if (text.size() > kOutSize) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
      }
    }
    std::memcpy(out_.data() + out_used_, text.data(), text.size());
    out_used_ += text.size();
  }
  // The call before the ">" of a plain monitored line, as the table keys it
  // (a guess: a line it misreads is only not helped).
  static std::string_view SourceOf(std::string_view line) {
    const size_t gt = line.substr(0, 10).find('>');
    return gt == std::string_view::npos ? std::string_view() : line.substr(0, gt);
  }

  // The clock is UTC whatever zone a configuration names; nothing is sent
  // and no log is written, whatever it switches on.
  void ListenOnly() {
    st_.settings.TimeZone = 0;
    st_.settings.DstFlag = 0;
    st_.settings.TransmitEnabled = 0;
    st_.settings.LogEnabled = 0;
    st_.core.TwoPages = 0;
  }
  // The clock is read once per line; the stamps, which change by the
  // minute, are rebuilt only when the second moves.
  void Tick() {
    const double epoch = clock_.Monotonic();
    // Still within the second: compared against its bounds, not floored.
    if (epoch >= last_second_ && epoch < next_second_) {
      st_.core.Now = day_start_ + (epoch - second_start_);
      return;
    }
    const double second = std::floor(epoch);
    last_second_ = second;
    next_second_ = second + 1;
    st_.core.Now = std::fmod(epoch, 86400.0);
    day_start_ = st_.core.Now;
    second_start_ = epoch;
    UpdateClock(st_);
  }
  // A row of a history file or backup is a point as it stands; a monitored
  // line goes through the receive chain and gives the rows its commits
  // added to the history (every stored change of position or comment).
  void TrackLine(std::string& line) {
    std::string row;
    if (StationRowOfLine(line, row)) {
      tracks_.AddRow(row, std::isnan(file_time_) ? clock_.Monotonic() : file_time_, false);
    } else if (!MonitorLogRow(line)) {
      DropLeadingControls(line);
      ReceiveHeldLine(st_, line);
      CoreState& c = st_.core;
      const int last = std::min(c.HistoryCount, static_cast<int>(c.HistoryBuffer.size()) - 1);
      for (int i = 1; i <= last; ++i) tracks_.AddRow(c.HistoryBuffer[static_cast<size_t>(i)], clock_.Monotonic(), true);
      c.HistoryCount = 0;
    }
    clock_.Step(options_.step_s);
  }
  static bool WriteFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "tavro-decode: cannot write %s\n", name.c_str());
    return false;
  }

  const Options& options_;
  DecodeClock clock_;
  NullHost host_;
  NullKeyboard keyboard_;
  ReadOnlyFiles files_;
  Platform platform_;
  WholeStation st_{platform_};
  double last_second_ = -1;
  double next_second_ = -1;  // no second yet: the first line starts one
  // Seconds of the day and epoch at the line that last moved the second.
  double day_start_ = 0;
  double second_start_ = 0;
  std::array<char, kOutSize> out_{};
  size_t out_used_ = 0;
  TrackSet tracks_;
  double file_time_ = std::nan("");
  std::array<std::string, kAhead> ahead_;
  // The length of each queued line's source call, once found.
  static constexpr size_t kUnknown = std::string_view::npos;
  std::array<size_t, kAhead> source_{};
  size_t first_ = 0;
  size_t queued_ = 0;
};

// The first c from at on, or end.
const char* Next(const char* at, const char* end, char c) {
  const void* found = at < end ? std::memchr(at, c, static_cast<size_t>(end - at)) : nullptr;
  return found ? static_cast<const char*>(found) : end;
}

// Lines end at a carriage return or a line feed (CR LF counts once); a
// last line without an end is taken too.
void Feed(std::FILE* in, Decoder& decoder) {
  // Only a line cut by the end of a chunk is gathered here; the rest are
  // handed on straight from the chunk.
  std::string pending;
  std::vector<char> chunk(1 << 16);
  bool after_cr = false;
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
    const char* at = chunk.data();
    const char* const end = at + n;
    // Whole runs of text are taken up to each line end; the next CR and the
    // next LF are each searched for again only once passed.
    const char* cr = Next(at, end, '\r');
    const char* lf = Next(at, end, '\n');
    while (at < end) {
      if (after_cr && *at == '\n') ++at;
      after_cr = false;
      if (cr < at) cr = Next(at, end, '\r');
      if (lf < at) lf = Next(at, end, '\n');
      const char* stop = std::min(cr, lf);
      if (stop == end) {
        pending.append(at, stop);
        break;
      }
      after_cr = *stop == '\r';
      if (pending.empty()) {
        decoder.Queue(std::string_view(at, static_cast<size_t>(stop - at)));
      } else {
        pending.append(at, stop);
        decoder.Queue(pending);
        pending.clear();
      }
      at = stop + 1;
    }
  }
  if (!pending.empty()) decoder.Queue(pending);
  decoder.Drain();
}

int Decode(const Options& options, Decoder& decoder) {
  if (!options.config.empty()) {
    std::ifstream in(options.config, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tavro-decode: cannot open %s\n", options.config.c_str());
      return 1;
    }
    decoder.Configure(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  if (!options.call.empty()) decoder.SetOwnCall(options.call);
  if (options.files.empty()) {
    Feed(stdin, decoder);
  } else {
    for (const std::string& name : options.files) {
      std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
      if (!in) {
        std::fprintf(stderr, "tavro-decode: cannot open %s\n", name.c_str());
        return 1;
      }
      struct stat info {};
      const bool dated = in != stdin && !options.simulated && fstat(fileno(in), &info) == 0;
      decoder.SetFileTime(dated ? static_cast<double>(info.st_mtime) : std::nan(""));
      Feed(in, decoder);
      if (in != stdin) std::fclose(in);
    }
  }
  if (options.table) decoder.Table();
  if (options.Exporting() && !decoder.WriteTracks()) return 1;
  return 0;
}

int Run(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tavro-decode %s\n", kVersion);
    return 0;
  }
  // The station is left to the end of the process: freeing a table of
  // thousands of rows a string at a time costs as much as decoding
  // thousands of lines, and nothing of it is written.
  static Decoder* const kept = new Decoder(options);
  const int status = Decode(options, *kept);
  kept->Flush();
  return status;
}

}  // namespace
}  // namespace tavro

int main(int argc, char** argv) { return tavro::Run(argc, argv); }
