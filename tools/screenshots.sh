#!/usr/bin/env bash
# Screenshots of the real game for the README and the software centres: plays the game through
# the headless driver once per picture, takes the screen with the script's `shot` command and
# enlarges it with toly-scale-png, 5 times across and 6 times down, to the 1600 x 1200, 4:3
# picture the monitor shows, with crisp pixels. The headless driver's virtual clock makes every
# run the same, so the pictures come out byte for byte the same each time.
#
# Usage: tools/screenshots.sh [DIR]       writes DIR/NAME.png (DIR: docs/screenshots)
#        tools/screenshots.sh --check     fails if docs/screenshots differs from what it makes
set -euo pipefail
cd "$(dirname "$0")/.."

# One entry a picture: its name, a colon, and the key-script commands (separated by ";") that
# lead from the start of the game to the moment of the picture. A picture inside an activity is
# one more entry of the same kind, its keys going on from the menu (Space to the activity's box,
# Enter, then the activity's own keys and waits). Every picture here is also named in
# packaging/toly.metainfo.xml.in; tools/ci-package.sh checks that the two lists agree.
shots=(
  "title: key enter enter; wait 2000"
  "menu: key enter enter; idle"
  # The clock is frozen so that the random letters are always the same: KEY CHASE asks for K,
  # and the first "down - UP" puzzle's answer is in the right-hand box. The pictures are taken
  # as the jet ends its flight.
  "key-chase: clock 09:30:00.00; freeze on; key enter enter; idle; key space space space space enter; idle; key k; wait 2017"
  "praise: clock 09:30:00.00; freeze on; key enter enter; idle; key space enter; idle; key space space; idle; key enter; wait 2017"
)

check=false
out="${1:-docs/screenshots}"
if [ "$out" = "--check" ]; then
  check=true
  out=""
fi

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${TOLY_JOBS:-$(nproc)}" --target toly toly-scale-png >/dev/null
toly="$PWD/$build/toly"
scale="$PWD/$build/tools/toly-scale-png"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "$out" ] || out="$work/made"
mkdir -p "$out"

for entry in "${shots[@]}"; do
  name="${entry%%:*}"
  commands="${entry#*:}"
  echo "${commands//;/$'\n'}" >"$work/$name.txt"
  echo "shot $name-screen.png" >>"$work/$name.txt"
  status=0
  (cd "$work" && "$toly" --headless --script "$name.txt" 2>"$name.log") || status=$?
  # 3: the script ended while the game waited for a key, as it does when a picture is taken.
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    cat "$work/$name.log" >&2
    echo "screenshots: the game ended with status $status before $name" >&2
    exit 1
  fi
  "$scale" "$work/$name-screen.png" "$out/$name.png" 5 6
  echo "$out/$name.png" | sed "s#^$work/made/##"
done

if $check; then
  for entry in "${shots[@]}"; do
    name="${entry%%:*}"
    if ! cmp -s "$out/$name.png" "docs/screenshots/$name.png"; then
      echo "screenshots: docs/screenshots/$name.png is not what the game shows now;" \
        "run tools/screenshots.sh and commit the pictures" >&2
      exit 1
    fi
  done
  echo "docs/screenshots holds what the game shows"
fi
