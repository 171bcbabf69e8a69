# Shared by the tests that drive the real program under Wine and a display as
# a user would (xdotool for mouse and keys, xclip for the clipboard), against
# the fake services that tests/net/with_fake_service starts. Sourced.
#
# The test script sets: runner (starts a Windows program), program, and here
# (its own folder).

title="Zorvane V2016.12-1"
# The prefix scripts/wine-exec runs the program in.
prefix=${ZORVANE_WINEPREFIX:-$(cd "$here/../../.." && pwd)/build/wineprefix}
pid=
window=
clip=

fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  stop_serving_clipboard
  release_holds
  exit 1
}

# The value of one field of xwininfo's report.
field() {
  printf '%s\n' "$1" | sed -n "s/^ *$2: *//p"
}

# GET on the fake service (holds, releases); the answer is not needed.
fake_get() {
  python3 -c "import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=10).read()" \
    "http://127.0.0.1:$ZORVANE_FAKE_SERVICE_PORT$1" 2>/dev/null
}

release_holds() {
  [ -n "${ZORVANE_FAKE_SERVICE_PORT:-}" ] || return 0
  local hold
  for hold in artwork held search history; do
    fake_get /release/$hold
  done
}

# How many logged requests have a request line containing $1.
logged() {
  grep -a -c -F -- "$1" "$ZORVANE_FAKE_SERVICE_LOG" 2>/dev/null || true
}

# Waits (up to $2 seconds, default 30) until the shell condition $1 holds.
wait_until() {
  local condition=$1 limit=${2:-30} tries=0
  while ! eval "$condition"; do
    tries=$((tries + 1))
    [ "$tries" -gt $((limit * 10)) ] && return 1
    sleep 0.1
  done
}

main_window_id() {
  xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1
}

# A test cut short (a timeout, a kill) may leave a key held down on the
# display, which would turn every later test's typing into shortcuts.
release_keys() {
  xdotool keyup Shift_L Shift_R Control_L Control_R Alt_L Alt_R Super_L Super_R Menu Return \
    2>/dev/null || true
}

