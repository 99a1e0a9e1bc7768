# Shared by the scripts that measure the game, or what it is set against, in a window under Xvfb.
# Source it after setting `display` and `work`; it gives `start_xvfb`, which starts Xvfb on
# `display` (its pid in `xvfb`), fails with Xvfb's own words when it cannot, and exports DISPLAY,
# and `stop_xvfb`, which ends it and waits for it, so that the display is free again for the
# next run.

xvfb=""

start_xvfb() {
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  sleep 1
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb could not start on display $display:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY="$display"
}

stop_xvfb() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
}
