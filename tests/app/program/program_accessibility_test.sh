#!/bin/sh
# The real program searched only through its accessible objects, from
# another process (accessible_search.exe): the request reaches the fake
# service and the first result row is read back with its cells.
#
#   program_accessibility_test.sh RUNNER PROGRAM HELPER   (through with_fake_service)
set -u
runner=$1
program=$2
helper=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_test_lib.sh"

fake_get /hold/artwork || fail "the fake service does not answer"
start_program

row=$("$runner" "$helper" "$title" "accessible") ||
  fail "the search through accessibility failed (exit code $?)"
search="GET /search?term=accessible&"
[ "$(logged "$search")" -eq 1 ] || fail "no search for the keyword set through accessibility"
[ -n "$row" ] || fail "no row was read"
echo "first row read through accessibility: $row"

close_and_expect_success
release_holds
