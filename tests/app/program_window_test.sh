#!/bin/sh
# Starts the real program, finds its main window by title, checks its size
# and place, closes it with a click on the caption's close button (the path a
# user takes: close effect, destruction, quit) and checks the exit code.
#
#   program_window_test.sh RUNNER PROGRAM
#
# RUNNER starts a Windows program (scripts/wine-exec); DISPLAY must be set.
set -u
runner=$1
program=$2
title="Zorvane V2016.12-1"
width=640
height=500

fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

# The value of one field of xwininfo's report.
field() {
  printf '%s\n' "$1" | sed -n "s/^ *$2: *//p"
}

"$runner" "$program" &
pid=$!

window=
tries=0
while [ -z "$window" ]; do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  tries=$((tries + 1))
  [ "$tries" -gt 120 ] && fail "no window titled \"$title\" within 60 s"
  sleep 0.5
done
# The fade-in plays on a layered window, and Wine may give the window a new
# X window when it stops being layered: look again once it has ended.
sleep 1
window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the window went away after its fade-in"
echo "window $window titled \"$title\""

info=$(xwininfo -id "$window")
[ "$(field "$info" Width)" = "$width" ] || fail "width $(field "$info" Width), expected $width"
[ "$(field "$info" Height)" = "$height" ] || fail "height $(field "$info" Height), expected $height"
echo "size ${width} x ${height}"

# Centred in the work area: on a bare X server that is the whole screen; a
# desktop's panels may take a few dozen pixels of it.
root=$(xwininfo -root)
left=$(field "$info" "Absolute upper-left X")
top=$(field "$info" "Absolute upper-left Y")
centre_x=$((($(field "$root" Width) - width) / 2))
centre_y=$((($(field "$root" Height) - height) / 2))
for pair in "$left $centre_x" "$top $centre_y"; do
  set -- $pair
  offset=$(($1 - $2))
  [ "${offset#-}" -le 64 ] || fail "window at ($left, $top), not centred"
done
echo "at ($left, $top)"

# The close button spans x 595 to 634, y 7 to 26.
if command -v import >/dev/null 2>&1; then
  import -window root program_window.png 2>/dev/null && echo "screenshot in $(pwd)/program_window.png"
fi
xdotool mousemove --window "$window" 614 16
sleep 0.3
xdotool click 1

tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -gt 60 ] && fail "the program is still running 30 s after its close button was clicked"
  sleep 0.5
done
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code, expected 0"
[ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null)" ] ||
  fail "the window is still there"
echo "closed by its close button; exit code 0"
