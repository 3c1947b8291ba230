// A whole station on the fake platform, as the program makes one, for
// the fuzz targets: a failure ends at the error trap as it would in the
// program, and what the trap orders (restart, quit) ends the step here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/error_trap.h"
#include "core/station.h"
#include "support/fake_platform.h"

namespace tavro::fuzz {

struct FuzzStation {
  FuzzStation() {
    ts.fake.screen.SetTextRows(43);
    st.core.TextRows = 43;
    st.core.RowHeight = 8;
  }
  test::TestStation ts;
  Station& st = ts.st;
};

inline void Guarded(Station& st, const std::function<void()>& op) {
  try {
    RunTrapped(st, op);
  } catch (const RestartMainLoop&) {
  } catch (const QuitProgram&) {
  }
}

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace tavro::fuzz
