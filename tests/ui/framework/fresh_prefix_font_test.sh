#!/usr/bin/env bash
# The default font on a machine that has none of the families the program
# asks for by name: the framework's font tests in a Wine prefix made afresh
# under a Latin locale, without the project's font replacements. Chinese
# fonts exist on the host (a CJK font package), so the fallback must find
# one of them and draw Chinese and Latin text with it.
# Usage: fresh_prefix_font_test.sh ui_framework_tests.exe
set -euo pipefail
tests=$1
prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export LANG=C.UTF-8 LC_ALL=C.UTF-8
stop() {
  /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap stop EXIT
WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
/usr/lib/wine/wine64 "$tests" --gtest_filter='FrameworkStart.*Font*'
