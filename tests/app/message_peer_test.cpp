// Stations exchanging messages end to end: real station processes, each in
// its own working directory, through an APRS-IS server and through a KISS
// TNC, all on loopback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/peer_support.h"
#include "core/text.h"

namespace tavro::test {
namespace {

// When each line containing text was heard from call.
std::vector<double> TimesOf(const std::vector<HeardLine>& heard, const std::string& call, const std::string& text) {
  std::vector<double> at;
  for (const HeardLine& h : heard)
    if (h.from == call && h.line.find(text) != std::string::npos) at.push_back(h.at_s);
  return at;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Describe(const std::vector<HeardLine>& heard) {
  std::string out;
  for (const HeardLine& h : heard) out += std::to_string(h.at_s) + " " + h.from + " " + h.line + "\n";
  return out;
}

// Alpha types a line to a station that never answers, then two to Bravo.
const char kAlphaKeys[] =
    "{WAIT:3}SQ3ZZZ{ENTER}anyone there{ENTER}{WAIT:0.5}"
    "SQ3BBB{ENTER}first line to bravo{ENTER}{WAIT:1}"
    "S{ENTER}second line to bravo{ENTER}";

TEST(MessagePeers, ExchangeThroughAnAprsIsServer) {
  setenv("TAVRO_APRSIS_PASSCODE", "12345", 1);
  // Alpha's lines reach Bravo 4 s late, so the second line is typed
  // before the first is acknowledged.
  RelayServer server(4, "Q3AAA");
  const std::string uri = "aprs-is://127.0.0.1:" + std::to_string(server.port());
  const std::string alpha = PrepareStation("Q3AAA");
  const std::string bravo = PrepareStation("Q3BBB");
  ASSERT_FALSE(alpha.empty());
  ASSERT_FALSE(bravo.empty());
  const pid_t b = StartStation(bravo, uri, "", 75);
  const pid_t a = StartStation(alpha, uri, kAlphaKeys, 75);
  AwaitStation(a, 90);
  AwaitStation(b, 30);
  const std::vector<HeardLine> heard = server.Heard();
  SCOPED_TRACE(Describe(heard));

  const auto first = TimesOf(heard, "Q3AAA", ":Q3BBB    :first line to bravo{");
  const auto ack1 = TimesOf(heard, "Q3BBB", ":Q3AAA    :ack11}");
  const auto second = TimesOf(heard, "Q3AAA", ":Q3BBB    :second line to bravo{");
  const auto ack2 = TimesOf(heard, "Q3BBB", ":Q3AAA    :ack12}");
  ASSERT_EQ(first.size(), 1u);  // acknowledged, so never retried
  ASSERT_FALSE(ack1.empty());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(ack2.empty());
  EXPECT_GE(ack1[0], first[0] + 4);
  EXPECT_GE(second[0], ack1[0]);      // waited for the acknowledgement
  EXPECT_LT(second[0], ack1[0] + 2.5);  // and then went at once (the ack line is read whole first)

  // The silent station: sent at once, then retried ever less often.
  const auto silent = TimesOf(heard, "Q3AAA", ":Q3ZZZ    :anyone there{");
  ASSERT_GE(silent.size(), 3u);
  EXPECT_GE(silent[1] - silent[0], 12.8 - 0.5);
  EXPECT_LE(silent[1] - silent[0], 16.8 + 5.5 + 0.5);
  EXPECT_GE(silent[2] - silent[1], 2 + 1.35 * 12.8 - 0.5);
  EXPECT_LE(silent[2] - silent[1], 2 + 1.85 * 16.8 + 5.5 + 0.5);

  const std::string alpha_screen = ReadWholeFile(alpha + "/screen.txt");
  const std::string bravo_screen = ReadWholeFile(bravo + "/screen.txt");
  EXPECT_EQ(Count(alpha_screen, "To Q3BBB    *ACK* "), 2) << alpha_screen;
  EXPECT_EQ(Count(bravo_screen, "Fm Q3AAA    :"), 2) << bravo_screen;
  std::filesystem::remove_all(alpha);
  std::filesystem::remove_all(bravo);
}

// Through a KISS TNC to a peer that acks in the reply-ack form ("ackNN}")
// and to one that knows only plain acks ("ackNN"): each ack ends its line
// and lets the next line to that station go.
class MessageKissPeers : public ::testing::TestWithParam<bool> {};

TEST_P(MessageKissPeers, ExchangeThroughAKissTnc) {
  const bool plain = GetParam();
  KissPeer bravo("Q3BBB", 3, plain);
  const std::string alpha = PrepareStation("Q3AAA");
  ASSERT_FALSE(alpha.empty());
  const pid_t a = StartStation(alpha, "kiss-tcp://127.0.0.1:" + std::to_string(bravo.port()),
                               "{WAIT:3}SQ3BBB{ENTER}first line to bravo{ENTER}{WAIT:1}"
                               "S{ENTER}second line to bravo{ENTER}",
                               24);
  AwaitStation(a, 40);
  const std::vector<HeardLine> heard = bravo.Heard();
  SCOPED_TRACE(Describe(heard));
  const auto first = TimesOf(heard, "Q3AAA", ":Q3BBB    :first line to bravo{");
  const auto ack1 = TimesOf(heard, "Q3BBB", plain ? "sent :Q3AAA    :ack10" : "sent :Q3AAA    :ack10}");
  const auto second = TimesOf(heard, "Q3AAA", ":Q3BBB    :second line to bravo{");
  const auto ack2 = TimesOf(heard, "Q3BBB", "sent :Q3AAA    :ack11");
  ASSERT_EQ(first.size(), 1u);  // acknowledged, so never sent again
  ASSERT_EQ(ack1.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(ack2.size(), 1u);
  EXPECT_GE(second[0], ack1[0]);
  EXPECT_LT(second[0], ack1[0] + 2.5);
  const std::string screen = ReadWholeFile(alpha + "/screen.txt");
  EXPECT_EQ(Count(screen, "To Q3BBB    *ACK* "), 2) << screen;
  std::filesystem::remove_all(alpha);
}

INSTANTIATE_TEST_SUITE_P(AckForms, MessageKissPeers, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PlainAcks" : "ReplyAcks"; });

}  // namespace
}  // namespace tavro::test
