#include "app/main_window/address_opener.h"

#include <windows.h>

#include <shellapi.h>

#include "app/main_window/openable_address.h"
#include "net/code_page.h"

void OpenWithSystem(std::string_view address) {
  // The result is not reported to the user; a failure leaves nothing to undo.
  ShellExecuteW(nullptr, L"open", ToWindowsWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool OpenAddress(std::string_view address, const AddressOpener& open) {
  if (!open || !IsOpenableAddress(address)) return false;
  open(CommandLineSafeAddress(address));
  return true;
}
