#!/bin/sh
# The real program closed from every state a user can leave it in: while the
# search downloads, during the answer timer's eleven ticks, while the list
# fills, while the icons arrive, during the history request, with a popup
# menu open and with a message box open; by the close button, by the
# taskbar's "Close window", and by Alt+F4. One program per state; each must
# end with exit code 0, leave no answer file behind and have nothing
# reported by the system (no error from Wine's heap, exception or memory
# channels, no crash dialog). Each case also checks afterwards that the close
# really came in its state; a case whose close came too late for it (the
# answer timer's 1.1 s are short on a busy machine) runs again, up to three
# times.
#
#   program_close_test.sh RUNNER PROGRAM CLOSE_WINDOW   (through with_fake_service)
#
# The fake service's holds keep a state for as long as a case needs it: the
# second half of the search answer ("search"), the artwork ("artwork") and
# the history answer ("history").
set -u
runner=$1
program=$2
close_window=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"

search_line="GET /search?term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&explicit=no&limit=50 "
more_line="GET /search?term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&limit=200 "
artwork_line="/source/32x32bb."
history_line="GET /v1/apple_apps/1100000000/ "
users="$prefix/drive_c/users"

# Requests whose request line contains $1, beyond the $2 before the case.
since_start() {
  echo $(($(logged "$1") - $2))
}

# The size in bytes of the answer file the program is writing; empty when
# there is none.
answer_file_size() {
  find "$users" -name 'Veviv_Udede_*' -newer "$marker" -printf '%s\n' 2>/dev/null | head -n 1
}

