// What both programs say about themselves: one version, from the project,
// a destination code that is a valid AX.25 address, and manual pages that
// name every option the programs' --help lists.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "support/test_paths.h"
#include "tavro_version.h"

namespace tavro {
namespace {

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  return out;
}

// Whether a roff page writes this option (each hyphen as \-) as a whole
// word: "--keys" is not found in "--keys-file".
bool NamesOption(const std::string& page, const std::string& option) {
  const std::string roff = std::regex_replace(option, std::regex("-"), "\\-");
  for (size_t at = page.find(roff); at != std::string::npos; at = page.find(roff, at + 1)) {
    const size_t end = at + roff.size();
    const bool longer = end < page.size() && (std::isalnum(static_cast<unsigned char>(page[end])) ||
                                              page.compare(end, 2, "\\-") == 0);
    if (!longer) return true;
  }
  return false;
}

std::string Program(const std::string& name) { return std::string(TAVRO_BINARY_DIR) + "/src/" + name; }

TEST(ProgramInfo, BothProgramsShowTheProjectVersion) {
  for (const std::string name : {"tavro", "tavro-decode"})
    EXPECT_EQ(Output(Program(name) + " --version"), name + " " + kVersion + "\n");
}

// The code is the version's numbers as base-36 digits: "0.1" gives "010".
TEST(ProgramInfo, VersionCodeSpellsTheVersionAndMakesAValidDestination) {
  std::smatch m;
  const std::string version = kVersion;
  ASSERT_TRUE(std::regex_match(version, m, std::regex(R"((\d+)\.(\d+)(?:\.(\d+))?)"))) << version;
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string expected;
  for (int i = 1; i <= 3; ++i) expected += digits[m[i].matched ? std::stoi(m[i]) : 0];
  EXPECT_EQ(kVersionCode, expected);
  const std::string destination = std::string("APZ") + kVersionCode;
  EXPECT_EQ(destination.size(), 6u);
  for (char c : destination) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) << destination;
}

TEST(ProgramInfo, ManualPagesNameEveryOptionOfTheHelp) {
  for (const std::string name : {"tavro", "tavro-decode"}) {
    const std::string help = Output(Program(name) + " --help");
    const std::string page = test::ReadWholeFile(test::SourceDir() + "/man/" + name + ".1.in");
    ASSERT_FALSE(page.empty()) << name;
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z0-9-]*)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
      options.insert(it->str());
    EXPECT_GE(options.size(), 5u) << help;
    for (const std::string& o : options) EXPECT_TRUE(NamesOption(page, o)) << name << " page lacks " << o;
  }
}

}  // namespace
}  // namespace tavro
