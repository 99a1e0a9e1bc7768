#!/usr/bin/env bash
# The journal's figures: its size on the disk after 10,000 answers (written one transaction each
# through the game's own store) and the time `toly --progress` takes to read and sum it up.
# Usage: tools/journal-figures.sh [BUILD] [--answers N]
set -euo pipefail
build="build/release"
answers=10000
while [ $# -gt 0 ]; do
  case "$1" in
    --answers) answers="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
for program in toly tools/toly-journal-fill; do
  if [ ! -x "$build/$program" ]; then
    echo "journal-figures: no $build/$program; build it first" >&2
    exit 2
  fi
done
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
journal="$folder/journal.sqlite3"

start=$(date +%s.%N)
"$build/tools/toly-journal-fill" "$journal" "$answers"
end=$(date +%s.%N)
echo "answers written:     $answers (one transaction each) in $(awk "BEGIN { print $end - $start }") s"
# Closed cleanly, the write-ahead log is folded into the file and removed.
echo "files in its folder:  $(find "$folder" -mindepth 1 -printf "%f ")"
echo "journal size:        $(stat -c %s "$journal") bytes"

times=()
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/toly" --progress --journal "$journal" >/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "toly --progress:     ${sorted}us (5 runs, sorted; median $(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p) us)"
start=$(date +%s%N)
"$build/toly" --progress --csv --journal "$journal" >"$folder/journal.csv"
end=$(date +%s%N)
echo "toly --progress --csv: $(( (end - start) / 1000 )) us, $(wc -l <"$folder/journal.csv") lines"
