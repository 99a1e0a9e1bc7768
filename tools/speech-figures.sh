#!/usr/bin/env bash
# What the voice costs the window, under Xvfb with SDL's dummy audio driver: the time from exec to
# the first frame (the game's own trace of its first present) and the resident memory 2 s after
# the start, when the voice has loaded in the background, with speech on and with --no-speech, in
# alternating runs; then the voice's own figures on the speaker (toly-voice-figures: request to
# first sample, CPU while speaking, memory, level against a note, quiet after the last word).
# Usage: tools/speech-figures.sh [path/to/toly] [--runs N]   (needs Xvfb and python3)
set -euo pipefail
binary="build/release/toly"
runs=7
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    *) binary="$1"; shift ;;
  esac
done
figures="$(dirname "$binary")/tools/toly-voice-figures"
display="${TOLY_DISPLAY:-:94}"
work="$(mktemp -d)"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" SDL_AUDIODRIVER=dummy

# One start: prints the milliseconds from exec to the first frame and the VmRSS in KiB 2 s later.
start_once() {
  local begun pid first rss
  begun="$(date +%s.%N)"
  TOLY_TRACE_STARTUP=1 "$binary" --window "$@" 2>"$work/stderr.txt" &
  pid=$!
  sleep 2
  rss="$(awk '/^VmRSS:/ {print $2}' /proc/"$pid"/status)"
  kill -TERM "$pid"
  wait "$pid" || true
  first="$(sed -n 's/^toly: first frame at //p' "$work/stderr.txt")"
  python3 -c "print('%.1f' % ((float('$first') - float('$begun')) * 1000), '$rss')"
}

: >"$work/on.txt"
: >"$work/off.txt"
for _ in $(seq 1 "$runs"); do
  start_once >>"$work/on.txt"
  start_once --no-speech >>"$work/off.txt"
done
python3 - "$work/on.txt" "$work/off.txt" "$(cut -d' ' -f1 /proc/loadavg)" <<'PY'
import statistics, sys
def read(path):
    rows = [line.split() for line in open(path) if line.strip()]
    return [float(r[0]) for r in rows], [int(r[1]) for r in rows]
on_ms, on_kib = read(sys.argv[1])
off_ms, off_kib = read(sys.argv[2])
for name, ms, kib in (("speech on ", on_ms, on_kib), ("--no-speech", off_ms, off_kib)):
    print("%s: exec -> first frame median %.1f ms (%.1f to %.1f), VmRSS 2 s after the start "
          "median %d KiB (%d to %d), %d runs"
          % (name, statistics.median(ms), min(ms), max(ms), statistics.median(kib), min(kib),
             max(kib), len(ms)))
print("speech on / off: first frame x%.3f, memory %+d KiB; load average %s"
      % (statistics.median(on_ms) / statistics.median(off_ms),
         statistics.median(on_kib) - statistics.median(off_kib), sys.argv[3]))
PY
if [ -x "$figures" ]; then
  "$figures" 10
fi