# Starts the program (or the Windows command given, which starts it) and
# waits for its main window; `window` is its X id. With `program_errors`
# set to a file, what the program (and Wine for it) writes on stderr goes
# there.
start_program() {
  release_keys
  marker=$(mktemp)
  [ $# -gt 0 ] || set -- "$program"
  if [ -n "${program_errors:-}" ]; then
    "$runner" "$@" 2>"$program_errors" &
  else
    "$runner" "$@" &
  fi
  pid=$!
  wait_until '[ -n "$(main_window_id)" ] || ! kill -0 "$pid" 2>/dev/null' 60 ||
    fail "no window titled \"$title\" within 60 s"
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  wait_until 'window_settled' 60 ||
    fail "the window did not settle after its fade-in${skin_problem:+: $skin_problem}"
  window=$(main_window_id)
  echo "window $window titled \"$title\""
}

# True once the show animation has ended: it plays on a layered window, for
# which Wine makes a 32-bit X window, and a new one when the window stops
# being layered; and the screen shows the skin at full strength.
window_settled() {
  local id
  id=$(main_window_id)
  [ -n "$id" ] || return 1
  skin_problem="still the 32-bit X window of the show animation"
  [ "$(field "$(xwininfo -id "$id")" Depth)" != 32 ] || return 1
  window_shows_skin program_start.png
}

# Mean colour "r g b" (0-255) of the $3 x $4 area at ($1, $2) of picture $5.
area_colour() {
  convert "$5" -crop "$3x$4+$1+$2" +repage \
    -format '%[fx:round(255*mean.r)] %[fx:round(255*mean.g)] %[fx:round(255*mean.b)]' info:
}

# How many pixels of the $3 x $4 area at ($1, $2) of picture $5 are white.
white_pixels() {
  convert "$5" -crop "$3x$4+$1+$2" +repage -fx '(r>0.85&&g>0.85&&b>0.85)?1:0' \
    -format '%[fx:round(mean*w*h)]' info:
}

# Saves the screen's part that shows the main window as $1 and checks that
# it shows the skin: deep blue sky under the caption, pale sky in the middle,
# green hills at the bottom, and the title written in white where it
# belongs (and nowhere else on the caption). Says what differs on stderr.
window_shows_skin() {
  local shot=$1 sky middle hills written elsewhere
  skin_problem="no screenshot"
  window_geometry || return 1
  import -window root -crop "${window_width}x${window_height}+${window_left}+${window_top}" \
    +repage "$shot" 2>/dev/null || return 1
  sky=$(area_colour 296 14 8 8 "$shot")
  middle=$(area_colour 316 246 8 8 "$shot")
  hills=$(area_colour 96 474 8 8 "$shot")
  written=$(white_pixels 12 10 114 18 "$shot")
  elsewhere=$(white_pixels 250 10 114 18 "$shot")
  [ -n "$sky" ] && [ -n "$middle" ] && [ -n "$hills" ] && [ -n "$written" ] && [ -n "$elsewhere" ] ||
    return 1
  skin_problem=
  # shellcheck disable=SC2086  # "r g b" splits into three numbers
  set -- $sky
  [ "$3" -gt 150 ] && [ "$3" -gt $(($1 + 80)) ] || skin_problem="caption sky ($sky) is not deep blue"
  set -- $middle
  [ "$1" -gt 180 ] && [ "$2" -gt 180 ] && [ "$3" -gt 200 ] || skin_problem="middle ($middle) is not pale sky"
  set -- $hills
  [ "$2" -gt $(($1 + 20)) ] && [ "$2" -gt $(($3 + 20)) ] || skin_problem="bottom ($hills) is not green"
  [ "$written" -ge 30 ] || skin_problem="only $written white pixels where the title is written"
  [ "$elsewhere" -eq 0 ] || skin_problem="$elsewhere white pixels on the caption right of the title"
  [ -z "$skin_problem" ]
}

window_geometry() {
  window=$(main_window_id)
  [ -n "$window" ] || return 1
  local info
  info=$(xwininfo -id "$window")
  window_left=$(field "$info" "Absolute upper-left X")
  window_top=$(field "$info" "Absolute upper-left Y")
  window_width=$(field "$info" Width)
  window_height=$(field "$info" Height)
}

# Moves the mouse to window pixel ($1, $2) and clicks button $3 (default 1).
click_window() {
  window_geometry || fail "the main window is gone"
  # X delivers the motion before the press: no pause is needed between them.
  xdotool mousemove --sync $((window_left + $1)) $((window_top + $2)) click "${3:-1}"
}

menu_id() {
  xdotool search --onlyvisible --name '^Re_DovizaRO_Menu$' 2>/dev/null | head -n 1
}

# Clicks item $1 (from 1; no separators above it) of the open popup menu.
choose_menu_item() {
  wait_until '[ -n "$(menu_id)" ]' 10 || fail "no popup menu opened"
  local info left top
  info=$(xwininfo -id "$(menu_id)")
  left=$(field "$info" "Absolute upper-left X")
  top=$(field "$info" "Absolute upper-left Y")
  # Items start 8 pixels down and are 22 pixels high.
  xdotool mousemove --sync $((left + 40)) $((top + 8 + 22 * ($1 - 1) + 11)) click 1
  wait_until '[ -z "$(menu_id)" ]' 10 || fail "the popup menu stayed open"
}

clipboard() {
  xclip -o -selection clipboard 2>/dev/null
}

# Puts $1 on the X clipboard, as a browser does when a user copies an
# address: xclip serves it from the background until it is stopped or
# another program takes the clipboard.
serve_clipboard() {
  stop_serving_clipboard
  served=$1
  printf '%s' "$served" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  clip=$!
  wait_until '[ "$(clipboard)" = "$served" ]' 10 ||
    fail "xclip did not put \"$served\" on the clipboard"
}

stop_serving_clipboard() {
  [ -n "$clip" ] && kill "$clip" 2>/dev/null
  clip=
}

# Clicks the caption's close button (its right edge 6 pixels inside the
# window's) and waits for the program to end; checks exit code 0.
close_and_expect_success() {
  window_geometry || fail "the main window is gone before closing"
  click_window $((window_width - 26)) 16
  wait_until '! kill -0 "$pid" 2>/dev/null' 30 ||
    fail "the program is still running 30 s after its close button was clicked"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
  [ -z "$(main_window_id)" ] || fail "the window is still there"
  echo "closed by its close button; exit code 0"
}

# Fails when an answer file made since the program started is left anywhere
# in the Wine prefix.
expect_no_answer_file() {
  local left
  left=$(find "$prefix/drive_c" -name 'Veviv_Udede_*' -newer "$marker" 2>/dev/null)
  [ -z "$left" ] || fail "answer files left behind: $left"
  rm -f "$marker"
  echo "no answer file left"
}

# Saves the screen's part that shows the main window as $1.
screenshot_window() {
  window_geometry || return 0
  import -window root -crop "${window_width}x${window_height}+${window_left}+${window_top}" \
    +repage "$1" 2>/dev/null && echo "screenshot in $(pwd)/$1"
}
