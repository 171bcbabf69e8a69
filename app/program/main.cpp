// The program's entry: no arguments, no configuration; the exit code is the
// value of the quit message.
#include <windows.h>

#include <string_view>

#include "app/main_window/main_window_frame.h"
#include "app/program/program_entry.h"
#include "app/program/version.h"

// The title is a fixed text that names the version; the version resource and
// the release archives take theirs from the project version.
static_assert(std::string_view(kMainWindowTitle) == "Zorvane " ZORVANE_PRODUCT_VERSION,
              "the window title and the project version disagree");

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Program program;
  return program.Run();
}
