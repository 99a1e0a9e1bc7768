#!/usr/bin/env bash
# Plays the real window under Xvfb with the mouse and a held key, and checks that it shows what
# the keys show: a click on KEY CHASE in the menu, a wrong key held down for 2 s (xdotool keydown,
# a pause, keyup) with Escape pressed straight after, a click on "down - UP", a click on a wrong
# box and then on the right one. At each screen the window is grabbed and compared, at the middle
# of every screen pixel, with the headless driver's picture of the same play by keys alone
# (Space... Enter, and the wrong key pressed once). The game's clock is frozen at 09:30:00 with
# libfaketime, as the driver's is, so both draw the same random letters. Passes when every
# screen matches and the game ends with status 0. Prints, from the game's frame trace, how soon
# each click shows on the window.
# Usage: tools/window_pointer.sh [path/to/toly]
#        (needs Xvfb, xdotool, faketime, ImageMagick and python3; TOLY_DISPLAY picks the
#        display, :94 by default)
set -euo pipefail
binary="${1:-build/release/toly}"
display="${TOLY_DISPLAY:-:94}"
source "$(dirname "$0")/lib/frozen-window.sh"

# The first letter match puzzle's target box (1 to 3) after a wrong key in KEY CHASE, with the
# clock at 09:30:00.00, learnt from the headless driver playing the keys of the play below.
target_box="$(asked "$binary" box <<<"${TO_KEY_CHASE}key 5"$'\nidle\n'"$KEY_CHASE_TO_DOWN_UP")"
# Box 2 or 3, so that the click on it moves the cursor there first.
wrong_box=$((target_box == 2 ? 3 : 2))
echo "the letter match target is in box $target_box; the wrong box clicked is $wrong_box"

spaces() {
  for ((i = 0; i < $1; i++)); do echo "key space"; done
}

# The play by keys alone, on the headless driver.
{
  printf '%skey enter enter\nidle\nshot %s/menu.png\n' "$FROZEN_CLOCK" "$work"
  printf 'key space space space space enter\nidle\nshot %s/chase.png\n' "$work"
  printf 'key 5\nidle\nkey esc\nidle\nshot %s/menu-again.png\n' "$work"
  printf 'key space enter\nidle\nshot %s/puzzle.png\n' "$work"
  spaces $((wrong_box - 1))
  printf 'key enter\nidle\nshot %s/wrong.png\n' "$work"
  spaces $(((target_box - wrong_box + 3) % 3))
  printf 'key enter\nidle\nshot %s/next.png\n' "$work"
} >"$work/keys.script"
status=0
"$binary" --headless --script "$work/keys.script" >/dev/null 2>"$work/headless.txt" || status=$?
if [ "$status" -ne 3 ]; then
  cat "$work/headless.txt" >&2
  exit 1
fi

export SDL_AUDIODRIVER=dummy TOLY_TRACE_FRAMES="$work/trace.txt"
start_frozen_game "$binary" --window
window="$(xdotool search --name "TOL'Y" | head -n 1)"
read -r width height < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')
echo "the window is $width x $height"

# Clicks the middle of screen pixel (X, Y), through the letterbox the window shows the picture in.
click() {
  read -r wx wy < <(python3 -c "
w, h = $width, $height
pw, ph = (w, w * 3 // 4) if w * 3 // 4 <= h else (h * 4 // 3, h)
left, top = (w - pw) // 2, (h - ph) // 2
print(int(left + ($1 + 0.5) * pw / 320), int(top + ($2 + 0.5) * ph / 200))")
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
}

failures=0
# Grabs the window and compares it with the headless picture NAME.png.
expect_screen() {
  import -window "$window" "$work/grab-$1.png"
  if python3 - "$work/grab-$1.png" "$work/$1.png" <<'PY'; then
import subprocess, sys
def rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data
w, h, grab = rgb(sys.argv[1])
sw, sh, shot = rgb(sys.argv[2])
pw, ph = (w, w * 3 // 4) if w * 3 // 4 <= h else (h * 4 // 3, h)
left, top = (w - pw) // 2, (h - ph) // 2
wrong = []
for y in range(sh):
    for x in range(sw):
        gx = int(left + (x + 0.5) * pw / sw)
        gy = int(top + (y + 0.5) * ph / sh)
        g = grab[(gy * w + gx) * 3:(gy * w + gx) * 3 + 3]
        s = shot[(y * sw + x) * 3:(y * sw + x) * 3 + 3]
        if g != s:
            wrong.append((x, y))
if wrong:
    print("  %d pixels differ, the first at %s" % (len(wrong), wrong[0]))
sys.exit(1 if wrong else 0)
PY
    echo "$1: the window shows what the keys show"
  else
    echo "$1: the window differs" >&2
    failures=$((failures + 1))
  fi
}

pass_intro
sleep 23                     # the title and its tune
expect_screen menu
click 210 35                 # KEY CHASE
sleep 1
expect_screen chase
xdotool keydown 5            # a wrong key, held
sleep 2
xdotool keyup 5
xdotool key Escape           # at once: it must not be lost behind the repeats
sleep 3
expect_screen menu-again
click 80 75                  # "  down - UP "
sleep 1
expect_screen puzzle
click $(((wrong_box - 1) * 113 + 40)) 150
sleep 2
expect_screen wrong
click $(((target_box - 1) * 113 + 40)) 150
sleep 4                      # the praise, the jet, the next puzzle
expect_screen next
end_game game
if [ "$failures" -ne 0 ]; then
  echo "$failures screens differ" >&2
  exit 1
fi

# The trace has a line for every click the game took and every new picture it showed.
python3 - "$work/trace.txt" <<'PY'
import sys
events = [(kind, int(us)) for kind, us in (line.split() for line in open(sys.argv[1]))]
names = ["KEY CHASE on the menu", "down - UP on the menu", "a wrong box", "the right box"]
taps = [i for i, (kind, _) in enumerate(events) if kind == "tap"]
if len(taps) != len(names):
    sys.exit("the game took %d clicks instead of %d" % (len(taps), len(names)))
for name, i in zip(names, taps):
    shown = None
    for kind, us in events[i + 1:]:
        if kind == "tap":
            break
        if kind == "frame":
            shown = us
            break
    if shown is None:
        sys.exit("the click on %s brought no new picture" % name)
    print("click on %s to the new picture in the window: %.2f ms" %
          (name, (shown - events[i][1]) / 1000))
PY
echo "window pointer test passed"
