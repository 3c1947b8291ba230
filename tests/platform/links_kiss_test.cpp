#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/links/ax25.h"
#include "platform/links/kiss.h"

namespace tavro {
namespace {

using namespace std::string_literals;

std::vector<KissFrame> FeedAll(KissDecoder& d, const std::string& bytes) {
  std::vector<KissFrame> frames;
  KissFrame f;
  for (char c : bytes) {
    if (KissFeed(d, static_cast<uint8_t>(c), &f)) frames.push_back(f);
  }
  return frames;
}

TEST(KissDecoder, FramesFromAByteStream) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> data;  // of the frames, in order
  };
  const std::string big(3000, 'x');
  const Case cases[] = {
      {"one frame", "\xC0\x00" "AB\xC0"s, {"AB"}},
      {"two frames, own FENDs", "\xC0\x00" "A\xC0\xC0\x00" "B\xC0"s, {"A", "B"}},
      {"two frames, shared FEND", "\xC0\x00" "A\xC0\x00" "B\xC0"s, {"A", "B"}},
      {"escapes", "\xC0\x00\xDB\xDC" "x\xDB\xDD\xC0"s, {"\xC0x\xDB"}},
      {"noise before the first FEND", "junk\xC0\x00" "C\xC0"s, {"C"}},
      {"empty frames", "\xC0\xC0\xC0", {}},
      {"unfinished frame", "\xC0\x00" "partial"s, {}},
      {"bad escape keeps the byte", "\xC0\x00\xDB" "A\xC0"s, {"A"}},
      {"too long, then fine", "\xC0\x00"s + big + "\xC0\x00" "ok\xC0"s, {"ok"}},
  };
  for (const Case& c : cases) {
    KissDecoder d;
    std::vector<KissFrame> frames = FeedAll(d, c.bytes);
    std::vector<std::string> got;
    for (const KissFrame& f : frames) got.push_back(f.data);
    EXPECT_EQ(got, c.data) << c.what;
  }
}

TEST(KissDecoder, PortAndCommandNibblesAndSplitFrames) {
  KissDecoder d;
  auto frames = FeedAll(d, std::string("\xC0\x10" "A\xC0\xC0\x06\x01\xC0", 8));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].port, 1);
  EXPECT_EQ(frames[0].command, 0);
  EXPECT_EQ(frames[1].port, 0);
  EXPECT_EQ(frames[1].command, 6);
  // A frame whose halves come in different reads.
  EXPECT_TRUE(FeedAll(d, std::string("\xC0\x00" "he\xDB", 5)).empty());
  frames = FeedAll(d, "\xDCllo\xC0");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, "he\xC0llo");
}

TEST(KissEncode, EscapesAndRoundTrips) {
  std::string data("a\xC0" "b\xDB" "c", 5);
  std::string framed = KissEncode(data, 2);
  EXPECT_EQ(framed, std::string("\xC0\x20" "a\xDB\xDC" "b\xDB\xDD" "c\xC0", 10));
  KissDecoder d;
  auto frames = FeedAll(d, framed);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, data);
  EXPECT_EQ(frames[0].port, 2);
}

// One address field built by hand: call shifted left, SSID byte with the
// H bit and the end-of-addresses bit.
std::string Field(const std::string& call, int ssid, bool h, bool last) {
  std::string f;
  for (size_t i = 0; i < 6; ++i) f += static_cast<char>((i < call.size() ? call[i] : ' ') << 1);
  f += static_cast<char>(0x60 | (h ? 0x80 : 0) | (ssid << 1) | (last ? 1 : 0));
  return f;
}
const std::string kUiPid("\x03\xF0", 2);

TEST(Ax25, DecodesUiFramesIntoMonitorLines) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;  // nullptr: refused
  };
  std::string eight;
  for (int i = 1; i <= 8; ++i) eight += Field("D" + std::to_string(i), 0, false, i == 8);
  std::string nine;
  for (int i = 1; i <= 9; ++i) nine += Field("D" + std::to_string(i), 0, false, i == 9);
  const std::string head = Field("APRS", 0, false, false) + Field("N0CALL", 9, false, false);
  const Case cases[] = {
      {"no path", Field("APRS", 0, false, false) + Field("N0CALL", 9, false, true) + kUiPid + "hello",
       "N0CALL-9>APRS:hello"},
      {"first digi repeated", head + Field("WIDE1", 1, true, false) + Field("WIDE2", 1, false, true) + kUiPid + "x",
       "N0CALL-9>APRS,WIDE1-1*,WIDE2-1:x"},
      {"both repeated: star on the last", head + Field("WIDE1", 0, true, false) + Field("WIDE2", 15, true, true) +
       kUiPid + "x", "N0CALL-9>APRS,WIDE1,WIDE2-15*:x"},
      {"eight digis", head + eight + kUiPid + "8", "N0CALL-9>APRS,D1,D2,D3,D4,D5,D6,D7,D8:8"},
      {"empty info", head + Field("RELAY", 0, false, true) + kUiPid, "N0CALL-9>APRS,RELAY:"},
      {"UI with poll bit", Field("APRS", 0, false, false) + Field("N0CALL", 0, false, true) + "\x13\xF0" "p",
       "N0CALL>APRS:p"},
      {"other PID", Field("APRS", 0, false, false) + Field("N0CALL", 0, false, true) + "\x03\xCF" "n",
       "N0CALL>APRS:n"},
      {"nine digis", head + nine + kUiPid + "9", nullptr},
      {"one address only", Field("APRS", 0, false, true) + kUiPid + "x", nullptr},
      {"no end of addresses", head + Field("WIDE1", 1, false, false), nullptr},
      {"I frame", Field("APRS", 0, false, false) + Field("N0CALL", 0, false, true) + "\x00\xF0" "i"s, nullptr},
      {"no PID", Field("APRS", 0, false, false) + Field("N0CALL", 0, false, true) + "\x03", nullptr},
      {"blank inside a call", Field("N0 AB", 0, false, false) + Field("N0CALL", 0, false, true) + kUiPid, nullptr},
      {"blank call", Field("", 0, false, false) + Field("N0CALL", 0, false, true) + kUiPid, nullptr},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) {
    UiFrame f;
    bool ok = DecodeUiFrame(c.bytes, &f);
    EXPECT_EQ(ok, c.line != nullptr) << c.what;
    if (ok && c.line) {
      EXPECT_EQ(MonitorLine(f), c.line) << c.what;
    }
  }
}

