/*
 * Runs PosixFiles against a real temporary tree and checks what the caller gets back as well as
 * what lies on disk. The fixture builds a root folder with a few mixed-case files and a sibling
 * folder outside it, then opens PosixFiles on the root. Tests act through DOS-style paths and look
 * at the result through plain streams and std::filesystem, so a mistake in the path lookup cannot
 * hide itself. CodeOf turns a thrown PlatformError into its number, which lets a failure be
 * compared like any other value.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/posix/posix_files.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tavro-files-XXXXXX";
    // mkdtemp fills in the X's in the array itself and returns a pointer to it; base_ takes a
    // copy, so it outlives the array.
    base_ = mkdtemp(tmpl);
    fs::create_directories(base_ / "work" / "Maps");
    fs::create_directories(base_ / "outside");
    Put("work/Maps/Foo.map", "foo");
    Put("work/Maps/bar.MAP", "bar");
    Put("work/Maps/notes.txt", "n");
    // A sibling of the root, so that "..\outside\secret" names a real file and a missed refusal
    // would show.
    Put("outside/secret", "s");
    files_ = std::make_unique<PosixFiles>((base_ / "work").string());
  }
  void TearDown() override { fs::remove_all(base_); }

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next call looks at it.
  void Put(const std::string& rel, const std::string& text) { std::ofstream(base_ / rel) << text; }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Get(const std::string& rel) {
    std::ifstream in(base_ / rel);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gives 0 when the call ends normally. Exceptions other than PlatformError pass through and fail
  // the test.
  int CodeOf(const std::function<void()>& op) {
    try {
      op();
    } catch (const PlatformError& e) {
      return e.code();
    }
    return 0;
  }

  fs::path base_;
  std::unique_ptr<PosixFiles> files_;
};

TEST_F(PosixFilesTest, ResolvesDosPathsIgnoringCase) {
  EXPECT_EQ(files_->Read("MAPS\\FOO.MAP"), "foo");
  EXPECT_EQ(files_->Read("maps/foo.map"), "foo");
  EXPECT_EQ(files_->Read(".\\Maps\\\\BAR.map"), "bar");
  EXPECT_TRUE(files_->Exists("mAPS"));
  EXPECT_FALSE(files_->Exists("MAPS\\NONE.MAP"));
  // A missing folder on the way is a plain "no" here, while Read reports it as an error.
  EXPECT_FALSE(files_->Exists("NOFOLDER\\NONE.MAP"));
}

TEST_F(PosixFilesTest, NewFilesKeepTheirNameInTheExistingFolder) {
  files_->Write("MAPS\\New.Map", "n1");
  EXPECT_EQ(Get("work/Maps/New.Map"), "n1");
  // On a file system that tells case apart, this shows that no second folder was made beside Maps.
  EXPECT_FALSE(fs::exists(base_ / "work" / "MAPS"));
  files_->Write("maps\\NEW.MAP", "n2");  // replaces the same file, keeps its name
  EXPECT_EQ(Get("work/Maps/New.Map"), "n2");
  files_->Append("MAPS\\new.map", "+");
  files_->Append("LOG.TXT", "a");
  files_->Append("log.txt", "b");
  EXPECT_EQ(Get("work/Maps/New.Map"), "n2+");
  EXPECT_EQ(Get("work/LOG.TXT"), "ab");
}

TEST_F(PosixFilesTest, ListsByDosPatternWithStoredNames) {
  // The expected order is by byte value, so the capital F of Foo.map comes before the small b of
  // bar.MAP.
  EXPECT_EQ(files_->List("MAPS\\*.MAP"), (std::vector<std::string>{"Foo.map", "bar.MAP"}));
  EXPECT_EQ(files_->List("maps\\F?O.*"), (std::vector<std::string>{"Foo.map"}));
  EXPECT_EQ(files_->List("maps\\*.*").size(), 3u);
  EXPECT_TRUE(files_->List("NOFOLDER\\*.*").empty());
  EXPECT_EQ(files_->List("*.*"), std::vector<std::string>{});  // folders are not files
}

TEST_F(PosixFilesTest, MissingFileAndMissingFolderHaveTheirCodes) {
  EXPECT_EQ(CodeOf([&] { files_->Read("MAPS\\NONE.MAP"); }), errc::kFileNotFound);
  // A folder in the last place counts as a file not found; a file used as a folder, as in
  // NOTES.TXT\X below, counts as a path not found.
  EXPECT_EQ(CodeOf([&] { files_->Read("MAPS"); }), errc::kFileNotFound);
  EXPECT_EQ(CodeOf([&] { files_->Read("NOPE\\FOO.MAP"); }), errc::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_->Read("MAPS\\NOTES.TXT\\X"); }), errc::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_->Write("NOPE\\FOO.MAP", "x"); }), errc::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_->Remove("MAPS\\NONE.MAP"); }), errc::kFileNotFound);
  EXPECT_EQ(CodeOf([&] { files_->Rename("NONE", "OTHER"); }), errc::kFileNotFound);
}

TEST_F(PosixFilesTest, NothingOutsideTheRootIsReached) {
  fs::create_directory_symlink(base_ / "outside", base_ / "work" / "Out");
  fs::create_symlink(base_ / "outside" / "secret", base_ / "work" / "Secret.lnk");
  // The target does not exist: a write that followed this link would create outside/nothing, which
  // is looked for at the end.
  fs::create_symlink(base_ / "outside" / "nothing", base_ / "work" / "dangling");
  fs::create_symlink(base_ / "work" / "Maps" / "Foo.map", base_ / "work" / "inside.lnk");
  // Absolute paths, drive letters, climbs through "..", links that lead out and the empty name
  // share one code. MAPS\..\.. first returns to the root and then leaves it, so looking at the
  // first part alone would not be enough.
  for (const char* path : {"/etc/passwd", "\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT", "C:FOO", "..\\outside\\secret",
                           "MAPS\\..\\..\\outside\\secret", "..", "OUT\\SECRET", "SECRET.LNK", "DANGLING", ""}) {
    EXPECT_EQ(CodeOf([&] { files_->Read(path); }), errc::kBadFileName) << path;
    EXPECT_EQ(CodeOf([&] { files_->Write(path, "x"); }), errc::kBadFileName) << path;
    EXPECT_EQ(CodeOf([&] { files_->Append(path, "x"); }), errc::kBadFileName) << path;
  }
  EXPECT_EQ(CodeOf([&] { files_->List("OUT\\*.*"); }), errc::kBadFileName);
  EXPECT_EQ(CodeOf([&] { files_->List("..\\*.*"); }), errc::kBadFileName);
  // The source is a good path, so the refusal has to come from the check on the new name.
  EXPECT_EQ(CodeOf([&] { files_->Rename("MAPS\\FOO.MAP", "..\\stolen"); }), errc::kBadFileName);
  EXPECT_EQ(Get("outside/secret"), "s");
  EXPECT_FALSE(fs::exists(base_ / "outside" / "nothing"));
  EXPECT_EQ(files_->Read("INSIDE.LNK"), "foo");  // a link that stays inside is fine
}

TEST_F(PosixFilesTest, WriteReplacesWholeOrNotAtAll) {
  files_->Write("MAPS\\FOO.MAP", "replaced");
  EXPECT_EQ(Get("work/Maps/Foo.map"), "replaced");

  // A file-size limit makes the disk "full" for anything past 4 KiB.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  // Going past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
  // write fail with an error instead.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // 10000 bytes against a limit of 4096, so part of the data fits before the write fails.
  std::string big(10000, 'x');
  // The codes are kept and compared later, because the limit holds for the whole process and is
  // lifted before anything is reported.
  int write_code = CodeOf([&] { files_->Write("MAPS\\FOO.MAP", big); });
  files_->Append("LOG.TXT", "first;");
  int append_code = CodeOf([&] { files_->Append("LOG.TXT", big); });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(write_code, errc::kDeviceIo);
  EXPECT_EQ(append_code, errc::kDeviceIo);
  EXPECT_EQ(Get("work/Maps/Foo.map"), "replaced");
  // With 6 bytes there already, 4090 more would fit under the limit. None may remain, so a failed
  // append leaves the old content alone.
  EXPECT_EQ(Get("work/LOG.TXT"), "first;");
  int entries = 0;
  // Adds 1 for each regular file. Foo.map was replaced and not added, so the three files of SetUp
  // are still the count; a leftover would make it 4.
  for (auto& e : fs::directory_iterator(base_ / "work" / "Maps")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 3);  // no temporary file left behind
}

TEST_F(PosixFilesTest, RenameRemoveAndMakeDir) {
  files_->MakeDir("Backup");
  files_->MakeDir("BACKUP");  // already there
  EXPECT_TRUE(fs::is_directory(base_ / "work" / "Backup"));
  // Both folders are found whatever their case, while the new file takes the case given: Foo.bak.
  files_->Rename("maps\\foo.map", "backup\\Foo.bak");
  EXPECT_EQ(Get("work/Backup/Foo.bak"), "foo");
  EXPECT_FALSE(files_->Exists("MAPS\\FOO.MAP"));
  files_->Remove("BACKUP\\FOO.BAK");
  EXPECT_FALSE(fs::exists(base_ / "work" / "Backup" / "Foo.bak"));
  EXPECT_EQ(CodeOf([&] { files_->MakeDir("NOPE\\SUB"); }), errc::kPathNotFound);
  // The name is taken by a file, so unlike the repeated BACKUP above this is an error.
  EXPECT_EQ(CodeOf([&] { files_->MakeDir("MAPS\\NOTES.TXT"); }), errc::kDeviceIo);
}

// A FIFO or device where a file should be is refused at once, by name,
// instead of the read blocking for ever or never ending.
TEST_F(PosixFilesTest, OnlyRegularFilesAreRead) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(mkfifo((base_ / "work" / "CFIG860.APZ").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (base_ / "work" / "zero").c_str()), 0);
  for (const char* name : {"CFIG860.APZ", "cfig860.apz"}) {
    try {
      files_->Read(name);
      ADD_FAILURE() << name << " was read";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), errc::kBadFileName);
      // The message repeats the name as the caller typed it, so the second round expects lower
      // case although the stored name is in capitals.
      EXPECT_EQ(std::string(e.what()), "not a regular file: " + std::string(name));
    }
  }
  EXPECT_EQ(CodeOf([&] { files_->Read("zero"); }), errc::kBadFileName);  // and outside the root besides
}

// A bounded read stops one byte past the limit: a huge file is never held
// whole, and the caller can tell it was cut.
TEST_F(PosixFilesTest, ReadUpToStopsJustPastTheLimit) {
  Put("work/big.pos", std::string(300000, 'x'));
  EXPECT_EQ(files_->ReadUpTo("BIG.POS", 1000).size(), 1001u);
  // A result no longer than the limit means the file was read to its end.
  EXPECT_EQ(files_->ReadUpTo("BIG.POS", 300000).size(), 300000u);
  EXPECT_EQ(files_->ReadUpTo("MAPS\\FOO.MAP", 3), "foo");
  // Limit 2 gives up to 3 bytes, which happens to be the whole file; a size above the limit is
  // still the sign that it was too long.
  EXPECT_EQ(files_->ReadUpTo("MAPS\\FOO.MAP", 2), "foo");
  EXPECT_EQ(CodeOf([&] { files_->ReadUpTo("MAPS\\NONE.MAP", 10); }), errc::kFileNotFound);
}

// What a save cut short leaves is removed at the next start; other dot
// files, fresh temporaries and folders stay.
TEST_F(PosixFilesTest, StaleSaveTemporariesAreRemoved) {
  // The first three have a leading dot, a file name and six letters or digits, and are old. The
  // others each miss something: one is fresh, .bashrc.backup stays in spite of its six-letter
  // ending, and the rest have a short ending, a dash in it, or no leading dot.
  struct Case {
    const char* name;
    bool stale;
    bool removed;
  } cases[] = {
      {".CFIG860.APZ.a1B2c3", true, true},    {".PORTS.CFG.Zz9900", true, true},
      {".BACKUP.BK.qwerty", true, true},      {".CFIG860.APZ.a1B2c4", false, false},
      {".bashrc.backup", true, false},        {".CFIG860.APZ.a1B2", true, false},
      {".CFIG860.APZ.a1-2c3", true, false},   {"CFIG860.APZ.a1B2c3", true, false},
  };
  Put("work/notes.txt", "mine");
  for (const Case& c : cases) {
    Put("work/" + std::string(c.name), "half");
    // Set back by an hour to count as left over; the fresh one keeps the time it was just written.
    if (c.stale) fs::last_write_time(base_ / "work" / c.name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  Put("work/Maps/.notes.txt.abcdef", "beside its file");
  fs::last_write_time(base_ / "work/Maps/.notes.txt.abcdef", fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::create_directories(base_ / "work" / ".MAPS.DIR.abcdef");
  std::vector<std::string> removed = files_->RemoveStaleTemporaries();
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(base_ / "work" / c.name), c.removed) << c.name;
  EXPECT_FALSE(fs::exists(base_ / "work/Maps/.notes.txt.abcdef"));
  EXPECT_TRUE(fs::exists(base_ / "work" / ".MAPS.DIR.abcdef"));
  // Three from the root and one from Maps. Subfolders are searched too, and the names returned are
  // relative to the root, with forward slashes.
  EXPECT_EQ(removed.size(), 4u);
  EXPECT_EQ(std::count(removed.begin(), removed.end(), "Maps/.notes.txt.abcdef"), 1);
}

}  // namespace
}  // namespace tavro
