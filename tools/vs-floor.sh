#!/usr/bin/env bash
# The game's window against the floor, the least an SDL2 window can be (tools/floor/floor.cpp: a
# window of the game's size drawn in software with no GL, like the game's, cleared, shown, asleep
# in the event wait, repainted on a key). Under Xvfb, with SDL's dummy audio for both, it starts
# them in turn, the floor then the game, and measures each start with tools/floor/probe.cpp: exec
# to the window mapped, RSS and PSS a second later, CPU and wake-ups of all threads standing
# still, a key press (XTest) to the first changed pixel, and the page faults the program took on
# its way to the window. The game starts at its menu (--quick), which speaks at once: its memory
# is read after its first word, with the voice loaded, it stands still at the menu once the word
# is over and the speaker has closed in the silence after it (--settle seconds after the window),
# and the key is Space, which steps the menu's box cursor to the next item. Prints every run,
# then the medians, ranges and ratios, and the machine's load while it ran.
# Usage: tools/vs-floor.sh [path/to/toly] [--runs N] [--seconds S] [--settle S] [--display :N]
#   --runs N       measured starts of each (default 7), after one start of each not counted
#   --seconds S    how long each stands still for the CPU and wake-ups (default 10)
#   --settle S     seconds after the window before standing still is measured (default 5)
#   --display :N   the Xvfb display to use (default TOLY_DISPLAY, else :94)
# Any further arguments after -- go to the game (e.g. -- --mute).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$root/build/release/toly"
runs=7
seconds=10
settle=5
display="${TOLY_DISPLAY:-:94}"
game_arguments=(--window --quick)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --) shift; game_arguments+=("$@"); break ;;
    *) binary="$1"; shift ;;
  esac
done
if [ ! -x "$binary" ]; then
  echo "no game at $binary: build it first (cmake -S . -B build/release && cmake --build build/release)" >&2
  exit 1
fi

"$root/scripts/install-deps.sh" g++ pkg-config libsdl2-dev libx11-dev libxext-dev libxtst-dev xvfb
tools="$root/build/vs-floor"
mkdir -p "$tools"
# shellcheck disable=SC2046  # pkg-config gives several words on purpose
c++ -std=c++20 -O2 -o "$tools/floor" "$root/tools/floor/floor.cpp" $(pkg-config --cflags --libs sdl2)
c++ -std=c++20 -O2 -o "$tools/probe" "$root/tools/floor/probe.cpp" -lXtst -lXext -lX11

work="$(mktemp -d)"
source "$root/tools/lib/xvfb.sh"
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
export SDL_AUDIODRIVER=dummy
# The game's journal of answers in a folder of the run's own, never the family's: a new one,
# as at a first start.
export XDG_DATA_HOME="$work/data"

measure() {  # name, command...
  local name="$1"
  shift
  if ! "$tools/probe" --key space "$settle" "$seconds" "$@" 2>>"$work/$name.stderr"; then
    echo "the $name's start could not be measured:" >&2
    cat "$work/$name.stderr" >&2
    return 1
  fi
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
echo "== the floor and the game, $runs starts each, in turn (after one start of each not counted)"
measure floor "$tools/floor" >/dev/null
measure game "$binary" "${game_arguments[@]}" >/dev/null
printf '%-6s %4s %9s %9s %9s %8s %9s %9s %7s\n' "" run "window ms" "RSS KiB" "PSS KiB" "CPU %" \
  "wakes/s" "key ms" "faults"
for run in $(seq 1 "$runs"); do
  for name in floor game; do
    if [ "$name" = floor ]; then
      line="$(measure floor "$tools/floor")"
    else
      line="$(measure game "$binary" "${game_arguments[@]}")"
    fi
    echo "$line" >>"$work/$name.runs"
    read -r window rss pss cpu wakes key width height faults <<<"$line"
    printf '%-6s %4s %9s %9s %9s %8s %9s %9s %7s  (%sx%s)\n' "$name" "$run" "$window" "$rss" \
      "$pss" "$cpu" "$wakes" "$key" "$faults" "$width" "$height"
  done
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# The median and range of column $2 of file $1.
summary() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s\n", m, v[1], v[NR] }'
}
echo
printf '%-22s %22s %22s %12s\n' "median [range]" floor game "game/floor"
row() {  # label, column, how to compare: ratio or difference
  local floor_median floor_low floor_high game_median game_low game_high compared
  read -r floor_median floor_low floor_high < <(summary "$work/floor.runs" "$2")
  read -r game_median game_low game_high < <(summary "$work/game.runs" "$2")
  if [ "$3" = ratio ]; then
    compared=$(awk -v g="$game_median" -v f="$floor_median" \
      'BEGIN {if (f > 0) printf "%.3f x", g / f; else print "-"}')
  else
    compared=$(awk -v g="$game_median" -v f="$floor_median" 'BEGIN {printf "%+.2f MiB", (g - f) / 1024}')
  fi
  printf '%-22s %22s %22s %12s\n' "$1" "$floor_median [$floor_low, $floor_high]" \
    "$game_median [$game_low, $game_high]" "$compared"
}
row "exec -> window, ms" 1 ratio
row "RSS after 1 s, KiB" 2 difference
row "PSS after 1 s, KiB" 3 difference
row "idle CPU, % of a core" 4 ratio
row "wake-ups per second" 5 ratio
row "key -> pixel, ms" 6 ratio
row "page faults to window" 9 ratio
echo
echo "load (1, 5, 15 min) before: $load_before, after: $load_after, on $(nproc) cores"
for name in floor game; do
  if [ -s "$work/$name.stderr" ]; then
    echo "standard error of the $name:"
    sort "$work/$name.stderr" | uniq -c
  fi
done