TEST(Ax25, ParsesAddressTexts) {
  struct Case {
    const char* text;
    const char* call;  // nullptr: refused
    int ssid;
  };
  const Case cases[] = {{"WIDE2-1", "WIDE2", 1}, {"n0call", "N0CALL", 0}, {"APZtst", "APZTST", 0},
                        {"X-07", "X", 7},        {"A-15", "A", 15},       {"TOOLONG", nullptr, 0},
                        {"A-16", nullptr, 0},    {"A-", nullptr, 0},      {"-1", nullptr, 0},
                        {"A B", nullptr, 0},     {"WIDE*", nullptr, 0},   {"", nullptr, 0},
                        {"A-1-2", nullptr, 0}};
  for (const Case& c : cases) {
    Ax25Address a;
    bool ok = ParseAddress(c.text, &a);
    EXPECT_EQ(ok, c.call != nullptr) << c.text;
    if (ok && c.call) {
      EXPECT_EQ(a.call, c.call) << c.text;
      EXPECT_EQ(a.ssid, c.ssid) << c.text;
    }
  }
}

TEST(Ax25, EncodesWhatDecodes) {
  UiFrame f;
  ParseAddress("APZTST", &f.dest);
  ParseAddress("N0CALL-7", &f.source);
  f.digis.resize(2);
  ParseAddress("WIDE1-1", &f.digis[0]);
  ParseAddress("WIDE2-2", &f.digis[1]);
  f.info = "!4903.50N/07201.75W-";
  std::string bytes = EncodeUiFrame(f);
  EXPECT_EQ(bytes.substr(0, 7), Field("APZTST", 0, true, false));  // command: C bit on the destination
  EXPECT_EQ(bytes.substr(7, 7), Field("N0CALL", 7, false, false));
  EXPECT_EQ(bytes.substr(21, 7), Field("WIDE2", 2, false, true));
  EXPECT_EQ(bytes.substr(28, 2), kUiPid);
  UiFrame back;
  ASSERT_TRUE(DecodeUiFrame(bytes, &back));
  EXPECT_EQ(MonitorLine(back), "N0CALL-7>APZTST,WIDE1-1,WIDE2-2:!4903.50N/07201.75W-");
}

TEST(KissAndAx25, SerialNoiseIsHarmless) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  KissDecoder d;
  KissFrame f;
  int frames = 0;
  for (int i = 0; i < 300000; ++i) {
    // Plenty of FENDs and escapes so that frames of every length appear.
    int b = byte(random);
    uint8_t value = b < 12 ? kFend : b < 20 ? kFesc : static_cast<uint8_t>(byte(random));
    if (!KissFeed(d, value, &f)) continue;
    ++frames;
    EXPECT_LE(f.data.size(), kMaxKissFrame);
    UiFrame ui;
    if (DecodeUiFrame(f.data, &ui)) {
      std::string line = MonitorLine(ui);
      EXPECT_NE(line.find('>'), std::string::npos);
      EXPECT_LE(ui.digis.size(), static_cast<size_t>(kMaxDigis));
    }
  }
  EXPECT_GT(frames, 1000);

  // Damaged copies of a good frame reach every branch of the decoder.
  const std::string good = Field("APRS", 0, false, false) + Field("N0CALL", 9, false, false) +
                           Field("WIDE1", 1, true, false) + Field("WIDE2", 1, false, true) + kUiPid + "payload";
  int decoded = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string bad = good.substr(0, static_cast<size_t>(byte(random)) % (good.size() + 1));
    for (int flips = byte(random) % 3; flips > 0 && !bad.empty(); --flips) {
      bad[static_cast<size_t>(byte(random)) % bad.size()] = static_cast<char>(byte(random));
    }
    UiFrame ui;
    if (DecodeUiFrame(bad, &ui)) {
      ++decoded;
      EXPECT_FALSE(ui.source.call.empty());
      EXPECT_LE(ui.source.call.size(), 6u);
    }
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace tavro
