// A station on 43 text rows driven by keys; every prompt and menu that
// opened is noted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "ui/message_entry.h"

namespace tavro::test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    st.platform.screen->SetTextRows(43);
    st.core.TextRows = 43;
    st.core.AltTextRows = 25;
    st.core.RowHeight = 8;
    script.watch_only = true;
    script.Install(st);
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
  std::string Notice() const { return t.Notice(); }
  // A line prompt or a menu holding the text opened.
  bool Asked(const std::string& text) const {
    for (const auto* list : {&script.asked, &script.menus_opened})
      for (const std::string& a : *list)
        if (a.find(text) != std::string::npos) return true;
    return false;
  }

  TestStation t;
  Station& st = t.st;
  FakeKeyboard& keys = t.fake.keyboard;
  ScriptedAnswers script;
};

}  // namespace tavro::test
