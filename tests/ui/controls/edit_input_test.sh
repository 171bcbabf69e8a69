#!/bin/sh
# Types into a framework window's edit box with real keyboard input, the way
# a user does: starts the edit demo, clicks into its keyword box, types with
# xdotool, pastes Chinese text put on the X clipboard with xclip, closes the
# window with Escape and checks its exit. Every step waits on what the
# demo's state file reports (see edit_demo.cpp), never on a fixed delay.
#
#   edit_input_test.sh RUNNER PROGRAM
#
# RUNNER starts a Windows program (scripts/wine-exec); DISPLAY must be set.
set -u
runner=$1
program=$2
title="Zorvane edit box"
work=$(mktemp -d)
state="$work/state.txt"
pid=
clip=

fail() {
  echo "FAIL: $*"
  [ -f "$state" ] && echo "last state: $(tr '\n' '|' <"$state")"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$clip" ] && kill "$clip" 2>/dev/null
  rm -rf "$work"
  exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_for() {
  limit=$1
  what=$2
  shift 2
  polls=$((limit * 10))
  while ! "$@"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
    polls=$((polls - 1))
    [ "$polls" -gt 0 ] || fail "no $what within $limit s"
    sleep 0.1
  done
}

# Wine may give the window a new X window after it is first shown: look it up
# again right before each use.
find_window() {
  xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1
}
window_shown() { [ -n "$(find_window)" ]; }
is_active() { [ "$(sed -n 1p "$state" 2>/dev/null)" = active ]; }
box_holds() { [ "$(sed -n '2,$p' "$state" 2>/dev/null)" = "$1" ]; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

"$runner" "$program" --state-file "Z:$(printf '%s' "$state" | tr / '\\')" &
pid=$!
wait_for 60 "window titled \"$title\"" window_shown

# A click in the keyword box (80, 45, 330 x 20), right of its text, gives the
# window the keyboard and leaves the caret after "游戏". The click is
# repeated until the window reports itself active: the first may reach an X
# window that Wine is about to replace.
clicks=0
until is_active; do
  clicks=$((clicks + 1))
  [ "$clicks" -le 20 ] || fail "the window did not become active after 20 clicks"
  window=$(find_window)
  [ -n "$window" ] && xdotool mousemove --window "$window" 400 55 click 1
  polls=10
  while ! is_active && [ "$polls" -gt 0 ]; do
    polls=$((polls - 1))
    sleep 0.1
  done
done
box_holds "游戏" || fail "the box held \"$(sed -n '2,$p' "$state")\" before typing"

xdotool type --delay 30 " abc 123"
wait_for 20 "typed text in the box" box_holds "游戏 abc 123"
echo "typed: the box holds \"游戏 abc 123\""

# xclip serves the X clipboard from the foreground until it is stopped.
printf '中文' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clip=$!
wait_for 10 "text on the X clipboard" clipboard_holds "中文"
xdotool key ctrl+v
wait_for 20 "pasted text in the box" box_holds "游戏 abc 123中文"
kill "$clip" 2>/dev/null
clip=
echo "pasted from the X clipboard: the box holds \"游戏 abc 123中文\""

xdotool key Escape
wait_for 30 "end of the program after Escape" has_ended
wait "$pid"
code=$?
pid=
rm -rf "$work"
[ "$code" -eq 0 ] || fail "exit code $code, expected 0"
echo "closed by Escape; exit code 0"
