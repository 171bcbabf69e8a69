#!/bin/sh
# The real program searches as a user starts it: Enter at once (the keyword
# box has the focus and holds "游戏"), the exact request reaches the fake
# service, the icon workers start on the rows' icons; the window is closed while the
# icons are still loading (the fake service holds the artwork), and the
# program ends with exit code 0 and leaves no answer file.
#
#   program_search_test.sh RUNNER PROGRAM     (through with_fake_service)
set -u
runner=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"

fake_get /hold/artwork || fail "the fake service does not answer"
start_program

xdotool key Return
search="GET /search?term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&explicit=no&limit=50 HTTP/1.1"
wait_until '[ "$(logged "$search")" -eq 1 ]' 30 || fail "Enter sent no search for 游戏"
echo "the search for 游戏 reached the service"
wait_until '[ "$(logged "/source/32x32bb.")" -ge 6 ]' 60 ||
  fail "$(logged "/source/32x32bb.") artwork requests, expected the 6 icon workers'"
echo "the icon workers ask for artwork"
screenshot_window program_search.png

# The icon workers are all waiting for their artwork now.
close_and_expect_success
release_holds
expect_no_answer_file
