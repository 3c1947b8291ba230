// The path dialog of the U key and OPERATIONS "U", against a TNC that
// reports its UNPROTO setting back.
#include <gtest/gtest.h>

#include "menu_station.h"
#include "support/demo_station.h"
#include "tx/tnc_path.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

using test::MenuStation;

// A TNC that answers "UN" with the UNPROTO setting it was last given.
class UnprotoTnc : public test::FakeSerial {
 public:
  void Write(std::string_view bytes) override {
    test::FakeSerial::Write(bytes);
    line_ += bytes;
    for (size_t end; (end = line_.find('\r')) != std::string::npos; line_.erase(0, end + 1)) {
      std::string cmd = line_.substr(0, end);
      cmd.erase(0, cmd.find_first_not_of('\x03'));
      if (cmd == "UN") {
        Feed("UNPROTO APZtst" + path + "\r");
      } else if (cmd.rfind("UN APZtst", 0) == 0) {
        path = cmd.substr(9);
      }
    }
  }
  std::string path = " VIA WIDE,WIDE";

 private:
  std::string line_;
};

TEST(EnterPath, TheUnprotoDialogSetsThePathTheTncReportsBack) {
  struct Case {
    const char* typed;
    const char* command;  // the UNPROTO line sent
    const char* path;     // PathSetting after
  } cases[] = {
      {"", "UN APZtst VIA WIDE,WIDE", " VIA WIDE,WIDE"},
      {"relay,wide", "UN APZtst VIA RELAY,WIDE", " VIA RELAY,WIDE"},
      {" via wide2-2", "UN APZtst VIA WIDE2-2", " VIA WIDE2-2"},
      {"VIA WIDE1-1", "UN APZtst VIA WIDE1-1", " VIA WIDE1-1"},
      {"n", "UN APZtst", ""},
  };
  for (const Case& c : cases) {
    MenuStation m;
    UnprotoTnc tnc;
    tnc.Open({});
    m.st.platform.com[1] = &tnc;
    m.Type({"U"}, {c.typed});
    EXPECT_TRUE(m.kb.Saw(" Enter a new path [ VIA WIDE,WIDE] or N?")) << c.typed;
    EXPECT_NE(tnc.written.find(std::string("\r") + c.command + "\r"), std::string::npos) << c.typed;
    EXPECT_EQ(m.st.tx.PathSetting, c.path) << c.typed;
    EXPECT_EQ(m.st.tx.TncPathSet, c.path) << c.typed;
    EXPECT_EQ(tnc.written.substr(tnc.written.size() - 5), "conv\r") << c.typed;
  }
}

TEST(EnterPath, UnprotoCommandPerAnswer) {
  EXPECT_EQ(UnprotoForAnswer("UN APRS", ""), "UN APRS");
  EXPECT_EQ(UnprotoForAnswer("UN APRS", " VIA RELAY"), "UN APRS VIA RELAY");
  EXPECT_EQ(UnprotoForAnswer("UN APRS", "VIA RELAY"), "UN APRS VIA RELAY");
  EXPECT_EQ(UnprotoForAnswer("UN APRS", "VIADUCT"), "UN APRS VIA VIADUCT");
  EXPECT_EQ(UnprotoForAnswer("UN APRS", "RELAY"), "UN APRS VIA RELAY");
}

TEST(EnterPath, BothPathCommandsShowTheDigipeaterHelpFirst) {
  // Q leaves the help page.
  for (std::initializer_list<std::string> keys : {std::initializer_list<std::string>{"U", "Q"}, {"O", "U", "Q"}}) {
    MenuStation m;
    UnprotoTnc tnc;
    tnc.Open({});
    m.st.platform.com[1] = &tnc;
    CopyDataTree(m.fake.files);
    m.Type(keys, {"wide2-2"});
    // When the path is asked, the help page is on the screen above it.
    bool asked = false;
    for (size_t i = 0; i < m.kb.tops.size() && !asked; ++i) {
      if (m.kb.seen[2 * i].find("Enter a new path") == std::string::npos) continue;
      asked = true;
      EXPECT_NE(m.kb.tops[i].find("PATHS AND DIGIPEATERS"), std::string::npos);
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(m.st.tx.PathSetting, " VIA WIDE2-2");
    EXPECT_EQ(m.st.core.DisplayMode, "VIA");
  }
}

}  // namespace
}  // namespace tavro
