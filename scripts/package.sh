#!/usr/bin/env bash
# Builds the Debian package tavro_VERSION_ARCH.deb in build-deb/ (with
# Debian's hardening flags; the tests and benchmarks are left out) and
# prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh >&2
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
rm -f build-deb/tavro_*.deb
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF >&2
cmake --build build-deb -j "$(nproc)" >&2
(cd build-deb && cpack -G DEB >&2)
ls "$PWD"/build-deb/tavro_*.deb
