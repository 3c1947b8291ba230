// Arbitrary bytes as the configuration file, read at start-up as the
// program reads it; what is then written must read back to the same text.
#include <cstdlib>

#include "core/text.h"
#include "fuzz_station.h"
#include "store/config.h"
#include "store/store_state.h"

using tavro::fuzz::FuzzStation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStation f;
  tavro::fuzz::Guarded(f.st, [&] { tavro::LoadDefaults(f.st); });
  f.ts.fake.files.Write(f.st.store.CfigName, tavro::fuzz::Bytes(data, size));
  tavro::fuzz::Guarded(f.st, [&] { tavro::LoadConfig(f.st); });
  const std::string written = tavro::ConfigText(f.st);
  FuzzStation again;
  if (!tavro::ReadConfigText(again.st, written).empty()) std::abort();
  if (tavro::ConfigText(again.st) != written) std::abort();
  return 0;
}
