// A test station whose screen matches the map page's text layout.
#pragma once

#include "support/fake_platform.h"

namespace tavro::test {

// 43 text rows of 8 pixels on the 640 x 350 screen, as at start-up.
inline void UseMapScreen(TestStation& t) {
  t.fake.screen.SetTextRows(43);
  t.st.core.TextRows = 43;
  t.st.core.RowHeight = 8;
}

}  // namespace tavro::test
