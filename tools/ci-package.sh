#!/usr/bin/env bash
# The Debian package from end to end, as a parent would meet it: builds toly_<version>_<arch>.deb,
# installs it with dpkg -i, plays the installed game (its --version, a headless key script, and
# its menu entry's Exec line and those of its two actions, "Quick start" and "Without sound", in
# a window under Xvfb, each in its mode), checks the package with lintian, its binary's hardening
# with hardening-check, the menu entry with desktop-file-validate (not even a hint), the window's
# class and icon with xprop, and the metadata with
# appstreamcli, and removes it again with dpkg -r, leaving nothing behind.
# The installed game speaks with flite at its menu, and nothing of espeak-ng or libpcaudio is in
# its memory map.
# Usage: tools/ci-package.sh   (as root: it installs what it needs and the package itself)
set -euo pipefail
cd "$(dirname "$0")/.."
display="${TOLY_DISPLAY:-:95}"

scripts/install-deps.sh deb lintian devscripts desktop-file-utils appstream xvfb xdotool \
  x11-utils imagemagick python3 >/dev/null

fail() {
  echo "ci-package: $*" >&2
  exit 1
}
installed() {
  dpkg-query -W -f='${Status}' toly 2>/dev/null | grep -q "install ok installed"
}
if installed; then dpkg -r toly >/dev/null; fi

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  if installed; then dpkg -r toly >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== building the package"
tools/build-deb.sh >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build failed"; }
deb="$(ls build/deb/toly_*.deb)"
version="$(sed -n 's/^project(toly VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
arch="$(dpkg --print-architecture)"
[ "$deb" = "build/deb/toly_${version}_${arch}.deb" ] || fail "unexpected package name $deb"
echo "$deb: $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
for library in libsdl2 libpng libstdc++6; do
  dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "no dependency on $library"
done
if dpkg-deb -f "$deb" Depends | grep -q -- "-dev"; then fail "a build package in Depends"; fi

dpkg-deb -x "$deb" "$work/unpacked"
echo "== the C++ runtime, Debian's shared libstdc++"
# As every Debian package links it, so that its fixes reach the game; ldd shows it found on this
# system.
readelf -d "$work/unpacked/usr/games/toly" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' ||
  fail "the packaged binary does not link the shared libstdc++"
ldd "$work/unpacked/usr/games/toly" | tee "$work/ldd.txt" | grep 'libstdc++' ||
  fail "ldd finds no libstdc++ for the packaged binary"
if grep -q 'not found' "$work/ldd.txt"; then fail "a library of the packaged binary is not found"; fi

echo "== hardening-check"
# Every line must say yes: a protection the build lost is a failure, not a warning. The one
# exception is stack clash protection, which hardening-check can only see in a function with a
# stack frame of many pages, and the game has none: it may say "unknown" when every one of the
# package's compilations had the flag.
hardening-check "$work/unpacked/usr/games/toly" | tee "$work/hardening.txt" ||
  fail "hardening-check finds a protection missing"
grep -q '^ Stack clash protection: \(yes\|unknown, no -fstack-clash-protection instructions found\)$' \
  "$work/hardening.txt" || fail "no stack clash protection line"
compilations="$(grep -c '"command":' build/deb/compile_commands.json)"
with_flag="$(grep '"command":' build/deb/compile_commands.json | grep -c -- '-fstack-clash-protection')"
if [ "$compilations" -eq 0 ] || [ "$with_flag" -ne "$compilations" ]; then
  fail "only $with_flag of $compilations compilations have -fstack-clash-protection"
fi
if tail -n +2 "$work/hardening.txt" | grep -v ': yes' | grep -v '^ Stack clash protection:'; then
  fail "hardening-check gives a line that is not yes"
fi

echo "== lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

# What of the package's paths is there before, so that its removal can be checked.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's#^\.##; s#/$##' | grep -v '^$' >"$work/paths"
while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/paths" >"$work/before"

echo "== installing with dpkg -i"
dpkg -i "$deb" >/dev/null
installed || fail "the package is not installed"

