#!/bin/sh
# Starts the real program, finds its main window by title, checks that the
# screen shows it (its skin and title), its size and place, closes it with a
# click on the caption's close button (the path a user takes: close effect,
# destruction, quit) and checks the exit code.
#
#   program_window_test.sh RUNNER PROGRAM
#
# RUNNER starts a Windows program (scripts/wine-exec); DISPLAY must be set.
set -u
runner=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"
width=640
height=500

# Waits until the show animation has ended and the screen shows the skin.
start_program

# Once more, now that the window has settled: the skin stays on the screen.
window_shows_skin program_window.png || fail "the screen does not show the window: $skin_problem"
echo "the screen shows the skin and the title (program_window.png)"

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
close_and_expect_success
rm -f "$marker"
