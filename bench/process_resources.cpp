/*
 * Measures the calling process's GDI objects, USER objects, kernel handles, threads and private
 * bytes. Each count is taken from the system counter first, and only a zero answer (or, for
 * handles, a failed call) sends it to a walk of the tables where Wine keeps the same objects. The
 * walks share no state. The window count passes one WindowCount through the enumeration callbacks
 * by its address in the LPARAM.
 */
#include "bench/process_resources.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/windows_handles.h"

namespace {

// Handle values of the user and GDI tables are a 16-bit index in the low
// word; Wine takes an index alone (high word 0) for the live object there.
constexpr ULONG_PTR kHandleIndexEnd = 0x10000;
// User handle indices start at 0x20 and step by 2.
constexpr ULONG_PTR kFirstUserIndex = 0x20;

// What Wine's NtQuerySystemInformation(SystemHandleInformation) lists per
// handle (the Windows layout, whose process id is 16 bits wide).
struct SystemHandleEntry {
  USHORT processId;
  USHORT creatorBackTraceIndex;
  UCHAR objectType;
  UCHAR attributes;
  USHORT handle;
  void* object;
  ACCESS_MASK access;
};
struct SystemHandleTable {
  ULONG count;
  SystemHandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

DWORD GdiObjectsInTable() {
  DWORD live = 0;
  // Probes every index from 0 to 0xFFFF as a bare handle; GetObjectType returns 0 where no live
  // GDI object sits, so each nonzero answer counts one.
  for (ULONG_PTR index = 0; index < kHandleIndexEnd; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++live;
  }
  return live;
}

struct WindowCount {
  DWORD processId = 0;
  DWORD windows = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM context) {
  // EnumChildWindows also reaches children of children, so this counts every descendant of a
  // matched root, with no owner check of its own.
  ++reinterpret_cast<WindowCount*>(context)->windows;
  return TRUE;
}

// A window of the process with all its descendants.
BOOL CALLBACK CountTree(HWND window, LPARAM context) {
  auto& count = *reinterpret_cast<WindowCount*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of other processes are skipped; returning TRUE keeps EnumWindows going, where FALSE
  // would end it.
  if (owner != count.processId) return TRUE;
  ++count.windows;
  EnumChildWindows(window, &CountChild, context);
  return TRUE;
}

DWORD WindowsOf(DWORD processId) {
  WindowCount count{processId};
  EnumWindows(&CountTree, reinterpret_cast<LPARAM>(&count));
  // Message-only windows are no top-level windows to EnumWindows.
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
    CountTree(window, reinterpret_cast<LPARAM>(&count));
  }
  return count.windows;
}

// Menus, icons and cursors live in the process's own part of Wine's user
// handle table.
DWORD MenusAndIconsInTable() {
  DWORD live = 0;
  for (ULONG_PTR index = kFirstUserIndex; index < kHandleIndexEnd; index += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(index))) ++live;
    ICONINFO info{};
    if (GetIconInfo(reinterpret_cast<HICON>(index), &info)) {
      ++live;
      // GetIconInfo gives the caller new bitmaps; deleting them keeps the probe from leaving GDI
      // objects behind for the next measurement.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  }
  return live;
}

DWORD KernelHandlesInSystemTable() {
  using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  std::vector<std::uint8_t> buffer(1 << 20);
  ULONG needed = 0;
  LONG status = 0;
  // Starts at 1 MiB and retries while the call reports a length mismatch, growing to the larger of
  // double the size and the reported need.
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         &needed)) == kStatusInfoLengthMismatch) {
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
  }
  // Any other failure, like a missing export, reads as 0 handles.
  if (status != 0) return 0;
  const auto* table = reinterpret_cast<const SystemHandleTable*>(buffer.data());
  const auto self = static_cast<USHORT>(GetCurrentProcessId());
  DWORD handles = 0;
  for (ULONG i = 0; i < table->count; ++i) {
    // The entry holds a 16-bit process id, so the own id was cut to its low 16 bits to compare.
    if (table->entries[i].processId == self) ++handles;
  }
  return handles;
}

}  // namespace

std::size_t PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  // A failed query gives 0; a zero PrivateUsage falls back to PagefileUsage.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

DWORD ThreadCount(DWORD processId) {
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  // A failed snapshot comes back as INVALID_HANDLE_VALUE, so both it and null mean 0 threads.
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD threads = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    // The snapshot holds every thread in the system, its process-id argument being ignored for
    // TH32CS_SNAPTHREAD, so owners are filtered here.
    if (entry.th32OwnerProcessID == processId) ++threads;
  }
  return threads;
}

bool SystemCountsResources() {
  return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) != 0;
}

ProcessResources MeasureThisProcess() {
  const HANDLE self = GetCurrentProcess();
  ProcessResources resources;
  resources.gdiObjects = GetGuiResources(self, GR_GDIOBJECTS);
  if (!resources.gdiObjects) resources.gdiObjects = GdiObjectsInTable();
  resources.userObjects = GetGuiResources(self, GR_USEROBJECTS);
  if (!resources.userObjects) {
    resources.userObjects = WindowsOf(GetCurrentProcessId()) + MenusAndIconsInTable();
  }
  // The table walk runs both when the call fails and when it succeeds with 0.
  if (!GetProcessHandleCount(self, &resources.kernelHandles) || !resources.kernelHandles) {
    resources.kernelHandles = KernelHandlesInSystemTable();
  }
  resources.threads = ThreadCount(GetCurrentProcessId());
  resources.privateBytes = PrivateBytes(self);
  return resources;
}
