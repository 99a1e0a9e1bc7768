#!/usr/bin/env bash
# Installs the Debian packages TOL'Y needs to build, run and test, if any are missing; given
# package names, installs those instead (the CI steps name what they need beyond the build).
# Runs apt-get as root, or through sudo when that is available; otherwise says what to install.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev
  dpkg-dev
)

if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  exit 1
fi
