# Shared by the scripts that play the real window under Xvfb with the game's clock frozen.
# Source it after setting `display`; it makes `work` (removed on exit), starts Xvfb there, and
# gives `start_frozen_game BINARY [ARGS...]`, which starts the game in the background (its pid in
# `game`) with its time of day held at 09:30:00.00, so that its random letters are known,
# `pass_intro`, `quit_game` and `end_game WHAT`; `FROZEN_CLOCK`, the same time of day as the first
# lines of a headless key script, the key-script commands the plays share, and
# `asked BINARY letter|box`, which learns from the headless driver what the game asks for at the
# end of the key script on its standard input.

work="$(mktemp -d)"
# shellcheck source=tools/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
extra_pids=()
trap 'kill "$xvfb" "${extra_pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb
# The game as it starts by default, whatever settings this machine keeps for it.
export XDG_CONFIG_HOME="$work/config"
# Its journal of answers in a folder of the run's own, never the family's.
export XDG_DATA_HOME="$work/data"

# The headless driver's clock held at the same time of day: the same random letters.
FROZEN_CLOCK=$'clock 09:30:00.00\nfreeze on\n'
# Key-script commands of the window scripts' plays: the intro and the menu to KEY CHASE's first
# round; from KEY CHASE, Escape and the menu to the first "down - UP" puzzle.
TO_KEY_CHASE=$'key enter enter\nidle\nkey space space space space enter\nidle\n'
KEY_CHASE_TO_DOWN_UP=$'key esc\nidle\nkey space enter\nidle\n'

# The key KEY CHASE asks for (`letter`), or the box of the letter match puzzle's answer (`box`), at
# the end of the key script read from standard input, played by BINARY's headless driver with the
# clock above (tools/lib/headless_asks.py).
asked() {
  { printf '%s' "$FROZEN_CLOCK"; cat; } |
    python3 "$(dirname "${BASH_SOURCE[0]}")/headless_asks.py" "$1" "$2"
}

start_frozen_game() {
  # However the run goes, it cannot hang the caller.
  TZ=UTC DONT_FAKE_MONOTONIC=1 faketime -f '2026-12-24 09:30:00' timeout 180 "$@" \
    2>"$work/stderr.txt" &
  game=$!
  timeout 30 xdotool search --sync --name "TOL'Y" >/dev/null
}

# The two intro keys, once the window is up: the banner and the instructions go by, and the
# title plays its tune.
pass_intro() {
  sleep 0.5
  xdotool key Return
  sleep 0.3
  xdotool key Return
}

# Leaves whatever activity is on the screen and answers the quit question with "y".
quit_game() {
  xdotool key Escape
  sleep 0.5
  xdotool key Escape
  sleep 0.3
  xdotool type y
  xdotool key Return
}

# Quits the game and waits for it; fails, with what the game wrote on its standard error, unless
# it ends with status 0. WHAT names the run in the message.
end_game() {
  local status=0
  quit_game
  wait "$game" || status=$?
  echo "the $1 ended with status $status"
  if [ "$status" -ne 0 ]; then
    cat "$work/stderr.txt" >&2
    exit 1
  fi
}
