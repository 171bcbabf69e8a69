#pragma once
// Opening an address with the system's open service (the default browser for
// a web page). The service is handed in, so tests can stand in for it and
// nothing is really opened.
#include <functional>
#include <string_view>

// Told when the system could not open an address.
inline constexpr std::string_view kOpenFailedMessage = "无法打开网页，请检查默认浏览器后重试！";

// Receives an address that passed IsOpenableAddress, in its
// CommandLineSafeAddress form; returns whether it was opened.
using AddressOpener = std::function<bool(std::string_view address)>;

// The system's open service: ShellExecuteW "open" of the address. Needs COM
// on the calling thread.
bool OpenWithSystem(std::string_view address);

enum class AddressOpening {
  kNotOpenable,  // not a web address: never handed on
  kOpened,
  kFailed,  // handed on, and the opener could not open it
};

// Hands `address` (spaces and quotes encoded) to `open` when it is a web
// address without control characters (IsOpenableAddress) and does nothing
// otherwise.
AddressOpening OpenAddress(std::string_view address, const AddressOpener& open);
