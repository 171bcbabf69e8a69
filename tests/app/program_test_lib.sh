# Shared by the tests that drive the real program under Wine and a display as
# a user would (xdotool for mouse and keys, xclip for the clipboard), against
# the fake services that tests/net/with_fake_service starts. Sourced.
#
# The test script sets: runner (starts a Windows program), program, and here
# (its own folder).

title="Zorvane V2016.12-1"
prefix=${WINEPREFIX:-${ZORVANE_WINEPREFIX:-$(cd "$here/../.." && pwd)/build/wineprefix}}
pid=
window=

fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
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
  fake_get /release/artwork
  fake_get /release/held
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

# Starts the program and waits for its main window; `window` is its X id.
start_program() {
  marker=$(mktemp)
  "$runner" "$program" &
  pid=$!
  wait_until '[ -n "$(main_window_id)" ] || ! kill -0 "$pid" 2>/dev/null' 60 ||
    fail "no window titled \"$title\" within 60 s"
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  # Wine may give the window a new X window once its fade-in has ended
  # (it stops being layered): wait for the fade, then look again.
  wait_until 'window_settled' 10 || fail "the window did not settle after its fade-in"
  window=$(main_window_id)
  echo "window $window titled \"$title\""
}

# True once the same X window has been found twice, 0.3 s apart.
window_settled() {
  local first second
  first=$(main_window_id)
  sleep 0.3
  second=$(main_window_id)
  [ -n "$first" ] && [ "$first" = "$second" ]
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
  xdotool mousemove $((window_left + $1)) $((window_top + $2))
  sleep 0.2
  xdotool click "${3:-1}"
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
  xdotool mousemove $((left + 40)) $((top + 8 + 22 * ($1 - 1) + 11))
  sleep 0.3
  xdotool click 1
  wait_until '[ -z "$(menu_id)" ]' 10 || fail "the popup menu stayed open"
}

clipboard() {
  xclip -o -selection clipboard 2>/dev/null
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
  command -v import >/dev/null 2>&1 || return 0
  window_geometry || return 0
  import -window root -crop "${window_width}x${window_height}+${window_left}+${window_top}" \
    "$1" 2>/dev/null && echo "screenshot in $(pwd)/$1"
}
