#include <gtest/gtest.h>

#include <vector>

#include "platform/links/tnc2_emulator.h"

namespace tavro {
namespace {

class Tnc2Test : public ::testing::Test {
 protected:
  // What the TNC printed in answer to typed.
  std::string Say(const std::string& typed) {
    tnc_.TakeOutput(SIZE_MAX);
    tnc_.Type(typed);
    return tnc_.TakeOutput(SIZE_MAX);
  }
  std::vector<UiFrame> sent_;
  Tnc2Emulator tnc_{[this](const UiFrame& f) { sent_.push_back(f); }};
};

TEST_F(Tnc2Test, CommandModeEchoesAndPrompts) {
  EXPECT_EQ(Say("\x03\x03\x03"), "\r\ncmd:\r\ncmd:\r\ncmd:");
  EXPECT_EQ(Say("MYCALL n0call-7\r"), "MYCALL n0call-7\r\ncmd:");
  EXPECT_EQ(tnc_.mycall().call, "N0CALL");
  EXPECT_EQ(Say("MY\r"), "MY\r\nMYCALL N0CALL-7\r\ncmd:");
  EXPECT_EQ(Say("MYCALL TOOLONGCALL\r"), "MYCALL TOOLONGCALL\r\n?bad parameter\r\ncmd:");
  EXPECT_EQ(Say("MYCALL\r"), "MYCALL\r\nMYCALL N0CALL-7\r\ncmd:");
  EXPECT_EQ(Say("BEACON EVERY 0\r"), "BEACON EVERY 0\r\ncmd:");
  EXPECT_EQ(Say("\r"), "\r\ncmd:");
  EXPECT_EQ(Say("MYX\bA ECHO\r"), "MYX\b \bA ECHO\r\ncmd:");
  EXPECT_EQ(Say("mya\r"), "mya\r\nMYALIAS ECHO\r\ncmd:");
  EXPECT_EQ(Say("ECHO OFF\r"), "ECHO OFF\r\ncmd:");  // echoed while echo was on
  EXPECT_EQ(Say("HEADERLN OFF\r\n"), "\r\ncmd:");
  EXPECT_EQ(Say("E\r"), "\r\nECHO OFF\r\ncmd:");
  EXPECT_FALSE(tnc_.converse());
}

TEST_F(Tnc2Test, UnprotoIsSetAndReadBack) {
  struct Case {
    const char* command;
    const char* readback;
  };
  const Case cases[] = {
      {"UN APZtst VIA WIDE,WIDE", "UNPROTO APZTST VIA WIDE,WIDE"},
      {"UNPROTO APRS V RELAY,WIDE2-2", "UNPROTO APRS VIA RELAY,WIDE2-2"},
      {"U SPCL", "UNPROTO SPCL"},
      {"UN GAME VIA A,B,C,D,E,F,G,H", "UNPROTO GAME VIA A,B,C,D,E,F,G,H"},
      {"UN GAME VIA A,B,C,D,E,F,G,H,I", "UNPROTO GAME VIA A,B,C,D,E,F,G,H"},  // nine: refused
      {"UN APRS-99 VIA WIDE", "UNPROTO GAME VIA A,B,C,D,E,F,G,H"},
      {"UN APRS VIA WIDE*", "UNPROTO GAME VIA A,B,C,D,E,F,G,H"},
  };
  Say("\x03");
  for (const Case& c : cases) {
    Say(std::string(c.command) + "\r");
    EXPECT_EQ(Say("UN\r"), "UN\r\n" + std::string(c.readback) + "\r\ncmd:") << c.command;
  }
}

TEST_F(Tnc2Test, ConverseLinesBecomeFrames) {
  Say("\x03MYCALL N0CALL-7\rUN APZtst VIA WIDE1-1,WIDE2-2\r");
  EXPECT_EQ(Say("conv\r"), "conv\r\n");
  EXPECT_TRUE(tnc_.converse());
  EXPECT_EQ(Say("!4903.50N/07201.75W-Test\r"), "");  // no echo in converse
  Say("\r");                                          // an empty line sends nothing
  Say(">abc\bd\r\n");
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(MonitorLine(sent_[0]), "N0CALL-7>APZTST,WIDE1-1,WIDE2-2:!4903.50N/07201.75W-Test");
  EXPECT_EQ(sent_[1].info, ">abd");

  Say("half a li\x03");  // Ctrl-C drops the unfinished line
  EXPECT_FALSE(tnc_.converse());
  Say("UN CQ\rK\r>x\r");
  ASSERT_EQ(sent_.size(), 3u);
  EXPECT_EQ(MonitorLine(sent_[2]), "N0CALL-7>CQ:>x");
  Say(std::string(300, 'y') + "\r");  // cut at the longest info field
  ASSERT_EQ(sent_.size(), 4u);
  EXPECT_EQ(sent_[3].info.size(), kMaxInfo);
}

TEST_F(Tnc2Test, NothingIsSentWithoutACallAndHeardLinesAreMonitored) {
  Say("\x03UN APRS\rK\r!nocall\r");
  EXPECT_TRUE(sent_.empty());
  tnc_.Monitor("W1AW>APRS,WIDE1-1*:>hi");
  EXPECT_EQ(tnc_.TakeOutput(SIZE_MAX), "W1AW>APRS,WIDE1-1*:>hi\r\n");
  Say("\x03MONITOR OFF\r");
  tnc_.Monitor("W1AW>APRS:>unheard");
  EXPECT_EQ(tnc_.TakeOutput(SIZE_MAX), "");
  // A program that stops reading loses monitored lines, never memory.
  Say("M ON\r");
  for (int i = 0; i < 5000; ++i) tnc_.Monitor(std::string(40, 'z'));
  EXPECT_LE(tnc_.OutputSize(), Tnc2Emulator::kMaxOutput);
  EXPECT_GT(tnc_.dropped_lines(), 0);
}

// A heard packet is one monitored line whatever its fields hold: a line end
// inside it is shown, never sent as one; other controls pass for decoders.
TEST_F(Tnc2Test, ALineEndInsideAHeardPacketIsShownNotSent) {
  Say("\x03K\r");
  tnc_.TakeOutput(SIZE_MAX);
  tnc_.Monitor("Q3BAD>APRS:>hi\rQ3OWN>APRS::Q3KS2    :SET 7{1\r\n\x1c");
  EXPECT_EQ(tnc_.TakeOutput(SIZE_MAX), "Q3BAD>APRS:>hi<0x0d>Q3OWN>APRS::Q3KS2    :SET 7{1<0x0d><0x0a>\x1c\r\n");
}

TEST_F(Tnc2Test, TheStationsStartUpAndQuitDialogue) {
  // What the station writes to its TNC port from start to quit.
  const std::string start =
      "\x03\x03\x03" "ECHO OFF\rMONITOR ON\rMCOM OFF\rMCON OFF\rMRPT ON\rHEADERLN OFF\rMSTAMP OFF\r"
      "AUTOLF OFF\rLFADD OFF\rFLOW OFF\rBKONDEL OFF\rSCREENLN 0\rCPACTIME OFF\rBEACON EVERY 0\r\r"
      "UN APZtst VIA WIDE,WIDE\rMYCALL N0CALL\rMYA \rconv\r";
  std::string answers = Say(start);
  EXPECT_EQ(answers.find('?'), std::string::npos) << answers;
  EXPECT_TRUE(tnc_.converse());
  EXPECT_EQ(MonitorLine(UiFrame{tnc_.unproto(), tnc_.mycall(), tnc_.path(), "x"}), "N0CALL>APZTST,WIDE,WIDE:x");
  Say(">TAVRO status\r");
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(MonitorLine(sent_[0]), "N0CALL>APZTST,WIDE,WIDE:>TAVRO status");

  Say("\x03" "B E 30\rECHO ON\rMCOM ON\rMONITOR ON\rAUTOLF ON\r\n");
  EXPECT_FALSE(tnc_.converse());
  EXPECT_EQ(Say("E\r"), "E\r\nECHO ON\r\ncmd:");
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace
}  // namespace tavro
