#pragma once
// Owners for the Windows handles of the networking code: each closes its
// handle exactly once, on every path.
#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <type_traits>

struct WinHttpHandleCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
// A WinHTTP session, connection or request.
using WinHttpHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, WinHttpHandleCloser>;

struct KernelHandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
// A thread or file handle (a failed CreateFile's INVALID_HANDLE_VALUE is
// never closed).
using KernelHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, KernelHandleCloser>;