echo "== the installed game"
[ "$(/usr/games/toly --version)" = "toly $version" ] || fail "toly --version does not say $version"
/usr/games/toly --version
cat >"$work/script.txt" <<'EOF'
key enter enter
wait 2000
dump title.raw
idle
dump menu.raw
key esc
type y
key enter
idle
EOF
for binary in /usr/games/toly "$PWD/build/deb/toly"; do
  folder="$work/$(basename "$(dirname "$binary")")"
  mkdir -p "$folder"
  (cd "$folder" && "$binary" --headless --script "$work/script.txt" 2>stderr.txt) ||
    fail "the headless run of $binary failed: $(cat "$folder/stderr.txt")"
done
# The build's own binary, run the same way, shows the same screens.
for page in title.raw menu.raw; do
  cmp -s "$work/games/$page" "$work/deb/$page" || fail "the installed game's $page differs"
done
echo "the installed game played the intro, title, menu and quit question"

echo "== the menu entry and its metadata"
entry="/usr/share/applications/$(basename "$(ls build/deb/packaging/*.desktop)")"
id="$(basename "$entry" .desktop)"
# Not an error, nor a hint either.
hints="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
[ -n "$wm_class" ] || fail "the entry names no StartupWMClass"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ "$icon" = "$id" ] || fail "the entry's icon $icon is not $id"
for size in 16 32 48 64 128 256; do
  file="/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ "$(file -b "$file" | cut -d, -f2)" = " $size x $size" ] || fail "no $size-pixel icon"
done
head -1 "/usr/share/pixmaps/$icon.xpm" | grep -q XPM || fail "no XPM icon"
man -l /usr/share/man/man6/toly.6.gz >/dev/null 2>&1 || zcat /usr/share/man/man6/toly.6.gz |
  grep -q '^\.SH OPTIONS' || fail "no manual page"

# The software centres' pictures are those of docs/screenshots, all of them, as the game shows
# them now.
named="$(sed -n 's#.*<image[^>]*>.*/\([^/<]*\)</image>.*#\1#p' \
  "/usr/share/metainfo/$id.metainfo.xml" | sort)"
kept="$(cd docs/screenshots && printf '%s\n' *.png | sort)"
[ "$named" = "$kept" ] || fail "the metadata names ${named//$'\n'/ }, docs/screenshots has ${kept//$'\n'/ }"
tools/screenshots.sh --check >/dev/null

