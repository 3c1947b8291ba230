// A station wired with the operator interface on 43 text rows, whose
// actions of other subsystems only record that they ran.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wiring.h"
#include "core/station.h"
#include "core/text.h"
#include "support/fake_platform.h"
#include "ui/menu_actions.h"
#include "ui/message_entry.h"
#include "ui/ui_state.h"
#include "ui/wire.h"
#include "station/whole_station.h"

namespace tavro::test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    WireUi(st);
    st.platform.screen->SetTextRows(43);
    st.core.TextRows = 43;
    st.core.AltTextRows = 25;
    st.core.RowHeight = 8;
    // The answers the subsystems give are recorded instead of run.
    WholeStation wired(st.platform);
    WireStation(wired);
    for (const auto& entry : wired.ui.Actions) Record(entry.first);
  }

  void Record(const std::string& name) {
    st.ui.Actions[name] = [this, name](Station&) { ran.push_back(name); };
  }

  // Adds stations "CALL1".."CALLn" with a position each.
  void AddStations(int n) {
    for (int i = 1; i <= n; ++i) {
      st.table.StationLine[static_cast<size_t>(i)] =
          Fit("CALL" + std::to_string(i) + "     @231200z3859.00N/07629.00W>", 80);
    }
    st.table.StationCount = n;
  }

  std::string Row(int r) const { return st.platform.screen->TextRow(r); }
  // The top-line notice field.
  std::string Notice() const { return RTrim(Mid(Row(1), 12)); }
  bool Ran(const std::string& name) const {
    for (const std::string& n : ran)
      if (n == name) return true;
    return false;
  }

  TestStation t;
  Station& st = t.st;
  FakeKeyboard& keys = t.fake.keyboard;
  std::vector<std::string> ran;
};

}  // namespace tavro::test
