#!/bin/sh
# The real program searches as a user starts it: Enter at once (the keyword
# box has the focus and holds "游戏"), the exact request reaches the fake
# service, the icon workers start on the rows' icons; the window is closed while the
# icons are still loading (the fake service holds the artwork), and the
# program ends with exit code 0 and leaves no answer file. Then a user whose
# temporary folder is named in letters GBK cannot write (김민수, Søren)
# searches: the answer file is made there, the rows show, the program ends
# with exit code 0 and the folder is left empty.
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

# Wine gives a program started from Linux the prefix's TEMP and TMP, so cmd
# sets them and starts the program; it waits for it and hands on its exit
# code.
users_folder="$prefix/drive_c/users/김민수"
temp_folder="$users_folder/Søren"
temp='C:\users\김민수\Søren'
mkdir -p "$temp_folder"
# A program left running by a failure is one cmd started: not the one
# `fail` ends.
trap '"$runner" taskkill /f /im "$(basename "$program")" >/dev/null 2>&1; rm -rf "$users_folder"' EXIT
fake_get /hold/search
start_program cmd /c "set TEMP=$temp&& set TMP=$temp&& $("$runner" winepath -w "$program")"
click_window 300 55
xdotool key ctrl+a
xdotool type owntemp
xdotool key Return
wait_until '[ "$(logged "GET /search?term=owntemp&")" -eq 1 ]' 30 || fail "Enter sent no search for owntemp"
wait_until '[ -n "$(find "$temp_folder" -name "Veviv_Udede_*")" ]' 10 ||
  fail "no answer file in $temp_folder while the service holds the answer"
echo "the search for owntemp holds its answer file in $temp"
fake_get /release/search
wait_until '[ "$(logged "?for=owntemp ")" -ge 50 ]' 60 ||
  fail "$(logged "?for=owntemp ") icons asked for the rows of owntemp, expected 50"
echo "the 50 rows of owntemp show"
close_and_expect_success
[ -z "$(ls -A "$temp_folder")" ] || fail "left in $temp_folder: $(ls -A "$temp_folder")"
expect_no_answer_file
