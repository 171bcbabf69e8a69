/*
 * Owners for handle-based Win32 resources. Each deleter skips a null handle and frees a live one
 * with the call that matches how it was made. WindowDc is hand-written because ReleaseDC needs the
 * window as well as the DC, and a deleter holds no state.
 */
#pragma once
// Owners for GDI objects, device contexts, global memory and COM pointers.
#include <objidl.h>
#include <windows.h>

#include <memory>
#include <type_traits>

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const {
    if (object) DeleteObject(object);
  }
};
// Handle types such as HBITMAP are pointers to opaque structs, so removing the pointer lets
// unique_ptr hold the handle itself.
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;

struct MemoryDcDeleter {
  void operator()(HDC dc) const {
    if (dc) DeleteDC(dc);
  }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

struct IconDeleter {
  void operator()(HICON icon) const {
    if (icon) DestroyIcon(icon);
  }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct GlobalMemoryDeleter {
  void operator()(HGLOBAL block) const {
    if (block) GlobalFree(block);
  }
};
using GlobalMemory = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalMemoryDeleter>;

struct ComReleaser {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};
// Takes over a reference the caller already holds. Nothing is added on construction, and Release
// runs once on reset or destruction.
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser>;

// A DC obtained with GetDC, given back to its window (null: the screen).
class WindowDc {
 public:
  WindowDc() = default;
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  WindowDc(WindowDc&& other) noexcept { *this = std::move(other); }
  // Releases the DC this object holds before taking the other's, then empties the other so that
  // only one destructor releases it.
  WindowDc& operator=(WindowDc&& other) noexcept {
    if (this != &other) {
      Reset();
      window_ = other.window_;
      dc_ = other.dc_;
      other.window_ = nullptr;
      other.dc_ = nullptr;
    }
    return *this;
  }
  ~WindowDc() { Reset(); }
  void Reset() {
    if (dc_) ReleaseDC(window_, dc_);
    window_ = nullptr;
    dc_ = nullptr;
  }
  HDC get() const { return dc_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};