echo "== starting the game from its menu entry and its actions under Xvfb"
# An Exec line of the entry (of its [Desktop Entry] or of one of its actions) without its field
# codes, as a menu would run it.
exec_of() {
  awk -v group="[$1]" '/^\[/ { inside = ($0 == group) } inside && /^Exec=/ { sub(/^Exec=/, ""); print }' \
    "$entry" | sed 's/ %[fFuUick]//g'
}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
# The game as a menu starts it, in a home of its own (no kept settings), its sound captured by
# SDL's disk driver; after two seconds a picture of the screen, then Enter twice for the title
# tune, two seconds of it, and SIGTERM, on which the game must end with status 0.
mkdir -p "$work/home"
run_entry() {
  local name="$1" exec_line="$2"
  local exec_words
  echo "$name: Exec=$exec_line"
  read -r -a exec_words <<<"$exec_line"
  DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/$name.sound" timeout 60 "${exec_words[@]}" 2>"$work/$name.txt" &
  game=$!
  window="$(DISPLAY="$display" timeout 30 xdotool search --sync --name "TOL'Y" | head -1)" ||
    fail "$name: no window of the game appeared"
  # The window as a dock sees it: the entry's class, and the apple for its icon.
  DISPLAY="$display" xprop -id "$window" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ||
    fail "$name: the window's class is not $wm_class: $(DISPLAY="$display" xprop -id "$window" WM_CLASS)"
  # The icon is set just after the window appears: give it a moment.
  local tries=0
  until DISPLAY="$display" xprop -id "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)"; do
    tries=$((tries + 1))
    [ "$tries" -lt 30 ] || fail "$name: the window sets no icon"
    sleep 0.1
  done
  sleep 2
  import -display "$display" -window root "$work/$name.png"
  DISPLAY="$display" xdotool key Return
  sleep 0.3
  DISPLAY="$display" xdotool key Return
  sleep 2
  kill -0 "$game" 2>/dev/null || fail "$name: the game ended by itself"
  kill -TERM "$game"
  status=0
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/$name.txt" >&2; fail "$name: the game ended with status $status"; }
}
# The menu's frame is red (#AA0000); the banner, the first screen of the full start, has none.
shows_the_menu() {
  convert "$work/$1.png" -format %c histogram:info:- | grep -qi '#AA0000'
}
# The loudest sample of what the speaker played, 16-bit signed (0 when it played nothing).
loudest() {
  python3 - "$work/$1.sound" <<'PY'
import os, struct, sys
path = sys.argv[1]
data = open(path, "rb").read() if os.path.exists(path) else b""
print(max((abs(s) for (s,) in struct.iter_unpack("<h", data[: len(data) // 2 * 2])), default=0))
PY
}
run_entry entry "$(exec_of "Desktop Entry")"
run_entry quick "$(exec_of "Desktop Action quick-start")"
run_entry mute "$(exec_of "Desktop Action without-sound")"
echo "loudest sample: entry $(loudest entry), quick start $(loudest quick), without sound $(loudest mute)"
if shows_the_menu entry; then fail "the menu entry did not start with the intro screens"; fi
shows_the_menu quick || fail "the quick start action did not start with the menu"
if shows_the_menu mute; then fail "the action without sound did not start with the intro screens"; fi
[ "$(loudest entry)" -gt 1000 ] || fail "the menu entry played no title tune"
[ "$(loudest mute)" -eq 0 ] || fail "the action without sound was heard"
[ "$(exec_of "Desktop Action without-sound")" = "$(exec_of "Desktop Entry") --mute" ] ||
  fail "the action without sound is not the game with --mute (the tunes off, the voice on)"
[ "$(exec_of "Desktop Action quiet")" = "$(exec_of "Desktop Entry") --mute --no-speech" ] ||
  fail "the quiet action is not the game with --mute --no-speech"
echo "the menu entry and its actions started the game, each in its mode; the quiet action is the game with neither tunes nor voice"

echo "== the installed game speaks with flite"
# Straight to the menu, which says its first item at once; the game's memory map is read while it
# stands at the menu, after the word.
DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="" SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/speech.sound" /usr/games/toly --quick 2>"$work/speech.txt" &
game=$!
DISPLAY="$display" timeout 30 xdotool search --sync --name "TOL'Y" >/dev/null ||
  fail "the game with its voice showed no window"
sleep 3
cp "/proc/$game/maps" "$work/maps" || fail "the game with its voice ended by itself"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || { cat "$work/speech.txt" >&2; fail "the game with its voice ended with status $status"; }
if grep '^toly:' "$work/speech.txt"; then fail "the game with its voice had something to say on standard error"; fi
grep -q 'libflite_cmu_us_slt\.so' "$work/maps" || fail "flite's voice is not loaded"
if grep -E 'espeak|pcaudio' "$work/maps"; then fail "espeak-ng or libpcaudio is loaded"; fi
python3 tools/lib/sound_capture.py spoken "$work/speech.sound" || fail "the menu's word was not heard"
echo "the installed game said the menu's first word with flite, and loaded nothing of espeak-ng"

echo "== removing with dpkg -r"
dpkg -r toly >/dev/null
if dpkg-query -W -f='${Status}' toly 2>/dev/null | grep -q "ok installed\|config-files"; then
  fail "the package is still known to dpkg: $(dpkg-query -W -f='${Status}' toly)"
fi
while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/paths" >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
  cat "$work/left" >&2
  fail "the removal left files behind"
fi
echo "the package is gone and left nothing behind"
echo "package test passed"
