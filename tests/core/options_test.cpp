#include "app/options.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(Options, ParsesTheTableAndTheConfigurationSwitch) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--workdir", "/tmp/w", "--headless", "--run-for=2.5", "/N", "--com2", "tcp://h:1"}, o, &error))
      << error;
  EXPECT_EQ(o.workdir, "/tmp/w");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.run_for_s, 2.5);
  EXPECT_EQ(o.command_line, "/N");
  EXPECT_EQ(o.com[2], "tcp://h:1");
}

TEST(Options, RejectsUnknownOptionsAndBadValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--nosuch"}, {"--run-for"}, {"--run-for", "soon"}, {"--run-for", "-1"}, {"--workdir="},
  };
  for (const auto& args : bad) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tavro
