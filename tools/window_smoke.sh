#!/usr/bin/env bash
# Plays the real window under Xvfb with real key presses: the intro screens, the title with its
# tune, then KEY CHASE (a wrong key, then the right letter) and the "down - UP" letter match game
# (a wrong box, then the right one), and the quit question. The clock of the game is frozen at
# 09:30:00 with libfaketime, so the random letters are known in advance; the sound goes to SDL's
# disk audio driver. Passes when the game ends with status 0 and the captured sound holds the
# title tune's first notes, then the retry tune, the right-answer tune, the retry tune and the
# right-answer tune again, in that order. That run is without the voice (--no-speech), and no
# speech is found in its sound. A second run with the voice goes to the menu: a Space key must be
# followed by speech, the speaker must close in the silence after it, and of a burst of Space
# keys only the newest word may be heard.
# Usage: tools/window_smoke.sh [path/to/toly]   (needs Xvfb, xdotool, faketime, python3 and
# flite)
set -euo pipefail
binary="${1:-build/release/toly}"
display="${TOLY_DISPLAY:-:97}"
source "$(dirname "$0")/lib/frozen-window.sh"

# What the game asks for with its clock at 09:30:00.00, learnt from the headless driver playing
# the keys that the window is played with below: KEY CHASE's first letter, and the box (1 to 3)
# of the target in the letter match puzzle after a wrong key and that letter.
chase_letter="$(asked "$binary" letter <<<"$TO_KEY_CHASE")"
target_box="$(asked "$binary" box \
  <<<"${TO_KEY_CHASE}type 5"$'\nidle\n'"type $chase_letter"$'\nidle\n'"$KEY_CHASE_TO_DOWN_UP")"
wrong_box=$((target_box % 3 + 1))
echo "KEY CHASE asks for \"$chase_letter\"; the letter match target is in box $target_box"

# How long flite, set as the game sets its voice, takes to say TEXT (with the silence before it,
# which the game skips: an upper bound).
voice_seconds() {
  flite -voice slt --setf duration_stretch=1.25 -t "$1" -o "$work/word.wav"
  python3 -c "import wave, sys; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())" \
    "$work/word.wav"
}

# The game itself, below faketime and timeout.
game_process() {
  local pid="$game" child
  while child="$(cat /proc/"$pid"/task/*/children 2>/dev/null | tr -s ' ' '\n' | head -n 1)" &&
    [ -n "$child" ]; do
    pid="$child"
  done
  echo "$pid"
}

spaces() {
  for ((i = 0; i < $1; i++)); do xdotool key space; sleep 0.1; done
}

# The speaker closes after a second of silence and opens again with the next note, and SDL's
# disk driver starts its file anew at every opening: it writes into a pipe instead, and a reader
# keeps everything that comes through it, one opening after the other.
mkfifo "$work/sound.fifo" "$work/speech.fifo"
capture="$(dirname "$0")/lib/sound_capture.py"
exec 3<>"$work/sound.fifo"  # held open here, so the reader sees no end between two openings
cat <&3 >"$work/sound.raw" 2>/dev/null &
reader=$!
extra_pids+=("$reader")
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.fifo"
start_frozen_game "$binary" --no-speech  # the tunes alone, as they were before the voice
pass_intro
sleep 1
# Typed while the title tune plays: the keys wait, and choose KEY CHASE on the menu.
xdotool key space space space space Return
sleep 22
xdotool type 5               # wrong: the retry tune, still in the foreground
sleep 1.5
xdotool type "$chase_letter" # right: the reward tune and the jet
sleep 4
xdotool key Escape
sleep 0.5
xdotool key space Return     # "  down - UP "
sleep 0.5
spaces $((wrong_box - 1))
xdotool key Return           # a wrong box: the retry tune
sleep 1.5
spaces $(((target_box - wrong_box + 3) % 3))
xdotool key Return           # the right box: the praise screen, the tune and the jet
sleep 4
end_game game
sleep 0.5
kill "$reader" 2>/dev/null || true

python3 - "$work/sound.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
rate = 48000
tones, i = [], 0
while i < len(samples):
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
print("tones (Hz):", " ".join("%.0f" % t for t in tones))
def near(measured, expected):
    return abs(measured - expected) / expected < 0.01
title = [523, 523, 784, 784, 880, 880]
retry = [466, 392]
right = [370, 415, 466, 554, 466, 554] * 2
ok = len(tones) >= 6 and all(near(t, e) for t, e in zip(tones, title))
# After the title tune, in order: retry, right, retry, right.
at = 6
for name, pattern in [("retry", retry), ("right", right), ("retry", retry), ("right", right)]:
    found = next((k for k in range(at, len(tones) - len(pattern) + 1)
                  if all(near(tones[k + j], e) for j, e in enumerate(pattern))), None)
    print("%s tune: %s" % (name, "at tone %d" % found if found is not None else "missing"))
    ok = ok and found is not None
    at = (found or 0) + len(pattern)
sys.exit(0 if ok else 1)
PY
# What tells speech from the square wave finds none in the tunes alone.
python3 "$capture" speechless "$work/sound.raw"

# Again with the voice: the menu says its item when shown and each time the box cursor lands on
# one. The speaker, kept open by speech, closes after the silence that follows it; a burst of
# Space keys is heard as its newest word alone.
exec 4<>"$work/speech.fifo"
python3 "$capture" record "$work/speech.fifo" "$work/speech.raw" "$work/speech.times" &
extra_pids+=("$!")
export SDL_DISKAUDIOFILE="$work/speech.fifo"
start_frozen_game "$binary"
pass_intro
sleep 23.5                   # the title tune, then "Shapes" as the menu shows
speaker_open() {
  local pid
  pid="$(game_process)"
  grep -qs '^SDLAudio' /proc/"$pid"/task/*/comm
}
: >"$work/events.txt"
speaker_open && { echo "the speaker is still open after the title and the menu's word"; exit 1; }
echo "key $(date +%s.%N) 2.5" >>"$work/events.txt"
# The word, then the second of silence after which the speaker closes, and half a second more.
closed_after="$(python3 -c "print('%.2f' % ($(voice_seconds 'Small letter, big letter') + 1.5 - 0.3))")"
xdotool key space            # the box cursor goes down: "Small letter, big letter"
sleep 0.3
speaker_open || { echo "the speaker did not open for the word"; exit 1; }
sleep "$closed_after"
speaker_open && { echo "the speaker is still open after the silence that follows a word"; exit 1; }
# Seven keys at once: the cursor goes round the eight items to SHAPES, and of the words only
# "Shapes" is heard (the others are longer than it).
longest="$(python3 -c "print('%.2f' % ($(voice_seconds Shapes) + 0.4))")"
echo "burst $(date +%s.%N) 2.5 $longest" >>"$work/events.txt"
xdotool key space space space space space space space
sleep 3
end_game 'game with its voice'
python3 "$capture" speech "$work/speech.raw" "$work/speech.times" "$work/events.txt"
echo "window smoke test passed"
