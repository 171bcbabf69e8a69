#!/bin/sh
# The real program's menus as a user uses them: search, click the first row,
# right-click it and copy its store address; open its history view (the
# window widens to 900); right-click the history list and copy the whole
# list. Then the way past the keyword: paste a store address copied
# elsewhere into the keyword box, Enter looks that app up, a double click on
# its row asks for its history, and the menu key opens the row's menu, which
# copies its address. Close the window.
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

address="https://apps.apple.com/cn/app/app-7/id1100000007?l=en&mt=8"
serve_clipboard "$address"
# The keyword box (80, 45, 330 x 20): its text selected whole, replaced by
# the pasted address.
click_window 300 55
icons=$(logged "/artwork/1100000007/source/32x32bb.")
xdotool key ctrl+a ctrl+v Return
lookup="GET /lookup?id=1100000007&country=cn&entity=software HTTP/1.1"
wait_until '[ "$(logged "$lookup")" -eq 1 ]' 30 || fail "the pasted address sent no lookup"
stop_serving_clipboard
echo "the pasted store address looked up app 1100000007"

# The lookup's one row, selected, asks for its icon once it is in the list
# (the first search's row of the app asked before).
wait_until '[ "$(logged "/artwork/1100000007/source/32x32bb.")" -gt "$icons" ]' 30 ||
  fail "the lookup did not fill the list"
window_geometry || fail "the main window is gone"
histories=$(logged "GET /v1/apple_apps/1100000007/ HTTP/1.1")
xdotool mousemove --sync $((window_left + 120)) $((window_top + first_row_y)) click --repeat 2 --delay 80 1
wait_until '[ "$(logged "GET /v1/apple_apps/1100000007/ HTTP/1.1")" -gt "$histories" ]' 30 ||
  fail "the double click asked for no history"
echo "the double click asked for the history of app 1100000007"

xdotool key Menu
choose_menu_item 2
expected="https://itunes.apple.com/cn/app/app-7/id1100000007?mt=8"
wait_until '[ "$(clipboard)" = "$expected" ]' 10 ||
  fail "clipboard holds \"$(clipboard)\" after the menu key's 复制下载地址, expected \"$expected\""
echo "the menu key's 复制下载地址 copied $expected"

close_and_expect_success
expect_no_answer_file
