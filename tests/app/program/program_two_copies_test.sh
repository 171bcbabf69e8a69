#!/bin/sh
# Two copies of the real program search at the same time, each for its own
# keyword, while the fake service holds both answers half way: each search
# holds an answer file of its own meanwhile, and each copy shows its own
# keyword's 50 apps (the artwork addresses of a keyword's apps name it, and
# 50 icons are asked for of each: a copy showing the other's rows makes that
# 100 and 0, a spliced or lost answer shows none). Both copies end with exit
# code 0 and leave no answer file behind.
#
#   program_two_copies_test.sh RUNNER PROGRAM     (through with_fake_service)
set -u
runner=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"

second_pid=
trap '[ -n "$second_pid" ] && kill "$second_pid" 2>/dev/null' EXIT

# X ids of the program's windows whose show animation has ended (Wine shows
# it on a 32-bit X window of its own).
settled_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
    [ "$(field "$(xwininfo -id "$id" 2>/dev/null)" Depth)" = 24 ] && echo "$id"
  done
}

# Clicks window $1's pixel ($2, $3).
click_in() {
  local info
  info=$(xwininfo -id "$1") || fail "window $1 is gone"
  xdotool mousemove --sync $(($(field "$info" "Absolute upper-left X") + $2)) \
    $(($(field "$info" "Absolute upper-left Y") + $3)) click 1
}

# Types keyword $2 into window $1's keyword box (80, 45, 330 x 20) and
# presses Enter; waits until the search reaches the service, which holds
# its answer half way.
search_in() {
  local keyword=$2 before
  before=$(logged "GET /search?term=$2&")
  click_in "$1" 300 55
  xdotool key ctrl+a
  xdotool type "$keyword"
  xdotool key Return
  wait_until '[ "$(logged "GET /search?term=$keyword&")" -gt "$before" ]' 30 ||
    fail "no search for $keyword"
  echo "the search for $keyword reached the service"
}

answer_files() {
  find "$prefix/drive_c" -name 'Veviv_Udede_*' -newer "$marker" 2>/dev/null
}

fake_get /hold/search || fail "the fake service does not answer"
start_program
first_window=$window
search_in "$first_window" ownfirst

"$runner" "$program" &
second_pid=$!
wait_until '[ "$(settled_windows | grep -c -v -x "$first_window")" -eq 1 ]' 60 ||
  fail "no settled window of the second copy"
second_window=$(settled_windows | grep -v -x "$first_window")
echo "second window $second_window"
search_in "$second_window" ownsecond

wait_until '[ "$(answer_files | wc -l)" -eq 2 ]' 10 ||
  fail "answer files while both searches wait: $(answer_files | tr '\n' ' ')"
echo "each search holds an answer file of its own"
fake_get /release/search
for keyword in ownfirst ownsecond; do
  wait_until '[ "$(logged "?for=$keyword ")" -ge 50 ]' 60 ||
    fail "$(logged "?for=$keyword ") icons asked for the rows of $keyword, expected 50"
done
echo "each copy shows its own keyword's 50 rows"

# The second copy's window is in front: its close button first, then the
# first copy's.
width=$(field "$(xwininfo -id "$second_window")" Width)
click_in "$second_window" $((width - 26)) 16
wait_until '! kill -0 "$second_pid" 2>/dev/null' 30 ||
  fail "the second copy is still running 30 s after its close button was clicked"
wait "$second_pid"
code=$?
second_pid=
[ "$code" -eq 0 ] || fail "the second copy's exit code is $code, expected 0"
echo "the second copy closed with exit code 0"
close_and_expect_success
expect_no_answer_file
