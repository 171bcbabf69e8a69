// The program's entry: no arguments, no configuration; the exit code is the
// value of the quit message.
#include <windows.h>

#include "app/program_entry.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Program program;
  return program.Run();
}
