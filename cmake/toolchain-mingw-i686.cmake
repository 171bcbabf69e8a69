# 32-bit Windows via Debian's mingw-w64 cross compiler: the program as
# specified. It cannot execute on the build machines, so it is only linked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZORVANE_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
