# Shared set-up for scripts/test, scripts/run, scripts/bench and
# scripts/package: packages, locale, display and the project's own Wine
# prefix. Sourced, not run.

ZORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX="${ZORVANE_WINEPREFIX:-$ZORVANE_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

# The Debian packages every build and test run needs.
ZORVANE_PACKAGES=(
  cmake ninja-build g++ googletest locales python3
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
  wine64 wine xvfb xauth x11-utils xdotool xclip imagemagick fonts-wqy-zenhei
  clang libclang-rt-14-dev
)

# What scripts/package needs: the two cross compilers with their binutils
# (objcopy splits off the debug information), git for the commit's date and
# the scratch copies of --verify, Python for the archives.
ZORVANE_PACKAGE_PACKAGES=(
  cmake ninja-build git python3
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
)

# What scripts/bench needs beyond that: the benchmark library and the two
# JSON parsers it measures against.
ZORVANE_BENCH_PACKAGES=(libbenchmark-dev rapidjson-dev nlohmann-json3-dev)

zorvane_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the given packages are missing (apt-get update once).
zorvane_install_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  zorvane_as_root apt-get update -qq &&
    zorvane_as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Wine takes the ANSI code page (936) from a Chinese Unix locale.
zorvane_ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' && return 0
  echo "Generating the zh_CN.UTF-8 locale"
  zorvane_as_root sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'zh_CN.UTF-8 UTF-8' | zorvane_as_root tee -a /etc/locale.gen >/dev/null
  zorvane_as_root locale-gen >/dev/null
}

ZORVANE_XVFB_PID=
# Starts Xvfb on a free display when there is none.
zorvane_ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo display
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  ZORVANE_XVFB_PID=$!
  read -r -t 20 display <"$fifo"
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

# Creates the project's Wine prefix once (with the font replacements GDI+
# needs to find 宋体) and keeps a wineserver running for fast program starts.
zorvane_prepare_wine() {
  if [ ! -f "$WINEPREFIX/.zorvane-ready" ]; then
    echo "Creating the Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 "$WINE64" wineboot -i >/dev/null 2>&1
    "$WINESERVER" -w
    local name
    for name in 宋体 SimSun; do
      LANG=zh_CN.UTF-8 "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
        /v "$name" /t REG_SZ /d 'WenQuanYi Zen Hei' /f >/dev/null 2>&1 || return 1
    done
    "$WINESERVER" -w
    touch "$WINEPREFIX/.zorvane-ready"
  fi
  "$WINESERVER" -p
  # Wine's first program starts its background services, which would inherit
  # and hold open the output pipes of whatever test CTest ran first.
  LANG=zh_CN.UTF-8 "$WINE64" wineboot </dev/null >/dev/null 2>&1
}

zorvane_cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$ZORVANE_XVFB_PID" ]; then
    kill "$ZORVANE_XVFB_PID" 2>/dev/null || true
    wait "$ZORVANE_XVFB_PID" 2>/dev/null || true
  fi
}

# A build folder made for a checkout at another path (one moved, renamed or
# copied with its build) is configured afresh: CMake refuses a cache whose
# source folder differs.
zorvane_forget_moved_build() {
  local cache="$ZORVANE_ROOT/build/$1/CMakeCache.txt" home
  [ -f "$cache" ] || return 0
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if ! [ "$home" -ef "$ZORVANE_ROOT" ]; then
    echo "build/$1 was made for $home: configuring it afresh"
    rm -rf "$cache" "$ZORVANE_ROOT/build/$1/CMakeFiles"
  fi
}

# Configures and builds one preset quietly; prints the log on failure.
zorvane_build_preset() {
  local preset=$1 log
  zorvane_forget_moved_build "$preset"
  log=$(mktemp)
  if (cd "$ZORVANE_ROOT" && cmake --preset "$preset" && cmake --build --preset "$preset") \
    >"$log" 2>&1; then
    grep -E 'warning:' "$log" | sort -u
    rm -f "$log"
    return 0
  fi
  cat "$log"
  rm -f "$log"
  echo "Build of preset $preset failed" >&2
  return 1
}
