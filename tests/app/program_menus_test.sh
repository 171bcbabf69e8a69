#!/bin/sh
# The real program's menus as a user uses them: search, click the first row,
# right-click it and copy its store address; open its history view (the
# window widens to 900); right-click the history list and copy the whole
# list; close the window.
#
#   program_menus_test.sh RUNNER PROGRAM     (through with_fake_service)
set -u
runner=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"

start_program
xdotool key Return
# A row asks for its icon once it is in the list.
wait_until '[ "$(logged "/source/32x32bb.")" -ge 50 ]' 60 || fail "the search did not fill the list"

# The result list starts at (20, 100); its first row lies under the header.
first_row_y=150
click_window 120 $first_row_y
click_window 120 $first_row_y 3
choose_menu_item 2
expected="https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8"
wait_until '[ "$(clipboard)" = "$expected" ]' 10 ||
  fail "clipboard holds \"$(clipboard)\", expected \"$expected\""
echo "复制下载地址 copied $expected"

click_window 120 $first_row_y 3
choose_menu_item 3
wait_until 'window_geometry && [ "$window_width" -eq 900 ]' 30 ||
  fail "the window is $window_width wide after 查看历史版本, expected 900"
[ "$window_height" -eq 500 ] || fail "the window is $window_height high, expected 500"
echo "history view: 900 x 500"
wait_until '[ "$(logged "GET /v1/apple_apps/1100000000/ HTTP/1.1")" -ge 1 ]' 30 ||
  fail "no history request"

click_window 700 $first_row_y 3
choose_menu_item 3
# Wine hands Windows text to X with its CR LF line ends as LF (the
# in-process tests read the CR LF form back from the Windows clipboard).
expected=$(printf '1\t|1.0.0\t\t|810000000\n2\t|2.0.0\t\t|810001000\n3\t|3.0.0\t\t|810002000\n.')
expected=${expected%.}
wait_until '[ "$(clipboard; echo .)" = "$expected." ]' 10 ||
  fail "clipboard holds \"$(clipboard)\", expected the list of three versions"
echo "复制整列表 copied the three versions"

close_and_expect_success
expect_no_answer_file
