#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/data_dir.h"
#include "app/deadline_host.h"
#include "app/demo.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "map/map_state.h"
#include "platform/backend.h"
#include "platform/posix/file_parallel_port.h"
#include "platform/posix/file_printer.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/terminal_shell.h"
#include "platform/scripted_keyboard.h"
#include "station/main_loop.h"
#include "station/start_up.h"
#include "station/whole_station.h"
#include "store/config_changes.h"
#include "store/ports_file.h"
#include "store/store_state.h"
#include "tx/status_lines.h"
#include "ui/text_dump.h"
#include "ui/ui_options.h"

namespace tavro {

namespace fs = std::filesystem;

namespace {

// Everything the station runs on, owned for the whole run.
struct RealPlatform {
  RealClock clock;
  Screen screen;
  std::unique_ptr<PosixFiles> files;
  std::unique_ptr<FilePrinter> printer;
  std::unique_ptr<FileParallelPort> parallel;
  std::array<std::unique_ptr<SerialChannel>, 5> channels;
  std::unique_ptr<DisplayBackend> backend;
  std::unique_ptr<DeadlineHost> deadline;
  std::unique_ptr<ScriptedKeyboard> script;
  std::unique_ptr<TerminalShell> shell;
  Platform platform;
};

void MakeChannels(RealPlatform& rp, const AppOptions& options) {
  std::string problem;
  PortUris uris = LoadPortUris(*rp.files, &problem);
  if (!problem.empty()) std::fprintf(stderr, "tavro: ports not read: %s\n", problem.c_str());
  bool changed = false;
  for (size_t n = 1; n <= 4; ++n) {
    // A damaged line of the ports file is said once and left unused.
    if (const std::string why = PortUriProblem(uris[n]); !why.empty() && options.com[n].empty()) {
      std::fprintf(stderr, "tavro: COM%zu in %s is not used: %s (%s)\n", n, kPortsFileName, uris[n].c_str(), why.c_str());
      uris[n].clear();
    }
    if (!options.com[n].empty() && options.com[n] != uris[n]) uris[n] = options.com[n], changed = true;
    rp.channels[n] = MakeSerialChannel(uris[n], rp.clock);
    rp.platform.com[n] = rp.channels[n].get();
  }
  // Ports named on the command line are remembered for the next start.
  if (changed) {
    try {
      SavePortUris(*rp.files, uris);
    } catch (const PlatformError& e) {
      std::fprintf(stderr, "tavro: cannot remember the ports: %s\n", e.what());
    }
  }
}

void MakeBackend(RealPlatform& rp, const AppOptions& options) {
  if (!options.headless) {
    std::string why;
    rp.backend = MakeSdlBackend(rp.screen, rp.clock, rp.platform.com, {}, &why);
    if (!rp.backend) std::fprintf(stderr, "tavro: no window (%s); running headless\n", why.c_str());
  }
  const bool windowed = rp.backend != nullptr;
  if (!rp.backend) rp.backend = MakeHeadlessBackend(rp.screen, rp.clock, rp.platform.com);
  Platform& p = rp.platform;
  rp.shell = std::make_unique<TerminalShell>(!windowed);
  p.shell = rp.shell.get();
  p.keyboard = &rp.backend->keyboard();
  p.mouse = &rp.backend->mouse();
  p.speaker = &rp.backend->speaker();
  p.host = &rp.backend->host();
  if (options.run_for_s >= 0) {
    rp.deadline = std::make_unique<DeadlineHost>(rp.backend->host(), rp.clock, options.run_for_s);
    p.host = rp.deadline.get();
  }
}

// --keys / --keys-file: the script types in front of the backend's keyboard.
void MakeKeyScript(RealPlatform& rp, const AppOptions& options) {
  UiOptions ui{options.keys, options.keys_file, options.text_dump};
  std::string why;
  rp.script = MakeScriptedKeyboard(ui, rp.backend->keyboard(), rp.clock, &why);
  if (!why.empty()) throw std::runtime_error(why);
  if (!rp.script) return;
  rp.platform.keyboard = rp.script.get();
  rp.backend->UseKeyboard(*rp.script);
}

void BuildPlatform(RealPlatform& rp, const AppOptions& options, const std::string& workdir) {
  rp.files = std::make_unique<PosixFiles>(workdir);
  rp.files->RemoveStaleTemporaries();
  rp.printer = std::make_unique<FilePrinter>(*rp.files, "PRINTER.TXT");
  rp.parallel = std::make_unique<FileParallelPort>(*rp.files, "IOPORT.TXT");
  Platform& p = rp.platform;
  p.clock = &rp.clock;
  p.screen = &rp.screen;
  p.files = rp.files.get();
  p.printer = rp.printer.get();
  p.parallel = rp.parallel.get();
  MakeChannels(rp, options);
  MakeBackend(rp, options);
  MakeKeyScript(rp, options);
}


// What start-up could not read, said once on the terminal as well.
void ReportStartUpNotices(const Station& st) {
  if (!st.store.KeptDefaultsNotice.empty()) std::fprintf(stderr, "tavro: %s\n", st.store.KeptDefaultsNotice.c_str());
  if (!st.store.BackupNotice.empty()) std::fprintf(stderr, "tavro: %s\n", st.store.BackupNotice.c_str());
}

// Settings changed by keys that the quit could not ask about: one line.
void ReportUnsavedSettings(Station& st) {
  const std::string unsaved = UnsavedSettingsText(st);
  if (unsaved.empty()) return;
  std::fprintf(stderr, "tavro: settings not saved in %s (SETUP SAVE keeps them): %s\n", st.store.CfigName.c_str(),
               unsaved.c_str());
}

// False when the program was ended from the error box.
bool RunLoop(Station& st, const AppOptions& options) {
  const double start = st.platform.clock->Monotonic();
  auto stop = [&] { return options.run_for_s >= 0 && st.platform.clock->Monotonic() - start >= options.run_for_s; };
  try {
    StartUp(st);
    ReportStartUpNotices(st);
    ShowStatusLines(st);
    MainLoop(st, stop);
    return true;
  } catch (const QuitProgram&) {
    return false;  // "Q" in the error box: the program ends at once, nothing saved
  }
}

// The end of a run asked for by a signal, the window or --run-for.
void QuitStation(Station& st) {
  try {
    RunTrapped(st, [&] { RunQuitSequence(st); });
  } catch (const RestartMainLoop&) {
  } catch (const QuitProgram&) {
  }
}

// The station ended at start-up for want of a map: which file, and how to
// get the shipped ones back. False when it did not.
bool ReportMissingMaps(const Station& st, const std::string& workdir) {
  if (!st.map.FatalNoMaps && !st.map.MapListFatal) return false;
  ReportStartUpNotices(st);
  std::string fault = st.map.MapFault.empty() ? "no map could be read" : st.map.MapFault;
  for (char& c : fault)
    if (c == '\\') c = '/';
  std::fprintf(stderr,
               "tavro: cannot start without a map: %s in %s\n"
               "tavro: to restore the shipped maps, copy the MAPS and MAPLISTS folders of %s into %s\n",
               fault.c_str(), workdir.c_str(), DataDir().c_str(), workdir.c_str());
  return true;
}

// The --text-dump and --snapshot files of the screen as it is now.
bool WritePictures(Screen& screen, const AppOptions& options) {
  bool ok = true;
  if (!options.text_dump.empty() && !WriteTextDump(screen, options.text_dump)) {
    std::fprintf(stderr, "tavro: cannot write %s\n", options.text_dump.c_str());
    ok = false;
  }
  if (!options.snapshot.empty() && !screen.WritePng(options.snapshot)) {
    std::fprintf(stderr, "tavro: cannot write %s\n", options.snapshot.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

std::string DefaultWorkdir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "tavro").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "tavro").string();
}

bool PrepareWorkdir(const std::string& dir, const std::string& data_dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    if (error) *error = "cannot create " + dir + (ec ? ": " + ec.message() : "");
    return false;
  }
  if (!fs::is_empty(dir, ec) || !fs::is_directory(data_dir)) return true;
  fs::copy(data_dir, dir, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  if (ec) {
    if (error) *error = "cannot copy " + data_dir + " into " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

int RunStation(const AppOptions& given) {
  AppOptions options = given;
  if (options.demo) {
    try {
      options.workdir = PrepareDemo(DataDir(), std::time(nullptr)).workdir;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tavro: %s\n", e.what());
      return 1;
    }
  }
  const std::string workdir = options.workdir.empty() ? DefaultWorkdir() : options.workdir;
  std::string error;
  if (!PrepareWorkdir(workdir, DataDir(), &error)) {
    std::fprintf(stderr, "tavro: %s\n", error.c_str());
    return 1;
  }
  auto rp = std::make_unique<RealPlatform>();
  try {
    BuildPlatform(*rp, options, workdir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavro: %s\n", e.what());
    return 1;
  }
  auto st = std::make_unique<WholeStation>(rp->platform);
  st->store.CommandLine = options.command_line;
  st->tx.NeverTransmit = options.demo ? -1 : 0;
  st->table.RequestedCapacity = options.stations;
  // The pictures show the running station, before the quit sequence draws:
  // taken when the run time is seen to be over (a menu or prompt then
  // still shows), else when the loop ends.
  int status = 0;
  bool taken = false;
  auto take = [&] {
    if (taken) return;
    taken = true;
    if (!WritePictures(rp->screen, options)) status = 1;
  };
  if (rp->deadline) rp->deadline->OnDeadline(take);
  const bool ended_normally = RunLoop(*st, options);
  take();
  if (ended_normally) {
    QuitStation(*st);
    ReportUnsavedSettings(*st);
  }
  if (ReportMissingMaps(*st, workdir)) status = 2;
  return status;
}

}  // namespace tavro
