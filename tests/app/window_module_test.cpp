// The window and sound libraries are mapped only by a station that opens a
// window: the dynamic loader's own account (LD_DEBUG=files) of a headless
// and a windowed start of the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace tavro {
namespace {

// The defaults describe a run that never started: status -1 and no files, so the callers' check
// for status 0 fails.
struct StartRun {
  int status = -1;
  std::vector<std::string> loaded;  // every file the loader opened
  std::string output;
};

// Runs a built program under the loader's account.
StartRun RunProgram(const std::string& env, const std::string& program_and_args) {
  // The order of the redirections matters: stderr, where the loader writes its account, first goes
  // to the pipe, and then stdout alone is thrown away. The other way round both would go to
  // /dev/null and nothing would be read.
  const std::string command =
      "env LD_DEBUG=files " + env + " " + TAVRO_BINARY_DIR + "/src/" + program_and_args + " 2>&1 >/dev/null";
  StartRun run;
  std::FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) run.output.append(buf, n);
  // This is the wait status from pclose, so 0 means that the program itself ended normally with
  // exit code 0.
  run.status = pclose(out);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("file=");
    // The name runs from behind the five characters of "file=" to the next blank:
    // "file=libpng16.so.16 [0]" gives "libpng16.so.16". Without a blank the length is huge and
    // substr stops at the end of the line.
    if (at != std::string::npos) run.loaded.push_back(line.substr(at + 5, line.find(' ', at) - at - 5));
  }
  return run;
}

StartRun Start(const std::string& env, const std::string& args) {
  return RunProgram(env, "tavro --demo --run-for 1 " + args);
}

// Matches part of the name, so "libSDL2" finds the library with a directory before it or a version
// after it.
bool AnyLoaded(const StartRun& run, const std::string& part) {
  for (const std::string& file : run.loaded)
    if (file.find(part) != std::string::npos) return true;
  return false;
}

TEST(WindowModule, AHeadlessStartMapsNoWindowOrSoundLibrary) {
  const StartRun run = Start("", "--headless");
  ASSERT_EQ(run.status, 0) << run.output;
  // A library that must be there shows that the account was really captured; on an empty list the
  // checks for absence below would pass for nothing.
  ASSERT_TRUE(AnyLoaded(run, "libpng")) << "the loader's account is missing:\n" << run.output;
  for (const char* library : {"tavro-sdl", "libSDL2", "libX11", "libwayland", "libasound", "libpulse"})
    EXPECT_FALSE(AnyLoaded(run, library)) << library;
}

// The XML library (and ICU behind it) is mapped by a run that writes a
// document, not by every start.
TEST(WindowModule, TheXmlLibraryIsLoadedOnlyToWriteADocument) {
  const std::string dir = ::testing::TempDir();
  const std::string input = dir + "/xml-load-lines.txt", gpx = dir + "/xml-load.gpx";
  std::FILE* f = std::fopen(input.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("N0ABC>APRS,WIDE1-1:!3903.50N/07701.00W>test\n", f);
  std::fclose(f);
  // A document left by an earlier run must not satisfy the check at the end.
  std::remove(gpx.c_str());

  const StartRun plain = RunProgram("", "tavro-decode " + input);
  ASSERT_EQ(plain.status, 0) << plain.output;
  ASSERT_TRUE(AnyLoaded(plain, "libstdc++")) << "the loader's account is missing:\n" << plain.output;
  EXPECT_FALSE(AnyLoaded(plain, "libxml2"));
  EXPECT_FALSE(AnyLoaded(plain, "libicu"));

  const StartRun track = RunProgram("", "tavro-decode --gpx " + gpx + " " + input);
  ASSERT_EQ(track.status, 0) << track.output;
  EXPECT_TRUE(AnyLoaded(track, "libxml2"));
  std::FILE* written = std::fopen(gpx.c_str(), "r");
  ASSERT_NE(written, nullptr);
  char head[64] = {};
  // One byte less than the buffer is read, so the zeros it starts with still end the string.
  EXPECT_GT(std::fread(head, 1, sizeof head - 1, written), 0u);
  std::fclose(written);
  EXPECT_EQ(std::string(head).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << head;
}

TEST(WindowModule, AWindowComesFromTheModuleAndAMissingOneFallsBackToHeadless) {
  // The dummy drivers let SDL start on a machine without display or sound card.
  const StartRun window = Start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "");
  ASSERT_EQ(window.status, 0) << window.output;
  EXPECT_TRUE(AnyLoaded(window, "tavro-sdl.so"));
  EXPECT_TRUE(AnyLoaded(window, "libSDL2"));
  EXPECT_EQ(window.output.find("running headless"), std::string::npos) << window.output;

  const StartRun missing = Start("SDL_VIDEODRIVER=dummy TAVRO_SDL_MODULE=/nonexistent/tavro-sdl.so", "");
  // A module that cannot be loaded still ends in exit status 0; the only sign is the message on
  // stderr.
  ASSERT_EQ(missing.status, 0) << missing.output;
  EXPECT_NE(missing.output.find("tavro: no window (window support cannot be loaded: "), std::string::npos)
      << missing.output;
  EXPECT_NE(missing.output.find("running headless"), std::string::npos);
}

}  // namespace
}  // namespace tavro
