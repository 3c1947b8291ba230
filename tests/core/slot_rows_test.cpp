// The slot map and the call index against plain vectors that move their
// rows, as the table did before: every operation, in random order, on a
// small table that overflows and wraps its ring many times.
#include "core/slot_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// Slots are int and vector indices size_t. A negative slot would wrap to a huge index, so a search
// result of -1 must be ruled out before it comes here.
size_t At(int i) { return static_cast<size_t>(i); }

TEST(SlotMapTest, RotationsAndSwapsMatchMovingAVector) {
  for (size_t span : {1u, 2u, 7u, 40u}) {
    SlotMap map;
    map.Reset(span);
    // The model has slot 0 and two slots past the span as well. No operation below touches them,
    // so they must go on reading as their own row number.
    std::vector<size_t> model(span + 3);
    for (size_t s = 0; s < model.size(); ++s) model[s] = s;
    std::mt19937 rng(static_cast<unsigned>(span));
    for (int step = 0; step < 3000; ++step) {
      // Both slots lie in 1..span; slot 0 is outside the ring.
      const size_t a = 1 + rng() % span, b = 1 + rng() % span;
      if (rng() % 3 == 0) {
        map.Swap(a, b);
        std::swap(model[a], model[b]);
      } else {
        // One draw in four stretches an end to the edge of the ring, so rotations over the full
        // span turn up too. first can equal last, which must move nothing.
        const size_t first = rng() % 4 == 0 ? 1 : std::min(a, b);
        const size_t last = rng() % 4 == 0 ? span : std::max(a, b);
        map.RotateDown(first, last);
        // The row at first goes to last and those between move down one slot: for slots 2 to 4,
        // rows 2, 3, 4 become 3, 4, 2.
        if (first < last) std::rotate(model.begin() + first, model.begin() + first + 1, model.begin() + last + 1);
      }
      for (size_t s = 0; s < model.size(); ++s) {
        ASSERT_EQ(map.Row(s), model[s]) << "span " << span << " step " << step << " slot " << s;
        // SlotOf must stay the exact inverse of Row after each step.
        ASSERT_EQ(map.SlotOf(model[s]), s);
      }
    }
  }
}

// The table as plain vectors: a delete copies every row above it down.
struct PlainTable {
  std::vector<std::string> lines, paths;
  int count = 0;
  void Delete(int slot) {
    // last is the count before the delete. With four rows, deleting slot 2 copies 3 to 2 and 4 to
    // 3, and slot 4 keeps its old text beyond the new count.
    const int last = count--;
    for (int i = slot; i < last; ++i) {
      lines[At(i)] = lines[At(i + 1)];
      paths[At(i)] = paths[At(i + 1)];
    }
  }
  int Find(const std::string& call, int first) const {
    const std::string key = CallKey(call);
    // Going upward makes the lowest slot win among equal keys. Starting from 0 takes in the own
    // row and starting from 1 leaves it out; stale rows past count are not looked at.
    for (int i = first; i <= count; ++i)
      if (Left(lines[At(i)], 9) == key) return i;
    return -1;
  }
};

class StationIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a capacity of 12 the table holds at most 11 stations, so random adds soon overflow it.
    // The capacity is set before Create builds the columns, and the plain vectors then copy their
    // sizes.
    st().table.StationCapacity = 12;
    st().table.Create();
    st().core.UtcStamp = "010000z";
    st().table.StationLine[0] = Fit("OWN       @010000z0000.00N/00000.00W/", 80);
    plain.lines.assign(st().table.StationLine.size(), Space(80));
    plain.paths.assign(st().table.StationPath.size(), Space(50));
    plain.lines[0] = st().table.StationLine[0];
  }
  Station& st() { return ts.st; }
  // Thirty possible calls for 11 places give a mix of calls that are found and calls that are not.
  std::string RandomCall() { return "C" + std::to_string(rng() % 30); }

  void Add(const std::string& call) {
    AddStation(st(), call);
    // The twelfth add brings count to 12; deleting slot 1 takes it back to 11, and the new row is
    // then written into slot 11.
    if (++plain.count >= st().table.StationCapacity) {
      plain.count = st().table.StationCapacity;
      plain.Delete(1);
    }
    plain.lines[At(plain.count)] = Fit(CallKey(call) + " @010000z0000.00N/00000.00W/", 80);
    plain.paths[At(plain.count)] = Space(50);
  }
  // A row rewritten in place, as the decoders and the commit do.
  void Rewrite(int slot, const std::string& call) {
    const std::string line = Fit(CallKey(call) + " >" + std::to_string(slot), 80);
    // The write goes through a reference, after the row lookup has returned, so the index has to
    // cope with a key that changes behind it.
    std::string& row = st().table.StationLine[At(slot)];
    row = line;
    plain.lines[At(slot)] = line;
    st().table.StationPath[At(slot)] = Fit(call, 50);
    plain.paths[At(slot)] = Fit(call, 50);
  }
  void ExpectSame(int step) {
    const StationTable& t = st().table;
    ASSERT_EQ(t.StationCount, plain.count) << step;
    // The loop runs over the full column and not just to the count, so rows left behind past the
    // end must match as well.
    for (int i = 0; i < static_cast<int>(t.StationLine.size()); ++i) {
      ASSERT_EQ(t.StationLine[At(i)], plain.lines[At(i)]) << "step " << step << " slot " << i;
      ASSERT_EQ(t.StationPath[At(i)], plain.paths[At(i)]) << "step " << step << " slot " << i;
    }
    for (int n = 0; n < 30; ++n) {
      const std::string call = "C" + std::to_string(n);
      // FindStation leaves its answer in CurrentSlot and may find slot 0; FindStationFrom returns
      // it and here begins at slot 1.
      FindStation(st(), call);
      ASSERT_EQ(st().core.CurrentSlot, plain.Find(call, 0)) << "step " << step << " " << call;
      ASSERT_EQ(FindStationFrom(st(), call, 1), plain.Find(call, 1)) << "step " << step << " " << call;
    }
    FindStation(st(), "OWN");
    ASSERT_EQ(st().core.CurrentSlot, 0);
  }

  test::TestStation ts;
  PlainTable plain;
  // The fixed seed repeats the same sequence, so a failing step number can be reached again.
  std::mt19937 rng{7};
};

