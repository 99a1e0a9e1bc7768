#!/usr/bin/env bash
# What the game costs while it stands on the menu with nothing happening: starts the real window
# under Xvfb with sound on (SDL's dummy audio driver), types the intro keys, waits for the menu
# after the title tune, then measures over 10 s the CPU time of all its threads, its wake-ups
# (context switches of all threads) and its resident memory. Ends the game with its quit keys,
# which must end it at once.
# Usage: tools/idle-cpu.sh [path/to/toly] [--max PERCENT] [--max-wakeups W] [--runs N]
#                          [--seconds S]
#   --max PERCENT  fail when the idle CPU of a run is above PERCENT of one core
#   --max-wakeups W  fail when a run wakes more than W times a second
#   --runs N       measure N fresh starts and also print the median (default 1)
#   --seconds S    measure over S seconds instead of 10
# Needs Xvfb and xdotool.
set -euo pipefail
binary="build/release/toly"
max=""
max_wakeups=""
runs=1
measure_seconds=10
while [ $# -gt 0 ]; do
  case "$1" in
    --max) max="$2"; shift 2 ;;
    --max-wakeups) max_wakeups="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seconds) measure_seconds="$2"; shift 2 ;;
    *) binary="$1"; shift ;;
  esac
done
display="${TOLY_DISPLAY:-:93}"
echo "== the game standing on the menu: idle CPU, wake-ups and memory, in a window under Xvfb"
# The title tune lasts about 20 s from the second intro key; the speaker then needs its second of
# silence before it closes.
settle_seconds=24
work="$(mktemp -d)"
# The game as it starts by default, whatever settings this machine keeps for it.
export XDG_CONFIG_HOME="$work/config"
# Its journal of answers in a folder of the run's own, never the family's.
export XDG_DATA_HOME="$work/data"
source "$(dirname "$0")/lib/xvfb.sh"
game=""
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
# SDL's dummy audio driver unless another is named, e.g. SDL_AUDIODRIVER=pulseaudio.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# CPU time of every thread in nanoseconds, and the number of times the threads went to sleep or
# were switched out, summed over the threads alive now.
sample() {
  local pid="$1" cpu=0 switches=0 task value threads
  for task in /proc/"$pid"/task/*; do
    read -r value _ <"$task/schedstat" || continue
    cpu=$((cpu + value))
    while read -r key value; do
      case "$key" in
        voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + value)) ;;
      esac
    done <"$task/status"
  done
  threads=(/proc/"$pid"/task/*)
  echo "$cpu $switches ${#threads[@]}"
}

results=()
for run in $(seq 1 "$runs"); do
  timeout $((settle_seconds + measure_seconds + 60)) "$binary" --window 2>"$work/stderr.txt" &
  game=$!
  timeout 30 xdotool search --sync --name "TOL'Y" >/dev/null
  # The game itself, not the timeout that watches it.
  read -r pid _ </proc/"$game"/task/"$game"/children || true
  sleep 0.5
  xdotool key Return
  sleep 0.3
  xdotool key Return
  sleep "$settle_seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the game ended before the menu" >&2
    cat "$work/stderr.txt" >&2
    exit 1
  fi

  read -r cpu0 switches0 threads0 < <(sample "$pid")
  start=$(date +%s%N)
  sleep "$measure_seconds"
  read -r cpu1 switches1 threads1 < <(sample "$pid")
  end=$(date +%s%N)
  rss=$(awk '/^VmRSS:/ {print $2 " " $3}' /proc/"$pid"/status)

  elapsed=$((end - start))
  percent=$(awk -v c=$((cpu1 - cpu0)) -v e="$elapsed" 'BEGIN {printf "%.4f", 100 * c / e}')
  wakeups=$(awk -v s=$((switches1 - switches0)) -v e="$elapsed" 'BEGIN {printf "%.2f", s * 1e9 / e}')
  echo "run $run: idle CPU at the menu over ${measure_seconds} s: ${percent} % of a core" \
    "(${threads1} threads), ${wakeups} wake-ups per second, VmRSS ${rss}"
  if [ "$threads0" != "$threads1" ]; then
    echo "  (threads changed from $threads0 to $threads1 during the measurement)"
  fi
  results+=("$percent")

  # The quit keys must wake the sleeping game at once.
  quit_start=$(date +%s%N)
  xdotool key Escape
  sleep 0.3
  xdotool type y
  xdotool key Return
  status=0
  wait "$game" || status=$?
  game=""
  quit_ms=$((($(date +%s%N) - quit_start) / 1000000))
  if [ "$status" -ne 0 ]; then
    echo "the game ended with status $status after the quit keys" >&2
    cat "$work/stderr.txt" >&2
    exit 1
  fi
  echo "  the quit keys ended the game after ${quit_ms} ms"
  if [ -n "$max" ] && awk -v p="$percent" -v m="$max" 'BEGIN {exit !(p > m)}'; then
    echo "idle CPU ${percent} % is above the limit of ${max} %" >&2
    exit 1
  fi
  if [ -n "$max_wakeups" ] && awk -v w="$wakeups" -v m="$max_wakeups" 'BEGIN {exit !(w > m)}'; then
    echo "${wakeups} wake-ups per second are above the limit of ${max_wakeups}" >&2
    exit 1
  fi
done

if [ "$runs" -gt 1 ]; then
  median=$(printf '%s\n' "${results[@]}" | sort -g | awk '{v[NR] = $1} END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "median idle CPU of $runs runs: ${median} % of a core"
fi
