// Benchmarks over the shared sample packets: registered only when the
// samples are there, so a checkout without them runs the others cleanly.
#pragma once

#include <cstdio>

#include "support/test_paths.h"

namespace tavro::bench {

// Runs the registrations when the samples are there; otherwise says once
// what is missing. Returns whether they ran.
template <class Register>
bool IfSamples(Register register_benchmarks) {
  if (!test::SamplePacketsFile().empty()) {
    register_benchmarks();
    return true;
  }
  static bool told = false;
  if (!told) std::fprintf(stderr, "skipped: %s\n", test::MissingSamplesNote().c_str());
  told = true;
  return false;
}

}  // namespace tavro::bench
