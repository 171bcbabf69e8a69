#pragma once
// Reading an accessible object as a screen reader does, for the tests and
// the helper program that drive the window through it.
#include <windows.h>

#include <oleacc.h>

#include <string>

namespace accessible_reading {

// The VARIANT that names child `id` (CHILDID_SELF: the object itself).
inline VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// The text of a BSTR the caller was handed, which is freed.
inline std::wstring Take(BSTR text) {
  std::wstring copy = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return copy;
}

inline std::wstring NameOf(IAccessible* object, long child = CHILDID_SELF) {
  BSTR name = nullptr;
  object->get_accName(Child(child), &name);
  return Take(name);
}

// The role or state as a number; −1 when the object gives none.
inline long RoleOf(IAccessible* object, long child = CHILDID_SELF) {
  VARIANT role;
  VariantInit(&role);
  return SUCCEEDED(object->get_accRole(Child(child), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

inline long StateOf(IAccessible* object, long child = CHILDID_SELF) {
  VARIANT state;
  VariantInit(&state);
  return SUCCEEDED(object->get_accState(Child(child), &state)) && state.vt == VT_I4 ? state.lVal
                                                                                    : -1;
}

}  // namespace accessible_reading