# The whole answer to the program's first search, as the fake service sends
# it (this request is logged too, before the case starts).
full_answer_size() {
  local target=${search_line#GET }
  python3 -c "import sys, urllib.request; print(len(urllib.request.urlopen(sys.argv[1], timeout=10).read()))" \
    "http://127.0.0.1:$ZORVANE_FAKE_SERVICE_PORT${target% }"
}

# --- reaching each state -----------------------------------------------

# The answer file is open for the answer, whose second half is held.
reach_downloading() {
  fake_get /hold/search
  xdotool key Return
  wait_until '[ "$(since_start "$search_line" "$searches")" -ge 1 ]' 30 || fail "no search request"
  wait_until '[ -n "$(answer_file_size)" ]' 30 || fail "no answer file"
}
verify_downloading() {
  [ "$(since_start "$artwork_line" "$artworks")" -eq 0 ] ||
    missed "the list was filled: the close came after the download"
}

# The whole answer is in the file and the timer counts its ticks: the close
# must come within their 1.1 s, so the pointer waits on the close button and
# the file is watched closely. Seen from outside, the last moments of the
# download look the same; the in-process close tests reach the wait itself.
reach_answer_wait() {
  full=$(full_answer_size) || fail "the fake service gave no answer"
  searches=$(logged "$search_line")
  reach_downloading
  window_geometry || fail "the main window is gone"
  xdotool mousemove --sync $((window_left + window_width - 26)) $((window_top + 16))
  pointer_on_close=yes
  fake_get /release/search
  local tries=0
  while [ "$(answer_file_size)" != "$full" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 1500 ] || fail "the answer file did not reach the answer's $full bytes"
    sleep 0.02
  done
}
verify_answer_wait() {
  [ "$(since_start "$artwork_line" "$artworks")" -eq 0 ] ||
    missed "the list was filled: the close came after the eleventh tick"
}

# 200 rows are being added; the first ones have started their icons. Each
# row asks for its artwork (held) as it is added, so fewer than 200 artwork
# requests show a fill cut short; a request still on its way when the
# process ended would be missed, so this shows the close came before the
# last rows' requests, not before the last row.
reach_filling() {
  fake_get /hold/artwork
  # "搜索更多内容", then the search button.
  click_window 570 65
  click_window 462 56
  wait_until '[ "$(since_start "$more_line" "$mores")" -ge 1 ]' 30 ||
    fail "no search for 200 results"
  wait_until '[ "$(since_start "$artwork_line" "$artworks")" -ge 1 ]' 60 ||
    fail "no row asked for its icon"
}
verify_filling() {
  local requests
  requests=$(since_start "$artwork_line" "$artworks")
  [ "$requests" -lt 200 ] || missed "all 200 rows asked for their artwork: the close came after the fill"
  echo "closed after $requests of 200 artwork requests"
}

# Every icon worker waits for its row's artwork, which comes as the window
# closes; the other rows wait in the queue.
reach_icons_arriving() {
  fake_get /hold/artwork
  xdotool key Return
  wait_until '[ "$(since_start "$artwork_line" "$artworks")" -ge 6 ]' 60 ||
    fail "$(since_start "$artwork_line" "$artworks") artwork requests, expected the 6 workers'"
}
after_close_icons_arriving() {
  fake_get /release/artwork
}

# The window thread waits for the first row's version history.
reach_history_request() {
  xdotool key Return
  wait_until '[ "$(since_start "$artwork_line" "$artworks")" -ge 50 ]' 60 ||
    fail "the search did not fill the list"
  fake_get /hold/history
  click_window 120 150
  click_window 120 150 3
  choose_menu_item 3
  wait_until '[ "$(since_start "$history_line" "$histories")" -ge 1 ]' 30 ||
    fail "no history request"
  wait_until 'window_geometry && [ "$window_width" -eq 900 ]' 30 ||
    fail "the window did not widen for the history view"
}
after_close_history_request() {
  fake_get /release/history
}

# The result list's menu, over the empty list.
reach_popup_menu() {
  click_window 120 150 3
  wait_until '[ -n "$(menu_id)" ]' 10 || fail "no popup menu opened"
}

# The about box, from the result list's menu.
reach_message_box() {
  click_window 120 150 3
  choose_menu_item 4
  wait_until '[ -n "$(xdotool search --onlyvisible --name "^提示：\$" 2>/dev/null)" ]' 30 ||
    fail "no message box opened"
}

# --- closing ------------------------------------------------------------

# The caption's close button (its right edge 6 pixels inside the window's),
# where the pointer may already wait.
close_by_button() {
  if [ "$pointer_on_close" = yes ]; then
    xdotool click 1
    return
  fi
  window_geometry || fail "the main window is gone before closing"
  click_window $((window_width - 26)) 16
}

# What the taskbar's "Close window" sends: a modal box takes every click.
close_by_taskbar() {
  "$runner" "$close_window" "$title" || fail "close_window found no window titled \"$title\""
}

# Alt+F4 on the main window, which has the keyboard.
close_by_alt_f4() {
  window=$(main_window_id)
  [ -n "$window" ] || fail "the main window is gone before closing"
  xdotool windowfocus --sync "$window" key alt+F4
}

crash_dialog() {
  xdotool search --onlyvisible --name '程序错误|Program Error' 2>/dev/null | head -n 1
}

# Fails with what Wine reported, after ending the debugger that holds the
# crashed program, so that the display is free for the tests after this one.
fail_with_crash() {
  local dialog debugger
  dialog=$(crash_dialog)
  debugger=$(xdotool getwindowpid "$dialog" 2>/dev/null)
  [ -n "$debugger" ] && kill "$debugger" 2>/dev/null
  fail "$1: the program crashed: $(head -c 2000 "$program_errors")"
}

# Fails when Wine wrote anything (an unhandled exception, a debugger's
# backtrace, a heap, exception or memory error) or a crash dialog is up.
expect_nothing_reported() {
  [ ! -s "$1" ] || fail "the system reported: $(head -c 2000 "$1")"
  [ -z "$(crash_dialog)" ] || fail "a crash dialog is open"
}

# --- the cases ------------------------------------------------------------

# Says why the close did not come in the case's state; the case runs again.
missed() {
  echo "missed: $*"
  return 1
}

# Heap corruption, bad frees and exceptions that Wine reports but the
# program survives count as reported by the system.
export ZORVANE_WINEDEBUG=-all,err+heap,err+seh,err+virtual

# One case: starts the program, reaches the state, closes it and checks the
# end. Fails the test, or returns 1 when the close came too late for the state.
run_case() {
  local state=$1 how=$2 code
  program_errors=$(mktemp)
  pointer_on_close=
  searches=$(logged "$search_line")
  mores=$(logged "$more_line")
  artworks=$(logged "$artwork_line")
  histories=$(logged "$history_line")
  start_program
  "reach_$state"
  "close_by_$how"
  if type "after_close_$state" >/dev/null 2>&1; then "after_close_$state"; fi
  wait_until '! kill -0 "$pid" 2>/dev/null || [ -n "$(crash_dialog)" ]' 60 ||
    fail "$state: the program is still running 60 s after it was closed"
  [ -z "$(crash_dialog)" ] || fail_with_crash "$state"
  wait "$pid"
  code=$?
  pid=
  release_holds
  [ "$code" -eq 0 ] || fail "$state: exit code $code, expected 0; $(head -c 2000 "$program_errors")"
  expect_no_answer_file
  expect_nothing_reported "$program_errors"
  rm -f "$program_errors"
  if type "verify_$state" >/dev/null 2>&1; then "verify_$state" || return 1; fi
}

passed=0
while read -r state how <&3; do
  attempt=1
  echo "== closing $state ($how)"
  until run_case "$state" "$how"; do
    attempt=$((attempt + 1))
    [ "$attempt" -le 3 ] || fail "$state: the close never came in that state in three tries"
    echo "== closing $state ($how), try $attempt"
  done
  passed=$((passed + 1))
  echo "closed while $state: exit code 0, nothing reported"
done 3<<'CASES'
downloading         button
answer_wait         button
filling             button
icons_arriving      button
history_request     button
popup_menu          button
message_box         taskbar
downloading         alt_f4
filling             alt_f4
history_request     alt_f4
CASES
echo "$passed states closed cleanly"
