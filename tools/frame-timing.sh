#!/usr/bin/env bash
# Measures, in the real window under Xvfb, how soon a key press shows on the display and how long
# the jet's flight lasts. The game writes a trace (TOLY_TRACE_FRAMES): the instant of every key
# event it takes from the window system and of every new picture it shows. After the title, keys
# are pressed one at a time with the game waiting: wrong keys and the right letter in KEY CHASE
# (its clock frozen with libfaketime, so the letter is known), the menu, Space in a letter match
# game. Prints the time from each key event to the next picture, and the flight's 118 frames.
# Usage: tools/frame-timing.sh [path/to/toly]   (needs Xvfb, xdotool, faketime and python3)
set -euo pipefail
binary="${1:-build/release/toly}"
display="${TOLY_DISPLAY:-:98}"
source "$(dirname "$0")/lib/frozen-window.sh"

export SDL_AUDIODRIVER=dummy TOLY_TRACE_FRAMES="$work/trace.txt"
start_frozen_game "$binary" --window
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key Return
sleep 1
xdotool key space space space space Return   # KEY CHASE, chosen while the title tune plays
sleep 22
for key in 5 b 7; do                         # wrong keys (the letter asked for is K)
  xdotool type "$key"
  sleep 1.5
done
xdotool type k                               # right: the praise and the jet's flight
sleep 4
xdotool key Escape
sleep 0.5
xdotool key space
sleep 0.5
xdotool key Return                           # "  down - UP "
sleep 0.5
for _ in 1 2 3; do
  xdotool key space
  sleep 0.5
done
quit_game
wait "$game"

python3 - "$work/trace.txt" <<'PY'
import statistics, sys
events = [line.split() for line in open(sys.argv[1])]
events = [(kind, int(us)) for kind, us in events]
# The keys pressed while the game waited for them: after the two intro keys and the five typed
# during the title, the ten from the first wrong key to the last Space.
keys = [i for i, (kind, _) in enumerate(events) if kind == "key"]
measured = keys[7:17]
latencies = []
for i in measured:
    after = next((us for kind, us in events[i + 1:] if kind == "frame"), None)
    if after is not None:
        latencies.append((after - events[i][1]) / 1000)
print("key to picture (ms), %d keys: median %.2f, max %.2f" %
      (len(latencies), statistics.median(latencies), max(latencies)))
# The right key "k" is the fourth measured key: its first picture shows the praise with the jet
# at its start, and 117 more pictures follow, one for each step of the flight.
right = measured[3]
frames = [us for kind, us in events[right + 1:] if kind == "frame"][:118]
span = (frames[-1] - frames[0]) / 1e6
print("jet flight: %d pictures in %.3f s, %.1f ms apart" %
      (len(frames), span, span * 1e3 / (len(frames) - 1)))
PY
