#!/usr/bin/env bash
# Installs the Debian packages a task of TOL'Y needs, if any are missing, and nothing more.
# Usage: scripts/install-deps.sh SET_OR_PACKAGE...
#   play   build and play the game: compiler, CMake, SDL2, libpng, SQLite and the speech library
#   test   play's, and the test framework (what ./test.sh needs)
#   bench  play's, and the benchmark library
#   fuzz   play's, and clang with its fuzzing runtime
#   deb    play's, and dpkg-dev (the Debian package's dependencies and hardening flags)
# Any other word is taken as the name of a Debian package.
# Runs apt-get as root, or through sudo when that is available; otherwise says what to install.
set -euo pipefail

play=(g++ cmake make pkg-config libsdl2-dev libpng-dev libsqlite3-dev flite1-dev)

if [ $# -eq 0 ]; then
  echo "usage: scripts/install-deps.sh play|test|bench|fuzz|deb|PACKAGE..." >&2
  exit 2
fi

packages=()
for word in "$@"; do
  case "$word" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${play[@]}" libgtest-dev libgmock-dev googletest) ;;
    bench) packages+=("${play[@]}" libbenchmark-dev) ;;
    fuzz) packages+=("${play[@]}" clang libclang-rt-dev) ;;
    deb) packages+=("${play[@]}" dpkg-dev) ;;
    *) packages+=("$word") ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    case " ${missing[*]} " in
      *" $package "*) ;;
      *) missing+=("$package") ;;
    esac
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
# Another apt-get or dpkg at work (an update of the system, another build's installs) is waited
# for, up to ten minutes, instead of failing at once on its lock.
wait_lock=(-o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -eq 0 ]; then
  apt-get "${wait_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get "${wait_lock[@]}" update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -qq "${missing[@]}"
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  exit 1
fi
