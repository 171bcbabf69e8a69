#pragma once
// What a process holds, as the system counts it: GDI and USER objects,
// kernel handles, threads and private bytes.
//
// Wine answers GetGuiResources and GetProcessHandleCount with 0 and leaves
// PrivateUsage 0; each count then comes from where Wine keeps the same
// objects, so growth stays visible under Wine as on Windows.
#include <windows.h>

#include <cstddef>

struct ProcessResources {
  // GetGuiResources; under Wine the live GDI handles of the process's table.
  DWORD gdiObjects = 0;
  // GetGuiResources; under Wine the process's windows (top-level, child and
  // message-only), menus, icons and cursors.
  DWORD userObjects = 0;
  // GetProcessHandleCount; under Wine the process's entries of the system's
  // handle table.
  DWORD kernelHandles = 0;
  // The process's threads in a Toolhelp snapshot.
  DWORD threads = 0;
  // PrivateUsage; under Wine PagefileUsage, which Windows fills with the
  // same commit charge.
  std::size_t privateBytes = 0;
};

// The calling process's resources.
ProcessResources MeasureThisProcess();

// The private bytes of `process` (opened with PROCESS_QUERY_INFORMATION or
// PROCESS_QUERY_LIMITED_INFORMATION, and PROCESS_VM_READ); 0 when unknown.
std::size_t PrivateBytes(HANDLE process);

// Threads of process `processId` in a Toolhelp snapshot.
DWORD ThreadCount(DWORD processId);

// Whether the counts of GDI objects, USER objects, kernel handles and
// private bytes came from the system's own counters (false under Wine).
bool SystemCountsResources();

inline double Megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}
