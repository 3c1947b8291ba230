// A transmitting station with the operator interface, driven by
// typed keys; the keyboard notes the prompt rows each time it is asked.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "map/map_state.h"
#include "tx/tx_state.h"
#include "tx_fixture.h"
#include "ui/dispatch.h"

namespace tavro::test {

// Types keys and notes the prompt rows each time the program waits for one.
class PromptKeyboard : public Keyboard {
 public:
  explicit PromptKeyboard(const Screen& s) : screen_(s) {}
  std::string Poll() override {
    seen.push_back(RTrim(screen_.TextRow(screen_.TextRows() - 2)));
    seen.push_back(RTrim(screen_.TextRow(screen_.TextRows())));
    tops.push_back(RTrim(screen_.TextRow(1)));
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool Pending() const override { return !keys.empty(); }
  bool Saw(const std::string& text) const {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::deque<std::string> keys;
  std::vector<std::string> seen;
  std::vector<std::string> tops;  // the top row at each poll

 private:
  const Screen& screen_;
};

struct MenuStation : TxStation {
  MenuStation() {
    st.platform.screen->SetTextRows(43);
    st.core.TextRows = 43;
    st.core.RowHeight = 8;
    st.core.DisplayMode = " MP";
    st.map.MapRange = 2;  // every digit of a position shows
    st.tx.PathSetting = st.tx.TncPathSet = " VIA WIDE,WIDE";
    SetNow(40000);
    fake.platform.keyboard = &kb;
  }
  // Opens the menus with the keys; each further text is a typed line.
  void Type(std::initializer_list<std::string> menu_keys, std::initializer_list<std::string> lines = {}) {
    for (const std::string& k : menu_keys) kb.keys.push_back(k);
    for (const std::string& line : lines) {
      for (char c : line) kb.keys.emplace_back(1, c);
      kb.keys.emplace_back("\r");
    }
    DispatchKey(st);
  }
  std::string Own() const { return RTrim(st.table.StationLine[0]); }
  PromptKeyboard kb{*st.platform.screen};
};

}  // namespace tavro::test
