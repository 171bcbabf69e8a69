/*
 * Opens an address through the shell's open verb once it passes the web address check, handing on
 * its command-line-safe form.
 */
#include "app/main_window/address_opener.h"

#include <windows.h>

#include <shellapi.h>

#include "app/main_window/openable_address.h"
#include "net/code_page.h"

bool OpenWithSystem(std::string_view address) {
  // Values above 32 mean success; the rest are error codes.
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", ToWindowsWide(address).c_str(), nullptr,
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

AddressOpening OpenAddress(std::string_view address, const AddressOpener& open) {
  // A missing opener or an address that fails the check is never handed on, so the opener only
  // ever sees the encoded form.
  if (!open || !IsOpenableAddress(address)) return AddressOpening::kNotOpenable;
  return open(CommandLineSafeAddress(address)) ? AddressOpening::kOpened : AddressOpening::kFailed;
}
