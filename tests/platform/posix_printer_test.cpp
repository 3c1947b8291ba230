#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/posix/file_parallel_port.h"
#include "platform/posix/file_printer.h"
#include "platform/posix/posix_files.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/tavro-print-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string Slurp(const std::string& name) const {
    std::ifstream in(path / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path path;
};

TEST(FilePrinter, AppendsLinesToAWorkingDirectoryFile) {
  TempDir dir;
  PosixFiles files(dir.path.string());
  FilePrinter printer(files, "PRINTER.TXT");
  printer.PrintLine("first");
  printer.PrintLine("");
  // A second printer with the name in another case has to add to the same file.
  FilePrinter again(files, "printer.txt");
  again.PrintLine("third");
  EXPECT_EQ(dir.Slurp("PRINTER.TXT"), "first\n\nthird\n");
}

TEST(FilePrinter, FeedsAProgramWithoutAShell) {
  TempDir dir;
  std::string out = (dir.path / "out.txt").string();
  {
    // dd copies its standard input to the file, so what the program received can be compared byte
    // for byte.
    FilePrinter printer = FilePrinter::ToProgram("dd status=none of=" + out);
    // Had a shell seen this text, the file "pwned" would exist afterwards.
    printer.PrintLine("N0CALL $(touch " + (dir.path / "pwned").string() + ")");
    printer.PrintLine("; rm -rf x | `id`");
  }  // the program ends when the printer goes
  EXPECT_EQ(dir.Slurp("out.txt"),
            "N0CALL $(touch " + (dir.path / "pwned").string() + ")\n; rm -rf x | `id`\n");
  EXPECT_FALSE(fs::exists(dir.path / "pwned"));
}

TEST(FilePrinter, AMissingOrEndedProgramIsADeviceFault) {
  // Naming a program that does not exist is no error yet; it shows at the first line printed.
  FilePrinter missing = FilePrinter::ToProgram("/nonexistent/tavro-printer");
  try {
    missing.PrintLine("x");
    FAIL() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), errc::kDeviceFault);
  }
  FilePrinter quits = FilePrinter::ToProgram("true");
  int code = 0;
  std::string big(1 << 17, 'x');  // larger than a pipe holds
  // "true" exits without reading, so a write fails once its end of the pipe is gone. By default
  // such a write raises SIGPIPE and would end the test process, so the printer must turn it into
  // an error.
  for (int i = 0; i < 3 && code == 0; ++i) {
    try {
      quits.PrintLine(big);
    } catch (const PlatformError& e) {
      code = e.code();
    }
  }
  EXPECT_EQ(code, errc::kDeviceFault);
  FilePrinter empty = FilePrinter::ToProgram("  ");
  EXPECT_THROW(empty.PrintLine("x"), PlatformError);
}

TEST(LatchedParallelPort, KeepsTheLastValue) {
  LatchedParallelPort port;
  EXPECT_EQ(port.Value(), 0);
  port.Write(0xA5);
  port.Write(0x3C);
  EXPECT_EQ(port.Value(), 0x3C);
}

TEST(FileParallelPort, KeepsTheValueInAWorkingDirectoryFile) {
  TempDir dir;
  PosixFiles files(dir.path.string());
  {
    FileParallelPort port(files, "IOPORT.TXT");
    EXPECT_EQ(port.Value(), 0);
    port.Write(0xA5);
    EXPECT_EQ(port.Value(), 0xA5);
  }
  // Stored as decimal text: 0xA5 is 10 * 16 + 5 = 165.
  EXPECT_EQ(dir.Slurp("IOPORT.TXT"), "165\n");
  FileParallelPort again(files, "IOPORT.TXT");
  EXPECT_EQ(again.Value(), 165);
  // Above a byte's 255, not a number, empty and negative: each reads as 0 and none throws. A new
  // port is built each time, so no earlier value can answer.
  for (const char* bad : {"999\n", "x12\n", "", "-5\n"}) {
    std::ofstream(dir.path / "IOPORT.TXT") << bad;
    EXPECT_EQ(FileParallelPort(files, "IOPORT.TXT").Value(), 0) << bad;
  }
}

}  // namespace
}  // namespace tavro