TEST_F(StationIndexTest, FindAddKillAndRewritesMatchAPlainTable) {
  for (int step = 0; step < 4000; ++step) {
    const int count = st().table.StationCount;
    const int pick = static_cast<int>(rng() % 10);
    // Half the steps look up a call and add it if it is absent, two in ten kill, two in ten
    // rewrite, and the rest set the count. On an empty table the kill and rewrite draws fall
    // through to setting the count.
    if (pick < 5) {
      const std::string call = RandomCall();
      FindStation(st(), call);
      if (st().core.CurrentSlot < 0) Add(call);
    } else if (pick < 7 && count > 0) {
      const int slot = 1 + static_cast<int>(rng() % static_cast<unsigned>(count));
      KillStation(st(), slot);
      plain.Delete(slot);
    } else if (pick < 9 && count > 0) {
      // Renames make duplicate keys too: the lowest slot must win.
      Rewrite(1 + static_cast<int>(rng() % static_cast<unsigned>(count)), RandomCall());
    } else {
      // Code that sets the count itself (a backup being read, a test).
      const int n = static_cast<int>(rng() % static_cast<unsigned>(st().table.StationCapacity));
      // Raising the count brings rows past the old end back into the search, and lowering it hides
      // rows without clearing them.
      st().table.StationCount = plain.count = n;
    }
    ExpectSame(step);
  }
}

TEST_F(StationIndexTest, SortKeepsTheIndexOnTheMovedRows) {
  for (int i = 0; i < 11; ++i) Add("C" + std::to_string(i));
  for (int i = 1; i <= 11; ++i) {
    // 7 and 11 share no factor, so the eleven stamps differ: 7, 3, 10, 6, 2, 9, 5, 1, 8, 4, 0.
    // Column 12 is where the stamp begins, after the nine-column key, a blank and the "@".
    const std::string stamp = Digits((i * 7) % 11, 2) + "0000";
    SetMid(st().table.StationLine[At(i)], 12, stamp);
    SetMid(plain.lines[At(i)], 12, stamp);
  }
  SortStations(st(), false);
  std::stable_sort(plain.lines.begin() + 1, plain.lines.begin() + 12,
                   [](const std::string& a, const std::string& b) { return Mid(a, 12, 6) < Mid(b, 12, 6); });
  // Distinct stamps: the exchange sort gives the plain order.
  for (int i = 1; i <= 11; ++i) {
    ASSERT_EQ(st().table.StationLine[At(i)], plain.lines[At(i)]) << i;
    FindStation(st(), RTrim(Left(plain.lines[At(i)], 9)));
    EXPECT_EQ(st().core.CurrentSlot, i);
  }
}

TEST_F(StationIndexTest, ACopiedTableKeepsItsOwnRowsAndIndex) {
  // Of C0 to C29 the last eleven remain, C19 in slot 1 up to C29 in slot 11, which is why slot i -
  // 18 is expected below.
  for (int i = 0; i < 30; ++i) Add("C" + std::to_string(i));  // wraps the ring
  test::TestStation other;
  other.st.table = st().table;
  // These changes reach only the source. A copy still tied to its rows or index would lose C19 or
  // find NEWCALL.
  KillStation(st(), 1);
  plain.Delete(1);
  Rewrite(2, "NEWCALL");
  const StationTable& copy = other.st.table;
  ASSERT_EQ(copy.StationCount, 11);
  for (int i = 19; i < 30; ++i) {
    FindStation(other.st, "C" + std::to_string(i));
    EXPECT_EQ(other.st.core.CurrentSlot, i - 18);
    EXPECT_EQ(Left(copy.StationLine[At(i - 18)], 9), CallKey("C" + std::to_string(i)));
  }
  FindStation(other.st, "NEWCALL");
  EXPECT_EQ(other.st.core.CurrentSlot, -1);
  // Copy construction is tried apart from the assignment above, on a source that has already been
  // changed.
  const StationTable constructed(st().table);
  EXPECT_EQ(constructed.StationLine[2], st().table.StationLine[2]);
  ExpectSame(0);
}

