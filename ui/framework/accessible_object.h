#pragma once
// The IAccessible object of a framework window's client area (no control)
// or of one of its controls. Objects are made for each request and hold
// only the window's handle and the control's address with its serial: a
// call first finds the window and checks that the control still lives, so
// an object that outlived its control or window answers
// CO_E_OBJNOTCONNECTED and keeps neither alive. Calls are taken on the
// window's thread only; other threads reach the object through the proxy
// that LresultFromObject's marshalling gives them.
//
// Child identifiers of an object: 0 is the object itself, 1 to n its items
// (AccessibleControl), then its child controls, each an object of its own;
// the client area's children are the window's top-level controls, in the
// order the Tab key visits them.
#include <cstdint>

#include <oleacc.h>
#include <windows.h>

class Ex_Control;

// The interface identifier, spelled out: the import library's symbol of the
// same name is not usable as data with every toolchain.
inline constexpr IID kAccessibleInterfaceId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A new object with one reference; `control` null stands for the client area.
IAccessible* MakeAccessibleObject(HWND window, Ex_Control* control, std::uint64_t serial);
