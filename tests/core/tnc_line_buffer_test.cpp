#include "core/tnc_line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro {
namespace {

std::string Line(int i) { return "Q3L" + std::to_string(i) + ">APRS:>line " + std::to_string(i); }

std::vector<std::string> TakeAllLines(TncLineBuffer& b) {
  std::vector<std::string> lines;
  for (std::string line; b.TakeLine(line);) lines.push_back(line);
  return lines;
}

// However the port cuts its bytes, every line is either taken whole or
// dropped whole and counted; the lines kept are the first ones, in order.
TEST(TncLineBuffer, BeyondTheLimitWholeLinesAreDroppedAndCounted) {
  std::string stream;
  for (int i = 0; i < 1000; ++i) stream += Line(i) + "\r\n";
  for (size_t chunk : {1ul, 7ul, 100ul, 4096ul, stream.size()}) {
    TncLineBuffer b;
    for (size_t at = 0; at < stream.size(); at += chunk) b.Append(std::string_view(stream).substr(at, chunk), 2000);
    const std::vector<std::string> kept = TakeAllLines(b);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(static_cast<long>(kept.size()) + b.dropped_lines(), 1000) << "chunk " << chunk;
    for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], Line(static_cast<int>(i))) << "chunk " << chunk;
    size_t held = 0;  // the limit was reached with the last line kept, not before
    for (const std::string& line : kept) held += line.size() + 1;
    EXPECT_GE(held, 2000u);
    EXPECT_LT(held - kept.back().size() - 1, 2000u);
    EXPECT_TRUE(b.empty());
  }
}

// Room made by taking lines is used again: a line that begins while there
// is room is kept, the next ones are dropped until lines are taken.
TEST(TncLineBuffer, TakingLinesMakesRoomAgain) {
  TncLineBuffer b;
  b.Append("A>B:1\rA>B:2\rA>B:3\r", 10);
  EXPECT_EQ(b.Held(), "A>B:1\rA>B:2\r");
  EXPECT_EQ(b.dropped_lines(), 1);
  std::string line;
  ASSERT_TRUE(b.TakeLine(line));
  b.Append("A>B:4 begun", 10);  // 6 held: room, so the line is kept
  b.Append(" and ended\rA>B:5\r", 10);
  EXPECT_EQ(b.Held(), "A>B:2\rA>B:4 begun and ended\r");
  EXPECT_EQ(b.dropped_lines(), 2);
  EXPECT_EQ(TakeAllLines(b), (std::vector<std::string>{"A>B:2", "A>B:4 begun and ended"}));
}

// A line dropped across reads is dropped to its end, and the line after it
// is judged afresh.
TEST(TncLineBuffer, ALineDroppedAcrossReadsStaysDroppedToItsEnd) {
  TncLineBuffer b;
  b.Append("A>B:1\r", 1);
  b.Append("A>B:dro", 1);
  b.Append("pped\r\n", 1);
  EXPECT_EQ(b.dropped_lines(), 1);
  std::string line;
  ASSERT_TRUE(b.TakeLine(line));
  b.Append("\nA>B:2\r", 1);
  EXPECT_EQ(b.Held(), "A>B:2\r");
}

// A text without a line end is ended at kMaxLine; its rest never becomes a
// line of its own, however it is read.
TEST(TncLineBuffer, AnEndlessTextIsCutAndItsRestLeftOut) {
  const std::string text = std::string(TncLineBuffer::kMaxLine + 50, 'x') + "Q3OWN>APRS::Q3KS2    :SET 7{1\rA>B:next\r";
  for (size_t chunk : {1ul, 1000ul, text.size()}) {
    TncLineBuffer b;
    for (size_t at = 0; at < text.size(); at += chunk) b.Append(std::string_view(text).substr(at, chunk), 1 << 20);
    EXPECT_EQ(TakeAllLines(b), (std::vector<std::string>{std::string(TncLineBuffer::kMaxLine, 'x'), "A>B:next"}))
        << "chunk " << chunk;
    EXPECT_EQ(b.dropped_lines(), 0);
  }
}

// What the dialogue puts back is held as given; a partial line goes on.
TEST(TncLineBuffer, AssignedTextGoesOnWithTheNextBytes) {
  TncLineBuffer b;
  b.Assign("A>B:1\rA>B:hal");
  b.Append("f\r", 100);
  EXPECT_EQ(TakeAllLines(b), (std::vector<std::string>{"A>B:1", "A>B:half"}));
  b.Append("no end", 100);
  std::string line;
  EXPECT_FALSE(b.TakeLine(line));
  b.TakeAll(line);
  EXPECT_EQ(line, "no end");
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace tavro
