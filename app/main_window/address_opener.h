#pragma once
// Opening an address with the system's open service (the default browser for
// a web page). The service is handed in, so tests can stand in for it and
// nothing is really opened.
#include <functional>
#include <string_view>

// Receives an address that passed IsOpenableAddress, in its
// CommandLineSafeAddress form.
using AddressOpener = std::function<void(std::string_view address)>;

// The system's open service: ShellExecuteW "open" of the address.
void OpenWithSystem(std::string_view address);

// Hands `address` (spaces and quotes encoded) to `open` when it is a web
// address without control characters (IsOpenableAddress) and does nothing
// otherwise. Returns whether it was handed on.
bool OpenAddress(std::string_view address, const AddressOpener& open);