// Rows are made as they are first used: a row reads as the blank value
// until then, and a row once made never moves when later ones are made, so
// a reference held across other rows stays good (the sanitizers see one
// that does not).
TEST(SlotRowsTest, RowsAreMadeBlankWhenFirstUsedAndNeverMove) {
  SlotMap map;
  map.Reset(1000);
  SlotRows<std::string> rows;
  rows.Bind(&map, nullptr);
  rows.assign(1002, "blank");
  ASSERT_EQ(rows.size(), 1002u);
  std::string& first = rows[1];
  first = "one";
  SlotRows<std::string> copy(rows);
  copy.Bind(&map, nullptr);
  std::string& copied = copy[1];
  // Row 1001 comes into use while references to row 1 are held; the appends that follow must still
  // land in the live rows.
  EXPECT_EQ(std::as_const(rows)[1001], "blank");
  EXPECT_EQ(copy[1001], "blank");
  first += "!";
  copied += "?";
  EXPECT_EQ(&rows[1], &first);
  EXPECT_EQ(rows[1], "one!");
  EXPECT_EQ(copy[1], "one?");
  // Fill must reach row 1, which was written, and row 700, which was not, and leave the separate
  // copy alone.
  rows.Fill("x");
  EXPECT_EQ(rows.size(), 1002u);
  EXPECT_EQ(rows[1], "x");
  EXPECT_EQ(rows[700], "x");
  EXPECT_EQ(copy[1], "one?");
}

TEST(StatusIndexTest, FindAddAndDeleteMatchAPlainList) {
  test::TestStation ts;
  Station& st = ts.st;
  st.core.LocalStamp = "010000";
  std::vector<std::string> plain(st.table.StatusLines.size(), Space(80));
  int count = 0;
  std::mt19937 rng(3);
  // Unlike a station delete, removing a status row blanks the old last row.
  auto remove = [&](int row) {
    for (int i = row; i < count; ++i) plain[At(i)] = plain[At(i + 1)];
    plain[At(count--)] = Space(80);
  };
  for (int step = 0; step < 3000; ++step) {
    // 400 calls are more than the rows can hold, so old ones drop out and later come back as new.
    const std::string call = "S" + std::to_string(rng() % 400);
    FindStatus(st, call);
    const int expect = [&] {
      for (int i = 0; i <= count; ++i)
        if (Left(plain[At(i)], 9) == CallKey(call)) return i;
      return -1;
    }();
    ASSERT_EQ(st.table.StatusSlot, expect) << step;
    if (expect < 0) {
      AddStatus(st, call);
      if (++count >= st.table.StatusCapacity) {
        count = st.table.StatusCapacity;
        remove(1);
      }
      plain[At(count)] = Fit(CallKey(call) + " 010000 " + Space(8), 80);
    } else if (expect > 0 && rng() % 4 == 0) {
      // One hit in four is deleted, which opens gaps in the middle as well as at the oldest row.
      DeleteStatusRow(st, expect);
      remove(expect);
    }
    ASSERT_EQ(st.table.StatusCount, count);
    // Comparing the full column costs far more than one search, so it is done at every 97th step.
    if (step % 97 != 0) continue;
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(st.table.StatusLines[i], plain[i]) << step << " " << i;
  }
}

// A call shorter than the key is asked blank-padded: every length finds
// the padded row, and a call that differs in any one character does not.
TEST(StationKeyTest, ShortCallsOfEveryLengthFindTheirPaddedRow) {
  test::TestStation ts;
  Station& st = ts.st;
  const std::string full = "ABCDEFGHI";
  // The calls A, AB, ABC and so on are in the table together, so a match on a prefix would stop at
  // the wrong row.
  for (size_t n = 1; n <= 9; ++n) AddStation(st, CallKey(full.substr(0, n)));
  for (size_t n = 1; n <= 9; ++n) {
    const std::string call = full.substr(0, n);
    FindStation(st, call);
    ASSERT_GE(st.core.CurrentSlot, 1) << call;
    EXPECT_EQ(Left(st.table.StationLine[At(st.core.CurrentSlot)], 9), CallKey(call)) << call;
    for (size_t k = 0; k < n; ++k) {
      std::string other = call;
      // No stored call has a lower-case z, so changing any one position must make the search fail.
      other[k] = 'z';
      FindStation(st, other);
      EXPECT_EQ(st.core.CurrentSlot, -1) << other;
    }
  }
}

}  // namespace
}  // namespace tavro
