#!/usr/bin/env bash
# Builds the Debian package of the game: build/deb/toly_<version>_<arch>.deb, installed under
# /usr (the game in /usr/games), compiled with Debian's hardening flags.
# Usage: tools/build-deb.sh        then, as root: apt install ./build/deb/toly_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh deb
# dpkg-dev (installed above) has dpkg-shlibdeps, which finds the package's dependencies, and
# dpkg-buildflags, which gives Debian's hardening flags.
rm -f build/deb/toly_*.deb
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
# Control-flow protection is an x86 feature. Debian 12's C start files (crti.o and its kin) carry
# no control-flow marks, so the linker would drop the marks of the game's own code, which is all
# compiled for it; -z ibt -z shstk keep them on the program.
cf_protection=false
case "$(dpkg --print-architecture)" in
  amd64 | i386) cf_protection=true ;;
esac
compile_hardening="-fstack-clash-protection"
link_hardening=""
if $cf_protection; then
  compile_hardening="$compile_hardening -fcf-protection"
  link_hardening="-Wl,-z,ibt -Wl,-z,shstk"
fi
# The C++ runtime is Debian's shared libstdc++ (its fixes reach the game with the system's, and
# dpkg-shlibdeps names it in Depends), not the copy a stand-alone build links in.
# -fno-ident: no compiler banner in the binary, which strip would leave behind.
# -fstack-clash-protection and -fcf-protection: the two that dpkg-buildflags does not give on
# every architecture, which hardening-check looks for.
cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $compile_hardening -fno-ident" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) $link_hardening" \
  -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF -DTOLY_FUZZ=OFF -DTOLY_SANITIZE=OFF -DTOLY_THREAD_SANITIZE=OFF \
  -DTOLY_SDL=ON -DTOLY_STATIC_CXX_RUNTIME=OFF >/dev/null
cmake --build build/deb -j"${TOLY_JOBS:-$(nproc)}"
(cd build/deb && cpack -G DEB >/dev/null)
ls build/deb/toly_*.deb
