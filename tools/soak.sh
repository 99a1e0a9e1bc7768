#!/usr/bin/env bash
# The long soak: random keys through the headless driver, wandering through the menu, all eight
# activities and the quit question, first 100,000 keys and then 1,000,000. Prints each run's wall
# time and peak memory, and fails when a run does not end through the quit question (status 0,
# nothing on standard error) or when the long run's peak memory is more than 10 % above the
# short one's.
# Usage: tools/soak.sh [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-1}"
# The peak memory comes from GNU time.
scripts/install-deps.sh play time
build=build/soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF -DTOLY_FUZZ=OFF \
  -DTOLY_SANITIZE=OFF -DTOLY_THREAD_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"${TOLY_JOBS:-$(nproc)}" --target toly toly-soak-script >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A peak
for keys in 100000 1000000; do
  "$build/tools/toly-soak-script" "$keys" "$seed" >"$work/script.txt"
  status=0
  /usr/bin/time -f "%e %M" -o "$work/time.txt" \
    "$build/toly" --headless --script "$work/script.txt" 2>"$work/stderr.txt" || status=$?
  read -r seconds kilobytes <"$work/time.txt"
  peak[$keys]=$kilobytes
  printf '%8d keys: status %d, wall time %s s, peak memory %s KiB\n' "$keys" "$status" "$seconds" \
    "$kilobytes"
  if [ "$status" -ne 0 ] || [ -s "$work/stderr.txt" ]; then
    cat "$work/stderr.txt" >&2
    echo "soak: the game did not end through the quit question" >&2
    exit 1
  fi
done
if [ $((peak[1000000] * 10)) -gt $((peak[100000] * 11)) ]; then
  echo "soak: peak memory grew by more than 10 %" >&2
  exit 1
fi
echo "soak passed: peak memory flat within 10 %"
