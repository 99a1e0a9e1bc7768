#!/usr/bin/env bash
# Plays the real window under Xvfb with real key presses: the intro screens, the title with its
# tune on SDL's disk audio driver, the menu, Space, Escape, "y" and Enter. Passes when the game
# ends with status 0 and the captured sound holds the title tune's first notes.
# Usage: tools/window_smoke.sh [path/to/toly]   (needs Xvfb, xdotool and python3)
set -euo pipefail
binary="${1:-build/release/toly}"
display=":97"
work="$(mktemp -d)"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

export DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
# However the run goes, it cannot hang the caller.
timeout 120 "$binary" 2>"$work/stderr.txt" &
game=$!
timeout 30 xdotool search --sync --name "TOL'Y" >/dev/null
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key Return
sleep 1
# Typed while the title tune plays: the keys wait for the menu.
xdotool key space Escape
xdotool type y
xdotool key Return
status=0
wait "$game" || status=$?
echo "the game ended with status $status"
if [ "$status" -ne 0 ]; then
  cat "$work/stderr.txt" >&2
  exit 1
fi

python3 - "$work/sound.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
rate = 48000
tones, i = [], 0
while i < len(samples) and len(tones) < 6:
    if abs(samples[i]) > 200:
        start, last = i, i
        while i < len(samples) and i - last < 200:
            if abs(samples[i]) > 200:
                last = i
            i += 1
        piece = samples[start:last]
        crossings = sum(1 for k in range(1, len(piece)) if (piece[k - 1] < 0) != (piece[k] < 0))
        tones.append(crossings / 2 / (len(piece) / rate))
    else:
        i += 1
expected = [523, 523, 784, 784, 880, 880]
print("first tones (Hz):", " ".join("%.1f" % t for t in tones))
ok = len(tones) == 6 and all(abs(t - e) / e < 0.01 for t, e in zip(tones, expected))
sys.exit(0 if ok else 1)
PY
echo "window smoke test passed"
