#!/usr/bin/env bash
# Builds the Debian package of the game: build/deb/toly_<version>_<arch>.deb, installed under
# /usr (the game in /usr/games), compiled with Debian's hardening flags.
# Usage: tools/build-deb.sh        then, as root: apt install ./build/deb/toly_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# dpkg-dev (installed above) has dpkg-shlibdeps, which finds the package's dependencies, and
# dpkg-buildflags, which gives Debian's hardening flags.
rm -f build/deb/toly_*.deb
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
# -fno-ident: no compiler banner in the binary, which strip would leave behind.
cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -fno-ident" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF >/dev/null
cmake --build build/deb -j"${TOLY_JOBS:-$(nproc)}"
(cd build/deb && cpack -G DEB >/dev/null)
ls build/deb/toly_*.deb
