/*
 * Adds up elapsed milliseconds and call counts per name in one process-wide table, but only while
 * ScratchOn() is true. PROF declares a scoped ScratchTimer given a unique name from its line, and
 * ScratchLaps charges each span since the previous lap. ScratchDump prints each total divided by
 * `runs` and empties the table.
 */
#pragma once
#include <windows.h>
#include <cstdio>
#include <map>
#include <string>
inline bool& ScratchOn() { static bool on = false; return on; }
inline std::map<std::string, std::pair<double, int>>& ScratchTable() {
  static std::map<std::string, std::pair<double, int>> t;
  return t;
}
struct ScratchTimer {
  /* The name is kept as a pointer and read at destruction, so it must outlive the timer, as string
     literals do. */
  const char* name;
  LARGE_INTEGER start;
  explicit ScratchTimer(const char* n) : name(n) { QueryPerformanceCounter(&start); }
  ~ScratchTimer() {
    /* Whether to record is decided at destruction, so turning recording on mid-scope records the
       whole scope. */
    if (!ScratchOn()) return;
    LARGE_INTEGER end, f;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&f);
    auto& e = ScratchTable()[name];
    e.first += double(end.QuadPart - start.QuadPart) * 1e3 / double(f.QuadPart);
    e.second++;
  }
};
inline void ScratchDump(int runs) {
  for (auto& [k, v] : ScratchTable())
    std::printf("  %-40s %8.3f ms/run  (%d calls)\n", k.c_str(), v.first / runs, v.second);
  ScratchTable().clear();
}
#define SCRATCH_CAT2(a, b) a##b
#define SCRATCH_CAT(a, b) SCRATCH_CAT2(a, b)
#define PROF(name) ScratchTimer SCRATCH_CAT(scratchTimer, __LINE__)(name)
struct ScratchLaps {
  LARGE_INTEGER last;
  ScratchLaps() { QueryPerformanceCounter(&last); }
  void Lap(const char* name) {
    LARGE_INTEGER now, f;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&f);
    if (ScratchOn()) {
      auto& e = ScratchTable()[name];
      e.first += double(now.QuadPart - last.QuadPart) * 1e3 / double(f.QuadPart);
      e.second++;
    }
    /* `last` moves on even when nothing is recorded, so each lap measures only from the one
       before. */
    last = now;
  }
};
